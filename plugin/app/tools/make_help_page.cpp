// Writes the viewer's help page from the command table: make_help_page
// <page>. The tree keeps its output (plugin/res/help.htm), which the
// Windows builds place beside the plug-in.
#include <cstdio>
#include <string>

#include "help_page.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_help_page <page>\n");
        return 2;
    }
    const std::string page = MakeHelpPage();
    FILE* file = std::fopen(argv[1], "wb");
    bool written = file && std::fwrite(page.data(), 1, page.size(), file) == page.size();
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "make_help_page: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
