/*
 * Lays out the editing page shown below the tree for the selected node, as items added to the
 * caller's list. LayOutEditingPage finds the kind of page from the node's flags, checks that the
 * document still has what the node names, and measures a text row. Rows then gives the page
 * height, which is subtracted from the bottom edge to find the top. The row functions fill a
 * shared Page from there, moving its y down row by row. Heights in Rows and steps in the row
 * functions must be changed together.
 */
#include "panel_pages.h"

#include <cstdio>
#include <cstring>

#include "animation.h"
#include "annotation.h"
#include "city_table.h"
#include "command_dispatcher.h"
#include "layer.h"
#include "layer_list.h"
#include "scene_viewer_settings.h"
#include "scheme_colours.h"
#include "slide.h"
#include "string_resources.h"
#include "view_document.h"
#include "viewer_app_state.h"
#include "viewer_state.h"

namespace {

enum PageKind {
    NoPage,
    LayerPage,
    DocumentPage,
    SlidePage,
    SlideshowPage,
    LightingPage,
    BackgroundPage,
    OutlinesPage,
    SunlightPage,
    AnnotationPage,
    AnimationPage
};

PageKind KindOf(const PanelNode* node) {
    uint32_t f = node->flags;
    // For layers and slides the value separates an item from its header: 0 and up is the item's
    // page, -1 the page for the whole document or slideshow. An animation header falls through to
    // NoPage.
    if (f & PanelLayer) return node->value >= 0 ? LayerPage : DocumentPage;
    if (f & PanelSlide) return node->value >= 0 ? SlidePage : SlideshowPage;
    if (f & PanelLighting) return LightingPage;
    if (f & PanelBackground) return BackgroundPage;
    if (f & PanelOutlines) return OutlinesPage;
    if (f & PanelSunlight) return SunlightPage;
    if (f & PanelAnnotation) return AnnotationPage;
    if ((f & PanelAnimation) && node->value >= 0) return AnimationPage;
    return NoPage;
}

// The annotation a node of the Presentation page names, when the document
// still has it.
const Annotation* NodeAnnotation(PanelNode* root, const PanelNode* node, const ViewDocument* d) {
    // The annotation index is valid within one slide, so both the parent's slide index and the
    // annotation's own are checked against the document.
    const PanelNode* slide = root->FindParent(node);
    if (!d || !slide || slide->value < 0 || slide->value >= d->slideCount) return nullptr;
    const Slide& s = d->slides[slide->value];
    return node->value >= 0 && node->value < s.annotationCount ? &s.annotations[node->value] : nullptr;
}

int32_t Rows(PageKind kind, int32_t cy, bool textAnnotation) {
    // Apart from the sunlight page, a height is 30 to the first row, the rows with gaps of 3
    // between them, and 9 below. With cy = 13 the layer page takes 30 + 5 * 13 + 4 * 3 + 9 = 116,
    // the same as 5 * 13 + 51. The sunlight page has gaps of 7 and leaves 13 below.
    switch (kind) {
    case LayerPage:
    case DocumentPage: return 5 * cy + 51;
    case SlidePage:
    case OutlinesPage: return 3 * cy + 45;
    case LightingPage: return 2 * cy + 42;
    case BackgroundPage:
    case SlideshowPage: return 4 * cy + 48;
    case SunlightPage: return 6 * cy + 78;
    case AnnotationPage: return (textAnnotation ? 4 : 3) * (cy + 3) + 36;
    case AnimationPage: return cy + 39;
    default: return 0;
    }
}

// The page being laid out.
struct Page {
    PanelNode* root;
    PanelNode* node;
    const ViewDocument* d;
    int32_t right;
    PanelTextMeasure& measure;
    std::vector<PanelItem>& items;
    // top is the page's upper edge, cy the height of a text row and y the top of the row being
    // filled.
    int32_t top = 0, cy = 0, y = 0;

