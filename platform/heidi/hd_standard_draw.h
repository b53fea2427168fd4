// The framework's own drawing routine per primitive kind, which an action
// hands a primitive to when it cannot draw it. Each counts its calls and
// the points it was given, so a test sees what reached the framework; the
// 3D shell, tristrip, linestrip and polyline routines also draw while the
// host has the framework's drawing on (hd_standard_render.h). The renderer
// base installs them in its action table.
#pragma once

#include <cstdint>

#include "heidi_api.h"
#include "ht_geometry.h"
#include "ht_image.h"
#include "ht_primitives.h"
#include "ht_renderer.h"

class HT_Rendition;

enum HD_Standard_Kind : int32_t {
#define HD_STANDARD_KIND(name, slot) HD_KIND_##name,
#include "hd_standard_kinds.inc"
#undef HD_STANDARD_KIND
    HD_KIND_COUNT
};

struct HD_Standard_Count {
    int64_t calls;
    int64_t points;
};

HT_API HD_Standard_Count HD_Standard_Draw_Count(HD_Standard_Kind kind);
HT_API void HD_Standard_Draw_Reset_Counts();
// The byte position of the kind's action slot.
HT_API int32_t HD_Standard_Slot(HD_Standard_Kind kind);

using HD_3D_Shell_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_Shell*);
using HD_3D_Tristrip_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_Tristrip*);
using HD_3D_Linestrip_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_Linestrip*);
// The two-dimensional and device-coordinate kinds: a count of points
// (float for 2D and DC, integer for 2DI and DCI) and, by family, colours.
template <typename P>
using HD_Points_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*);
template <typename P>
using HD_Colorized_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*, const HT_RGB32*,
                                     bool);
template <typename P>
using HD_Gouraud_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*, const HT_RGB32*);
template <typename P>
using HD_Polygon_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*, const HT_RGB32*);
template <typename P>
using HD_Textured_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, int32_t, const P*, const HT_RGB32*,
                                    const HT_Parameter*, int32_t, const float*, const HT_Vector*);
using HD_3D_Markerstrip_Action = void (*)(const HT_Renderer_Data*, const HT_Rendition*, const HT_Markerstrip*);

extern "C" {
HT_API void HD_Standard_Draw_3D_Shell(const HT_Renderer_Data*, const HT_Rendition*, const HT_Shell*);
HT_API void HD_Standard_Draw_3D_Tristrip(const HT_Renderer_Data*, const HT_Rendition*, const HT_Tristrip*);
HT_API void HD_Standard_Draw_3D_Linestrip(const HT_Renderer_Data*, const HT_Rendition*, const HT_Linestrip*);
HT_API void HD_Standard_Draw_3D_Markerstrip(const HT_Renderer_Data*, const HT_Rendition*, const HT_Markerstrip*);
HT_API void HD_Standard_Draw_3D_Polytriangle(const HT_Renderer_Data*, const HT_Rendition*, const HT_Polytriangle*);
HT_API void HD_Standard_Draw_3D_Polyline(const HT_Renderer_Data*, const HT_Rendition*, const HT_Polyline*);
HT_API void HD_Standard_Draw_3D_Polymarker(const HT_Renderer_Data*, const HT_Rendition*, const HT_Polymarker*);
HT_API void HD_Standard_Draw_3D_Polygon(const HT_Renderer_Data*, const HT_Rendition*, const HT_Polygon*);
#define HD_POINTS_ROUTINE(name, P, ...)                                                        \
    HT_API void HD_Standard_Draw_##name(const HT_Renderer_Data*, const HT_Rendition*, int32_t, \
                                        const P* __VA_OPT__(, ) __VA_ARGS__);
#define HD_POINTS_FAMILY(family, ...)                          \
    HD_POINTS_ROUTINE(2D_##family, HT_Point, __VA_ARGS__)      \
    HD_POINTS_ROUTINE(DC_##family, HT_Point, __VA_ARGS__)      \
    HD_POINTS_ROUTINE(2DI_##family, HT_DCI_Point, __VA_ARGS__) \
    HD_POINTS_ROUTINE(DCI_##family, HT_DCI_Point, __VA_ARGS__)
#include "hd_standard_2d_families.inc"
#undef HD_POINTS_FAMILY
#undef HD_POINTS_ROUTINE
HT_API void HD_Standard_Draw_DC_Textured_Polytriangle(const HT_Renderer_Data*, const HT_Rendition*, int32_t,
                                                      const HT_Point*, const HT_RGB32*, const HT_Parameter*, int32_t,
                                                      const float*, const HT_Vector*);
HT_API void HD_Standard_Draw_DCI_Textured_Polytriangle(const HT_Renderer_Data*, const HT_Rendition*, int32_t,
                                                       const HT_DCI_Point*, const HT_RGB32*, const HT_Parameter*,
                                                       int32_t, const float*, const HT_Vector*);
HT_API void HD_Standard_Draw_DCI_Image(const HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point* start,
                                       const HT_Image_Data* image);
}

// Calls the action in a slot with its kind's signature, as the framework does.
// An unset slot is skipped.
template <typename Action, typename... Args>
void HT_Call_Action(const HT_Renderer_Data& renderer, int32_t byte_position, Args... args) {
    const ActionSlot& slot = renderer.action_at(byte_position);
    if (!slot.is_set) return;
    reinterpret_cast<Action>(slot.function)(&renderer, args...);
}

// Fills every slot of a renderer with the standard routine of its kind.
HT_API void HD_Install_Standard_Actions(HT_Renderer_Data& renderer);
