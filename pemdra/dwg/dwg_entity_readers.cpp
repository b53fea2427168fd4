// The entity objects of a DWG file read into the library's entity records:
// the choice of record by object type, the data every entity object
// starts with and the handle references it ends with, and the readers of
// the simple entities (lines, curves, points, faces, inserts, the block
// entity and the ACIS solids). Each object is read within its own data;
// its handle references are read from where its size in bits says they
// start, whatever its fields consumed.
#include "dwg_entity_readers.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "dwg_entity_common.h"
#include "dwg_entity_curve_readers.h"
#include "dwg_entity_text_readers.h"
#include "dwg_entity_viewport_reader.h"
#include "dwg_read_context.h"
#include "dxf_entity_block.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_entity_viewport.h"
#include "utils.h"

namespace {

// The fixed object types of the entities read here (the format's numbers).
enum EntityObjectTypes {
    TypeText = 1,
    TypeAttrib = 2,
    TypeAttdef = 3,
    TypeBlock = 4,
    TypeInsert = 7,
    TypeMinsert = 8,
    TypeVertex2D = 10,
    TypeVertexFace = 14,  // 10 to 14: 2D, 3D, mesh, polyface, polyface face
    TypePolyline2D = 15,
    TypePolyline3D = 16,
    TypeArc = 17,
    TypeCircle = 18,
    TypeLine = 19,
    TypeDimensionOrdinate = 20,
    TypeDimensionDiameter = 26,  // 20 to 26: the seven dimension kinds
    TypePoint = 27,
    Type3Dface = 28,
    TypePolylinePface = 29,
    TypePolylineMesh = 30,
    TypeSolid = 31,
    TypeTrace = 32,
    TypeShape = 33,
    TypeViewport = 34,
    TypeEllipse = 35,
    TypeSpline = 36,
    TypeRegion = 37,
    Type3Dsolid = 38,
    TypeBody = 39,
    TypeRay = 40,
    TypeXline = 41,
    TypeMtext = 44,
    TypeLeader = 45,
    TypeTolerance = 46,
    TypeMline = 47,
    TypeLWpolyline = 77,
    // IMAGE has no fixed type: its objects carry the type of its class.
    TypeImageClass = 1 << 16,
};

constexpr int FirstClassType = 500;

// A new record of that class, read by read: 1 with *entity set, 0 when the
// memory cannot be had or the read failed (the record is then deleted).
template <class Record, class Read>
int ReadNew(DxfEntity** entity, Read read) {
    std::unique_ptr<Record> record(new (std::nothrow) Record);
    if (!record || !read(record.get())) return 0;
    *entity = record.release();
    return 1;
}

// One byte of the ACIS text as the file stores it, decoded: the printable
// range is mirrored, and tabs and carriage returns become spaces.
char DecodeAcisByte(unsigned char b) {
    if (b >= 33 && b <= 127) b = static_cast<unsigned char>(159 - b);
    if (b == 9 || b == 13) b = ' ';
    return static_cast<char>(b);
}

}  // namespace

int DwgEntityObjectType(DwgReadContext& read, const DwgObjectEntry& entry) {
    if (entry.type < FirstClassType) return entry.type;
    const size_t index = size_t(entry.type - FirstClassType);
    if (index >= read.sections.classes.size()) return -1;
    const OCString& name = read.sections.classes[index].recordName;
    if (name.buffer && name.Compare("IMAGE") == 0) return TypeImageClass;
    if (name.buffer && name.Compare("LWPOLYLINE") == 0) return TypeLWpolyline;
    return -1;
}

