// The twelve tristrip layouts on a real window: each draws the picture
// that plain GL draws of the same faces as separate triangles with the
// attributes the layout means them to have, from single or double points,
// from the whole point run or the index strips, compiled or not; a second
// call replays the compiled list, and another layout recompiles it under
// the same name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "strip_cache.h"
#include "strip_drawing.h"
#include "tristrip_fixture.h"
#include "tristrip_layouts.h"
#include "tristrip_steps.h"
#include "tristrip_test_support.h"

namespace {

using Call = std::function<void(OpenGLDevice&, StripCache&, bool compile, HT_Tristrip*, const int32_t* list,
                                const TristripArrays&)>;

// Wraps a layout that ends in two flags as a Call and fixes both at false. The last of them is the
// culling flag, as the culling test below passes it, so the table's cases that go through here
// draw unculled.
Call Arrays(TristripArrayLayout layout) {
    return [layout](OpenGLDevice& d, StripCache& c, bool compile, HT_Tristrip* t, const int32_t* l,
                    const TristripArrays& s) { layout(d, c, compile, t, l, s, false, false); };
}

// The same for layouts that end in a single flag, also fixed at false.
Call Emitter(TristripEmitterLayout layout) {
    return [layout](OpenGLDevice& d, StripCache& c, bool compile, HT_Tristrip* t, const int32_t* l,
                    const TristripArrays& s) { layout(d, c, compile, t, l, s, false); };
}

// One row of the table: a layout with the attributes its strip must carry and the reference
// picture it has to match. The tag is what the cache must report once the layout is compiled. Its
// two lowest bits are set in the rows that draw colours: 0x41 and 0x12 have one, 0x44 and 0x114
// have none.
struct LayoutCase {
    const char* name;
    uint32_t tag;
    TristripAttributes attributes;  // besides points
    bool lit;
    ReferenceFaces reference;
    Call call;
};

// Builds the table afresh on each call. The order of the rows matters, because the later tests
// pick rows 5, 10 and 11 by index; they assert the tag of the row they got, so a row put in
// between shows up there at once.
std::vector<LayoutCase> Layouts() {
    TristripAttributes texture_vn, texture_fn, texture, vn_vc, fn_vc, vc, vn_fc, fn_fc, fc, fn, plain, vn;
    texture_vn.parameters = texture_vn.vertex_normals = true;
    texture_fn.parameters = texture_fn.face_normals = true;
    texture.parameters = true;
    vn_vc.vertex_normals = vn_vc.vertex_colors = true;
    fn_vc.face_normals = fn_vc.vertex_colors = true;
    vc.vertex_colors = true;
    vn_fc.vertex_normals = vn_fc.face_colors = true;
    fn_fc.face_normals = fn_fc.face_colors = true;
    fc.face_colors = true;
    fn.face_normals = true;
    vn.vertex_normals = true;
    // The reference flags are positional: vertex normals, face normals, vertex colours, face
    // colours, texture. So {true, false, true, false, false} asks for vertex normals with vertex
    // colours, and a new field in the middle of ReferenceFaces would shift the rows silently.
    return {
        {"TexturedVertexNormals",
         0x114,
         texture_vn,
         true,
         {true, false, false, false, true},
         Arrays(DrawTristripTexturedVertexNormals)},
        {"TexturedFaceNormals",
         0x124,
         texture_fn,
         true,
         {false, true, false, false, true},
         Emitter(DrawTristripTexturedFaceNormals)},
        {"Textured", 0x144, texture, false, {false, false, false, false, true}, Arrays(DrawTristripTextured)},
        {"VertexNormalsVertexColors",
         0x11,
         vn_vc,
         true,
         {true, false, true, false, false},
         Arrays(DrawTristripVertexNormalsVertexColors)},
        {"FaceNormalsVertexColors",
         0x21,
         fn_vc,
         true,
         {false, true, true, false, false},
         Emitter(DrawTristripFaceNormalsVertexColors)},
        {"VertexColors", 0x41, vc, false, {false, false, true, false, false}, Arrays(DrawTristripVertexColors)},
        {"VertexNormalsFaceColors",
         0x12,
         vn_fc,
         true,
         {true, false, false, true, false},
         Emitter(DrawTristripVertexNormalsFaceColors)},
        {"FaceNormalsFaceColors",
         0x22,
         fn_fc,
         true,
         {false, true, false, true, false},
         Emitter(DrawTristripFaceNormalsFaceColors)},
        {"FaceColors",
         0x42,
         fc,
         false,
         {false, false, false, true, false},
         [](OpenGLDevice& d, StripCache& c, bool compile, HT_Tristrip* t, const int32_t* l, const TristripArrays& s) {
             // This layout takes no trailing flags, so neither adapter fits and the call is
             // written out.
             DrawTristripFaceColors(d, c, compile, t, l, s);
         }},
        {"FaceNormals", 0x24, fn, true, {false, true, false, false, false}, Emitter(DrawTristripFaceNormals)},
        {"Plain", 0x44, plain, false, {}, Arrays(DrawTristripPlain)},
        {"VertexNormals", 0x14, vn, true, {true, false, false, false, false}, Arrays(DrawTristripVertexNormals)},
    };
}

// Holds one reference to a texture for the length of a test, and gives the tests the two steps
// they start with: PrepareState for the GL state, then AttachCache for the strip. The layouts are
// called directly, so what the action would have done before and after them has to be done here by
// hand.
class TristripLayoutTest : public DeviceOnWindow {
protected:
    void SetUp() override {
        DeviceOnWindow::SetUp();
        texture_ = FourTexels();
    }
    void TearDown() override {
        // Released before the base class ends its part, the reverse of the order in SetUp.
        texture_->release();
        DeviceOnWindow::TearDown();
    }

