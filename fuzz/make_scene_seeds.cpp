// Writes the scene file fuzz target's seeds: make_scene_seeds <folder>.
// The seeds are the scenes the tests save: the sample scene, with
// something in every record the file stores, at full and at quantised
// precision in both its variants, and the viewer's orientation scene.
#include <cstdio>
#include <string>

#include "house_scene.h"
#include "layer_list.h"
#include "scene_file.h"
#include "scene_sample.h"
#include "view_document.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scene_seeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    int failed = 0;
    for (uint32_t precision : {32u, 16u, 12u}) {
        for (int variant : {0, 1}) {
            auto document = NewSceneDocument();
            FillSampleScene(*document, precision, variant);
            const std::string path =
                folder + "/sample_" + std::to_string(precision) + "_" + std::to_string(variant) + ".jov";
            if (!SaveScene(*document, path.c_str(), 0)) ++failed;
        }
    }
    ViewDocument house(HouseViewSize, HouseViewSize, 0, 1, DocumentKindWidget);
    BuildHouseScene(house);
    if (!SaveScene(house, (folder + "/house.jov").c_str(), 0)) ++failed;
    if (failed) std::fprintf(stderr, "make_scene_seeds: %d scenes could not be written in %s\n", failed, argv[1]);
    return failed ? 1 : 0;
}
