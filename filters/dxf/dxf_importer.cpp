/*
 * Turns a DXF or DWG drawing into host calls that fill the viewer's scene. Run reads the file,
 * sends layers and linetypes, walks the paper sheet or the model space, and finally sets up camera
 * and light. ConvertBlock feeds ConvertEntity, which picks a converter by the entity's type. The
 * messages here leave through Send, which charges geometry to the memory budget; once that is
 * spent, the stop flag ends the entity loops while the finishing steps still run.
 */
#include "dxf_importer.h"

#include <cmath>
#include <cstring>

#include "dxf_entity_block.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_entity_viewport.h"
#include "dxf_header.h"
#include "dxf_table.h"
#include "dxf_table_view.h"
#include "filter_memory_budget.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// The import whose drawing the reading library is reading: its progress
// function takes no context, so the module keeps the one reader here.
struct DorsenReading {
    // Set only while Run is inside OpenDxf; a progress call at another time finds null and is
    // dropped.
    DxfImporter* importer = nullptr;
};

DorsenReading& Reading() {
    static DorsenReading reading;
    return reading;
}

void DebugLine(const char* text) {
#if defined(_WIN32)
    OutputDebugStringA(text);
    OutputDebugStringA("\r\n");
#else
    (void)text;
#endif
}

const char* Text(const OCString& s) { return s.buffer ? s.buffer : ""; }

template <class T>
T* Item(const OCObjectList& list, int32_t i) {
    return static_cast<T*>(const_cast<OCObjectList&>(list).GetAt(i));
}

DxfEntityBlock* FindSpace(PemdraAPI& drawing, const char* upper, const char* mixed) {
    DxfEntityBlock* block = drawing.FindBlock(upper);
    return block ? block : drawing.FindBlock(mixed);
}

}  // namespace

DxfImporter::DxfImporter(ViewDocument* scene_, FilterHostCallback host_) : scene(scene_), host(host_) {}

void DxfImporter::Progress(int32_t percent) {
    ProgressArgs args{percent};
    Send(HostCbProgress, &args);
}

// Turns the library's fraction into a percentage, cut toward zero: 0.256 becomes 25. NaN and
// infinity are dropped first, because converting them to an integer is undefined.
void DxfImporter::ProgressFromPemdra(double fraction) {
    DorsenReading& r = Reading();
    if (r.importer && std::isfinite(fraction)) r.importer->Progress(int32_t(fraction * 100));
}

// Returns 1 once the drawing has been read, even if the budget stopped the conversion partway;
// otherwise 0 without a scene, or the library's own status, with the cause in reason.
int32_t DxfImporter::Run(const char* file) {
    if (!scene || !scene->layers) {
        reason = "no scene to import into";
        return 0;
    }
    if (!settingsGiven) settings = ReadDxfImportSettings();
    // Has to precede the first Send, which draws on budgetLeft for a record that adds geometry.
    budget = budgetLeft = FilterMemoryBudget();
    counts = DxfSegmentCounts::FromPrecision(settings.precision);
    path = file ? file : "";
    document.SetProgressCallback(ProgressFromPemdra);
    Reading().importer = this;
    const int status = document.OpenDxf(path.c_str(), DxfImportMask);
    Reading().importer = nullptr;
    if (status != 1) {
        reason = status == 3 ? "the DWG version is not one that can be read (status 3)"
                             : "the drawing cannot be read: it is missing, damaged or not a DXF or DWG file (status " +
                                   std::to_string(status) + ")";
        return status;
    }
    BackgroundArgs background{ColourSchemeCustom, 0xFFFFFF};
    Send(HostCbSetBackground, &background);
    SendLayers(document);
    SendLinetypes(document);
    ConvertSpaces();
    Progress(95);
    FinishScene();
    leftOut = cuts.Text();
    Progress(100);
    return 1;
}

// The map is keyed by the prefixed name, and the first record of a name wins. A layer that
// SceneLayer finds is reused with its visibility untouched; only one made here is hidden by its
// record.
void DxfImporter::SendLayers(PemdraAPI& drawing) {
    lastLookup = {};
    LayerList* list = scene->layers;
    for (int32_t i = 0; i < drawing.tableLayer.count; ++i) {
        const auto* record = Item<DxfTableLayer>(drawing.tableLayer, i);
        const std::string full = layerPrefix + Text(record->name);
        if (layers.count(full)) continue;
        Layer* found = SceneLayer(full);
        if (!found) {
            AddLayerArgs add{list, full.c_str()};
            found = reinterpret_cast<Layer*>(Send(HostCbAddLayer, &add));
            if (!found) continue;
            if ((record->flags & 1) || record->off == 1) found->visible = 0;
        }
        layers.emplace(full, found);
    }
}

