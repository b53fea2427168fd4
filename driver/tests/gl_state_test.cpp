// The device's GL state shadow against Mesa, through a device on a real
// window: the initial state, every setter, the per-picture reset, the
// stencil clip region and the 2D projection. After each step every
// shadowed value must equal what glGet reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cached_primitive.h"
#include "device_fixture.h"
#include "driver_options.h"
#include "ht_lighting.h"
#include "primitive_batch.h"

namespace {

using GLStateShadowTest = DeviceOnWindow;

HT_Contour_Set_Data* Rectangle(float left, float bottom, float right, float top) {
    HT_Contour_Set_Data* region = new HT_Contour_Set_Data();
    region->points = {{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}};
    region->contour_lengths = {4};
    return region;
}

TEST_F(GLStateShadowTest, EverySetterLeavesTheShadowEqualToGL) {
    ExpectShadowMatchesGL(*device, "after establish and begin_picture");

    HT_Rendition plain = WindowRendition(kWidth, kHeight);
    HT_Rendition smooth = WindowRendition(kWidth, kHeight);
    // smooth differs from plain in antialiasing and depth offset, so setting one after the other
    // turns both on and then off again.
    smooth.data->mode->flags = HT_MODE_ANTIALIAS;
    smooth.data->face->depth_offset = 3;
    HT_Rendition lit = WindowRendition(kWidth, kHeight);
    HT_Camera* camera = HT_Camera::allocate();
    camera->perspective = true;
    lit.set_view(camera);
    HT_Light_Set* lights = new HT_Light_Set();
    lights->lights.resize(3);
    lights->lights[0].kind = HT_AMBIENT_LIGHT;
    lights->lights[1].kind = HT_SPOT_LIGHT;
    lights->lights[2].kind = HT_POINT_LIGHT;
    lit.data->color->set_lights(lights);
    HT_Material* material = new HT_Material();
    material->kind = 4;
    material->colors[0][0] = 0.5f;
    material->colors[3][2] = 0.25f;
    material->shininess = 10;
    lit.data->color->set_material(material);
    HT_Clip_Plane_Set* planes = new HT_Clip_Plane_Set();
    planes->planes = {{1, 0, 0, 0}, {0, 1, 0, 0.5}};
    lit.data->mode->set_clip_planes(planes);
    HT_Contour_Set_Data* region = Rectangle(0, 0, 32, 64);
    HT_Rendition clipped = WindowRendition(kWidth, kHeight);
    clipped.data->window->set_clip_region(region);

    // The order matters: the second plain vertex array step needs the arrays turned on before it,
    // and the region is set again once lights and clip planes are on, to catch anything its
    // drawing changes without recording. The lambdas capture by reference, so the renditions must
    // live until the loop ends.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"colour",
         [&] {
             device->set_color({0x10, 0x20, 0x30, 0x40});
         }},
        {"colour 0",
         [&] {
             device->set_color({0, 0, 0, 0});
         }},
        {"scissor",
         [&] {
             // Edges are inclusive: 10 to 19 and 5 to 14 give a box of 10 by 10 pixels.
             device->set_scissor({10, 19, 5, 14});
         }},
        {"complemented stipple 5", [&] { device->set_polygon_stipple(5); }},
        {"direct stipple 5", [&] { device->set_polygon_stipple(-6); }},
        {"smooth shading", [&] { device->ensure_shade_model(0x1D01); }},
        {"line width 3", [&] { device->set_line_width(3); }},
        {"line width 0", [&] { device->set_line_width(0); }},
        {"line stipple 2", [&] { device->set_line_stipple(2); }},
        {"plain vertex array", [&] { device->use_plain_vertex_array(); }},
        {"normal, colour, texcoord arrays",
         [&] {
             device->enable_normal_array();
             device->enable_color_array();
             device->enable_texcoord_array();
         }},
        {"plain vertex array again", [&] { device->use_plain_vertex_array(); }},
        {"arrays off",
         [&] {
             device->disable_texcoord_array();
             device->disable_vertex_array();
         }},
        {"front face CW", [&] { device->set_front_face(0x0900); }},
        {"facet front face", [&] { device->set_front_face(kFacetFrontFace); }},
        {"ordinary front face again", [&] { device->ensure_front_face(device->shadow.ordinary_front_face); }},
        {"depth writes off (callback)", [&] { ZBufferWriteCallback(device, false); }},
        {"alpha test on (callback)", [&] { AlphaTestCallback(device, true, 5, 0.25f); }},
        {"antialiasing and depth offset", [&] { device->set_common_state(smooth); }},
        {"plain common state", [&] { device->set_common_state(plain); }},
        {"stencil clip region", [&] { device->set_common_state(clipped); }},
        {"2D projection with depth", [&] { device->set_2d_projection(plain, true); }},
        {"3D projection", [&] { device->set_3d_projection(lit, true, false); }},
        {"clip planes",
         [&] {
             device->classify_clip_planes(lit);
             device->set_clip_planes(lit);
         }},
        {"lights",
         [&] {
             device->classify_lights(lit);
             device->set_lights(lit);
         }},
        {"material", [&] { device->set_material(lit); }},
        {"region again after lights and planes", [&] { device->set_common_state(clipped); }},
        {"clip planes back", [&] { device->set_clip_planes(lit); }},
        {"lights back", [&] { device->set_lights(lit); }},
        {"2D projection without depth", [&] { device->set_2d_projection(clipped, false); }},
        {"next picture", [&] { NextPicture(); }},
        {"lit again in the new picture",
         [&] {
             device->set_3d_projection(lit, true, false);
             device->set_lights(lit);
             device->set_material(lit);
         }},
        {"alpha test off (callback)", [&] { AlphaTestCallback(device, false, 0, 0); }},
        {"establish again",
         [&] {
             device->end_picture();
             device->establish();
             device->begin_picture(nullptr);
         }},
    };
    for (const auto& [name, step] : steps) {
        // Comparing after each step names the setter that first let the shadow drift from GL; a
        // single check at the end could miss an error that a later step overwrites.
        step();
        ExpectShadowMatchesGL(*device, name.c_str());
    }

    // The values the steps asked for, as GL has them.
    GLfloat width = 0;
    // glLineWidth rejects 0 with GL_INVALID_VALUE and keeps the old width, so a 0 passed straight
    // through would not change GL.
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 1.0f) << "a width of 0 is sent as 1";
    GLboolean mask = GL_TRUE;
    // The callback step turned depth writes off; the clip region, the new picture and the second
    // establish() came after it and must leave them off.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_FALSE) << "the clip region keeps the host's depth writes";

    camera->release();
    lights->release();
    material->release();
    planes->release();
    region->release();
}