    // The state the action sets before a layout: projection, lighting,
    // material with the colours as material, the texture.
    void PrepareState(Scene3D& scene, const LayoutCase& c) {
        HT_Rendition& r = scene.rendition;
        DressScene(scene, c.lit, c.attributes.parameters ? texture_ : nullptr);
        device->classify_clip_planes(r);
        device->classify_lights(r);
        device->classify_texture(r);
        Set3DProjection(*device, r, false);
        device->set_clip_planes(r);
        SetTristripCulling(*device, false);
        ASSERT_EQ(SetTristripTexture(*device, r, c.attributes.parameters), c.attributes.parameters) << c.name;
        // Colours act as material only in the untextured rows that carry them: FaceColors gives
        // true, while Plain and the textured rows give false.
        const bool colored = !c.attributes.parameters && (c.attributes.vertex_colors || c.attributes.face_colors);
        SetStripLighting(*device, r, c.lit, colored);
        // Draws what is still batched now. The tests clear the buffers after this, so nothing
        // queued earlier can turn up in a picture they compare.
        device->flush_batches();
    }

    // A fresh strip cache on the tristrip, and the arrays it draws from.
    static StripCache* AttachCache(HT_Tristrip& strip, TristripArrays& arrays) {
        // The cache is handed to the strip's data. The tests keep the pointer just to inspect or
        // disturb the cache; they do not delete it, and they stop using it before they release the
        // data.
        StripCache* cache = new StripCache(strip.data->id());
        strip.data->set_cached_data(cache);
        // Reads the strip as it stands, so a natural connectivity must be set before this call.
        arrays = ReadTristripArrays(*strip.data, TristripFaces(*strip.data), *cache);
        return cache;
    }

