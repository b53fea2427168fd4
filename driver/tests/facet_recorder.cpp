/*
 * Redirects the facet entries of the extension table to functions that write what they receive
 * into one recorder. They take no context argument, so the recorder is reached through a file-wide
 * pointer: OfferFacets must set it before a draw, and the recorder must outlive the draws. SetUp
 * saves the table that TearDown puts back.
 */
#include "facet_recorder.h"

namespace {

FacetRecorder* g_recorder = nullptr;

void SARVOK_GLAPI RecordFacetNormal(const float* n) {
    g_recorder->facet_normals.insert(g_recorder->facet_normals.end(), {n[0], n[1], n[2]});
}

void SARVOK_GLAPI RecordNormalPointer(uint32_t type, int32_t stride, const void* pointer) {
    EXPECT_EQ(type, static_cast<uint32_t>(GL_FLOAT));
    EXPECT_EQ(stride, 0);
    g_recorder->normal_pointer = pointer;
}

void SARVOK_GLAPI RecordColorPointer(int32_t size, uint32_t type, int32_t stride, const void* pointer) {
    EXPECT_EQ(type, static_cast<uint32_t>(GL_FLOAT));
    EXPECT_EQ(stride, 0);
    g_recorder->color_size = size;
    g_recorder->color_pointer = pointer;
}

}  // namespace

void FacetRecorder::RecordElements(int32_t count, const uint32_t* vertices, const int32_t* facets) {
    // Copies both ranges, count entries each, and samples the colour array flag during the call,
    // because the driver may switch it off before the test looks.
    elements.push_back({{vertices, vertices + count}, {facets, facets + count}, GLExtensions().facet_color_array_on});
}

FacetRecorder& CurrentFacetRecorder() { return *g_recorder; }

void FacetRecorderTest::SetUp() {
    DeviceOnWindow::SetUp();
    saved_extensions_ = GLExtensions();
}

void FacetRecorderTest::TearDown() {
    GLExtensions() = saved_extensions_;
    g_recorder = nullptr;
    DeviceOnWindow::TearDown();
}

void FacetRecorderTest::OfferFacets(FacetRecorder& recorder, bool arrays, DrawFacetElementsProc draw_elements) {
    g_recorder = &recorder;
    GLExtensionState& ext = GLExtensions();
    ext.facet_normal = true;
    ext.facet_arrays = arrays;
    ext.table.glFacetNormal3fv = RecordFacetNormal;
    ext.table.glFacetNormalPointer = RecordNormalPointer;
    ext.table.glFacetColorPointer = RecordColorPointer;
    if (draw_elements) ext.table.glDrawFacetElements = draw_elements;
}