// Changes GL's colour directly, which the shadow cannot see, then repeats the setter: if GL keeps
// the foreign value the setter skipped the call, and if the value is gone the setter sent its own.
TEST_F(GLStateShadowTest, AKnownValueIsNotSentAgainAndColourZeroAlwaysIs) {
    auto current_red = [] {
        GLfloat c[4] = {};
        glGetFloatv(GL_CURRENT_COLOR, c);
        // GL gives the colour back as a float from 0 to 1; adding 0.5 before truncating rounds it,
        // so 0x77 comes back as 119 and not 118.
        return static_cast<int32_t>(c[0] * 255.0f + 0.5f);
    };
    struct Case {
        HT_RGB32 color;
        int32_t red_after_repeat;  // GL's red after the colour was changed behind the shadow
    };
    const Case cases[] = {
        {{0, 0, 0x30, 0xff}, 0x77},  // known: not sent again
        {{0, 0, 0, 0}, 0},           // 0 is never known: sent again
    };
    // HT_RGB32 lists blue first, so {0, 0, 0x30, 0xff} asks for red 0x30. Skipped, the repeat
    // leaves 0x77; {0, 0, 0, 0} is sent and gives 0.
    for (const Case& c : cases) {
        device->set_color(c.color);
        glColor4ub(0x77, 0, 0, 0xff);
        device->set_color(c.color);
        EXPECT_EQ(current_red(), c.red_after_repeat);
    }

    // A new picture sends its first colour, line width and scissor again.
    device->set_color({0, 0, 0x30, 0xff});
    device->set_scissor({1, 8, 1, 8});
    NextPicture();
    // Colour and scissor are changed behind the shadow once the new picture has begun. Within one
    // picture the repeated colour would be skipped and 0x77 would stay, so 0x30 shows that the
    // reset forgot it.
    glColor4ub(0x77, 0, 0, 0xff);
    glScissor(0, 0, 2, 2);
    device->set_color({0, 0, 0x30, 0xff});
    device->set_scissor({1, 8, 1, 8});
    EXPECT_EQ(current_red(), 0x30);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // 1 to 8 inclusive is 8 pixels wide; a 2 here would mean that the foreign scissor survived.
    EXPECT_EQ(box[2], 8);
}

