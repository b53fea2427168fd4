/*
 * Tallies the primitives that reach the standard routines and passes four of the 3D kinds on to
 * the HD_Render functions. Counting comes before the decision to draw, so the tallies are the same
 * with drawing on or off. Enumerators, slots and routines are expanded from one include list,
 * which lets a kind's number index the counter, slot and routine tables alike. The counters are
 * shared by all renderers in the process, so a measurement starts with a reset.
 */
#include "hd_standard_draw.h"

#include <atomic>

#include "hd_standard_render.h"
#include "ht_renderer.h"

namespace {

// The two totals are separate atomics: no update is lost between threads, but a reader can see a
// call before its points are added.
struct Counter {
    std::atomic<int64_t> calls{0};
    std::atomic<int64_t> points{0};
};

Counter g_counts[HD_KIND_COUNT];

constexpr int32_t kSlots[HD_KIND_COUNT] = {
#define HD_STANDARD_KIND(name, slot) slot,
#include "hd_standard_kinds.inc"
#undef HD_STANDARD_KIND
};

// Does not check the kind, which indexes the table directly; callers here pass enumerators of the
// list.
void Count(HD_Standard_Kind kind, size_t points) {
    ++g_counts[kind].calls;
    g_counts[kind].points += static_cast<int64_t>(points);
}

// A null primitive, or one without data, gives 0 points, yet its call is still counted.
template <typename Handle>
size_t PointsOf(const Handle* primitive) {
    return primitive && primitive->data ? primitive->data->points.size() : 0;
}

// Whether the routine draws the primitive as well as counting it.
template <typename Handle>
bool Drawing(const HT_Renderer_Data* renderer, const HT_Rendition* rendition, const Handle* primitive) {
    // The routines dereference the primitive's data right after this test, so the null checks must
    // stay in it.
    return HD_Standard_Draw_Is_Drawing() && renderer && rendition && primitive && primitive->data;
}

}  // namespace

HD_Standard_Count HD_Standard_Draw_Count(HD_Standard_Kind kind) {
    // The enum is a signed integer, so a cast value can be negative; that and HD_KIND_COUNT itself
    // read as zero counts.
    if (kind < 0 || kind >= HD_KIND_COUNT) return {0, 0};
    return {g_counts[kind].calls.load(), g_counts[kind].points.load()};
}

// Clears the counters one by one, so calls made meanwhile on other threads may be partly kept.
void HD_Standard_Draw_Reset_Counts() {
    for (Counter& c : g_counts) {
        c.calls = 0;
        c.points = 0;
    }
}

int32_t HD_Standard_Slot(HD_Standard_Kind kind) { return kind >= 0 && kind < HD_KIND_COUNT ? kSlots[kind] : -1; }

void HD_Standard_Draw_3D_Shell(const HT_Renderer_Data* r, const HT_Rendition* rendition, const HT_Shell* shell) {
    Count(HD_KIND_3D_Shell, PointsOf(shell));
    if (Drawing(r, rendition, shell)) HD_Render_Shell(r, rendition, *shell->data);
}

void HD_Standard_Draw_3D_Tristrip(const HT_Renderer_Data* r, const HT_Rendition* rendition, const HT_Tristrip* strip) {
    Count(HD_KIND_3D_Tristrip, PointsOf(strip));
    if (Drawing(r, rendition, strip)) HD_Render_Tristrip(r, rendition, *strip->data);
}

void HD_Standard_Draw_3D_Linestrip(const HT_Renderer_Data* r, const HT_Rendition* rendition,
                                   const HT_Linestrip* strip) {
    Count(HD_KIND_3D_Linestrip, PointsOf(strip));
    if (Drawing(r, rendition, strip)) HD_Render_Linestrip(r, rendition, *strip->data);
}

void HD_Standard_Draw_3D_Markerstrip(const HT_Renderer_Data*, const HT_Rendition*, const HT_Markerstrip* strip) {
    Count(HD_KIND_3D_Markerstrip, PointsOf(strip));
}

void HD_Standard_Draw_3D_Polytriangle(const HT_Renderer_Data*, const HT_Rendition*, const HT_Polytriangle* p) {
    Count(HD_KIND_3D_Polytriangle, PointsOf(p));
}

