// The OpenGL context and extensions: the exact-token extension probe, the
// vendor object-buffer path chosen and drawn through (with recording entry
// points, as Mesa offers none), the window and bitmap contexts with the
// render cache's GPU buffers, and a window context that cannot be made.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "gl_context_win32.h"
#include "gl_extensions_win32.h"
#include "gl_frame_win32.h"
#include "gl_render_cache_win32.h"
#include "gl_test_scene.h"
#include "render_cache.h"

namespace {

// The table covers a name at the start, in the middle and at the end of the list, and near misses
// on either side. A hit inside a longer word must not end the search: in "GL_ATI_element_array_x
// GL_ATI_element_array" the first hit is followed by "_x" and does not count, but the second is a
// whole token, so the answer is true. A name that itself holds a space is not a token, even where
// the list has the same text.
TEST(GLExtensions, NamesMatchWholeTokensOnly) {
    const struct {
        const char* list;
        const char* name;
        bool found;
    } cases[] = {
        {"GL_ATI_element_array", "GL_ATI_element_array", true},
        {"GL_A GL_ATI_element_array GL_B", "GL_ATI_element_array", true},
        {"GL_A GL_ATI_element_array", "GL_ATI_element_array", true},
        {"GL_ATI_element_array", "GL_ATI_element", false},
        {"XGL_ATI_element_array GL_B", "GL_ATI_element_array", false},
        {"GL_ATI_element_array_x GL_ATI_element_array", "GL_ATI_element_array", true},
        {"GL_ATI_element_arrayGL_ATI_element_array", "GL_ATI_element_array", false},
        {"GL_A GL_B", "GL_A GL_B", false},
        {"GL_A", "", false},
        {"", "GL_A", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsExtensionInList(c.list, c.name), c.found) << c.list << " / " << c.name;
    EXPECT_FALSE(IsExtensionInList(nullptr, "GL_A"));
    EXPECT_FALSE(IsExtensionInList("GL_A", nullptr));
}

// Recording stand-ins for the vendor entry points.
struct VendorCall {
    // "array" or "draw". An array call leaves count at 0 and puts the array kind in target; a draw
    // call leaves buffer at 0 and puts the primitive mode there.
    std::string what;
    GLenum target;
    GLuint buffer;
    GLsizei count;
};
std::vector<VendorCall> vendorCalls;
std::set<GLuint> liveBuffers;
// Counts up across tests and never reuses an id, so a stale id cannot pass for a live buffer.
GLuint nextBuffer = 100;

// The data is not kept: only the id matters, and it stays in liveBuffers until FreeBuffer takes it
// out.
GLuint APIENTRY NewBuffer(GLsizei, const void*, GLenum usage) {
    EXPECT_EQ(usage, GlStaticAti);
    liveBuffers.insert(nextBuffer);
    return nextBuffer++;
}
void APIENTRY FreeBuffer(GLuint buffer) { liveBuffers.erase(buffer); }
void APIENTRY ArrayObject(GLenum array, GLint, GLenum, GLsizei, GLuint buffer, GLuint) {
    vendorCalls.push_back({"array", array, buffer, 0});
}
void APIENTRY DrawElementArray(GLenum mode, GLsizei count) { vendorCalls.push_back({"draw", mode, 0, count}); }

template <typename Entry>
PROC AsProc(Entry entry) {
    // The step through void* lets function pointers of unrelated types be converted without a
    // compiler warning about the cast.
    return reinterpret_cast<PROC>(reinterpret_cast<void*>(entry));
}

PROC WINAPI RecordingLoader(LPCSTR name) {
    const struct {
        const char* name;
        PROC entry;
    } entries[] = {{"glNewObjectBufferATI", AsProc(NewBuffer)},
                   {"glFreeObjectBufferATI", AsProc(FreeBuffer)},
                   {"glArrayObjectATI", AsProc(ArrayObject)},
                   {"glDrawElementArrayATI", AsProc(DrawElementArray)}};
    for (const auto& e : entries) {
        // Comparing through std::string compares the characters; == on the two pointers would
        // compare addresses.
        if (std::string(e.name) == name) return e.entry;
    }
    return nullptr;
}

// The loader offers all four entry points in every case, so the extension list alone decides the
// result.
TEST(GLExtensions, ObjectBuffersNeedBothVendorExtensions) {
    const struct {
        const char* extensions;
        bool used;
    } cases[] = {{"GL_ATI_vertex_array_object", false},
                 {"GL_ATI_element_array", false},
                 {"GL_ARB_x GL_ATI_element_array GL_ATI_vertex_array_object", true},
                 {"GL_ATI_vertex_array_objectX GL_ATI_element_array", false}};
    for (const auto& c : cases) {
        ProbeGLExtensionsIn(c.extensions, RecordingLoader);
        EXPECT_EQ(UsesObjectBuffers(), c.used) << c.extensions;
        EXPECT_EQ(HasObjectBufferPath(), c.used) << c.extensions;
    }
    // The result of a probe outlives the test, so it is set once more for the tests that follow.
    ProbeGLExtensionsIn("", RecordingLoader);
}

// With the vendor path a batch is drawn from its GPU index buffer after the
// layer's normal and vertex buffers are bound.
TEST(GLExtensions, ObjectBufferPathDrawsFromTheBuffers) {
    GLTestWindow view(64, 64);
    ASSERT_TRUE(CreateGLContext(view.window, false));
    // Probed before the cache is built, so that the cache's buffers come from NewBuffer and can be
    // counted.
    ProbeGLExtensionsIn("GL_ATI_vertex_array_object GL_ATI_element_array", RecordingLoader);
    LayerList list;
    Layer* layer = AddSquareAt(list, 0, 0, 0, 1, 0xFF);
    layer->ComputeNormals(false);
    layer->ComputeSmoothing(false);
    LayerRenderCache* entry = BuildLayerRenderCache(layer);
    // One each for the vertices, the normals and the indices of the square's single batch.
    ASSERT_EQ(liveBuffers.size(), 3u);
    // Drops whatever was recorded while building, so that the indices below count from the first
    // call of the draw.
    vendorCalls.clear();
    EnableClientArrays();
    DrawLayerCacheLit(entry);
    DisableClientArrays();
    ASSERT_EQ(vendorCalls.size(), 4u);
    EXPECT_EQ(vendorCalls[0].target, GLenum(GL_NORMAL_ARRAY));
    EXPECT_EQ(vendorCalls[0].buffer, entry->normalBuffer);
    EXPECT_EQ(vendorCalls[1].target, GLenum(GL_VERTEX_ARRAY));
    EXPECT_EQ(vendorCalls[1].buffer, entry->vertexBuffer);
    EXPECT_EQ(vendorCalls[2].target, GlElementArrayAti);
    EXPECT_EQ(vendorCalls[2].buffer, entry->batches[0]->indexBuffer);
    EXPECT_EQ(vendorCalls[3].what, "draw");
    EXPECT_EQ(vendorCalls[3].target, GLenum(GL_TRIANGLES));
    // A square is two triangles of three indices each.
    EXPECT_EQ(vendorCalls[3].count, 6);
    // Freed while the recording entry points are still in place: the release has to reach
    // FreeBuffer for liveBuffers to empty.
    FreeLayerRenderCache(entry);
    EXPECT_TRUE(liveBuffers.empty());
    ProbeGLExtensionsIn("", RecordingLoader);
}

// A stand-in object-buffer path that only counts live buffers.
std::set<uint32_t> cacheBuffers;
// Starts at 1, so 0 is never handed out as a buffer.
uint32_t nextCacheBuffer = 1;
uint32_t MakeCounted(const void*, int32_t) {
    cacheBuffers.insert(nextCacheBuffer);
    return nextCacheBuffer++;
}
void ReleaseCounted(uint32_t buffer) { cacheBuffers.erase(buffer); }
// Passed by address to SetObjectBufferPath, so it has to outlive the time it is installed.
const ObjectBufferPath CountingPath = {MakeCounted, ReleaseCounted};

// The GPU buffers belong to the context: a bitmap context releases them
// and the window context makes them again; a second window request keeps
// the context it has.
TEST(GLContext, ChangesReleaseAndRemakeTheCacheBuffers) {
    GLTestWindow view(64, 64);
    GLTestDocument scene(64, 64);
    AddSquareAt(scene.list, 0, 0, 0, 1, 0xFF);
    scene.Prepare();
    // Installed before the cache is built, so that every buffer of the cache is counted.
    SetObjectBufferPath(&CountingPath);
    scene.document.renderCache = BuildRenderCache(&scene.list, 1);
    CreateRenderBuffers(scene.document.renderCache);
    size_t made = cacheBuffers.size();
    ASSERT_EQ(made, 6u);

    ASSERT_TRUE(CreateGLContext(view.window, false));
    EXPECT_EQ(GLContext().kind, GLContextWindow);
    // Kept to show that the second request returns the same context instead of making a new one.
    HGLRC windowContext = GLContext().context;
    ASSERT_TRUE(CreateGLContext(view.window, false));
    EXPECT_EQ(GLContext().context, windowContext);

    std::vector<uint32_t> pixels(64 * 64);
    // Drawing into pixels replaces the window context with a bitmap one and ends that too, so
    // afterwards there is neither a context nor a live buffer.
    ASSERT_EQ(RenderDocumentPixels(&scene.document, pixels.data()), 1);
    EXPECT_TRUE(cacheBuffers.empty());
    EXPECT_EQ(GLContext().kind, GLContextNone);  // ended with its bitmap

    ASSERT_TRUE(CreateGLContext(view.window, false));
    EXPECT_EQ(GLContext().kind, GLContextWindow);
    // The cache itself survived the change of context: the same number of buffers is made again
    // without building it anew.
    EXPECT_EQ(cacheBuffers.size(), made);
    DestroyGLContext();
    EXPECT_TRUE(cacheBuffers.empty());
    // Taken away only after the context is destroyed, as the buffers are released through this
    // path.
    SetObjectBufferPath(nullptr);
}

TEST(GLContext, WindowContextFailureIsReported) {
    GLTestWindow view(64, 64);
    // A destroyed window leaves a handle that is not null but names no window, so the request
    // fails on the window itself and not on a missing handle.
    HWND gone = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_FALSE(CreateGLContext(gone, false));
    EXPECT_EQ(GLContext().kind, GLContextNone);
    // A failed request leaves no half-made state behind: neither a kind nor a device context.
    EXPECT_EQ(GLContext().dc, nullptr);
    // The view shows its background, and a later request still works.
    GLTestDocument scene(64, 64);
    // The frame makes its context for this window, while dc belongs to the live view, so only the
    // context can fail and the frame returns 0.
    ViewerWin().drawWindow = gone;
    HDC dc = GetDC(view.window);
    EXPECT_EQ(RenderOpenGLFrame(&scene.document, dc, false), 0);
    ReleaseDC(view.window, dc);
    ViewerWin().drawWindow = view.window;
    EXPECT_TRUE(CreateGLContext(view.window, false));
}

}  // namespace