// A batch holds geometry that is queued but not drawn, so it must go to GL before state it depends
// on changes, or it would be drawn with the new state. A case queues a line and a triangle batch,
// runs one setter and looks at whether both are gone.
TEST_F(GLStateShadowTest, SettersDrawThePendingBatchesBeforeGLChanges) {
    struct Case {
        const char* what;
        std::function<void()> step;
        bool flushes;
    };
    const Case cases[] = {
        {"colour",
         [&] {
             device->set_color({1, 2, 3, 4});
         },
         true},
        {"shade model", [&] { device->set_shade_model(0x1D01); }, true},
        {"line width", [&] { device->set_line_width(2); }, true},
        {"line stipple", [&] { device->set_line_stipple(1); }, true},
        {"polygon stipple", [&] { device->set_polygon_stipple(3); }, true},
        {"front face", [&] { device->set_front_face(0x0900); }, true},
        {"depth test", [&] { device->set_depth_test(true); }, true},
        {"lighting off", [&] { device->disable_lighting(); }, true},
        {"scissor",
         [&] {
             device->set_scissor({2, 9, 2, 9});
         },
         false},
        {"normal array on", [&] { device->enable_normal_array(); }, false},
    };
    HT_Point_Set_Data segment;
    segment.points = {{1, 1, 0}, {5, 5, 0}};
    for (const Case& c : cases) {
        PolylineCache lines(segment, 1), triangles(segment, 2);
        QueueCachedPrimitive(*device, &lines, false, kBatchLines);
        QueueCachedPrimitive(*device, &triangles, false, kBatchTriangles);
        // Both batches must be pending before the step, or the null checks after it would pass
        // without any flush.
        ASSERT_NE(device->line_batch, nullptr);
        ASSERT_NE(device->triangle_batch, nullptr);
        c.step();
        EXPECT_EQ(device->line_batch == nullptr, c.flushes) << c.what;
        EXPECT_EQ(device->triangle_batch == nullptr, c.flushes) << c.what;
        EXPECT_EQ(lines.own_batch->device == nullptr, c.flushes) << c.what;
        // Steps that do not flush leave batches pending whose caches are local to this pass, so
        // they are drawn before the caches go out of scope.
        device->flush_batches();
    }
}

// Window x 10 lies in the left half and x 50 in the right, so a full-window fill shows at those
// two pixels which half the stencil lets through.
TEST_F(GLStateShadowTest, TheClipRegionLimitsDrawingAndIsDrawnOncePerRegion) {
    HT_Contour_Set_Data* left = Rectangle(0, 0, 32, 64);
    HT_Rendition r = WindowRendition(kWidth, kHeight);
    r.data->window->set_clip_region(left);
    // The region is drawn with matrices of its own: the 3D projection
    // loaded before is forgotten, so the next 3D primitive loads its own.
    device->set_3d_projection(r, true, false);
    EXPECT_EQ(device->shadow.keys[kProjectionKey], r.data->window->id());
    // User clip planes on while the region is drawn would cut it.
    HT_Clip_Plane_Set* planes = new HT_Clip_Plane_Set();
    planes->planes = {{1, 0, 0, 0}};
    r.data->mode->set_clip_planes(planes);
    device->classify_clip_planes(r);
    device->set_clip_planes(r);
    ASSERT_TRUE(device->shadow.clip_planes_on);
    // Clearing the key makes set_common_state take the region as not yet drawn, so it is drawn
    // now, while the clip plane is on.
    device->shadow.keys[kStencilClipKey] = 0;
    device->set_common_state(r);
    EXPECT_EQ(device->shadow.keys[kProjectionKey], 0u);
    planes->release();

    // Fills the whole window through the rendition's clip region. The scissor is opened first
    // because it limits glClear, while the stencil test does not; a black pixel therefore means
    // that the fill was kept out.
    auto fill = [&](HT_Rendition& rendition, HT_RGB32 color) {
        glClearColor(0, 0, 0, 1);
        device->set_scissor({0, kWidth - 1, 0, kHeight - 1});
        glClear(GL_COLOR_BUFFER_BIT);
        device->set_2d_projection(rendition, false);
        device->set_color(color);
        glRecti(0, 0, kWidth, kHeight);
    };
    fill(r, {0, 0, 255, 255});
    EXPECT_EQ(device->shadow.keys[kProjectionKey], 0u);
    EXPECT_EQ(PixelAt(10, 30), 0xff0000u);
    EXPECT_EQ(PixelAt(50, 30), 0x000000u);
    ExpectShadowMatchesGL(*device, "after the region");

    // The same region again: the stencil is not drawn again (cleared behind
    // the driver's back, it stays cleared and nothing is drawn).
    glClear(GL_STENCIL_BUFFER_BIT);
    fill(r, {0, 255, 0, 255});
    EXPECT_EQ(PixelAt(10, 30), 0x000000u);

    // Another region is drawn into the stencil.
    HT_Contour_Set_Data* right = Rectangle(32, 0, 64, 64);
    r.data->window->set_clip_region(right);
    // The stencil is still empty from the clear above, so green at x 50 can come only from drawing
    // the new region.
    fill(r, {0, 255, 0, 255});
    EXPECT_EQ(PixelAt(10, 30), 0x000000u);
    EXPECT_EQ(PixelAt(50, 30), 0x00ff00u);

    // Without a region the stencil test goes off and the whole window draws.
    HT_Rendition whole = WindowRendition(kWidth, kHeight);
    // x 10 lies outside the region used last, so blue there shows that its stencil no longer
    // applies.
    fill(whole, {255, 0, 0, 255});
    EXPECT_FALSE(device->shadow.stencil_test);
    EXPECT_EQ(PixelAt(10, 30), 0x0000ffu);
    left->release();
    right->release();
}

