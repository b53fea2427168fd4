// Coin's VRML reader as the VRML benchmark's peer: reads the file whole
// (SoDB::readAll) and computes its bounding box, the work of an import;
// prints the box. Linked against Debian's libcoin-dev.
//   coin_read <file.wrl>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: coin_read <file.wrl>\n");
        return 2;
    }
    SoDB::init();
    SoInput input;
    if (!input.openFile(argv[1])) return 1;
    SoSeparator* root = SoDB::readAll(&input);
    if (!root) return 1;
    root->ref();
    SoGetBoundingBoxAction box{SbViewportRegion()};
    box.apply(root);
    float x0, y0, z0, x1, y1, z1;
    box.getBoundingBox().getBounds(x0, y0, z0, x1, y1, z1);
    std::printf("bounds: (%g, %g, %g) - (%g, %g, %g)\n", x0, y0, z0, x1, y1, z1);
    root->unref();
    return 0;
}
