#include "demo_pictures_win32.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "bounding_box.h"
#include "layer.h"
#include "layer_list.h"
#include "picture_check.h"
#include "view_document.h"
#include "window_picture_win32.h"

namespace {

// What the shown layers of a captured scene hold: triangles, lines that
// are not the outline of a face (the capture draws every face's outline
// too, for the wireframe modes), and texts; and how many sizes of their
// vertices' box are flat.
struct SceneContent {
    int64_t triangles = 0, lines = 0, texts = 0;
    int flatSizes = 0;
};

// The flat sizes of the box of the shown layers' vertices.
int FlatSizesOf(const ViewDocument& scene) {
    float box[6];
    BoundingBox::Reset(box);
    const LayerList* list = scene.layers;
    for (int i = 0; list && i < list->layerCount; ++i) {
        const Layer& layer = *list->layers[i];
        if (!layer.IsShown(scene.layerMode, i == scene.currentLayer)) continue;
        for (int v = 0; v < layer.vertexCount; ++v) {
            const float at[3] = {layer.vertices[v].x, layer.vertices[v].y, layer.vertices[v].z};
            BoundingBox::AddPoint(box, at);
        }
    }
    if (BoundingBox::IsEmpty(box)) return 0;
    return FlatSizes(double(box[1]) - box[0], double(box[3]) - box[2], double(box[5]) - box[4]);
}

SceneContent ContentOf(const ViewDocument& scene) {
    SceneContent content;
    using Position = std::tuple<float, float, float>;
    const auto at = [](const Layer& layer, uint32_t v) {
        const MeshVertex& p = layer.vertices[v];
        return Position{p.x, p.y, p.z};
    };
    const LayerList* list = scene.layers;
    for (int i = 0; list && i < list->layerCount; ++i) {
        const Layer& layer = *list->layers[i];
        if (!layer.IsShown(scene.layerMode, i == scene.currentLayer)) continue;
        const uint32_t n = uint32_t(layer.vertexCount);
        std::set<std::pair<Position, Position>> faceSides;
        for (int t = 0; t < layer.triangleCount; ++t) {
            const MeshTriangle& triangle = layer.triangles[t];
            for (int k = 0; k < 3; ++k) {
                const uint32_t a = triangle.VertexOf(k), b = triangle.VertexOf((k + 1) % 3);
                if (a >= n || b >= n) continue;
                faceSides.insert(std::minmax(at(layer, a), at(layer, b)));
            }
        }
        content.triangles += layer.triangleCount;
        content.texts += layer.textCount;
        for (int e = 0; e < layer.edgeCount; ++e) {
            const MeshEdge& edge = layer.edges[e];
            if (edge.vertexA >= n || edge.vertexB >= n) continue;
            if (!faceSides.count(std::minmax(at(layer, edge.vertexA), at(layer, edge.vertexB)))) ++content.lines;
        }
    }
    content.flatSizes = FlatSizesOf(scene);
    return content;
}

// The viewer's commands that the pictures give: its wireframe mode, and
// the orientation widget shown or hidden.
constexpr WPARAM ViewerWireframe = 1011, ViewerHouse = 1055;

// A viewer command, as the user gives it from its menu or toolbar.
bool ViewerCommand(WPARAM command) {
    HWND main = FindProcessWindow("HastrelViewerMainWindowClass");
    if (!main) return false;
    SendMessageA(main, WM_COMMAND, command, 0);
    return true;
}

// The view printed without the orientation widget (the viewer shows it
// from its start), the widget then shown again: the drawing's own
// picture, the corner under the widget included. Empty when the view
// cannot be printed.
std::vector<uint32_t> PrintWithoutWidget(HWND view, int width, int height) {
    std::vector<uint32_t> bare;
    int bareWidth = 0, bareHeight = 0;
    if (ViewerCommand(ViewerHouse)) {
        bare = PrintClientPixels(view, &bareWidth, &bareHeight);
        ViewerCommand(ViewerHouse);
    }
    if (bareWidth != width || bareHeight != height) bare.clear();
    return bare;
}

// Why the view's picture (as shown, widget and all) fails to show the
// drawing, or empty: the drawing's own picture is looked at, and the
// widget may not hide the drawing under its background.
std::string ViewFault(const std::vector<uint32_t>& shown, int width, int height, bool wholeDrawing, int flatSizes) {
    HWND view = FindViewerDrawWindow();
    const std::vector<uint32_t> bare = view ? PrintWithoutWidget(view, width, height) : std::vector<uint32_t>();
    if (bare.empty()) return "the view cannot be printed without its orientation widget";
    const PictureLook look = LookAtPicture(bare, width, height);
    const std::string fault = PictureFault(look, wholeDrawing, flatSizes);
    if (!fault.empty()) return fault;
    const int64_t hidden = BackgroundOverDrawing(shown, bare, look.background);
    if (hidden > 0)
        return "the orientation widget hides " + std::to_string(hidden) +
               " pixels of the drawing under its corner with its background";
    return "";
}

// The picture of the view, and the demo's look at it.
bool CheckedPicture(const std::string& path, bool wholeDrawing, int flatSizes) {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!TakeViewPicture(path, &pixels, &width, &height)) return false;
    const std::string fault = ViewFault(pixels, width, height, wholeDrawing, flatSizes);
    if (!fault.empty()) {
        std::printf("Picture of the view: %s (%d x %d): FAILED: %s.\n", path.c_str(), width, height, fault.c_str());
        return false;
    }
    std::printf("Picture of the view: %s (%d x %d), showing the drawing%s.\n", path.c_str(), width, height,
                wholeDrawing ? "" : " as its own view holds it");
    return true;
}

}  // namespace

