// filterhost FILE [-m TAG] [-o scene.jov]: imports FILE through the filter
// module that reads it, from the modules beside this program, and prints
// what the host received; with -m, through the module of that format tag
// ("Acad" reads DWG files as well as the DXF its pattern names); with -o,
// writes the scene as a scene file too. The exit status is 0 on success;
// otherwise one line on standard error says why. An import that its module
// says left part of the file out (a drawing cut by the import's memory
// budget) is printed and written all the same, the module's line follows,
// and the status is 1.
#include <cstdio>
#include <cstring>
#include <string>

#include "filter_host.h"
#include "layer_list.h"
#include "scene_file.h"
#include "scene_summary.h"
#include "view_document.h"

namespace {

int Fail(const std::string& why) {
    std::fprintf(stderr, "filterhost: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const char* file = nullptr;
    const char* output = nullptr;
    const char* tag = nullptr;
    const char* usage = "usage: filterhost FILE [-m TAG] [-o scene.jov]";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) output = argv[++i];
        else if (std::strcmp(argv[i], "-m") == 0 && i + 1 < argc) tag = argv[++i];
        else if (!file) file = argv[i];
        else return Fail(usage);
    }
    if (!file || (tag && std::strlen(tag) > 4)) return Fail(usage);
    FilterHost host;
    const std::string dir = ModuleLibrary::ProgramDirectory();
    if (host.LoadModulesIn(dir.c_str()) == 0) return Fail("no filter module beside the program in " + dir);
    ViewDocument document(800, 600);
    document.layers = new LayerList();
    const FilterModule* module = nullptr;
    if (tag) {
        char text[5] = {};
        std::strncpy(text, tag, 4);
        // A shorter tag fills the most significant bytes with zeros.
        const size_t shift = 4 - std::strlen(text);
        char padded[5] = {};
        std::memcpy(padded + shift, text, 4 - shift);
        module = host.ModuleByTag(FilterTag(padded));
        if (!module) return Fail(std::string("no filter module has the tag ") + tag);
    }
    ImportRecord record;
    std::string reason;
    if (host.Import(document, file, record, &reason, module) != 1) return Fail(reason);
    std::printf("file: %s\n", file);
    PrintSceneSummary(stdout, document, record);
    if (output) {
        if (!SaveScene(document, output, 0)) return Fail(std::string("cannot write the scene file ") + output);
        std::printf("scene file: %s\n", output);
    }
    // An import that left part of the file out says so last, and fails.
    if (!record.leftOut.empty()) {
        std::printf("%s\n", record.leftOut.c_str());
        return 1;
    }
    return 0;
}