void DxfImporter::SendLinetypes(PemdraAPI& drawing) {
    lastLookup = {};
    for (int32_t i = 0; i < drawing.tableLtype.count; ++i) {
        const auto* record = Item<DxfTableLtype>(drawing.tableLtype, i);
        // A null element array or a count below 1 gives n = 0, and the linetype still goes out,
        // with index -1 and no dashes. Four elements at table position 2 go out as index 2, count
        // 4.
        const int32_t n = record->elements && record->elementCount > 0 ? record->elementCount : 0;
        std::vector<double> dashes(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) dashes[size_t(k)] = record->elements[k].length;
        const std::string name = layerPrefix + Text(record->name);
        LinetypeArgs args{scene->layers, name.c_str(), n > 0 ? i : -1, n, n > 0 ? dashes.data() : nullptr};
        Send(HostCbAddLinetype, &args);
    }
}

// Only a header with TILEMODE 0 selects the paper sheet. Without a sheet block nothing is
// converted, while a sheet with no entities falls through to the model space.
void DxfImporter::ConvertSpaces() {
    const bool paper = document.header && document.header->TILEMODE == 0;
    if (paper) {
        DxfEntityBlock* sheet = FindSpace(document, "*PAPER_SPACE", "*Paper_Space");
        if (!sheet) return;
        if (sheet->entities.count > 0) {
            // The comma keeps both calls under the if: pop_back must run only after an EnterBlock
            // that returned true.
            if (EnterBlock(sheet)) ConvertBlock(sheet, true), activeBlocks.pop_back();
            return;
        }
    }
    ConvertModelSpace(document);
}

void DxfImporter::ConvertModelSpace(PemdraAPI& drawing) {
    DxfEntityBlock* model = FindSpace(drawing, "*MODEL_SPACE", "*Model_Space");
    if (!model) return;
    if (model->entities.count > 0) {
        if (EnterBlock(model)) ConvertBlock(model, true), activeBlocks.pop_back();
        return;
    }
    // A drawing that holds only block definitions shows all of them.
    for (int32_t i = 0; i < drawing.blocks.count; ++i) {
        DxfEntityBlock* block = Item<DxfEntityBlock>(drawing.blocks, i);
        // Each block counts as top level, so its progress starts again from 50; after a stop the
        // remaining blocks convert no entities.
        if (EnterBlock(block)) ConvertBlock(block, true), activeBlocks.pop_back();
    }
}

void DxfImporter::ConvertBlock(DxfEntityBlock* block, bool topLevel) {
    if (!block) return;
    const int32_t count = block->entities.count;
    if (topLevel) progressCounter = 0;
    for (int32_t i = 0; i < count && !stopped; ++i) {
        ConvertEntity(Item<DxfEntity>(block->entities, i));
        if (!topLevel) continue;
        ++progressCounter;
        // Maps the entities done onto 50..95: 200 of 1000 give 50 + 9 = 59. The product is taken
        // in 64 bits, since 45 times the counter passes an int32_t beyond about 47.7 million
        // entities.
        if (progressCounter % 100 == 0) Progress(50 + int32_t(int64_t(progressCounter) * 45 / count));
    }
}