int DwgGetEntityObject(DwgReadContext& read, DwgBitReader& in, const DwgObjectEntry& entry, DxfEntity** entity) {
    *entity = nullptr;
    in.version = read.version;
    const int type = DwgEntityObjectType(read, entry);
    if (type >= TypeVertex2D && type <= TypeVertexFace) {
        return ReadNew<DxfEntityVertex>(
            entity, [&](DxfEntityVertex* r) { return DwgGetEntityVertex(read, in, r, type - TypeVertex2D + 1); });
    }
    if (type >= TypeDimensionOrdinate && type <= TypeDimensionDiameter) {
        return ReadNew<DxfEntityDimension>(entity, [&](DxfEntityDimension* r) {
            return DwgGetEntityDimension(read, in, r, type - TypeDimensionOrdinate + 1);
        });
    }
    switch (type) {
    case TypeText: return ReadNew<DxfEntityText>(entity, [&](auto* r) { return DwgGetEntityText(read, in, r); });
    case TypeAttrib: return ReadNew<DxfEntityAttrib>(entity, [&](auto* r) { return DwgGetEntityAttrib(read, in, r); });
    case TypeAttdef: return ReadNew<DxfEntityAttdef>(entity, [&](auto* r) { return DwgGetEntityAttdef(read, in, r); });
    case TypeBlock: return ReadNew<DxfEntityBlock>(entity, [&](auto* r) { return DwgGetEntityBlock(read, in, r); });
    case TypeInsert:
    case TypeMinsert:
        return ReadNew<DxfEntityInsert>(entity,
                                        [&](auto* r) { return DwgGetEntityInsert(read, in, r, type == TypeMinsert); });
    case TypePolyline2D:
    case TypePolyline3D:
    case TypePolylinePface:
    case TypePolylineMesh: {
        const int kind = type == TypePolyline2D ? 1 : type == TypePolyline3D ? 2 : type == TypePolylinePface ? 3 : 4;
        return ReadNew<DxfEntityPolyline>(entity, [&](auto* r) { return DwgGetEntityPolyline(read, in, r, kind); });
    }
    case TypeArc: return ReadNew<DxfEntityArc>(entity, [&](auto* r) { return DwgGetEntityArc(read, in, r); });
    case TypeCircle: return ReadNew<DxfEntityCircle>(entity, [&](auto* r) { return DwgGetEntityCircle(read, in, r); });
    case TypeLine: return ReadNew<DxfEntityLine>(entity, [&](auto* r) { return DwgGetEntityLine(read, in, r); });
    case TypePoint: return ReadNew<DxfEntityPoint>(entity, [&](auto* r) { return DwgGetEntityPoint(read, in, r); });
    case Type3Dface: return ReadNew<DxfEntity3Dface>(entity, [&](auto* r) { return DwgGetEntity3Dface(read, in, r); });
    case TypeSolid: return ReadNew<DxfEntitySolid>(entity, [&](auto* r) { return DwgGetEntitySolid(read, in, r); });
    case TypeTrace: return ReadNew<DxfEntityTrace>(entity, [&](auto* r) { return DwgGetEntityTrace(read, in, r); });
    case TypeShape: return ReadNew<DxfEntityShape>(entity, [&](auto* r) { return DwgGetEntityShape(read, in, r); });
    case TypeViewport:
        return ReadNew<DxfEntityViewport>(entity, [&](auto* r) { return DwgGetEntityViewport(read, in, r); });
    case TypeEllipse:
        return ReadNew<DxfEntityEllipse>(entity, [&](auto* r) { return DwgGetEntityEllipse(read, in, r); });
    case TypeSpline: return ReadNew<DxfEntitySpline>(entity, [&](auto* r) { return DwgGetEntitySpline(read, in, r); });
    case TypeRegion: return ReadNew<DxfEntityRegion>(entity, [&](auto* r) { return DwgGetEntityAcis(read, in, r); });
    case Type3Dsolid: return ReadNew<DxfEntity3Dsolid>(entity, [&](auto* r) { return DwgGetEntityAcis(read, in, r); });
    case TypeBody: return ReadNew<DxfEntityBody>(entity, [&](auto* r) { return DwgGetEntityAcis(read, in, r); });
    case TypeRay: return ReadNew<DxfEntityRay>(entity, [&](auto* r) { return DwgGetEntityRay(read, in, r); });
    case TypeXline: return ReadNew<DxfEntityXline>(entity, [&](auto* r) { return DwgGetEntityXline(read, in, r); });
    case TypeMtext: return ReadNew<DxfEntityMtext>(entity, [&](auto* r) { return DwgGetEntityMtext(read, in, r); });
    case TypeLeader: return ReadNew<DxfEntityLeader>(entity, [&](auto* r) { return DwgGetEntityLeader(read, in, r); });
    case TypeTolerance:
        return ReadNew<DxfEntityTolerance>(entity, [&](auto* r) { return DwgGetEntityTolerance(read, in, r); });
    case TypeMline: return ReadNew<DxfEntityMline>(entity, [&](auto* r) { return DwgGetEntityMline(read, in, r); });
    case TypeLWpolyline:
        return ReadNew<DxfEntityLWpolyline>(entity, [&](auto* r) { return DwgGetEntityLWpolyline(read, in, r); });
    case TypeImageClass:
        return ReadNew<DxfEntityImage>(entity, [&](auto* r) { return DwgGetEntityImage(read, in, r); });
    default: return 2;  // ENDBLK, SEQEND, HATCH, OLE frames, proxies, non-entities
    }
}

