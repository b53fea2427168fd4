// Stands in for the facet extensions' entry points in the tests of the
// facet paths: records the facet normals, the facet array pointers and
// the facet elements the driver hands them. The fixture puts the
// extension table back after each test.
#pragma once

#include <cstdint>
#include <vector>

#include "device_fixture.h"
#include "gl_extension_table.h"

struct FacetRecorder {
    struct Elements {
        std::vector<uint32_t> vertices;
        std::vector<int32_t> facets;
        bool facet_colors = false;  // the facet colour array was on
    };
    std::vector<float> facet_normals;  // 3 a call
    const void* normal_pointer = nullptr;
    const void* color_pointer = nullptr;
    int32_t color_size = 0;
    std::vector<Elements> elements;

    // Records the facet elements of one glDrawFacetElements call, with
    // whether the facet colour array was on.
    void RecordElements(int32_t count, const uint32_t* vertices, const int32_t* facets);
};

// The recorder the entry points write to.
FacetRecorder& CurrentFacetRecorder();

using DrawFacetElementsProc = decltype(GLExtensionTable::glDrawFacetElements);

class FacetRecorderTest : public DeviceOnWindow {
protected:
    void SetUp() override;
    void TearDown() override;

    // The facet extensions as the recorder offers them, facet arrays or
    // not; draw_elements stands in for glDrawFacetElements when given
    // (it may record through CurrentFacetRecorder and draw).
    void OfferFacets(FacetRecorder& recorder, bool arrays, DrawFacetElementsProc draw_elements = nullptr);

private:
    GLExtensionState saved_extensions_;
};
