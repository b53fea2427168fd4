// Instance layers, the identity matrix test and layer groups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "identity_matrix.h"
#include "instance_record.h"
#include "layer_group.h"
#include "layer_text.h"
#include "test_scene.h"

namespace {

// A source layer with three vertices, a triangle, an edge and a text.
Layer* AddSource(LayerList& list) {
    Layer* source = list.AddLayer("source");
    source->AddVertex(1, 2, 3, 1);
    source->AddVertex(4, 5, 6, 1);
    source->AddVertex(-2, 0, 8, 1);
    source->AddTriangle(0, 1, 2, 0xFF, 0);
    source->AddEdge(0, 1, 0xFF00, 0xFFFF, 0, 1.0f);
    // The text, its colour and the opacity below differ from a new record's defaults, so a copy
    // that missed them would show.
    source->AddText("label")->colour = 0x123;
    source->hasGeometry = 1;
    source->visible = 0;
    source->opacity = 0.5f;
    return source;
}

// Each case changes one element of the identity matrix, so the expected positions tell which
// element feeds which coordinate. Element 1 adds y to x: (1, 2, 3) goes to (1 + 2, 2, 3). Element
// 3 is the shift in x, and the result is divided by w, which element 15 scales.
TEST(InstanceLayer, PlacesACopyOfItsSourceByTheMatrix) {
    struct Case {
        const char* name;
        int element;
        float value;
        float expected[3][3];  // current positions of the three vertices
    } cases[] = {
        {"m3 moves x", 3, 10, {{11, 2, 3}, {14, 5, 6}, {8, 0, 8}}},
        {"w halves", 15, 2, {{0.5f, 1, 1.5f}, {2, 2.5f, 3}, {-1, 0, 4}}},
        {"m1 shears x by y", 1, 1, {{3, 2, 3}, {9, 5, 6}, {-2, 0, 8}}},
    };
    for (const Case& c : cases) {
        LayerList list;
        Layer* source = AddSource(list);
        // The source is smoothed before it is copied, so that the instance's corner normals can be
        // compared with an array the source holds too.
        source->ComputeNormals(false);
        source->ComputeSmoothing(false);
        float matrix[16];
        SetIdentityMatrix(matrix);
        matrix[c.element] = c.value;
        Layer* instance = list.AddInstanceLayer("copy", 0, matrix);
        ASSERT_NE(instance->instance, nullptr);
        EXPECT_STREQ(instance->instance->name, "copy");
        EXPECT_STREQ(instance->name, "source");  // the layer takes the source's name
        EXPECT_EQ(instance->index, 1);
        EXPECT_EQ(instance->visible, 1);
        EXPECT_EQ(instance->opacity, 0.5f);
        ASSERT_EQ(instance->vertexCount, 3);
        // The copy is sized to the source's count, without the growth step that AddVertex takes on
        // an empty layer.
        EXPECT_EQ(instance->vertexCapacity, 3);
        for (int i = 0; i < 3; ++i) {
            const MeshVertex& v = instance->vertices[i];
            EXPECT_FLOAT_EQ(v.x, c.expected[i][0]) << c.name << i;
            EXPECT_FLOAT_EQ(v.y, c.expected[i][1]) << c.name << i;
            EXPECT_FLOAT_EQ(v.z, c.expected[i][2]) << c.name << i;
            EXPECT_EQ(v.origX, source->vertices[i].origX);  // the captured position stays
        }
        EXPECT_EQ(instance->triangleCount, 1);
        EXPECT_EQ(instance->edgeCount, 1);
        ASSERT_NE(instance->cornerNormals, nullptr);
        EXPECT_NE(instance->cornerNormals, source->cornerNormals);
        ASSERT_EQ(instance->textCount, 1);
        // The record and its string must both be the instance's own, or a change to one layer's
        // text would reach the other.
        EXPECT_NE(instance->texts[0], source->texts[0]);
        EXPECT_NE(instance->texts[0]->text, source->texts[0]->text);
        EXPECT_STREQ(instance->texts[0]->text, "label");
        EXPECT_EQ(instance->texts[0]->colour, 0x123u);
        EXPECT_EQ(instance->entities.count, 0);
    }
}

// The source is a plain index here: -2 does not count from the end as it does in RemoveLayer,
// where it would name the source layer of this two-layer list. A refused source makes the build
// return false and leaves the layer in place with no vertices.
TEST(InstanceLayer, ASourceThatIsNoOtherLayerLeavesItEmpty) {
    LayerList list;
    AddSource(list);
    const int sources[] = {-2, 1, 5};  // 1 is the instance itself
    for (int s : sources) {
        Layer* instance = list.AddInstanceLayer("copy", s, nullptr);
        EXPECT_EQ(instance->vertexCount, 0) << s;
        EXPECT_EQ(instance->vertices, nullptr) << s;
        EXPECT_FALSE(instance->BuildInstanceGeometry()) << s;
        // The instance is taken off so that the next one is again the second layer and source
        // index 1 again means the instance itself.
        list.RemoveLayer(-1);
    }
    // Left for the scene reader: built once it names its source.
    Layer* read = list.AddInstanceLayer("", -1, nullptr);
    EXPECT_EQ(read->vertexCount, 0);
    // The build takes the matrix and the source index from the instance record, so both are filled
    // in before it is called.
    SetIdentityMatrix(read->instance->matrix);
    read->instance->sourceLayer = 0;
    EXPECT_TRUE(read->BuildInstanceGeometry());
    EXPECT_EQ(read->vertexCount, 3);
    // A build replaces the geometry of the one before, so the count stays 3 and does not become 6.
    EXPECT_TRUE(read->BuildInstanceGeometry());  // again: nothing is leaked or doubled
    EXPECT_EQ(read->vertexCount, 3);
}

// An instance layer is shown after every build, whatever its own or its
// source's visibility was.
TEST(InstanceLayer, IsVisibleAfterEveryBuild) {
    LayerList list;
    AddSource(list);  // not visible
    Layer* instance = list.AddInstanceLayer("copy", 0, nullptr);
    EXPECT_EQ(instance->visible, 1);
    // Cleared by hand, so that the value seen below can only come from the second build.
    instance->visible = 0;
    EXPECT_TRUE(instance->BuildInstanceGeometry());
    EXPECT_EQ(instance->visible, 1);
}

TEST(IdentityMatrix, ComparesAsFloatsWithAnExactDiagonal) {
    float m[16];
    SetIdentityMatrix(m);
    EXPECT_TRUE(IsIdentityMatrix(m));
    // Minus zero equals zero as a float although its bytes differ, so a bytewise comparison would
    // fail here.
    m[4] = -0.0f;
    EXPECT_TRUE(IsIdentityMatrix(m));
    // The nearest float above 1, which shows that the diagonal is compared without a tolerance.
    // The 1e-30 below shows the same for an element off the diagonal.
    m[10] = 1.0000001f;
    EXPECT_FALSE(IsIdentityMatrix(m));
    SetIdentityMatrix(m);
    m[14] = 1e-30f;
    EXPECT_FALSE(IsIdentityMatrix(m));
    // Every one of the sixteen elements is looked at.
    for (int i = 0; i < 16; ++i) {
        SetIdentityMatrix(m);
        // 0.5 is neither 0 nor 1, so it is wrong both on the diagonal and off it.
        m[i] = 0.5f;
        EXPECT_FALSE(IsIdentityMatrix(m)) << "element " << i;
    }
}

TEST(LayerGroup, KeepsMembersSubgroupsAndAttributes) {
    // Made with new so that the delete at the end runs at a chosen point. The list owns the groups
    // handed to AddGroup, and the test does not delete them itself.
    auto* list = new LayerList();
    for (int i = 0; i < 12; ++i) list->AddLayer("layer");
    auto* inner = new LayerGroup(0, nullptr);
    // Fifty characters are more than the name field holds; the name is cut to leave room for its
    // closing zero. The null name of the inner group becomes an empty string.
    auto* outer = new LayerGroup(1, std::string(50, 'g').c_str());
    list->AddGroup(inner);
    list->AddGroup(outer);
    EXPECT_EQ(inner->name[0], '\0');
    EXPECT_EQ(std::strlen(outer->name), size_t(GroupNameSize - 1));
    for (int i = 0; i < 12; ++i) outer->AddMember(list->layers[i]);
    EXPECT_EQ(outer->memberCount, 12);
    EXPECT_EQ(outer->memberCapacity, 20);
    EXPECT_EQ(outer->members[11], list->layers[11]);
    // Half as many again once ten slots are passed: 30, then 45.
    for (int i = 12; i < 31; ++i) outer->AddMember(list->layers[i % 12]);
    EXPECT_EQ(outer->memberCapacity, 45);
    EXPECT_EQ(outer->members[30], list->layers[6]);
    // The inner group now hangs on both the list and the outer group, yet it must be destroyed
    // just once when the list goes.
    outer->AddSubgroup(inner);
    EXPECT_EQ(outer->subgroupCapacity, 10);
    outer->AddAttribute("a", "1");
    // A null name or value is stored as an empty string, so readers of the attribute chain find a
    // string in either place.
    outer->AddAttribute("bc", nullptr);
    outer->AddAttribute(nullptr, "x");
    ASSERT_EQ(outer->CountAttributes(), 3);
    const GroupAttribute* a = outer->attributes;  // newest first
    EXPECT_STREQ(a->name, "");
    EXPECT_STREQ(a->value, "x");
    EXPECT_STREQ(a->next->name, "bc");
    EXPECT_STREQ(a->next->value, "");
    EXPECT_STREQ(a->next->next->name, "a");
    EXPECT_EQ(list->groupCount, 2);
    delete list;  // destroys the groups after the layers; the sanitizer checks
}

}  // namespace