bool DwgGetEntityCommonData(DwgReadContext& read, DwgBitReader& in, DxfEntity* entity, DwgEntityCommon* common) {
    if (read.version == 15 && !in.GetRL(&common->handleBits)) return false;
    if (!in.GetH(0, &entity->handle)) return false;
    // Extended data: blocks of a size, an application and that many
    // bytes, up to a size of 0.
    if (!DwgGetExtendedData(in, &common->xdata)) return false;
    unsigned char graphics = 0;
    if (!in.GetB(&graphics)) return false;
    if (graphics) {
        // Proxy graphics, passed over.
        int32_t bytes = 0;
        if (!in.GetRL(&bytes) || !DwgCountFits(in, bytes, 8) || !in.Skip(uint64_t(bytes) * 8)) return false;
    }
    if (read.version != 15 && !in.GetRL(&common->handleBits)) return false;
    unsigned char mode = 0;
    if (!in.GetBB(&mode) || !in.GetBL(&common->reactorCount)) return false;
    common->entityMode = mode;
    entity->paperSpace = mode == 1 ? 1 : 0;
    if (read.version != 15) in.GetB(&common->byLayerLinetype);
    in.GetB(&common->noLinks);
    int16_t color = 0;
    int16_t visibility = 0;
    in.GetBS(&color);
    in.GetBD(&entity->linetypeScale);
    if (read.version == 15) {
        in.GetBB(&common->linetypeFlags);
        in.GetBB(&common->plotStyleFlags);
    }
    in.GetBS(&visibility);
    if (read.version == 15) in.GetRC(&common->lineweight);
    if (in.Failed()) return false;
    entity->color = color;
    entity->visibility = visibility;
    return true;
}

bool DwgGetEntityCommonHandles(DwgReadContext& read, DwgBitReader& in, DxfEntity* entity,
                               const DwgEntityCommon& common) {
    if (common.handleBits < 0 || !in.Seek(uint64_t(common.handleBits))) return false;
    const uint32_t self = entity->handle;
    uint32_t unused = 0;
    if (common.entityMode == 0 && !in.GetH(self, &entity->dwgOwnerHandle)) return false;
    // Each reference takes at least 8 bits.
    if (!DwgCountFits(in, common.reactorCount, 8)) return false;
    for (int32_t i = 0; i < common.reactorCount; ++i) in.GetH(self, &unused);
    in.GetH(self, &unused);  // the extended dictionary
    if (read.version != 15) {
        in.GetH(self, &entity->layerHandle);
        if (!common.byLayerLinetype) in.GetH(self, &entity->linetypeHandle);
    }
    if (!common.noLinks) {
        in.GetH(self, &unused);  // previous entity
        in.GetH(self, &unused);  // next entity
    }
    if (read.version == 15) {
        in.GetH(self, &entity->layerHandle);
        switch (common.linetypeFlags) {
        case 1: Utils::SetLinetype(entity->linetype, "BYBLOCK"); break;
        case 2: Utils::SetLinetype(entity->linetype, "CONTINUOUS"); break;
        case 3:
            entity->linetype = "";
            in.GetH(self, &entity->linetypeHandle);
            break;
        default: break;
        }
    }
    return !in.Failed();
}

