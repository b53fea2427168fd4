// The document's slides, animations and camera path: adding, naming and
// deleting them.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "animation.h"
#include "checked_alloc.h"
#include "identity_matrix.h"
#include "layer.h"
#include "layer_list.h"
#include "record_array.h"
#include "slide.h"
#include "string_resources.h"
#include "view_document.h"
#include "viewer_state.h"

namespace {

constexpr int NameSize = 40;  // the name field of slides and animations

bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

// "base-nn" with the smallest n from 1 that no other record's name equals,
// case aside. The base is cut so that the number always fits the field, so
// every n gives a different name and count + 1 tries are enough.
template <typename Record>
void NameUniquely(Record* records, int count, Record* named, const char* base) {
    char* name = named->name;
    for (int n = 1; n <= count + 1; ++n) {
        char number[16];
        int digits = std::snprintf(number, sizeof(number), "%02i", n);
        std::snprintf(name, NameSize, "%.*s-%s", NameSize - 2 - digits, base, number);
        bool taken = false;
        for (int i = 0; i < count && !taken; ++i) taken = &records[i] != named && EqualNoCase(records[i].name, name);
        if (!taken) return;
    }
}

// The name of a standard view from the string table (in English when the
// table has none); "View" for any other view kind.
const char* ViewKindName(uint32_t viewKind) {
    struct ViewName {
        uint32_t kind;
        uint32_t stringId;
        const char* english;
    };
    static const ViewName Names[] = {{1, 10000, "Top"},         {2, 10001, "Right"},  {3, 10002, "Front"},
                                     {4, 10003, "Perspective"}, {6, 10004, "Bottom"}, {7, 10005, "Left"},
                                     {8, 10006, "Back"}};
    for (const ViewName& v : Names) {
        if (v.kind != viewKind) continue;
        const char* text = LoadResString(v.stringId);
        return text[0] ? text : v.english;
    }
    return "View";
}

}  // namespace

Slide* ViewDocument::AppendSlide() {
    Slide* slide = AppendRecord(slides, slideCount);
    return new (slide) Slide();
}

bool ViewDocument::AddSlide() {
    Slide* slide = AppendSlide();
    NameUniquely(slides, slideCount, slide, ViewKindName(camera.viewKind));
    // Slides keep single-resolution zoom.
    slide->camera = camera;
    if (antiAliasing == 1) slide->camera.focal *= 0.5f;
    int n = layers ? layers->layerCount : 0;
    if (n > 0) {
        slide->layerStates = static_cast<LayerState*>(CheckedCalloc(size_t(n), sizeof(LayerState)));
        slide->layerStateCount = n;
        for (int i = 0; i < n; ++i) slide->layerStates[i].Take(*layers->layers[i]);
    }
    CopyDisplayOptions(slide->options, *this);
    if (layers) std::memcpy(slide->modelMatrix, layers->modelMatrix, sizeof(slide->modelMatrix));
    else SetIdentityMatrix(slide->modelMatrix);
    slide->light = light;
    const ViewerState& viewer = Viewer();
    slide->colourScheme = viewer.ColourScheme;
    std::memcpy(slide->customColours, viewer.CustomColours, sizeof(slide->customColours));
    slide->flags = SlideRestoresAll;
    modified = 1;
    return true;
}

bool ViewDocument::DeleteSlide(int i) {
    if (i < 0 || i >= slideCount) return false;
    slides[i].Free();
    RemoveRecord(slides, slideCount, i);
    // The slideshow's position keeps naming the same slide, or none.
    if (currentSlide == i) currentSlide = -1;
    else if (currentSlide > i) --currentSlide;
    modified = 1;
    return true;
}

void ViewDocument::AddAnimation(const Animation& source) {
    // Copied first: the source may be one of the records that move.
    Animation copy = source;
    copy.name[AnimationNameSize - 1] = '\0';
    int n = copy.pointCount > 0 && copy.points ? copy.pointCount : 0;
    copy.pointCount = n;
    copy.points = nullptr;
    if (n > 0) {
        copy.points = static_cast<MeshVertex*>(CheckedMalloc(sizeof(MeshVertex) * size_t(n)));
        std::memcpy(copy.points, source.points, sizeof(MeshVertex) * size_t(n));
    }
    Animation* animation = AppendRecord(animations, animationCount);
    *animation = copy;
    if (animation->name[0] == '\0') {
        NameUniquely(animations, animationCount, animation, "anim");
        modified = 1;
    }
}

bool ViewDocument::DeleteAnimation(int i) {
    if (i < 0 || i >= animationCount) return false;
    animations[i].Free();
    RemoveRecord(animations, animationCount, i);
    modified = 1;
    return true;
}

MeshVertex* ViewDocument::AddPathPoint() {
    ++pathPointCount;
    // One record more than the points: the tools keep the point under the
    // cursor after the last one.
    pathPoints = static_cast<MeshVertex*>(CheckedRealloc(pathPoints, sizeof(MeshVertex) * size_t(pathPointCount + 1)));
    MeshVertex* point = &pathPoints[pathPointCount - 1];
    *point = MeshVertex{};
    return point;
}

void ViewDocument::ClearPath() {
    pathPointCount = 0;
    std::free(pathPoints);
    pathPoints = nullptr;
}
