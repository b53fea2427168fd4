// The scene document's construction, sizes and ownership.
#include "view_document.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "animation.h"
#include "bounding_box.h"
#include "command_ids.h"
#include "dates.h"
#include "layer_list.h"
#include "print_setup.h"
#include "render_cache.h"
#include "slide.h"
#include "viewer_state.h"

namespace {

// The default place of the sun (Montreal) and its standard time zone.
constexpr float DefaultLongitude = -73.6f;
constexpr float DefaultLatitude = 45.5f;
constexpr float DefaultTimeZone = -5.0f;

constexpr int64_t SecondsPerDay = 86400;
constexpr int32_t JulianDayOf1970 = 2440588;  // 1 January 1970

}  // namespace

ViewDocument::ViewDocument(int width, int height, uint8_t antiAliasing_, uint8_t isWidget, uint32_t kind_) {
    SetDefaults(antiAliasing_, kind_);
    // The widget's canvas keeps a save buffer: the paint handler saves
    // there the scene pixels under the widget's corner.
    canvas.keepSaveBuffer = isWidget;
    printSetup = new PrintSetup(this);
    SetSunTime(int64_t(std::time(nullptr)));
    SetSize(width, height);
}

void ViewDocument::SetDefaults(uint8_t antiAliasing_, uint32_t kind_) {
    static_cast<SceneOptions&>(*this) = SceneOptions{};
    lightVisible = 1;
    outlineStyle = CmdOutlineRealistic;
    autoOrientedFaces = 1;
    antiAliasing = antiAliasing_;
    renderMode = RenderModeOpenGL;
    layerMode = CmdLayerModeActive;
    currentLayer = -1;
    for (float& c : clipPlane) c = FLT_MAX;
    baseType = BaseTypePlain;
    baseCells = 10;
    sunLongitude = DefaultLongitude;
    sunLatitude = DefaultLatitude;
    sunTimeZone = DefaultTimeZone;

    informationText = headerText = nullptr;
    slideshowManual = 1;
    slideDelay = 3;
    showHeader = 0;
    loadFlags = 0;
    loadScratch[0] = loadScratch[1] = 0;
    savedOptions = SavedOptions{};
    layers = nullptr;
    cameraLoaded = 0;
    camera = savedCamera = workCamera = toolSavedCamera = ViewCamera{};
    light = SceneLight{};
    viewWidth = viewHeight = bufferWidth = bufferHeight = 0;
    reserved908 = reserved924 = reserved1076 = 0;
    cutSavedAntiAliasing = 0;
    depthBuffer = shadowMap = nullptr;
    cutSavedRenderMode = frameValue = 0;
    kind = kind_;
    frameFocusCheck = 1;
    slideCount = animationCount = 0;
    slides = nullptr;
    animations = nullptr;
    boundingBoxVisible = modified = loading = 0;
    BoundingBox::Reset(visibleBounds);
    currentSlide = -1;
    printSetup = nullptr;
    pathPointCount = 0;
    pathPoints = nullptr;
    toolStage = 0;
    renderCache = nullptr;
}

ViewDocument::~ViewDocument() {
    // The viewer releases the cache's OpenGL buffers with their context
    // when another scene becomes current; what is left here is memory.
    FreeRenderCache(renderCache);
    delete layers;
    delete printSetup;
    std::free(depthBuffer);
    for (int i = 0; i < slideCount; ++i) slides[i].Free();
    std::free(slides);
    for (int i = 0; i < animationCount; ++i) animations[i].Free();
    std::free(animations);
    std::free(pathPoints);
    std::free(informationText);
    std::free(headerText);
    // The viewer must not go on reading a document that is gone.
    ViewerState& viewer = Viewer();
    if (viewer.CurrentDocument == this) viewer.CurrentDocument = nullptr;
    if (viewer.HouseDocument == this) viewer.HouseDocument = nullptr;
}

int ViewDocument::SetSize(int width, int height) {
    viewWidth = width > 0 ? width : 0;
    viewHeight = height > 0 ? height : 0;
    int factor = antiAliasing == 1 ? 2 : 1;
    bufferWidth = viewWidth * factor;
    bufferHeight = viewHeight * factor;
    camera.SetScreenCentre(bufferWidth, bufferHeight);
    savedCamera.SetScreenCentre(bufferWidth, bufferHeight);
    int made = AllocateBuffers();
    if (layers) ProjectAll();
    return made;
}