bool DwgGetEntityLine(DwgReadContext& read, DwgBitReader& in, DxfEntityLine* line) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, line, &common)) return false;
    if (read.version == 15) {
        // The end point's coordinates default to the start point's.
        unsigned char flatZ = 0;
        in.GetB(&flatZ);
        in.GetRD(&line->start.x);
        line->end.x = line->start.x;
        in.GetDD(&line->end.x);
        in.GetRD(&line->start.y);
        line->end.y = line->start.y;
        in.GetDD(&line->end.y);
        if (!flatZ) {
            in.GetRD(&line->start.z);
            line->end.z = line->start.z;
            in.GetDD(&line->end.z);
        }
    } else {
        in.Get3BD(&line->start);
        in.Get3BD(&line->end);
    }
    in.GetBT(&line->thickness);
    in.GetBE(&line->extrusion);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, line, common);
}

bool DwgGetEntityArc(DwgReadContext& read, DwgBitReader& in, DxfEntityArc* arc) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, arc, &common)) return false;
    in.Get3BD(&arc->center);
    in.GetBD(&arc->radius);
    in.GetBT(&arc->thickness);
    in.GetBE(&arc->extrusion);
    in.GetBD(&arc->startAngle);
    in.GetBD(&arc->endAngle);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, arc, common);
}

bool DwgGetEntityCircle(DwgReadContext& read, DwgBitReader& in, DxfEntityCircle* circle) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, circle, &common)) return false;
    in.Get3BD(&circle->center);
    in.GetBD(&circle->radius);
    in.GetBT(&circle->thickness);
    in.GetBE(&circle->extrusion);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, circle, common);
}

bool DwgGetEntityPoint(DwgReadContext& read, DwgBitReader& in, DxfEntityPoint* point) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, point, &common)) return false;
    in.Get3BD(&point->location);
    in.GetBT(&point->thickness);
    in.GetBE(&point->extrusion);
    in.GetBD(&point->xAxisAngle);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, point, common);
}

bool DwgGetEntityEllipse(DwgReadContext& read, DwgBitReader& in, DxfEntityEllipse* ellipse) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, ellipse, &common)) return false;
    in.Get3BD(&ellipse->center);
    in.Get3BD(&ellipse->majorAxis);
    in.Get3BD(&ellipse->extrusion);
    in.GetBD(&ellipse->ratio);
    in.GetBD(&ellipse->startParameter);
    in.GetBD(&ellipse->endParameter);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, ellipse, common);
}

namespace {

// RAY and XLINE: a base point and a direction.
template <class Record>
void GetLineThrough(DwgBitReader& in, Record* record) {
    in.Get3BD(&record->basePoint);
    in.Get3BD(&record->direction);
}

}  // namespace

bool DwgGetEntityRay(DwgReadContext& read, DwgBitReader& in, DxfEntityRay* ray) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, ray, &common)) return false;
    GetLineThrough(in, ray);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, ray, common);
}

bool DwgGetEntityXline(DwgReadContext& read, DwgBitReader& in, DxfEntityXline* xline) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, xline, &common)) return false;
    GetLineThrough(in, xline);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, xline, common);
}

namespace {

// SOLID and TRACE: thickness, elevation, four corners in the entity's
// plane (their Z 0) and the extrusion.
template <class Record>
void GetQuadrilateral(DwgBitReader& in, Record* record) {
    in.GetBT(&record->thickness);
    in.GetBD(&record->elevation);
    for (OCPoint3D* corner : {&record->corner1, &record->corner2, &record->corner3, &record->corner4}) {
        OCPoint2D point;
        if (in.Get2RD(&point)) *corner = point;
    }
    in.GetBE(&record->extrusion);
}

}  // namespace

bool DwgGetEntitySolid(DwgReadContext& read, DwgBitReader& in, DxfEntitySolid* solid) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, solid, &common)) return false;
    GetQuadrilateral(in, solid);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, solid, common);
}

bool DwgGetEntityTrace(DwgReadContext& read, DwgBitReader& in, DxfEntityTrace* trace) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, trace, &common)) return false;
    GetQuadrilateral(in, trace);
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, trace, common);
}

