// The renderer base: its action table filled with the standard routines,
// ActionSlot::set, and the layout the driver names slots by.
#include <gtest/gtest.h>

#include "hd_standard_draw.h"
#include "ht_camera.h"
#include "ht_rendition.h"

namespace {

// Exercises a fresh device's action table and the rendition that is handed to its routines. One
// test calls through a slot and reads the standard routines' counters, the next replaces a slot
// and then clears it, and another pins the table's place in memory. The last shows that renditions
// copied from one another share their data until one of them is changed.
TEST(RendererBase, SlotsHoldTheStandardRoutineOfTheirKind) {
    HT_Device_Data* device = new HT_Device_Data();
    // The counters outlive a single test, so earlier drawing would add to the one call and three
    // points expected below.
    HD_Standard_Draw_Reset_Counts();
    HT_Rendition rendition;
    HT_Shell_Data* data = new HT_Shell_Data();
    data->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    HT_Shell shell = {data};
    HT_Call_Action<HD_3D_Shell_Action>(*device, HD_Standard_Slot(HD_KIND_3D_Shell), &rendition, &shell);
    EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Shell).calls, 1);
    EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Shell).points, 3);
    EXPECT_EQ(HD_Standard_Draw_Count(HD_KIND_3D_Tristrip).calls, 0);
    data->release();
    device->release();
}

TEST(RendererBase, SetFillsTheSlotAndANullFunctionOnlyClearsTheFlag) {
    HT_Device_Data* device = new HT_Device_Data();
    // Code 36 is slot 0 and code 68 is slot 2, which makes 16 codes to a slot here.
    ActionSlot& slot = device->action_at(68);
    EXPECT_EQ(&slot, &device->actions[2]);
    const HT_Action_Function standard = slot.function;
    int32_t owner = 0;
    auto mine = reinterpret_cast<HT_Action_Function>(&HD_Standard_Draw_3D_Polygon);
    slot.set(&owner, mine, 0);
    EXPECT_TRUE(slot.is_set);
    EXPECT_EQ(slot.function, mine);
    EXPECT_EQ(slot.owner, &owner);
    // Clearing leaves the function in place, so is_set has to be read to tell whether the slot is
    // in use.
    slot.set(device, nullptr, 0);
    EXPECT_FALSE(slot.is_set);
    EXPECT_EQ(slot.function, mine);
    EXPECT_NE(standard, mine);
    device->release();
}

TEST(RendererBase, ActionTableFollowsTheCountedBaseAndHeader) {
    HT_Renderer_Data* r = new HT_Renderer_Data();
    const auto base = reinterpret_cast<const char*>(r);
    EXPECT_EQ(reinterpret_cast<const char*>(&r->actions[0]) - base,
              static_cast<ptrdiff_t>(sizeof(HT_Counted) + sizeof(HT_Renderer_Header)));
    EXPECT_EQ(HT_Action_Index(36), 0);
    EXPECT_EQ(HT_Action_Index(1716), HT_ACTION_COUNT - 1);
    r->release();
}

TEST(Rendition, SetCameraCopiesSharedDataAndHoldsTheCamera) {
    HT_Rendition a;
    HT_Rendition b(a);
    HT_Camera* camera = HT_Camera::allocate();
    b.set_camera(camera);
    EXPECT_NE(a.data, b.data);
    EXPECT_EQ(a.data->camera, nullptr);
    EXPECT_EQ(b.data->camera, camera);
    EXPECT_EQ(b.data->window, a.data->window);  // the records stay shared
    // One reference is the test's own from allocate, the other is held through b.
    EXPECT_EQ(camera->reference_count(), 2);
    camera->release();
}

}  // namespace