void HD_Standard_Draw_3D_Polyline(const HT_Renderer_Data* r, const HT_Rendition* rendition, const HT_Polyline* p) {
    Count(HD_KIND_3D_Polyline, PointsOf(p));
    if (Drawing(r, rendition, p)) HD_Render_Polyline(r, rendition, *p->data);
}

void HD_Standard_Draw_3D_Polymarker(const HT_Renderer_Data*, const HT_Rendition*, const HT_Polymarker* p) {
    Count(HD_KIND_3D_Polymarker, PointsOf(p));
}

void HD_Standard_Draw_3D_Polygon(const HT_Renderer_Data*, const HT_Rendition*, const HT_Polygon* p) {
    Count(HD_KIND_3D_Polygon, PointsOf(p));
}

void HD_Standard_Draw_DCI_Image(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*,
                                const HT_Image_Data* image) {
    // An image's points are its pixels: 640 by 480 counts 307200. The cast comes first so that the
    // product is formed in size_t.
    Count(HD_KIND_DCI_Image, image ? static_cast<size_t>(image->width()) * image->height() : 0);
}

void HD_Standard_Draw_DC_Textured_Polytriangle(const HT_Renderer_Data*, const HT_Rendition*, int32_t count,
                                               const HT_Point* points, const HT_RGB32*, const HT_Parameter*, int32_t,
                                               const float*, const HT_Vector*) {
    // A negative count is taken as 0 before the cast, which would otherwise turn -1 into the
    // largest size_t.
    Count(HD_KIND_DC_Textured_Polytriangle, points != nullptr && count > 0 ? static_cast<size_t>(count) : 0);
}

void HD_Standard_Draw_DCI_Textured_Polytriangle(const HT_Renderer_Data*, const HT_Rendition*, int32_t count,
                                                const HT_DCI_Point* points, const HT_RGB32*, const HT_Parameter*,
                                                int32_t, const float*, const HT_Vector*) {
    Count(HD_KIND_DCI_Textured_Polytriangle, points != nullptr && count > 0 ? static_cast<size_t>(count) : 0);
}

// The two-dimensional and device-coordinate routines: each counts its call
// and its points.
#define HD_POINTS_ROUTINE(name, P, ...)                                                         \
    void HD_Standard_Draw_##name(const HT_Renderer_Data*, const HT_Rendition*, int32_t count,   \
                                 const P* points __VA_OPT__(, ) __VA_ARGS__) {                  \
        Count(HD_KIND_##name, points != nullptr && count > 0 ? static_cast<size_t>(count) : 0); \
    }
// One family line becomes four routines, with HT_Point for 2D and DC and HT_DCI_Point for 2DI and
// DCI. The further arguments are parameter types, left unnamed because the count needs none of
// them; a family without any drops the comma through __VA_OPT__.
#define HD_POINTS_FAMILY(family, ...)                          \
    HD_POINTS_ROUTINE(2D_##family, HT_Point, __VA_ARGS__)      \
    HD_POINTS_ROUTINE(DC_##family, HT_Point, __VA_ARGS__)      \
    HD_POINTS_ROUTINE(2DI_##family, HT_DCI_Point, __VA_ARGS__) \
    HD_POINTS_ROUTINE(DCI_##family, HT_DCI_Point, __VA_ARGS__)

#include "hd_standard_2d_families.inc"
#undef HD_POINTS_FAMILY
#undef HD_POINTS_ROUTINE

// The cast erases each routine's signature to fit one table, so a caller must cast the slot's
// function back to its kind's type, as HT_Call_Action does. What the slots held before is
// replaced, so a driver's own actions have to be set afterwards.
void HD_Install_Standard_Actions(HT_Renderer_Data& renderer) {
    const HT_Action_Function routines[HD_KIND_COUNT] = {
#define HD_STANDARD_KIND(name, slot) reinterpret_cast<HT_Action_Function>(&HD_Standard_Draw_##name),
#include "hd_standard_kinds.inc"
#undef HD_STANDARD_KIND
    };
    for (int32_t k = 0; k < HD_KIND_COUNT; ++k) renderer.action_at(kSlots[k]).set(&renderer, routines[k], 0);
}