bool DwgGetEntity3Dface(DwgReadContext& read, DwgBitReader& in, DxfEntity3Dface* face) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, face, &common)) return false;
    if (read.version == 15) {
        // Each corner after the first defaults to the one before it.
        unsigned char noFlags = 0, flatZ = 0;
        in.GetB(&noFlags);
        in.GetB(&flatZ);
        in.GetRD(&face->corner1.x);
        in.GetRD(&face->corner1.y);
        if (!flatZ) in.GetRD(&face->corner1.z);
        face->corner2 = face->corner1;
        in.Get3DD(&face->corner2);
        face->corner3 = face->corner2;
        in.Get3DD(&face->corner3);
        face->corner4 = face->corner3;
        in.Get3DD(&face->corner4);
        int16_t edges = 0;
        if (!noFlags && in.GetBS(&edges)) face->edgeFlags = edges;
    } else {
        in.Get3BD(&face->corner1);
        in.Get3BD(&face->corner2);
        in.Get3BD(&face->corner3);
        in.Get3BD(&face->corner4);
        int16_t edges = 0;
        if (in.GetBS(&edges)) face->edgeFlags = edges;
    }
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, face, common);
}

bool DwgGetEntityInsert(DwgReadContext& read, DwgBitReader& in, DxfEntityInsert* insert, bool minsert) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, insert, &common)) return false;
    in.Get3BD(&insert->insertionPoint);
    OCPoint3D& scale = insert->scale;
    if (read.version == 15) {
        // The scale's flags: 0 all given (Y and Z defaulting to X), 1 X
        // is 1.0 and Y and Z default to it, 2 one value for all three,
        // 3 all 1.0.
        unsigned char flags = 0;
        in.GetBB(&flags);
        switch (flags) {
        case 0:
        case 1:
            if (flags == 0) {
                in.GetRD(&scale.x);
            } else {
                scale.x = 1.0;
            }
            scale.y = scale.x;
            in.GetDD(&scale.y);
            scale.z = scale.x;
            in.GetDD(&scale.z);
            break;
        case 2:
            in.GetRD(&scale.x);
            scale.y = scale.z = scale.x;
            break;
        default: scale = OCPoint3D(1.0, 1.0, 1.0); break;
        }
    } else {
        in.Get3BD(&scale);
    }
    in.GetBD(&insert->rotation);
    in.Get3BD(&insert->extrusion);
    unsigned char attributes = 0;
    if (in.GetB(&attributes)) insert->attributesFollow = attributes;
    if (minsert) {
        int16_t columns = 0, rows = 0;
        in.GetBS(&columns);
        in.GetBS(&rows);
        in.GetBD(&insert->columnSpacing);
        in.GetBD(&insert->rowSpacing);
        if (in.Failed()) return false;
        insert->columnCount = columns;
        insert->rowCount = rows;
    }
    return !in.Failed() && DwgGetEntityCommonHandles(read, in, insert, common) &&
           in.GetH(insert->handle, &insert->blockHeaderHandle);
}

bool DwgGetEntityBlock(DwgReadContext& read, DwgBitReader& in, DxfEntityBlock* block) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, block, &common) || !in.GetT(&block->name)) return false;
    block->name2 = block->name;
    return DwgGetEntityCommonHandles(read, in, block, common);
}

// The ACIS text comes in blocks, each a size and that many encoded bytes,
// after a version that is 1 (the only form read here) when the solid is
// not empty.
bool DwgGetEntityAcis(DwgReadContext& read, DwgBitReader& in, DxfEntityAcis* solid) {
    DwgEntityCommon common;
    if (!DwgGetEntityCommonData(read, in, solid, &common)) return false;
    // The empty bit, a second bit and the version's bit short read as one
    // bit short give 64 exactly when the solid holds text of version 1.
    int16_t form = 0;
    if (!in.GetBS(&form)) return false;
    if (form == 64) {
        double unused = 0.0;
        in.GetBD(&unused);
        int32_t size = 0;
        std::string text;
        while (in.GetBL(&size) && size != 0) {
            if (!DwgCountFits(in, size, 8)) return false;
            text.resize(size_t(size));
            for (char& c : text) {
                unsigned char b = 0;
                in.GetRC(&b);
                c = DecodeAcisByte(b);
            }
            // A zero byte cannot stand in the text; the rest of it stays.
            text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
            solid->acisData += text.c_str();
        }
        if (in.Failed()) return false;
    }
    // The handles give the owner of a solid inside a block.
    return DwgGetEntityCommonHandles(read, in, solid, common);
}
