// References and shared cells: a displayed reference attachment draws
// another design file, found where its stored name says (full, or relative
// to the design's folder), else by its file name beside the design or in
// the caller's fallback folder, placed by the attachment's matrix, scale
// and origin, one level deep; a shared cell instance draws its definition
// from the design file into a layer of the cell's own the first time, and
// every later placement as an instance of that layer.
#include <algorithm>

#include "dgn_importer.h"
#include "dgn_reader.h"
#include "dgn_transform.h"
#include "filter_module_support.h"
#include "reference_path.h"
#include "view_document.h"

std::string DgnImporter::ReferencePath(const std::string& fileName) const {
    std::vector<std::string> folders;
    if (!designPath.empty()) folders.push_back(PathFolder(designPath));
    if (!fallbackFolder.empty()) folders.push_back(fallbackFolder);
    const std::string found = FindReferenceFile(fileName, folders);
    // A design attaching itself would be drawn twice.
    if (found.empty() || (!designPath.empty() && SameFile(found, designPath))) return std::string();
    return found;
}

bool DgnImporter::ConvertReference(const DgnElement& e) {
    // The references of a reference file are not followed.
    if (referenceDepth != 0 || !e.displayed) return true;
    const std::string path = ReferencePath(e.name);
    std::vector<uint8_t> data;
    if (path.empty() || !ReadWholeFile(path.c_str(), &data)) return true;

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
        ok = ConvertTopLevel(reader.Elements());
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

bool DgnImporter::ConvertSharedCell(const DgnElement& e) {
    // The definition comes from the design being imported, a reference's
    // instances included.
    const DgnElement* definition = nullptr;
    if (designElements)
        for (const auto& d : *designElements)
            if (d && d->kind == DgnKindSharedCellDef && d->name == e.name) {
                definition = d.get();
                break;
            }
    if (!definition) return true;
    // A cell placed inside itself, or cells nested past the bound, would
    // never end: such a placement is passed over.
    if (openCells.size() >= size_t(MaxCellDepth) ||
        std::find(openCells.begin(), openCells.end(), e.name) != openCells.end())
        return true;
    // The instance's placement first, then any outer one.
    const OCMatrice own = DgnPlacement(e.rotation, e.origin);
    const OCMatrice placement = nesting ? own * transform : own;
    // A singular placement flattens the cell and cannot be expressed
    // relative to another: it is passed over.
    OCMatrice inverse;
    if (!DgnInverted(placement, &inverse)) return true;
    const std::string name = "CELL_" + e.name;

    if (CachedLayer* cached = FindLayer(name)) {
        // A later placement: an instance of the cell's layer, placed
        // relative to the placement that layer holds.
        OCMatrice first;
        if (!DgnInverted(cached->placement, &first)) return true;
        const OCMatrice relative = first * placement;
        AddInstanceArgs instance{document->layers, name.c_str(), 0, {}};
        // The host's instance matrix applies to column vectors: the
        // transpose, its translation in floats 3, 7 and 11.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) instance.matrix[r * 4 + c] = float(relative.m[c][r]);
        Send(HostCbAddInstance, &instance);
        return true;
    }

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
