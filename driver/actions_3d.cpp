/*
 * Binds eight 3D primitive routines to fixed slots of a renderer's action table. Install3DActions
 * walks one local list of slot and routine pairs, and the renderer reaches the routines through
 * the table from then on.
 */
#include "actions_3d.h"

#include "hd_standard_draw.h"
#include "ht_renderer.h"
#include "linestrip_action.h"
#include "shell_action.h"
#include "simple_3d_actions.h"
#include "tristrip_action.h"

extern "C" {

// The 3D kinds this driver does not draw through OpenGL yet: each gives its
// primitive, with its own arguments, to the framework's routine.
#define SARVOK_GIVE_UP_3D(kind, primitive)                                                                        \
    void HD_OpenGL_Draw_3D_##kind(const HT_Renderer_Data* r, const HT_Rendition* rendition, const primitive* p) { \
        HD_Standard_Draw_3D_##kind(r, rendition, p);                                                              \
    }

#undef SARVOK_GIVE_UP_3D
}

void Install3DActions(HT_Renderer_Data& r) {
    struct Entry {
        int32_t slot;
        HT_Action_Function action;
    };
    // The cast to the table's single function type removes the compiler's check on the primitive
    // argument, so each slot and its routine must be kept paired by hand: swapping 68 and 84 would
    // still compile, yet hand tristrips to the linestrip routine.
    const Entry entries[] = {
        {36, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_3D_Shell)},
        {68, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_3D_Tristrip)},
        {84, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_3D_Linestrip)},
        {100, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_3D_Markerstrip)},
        {116, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_3D_Polytriangle)},
        {132, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_3D_Polyline)},
        {148, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_3D_Polymarker)},
        {164, reinterpret_cast<HT_Action_Function>(&HD_OpenGL_Draw_3D_Polygon)},
    };
    for (const Entry& e : entries) r.action_at(e.slot).set(&r, e.action, 0);
}