// The casts are unchecked and rest on e->type naming the object's real class. A null entity or a
// type without a case is skipped with no message.
void DxfImporter::ConvertEntity(DxfEntity* e) {
    if (!e) return;
    switch (e->type) {
    case DxfEntityType3Dface: return Convert3dFace(*static_cast<DxfEntity3Dface*>(e));
    case DxfEntityType3Dsolid:
    case DxfEntityTypeBody:
    case DxfEntityTypeRegion: return ConvertAcis(*static_cast<DxfEntityAcis*>(e));
    case DxfEntityTypeDimension: return ConvertDimension(*static_cast<DxfEntityDimension*>(e));
    case DxfEntityTypeImage: return ConvertImage(*static_cast<DxfEntityImage*>(e));
    case DxfEntityTypeInsert: return ConvertInsert(*static_cast<DxfEntityInsert*>(e));
    case DxfEntityTypeLWpolyline: return ConvertLwPolyline(*static_cast<DxfEntityLWpolyline*>(e));
    case DxfEntityTypePolyline: return ConvertPolyline(*static_cast<DxfEntityPolyline*>(e));
    case DxfEntityTypeSolid: {
        const auto& s = *static_cast<DxfEntitySolid*>(e);
        const OCPoint3D* const corners[4] = {&s.corner1, &s.corner2, &s.corner3, &s.corner4};
        return ConvertSolidOrTrace(s, corners, false);
    }
    case DxfEntityTypeTrace: {
        const auto& t = *static_cast<DxfEntityTrace*>(e);
        const OCPoint3D* const corners[4] = {&t.corner1, &t.corner2, &t.corner3, &t.corner4};
        return ConvertSolidOrTrace(t, corners, true);
    }
    case DxfEntityTypeViewport: return ConvertViewport(*static_cast<DxfEntityViewport*>(e));
    case DxfEntityTypeText: return ConvertText(*static_cast<DxfEntityText*>(e));
    case DxfEntityTypeMtext: return ConvertMtext(*static_cast<DxfEntityMtext*>(e));
    case DxfEntityTypeAttrib: return ConvertAttrib(*static_cast<DxfEntityAttrib*>(e));
    case DxfEntityTypeAttdef: return ConvertAttdef(*static_cast<DxfEntityAttdef*>(e));
    case DxfEntityTypeMline: return ConvertMline(*static_cast<DxfEntityMline*>(e));
    case DxfEntityTypeLeader: return ConvertLeader(*static_cast<DxfEntityLeader*>(e));
    case DxfEntityTypeArc: return ConvertArc(*static_cast<DxfEntityArc*>(e));
    case DxfEntityTypeCircle: return ConvertCircle(*static_cast<DxfEntityCircle*>(e));
    case DxfEntityTypeEllipse: return ConvertEllipse(*static_cast<DxfEntityEllipse*>(e));
    case DxfEntityTypeLine: return ConvertLine(*static_cast<DxfEntityLine*>(e));
    case DxfEntityTypePoint: return ConvertPoint(*static_cast<DxfEntityPoint*>(e));
    case DxfEntityTypeSpline: return ConvertSpline(*static_cast<DxfEntitySpline*>(e));
    // From here to XLINE the types put nothing in the scene and only name themselves in the debug
    // output on Windows.
    case DxfEntityTypeRay: return DebugLine("ENTITY_RAY");
    case DxfEntityTypeShape: return DebugLine("ENTITY_SHAPE");
    case DxfEntityTypeTolerance: return DebugLine("ENTITY_TOLERANCE");
    case DxfEntityTypeXline: return DebugLine("ENTITY_XLINE");
    default: return;
    }
}

// Runs after the conversion, as it counts vertices over the whole list, including layers the scene
// held before. With none it returns early and leaves camera and light as they were.
void DxfImporter::FinishScene() {
    LayerList* list = scene->layers;
    int64_t vertices = 0;
    for (int32_t i = 0; i < list->layerCount; ++i) vertices += list->layers[i]->vertexCount;
    if (list->layerCount == 0 || vertices == 0) return;
    CleanLayersArgs clean{list, 1e-5f};
    Send(HostCbCleanLayers, &clean);
    UpdateLayersArgs update{list};
    Send(HostCbUpdateLayers, &update);
    ViewCamera& camera = scene->camera;
    camera.centreX = float(scene->viewWidth * 0.5);
    camera.centreY = float(scene->viewHeight * 0.5);
    camera.panX = camera.panY = 0;
    const float* b = list->bounds;
    // The step follows the scene's size, so bounds is read after the layer update: extents of 10,
    // 20 and 5 give 0.02 * 35 = 0.7.
    camera.step = 0.02f * ((b[1] - b[0]) + (b[3] - b[2]) + (b[5] - b[4]));
    camera.name[0] = '\0';
    camera.viewKind = ViewKindPerspective;
    camera.parallel = 0;
    UpdateViewArgs view{&camera, scene};
    Send(HostCbUpdateView, &view);
    DocumentOptionArgs option{scene, 1, 1};
    Send(HostCbDocumentOption, &option);
    // The same test as in ConvertSpaces, a missing header counting as model space. With TILEMODE 0
    // and no sheetCamera the perspective view set above stays.
    if (!document.header || document.header->TILEMODE != 0) {
        ApplyActiveViewport(camera);
    } else if (sheetCamera) {
        // The paper sheet's camera becomes the scene's; the host hears of
        // it as a view, so that it takes its angles.
        const ViewCamera& sheet = *sheetCamera;
        // Copied field by field: centre, pan and step keep the values computed above for this
        // window.
        std::memcpy(camera.name, sheet.name, sizeof camera.name);
        camera.viewKind = sheet.viewKind;
        camera.target = sheet.target;
        camera.eye = sheet.eye;
        camera.distance = sheet.distance;
        camera.azimuth = sheet.azimuth;
        camera.elevation = sheet.elevation;
        camera.cameraValue = sheet.cameraValue;
        camera.parallel = sheet.parallel;
        camera.focal = sheet.focal;
        AddViewArgs args{&camera, 7};
        Send(HostCbAddView, &args);
    }
    // In radians: -45 and 45 degrees.
    scene->light.azimuth = float(-DxfPi / 4);
    scene->light.elevation = float(DxfPi / 4);
}
