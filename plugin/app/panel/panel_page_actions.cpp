/*
 * Carries out what a released control of the editing page stands for, and moves slider values
 * while the mouse drags. ActOnPagePart switches on the part and hands the parts it does not name
 * to SunPart, whose true result leads to RecomputeSun. Values are written straight into the
 * current document or its current layer. When a layer's smoothing, opacity or colours change, its
 * render cache entry is built again before the redraw. The root's partRect must hold the slider's
 * rectangle, as positions are measured against it.
 */
#include "panel_page_actions.h"

#include "angles.h"
#include "animation.h"
#include "annotation.h"
#include "dates.h"
#include "layer.h"
#include "layer_list.h"
#include "panel_node.h"
#include "panel_pages.h"
#include "render_cache.h"
#include "scheme_colours.h"
#include "slide.h"
#include "solar_position.h"
#include "view_document.h"
#include "view_state.h"
#include "viewer_shell.h"
#include "viewer_state.h"

namespace {

bool AutoRefresh() { return Viewer().AutoRefresh == 1; }

// The slider's share at x: 0 at its left, 1 at its last pixel.
float SliderShare(const PanelNode* root, int32_t x) {
    // The right edge is excluded, hence the - 1. On a slider from 81 to 132, x = 81 gives 0, x =
    // 106 gives 25 / 50 = 0.5 and x = 131 gives 1. A part one pixel wide or less gives 0 instead
    // of a division by zero.
    int32_t left = root->partRect[0], right = root->partRect[2];
    return right - left - 1 > 0 ? float(x - left) / float(right - left - 1) : 0.0f;
}

// The layer's entry of the OpenGL cache made again from its geometry.
void RebuildLayerCache(ViewDocument* d, Layer* layer) {
    RenderCache* cache = d->renderCache;
    int32_t i = layer->index;
    // Without a cache, or for a layer outside it, there is no entry to replace.
    if (!cache || i < 0 || i >= cache->count) return;
    LayerRenderCache* old = cache->layers[i];
    // The new entry is in its slot before the old one is freed, so the slot never points at freed
    // memory.
    cache->layers[i] = BuildLayerRenderCache(layer);
    FreeLayerRenderCache(old);
}

void SlideBit(ViewDocument* d, const PanelNode* node, int32_t bit) {
    // The slide header has value -1 and stops here, as does an index past the slides.
    if (node->value < 0 || node->value >= d->slideCount) return;
    Slide& slide = d->slides[node->value];
    uint32_t mask = 1u << bit;
    d->modified = 1;
    // Clearing a bit leaves the view as it is; setting one also applies the slide to it.
    if (slide.flags & mask) {
        slide.flags &= ~mask;
        Redraw(false, false, true);
        return;
    }
    slide.flags |= mask;
    ApplySlide(slide, false);
    Redraw(AutoRefresh(), false, true);
    // This tests bit 0 of the slide, not the bit just set, so switching on another bit also
    // records the view when bit 0 was already on.
    if (slide.flags & 1) PushViewHistory();
}

float Clamp(float v, float low, float high) { return v < low ? low : v > high ? high : v; }

// The date one day later (step 1) or earlier (-1); the arrows stop at the
// ends of the years the sun takes a date in. True when it moved.
bool StepDate(ViewDocument* d, int32_t step) {
    // The year is unsigned, so one too large for the calendar is turned away before the cast to a
    // signed number.
    if (d->sunYear > uint32_t(LastDateYear)) return false;
    int32_t day = 0, month = 0, year = 0;
    // Going through a day number carries over months and years: 31 January plus 1 comes back as 1
    // February.
    JulianDayToDate(DateToJulianDay(int32_t(d->sunDay), int32_t(d->sunMonth), int32_t(d->sunYear)) + step, &day, &month,
                    &year);
    // The document is written after this test, so at either end of the range the date stays whole
    // and unchanged.
    if (year < FirstDateYear || year > LastDateYear) return false;
    d->sunDay = uint32_t(day), d->sunMonth = uint32_t(month), d->sunYear = uint32_t(year);
    return true;
}

// The sunlight system's parts; true when the sun's inputs changed.
bool SunPart(ViewDocument* d, const PanelNode* root, int32_t part, PanelValueInput& input) {
    // An input takes up to three consecutive parts: its value box, then the arrow up (+ 1) and the
    // arrow down (+ 2). The longitude, latitude, hour and zone arrows return true even at a limit,
    // so the sun is simply placed again.
    switch (part) {
    case PartLocation: return ChooseLocation(input, root, d) == 1;
    case PartLongitude: return EditFloat(input, root, &d->sunLongitude, -180.0f, 180.0f) == 1;
    case PartLongitude + 1: d->sunLongitude = Clamp(d->sunLongitude + 1, -180, 180); return true;
    case PartLongitude + 2: d->sunLongitude = Clamp(d->sunLongitude - 1, -180, 180); return true;
    case PartLatitude: return EditFloat(input, root, &d->sunLatitude, -90.0f, 90.0f) == 1;
    case PartLatitude + 1: d->sunLatitude = Clamp(d->sunLatitude + 1, -90, 90); return true;
    case PartLatitude + 2: d->sunLatitude = Clamp(d->sunLatitude - 1, -90, 90); return true;
    case PartDate: {
        // The editor works on signed copies, which go back to the document when it reports a
        // change.
        int32_t day = int32_t(d->sunDay), month = int32_t(d->sunMonth), year = int32_t(d->sunYear);
        if (!EditDate(input, root, &day, &month, &year)) return false;
        d->sunDay = uint32_t(day), d->sunMonth = uint32_t(month), d->sunYear = uint32_t(year);
        return true;
    }
    case PartDate + 1: return StepDate(d, 1);
    case PartDate + 2: return StepDate(d, -1);
    case PartTime: {
        int32_t hour = int32_t(d->sunHour), minute = int32_t(d->sunMinute);
        if (!EditTime(input, root, &hour, &minute)) return false;
        d->sunHour = uint32_t(hour), d->sunMinute = uint32_t(minute);
        return true;
    }
    // The hour stops at 23 and 0 and does not run over into the date.
    case PartTime + 1: d->sunHour = d->sunHour < 23 ? d->sunHour + 1 : 23; return true;
    case PartTime + 2: d->sunHour = d->sunHour > 0 ? d->sunHour - 1 : 0; return true;
    case PartTimeZone: {
        // The box edits whole hours, so a zone of 5.5 is offered as 5. The arrows below keep the
        // fraction and step 5.5 to 6.5.
        int32_t zone = int32_t(d->sunTimeZone);
        if (!EditInteger(input, root, &zone, -12, 13)) return false;
        d->sunTimeZone = float(zone);
        return true;
    }
    case PartTimeZone + 1: d->sunTimeZone = Clamp(d->sunTimeZone + 1, -12, 13); return true;
    case PartTimeZone + 2: d->sunTimeZone = Clamp(d->sunTimeZone - 1, -12, 13); return true;
    default: return false;
    }
}

// A value of the document edited as an integer; true when changed.
bool EditCount(PanelValueInput& input, const PanelNode* root, uint32_t* value, int32_t min, int32_t max) {
    int32_t edited = int32_t(*value);
    if (!EditInteger(input, root, &edited, min, max)) return false;
    *value = uint32_t(edited);
    return true;
}

void Changed(ViewDocument* d) {
    d->modified = 1;
    Redraw(false, false, false);
}

}  // namespace

