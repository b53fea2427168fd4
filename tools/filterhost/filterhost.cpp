// filterhost FILE [-o scene.jov]: imports FILE through the filter module
// that reads it, from the modules beside this program, and prints what the
// host received; with -o, writes the scene as a scene file too. The exit
// status is 0 on success; otherwise one line on standard error says why.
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) output = argv[++i];
        else if (!file) file = argv[i];
        else return Fail("usage: filterhost FILE [-o scene.jov]");
    }
    if (!file) return Fail("usage: filterhost FILE [-o scene.jov]");
    FilterHost host;
    const std::string dir = ModuleLibrary::ProgramDirectory();
    if (host.LoadModulesIn(dir.c_str()) == 0) return Fail("no filter module beside the program in " + dir);
    ViewDocument document(800, 600);
    document.layers = new LayerList();
    ImportRecord record;
    std::string reason;
    if (host.Import(document, file, record, &reason) != 1) return Fail(reason);
    std::printf("file: %s\n", file);
    PrintSceneSummary(stdout, document, record);
    if (output) {
        if (!SaveScene(document, output, 0)) return Fail(std::string("cannot write the scene file ") + output);
        std::printf("scene file: %s\n", output);
    }
    return 0;
}
