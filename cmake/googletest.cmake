# GoogleTest, compiled from Debian's googletest sources in every build, so
# that the native and the MinGW builds use one and the same framework.
set(HV_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS ${HV_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${HV_GTEST_SOURCE}: run scripts/install-deps.sh")
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${HV_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL)
# GoogleTest's own sources are not ours to warn about.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

add_library(hv_gtest_main INTERFACE)
target_link_libraries(hv_gtest_main INTERFACE gtest_main gtest)
if(WIN32)
  # Each Windows test program reads and writes the current user's settings
  # in a key of its own (see the file).
  target_sources(hv_gtest_main INTERFACE ${CMAKE_SOURCE_DIR}/platform/sys/test_user_key_win32.cpp)
  target_link_libraries(hv_gtest_main INTERFACE advapi32)
endif()
