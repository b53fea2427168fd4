// ViewDocument: one scene with everything the viewer shows and saves about
// it: the options block, the texts and slideshow settings, the layers, the
// cameras and the light, the view and buffer sizes with the depth buffer,
// the slides and animations, the camera path, the page setup and the
// OpenGL render cache.
//
// Three kinds exist: a drawing's scene and an opened file's scene (kind 9)
// and the orientation widget, the "house" (kind 8). The viewer application
// reads and changes the fields directly, and the filters' host writes some
// of them (layers, camera, light, sizes) by position, so the 32-bit layout
// is fixed (checked in layout_checks.cpp).
#pragma once

#include <cstdint>

#include "mesh_records.h"
#include "scene_light.h"
#include "scene_options.h"
#include "scene_projection.h"
#include "screen_rect.h"
#include "software_canvas.h"
#include "view_camera.h"

class Layer;
class LayerList;
class PrintSetup;
struct RenderCache;
struct Animation;
struct Slide;

enum DocumentKind : uint32_t { DocumentKindWidget = 8, DocumentKindScene = 9 };

// Load options that a scene file may ask the open pipeline to restore.
struct SavedOptions {
    uint8_t antiAliasing, shadows, baseVisible, outlines;
    uint32_t outlineStyle;
    uint8_t stepByStepRendering;
    uint8_t reserved[3];
};

class ViewDocument : public SceneOptions {
public:
    char* informationText;    // malloc-allocated, owned; null for none
    uint8_t slideshowManual;  // 1 manual, 0 automatic slideshow
    uint32_t slideDelay;      // seconds between two slides
    uint8_t showHeader;
    char* headerText;  // malloc-allocated, owned; null for none

    // Load state, kept by the open pipeline.
    uint32_t loadFlags;       // bit 1: restore savedOptions after loading
    uint32_t loadScratch[2];  // cleared by the open pipeline
    SavedOptions savedOptions;
    LayerList* layers;      // owned; null until the creator attaches one
    uint32_t cameraLoaded;  // 1 when a scene file supplied the camera

    ViewCamera camera;       // current camera
    ViewCamera savedCamera;  // the scene file's second camera
    ViewCamera workCamera;   // scratch copy used by the solid renderer
    SceneLight light;

    int32_t viewWidth, viewHeight;      // window size in pixels
    int32_t bufferWidth, bufferHeight;  // rendering size: doubled with anti-aliasing
    uint32_t reserved908;
    uint8_t cutSavedAntiAliasing;  // kept while the section tool runs
    float* depthBuffer;            // bufferWidth x bufferHeight floats, owned
    float* shadowMap;              // sun-view depths of one solid frame
    uint32_t reserved924;
    uint32_t cutSavedRenderMode;  // kept while the section tool runs
    uint32_t frameValue;          // set by the software frame
    uint32_t kind;                // DocumentKind
    Canvas canvas;                // the software frame, bufferWidth x bufferHeight
    uint8_t frameFocusCheck;      // read by the OpenGL frame

    int32_t slideCount;
    Slide* slides;  // malloc-allocated, grows by one
    int32_t animationCount;
    Animation* animations;  // malloc-allocated, grows by one
    uint8_t boundingBoxVisible;
    uint8_t modified;        // changed since the last save
    float visibleBounds[6];  // shown layers and path points
    uint8_t loading;         // a scene file is being read into it
    int32_t currentSlide;    // -1 none
    PrintSetup* printSetup;  // owned
    // Camera path of the walkthrough and animation tools; the array keeps
    // one spare record after the last point.
    int32_t pathPointCount;
    MeshVertex* pathPoints;
    uint32_t reserved1076;
    uint32_t toolStage;          // annotation kind, or path tool stage
    ViewCamera toolSavedCamera;  // kept while a tool runs
    RenderCache* renderCache;    // owned; null until the first OpenGL frame

    // Every default set; the sun date and time are the clock's present
    // instant in the default time zone. The creator attaches a LayerList.
    explicit ViewDocument(int width = 0, int height = 0, uint8_t antiAliasing = 0, uint8_t isWidget = 0,
                          uint32_t kind = DocumentKindScene);
    ~ViewDocument();
    ViewDocument(const ViewDocument&) = delete;
    ViewDocument& operator=(const ViewDocument&) = delete;

    // 1 when the canvas and the depth buffer exist at the new buffer size
    // (or the size is empty); 0 when either could not be made: both are
    // then absent and the software frame draws nothing until a size works.
    int SetSize(int width, int height);
    // Switches double resolution keeping the picture's size in the window.
    void SetDoubleResolution(uint8_t on);
    // The sun inputs set to the instant `now` (seconds since 1970, UTC)
    // as local standard time of sunTimeZone.
    void SetSunTime(int64_t now);

    // View operations.
    // What the records read to be projected or fitted: this document's
    // camera, section cut, buffer size and shown layers.
    SceneProjection Projection() const;
    void ProjectAll();
    void UpdateVisibleBounds();
    void UpdateScreenBounds();
    // r in view pixels; margin in buffer pixels.
    void ZoomToRectangle(const ScreenRect& r, int margin);
    void ZoomExtents();
    // Standard view 1 Top, 2 Right, 3 Front, 4 the perspective view, 6
    // Bottom, 7 Left, 8 Back: a parallel view at its angles, or the saved
    // perspective camera back; the perspective camera is saved on leaving
    // it. Nothing when the camera shows that view already. Reprojects, and
    // with zoom fits the view to the extents.
    void SetStandardView(uint32_t code, bool zoom);
    bool IsLayerShown(int i) const;
    // The three answer whether the picture changes; an index outside the
    // layers changes nothing and answers false.
    bool ToggleLayerVisible(int i);
    void SetLayerMode(uint32_t mode);
    bool SetCurrentLayer(int i);
    bool ToggleLayerWireframe(int i);
    // Null when there is none or the index names no layer.
    Layer* GetCurrentLayer() const;
    Slide* GetCurrentSlide() const;
    float PickNearest(int x, int y, int* layerIndex, int* vertexIndex) const;
    void ComputeNormals();
    void ComputeSmoothing(bool flat);
    // Turns the sun marker of this (widget) document to the angles.
    void PlaceSunMarker(float azimuth, float elevation);

    // Slides, animations and the camera path.
    // A zeroed slide at the end of the list, for the scene reader to fill.
    Slide* AppendSlide();
    // A slide taken from the current state, named after the view.
    bool AddSlide();
    bool DeleteSlide(int i);
    void AddAnimation(const Animation& source);
    bool DeleteAnimation(int i);
    MeshVertex* AddPathPoint();
    void ClearPath();

    // Takes over the scene (options, texts, layer list, cameras, light,
    // slides, animations, page setup) read into loaded, which gets this
    // one's. The scene file's reader reads into a document of its own and
    // hands the scene over only once the whole file was read.
    void AdoptScene(ViewDocument& loaded);

private:
    void SetDefaults(uint8_t antiAliasing, uint32_t kind);
    int AllocateBuffers();
    float ExtentsFactor() const;
};
