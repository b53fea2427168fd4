// Where the tests find the shared corpus: HV_TESTDATA, else
// ../shared/testdata; empty when it has no vrml folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string VrmlTestData() {
    const char* env = std::getenv("HV_TESTDATA");
    std::string root = env && *env ? env : "../shared/testdata";
    std::error_code error;
    return std::filesystem::is_directory(root + "/vrml", error) ? root : std::string();
}
