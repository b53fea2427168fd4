// ImporterXgl: one import of an XGL or ZGL file into the host's scene. It
// reads the file's text whole (inflating a .zgl), reads its element tree
// once to cost the scene, then again, handing layers, vertices, lines,
// faces, instances, the view update and the background to the host as the
// elements end. A file that cannot be read, whose text breaks off or is
// malformed, or whose whole scene takes more than the import's memory
// budget fails before anything but progress reached the host; a scene with
// errors (references to nothing, corners without a point) is handed over
// whole and then answered as a failure with the count and the first error,
// as the format's readers have always reported them. Should the scene
// still outgrow the budget as it is built, it is cut where it no longer
// fits and says so in LeftOut().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "filter_contract.h"

class XglTree;

class ImporterXgl {
public:
    ImporterXgl(ViewDocument* document, FilterHostCallback host);
    // 1 when the file was read and converted, 0 with Reason() otherwise.
    int32_t Run(const char* path);
    // The same on text already in memory.
    int32_t RunOnText(std::string_view text);
    const std::string& Reason() const { return reason; }
    // What the last successful run left out of the file, for the host to
    // tell the user: empty when it drew everything.
    const std::string& LeftOut() const { return leftOut; }

private:
    void Progress(int32_t percent);
    // Whether the whole scene of the text fits the budget; false with the
    // reason when it does not, or when the text cannot be read.
    bool SceneFits(std::string_view text, uint64_t budget);
    // Whether the text's root is a WORLD; false with the reason when not.
    bool RootIsWorld(const XglTree& tree);

    ViewDocument* document;
    FilterHostCallback host;
    int32_t lastPercent = -1;
    std::string reason;
    std::string leftOut;
};
