// The entities that convert other blocks in a context of their own: the
// INSERT (a block placed, possibly as an array, possibly a drawing of its
// own read where its path leads), the DIMENSION (its picture is a block) and
// the VIEWPORT (a window of the paper sheet onto model space, or the
// sheet itself). Blocks that insert themselves, directly or through
// others, are cut short; nesting past a fixed depth is cut, and the import
// says what it left out; an INSERT whose copies would take more than is
// left of the import's memory budget is left out before any is made, and
// the import says so; so every drawing ends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "dxf_entity_block.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_viewport.h"
#include "dxf_header.h"
#include "dxf_importer.h"
#include "dxf_table.h"
#include "dxf_table_view.h"
#include "filter_memory_budget.h"
#include "layer.h"
#include "reference_path.h"
#include "view_document.h"

namespace {

// Rows and columns of an INSERT array, as the format bounds them.
constexpr int32_t MaxArrayCount = 32767;

bool Finite(double v) { return std::isfinite(v); }
bool Finite(const OCPoint3D& p) { return Finite(p.x) && Finite(p.y) && Finite(p.z); }
bool Finite(const DxfVec& p) { return Finite(p.x) && Finite(p.y) && Finite(p.z); }

const char* Text(const OCString& s) { return s.buffer ? s.buffer : ""; }

int32_t ArrayRows(const DxfEntityInsert& e) { return std::clamp(e.rowCount, 1, MaxArrayCount); }
int32_t ArrayColumns(const DxfEntityInsert& e) { return std::clamp(e.columnCount, 1, MaxArrayCount); }

}  // namespace

uint64_t DxfImporter::BlockBytes(const DxfEntityBlock* block) {
    return blockCost.Of(block, [this](const DxfEntityBlock* b) {
        uint64_t total = 0;
        for (int32_t i = 0; i < b->entities.count; ++i)
            if (const auto* e = static_cast<const DxfEntity*>(const_cast<OCObjectList&>(b->entities).GetAt(i)))
                total = SaturatingAdd(total, EntityBytes(*e));
        return total;
    });
}

uint64_t DxfImporter::ArrayBytes(const DxfEntityInsert& e) {
    const DxfEntityBlock* block = e.block;
    if (!block) return 0;
    const bool reference = (block->flags & 4) != 0;
    const uint64_t cells = uint64_t(ArrayRows(e)) * uint64_t(ArrayColumns(e));
    return CopiesBytes(cells, reference ? 0 : BlockBytes(block));
}

// A line adds its two vertices and its edge, an array its cells' blocks
// (each cell one vertex at least, so that arrays of empty blocks count too),
// a dimension its block; any other entity that is shown one vertex at
// least. A drawing read beside this one is reckoned as it is read.
uint64_t DxfImporter::EntityBytes(const DxfEntity& e) {
    if (e.visibility == 1) return 0;
    switch (e.type) {
    case DxfEntityTypeLine: return ShownLineBytes;
    case DxfEntityTypeInsert: {
        const auto& insert = static_cast<const DxfEntityInsert&>(e);
        return SaturatingAdd(ArrayBytes(insert), uint64_t(std::max(insert.attributes.count, 0)) * ShownVertexBytes);
    }
    case DxfEntityTypeDimension: return BlockBytes(static_cast<const DxfEntityDimension&>(e).block);
    default: return ShownVertexBytes;
    }
}

bool DxfImporter::EnterBlock(const DxfEntityBlock* block) {
    if (!block) return false;
    if (std::find(activeBlocks.begin(), activeBlocks.end(), block) != activeBlocks.end()) {
        cuts.InsertedInItself(Text(block->name));
        return false;
    }
    if (activeBlocks.size() >= DxfMaxBlockDepth) {
        cuts.NestedBlock(Text(block->name), DxfMaxBlockDepth);
        return false;
    }
    activeBlocks.push_back(block);
    return true;
}

