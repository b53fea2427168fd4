// References and shared cells: a displayed reference attachment draws
// another design file, found where its stored name says (full, or relative
// to the design's folder), else by its file name beside the design or in
// the caller's fallback folder, placed by the attachment's matrix, scale
// and origin, one level deep; a shared cell instance draws its definition
// from the design file into a layer of the cell's own the first time, and
// every later placement as an instance of that layer, with the cells
// placed inside it, when their copies fit the import's memory budget.
// Whatever is not drawn is said in the left-out message.
#include <algorithm>

#include "dgn_importer.h"
#include "dgn_reader.h"
#include "dgn_transform.h"
#include "filter_memory_budget.h"
#include "filter_module_support.h"
#include "layer.h"
#include "load_budget.h"
#include "reference_path.h"
#include "view_document.h"

namespace {

// What an instance of the layer adds to the scene: a layer of its own
// holding a copy of the layer's geometry.
uint64_t LayerCopyBytes(const Layer* layer) {
    DgnOutput copy;
    copy.bytes = HeapBlockBytes(sizeof(Layer)) + 2 * sizeof(void*);
    if (layer) {
        copy.vertices = uint64_t(std::max(layer->vertexCount, 0));
        copy.edges = uint64_t(std::max(layer->edgeCount, 0));
        copy.triangles = uint64_t(std::max(layer->triangleCount, 0));
    }
    return DgnShownBytes(copy);
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

std::string DgnImporter::ReferencePath(const std::string& fileName, std::string* why) const {
    std::vector<std::string> folders;
    if (!designPath.empty()) folders.push_back(PathFolder(designPath));
    if (!fallbackFolder.empty()) folders.push_back(fallbackFolder);
    const std::string found = FindReferenceFile(fileName, folders);
    if (found.empty()) {
        *why = "reference file " + Quoted(fileName) + " was not found";
        return std::string();
    }
    // A design attaching itself would be drawn twice.
    if (!designPath.empty() && SameFile(found, designPath)) {
        *why = "reference " + Quoted(fileName) + " is the design itself, drawn once";
        return std::string();
    }
    return found;
}

bool DgnImporter::ConvertReference(const DgnElement& e) {
    if (!e.displayed) return true;
    // The references of a reference file are not followed: a reference
    // could attach the file that attaches it.
    if (referenceDepth != 0) {
        LeaveOut("reference " + Quoted(e.name) + " of a reference file was not followed");
        return true;
    }
    std::string why;
    const std::string path = ReferencePath(e.name, &why);
    std::vector<uint8_t> data;
    if (!path.empty() && !ReadWholeFile(path.c_str(), &data))
        why = "reference file " + Quoted(path) + " cannot be read";
    if (path.empty() || !why.empty()) {
        LeaveOut(why);
        return true;
    }
    ++referenceDepth;
    const int64_t savedStep = progressStep, savedDone = progressDone;
    const int32_t savedCount = elementCount;
    const DgnElement* savedTable = colourTable;
    const OCMatrice savedTransform = transform;
    Progress(0);
    DgnReader reader;
    bool ok = ParseDesign(reader, data);
    if (ok) {
        Progress(50);
        elementCount = reader.ElementCount();
        progressDone = 0;
        progressStep = std::max<int64_t>(1, elementCount / 100);
        if (const DgnElement* table = FirstColourTable(reader.Elements())) colourTable = table;
        // The attachment's turn, then its scale, then its origin; the
        // reference's points go through it before any outer placement.
        OCMatrice placement = DgnPlacement(e.rotation, DgnPoint());
        placement.Scale(e.scale, e.scale, e.scale);
        placement.Translate(e.origin.x, e.origin.y, e.origin.z);
        transform = nesting ? placement * transform : placement;
        ++nesting;
        const std::string savedReference = readingReference;
        readingReference = e.name;
        ok = ConvertTopLevel(reader.Elements());
        readingReference = savedReference;
        --nesting;
        transform = savedTransform;
        if (ok) Progress(100);
    }
    progressStep = savedStep;
    progressDone = savedDone;
    elementCount = savedCount;
    colourTable = savedTable;
    --referenceDepth;
    return ok;
}

const DgnElement* DgnImporter::CellDefinition(const std::string& name) const {
    // The definitions come from the design being imported, a reference's
    // instances included.
    auto found = cellDefinitions.find(name);
    return found == cellDefinitions.end() ? nullptr : found->second;
}

bool DgnImporter::ConvertSharedCell(const DgnElement& e) {
    const DgnElement* definition = CellDefinition(e.name);
    if (!definition) {
        LeaveOut("shared cell " + Quoted(e.name) + " is placed but not defined in the design");
        return true;
    }
    // A cell placed inside itself would never end, and cells nested past
    // the bound would exhaust the stack: such a placement is passed over.
    if (std::find(openCells.begin(), openCells.end(), e.name) != openCells.end()) {
        LeaveOut("shared cell " + Quoted(e.name) + " is placed inside itself");
        return true;
    }
    if (openCells.size() >= size_t(MaxCellDepth)) {
        LeaveOut("shared cell " + Quoted(e.name) + " is nested more than " + std::to_string(MaxCellDepth) +
                 " cells deep");
        return true;
    }
    // The instance's placement first, then any outer one.
    const OCMatrice own = DgnPlacement(e.rotation, e.origin);
    const OCMatrice placement = nesting ? own * transform : own;
    // A singular placement flattens the cell and cannot be expressed
    // relative to another: it is passed over.
    OCMatrice inverse;
    if (!DgnInverted(placement, &inverse)) {
        LeaveOut("shared cell " + Quoted(e.name) + " is placed by a matrix that flattens it");
        return true;
    }
    const std::string name = "CELL_" + e.name;
    if (FindLayer(name)) return PlaceCellAgain(e, *definition, placement);

    AddLayerArgs add{document->layers, name.c_str()};
    auto* layer = reinterpret_cast<Layer*>(Send(HostCbAddLayer, &add));
    CachedLayer& cached = AddLayer(name);
    cached.layer = layer;
    cached.placement = placement;

    const OCMatrice savedTransform = transform;
    Layer* savedLayer = cellLayer;
    transform = placement;
    cellLayer = layer;
    ++nesting;
    ++progressSuspended;
    openCells.push_back(e.name);
    const bool ok = ConvertElements(definition->components);
    openCells.pop_back();
    --progressSuspended;
    --nesting;
    // The layer of an outer cell, if any, takes the rest of its elements.
    cellLayer = savedLayer;
    transform = savedTransform;
    return ok;
}

bool DgnImporter::PlaceCellAgain(const DgnElement& e, const DgnElement& definition, const OCMatrice& placement) {
    const std::string name = "CELL_" + e.name;
    const CachedLayer& cached = *FindLayer(name);
    OCMatrice first;
    if (!DgnInverted(cached.placement, &first)) {
        LeaveOut("shared cell " + Quoted(e.name) + " is placed again relative to a placement that flattens it");
        return true;
    }
    // The copies are costed before any is made: a cell of cells multiplies.
    const uint64_t cost = CellCopyBytes(e.name, 0);
    if (cost > budget || spent > budget - cost) {
        LeaveOut("a further placement of shared cell " + Quoted(e.name) + " would take " +
                 std::to_string(BudgetMegabytes(cost)) + " MB, past the " + std::to_string(BudgetMegabytes(budget)) +
                 " MB of memory an import may use");
        return true;
    }
    // An instance of the cell's layer, placed relative to the placement
    // that layer holds. The layer is named by its index, which the host
    // finds at once.
    const OCMatrice relative = first * placement;
    AddInstanceArgs instance{document->layers, name.c_str(), cached.layer ? cached.layer->index : 0, {}};
    // The host's instance matrix applies to column vectors: the transpose,
    // its translation in floats 3, 7 and 11.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) instance.matrix[r * 4 + c] = float(relative.m[c][r]);
    spent = SaturatingAdd(spent, LayerCopyBytes(cached.layer));
    Send(HostCbAddInstance, &instance);

    // The cells placed inside this one have layers of their own: they are
    // placed again with it.
    const OCMatrice savedTransform = transform;
    transform = placement;
    ++nesting;
    ++progressSuspended;
    openCells.push_back(e.name);
    const bool ok = PlaceInnerCells(definition.components);
    openCells.pop_back();
    --progressSuspended;
    --nesting;
    transform = savedTransform;
    return ok;
}

bool DgnImporter::PlaceInnerCells(const std::vector<std::unique_ptr<DgnElement>>& components) {
    for (const auto& c : components) {
        bool ok = true;
        if (c->kind == DgnKindSharedCell) ok = ConvertSharedCell(*c);
        else if (c->kind == DgnKindCellHeader || c->kind == DgnKindTextNode) ok = PlaceInnerCells(c->components);
        if (!ok) return false;
        if (stopped) return true;
    }
    return true;
}

uint64_t DgnImporter::CellCopyBytes(const std::string& name, int depth) {
    auto known = cellCopyBytes.find(name);
    if (known != cellCopyBytes.end()) return known->second;
    const DgnElement* definition = CellDefinition(name);
    const CachedLayer* cached = FindLayer("CELL_" + name);
    // A cell not drawn yet, or past the nesting bound, is not copied.
    if (!definition || !cached || depth >= MaxCellDepth) return 0;
    const uint64_t own = LayerCopyBytes(cached->layer);
    // Nor is a cell inside itself.
    cellCopyBytes[name] = own;
    const uint64_t bytes = SaturatingAdd(own, InnerCopyBytes(definition->components, depth + 1));
    cellCopyBytes[name] = bytes;
    return bytes;
}

uint64_t DgnImporter::InnerCopyBytes(const std::vector<std::unique_ptr<DgnElement>>& components, int depth) {
    uint64_t bytes = 0;
    for (const auto& c : components) {
        if (c->kind == DgnKindSharedCell) bytes = SaturatingAdd(bytes, CellCopyBytes(c->name, depth));
        else if (c->kind == DgnKindCellHeader || c->kind == DgnKindTextNode)
            bytes = SaturatingAdd(bytes, InnerCopyBytes(c->components, depth));
    }
    return bytes;
}
