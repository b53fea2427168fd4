# Pemdra's readers are private to it: their folders are on no consumer's
# include path, and this check refuses at configure time what would get
# around that: an include of pemdra/dxf/, pemdra/dwg/ or pemdra/testing/ by
# a path from a source outside the library and its checkers (its tests,
# tools, fuzz targets and benchmarks), and a link of pemdra_testing, which
# carries the private headers, from elsewhere.
set(pemdra_checkers ${PROJECT_SOURCE_DIR}/pemdra ${PROJECT_SOURCE_DIR}/fuzz ${PROJECT_SOURCE_DIR}/bench)
file(GLOB_RECURSE pemdra_consumers LIST_DIRECTORIES false
     ${PROJECT_SOURCE_DIR}/*.cpp ${PROJECT_SOURCE_DIR}/*.h ${PROJECT_SOURCE_DIR}/*CMakeLists.txt)
foreach(source ${pemdra_consumers})
  if(source MATCHES "^${PROJECT_SOURCE_DIR}/(build|\\.)")
    continue()
  endif()
  set(inside FALSE)
  foreach(checker ${pemdra_checkers})
    if(source MATCHES "^${checker}/")
      set(inside TRUE)
    endif()
  endforeach()
  if(inside)
    continue()
  endif()
  file(STRINGS ${source} private_uses REGEX "pemdra/(dxf|dwg|testing)/|pemdra_testing")
  if(private_uses)
    message(FATAL_ERROR "${source} reaches Pemdra's private readers (${private_uses}): "
                        "consumers include the records and the document only")
  endif()
endforeach()