// Projects points with gluProject through the matrices GL ended up with: x and y must come out as
// the same pixel and z divided by the depth scale, so (16, 48, scale) lands at (16, 48) with depth
// 1.
TEST_F(GLStateShadowTest, The2DProjectionMapsPixelsAndDepthScale) {
    HT_Rendition r = WindowRendition(kWidth, kHeight);
    device->set_2d_projection(r, true);
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    struct Case {
        double x, y, z;
        double wx, wy, wz;
    };
    const double scale = device->shadow.depth_scale;
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},
        {16, 48, scale, 16, 48, 1},
        {kWidth, kHeight, scale / 2, kWidth, kHeight, 0.5},
    };
    for (const Case& c : cases) {
        GLdouble wx, wy, wz;
        ASSERT_TRUE(gluProject(c.x, c.y, c.z, model, projection, viewport, &wx, &wy, &wz));
        EXPECT_NEAR(wx, c.wx, 1e-3);
        EXPECT_NEAR(wy, c.wy, 1e-3);
        EXPECT_NEAR(wz, c.wz, 1e-6);
    }
    // The 2D projection is recorded under the negated window id, which keeps it apart from the 3D
    // one, recorded under the id itself: id 5 gives 4294967291.
    EXPECT_EQ(device->shadow.keys[kProjectionKey], static_cast<uint32_t>(-static_cast<int64_t>(r.data->window->id())));
    EXPECT_TRUE(device->shadow.depth_test);
}

TEST_F(GLStateShadowTest, EstablishTakesTheLightingAndDisplayListOptionsFromTheOptionTable) {
    // Each option set alone in the table the driver reads, the others
    // cleared; the device's flags start opposite to what the options say.
    struct Case {
        const char* option;
        bool normalize;
        GLboolean local_viewer;
        bool display_lists;
    };
    const Case cases[] = {
        {"", true, GL_FALSE, false},
        {kOptionDisableNormalize, false, GL_FALSE, false},
        {kOptionLocalViewpoint, true, GL_TRUE, false},
        {kOptionUseDisplayLists, true, GL_FALSE, true},
    };
    for (const Case& c : cases) {
        device->end_picture();
        for (const char* name : {kOptionDisableNormalize, kOptionLocalViewpoint, kOptionUseDisplayLists}) {
            // The matching option is written true and the others false, so nothing is left from
            // the case before. This comes before establish(), which reads the table.
            ASSERT_TRUE(WriteBoolOption(device->second_options(), name, std::string(name) == c.option)) << name;
        }
        device->normalize_allowed = !c.normalize;
        device->use_display_lists = !c.display_lists;
        device->establish();
        device->begin_picture(nullptr);
        EXPECT_EQ(device->use_display_lists, c.display_lists) << c.option;
        // 2 is neither GL_TRUE nor GL_FALSE, so a query that writes nothing cannot pass.
        GLboolean local_viewer = 2;
        glGetBooleanv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local_viewer);
        EXPECT_EQ(local_viewer, c.local_viewer) << c.option;

        // Lit geometry normalizes its normals unless the option forbids it.
        Scene3D scene;
        scene.Light(true);
        // GL and the shadow are both set to off so that they agree. If the shadow said on,
        // set_lights could take normalizing as already enabled and send nothing.
        glDisable(GL_NORMALIZE);
        device->shadow.normalize = false;
        device->set_3d_projection(scene.rendition, true, false);
        device->classify_lights(scene.rendition);
        device->set_lights(scene.rendition);
        EXPECT_EQ(glIsEnabled(GL_NORMALIZE) == GL_TRUE, c.normalize) << c.option;
    }
}

}  // namespace
