// The primitive batcher on a real window: merged polylines draw exactly
// what one draw per polyline draws, replays and splits keep the members in
// order, a batch is never lost at the end of a picture, and a queued
// primitive is drawn from the driver's own copy of its geometry.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cached_primitive.h"
#include "device_fixture.h"
#include "primitive_batch.h"
#include "shared_gl_registry.h"
#include "strip_cache.h"

namespace {

using BatcherTest = DeviceOnWindow;

// A polyline of the framework with the driver's cache attached.
struct Polyline {
    HT_Point_Set_Data* data = new HT_Point_Set_Data();
    PolylineCache* cache = nullptr;

    explicit Polyline(std::vector<HT_Point> points) {
        data->points = std::move(points);
        cache = new PolylineCache(*data, data->id());
        data->set_cached_data(cache);
    }
    ~Polyline() { data->release(); }
};

std::vector<std::unique_ptr<Polyline>> ZigZags(int32_t count) {
    std::vector<std::unique_ptr<Polyline>> lines;
    for (int32_t i = 0; i < count; ++i) {
        const float y = 4.5f + 9.0f * static_cast<float>(i);
        lines.push_back(std::make_unique<Polyline>(
            std::vector<HT_Point>{{2.5f, y, 0}, {20.5f, y + 6, 0}, {40.5f, y, 0}, {60.5f, y + 5, 0}}));
    }
    return lines;
}

class BatcherPicture {
public:
    explicit BatcherPicture(OpenGLDevice& device) : device_(device) {}
    void Begin() {
        HT_Rendition r = WindowRendition(64, 64);
        device_.set_2d_projection(r, false);
        device_.set_scissor({0, 63, 0, 63});
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        device_.use_plain_vertex_array();
        device_.set_color({0, 0, 255, 255});
    }
    std::vector<uint32_t> Read() {
        glFinish();
        std::vector<uint32_t> pixels(64 * 64);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

private:
    OpenGLDevice& device_;
};

int32_t Lit(const std::vector<uint32_t>& pixels) {
    int32_t lit = 0;
    for (uint32_t p : pixels) lit += (p & 0xffffff) != 0;
    return lit;
}

TEST_F(BatcherTest, MergedPolylinesDrawWhatOneDrawEachDraws) {
    auto lines = ZigZags(6);
    BatcherPicture picture(*device);

    picture.Begin();
    for (const auto& line : lines) {
        glVertexPointer(3, GL_FLOAT, 0, line->cache->vertices.data());
        glDrawElements(GL_LINES, line->cache->index_count(), GL_UNSIGNED_INT, line->cache->indices.data());
    }
    const std::vector<uint32_t> unbatched = picture.Read();
    ASSERT_GT(Lit(unbatched), 200) << "the picture shows no lines";

    // Queued, and drawn only when the picture ends.
    for (int32_t round = 0; round < 2; ++round) {
        picture.Begin();
        for (const auto& line : lines) QueueCachedPrimitive(*device, line->cache, false, kBatchLines);
        NextPicture();
        EXPECT_EQ(picture.Read(), unbatched) << "round " << round;
    }
    PrimitiveBatch* batch = lines[0]->cache->own_batch;
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->member_count(), 6);
    EXPECT_TRUE(batch->merged);
    EXPECT_EQ(batch->index_count, 6 * 6);
    // The second polyline's indices follow the first one's vertices.
    EXPECT_EQ(batch->arrays->indices[6], 4u);
}

TEST_F(BatcherTest, ReplaysSplitsLimitsAndDestroyedMembers) {
    auto lines = ZigZags(3);
    CachedPrimitive* a = lines[0]->cache;
    CachedPrimitive* b = lines[1]->cache;
    CachedPrimitive* c = lines[2]->cache;
    BatcherPicture picture(*device);
    auto draw = [&](std::initializer_list<CachedPrimitive*> order) {
        picture.Begin();
        for (CachedPrimitive* p : order) QueueCachedPrimitive(*device, p, false, kBatchLines);
        NextPicture();
        return picture.Read();
    };
    draw({a, b, c});
    ASSERT_NE(a->own_batch, nullptr);
    const BatchArrays* merged = a->own_batch->arrays;
    EXPECT_EQ(b->member_of, a->own_batch);

    // The same sequence again: replayed from the same arrays.
    draw({a, b, c});
    EXPECT_EQ(a->own_batch->arrays, merged);
    EXPECT_EQ(a->own_batch->member_count(), 3);

    // A, C: {A} and {B, C} at C, then {B} and {C}.
    const std::vector<uint32_t> without_b = draw({a, c});
    EXPECT_EQ(a->own_batch->member_count(), 1);
    ASSERT_NE(b->own_batch, nullptr);
    EXPECT_EQ(b->own_batch->member_count(), 1);
    ASSERT_NE(c->own_batch, nullptr);
    EXPECT_EQ(c->member_of, c->own_batch);
    // B's zig-zag is not in the picture, A's and C's are.
    picture.Begin();
    for (CachedPrimitive* p : {a, c}) {
        glVertexPointer(3, GL_FLOAT, 0, p->vertices.data());
        glDrawElements(GL_LINES, p->index_count(), GL_UNSIGNED_INT, p->indices.data());
    }
    EXPECT_EQ(picture.Read(), without_b);

    // A member destroyed takes its batch with it; the others start anew.
    draw({a, b, c});
    PrimitiveBatch* shared = b->member_of;
    ASSERT_NE(shared, nullptr);
    lines[1].reset();
    EXPECT_NE(a->member_of, shared);
    EXPECT_NE(c->member_of, shared);
    draw({a, c});
    EXPECT_NE(a->own_batch, nullptr);
}

TEST_F(BatcherTest, ABatchTakesNoMemberPastTheIndexLimit) {
    std::vector<HT_Point> long_points;
    for (int32_t i = 0; i < kBatchIndexLimit / 2 + 1; ++i) long_points.push_back({1.5f, 1.5f + (i % 50), 0});
    Polyline big(long_points);
    auto small = ZigZags(2);
    BatcherPicture picture(*device);
    picture.Begin();
    QueueCachedPrimitive(*device, big.cache, false, kBatchLines);
    QueueCachedPrimitive(*device, small[0]->cache, false, kBatchLines);
    QueueCachedPrimitive(*device, small[1]->cache, false, kBatchLines);
    NextPicture();
    ASSERT_NE(big.cache->own_batch, nullptr);
    EXPECT_EQ(big.cache->own_batch->member_count(), 1);
    ASSERT_NE(small[0]->cache->own_batch, nullptr);
    EXPECT_EQ(small[0]->cache->own_batch->member_count(), 2);
}

TEST_F(BatcherTest, AQueuedPolylineIsDrawnFromTheDriversOwnCopy) {
    BatcherPicture picture(*device);
    auto reference = ZigZags(2);
    picture.Begin();
    for (const auto& line : reference) QueueCachedPrimitive(*device, line->cache, false, kBatchLines);
    NextPicture();
    const std::vector<uint32_t> before = picture.Read();
    ASSERT_GT(Lit(before), 50);

    // The same polylines queued anew; the framework moves and frees their
    // points before the batch is merged and drawn: the picture does not
    // change.
    auto lines = ZigZags(2);
    picture.Begin();
    for (const auto& line : lines) QueueCachedPrimitive(*device, line->cache, false, kBatchLines);
    ASSERT_FALSE(lines[0]->cache->own_batch->merged);
    for (const auto& line : lines)
        for (HT_Point& p : line->data->points) p = {-1000, -1000, 0};
    lines[0]->data->points.clear();
    lines[0]->data->points.shrink_to_fit();
    NextPicture();
    EXPECT_EQ(picture.Read(), before);
}

// A triangle strip of the framework: a quad over x0..x1 as two triangles,
// its vertex normals all `normal`.
HT_Tristrip_Data* Quad(float x0, float x1, HT_Vector normal) {
    HT_Tristrip_Data* data = new HT_Tristrip_Data();
    data->points = {{x0, 2, 0}, {x0, 60, 0}, {x1, 2, 0}, {x1, 60, 0}};
    data->vertex_normals.assign(4, normal);
    data->connectivity = {0, 1, 2, 0, ~3, ~1};
    return data;
}

TEST_F(BatcherTest, TriangleStripsBatchAsTrianglesFacingTheirNormals) {
    // The first triangle of the quad faces -z, the second (as listed) +z.
    HT_Tristrip_Data* left = Quad(2, 20, {0, 0, -1});
    HT_Tristrip_Data* right = Quad(30, 50, {0, 0, 1});
    HT_Tristrip left_handle = {left}, right_handle = {right};
    StripCache* left_cache = new StripCache(left->id());
    StripCache* right_cache = new StripCache(right->id());
    left->set_cached_data(left_cache);
    right->set_cached_data(right_cache);
    left_cache->PrepareBatchTriangles(*device, left_handle);
    right_cache->PrepareBatchTriangles(*device, right_handle);
    EXPECT_EQ(left_cache->lists.kind, kBatchTriangleList);
    EXPECT_EQ(left_cache->indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(right_cache->indices, (std::vector<uint32_t>{1, 0, 2, 1, 2, 3}));

    BatcherPicture picture(*device);
    picture.Begin();
    for (StripCache* cache : {left_cache, right_cache}) {
        glVertexPointer(3, GL_FLOAT, 0, cache->vertices.data());
        glDrawElements(GL_TRIANGLES, cache->index_count(), GL_UNSIGNED_INT, cache->indices.data());
    }
    const std::vector<uint32_t> unbatched = picture.Read();
    ASSERT_GT(Lit(unbatched), 1000);
    picture.Begin();
    for (StripCache* cache : {left_cache, right_cache}) QueueCachedPrimitive(*device, cache, true, kBatchTriangles);
    NextPicture();
    EXPECT_EQ(picture.Read(), unbatched);
    EXPECT_EQ(left_cache->own_batch->member_count(), 2);
    left->release();
    right->release();
}

TEST_F(BatcherTest, AStripCacheDeletesItsDisplayListThroughTheSharedContext) {
    const int32_t linked = CountLinked(kStripCacheList);
    struct Case {
        uint32_t layout_tag;
        bool deleted;
    };
    for (const Case c : {Case{0x40, true}, Case{0, false}}) {
        StripCache* cache = new StripCache(1);
        EXPECT_EQ(CountLinked(kStripCacheList), linked + 1);
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glEnd();
        glEndList();
        cache->display_list = list;
        cache->layout_tag = c.layout_tag;
        delete cache;
        EXPECT_EQ(wglGetCurrentContext(), device->gl_context);
        EXPECT_EQ(glIsList(list) == GL_FALSE, c.deleted) << c.layout_tag;
        EXPECT_EQ(CountLinked(kStripCacheList), linked);
        glDeleteLists(list, 1);
    }
}

}  // namespace
