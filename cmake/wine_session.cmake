# The Windows builds run every test program under Wine. One Xvfb server and
# one persistent wineserver serve the whole ctest run: the wine_start and
# wine_stop tests are a ctest fixture that every Windows test requires, so
# ctest starts the session before the first test and ends it after the last,
# whichever tests were selected.
set(HV_WINE_TOOLS ${CMAKE_SOURCE_DIR}/tools/wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${HV_WINE_TOOLS}/wine-run.sh ${CMAKE_BINARY_DIR})

add_test(NAME wine_start COMMAND ${HV_WINE_TOOLS}/wine-start.sh ${CMAKE_BINARY_DIR})
add_test(NAME wine_stop COMMAND ${HV_WINE_TOOLS}/wine-stop.sh ${CMAKE_BINARY_DIR})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)