bool RecolourLayer(ViewDocument* d, Layer* layer, bool edges, PanelValueInput& input) {
    int32_t count = edges ? layer->edgeCount : layer->triangleCount;
    // The dialog starts from element 0, so an empty layer must be dealt with before that element
    // is read.
    if (count <= 0) {
        Shell().Beep();
        return true;
    }
    uint32_t colour = edges ? layer->edges[0].colour : layer->triangles[0].colour;
    // On false nothing more may be done with layer, since the document may have been replaced
    // while the dialog was open.
    if (!ChoosePanelColour(input, &colour)) return false;
    for (int32_t i = 0; i < count; ++i) (edges ? layer->edges[i].colour : layer->triangles[i].colour) = colour;
    d->modified = 1;
    // The entry is made from the layer's geometry, so it has to follow the new colours.
    RebuildLayerCache(d, layer);
    Redraw(AutoRefresh(), false, true);
    return true;
}

bool IsPageSlider(int32_t part) {
    // These are the parts DragPageSlider has a case for; the two lists must agree.
    return part == PartSmoothing || part == PartOpacity || part == PartIntensity || part == PartAmbiance;
}

void DragPageSlider(PanelNode* root, int32_t part, int32_t x) {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    // Dragging writes the value and asks for a redraw. Marking the document modified, smoothing
    // and rebuilding the cache wait for ActOnPagePart.
    float share = SliderShare(root, x);
    Layer* layer = CurrentPageLayer(d);
    switch (part) {
    case PartSmoothing:
        if (!layer) return;
        // The full slider spans half a turn: a share of 0.5 gives pi / 2, or 90 degrees.
        layer->creaseAngle = float(share * PiDouble);
        break;
    case PartOpacity:
        if (!layer) return;
        layer->opacity = share;
        break;
    case PartIntensity: d->light.intensity = share; break;
    case PartAmbiance: d->light.ambiance = share; break;
    default: return;
    }
    Redraw(false, true, false);
}

