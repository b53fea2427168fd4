/*
 * Builds a small model in a new database: a gabled house, its site, a row of columns, a caption
 * and a saved view. Layers are added first because each entity is given its layer's id before it
 * is appended. The column block is likewise defined before the references that place it. The house
 * follows the Demo constants, while the pond, columns and caption stand at fixed coordinates.
 */
#include "demo_building.h"

#include "acdb_entities.h"

namespace {

void Wall(AcDbDatabase& db, const AcDbObjectId& layer, const AcGePoint3d& a, const AcGePoint3d& b, double height) {
    // The corners run round the outline: along the bottom from a to b, then back along the top.
    // Swapping the last two would make the edges cross.
    auto* face = new AcDbFace(a, b, b + AcGeVector3d(0, 0, height), a + AcGeVector3d(0, 0, height));
    face->setLayer(layer);
    db.AppendEntity(face);
}

void Face(AcDbDatabase& db, const AcDbObjectId& layer, const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c,
          const AcGePoint3d& d) {
    auto* face = new AcDbFace(a, b, c, d);
    face->setLayer(layer);
    db.AppendEntity(face);
}

}  // namespace

std::unique_ptr<AcDbDatabase> MakeDemoBuilding() {
    auto db = std::make_unique<AcDbDatabase>();
    AcDbObjectId walls = db->AddLayer("Walls", 7), roof = db->AddLayer("Roof", 1), site = db->AddLayer("Site", 3),
                 columns = db->AddLayer("Columns", 4), text = db->AddLayer("Text", 2);
    const double l = DemoLength, d = DemoDepth, h = DemoWallHeight, r = DemoRidgeHeight;
    // Four walls and the floor.
    Wall(*db, walls, {0, 0, 0}, {l, 0, 0}, h);
    Wall(*db, walls, {l, 0, 0}, {l, d, 0}, h);
    Wall(*db, walls, {l, d, 0}, {0, d, 0}, h);
    Wall(*db, walls, {0, d, 0}, {0, 0, 0}, h);
    Face(*db, walls, {0, 0, 0}, {l, 0, 0}, {l, d, 0}, {0, d, 0});
    // A gabled roof: two slopes and the two gable triangles.
    Face(*db, roof, {0, 0, h}, {l, 0, h}, {l, d / 2, r}, {0, d / 2, r});
    Face(*db, roof, {0, d, h}, {l, d, h}, {l, d / 2, r}, {0, d / 2, r});
    // A face takes four corners, so the ridge point is given twice to make a triangle.
    Face(*db, roof, {0, 0, h}, {0, d, h}, {0, d / 2, r}, {0, d / 2, r});
    Face(*db, roof, {l, 0, h}, {l, d, h}, {l, d / 2, r}, {l, d / 2, r});
    // The site: a terrace outline with rounded corners, a pond and a tree.
    auto* terrace = new AcDbPolyline();
    terrace->addVertexAt({-2, -3});
    terrace->addVertexAt({l + 2, -3}, 0.4);
    terrace->addVertexAt({l + 3, -1});
    terrace->addVertexAt({l + 3, d + 2});
    terrace->addVertexAt({-2, d + 2});
    terrace->setClosed(true);
    terrace->setLayer(site);
    db->AppendEntity(terrace);
    auto* pond = new AcDbCircle({-5, 2, 0}, AcGeVector3d::kZAxis, 1.5);
    pond->setLayer(site);
    db->AppendEntity(pond);
    // The angles are in radians and both lie between pi and two pi, so the arc hangs below its
    // centre, away from the house, down to y = -6.
    auto* path = new AcDbArc({l / 2, -3, 0}, AcGeVector3d::kZAxis, 3.0, 3.4, 6.0);
    path->setLayer(site);
    db->AppendEntity(path);
    // A column, inserted along the front.
    AcDbObjectId column = db->AddBlock("COLUMN", {0.2, 0.2, 0});
    auto* shaft = AcDb3dSolid::Box({0, 0, 0}, {0.4, 0.4, 3.5});
    shaft->setLayer(columns);
    db->AppendEntity(column, shaft);
    auto* ring = new AcDbCircle({0.2, 0.2, 3.5}, AcGeVector3d::kZAxis, 0.35);
    ring->setLayer(columns);
    db->AppendEntity(column, ring);
    for (int i = 0; i < 4; ++i) {
        // The axes stand at x = 1.5, 4.5, 7.5 and 10.5, in front of the wall at y = 0.
        auto* reference = new AcDbBlockReference({1.5 + 3.0 * i, -1.5, 0}, column);
        reference->setLayer(columns);
        db->AppendEntity(reference);
    }
    auto* name = new AcDbText({0, -5, 0}, "HOUSE", 1.0);
    name->setLayer(text);
    db->AppendEntity(name);
    // Saved as seen from the south-west and above.
    AcDbActiveViewport view;
    view.target = {DemoLength / 2, DemoDepth / 2, DemoWallHeight / 2};
    // Leads from the target towards the viewer, so negative x and y put the viewer south-west.
    view.direction = {-1, -1, 1};
    view.height = 16.0;
    view.aspect = 4.0 / 3.0;
    db->activeViewport = view;
    return db;
}