void DxfImporter::ConvertInsert(const DxfEntityInsert& e) {
    if (e.visibility == 1) return;
    DxfEntityBlock* block = e.block;
    DxfInsertContext context;
    context.layer = LayerFor(e);
    context.colour = ColourForAci(e.color, e.layerRecord);
    context.layerColour = ColourForAci(256, e.layerRecord);
    context.rotation = Finite(e.rotation) ? e.rotation : 0;
    context.extrusion = ExtrusionMatrix(ToVec(e.extrusion));
    const OCPoint3D base = block ? block->basePoint : OCPoint3D();
    const bool placed =
        Finite(base) && Finite(e.insertionPoint) && Finite(e.scale) && Finite(e.columnSpacing) && Finite(e.rowSpacing);
    const int32_t rows = ArrayRows(e), columns = ArrayColumns(e);
    const bool reference = block && (block->flags & 4) != 0;
    // The copies are reckoned before any is made: an array that would take
    // more than the budget has left is left out whole. Each cell is charged
    // a vertex besides what its block sends, so that arrays of empty blocks
    // spend the budget too.
    const uint64_t cells = uint64_t(rows) * uint64_t(columns);
    if (block && placed && ArrayBytes(e) > budgetLeft) {
        CutImport("an array of " + std::to_string(rows) + " x " + std::to_string(columns) + " copies of block \"" +
                      Text(block->name) + "\" would take more than the " + std::to_string(BudgetMegabytes(budgetLeft)) +
                      " MB left of the " + std::to_string(BudgetMegabytes(budget)) +
                      " MB of memory an import may use, and is left out",
                  false);
    } else if (block && placed && Charge(cells * ShownVertexBytes) && EnterBlock(block)) {
        insertStack.push_back(context);
        // The cell's transform: the base point taken off, the scale, the
        // rotation, then the cell's offset and the insertion point; the
        // two moves add to the last row, so each cell sets only that.
        OCMatrice turn;
        turn.Translate(-base.x, -base.y, -base.z);
        turn.Scale(e.scale.x, e.scale.y, e.scale.z);
        turn.Rotate(0, 0, context.rotation);
        for (int32_t i = 0; i < rows && !stopped; ++i)
            for (int32_t j = 0; j < columns && !stopped; ++j) {
                OCMatrice& m = insertStack.back().matrix;
                std::memcpy(m.m, turn.m, sizeof m.m);
                m.m[3][0] += j * e.columnSpacing + e.insertionPoint.x;
                m.m[3][1] += i * e.rowSpacing + e.insertionPoint.y;
                m.m[3][2] += e.insertionPoint.z;
                if (reference) ConvertExternalReference(*block);
                else ConvertBlock(block, false);
            }
        insertStack.pop_back();
        activeBlocks.pop_back();
    }
    if (e.attributesFollow != 1) return;
    for (int32_t i = 0; i < e.attributes.count; ++i)
        ConvertEntity(static_cast<DxfEntity*>(const_cast<OCObjectList&>(e.attributes).GetAt(i)));
}

void DxfImporter::ConvertExternalReference(const DxfEntityBlock& block) {
    if (openReferences.size() >= DxfMaxReferenceDepth) {
        cuts.NestedReference(Text(block.xrefPath), DxfMaxReferenceDepth);
        return;
    }
    // The stored path is relative to the drawing that holds the reference
    // (a reference's own references to its folder), or full; a drawing
    // moved away from the stored folders is still found by its file name
    // beside the drawing that holds it, or beside the drawing imported.
    const std::string& holder = openReferences.empty() ? path : openReferences.back();
    std::vector<std::string> folders{PathFolder(holder)};
    if (PathFolder(path) != folders[0]) folders.push_back(PathFolder(path));
    const std::string refPath = FindReferenceFile(Text(block.xrefPath), folders);
    if (refPath.empty()) return cuts.UnreadReference(Text(block.xrefPath));
    if (SameFile(refPath, path)) return cuts.ReferenceBack(Text(block.xrefPath));
    for (const std::string& open : openReferences)
        if (SameFile(refPath, open)) return cuts.ReferenceBack(Text(block.xrefPath));
    std::string tag = PathFileName(path);
    const size_t dot = tag.find_last_of('.');
    if (dot != std::string::npos) tag.resize(dot);
    const std::string savedPrefix = layerPrefix;
    const int32_t savedProgress = progressCounter;
    layerPrefix += tag + "_";
    lastLookup = {};
    openReferences.push_back(refPath);
    {
        PemdraAPI reference;
        // A file that cannot be read gives what was read of it, or nothing,
        // and is said to be left out.
        if (reference.OpenDxf(refPath.c_str(), ~uint64_t(0)) != 1) cuts.UnreadReference(Text(block.xrefPath));
        SendLayers(reference);
        SendLinetypes(reference);
        ConvertModelSpace(reference);
    }
    // The reference's blocks are gone with it: a block read later may take
    // one's address, and must not take its cost.
    blockCost.Forget();
    openReferences.pop_back();
    layerPrefix = savedPrefix;
    lastLookup = {};
    progressCounter = savedProgress;
}

