// The shell's cache on a real window: compiled once and replayed while the
// shell stays the same, recompiled under its name for another variant,
// replaced when the shell changes, and its list deleted when the device
// goes or the cache goes, through the context every device shares.
#include <gtest/gtest.h>

#include <vector>

#include "device_fixture.h"
#include "shared_gl_registry.h"
#include "shell_action.h"
#include "shell_cache.h"
#include "shell_test_shells.h"

namespace {

using C = ShellColors;
using N = ShellNormals;

using ShellCacheTest = DeviceOnWindow;

const ShellCache* CacheOf(const HT_Shell& shell) { return dynamic_cast<const ShellCache*>(shell.data->cached_data()); }

TEST_F(ShellCacheTest, ASecondDrawReplaysAndAnotherVariantIsCompiledUnderTheSameName) {
    const ShellVariant v = {C::kVertex, N::kVertex, true, false, false, false, true};
    Scene3D scene;
    scene.Light(true);
    device->use_display_lists = true;
    // Without corners: the driver asks for them before it looks for the
    // cache, so the cache made is the one the next draw finds.
    HT_Shell shell = {MakeTestShell(v)};
    ASSERT_TRUE(shell.data->corner_points.empty());
    ClearBuffers();
    HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
    const std::vector<uint32_t> first = BackBuffer();
    ShellCache* cache = const_cast<ShellCache*>(CacheOf(shell));
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->layout_tag, 0x11u);
    const uint32_t list = cache->display_list;
    EXPECT_EQ(glIsList(list), GL_TRUE);

    // The replay draws the same without building anything again.
    cache->strips = StripIndexLists();
    ClearBuffers();
    HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
    EXPECT_EQ(CacheOf(shell), cache);
    EXPECT_TRUE(cache->strips.indices.empty());
    EXPECT_TRUE(BackBuffer() == first);
    EXPECT_GT(LitPixels(first), 600);

    // Unlit now: another variant, compiled over the same list.
    scene.Light(false);
    HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
    EXPECT_EQ(CacheOf(shell), cache);
    EXPECT_EQ(cache->layout_tag, 0x41u);
    EXPECT_EQ(cache->display_list, list);
    shell.data->release();
}

TEST_F(ShellCacheTest, AChangedShellGetsANewCacheAndItsOldListIsDeleted) {
    const ShellVariant v = {C::kVertex, N::kNone, false, false, false, false, true};
    Scene3D scene;
    device->use_display_lists = true;
    HT_Shell shell = {MakeTestShell(v)};
    const int32_t linked = CountLinked(kShellCacheList);
    HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
    EXPECT_EQ(CountLinked(kShellCacheList), linked + 1);
    const uint32_t list = CacheOf(shell)->display_list;
    ASSERT_EQ(glIsList(list), GL_TRUE);

    // New colours, new id: drawn without lists, the old cache and its list
    // are gone and the new cache holds none.
    HT_Shell_Data* changed = HT_Make_Writable(shell.data);
    changed->vertex_rgba.assign(changed->vertex_rgba.size(), 1.0f);
    device->use_display_lists = false;
    ClearBuffers();
    HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
    const ShellCache* cache = CacheOf(shell);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->shell_id, shell.data->id());
    EXPECT_EQ(cache->layout_tag, 0u);
    EXPECT_EQ(glIsList(list), GL_FALSE);
    EXPECT_EQ(CountLinked(kShellCacheList), linked + 1);
    EXPECT_EQ(PixelAt(16, 16), 0xffffffu);

    // The cache goes with the shell.
    shell.data->release();
    EXPECT_EQ(CountLinked(kShellCacheList), linked);
}

TEST_F(ShellCacheTest, ListsAreDeletedWhenTheDeviceGoesAndThroughTheSharedContextWhenTheCacheGoes) {
    const ShellVariant v = {C::kFace, N::kFace, true, false, false, false, true};
    HarnessWindow other_window(kWidth, kHeight);
    OpenGLDevice* other = new OpenGLDevice();
    other_window.Bind(*other);
    other->establish();
    ASSERT_EQ(wglGetCurrentContext(), device->gl_context);

    Scene3D scene;
    scene.Light(true);
    device->use_display_lists = true;
    HT_Shell shell = {MakeTestShell(v)};
    HD_OpenGL_Draw_3D_Shell(device, &scene.rendition, &shell);
    const uint32_t list = CacheOf(shell)->display_list;
    EXPECT_EQ(CacheOf(shell)->layout_tag, 0x22u);
    ASSERT_EQ(glIsList(list), GL_TRUE);

    // The first device goes: its lists with it. The cache stays, without
    // a list, and is drawn again by the other device.
    device->end_picture();
    device->release();
    device = nullptr;
    other->begin_picture(nullptr);
    EXPECT_EQ(glIsList(list), GL_FALSE);
    ASSERT_NE(CacheOf(shell), nullptr);
    EXPECT_EQ(CacheOf(shell)->layout_tag, 0u);
    other->use_display_lists = true;
    HD_OpenGL_Draw_3D_Shell(other, &scene.rendition, &shell);
    const uint32_t second = CacheOf(shell)->display_list;
    EXPECT_EQ(CacheOf(shell)->layout_tag, 0x22u);
    ASSERT_EQ(glIsList(second), GL_TRUE);

    // The shell goes: its list is deleted through the shared context on
    // the other device's window, and the other device's context is
    // current again.
    shell.data->release();
    EXPECT_EQ(wglGetCurrentContext(), other->gl_context);
    EXPECT_EQ(glIsList(second), GL_FALSE);
    other->end_picture();
    other->release();
}

}  // namespace