bool TakeViewPicture(const std::string& path, std::vector<uint32_t>* pixels, int* width, int* height) {
    HWND view = FindViewerDrawWindow();
    if (!view) {
        std::printf("No viewer window to take a picture of.\n");
        return false;
    }
    // A box over the view (the viewer's report that it cannot read a
    // dropped file, say) is what the user sees, not the view.
    const std::string box = ShownMessageBox();
    if (!box.empty()) {
        std::printf("The viewer shows a message over its view: %s\n", box.c_str());
        return false;
    }
    *pixels = PrintClientPixels(view, width, height);
    if (pixels->empty() || !WritePng(path, *pixels, *width, *height)) {
        std::printf("Cannot write the picture %s.\n", path.c_str());
        return false;
    }
    return true;
}

bool TakeDemoPictures(const ViewDocument& scene, const std::string& folder, bool wholeDrawing) {
    const SceneContent content = ContentOf(scene);
    if (content.triangles == 0 && content.lines == 0) {
        // The viewer draws texts in its standard views only, never in the
        // view read from the host.
        std::printf(content.texts > 0 ? "Nothing to show: the drawing's model space holds only texts, which the viewer "
                                        "does not draw in the view it takes from the host.\n"
                                      : "Nothing to show: the drawing's model space holds nothing the viewer can draw "
                                        "on a shown layer.\n");
        return false;
    }
    // The viewer's default mode shows faces; lines only in wireframe.
    if (content.triangles == 0) {
        std::printf("The drawing has lines and no faces: the view is switched to wireframe.\n");
        if (!ViewerCommand(ViewerWireframe)) return false;
    }
    bool ok = CheckedPicture(folder + "/view.png", wholeDrawing, content.flatSizes);
    if (content.triangles > 0 && content.lines > 0) {
        std::printf("The drawing has faces and lines: a second picture in wireframe.\n");
        ok = ViewerCommand(ViewerWireframe) &&
             CheckedPicture(folder + "/view-wireframe.png", wholeDrawing, content.flatSizes) && ok;
    }
    return ok;
}

bool TakeCheckedViewerPicture(const std::string& path, bool wireframe, bool wholeScene, const ViewDocument* scene) {
    if (wireframe && !ViewerCommand(ViewerWireframe)) return false;
    return CheckedPicture(path, wholeScene, scene ? FlatSizesOf(*scene) : 0);
}