// The canvas and the depth buffer at the buffer size, both or neither: a
// canvas whose bitmap was refused is never drawn into, and no depth buffer
// is kept for it.
int ViewDocument::AllocateBuffers() {
    std::free(depthBuffer);
    depthBuffer = nullptr;
    canvas.Free();
    if (bufferWidth == 0 || bufferHeight == 0) return 1;
    if (!canvas.Create(bufferWidth, bufferHeight)) return 0;
    size_t cells = size_t(bufferWidth) * size_t(bufferHeight);
    depthBuffer = static_cast<float*>(std::malloc(cells * sizeof(float)));
    if (depthBuffer) return 1;
    canvas.Free();
    return 0;
}

void ViewDocument::SetDoubleResolution(uint8_t on) {
    on = on ? 1 : 0;
    if (antiAliasing == on) return;
    antiAliasing = on;
    // The camera works in buffer pixels: the picture keeps its size in the
    // window when the zoom and pan follow the buffer.
    float k = on ? 2.0f : 0.5f;
    camera.focal *= k;
    camera.panX *= k;
    camera.panY *= k;
    savedCamera.focal *= k;
    SetSize(viewWidth, viewHeight);
}

void ViewDocument::SetSunTime(int64_t now) {
    int64_t local = now + int64_t(std::lround(double(sunTimeZone) * 3600.0));
    int64_t days = local / SecondsPerDay;
    int64_t seconds = local % SecondsPerDay;
    if (seconds < 0) {
        seconds += SecondsPerDay;
        --days;
    }
    // A clock far outside the dates' years would overflow the calendar
    // arithmetic and give a year that no scene may hold: the date is held
    // within them, from the first day whose number the arithmetic gives
    // back (1 March of the first year).
    int64_t first = DateToJulianDay(1, 3, FirstDateYear), last = DateToJulianDay(31, 12, LastDateYear);
    int32_t julianDay = int32_t(std::clamp(days + JulianDayOf1970, first, last));
    int32_t day = 1, month = 1, year = 1970;
    JulianDayToDate(julianDay, &day, &month, &year);
    sunDay = uint32_t(day);
    sunMonth = uint32_t(month);
    sunYear = uint32_t(year);
    sunHour = uint32_t(seconds / 3600);
    sunMinute = uint32_t(seconds / 60 % 60);
    sunSecond = uint32_t(seconds % 60);
}

Layer* ViewDocument::GetCurrentLayer() const {
    if (!layers || currentLayer < 0 || currentLayer >= layers->layerCount) return nullptr;
    return layers->layers[currentLayer];
}

Slide* ViewDocument::GetCurrentSlide() const {
    if (currentSlide < 0 || currentSlide >= slideCount) return nullptr;
    return &slides[currentSlide];
}

void ViewDocument::AdoptScene(ViewDocument& loaded) {
    static_cast<SceneOptions&>(*this) = static_cast<const SceneOptions&>(loaded);
    std::swap(informationText, loaded.informationText);
    std::swap(headerText, loaded.headerText);
    slideshowManual = loaded.slideshowManual;
    slideDelay = loaded.slideDelay;
    showHeader = loaded.showHeader;
    std::swap(layers, loaded.layers);
    cameraLoaded = loaded.cameraLoaded;
    // The cameras keep this document's screen centre.
    camera = loaded.camera;
    savedCamera = loaded.savedCamera;
    camera.SetScreenCentre(bufferWidth, bufferHeight);
    savedCamera.SetScreenCentre(bufferWidth, bufferHeight);
    light = loaded.light;
    std::swap(slides, loaded.slides);
    std::swap(slideCount, loaded.slideCount);
    currentSlide = -1;
    std::swap(animations, loaded.animations);
    std::swap(animationCount, loaded.animationCount);
    printSetup->offsetX = loaded.printSetup->offsetX;
    printSetup->offsetY = loaded.printSetup->offsetY;
    printSetup->zoom = loaded.printSetup->zoom;
    printSetup->camera = loaded.printSetup->camera;
}
