// The orientation widget's scene as the viewer finds it at start-up: a
// resource of type 120, id 119, read with the scene reader from memory.
#include <gtest/gtest.h>

#include <windows.h>

#include "house_scene.h"
#include "layer.h"
#include "layer_list.h"
#include "resource.h"
#include "scene_file.h"
#include "scene_reader.h"
#include "view_document.h"

namespace {

TEST(HouseSceneResource, LoadsIntoTheWidgetsLayers) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_HOUSE_SCENE), MAKEINTRESOURCEA(RT_HOUSE_SCENE));
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    ASSERT_GT(size, 0u);

    ViewDocument widget(HouseViewSize, HouseViewSize, 0, 1, DocumentKindWidget);
    widget.layers = new LayerList();
    const uint8_t* cursor = bytes;
    SceneReader reader = SceneReader::OnMemory(&cursor, bytes + size);
    ASSERT_EQ(LoadScene(reader, widget, false), SceneLoaded);
    ASSERT_EQ(widget.layers->layerCount, 4);
    Layer** layer = widget.layers->layers;
    EXPECT_EQ(layer[0]->triangleCount, HouseFaceCount);
    EXPECT_GT(layer[1]->vertexCount, 0);
    EXPECT_GT(layer[2]->vertexCount, 0);
    EXPECT_GT(layer[3]->vertexCount, 0);
    // Exactly one of the two markers is shown.
    EXPECT_EQ(layer[2]->visible + layer[3]->visible, 1);
    // The first face lies on the front.
    EXPECT_EQ(layer[0]->vertices[layer[0]->triangles[0].VertexOf(0)].y, -HouseHalfDepth);
}

}  // namespace
