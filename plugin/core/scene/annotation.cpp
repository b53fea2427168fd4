#include "annotation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dates.h"
#include "heap_text.h"
#include "software_canvas.h"
#include "string_resources.h"
#include "view_document.h"

namespace {

constexpr float HandleSize = 5.0f;  // half-size of a handle at zoom 1
constexpr int TypeNameSize = 256;

char typeName[TypeNameSize];  // the text TypeName returned last

// The projection centre of the document's camera: screen centre plus pan.
void Origin(const ViewDocument* document, float* x, float* y) {
    const ViewCamera& camera = document->camera;
    *x = camera.centreX + camera.panX;
    *y = camera.centreY + camera.panY;
}

ScreenRect AroundPoint(int32_t x, int32_t y, int32_t h) { return ScreenRect{x - h, y - h, x + h, y + h}; }

}  // namespace

void Annotation::Set(uint32_t type_, float x1_, float y1_, float x2_, float y2_, const char* text_, const char* author_,
                     uint32_t colour_, uint32_t date_, uint32_t time_, uint32_t flags_) {
    type = type_;
    x1 = x1_;
    y1 = y1_;
    x2 = x2_;
    y2 = y2_;
    // Copied before the old strings go, so that a record can be set from
    // its own texts.
    char* newText = HeapCopy(text_);
    char* newAuthor = HeapCopy(author_);
    FreeText();
    text = newText;
    author = newAuthor;
    colour = colour_;
    date = date_;
    time = time_;
    flags = flags_;
}

void Annotation::FreeText() {
    std::free(text);
    std::free(author);
    text = nullptr;
    author = nullptr;
}

ScreenRect* Annotation::GetScreenRects(ScreenRect* bounds, const ViewDocument* document, ScreenRect* handle1,
                                       ScreenRect* handle2, ScreenRect* pointRect, int originX, int originY,
                                       float zoom) const {
    float cx, cy;
    Origin(document, &cx, &cy);
    // Points read from a scene file may hold anything: TruncatePixel keeps
    // them within what a pixel position can be.
    int32_t sx1 = TruncatePixel((x1 + cx) * zoom) + originX;
    int32_t sy1 = TruncatePixel((y1 + cy) * zoom) + originY;
    int32_t sx2 = TruncatePixel((x2 + cx) * zoom) + originX;
    int32_t sy2 = TruncatePixel((y2 + cy) * zoom) + originY;
    if (document->antiAliasing == 1) {
        // The camera works in buffer pixels, twice the view's.
        sx1 /= 2;
        sy1 /= 2;
        sx2 /= 2;
        sy2 /= 2;
    }
    int32_t h = TruncatePixel(HandleSize * zoom);
    if (pointRect) *pointRect = ScreenRect{sx1, sy1, sx2, sy2};
    bounds->left = (sx1 < sx2 ? sx1 : sx2) - h;
    bounds->top = (sy1 < sy2 ? sy1 : sy2) - h;
    bounds->right = (sx1 > sx2 ? sx1 : sx2) + h;
    bounds->bottom = (sy1 > sy2 ? sy1 : sy2) + h;
    if (handle1) *handle1 = AroundPoint(sx1, sy1, h);
    if (handle2) *handle2 = AroundPoint(sx2, sy2, h);
    return bounds;
}

void Annotation::SetFromScreenRect(const ScreenRect& rect, const ViewDocument* document) {
    float cx, cy;
    Origin(document, &cx, &cy);
    // The rectangle is in view pixels; the points are in buffer pixels,
    // twice as many in double resolution.
    float scale = document->antiAliasing == 1 ? 2.0f : 1.0f;
    x1 = float(rect.left + HandleSize) * scale - cx;
    y1 = float(rect.top + HandleSize) * scale - cy;
    x2 = float(rect.right - HandleSize) * scale - cx;
    y2 = float(rect.bottom - HandleSize) * scale - cy;
}

void Annotation::Move(float dx, float dy, int handle) {
    if (handle == 0 || handle == 1) {
        x1 += dx;
        y1 += dy;
    }
    if (handle == 0 || handle == 2) {
        x2 += dx;
        y2 += dy;
    }
}

bool Annotation::ResizesAlongMainDiagonal() const { return (x1 < x2 && y1 < y2) || (x1 >= x2 && y1 >= y2); }

void Annotation::SetFlag(uint32_t mask, uint8_t on) {
    if (on == 1) flags |= mask;
    else flags &= ~mask;
}

const char* Annotation::DateText() const { return FormatPackedDate(date); }

const char* Annotation::TimeText() const { return FormatPackedTime(time); }

const char* Annotation::TypeName() const {
    if (type >= AnnotationText && type <= AnnotationEllipse) {
        // Strings 13100 to 13102 name the three kinds.
        std::strncpy(typeName, LoadResString(13100 + (type - AnnotationText)), TypeNameSize - 1);
        typeName[TypeNameSize - 1] = '\0';
    }
    return typeName;
}