void DxfImporter::ConvertDimension(const DxfEntityDimension& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre) || !Finite(e.clonePoint) || !EnterBlock(e.block)) return;
    const DxfDimensionContext saved = dimension;
    const bool wasActive = dimensionActive;
    dimension.layer = pre.layer;
    dimension.point = ToVec(e.clonePoint);
    dimension.colour = pre.colour;
    dimensionActive = true;
    ConvertBlock(e.block, false);
    dimension = saved;
    dimensionActive = wasActive;
    activeBlocks.pop_back();
}

const DxfTableUcs* DxfImporter::HeaderUcs() {
    const DxfHeader* header = document.header;
    if (!header) return nullptr;
    if (header->UCSNAME.buffer && header->UCSNAME.buffer[0]) return document.FindTableUcs(header->UCSNAME);
    if (header->UCSNAMEHANDLE != 0) return document.FindTableUcs(unsigned(header->UCSNAMEHANDLE));
    return nullptr;
}

void DxfImporter::ConvertViewport(const DxfEntityViewport& e) {
    if (e.visibility == 1 || (e.status < 1 && e.viewportId != 1) || !LayerFor(e)) return;
    if (e.viewportId == 1) return MakeSheetCamera(e);
    // A viewport met while model space is already shown through one (a
    // viewport inside a block of model space) shows nothing more.
    if (viewportActive) return;
    const double h = e.viewHeight;
    if (!(h > 0) || !Finite(h) || !Finite(e.height) || !Finite(e.width) || !Finite(e.center) || !Finite(e.twistAngle) ||
        !Finite(ToVec(e.viewTarget)))
        return;
    DxfVec c{e.viewCenter.x + e.viewTarget.x, e.viewCenter.y + e.viewTarget.y, 0};
    const double s = e.height / h;
    viewport.rect.xMin = e.center.x - e.width * 0.5;
    viewport.rect.yMin = e.center.y - e.height * 0.5;
    viewport.rect.xMax = viewport.rect.xMin + e.width;
    viewport.rect.yMax = viewport.rect.yMin + e.height;
    double r = e.twistAngle;
    viewport.rotation = -r;
    viewport.frozenLayers.clear();
    for (int32_t i = 0; e.frozenLayers && i < e.frozenLayerCount; ++i) {
        if (!e.frozenLayers[i]) continue;
        auto found = layers.find(layerPrefix + Text(e.frozenLayers[i]->name));
        if (found != layers.end()) viewport.frozenLayers.push_back(found->second);
    }
    const DxfTableUcs* ucs = e.ucsPerViewport == 0 ? HeaderUcs() : e.ucs;
    if (ucs && Finite(ToVec(ucs->xAxis))) {
        // The angle of the UCS's X axis over its whole circle.
        const double a = std::atan2(ucs->xAxis.y, ucs->xAxis.x);
        r = a;
        viewport.rotation = -a;
        OCMatrice turn;
        turn.Scale(1, -1, 1);
        turn.Rotate(0, 0, -a);
        turn.Scale(1, -1, 1);
        c = Apply(turn, c);
    }
    OCMatrice& m = viewport.matrix;
    m.Reset();
    m.Translate(-c.x, -c.y, -c.z);
    m.Scale(s, s, 1);
    m.Rotate(0, 0, -r);
    m.Translate(e.center.x, e.center.y, 0);
    DxfEntityBlock* model = document.FindBlock("*MODEL_SPACE");
    if (!model) model = document.FindBlock("*Model_Space");
    if (!EnterBlock(model)) return;
    viewportActive = true;
    ConvertBlock(model, false);
    viewportActive = false;
    activeBlocks.pop_back();
}

void DxfImporter::MakeSheetCamera(const DxfEntityViewport& e) {
    const double h = e.viewHeight;
    DxfVec d = ToVec(e.viewDirection);
    if (!(h > 0) || !Finite(h) || !Finite(e.center) || !Finite(ToVec(e.viewTarget)) || !Finite(d.x) || !Finite(d.y) ||
        !Finite(d.z))
        return;
    if (d.x == 0 && d.y == 0 && d.z == 0) d = DxfVec{0, 0, 1};
    // A camera record cleared to zero, then filled.
    sheetCamera = std::make_unique<ViewCamera>();
    ViewCamera& camera = *sheetCamera;
    const uint32_t view = StandardViewOf(d);
    const DxfVec target{e.viewTarget.x + e.center.x, e.viewTarget.y + e.center.y, e.viewTarget.z + e.center.z};
    double azimuth = 0, elevation = 0;
    StandardViewAngles(view, d, &azimuth, &elevation);
    std::strcpy(camera.name, "*PAPER_SPACE");
    PlaceCamera(camera, view, target, azimuth, elevation, h, e.height > 0 ? e.width / e.height : 0);
    AddViewArgs args{&camera, 7};
    Send(HostCbAddView, &args);
}