void RecomputeSun() {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    if (d->renderMode == RenderModeWireframe) {
        Redraw(AutoRefresh(), false, true);
        return;
    }
    float azimuth = 0, elevation = 0;
    // A result other than 0 means no position, and the light keeps its previous angles.
    if (ComputeSunPosition(d->sunLongitude, d->sunLatitude, d->sunTimeZone, int(d->sunDay), int(d->sunMonth),
                           int(d->sunYear), int(d->sunHour), int(d->sunMinute), int(d->sunSecond), &azimuth,
                           &elevation) != 0)
        return;
    d->light.azimuth = azimuth;
    d->light.elevation = elevation;
    // Called after both angles are stored, so that the direction does not mix an old angle with a
    // new one.
    d->light.UpdateDirection();
    d->modified = 1;
    if (ViewDocument* house = Viewer().HouseDocument) house->PlaceSunMarker(azimuth, elevation);
    Redraw(AutoRefresh(), true, true);
}

void ActOnPagePart(PanelNode* root, PanelNode* node, int32_t part, int32_t x, PanelValueInput& input) {
    ViewDocument* d = Viewer().CurrentDocument;
    if (!d) return;
    switch (part) {
    case PartSmoothing:
    case PartOpacity: {
        Layer* layer = CurrentPageLayer(d);
        if (!layer) return;
        // The order matters: the value at the release point is stored first, the smoothing is
        // computed from it, and the cache is built last from the result.
        DragPageSlider(root, part, x);
        d->modified = 1;
        if (part == PartSmoothing) layer->ComputeSmoothing(false);
        RebuildLayerCache(d, layer);
        Redraw(AutoRefresh(), false, false);
        return;
    }
    case PartSolidColour:
    case PartWireColour:
        if (Layer* layer = CurrentPageLayer(d)) RecolourLayer(d, layer, part == PartWireColour, input);
        return;
    case PartIntensity:
    case PartAmbiance:
        DragPageSlider(root, part, x);
        d->modified = 1;
        Redraw(AutoRefresh(), false, false);
        return;
    case PartCustomColour: {
        uint32_t colour = Viewer().CustomColours[0];
        // CustomColours[0] is the dialog's starting colour and stays as it is on cancel; the
        // redraw below runs either way.
        if (ChoosePanelColour(input, &colour)) {
            SetCustomBackgroundColour(colour);
            d->modified = 1;
        }
        Redraw(AutoRefresh(), false, true);
        return;
    }
    case PartSlidePointOfView:
    case PartSlidePointOfView + 1:
    // The three parts are consecutive, so the difference is the bit number, 0 to 2, in the order
    // SlideRows lays them out.
    case PartSlidePointOfView + 2: SlideBit(d, node, part - PartSlidePointOfView); return;
    case PartSlideDelay:
        if (EditCount(input, root, &d->slideDelay, 1, 60)) Changed(d);
        return;
    case PartManual:
    case PartAutomatic:
        d->slideshowManual = part == PartManual ? 1 : 0;
        Changed(d);
        return;
    case PartShowHeader:
        d->showHeader = d->showHeader ? 0 : 1;
        Changed(d);
        return;
    case PartImageCount:
        // The index is checked first, so the editor does not open for an animation the document no
        // longer has.
        if (node->value >= 0 && node->value < d->animationCount &&
            EditCount(input, root, &d->animations[node->value].imageCount, 1, 99999))
            Changed(d);
        return;
    case PartOpaque: {
        // An annotation's value counts within its slide, so the slide has to come from the parent
        // node.
        const PanelNode* slide = root->FindParent(node);
        if (!slide || slide->value < 0 || slide->value >= d->slideCount) return;
        Slide& s = d->slides[slide->value];
        if (node->value < 0 || node->value >= s.annotationCount) return;
        Annotation& a = s.annotations[node->value];
        a.SetFlag(AnnotationOpaque, (a.flags & AnnotationOpaque) ? 0 : 1);
        d->modified = 1;
        Redraw(AutoRefresh(), false, true);
        return;
    }
    default:
        if (SunPart(d, root, part, input)) RecomputeSun();
        return;
    }
}
