# Compiler settings shared by every target of the three builds.

if(WIN32)
  set(HV_WINDOWS ON)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(HV_WIN32 ON)
  endif()
else()
  set(HV_WINDOWS OFF)
endif()

add_compile_options(-Wall -Wextra)

if(HV_WINDOWS)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # The modules carry their own C and C++ runtimes so that nothing but the
  # system's DLLs and our own has to travel with them.
  add_link_options(-static)
endif()

if(HV_SANITIZE)
  # float-cast-overflow is not part of -fsanitize=undefined: it catches a
  # float taken from a file or a filter that does not fit the integer it is
  # converted to.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# hv_add_test(name SOURCES ... LIBS ...): one test program, one ctest entry.
# Each program groups many GoogleTest cases: in the Windows builds every
# program start costs a Wine start.
function(hv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} hv_gtest_main)
  if(HV_WIN32)
    # 32-bit programs cannot run on this machine: compiled, not run.
    return()
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "HV_TESTDATA=${HV_TESTDATA}"
    TIMEOUT 600)
  if(HV_WINDOWS)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()

get_filename_component(HV_TESTDATA "${CMAKE_SOURCE_DIR}/../shared/testdata" ABSOLUTE)
if(DEFINED ENV{HV_TESTDATA})
  set(HV_TESTDATA "$ENV{HV_TESTDATA}")
endif()