    HT_Texture_Data* texture_ = nullptr;
};

// Runs the twelve rows with single and double points, with and without a list, compiled or not: 96
// combinations. The 48 compiled ones are drawn twice, which makes 144 pictures, each compared with
// its reference. Every combination gets a new scene, strip and cache, so no compiled list or index
// strip carries over from the one before.
TEST_F(TristripLayoutTest, EveryLayoutDrawsWhatPlainTrianglesDraw) {
    for (const LayoutCase& c : Layouts()) {
        for (bool doubles : {false, true}) {
            for (bool listed : {true, false}) {
                for (bool compile : {false, true}) {
                    const std::string where = std::string(c.name) + (doubles ? " doubles" : "") +
                                              (listed ? " listed" : " natural") + (compile ? " compiled" : "");
                    Scene3D scene;
                    PrepareState(scene, c);
                    TristripAttributes a = c.attributes;
                    a.doubles = doubles;
                    a.listed = listed;
                    HT_Tristrip strip = {MakeTestTristrip(a)};
                    // The action makes the natural list before it draws.
                    if (!listed) {
                        // Must come before AttachCache, which reads the faces, and before the
                        // connectivity is passed to the layout.
                        strip.data->set_natural_connectivity(HT_TRISTRIP_CONNECTIVITY);
                    }
                    TristripArrays s;
                    StripCache* cache = AttachCache(strip, s);
                    // With compiling, the first pass makes the display list and the second replays
                    // it; both must give the reference picture. Without compiling one pass is
                    // enough.
                    for (int32_t pass = 0; pass < (compile ? 2 : 1); ++pass) {
                        ClearBuffers();
                        c.call(*device, *cache, compile, &strip, strip.data->connectivity.data(), s);
                        // As the action does after a coloured layout.
                        if ((c.tag & 0x3) != 0) device->shadow.color = {0, 0, 0, 0};
                        // Read back before the reference is drawn, since both pictures use the
                        // same back buffer.
                        const std::vector<uint32_t> drawn = BackBuffer();
                        // Checked here so that it judges the state the layout left, before the
                        // reference drawing touches GL.
                        ExpectShadowMatchesGL(*device, where.c_str());
                        // Drawing without compiling must leave the tag of the fresh cache at 0;
                        // otherwise a later call could take the cache for one that holds a list.
                        EXPECT_EQ(cache->layout_tag, compile ? c.tag : 0u) << where;
                        ClearBuffers();
                        DrawReferenceFaces(*strip.data, c.reference);
                        const std::vector<uint32_t> reference = BackBuffer();
                        // Two black pictures would be equal too, so the layout must have lit a
                        // fair number of pixels.
                        EXPECT_GT(LitPixels(drawn), 1000) << where;
                        // The comparison is exact, without a tolerance for single pixels or colour
                        // steps.
                        EXPECT_TRUE(drawn == reference) << where << " pass " << pass << Difference(drawn, reference);
                    }
                    strip.data->release();
                }
            }
        }
    }
}

// Follows one cache through compiling, replaying and recompiling, with the tag and the list name
// as witnesses.
TEST_F(TristripLayoutTest, ACompiledLayoutIsReplayedAndAnotherOneRecompiledUnderTheSameName) {
    const LayoutCase vertex_colors = Layouts()[5];
    ASSERT_EQ(vertex_colors.tag, 0x41u);
    Scene3D scene;
    PrepareState(scene, vertex_colors);
    HT_Tristrip strip = {MakeTestTristrip(vertex_colors.attributes)};
    TristripArrays s;
    StripCache* cache = AttachCache(strip, s);
    const int32_t* list = strip.data->connectivity.data();
    // This call compiles the list and its picture is not looked at. The next one, after the clear,
    // replays it, so the picture kept as the measure comes from a replay.
    DrawTristripVertexColors(*device, *cache, true, &strip, list, s, false, false);
    const uint32_t name = cache->display_list;
    ClearBuffers();
    DrawTristripVertexColors(*device, *cache, true, &strip, list, s, false, false);
    const std::vector<uint32_t> first = BackBuffer();

    // The list holds the drawing: points moved after it was compiled do
    // not show, whether compiling is still asked for or not.
    for (HT_Point& p : strip.data->points) p.x = -p.x;
    // Negating x mirrors the strip, so an unchanged picture shows that the points were not read
    // again. With compile false the list is still used, because its tag is that of the layout
    // asked for.
    for (bool compile : {true, false}) {
        ClearBuffers();
        DrawTristripVertexColors(*device, *cache, compile, &strip, list, s, false, false);
        EXPECT_TRUE(BackBuffer() == first) << compile << Difference(BackBuffer(), first);
    }

    // Another layout drawn without compiling leaves the list alone; with
    // compiling it takes the same list name.
    DrawTristripPlain(*device, *cache, false, &strip, list, s, false, false);
    // The uncompiled drawing of another layout must not claim the cache: the tag still names the
    // vertex colours that the list holds.
    EXPECT_EQ(cache->layout_tag, 0x41u);
    DrawTristripPlain(*device, *cache, true, &strip, list, s, false, false);
    EXPECT_EQ(cache->layout_tag, 0x44u);
    // The name is reused, not replaced by a second one, so changing layouts does not pile up
    // display lists.
    EXPECT_EQ(cache->display_list, name);
    // The coloured layout was called without the action around it, so the action's reset of the
    // shadow's colour is made here.
    device->shadow.color = {0, 0, 0, 0};
    strip.data->release();
}

// The same natural strip is drawn with culling off and on. The picture must be the same both
// times, but the way to it differs: the whole run leaves the cache without index strips, and
// culling has them built.
TEST_F(TristripLayoutTest, TheWholeRunOfPointsIsDrawnAtOnceOnlyWithoutCulling) {
    const LayoutCase vertex_normals = Layouts()[11];
    ASSERT_EQ(vertex_normals.tag, 0x14u);
    for (bool cull : {false, true}) {
        Scene3D scene;
        PrepareState(scene, vertex_normals);
        TristripAttributes a = vertex_normals.attributes;
        // Without a list the fixture gives one strip of the first five points, the condition for
        // drawing the run at once. The assertion on single_strip below makes sure of it.
        a.listed = false;
        HT_Tristrip strip = {MakeTestTristrip(a)};
        strip.data->set_natural_connectivity(HT_TRISTRIP_CONNECTIVITY);
        TristripArrays s;
        StripCache* cache = AttachCache(strip, s);
        ASSERT_TRUE(s.single_strip);
        // PrepareState turned culling off, so it is set again here, to the same value that the
        // layout is given as its last argument.
        SetTristripCulling(*device, cull);
        ClearBuffers();
        DrawTristripVertexNormals(*device, *cache, false, &strip, strip.data->connectivity.data(), s, false, cull);
        // Culled, the strip is drawn from index strips turned along the
        // normals: every face, all facing the viewer, stays.
        EXPECT_EQ(cache->HasIndexLists(kTristripLists), cull);
        const std::vector<uint32_t> drawn = BackBuffer();
        // The reference triangles are drawn without culling, so they appear whichever way they are
        // wound.
        SetTristripCulling(*device, false);
        ClearBuffers();
        DrawReferenceFaces(*strip.data, vertex_normals.reference);
        EXPECT_TRUE(drawn == BackBuffer()) << cull << Difference(drawn, BackBuffer());
        strip.data->release();
    }
}

// Spoils the cached index strips in two ways and expects the layout to notice, rebuild them and
// draw the same picture as before.
TEST_F(TristripLayoutTest, IndexStripsEmptiedOrMadeForTheBatcherAreBuiltAgain) {
    const LayoutCase plain = Layouts()[10];
    ASSERT_EQ(plain.tag, 0x44u);
    Scene3D scene;
    PrepareState(scene, plain);
    HT_Tristrip strip = {MakeTestTristrip(plain.attributes)};
    TristripArrays s;
    StripCache* cache = AttachCache(strip, s);
    const int32_t* list = strip.data->connectivity.data();
    // The listed fixture has two strips, so it is drawn from index strips even without culling;
    // this first call puts them in the cache.
    DrawTristripPlain(*device, *cache, false, &strip, list, s, false, false);
    ASSERT_TRUE(cache->HasIndexLists(kTristripLists));
    ClearBuffers();
    DrawReferenceFaces(*strip.data, plain.reference);
    const std::vector<uint32_t> reference = BackBuffer();

    // Emptied lists, and lists whose kind says the batcher's triangles.
    cache->lists.indices.clear();
    ClearBuffers();
    DrawTristripPlain(*device, *cache, false, &strip, list, s, false, false);
    EXPECT_TRUE(BackBuffer() == reference) << "emptied" << Difference(BackBuffer(), reference);
    // The indices stay filled this time, so the kind alone tells that they are not strips. A check
    // for emptiness would pass them and draw the wrong faces.
    cache->lists.kind = kBatchTriangleList;
    ClearBuffers();
    DrawTristripPlain(*device, *cache, false, &strip, list, s, false, false);
    EXPECT_TRUE(BackBuffer() == reference) << "another kind" << Difference(BackBuffer(), reference);
    // The rebuild must also have put the kind back, or the strips would be built anew at each
    // drawing.
    EXPECT_TRUE(cache->HasIndexLists(kTristripLists));
    strip.data->release();
}

}  // namespace
