// The scene validator: the sample scene with something in every record
// holds every rule, and each kind of broken record is caught.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "animation.h"
#include "layer.h"
#include "layer_group.h"
#include "layer_list.h"
#include "layer_text.h"
#include "print_setup.h"
#include "scene_sample.h"
#include "scene_validator.h"
#include "slide.h"
#include "test_scene.h"

namespace {

// ValidateScene is tried from both sides. A filled sample scene has to pass at each of the four
// precisions and with page-setup values lying right on their limits. The table further down then
// damages one small valid scene in a different way per row, and each time the validator has to
// refuse it and give a reason. A new rule needs a row in that table, and new sample data has to
// keep this first test passing.
TEST(SceneValidator, TheSampleSceneHoldsEveryRule) {
    for (uint32_t precision : {32u, 16u, 12u, 8u}) {
        auto document = NewSceneDocument();
        FillSampleScene(*document, precision);
        SceneFault fault;
        EXPECT_TRUE(ValidateScene(*document, &fault)) << precision << ": " << fault.text;
    }
    // The page setup's bounds themselves are taken.
    auto document = NewSceneDocument();
    FillSampleScene(*document, 32);
    // The zoom is tried at its negative limit and the offset at its positive one, so the bounds
    // are inclusive and the zoom's is on its magnitude. A comparison that refused equality would
    // fail here.
    document->printSetup->zoom = -PrintZoomLimit;
    document->printSetup->offsetX = PrintOffsetLimit;
    EXPECT_TRUE(ValidateScene(*document));
}

// One row of the table. A std::function is used because several of the lambdas capture nan, which
// a plain function pointer could not hold.
struct BrokenCase {
    const char* name;
    std::function<void(ViewDocument&)> breakIt;
};

TEST(SceneValidator, EachBrokenRecordIsCaught) {
    const float nan = std::nanf("");
    // Each row breaks a single thing and relies on the square built in the loop. Its four vertices
    // are numbered 0 to 3, so 4 is the first index out of range. In the corner row the edge flag
    // is legal and the 4 beneath it is the fault. A new document has no slides, so even 0 is no
    // valid current slide.
    const BrokenCase cases[] = {
        {"edge past the vertices", [](ViewDocument& d) { d.layers->layers[0]->edges[0].vertexB = 4; }},
        {"triangle corner past the vertices",
         [](ViewDocument& d) { d.layers->layers[0]->triangles[1].corner2 = 4 | CornerEdgeHidden; }},
        {"count past the capacity",
         [](ViewDocument& d) { d.layers->layers[0]->edgeCount = d.layers->layers[0]->edgeCapacity + 1; }},
        {"negative count", [](ViewDocument& d) { d.layers->layers[0]->triangleCount = -1; }},
        {"vertex not finite", [nan](ViewDocument& d) { d.layers->layers[0]->vertices[3].y = nan; }},
        {"opacity above one", [](ViewDocument& d) { d.layers->layers[0]->opacity = 1.5f; }},
        {"switch neither 0 nor 1", [](ViewDocument& d) { d.layers->layers[0]->visible = 2; }},
        {"name unterminated", [](ViewDocument& d) { std::memset(d.layers->layers[0]->name, 'a', LayerNameSize); }},
        {"text missing",
         [](ViewDocument& d) {
             Layer& layer = *d.layers->layers[0];
             layer.AddText("t");
             // The text is deleted before its slot is cleared, so nothing leaks. The slot itself
             // stays in the array, which leaves a null entry where a text is expected.
             delete layer.texts[0];
             layer.texts[0] = nullptr;
         }},
        {"layer out of its place", [](ViewDocument& d) { d.layers->layers[0]->index = 1; }},
        {"unknown geometry precision", [](ViewDocument& d) { d.layers->geometryPrecision = 7; }},
        {"model matrix not finite", [nan](ViewDocument& d) { d.layers->modelMatrix[5] = nan; }},
        {"group member not in the list",
         [](ViewDocument& d) {
             // Static, because the group still refers to this layer when the validator runs, after
             // the lambda has returned.
             static Layer stranger(0, "stranger");
             auto* group = new LayerGroup(0, "g");
             group->AddMember(&stranger);
             d.layers->AddGroup(group);
         }},
        {"camera not finite", [nan](ViewDocument& d) { d.camera.focal = nan; }},
        {"light not finite", [nan](ViewDocument& d) { d.light.direction[1] = nan; }},
        {"sun year past the dates", [](ViewDocument& d) { d.sunYear = 3001; }},
        {"page-setup zoom not a number", [nan](ViewDocument& d) { d.printSetup->zoom = nan; }},
        {"page-setup zoom infinite", [](ViewDocument& d) { d.printSetup->zoom = -HUGE_VAL; }},
        {"page-setup zoom past its bounds", [](ViewDocument& d) { d.printSetup->zoom = 1e300; }},
        {"page-setup offset past its bounds", [](ViewDocument& d) { d.printSetup->offsetY = 1e30f; }},
        {"page-setup camera not finite", [nan](ViewDocument& d) { d.printSetup->camera.distance = nan; }},
        {"more layer states than layers",
         [](ViewDocument& d) {
             Slide* slide = d.AppendSlide();
             // The array really holds two zeroed records, so the count agrees with the allocation
             // and is wrong only against the single layer of the scene.
             slide->layerStateCount = 2;
             slide->layerStates = static_cast<LayerState*>(std::calloc(2, sizeof(LayerState)));
         }},
        {"current slide that does not exist", [](ViewDocument& d) { d.currentSlide = 0; }},
        {"animation point not finite",
         [nan](ViewDocument& d) {
             Animation animation = {};
             MeshVertex point = {};
             point.x = nan;
             animation.pointCount = 1;
             // The address of a local is enough here, since AddAnimation copies the points into
             // the document's own record.
             animation.points = &point;
             d.AddAnimation(animation);
         }},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each row keeps the damage from adding up. It is also destroyed in its
        // broken state at the end of the pass, so a row must leave something the destructors can
        // still handle.
        TestDocument scene;
        AddSquare(scene.list);
        scene.list.UpdateBounds();
        // The scene has to be valid before it is broken, otherwise the refusal below could come
        // from the setup. A failure here ends the whole test, and the remaining rows are not run.
        ASSERT_TRUE(ValidateScene(scene.document));
        c.breakIt(scene.document);
        SceneFault fault;
        EXPECT_FALSE(ValidateScene(scene.document, &fault));
        EXPECT_NE(fault.text[0], '\0');
    }
}

}  // namespace
