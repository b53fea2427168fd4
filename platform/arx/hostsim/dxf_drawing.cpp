/*
 * Turns a drawing read by the library into a host database. The file or bytes are read into a
 * document, and a loader then copies layers, blocks, entities, header extents and the saved view
 * into a new database, in that order, because entities refer to layers and block references need
 * the ids of blocks already added. Each entity is made by its type, then given its layer, colour
 * and thickness and appended to its owner. Entities that cannot be made are counted by kind, and
 * the file path prints those counts.
 */
#include "dxf_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "acdb_entities.h"
#include "drawing_file_read.h"
#include "dxf_entity_block.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_header.h"
#include "dxf_table.h"
#include "dxf_table_view.h"
#include "pemdra_document.h"

namespace {

AcGePoint3d Point(const OCPoint3D& p) { return {p.x, p.y, p.z}; }
AcGeVector3d Vector(const OCPoint3D& p) { return {p.x, p.y, p.z}; }

// The host's normal for a DXF extrusion; the Z axis when the file gave
// none usable.
AcGeVector3d Normal(const DxfEntity& e) {
    // Only the direction is kept: (0, 0, 2) becomes (0, 0, 1). A length of 1e-12 or less cannot be
    // normalised reliably.
    const AcGeVector3d n = Vector(e.extrusion);
    return n.length() > 1e-12 ? n.normal() : AcGeVector3d::kZAxis;
}

// A point given in an entity's object coordinates (its extrusion), in
// world coordinates, by the arbitrary-axis rule of DXF.
AcGePoint3d ObjectToWorld(const AcGeVector3d& n, const AcGePoint3d& p) {
    const AcGeVector3d wy = AcGeVector3d::kYAxis, wz = AcGeVector3d::kZAxis;
    // Near the Z axis the cross product with Z would all but vanish, so Y is used there. For n =
    // (0, 0, 1) the axes are the world's and a point is unchanged; for n = (0, 0, -1) they are
    // (-1, 0, 0) and (0, 1, 0), so (2, 3, 5) becomes (-2, 3, -5).
    AcGeVector3d ax =
        (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? wy.crossProduct(n) : wz.crossProduct(n);
    ax = ax.normal();
    const AcGeVector3d ay = n.crossProduct(ax).normal();
    return AcGePoint3d::kOrigin + ax * p.x + ay * p.y + n * p.z;
}

// A MINSERT's row or column count as the host's grid takes it: 1 to the
// format's 32767, a count below 1 (which no grid has) taken as the single
// row or column of a plain insert. What a large grid draws is bounded by
// whoever it draws for (acdb_entities.h).
uint16_t GridCount(int32_t count) { return uint16_t(std::clamp(count, 1, 32767)); }

// Copies one document into one database. It holds references to both, and its map is keyed by
// addresses of the document's blocks, so both must outlive it. Load is meant to run once per
// loader, since its counts add up.
class DrawingLoader {
public:
    DrawingLoader(PemdraAPI& document, AcDbDatabase& db) : doc_(document), db_(db) {}

    void Load() {
        for (int i = 0; i < doc_.tableLayer.count; ++i) {
            auto* layer = static_cast<DxfTableLayer*>(doc_.tableLayer.items[i]);
            if (!layer->name.buffer || !*layer->name.buffer) continue;
            // Colours outside 1 to 255 become 7, so 0 and 256, which have no meaning of their own
            // for a layer, do not reach the database.
            const int colour = layer->color > 0 && layer->color < 256 ? layer->color : 7;
            db_.AddLayer(layer->name, uint16_t(colour), (layer->flags & 1) != 0, layer->off != 0);
        }
        // Every block first, so that an INSERT finds its block whatever
        // their order; then what each holds.
        for (int b = 0; b < doc_.blocks.count; ++b) {
            auto* block = static_cast<DxfEntityBlock*>(doc_.blocks.items[b]);
            // Model space is not added as a block because the database already has an id for it;
            // paper space is left out altogether.
            if (IsModelSpace(*block) || IsPaperSpace(*block) || !block->name.buffer) continue;
            blocks_[block] = db_.AddBlock(block->name, Point(block->basePoint));
        }
        for (int b = 0; b < doc_.blocks.count; ++b) {
            auto* block = static_cast<DxfEntityBlock*>(doc_.blocks.items[b]);
            if (IsPaperSpace(*block)) continue;
            // An unnamed block got no id in the first pass, so the lookup yields a null one and
            // the next line skips its entities without counting them.
            const AcDbObjectId owner = IsModelSpace(*block) ? db_.ModelSpaceId() : blocks_[block];
            if (owner.isNull()) continue;
            for (int i = 0; i < block->entities.count; ++i)
                Add(owner, *static_cast<DxfEntity*>(block->entities.items[i]));
        }
        if (doc_.header) {
            // Taken as the file states them, not computed from the entities added.
            db_.extMin = Point(doc_.header->EXTMIN);
            db_.extMax = Point(doc_.header->EXTMAX);
        }
        ReadActiveViewport();
        // Kinds the library has no record of: read through, never shown.
        for (const DxfSkippedKind& kind : doc_.skippedEntities) notShown[kind.name] += kind.count;
    }

    // Entities the database accepted, those inside blocks included; a line in a block counts once
    // however often the block is inserted.
    int added = 0;
    // The kinds of the entities the host has no entity for, by name, with
    // how many of each.
    std::map<std::string, int> notShown;

private:
    static bool IsModelSpace(const DxfEntityBlock& b) {
        return b.name.buffer && b.name.CompareNoCase("*MODEL_SPACE") == 0;
    }
    static bool IsPaperSpace(const DxfEntityBlock& b) {
        // The prefix is exactly 12 characters, so numbered paper spaces such as *PAPER_SPACE0
        // match too.
        return b.name.buffer && OCString(b.name).Left(12).CompareNoCase("*PAPER_SPACE") == 0;
    }

    static bool Finite(const OCPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

    // The first "*ACTIVE" viewport record is the view the drawing was
    // saved with; one holding values that are not numbers is passed over.
    void ReadActiveViewport() {
        for (int i = 0; i < doc_.tableVport.count; ++i) {
            auto* v = static_cast<DxfTableVport*>(doc_.tableVport.items[i]);
            if (!v->name.buffer || v->name.CompareNoCase("*ACTIVE") != 0) continue;
            const double values[] = {v->viewCenter.x, v->viewCenter.y, v->viewHeight,
                                     v->aspectRatio,  v->lensLength,   v->twistAngle};
            // Moves on to the next record instead of giving up; if none is usable, the database
            // keeps no active view and DrawingHostView falls back to the extents. A zero height,
            // aspect or direction passes here, as SavedView replaces those.
            if (!Finite(v->viewDirection) || !Finite(v->viewTarget) ||
                !std::all_of(std::begin(values), std::end(values), [](double d) { return std::isfinite(d); }))
                continue;
            AcDbActiveViewport view;
            view.target = Point(v->viewTarget);
            // Copied at full length, not normalised: for a perspective view SavedView places the
            // eye at the centre plus this vector.
            view.direction = Vector(v->viewDirection);
            // Measured along the view's own screen axes, not the world's; SavedView applies them
            // after the twist.
            view.centre = {v->viewCenter.x, v->viewCenter.y};
            view.height = v->viewHeight;
            view.aspect = v->aspectRatio;
            view.lens = v->lensLength;
            view.twist = v->twistAngle;
            view.perspective = (v->viewMode & 1) != 0;
            db_.activeViewport = view;
            return;
        }
    }

    // An attribute definition shows in a block's references only through
    // the attributes made from it.
    void CountNotShown(const AcDbObjectId& owner, const DxfEntity& e) {
        if (e.type == DxfEntityTypeAttdef && owner != db_.ModelSpaceId()) return;
        const char* name = DxfEntityWrittenName(e.type);
        // Kinds without a written name share the one entry "?".
        ++notShown[name ? name : "?"];
    }

    // Makes the host's entity and sets what all kinds have in common, or counts the entity as not
    // shown when Make gives nothing.
    void Add(const AcDbObjectId& owner, const DxfEntity& e) {
        AcDbEntity* made = Make(e);
        if (!made) {
            CountNotShown(owner, e);
            return;
        }
        // A DXF entity names its layer; a DWG entity has only the layer
        // record its handle was linked to.
        const OCString* layer = &e.layer;
        // With neither a name nor a linked record, the entity keeps the layer it was made with.
        if ((!layer->buffer || !*layer->buffer) && e.layerRecord) layer = &e.layerRecord->name;
        // AddLayer is called here as well as in Load because an entity may name a layer that the
        // table does not list.
        if (layer->buffer && *layer->buffer) made->setLayer(db_.AddLayer(*layer));
        // The range is tested before the cast, which would turn -1 into 65535. 0 (by block) and
        // 256 (by layer) are valid for an entity, unlike for a layer in Load.
        if (e.color >= 0 && e.color <= 256) made->setColorIndex(uint16_t(e.color));
        made->setThickness(e.thickness);
        if (!db_.AppendEntity(owner, made).isNull()) ++added;
    }

    // The type picks both the cast and the host class, so each case must cast to the record that
    // type really has. Returns null for a kind without a case, for a reference whose block is not
    // in the map, and for a light polyline without vertices; Add then counts it.
    AcDbEntity* Make(const DxfEntity& e) {
        switch (e.type) {
        case DxfEntityTypeLine: {
            auto& l = static_cast<const DxfEntityLine&>(e);
            // Lines, points, ellipses, 3D faces and MTEXT give world coordinates and are copied as
            // they are. Circles, arcs, solids, texts and inserts are given in object coordinates
            // and pass through ObjectToWorld; converting the first group too would misplace it
            // whenever the extrusion is not Z.
            return new AcDbLine(Point(l.start), Point(l.end));
        }
        case DxfEntityTypePoint: return new AcDbPoint(Point(static_cast<const DxfEntityPoint&>(e).location));
        case DxfEntityTypeCircle: {
            auto& c = static_cast<const DxfEntityCircle&>(e);
            return new AcDbCircle(ObjectToWorld(Normal(e), Point(c.center)), Normal(e), c.radius);
        }
        case DxfEntityTypeArc: {
            auto& a = static_cast<const DxfEntityArc&>(e);
            return new AcDbArc(ObjectToWorld(Normal(e), Point(a.center)), Normal(e), a.radius, a.startAngle,
                               a.endAngle);
        }
        case DxfEntityTypeEllipse: {
            auto& el = static_cast<const DxfEntityEllipse&>(e);
            return new AcDbEllipse(Point(el.center), Normal(e), Vector(el.majorAxis), el.ratio, el.startParameter,
                                   el.endParameter);
        }
        case DxfEntityType3Dface: {
            auto& f = static_cast<const DxfEntity3Dface&>(e);
            auto* face = new AcDbFace(Point(f.corner1), Point(f.corner2), Point(f.corner3), Point(f.corner4));
            // The file's bits mark hidden edges, the host's flags visible ones, hence the
            // inversion: 5 hides edges 0 and 2 and leaves 1 and 3 visible.
            for (int k = 0; k < 4; ++k) face->edgeVisible[k] = (f.edgeFlags & (1 << k)) == 0;
            return face;
        }
        case DxfEntityTypeSolid:
        case DxfEntityTypeTrace: {
            // Both kinds share this record; only the host class made at the end differs.
            auto& s = static_cast<const DxfEntitySolid&>(e);
            const AcGeVector3d n = Normal(e);
            const AcGePoint3d p[4] = {ObjectToWorld(n, Point(s.corner1)), ObjectToWorld(n, Point(s.corner2)),
                                      ObjectToWorld(n, Point(s.corner3)), ObjectToWorld(n, Point(s.corner4))};
            if (e.type == DxfEntityTypeTrace) return new AcDbTrace(p[0], p[1], p[2], p[3]);
            return new AcDbSolid(p[0], p[1], p[2], p[3]);
        }
        case DxfEntityTypeLWpolyline: return LightPolyline(static_cast<const DxfEntityLWpolyline&>(e));
        case DxfEntityTypePolyline: return Polyline(static_cast<const DxfEntityPolyline&>(e));
        case DxfEntityTypeText: {
            auto& t = static_cast<const DxfEntityText&>(e);
            // A null text buffer becomes an empty string, so the entity is still made and counted
            // as added.
            return new AcDbText(ObjectToWorld(Normal(e), Point(t.alignPoint1)), t.text.buffer ? t.text.buffer : "",
                                t.height, t.rotation);
        }
        case DxfEntityTypeMtext: {
            auto& t = static_cast<const DxfEntityMtext&>(e);
            return new AcDbMText(Point(t.insertionPoint), t.text.buffer ? t.text.buffer : "", t.height);
        }
        case DxfEntityTypeInsert: {
            auto& i = static_cast<const DxfEntityInsert&>(e);
            const auto found = blocks_.find(i.block);
            // The map was filled before any entity was made, so a miss means the block was not
            // registered, not that it comes later in the file.
            if (!i.block || found == blocks_.end()) return nullptr;
            AcDbBlockReference* reference = nullptr;
            // One count above 1 is enough for a grid: 3 columns and 0 rows become 3 by 1, and
            // 40000 columns are held to 32767.
            if (i.columnCount > 1 || i.rowCount > 1) {
                auto* grid = new AcDbMInsertBlock(ObjectToWorld(Normal(e), Point(i.insertionPoint)), found->second);
                grid->setColumns(GridCount(i.columnCount));
                grid->setRows(GridCount(i.rowCount));
                grid->columnSpacing = i.columnSpacing;
                grid->rowSpacing = i.rowSpacing;
                reference = grid;
            } else {
                reference = new AcDbBlockReference(ObjectToWorld(Normal(e), Point(i.insertionPoint)), found->second);
            }
            reference->scale = {i.scale.x, i.scale.y, i.scale.z};
            reference->rotation = i.rotation;
            // The insertion point is already in world coordinates; the normal is still needed to
            // orient the block's contents.
            reference->normal = Normal(e);
            return reference;
        }
        case DxfEntityTypeDimension: {
            // A dimension shows the block of its picture, drawn where it is.
            auto& d = static_cast<const DxfEntityDimension&>(e);
            const auto found = blocks_.find(d.block);
            if (!d.block || found == blocks_.end()) return nullptr;
            // Placed at the origin with scale and rotation left as constructed, because the
            // picture block's geometry already has its final position; the dimension's own points
            // are not used.
            auto* reference = new AcDbBlockReference(AcGePoint3d::kOrigin, found->second);
            reference->normal = Normal(e);
            return reference;
        }
        default: return nullptr;
        }
    }

    AcDbEntity* LightPolyline(const DxfEntityLWpolyline& p) {
        if (!p.vertices || p.vertexCount < 1) return nullptr;
        auto* line = new AcDbPolyline;
        for (int32_t k = 0; k < p.vertexCount; ++k) {
            // The bulge and width arrays are optional; without them segments are straight and have
            // no width. A bulge is the tangent of a quarter of the arc's angle, so 0 is straight
            // and 1 a half circle.
            line->addVertexAt({p.vertices[k].x, p.vertices[k].y}, p.bulges ? p.bulges[k] : 0.0,
                              p.startWidths ? p.startWidths[k] : 0.0, p.endWidths ? p.endWidths[k] : 0.0);
        }
        line->setClosed((p.flags & 1) != 0);
        // The vertices stay flat in object coordinates and the entity carries elevation and normal
        // itself, unlike the 2D case of Polyline, which converts each vertex to world coordinates.
        line->setElevation(p.elevation);
        line->setNormal(Normal(p));
        return line;
    }

    // POLYLINE by its flags: a polyface mesh (64), a polygon mesh (16), a
    // 3D polyline (8), else a 2D polyline in its object coordinates.
    AcDbEntity* Polyline(const DxfEntityPolyline& p) {
        const auto vertex = [&](int k) { return static_cast<const DxfEntityVertex*>(p.vertices.items[k]); };
        if (p.flags & 64) {
            auto* mesh = new AcDbPolyFaceMesh;
            for (int k = 0; k < p.vertices.count; ++k) {
                const DxfEntityVertex* v = vertex(k);
                // This test must come first: a position vertex usually carries 64 and 128 together
                // (192), a face record 128 without 64. Tested the other way round, positions would
                // be taken for faces.
                if (v->flags & 64) {
                    mesh->vertices.push_back(Point(v->location));
                } else if (v->flags & 128) {
                    // Indices are copied as stored; in DXF they count from 1, and a negative one
                    // marks a hidden edge.
                    mesh->faces.push_back({v->faceIndex1, v->faceIndex2, v->faceIndex3, v->faceIndex4});
                }
            }
            return mesh;
        }
        if (p.flags & 16) {
            auto* mesh = new AcDbPolygonMesh;
            for (int k = 0; k < p.vertices.count; ++k) mesh->points.push_back(Point(vertex(k)->location));
            // Held to 0 before the cast, which would make a negative size a huge unsigned one.
            mesh->rows = uint32_t(std::max(p.meshM, 0));
            mesh->columns = uint32_t(std::max(p.meshN, 0));
            // A grid of 3 by 4 needs exactly 12 points; with 11 both sizes become 0 while the
            // points stay, so rows times columns never asks for points that are not there. The
            // product is taken in 64 bits because 65536 by 65536 would wrap to 0 in 32.
            if (uint64_t(mesh->rows) * mesh->columns != mesh->points.size()) mesh->rows = mesh->columns = 0;
            return mesh;
        }
        if (p.flags & 8) {
            auto* line = new AcDb3dPolyline;
            for (int k = 0; k < p.vertices.count; ++k) line->points.push_back(Point(vertex(k)->location));
            line->closed = (p.flags & 1) != 0;
            return line;
        }
        auto* line = new AcDb2dPolyline;
        line->normal = Normal(p);
        for (int k = 0; k < p.vertices.count; ++k) {
            const DxfEntityVertex* v = vertex(k);
            OCPoint3D at = v->location;
            // The polyline's elevation replaces each vertex's own z, and must do so before the
            // conversion to world coordinates. With normal Z and elevation 5, a vertex (2, 3, 9)
            // ends up at (2, 3, 5).
            at.z = p.elevationPoint.z;
            line->vertices.push_back({ObjectToWorld(line->normal, Point(at)), v->bulge, v->startWidth, v->endWidth});
        }
        line->closed = (p.flags & 1) != 0;
        return line;
    }

    PemdraAPI& doc_;
    AcDbDatabase& db_;
    // From a block's record in the document to its id in the database; INSERT and DIMENSION find
    // their block by that address, not by name.
    std::unordered_map<const DxfEntityBlock*, AcDbObjectId> blocks_;
};

// "3 entities not shown: 2 HATCH, 1 3DSOLID", the most frequent kind first.
void PrintNotShown(const std::map<std::string, int>& notShown) {
    std::vector<std::pair<int, std::string>> kinds;
    int total = 0;
    for (const auto& [name, count] : notShown) {
        // Negated so that an ascending sort puts the largest count first, with equal counts in
        // order of name: 2 HATCH and 1 3DSOLID sort as -2, -1.
        kinds.emplace_back(-count, name);
        total += count;
    }
    if (total == 0) return;
    std::sort(kinds.begin(), kinds.end());
    std::string line = Entities(total) + " not shown:";
    for (size_t i = 0; i < kinds.size(); ++i) {
        line += i == 0 ? " " : ", ";
        // A single entity needs no count before its kind: "1 entity not shown: HATCH".
        if (total > 1) line += std::to_string(-kinds[i].first) + " ";
        line += kinds[i].second;
    }
    std::printf("%s\n", line.c_str());
}

}  // namespace

// Reads DWG files as well as DXF. On failure it returns null and fills error when one is given; on
// success error is left untouched.
std::unique_ptr<AcDbDatabase> OpenDxfDrawing(const char* path, std::string* error) {
    std::string reason;
    PemdraAPI document;
    if (ReadDrawingFile(path, document, &reason) != 1) {
        if (error) *error = reason;
        return nullptr;
    }
    auto db = std::make_unique<AcDbDatabase>();
    DrawingLoader loader(document, *db);
    loader.Load();
    // Layers and blocks are the document's counts, including blocks Load passes over, such as
    // paper space; the entities are those actually added.
    std::printf("Read %s: %d layers, %d blocks, %d entities.\n", path, document.tableLayer.count, document.blocks.count,
                loader.added);
    PrintNotShown(loader.notShown);
    return db;
}

// The caller states the format, as there is no path or look at the first bytes to tell it. Unlike
// OpenDxfDrawing it prints nothing, so the counts of entities not shown are dropped with the
// loader.
std::unique_ptr<AcDbDatabase> OpenDrawingBytes(std::span<const unsigned char> bytes, bool dwg, std::string* error) {
    PemdraAPI document;
    const DxfObjectMask all = ~DxfObjectMask(0);
    const int read = dwg ? document.OpenDwgMemory(bytes, all) : document.OpenDxfMemory(bytes, all);
    // Any status but 1 is refused, so a drawing read only in part is not returned.
    if (read != 1) {
        if (error) *error = "not a drawing the reading library can read whole";
        return nullptr;
    }
    auto db = std::make_unique<AcDbDatabase>();
    DrawingLoader loader(document, *db);
    loader.Load();
    return db;
}
