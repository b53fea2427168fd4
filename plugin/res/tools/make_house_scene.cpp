// Writes the orientation widget's scene file: make_house_scene <path>.
// The viewer's resources carry its output (house_scene.jov).
#include <cstdio>

#include "house_scene.h"
#include "scene_file.h"
#include "view_document.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_house_scene <scene file>\n");
        return 2;
    }
    ViewDocument document(HouseViewSize, HouseViewSize, 0, 1, DocumentKindWidget);
    BuildHouseScene(document);
    if (!SaveScene(document, argv[1], 0)) {
        std::fprintf(stderr, "make_house_scene: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