    PanelItem& Add(int32_t kind, int32_t part, int32_t l, int32_t t, int32_t r, int32_t b, uint32_t state = 0) {
        // Value initialisation zeroes the fields not set here, such as colour, amount and the line
        // ends.
        PanelItem item{};
        item.kind = kind;
        item.node = node;
        item.part = part;
        item.rect[0] = l, item.rect[1] = t, item.rect[2] = r, item.rect[3] = b;
        item.state = state;
        items.push_back(item);
        // The reference points into the vector and holds until the next item is added, so callers
        // must finish with it before placing anything else.
        return items.back();
    }
    int32_t Width(const char* text, bool bold = false) {
        int32_t w = 0, h = 0;
        measure.Measure(text, int32_t(std::strlen(text)), bold, &w, &h);
        return w;
    }
    void Text(int32_t x, int32_t ty, const char* text, uint32_t state = 0) {
        int32_t w = 0, h = 0;
        // Bold text is measured as bold, so that the rectangle fits what is drawn.
        measure.Measure(text, int32_t(std::strlen(text)), (state & ItemBold) != 0, &w, &h);
        Add(ItemPageText, PartNone, x, ty, x + w, ty + h, state | ItemNoHit).text = text;
    }
    void Label(int32_t x, uint32_t id) { Text(x, y, LoadResString(id)); }
    // The band with the title (none for id 0) and the subtitle.
    void Frame(uint32_t titleId, const char* subtitle) {
        // The band is 24 high, and the first row starts 30 below top, leaving 6 between them.
        Add(ItemPageBand, PartNone, 0, top, right, top + 24, ItemNoHit);
        // With id 0 the title is an empty text: the band is still drawn and its item still added.
        std::string title = titleId ? LoadResString(titleId) : "";
        Text(8, top + 6, title.c_str(), ItemPlain | ItemBold);
        // The subtitle starts where the bold title ends, so any space between them has to be part
        // of the texts.
        if (subtitle) Text(8 + Width(title.c_str(), true), top + 6, subtitle, ItemPlain);
    }
    void Next(int32_t gap = 3) { y += cy + gap; }
    // A control that cannot be hit when it shows nothing.
    uint32_t Live(bool live) const { return live ? 0u : uint32_t(ItemNoHit); }
    void Slider(int32_t part, int32_t width, bool live) {
        // The bar area is 51 pixels wide, 81 to 131. Callers compute width as share * 50 + 1.1,
        // which runs from 1 to 51.
        Add(ItemSlider, part, 81, y + 4, 132, y + 10, Live(live)).amount = live ? width : 0;
    }
    PanelItem& ColourBox(int32_t part, int32_t left, int32_t r, bool live) {
        // The frame is drawn one pixel left of the rectangle, so left + 1 puts the frame itself at
        // left.
        return Add(ItemColourBox, part, left + 1, y + 4, r, y + 10, Live(live));
    }
    void Check(int32_t part, bool checked, uint32_t labelId, bool live = true) {
        Add(ItemPageCheck, part, 10, y, 23, y + 13, (checked ? uint32_t(ItemChecked) : 0u) | Live(live));
        Label(25, labelId);
    }
    // A radio names its part only while it is off.
    void Radio(int32_t part, bool on, uint32_t labelId) {
        Add(ItemRadio, on ? int32_t(PartNone) : part, 9, y, 20, y + 10, on ? uint32_t(ItemChecked) : 0u);
        Label(25, labelId);
    }
    void ValueBox(int32_t part, int32_t l, int32_t r, const char* text) {
        // The box reaches 2 pixels above the text row and 1 below it, which is why rows of boxes
        // need a larger gap.
        Add(ItemValueBox, part, l, y - 2, r, y + cy + 1).text = text;
    }
    // A label at 9 and, 15 pixels after it, a box width wide with a count.
    void CountBox(uint32_t labelId, uint32_t count, int32_t part, int32_t width) {
        std::string label = LoadResString(labelId);
        Text(9, y, label.c_str());
        int32_t w = Width(label.c_str());
        char text[16];
        std::snprintf(text, sizeof text, "%u", count);
        // A label 40 pixels wide runs from 9 to 49, and its box starts at 40 + 15 = 55.
        ValueBox(part, w + 15, w + 15 + width, text);
    }
    void Spin(int32_t x, int32_t up) {
        // The picture is one cell 17 high and takes no hits itself. The two areas below are 8 high
        // each with one free row at y + 6; the upper names up and the lower up + 1, the pair
        // SunPart steps by.
        Add(ItemSpinArrows, PartNone, x, y - 2, x + 11, y + 15, ItemNoHit);
        Add(ItemHitArea, up, x, y - 2, x + 11, y + 6);
        Add(ItemHitArea, up + 1, x, y + 7, x + 11, y + 15);
    }
};

void LayerRows(Page& p) {
    // The values come from the document's current layer, not from the node. Without one, the page
    // keeps its labels but shows no values and its controls take no hits.
    const Layer* layer = CurrentPageLayer(p.d);
    p.Frame(10500, layer ? layer->name : nullptr);
    bool live = layer != nullptr;
    char text[32] = "";
    p.Label(10, 10501);
    // 15.915494 is 50 / pi, so an angle of 0 gives a bar of 1 pixel, pi / 2 gives int(26.1) = 26
    // and pi gives 51. This mirrors the share DragPageSlider stores.
    p.Slider(PartSmoothing, live ? int32_t(layer->creaseAngle * 15.915494 + 1.1) : 0, live);
    // 57.295776 turns radians into degrees, and the cast drops the fraction. \xB0 is the degree
    // sign in the Windows Western code page.
    if (live) std::snprintf(text, sizeof text, "%i\xB0", int32_t(layer->creaseAngle * 57.295776));
    p.Text(140, p.y, text);
    p.Next();
    p.Label(10, 10502);
    p.Slider(PartOpacity, live ? int32_t(layer->opacity * 50 + 1.1) : 0, live);
    // Precision 0 rounds to a whole percent.
    if (live) std::snprintf(text, sizeof text, "%0.f%%", double(layer->opacity) * 100);
    p.Text(140, p.y, text);
    p.Next();
    p.Label(10, 10503);
    PanelItem& solid = p.ColourBox(PartSolidColour, 80, 132, live);
    // The first triangle stands for the layer, as it does in RecolourLayer. A layer without
    // triangles shows an empty box that can still be hit, and RecolourLayer answers with a beep.
    if (live && layer->triangleCount > 0) solid.colour = layer->triangles[0].colour, solid.state |= ItemColour;
    p.Next();
    p.Label(10, 10504);
    PanelItem& wire = p.ColourBox(PartWireColour, 80, 132, live);
    if (live && layer->edgeCount > 0) {
        // The box is filled with a colour of the current scheme and crossed by a line in the first
        // edge's colour, so the line shows as it would on that background.
        GetSchemeColours(&wire.colour, nullptr, nullptr);
        wire.lineColour = layer->edges[0].colour;
        wire.state |= ItemColour | ItemCrossed;
    }
    p.Next();
    p.Check(CmdToggleLayerWireframe, live && layer->alwaysWireframe == 1, 10505, live);
}

void SlideRows(Page& p) {
    // Read without a check here: KindOf gives this page to values of 0 and up, and
    // LayOutEditingPage has tested the upper end.
    const Slide& slide = p.d->slides[p.node->value];
    p.Frame(10600, slide.name);
    for (int32_t bit = 0; bit < 3; ++bit) {
        // Box number, flag bit and label id all count up together, and SlideBit relies on the same
        // order.
        p.Check(PartSlidePointOfView + bit, (slide.flags >> bit) & 1, 10601 + uint32_t(bit));
        p.Next();
    }
}

void DocumentRows(Page& p) {
    const char* path = ViewerApp().currentPath;
    // The subtitle is the file name after the last backslash; a path without one gives no
    // subtitle.
    const char* slash = std::strrchr(path, '\\');
    p.Frame(10700, slash ? slash + 1 : nullptr);
    int32_t counts[4] = {0, 0, 0, 0};  // layers, points, vertices (edges), polygons
    // Without a layer list the four counts stay 0 and are shown as such.
    if (const LayerList* list = p.d->layers) {
        counts[0] = list->layerCount;
        for (int32_t i = 0; i < list->layerCount; ++i) {
            counts[1] += list->layers[i]->vertexCount;
            counts[2] += list->layers[i]->edgeCount;
            counts[3] += list->layers[i]->triangleCount;
        }
    }
    p.Label(10, 10705);
    p.Text(70, p.y, SceneAuthor());
    p.Next();
    for (int32_t i = 0; i < 4; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%i", counts[i]);
        // The ids from 10701 follow the order of counts, so the two must be reordered together.
        p.Label(10, 10701 + uint32_t(i));
        p.Text(70, p.y, text);
        p.Next();
    }
}

void LightingRows(Page& p) {
    const SceneLight& light = p.d->light;
    char text[32];
    p.Frame(10800, nullptr);
    p.Label(10, 10801);
    p.Slider(PartIntensity, int32_t(light.intensity * 50 + 1.1), true);
    // The intensity is cut to a whole percent while the ambiance below is rounded: 0.299 shows as
    // 29% here and would show as 30% there.
    std::snprintf(text, sizeof text, "%i%%", int32_t(light.intensity * 100));
    p.Text(140, p.y, text);
    p.Next();
    p.Label(10, 10802);
    p.Slider(PartAmbiance, int32_t(light.ambiance * 50 + 1.1), true);
    std::snprintf(text, sizeof text, "%0.f%%", double(light.ambiance) * 100);
    p.Text(140, p.y, text);
}

void BackgroundRows(Page& p) {
    p.Frame(10900, nullptr);
    const uint32_t schemes[4] = {SchemeLight, SchemeMedium, SchemeDark, SchemeCustom};
    for (int32_t i = 0; i < 4; ++i) {
        // The step comes before a row rather than after it, so y is still on the last radio, the
        // custom scheme, when its colour box is placed beside it.
        if (i > 0) p.Next();
        // The scheme's own value serves as the part, so a hit names the scheme to switch to.
        p.Radio(int32_t(schemes[i]), Viewer().ColourScheme == schemes[i], 10901 + uint32_t(i));
    }
    PanelItem& box = p.ColourBox(PartCustomColour, 100, 152, true);
    box.colour = Viewer().CustomColours[0];
    box.state |= ItemColour;
}

void OutlinesRows(Page& p) {
    p.Frame(11100, nullptr);
    const int32_t styles[3] = {CmdOutlineStandard, CmdOutlineOptimised, CmdOutlineRealistic};
    for (int32_t i = 0; i < 3; ++i) {
        // outlineStyle holds the command id itself, which makes one number both the part and the
        // value compared.
        p.Radio(styles[i], p.d->outlineStyle == uint32_t(styles[i]), 11101 + uint32_t(i));
        p.Next();
    }
}

void SunlightRows(Page& p) {
    const ViewDocument& d = *p.d;
    char text[64];
    p.Frame(0, nullptr);
    p.Label(9, 11201);
    // No city is stored: it is looked up from the place and zone, and inputs that match no row
    // leave the box empty.
    int32_t row = FindCityRow(d.sunLatitude, d.sunLongitude, d.sunTimeZone);
    p.ValueBox(PartLocation, 80, 180, row >= 0 ? CityTable[row].city : "");
    // The mark lies inside the value box and takes no hits, so a click on it reaches PartLocation.
    p.Add(ItemDropMark, PartNone, 167, p.y + 4, 176, p.y + 9, ItemNoHit);
    p.Next(7);
    const struct {
        uint32_t label;
        int32_t part, right;
    } rows[] = {{11202, PartLongitude, 130},
                {11203, PartLatitude, 130},
                {11204, PartTimeZone, 130},
                {11205, PartDate, 155},
                {11206, PartTime, 130}};
    // The arrows start at the right edge of the box and take the next two part numbers, which
    // SunPart reads as up and down.
    for (const auto& r : rows) {
        switch (r.part) {
        case PartLongitude: std::snprintf(text, sizeof text, "%.2f", double(d.sunLongitude)); break;
        case PartLatitude: std::snprintf(text, sizeof text, "%.2f", double(d.sunLatitude)); break;
        // The fraction is dropped, so a zone of 5.5 is shown as 5, the same number the editor
        // starts from.
        case PartTimeZone: std::snprintf(text, sizeof text, "%i", int32_t(d.sunTimeZone)); break;
        case PartDate:
            std::snprintf(text, sizeof text, "%02i/%02i/%i", int32_t(d.sunDay), int32_t(d.sunMonth),
                          int32_t(d.sunYear));
            break;
        default: std::snprintf(text, sizeof text, "%02i:%02i", int32_t(d.sunHour), int32_t(d.sunMinute)); break;
        }
        p.Label(9, r.label);
        p.ValueBox(r.part, 80, r.right, text);
        p.Spin(r.right, r.part + 1);
        p.Next(7);
    }
}

void AnnotationRows(Page& p, const Annotation& a) {
    // Types other than text and arrow share the third name.
    uint32_t kindName = a.type == AnnotationText ? 13100 : a.type == AnnotationArrow ? 13101 : 13102;
    std::string subtitle = LoadResString(kindName);
    p.Frame(13200, subtitle.c_str());
    const char* values[3] = {a.author ? a.author : "", nullptr, nullptr};
    // These strings must live until the loop ends, because values keeps pointers into them.
    std::string date = a.DateText(), time = a.TimeText();
    values[1] = date.c_str(), values[2] = time.c_str();
    const uint32_t labels[3] = {10705, 11205, 11206};
    for (int32_t i = 0; i < 3; ++i) {
        p.Label(10, labels[i]);
        p.Text(70, p.y, values[i]);
        p.Next();
    }
    // The fourth row exists for text annotations alone, matching the 4 or 3 rows that Rows counts.
    if (a.type == AnnotationText) p.Check(PartOpaque, (a.flags & AnnotationOpaque) != 0, 13201);
}

void SlideshowRows(Page& p) {
    const ViewDocument& d = *p.d;
    p.Frame(12800, nullptr);
    p.Radio(PartManual, d.slideshowManual == 1, 12801);
    p.Next();
    p.Radio(PartAutomatic, d.slideshowManual == 0, 12802);
    p.Next();
    // The box is 20 wide for a delay that the editor keeps between 1 and 60; the image count, up
    // to 99999, gets 32.
    p.CountBox(12803, d.slideDelay, PartSlideDelay, 20);
    p.Next();
    p.Check(PartShowHeader, d.showHeader != 0, 12804);
}

void AnimationRows(Page& p, int32_t bottom) {
    const Animation& a = p.d->animations[p.node->value];
    p.Frame(10225, nullptr);
    // Gives the same y as top + 30, since this page is cy + 39 high: both come to bottom - cy - 9.
    p.y = bottom - p.cy - 9;
    p.CountBox(12900, a.imageCount, PartImageCount, 32);
}

}  // namespace

Layer* CurrentPageLayer(const ViewDocument* d) {
    const LayerList* list = d ? d->layers : nullptr;
    // currentLayer may be negative or past the list, and callers treat null as having no layer to
    // show or change.
    if (!list || d->currentLayer < 0 || d->currentLayer >= list->layerCount) return nullptr;
    return list->layers[d->currentLayer];
}

int32_t LayOutEditingPage(PanelNode* root, PanelNode* node, const ViewDocument* d, int32_t right, int32_t bottom,
                          PanelTextMeasure& measure, std::vector<PanelItem>& items) {
    PageKind kind = KindOf(node);
    // Pages other than the layer's show the document's values: none
    // without a document, nor for an index it no longer has.
    if (kind != LayerPage && kind != BackgroundPage && !d) return 0;
    const Annotation* annotation = kind == AnnotationPage ? NodeAnnotation(root, node, d) : nullptr;
    if (kind == AnnotationPage && !annotation) return 0;
    // The lower end needs no test, because KindOf gives negative values another page or none.
    if (kind == SlidePage && node->value >= d->slideCount) return 0;
    if (kind == AnimationPage && node->value >= d->animationCount) return 0;
    Page p{root, node, d, right, measure, items};
    int32_t cx = 0;
    // The height of one letter sets the row height for the whole page; its width is not used.
    measure.Measure("A", 1, false, &cx, &p.cy);
    int32_t height = Rows(kind, p.cy, annotation && annotation->type == AnnotationText);
    // NoPage ends here, before any item has been added.
    if (height == 0) return 0;
    p.top = bottom - height;
    p.y = p.top + 30;
    switch (kind) {
    case LayerPage: LayerRows(p); break;
    case DocumentPage: DocumentRows(p); break;
    case SlidePage: SlideRows(p); break;
    case SlideshowPage: SlideshowRows(p); break;
    case LightingPage: LightingRows(p); break;
    case BackgroundPage: BackgroundRows(p); break;
    case OutlinesPage: OutlinesRows(p); break;
    case SunlightPage: SunlightRows(p); break;
    case AnnotationPage: AnnotationRows(p, *annotation); break;
    case AnimationPage: AnimationRows(p, bottom); break;
    default: break;
    }
    return height;
}

int32_t EditingPageHeight(PanelNode* root, PanelNode* node, const ViewDocument* document, PanelTextMeasure& measure) {
    std::vector<PanelItem> scratch;
    // Runs the real layout into a list that is thrown away, so a page that cannot be shown gives 0
    // here as well. The right edge of 10 and bottom of 0 are free choices, as the height depends
    // on neither.
    return LayOutEditingPage(root, node, document, 10, 0, measure, scratch);
}
