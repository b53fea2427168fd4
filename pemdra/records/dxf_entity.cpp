/*
 * Keeps what all entity records share: defaults, common pairs, type names and mask bits, and the
 * source of their memory. On reading, a subclass passes on the pairs it does not know, and
 * GetEntity here has the last word: false means that nobody took the pair or that its count was
 * refused. On writing the order is reversed, the common pairs going out before a subclass adds its
 * own.
 */
#include "dxf_entity.h"

#include "dxf_entity_arrays.h"
#include "dxf_file.h"
#include "dxf_record_blocks.h"
#include "utils.h"

namespace {

struct EntityKind {
    const char* writtenName;
    int maskBit;
};

// The entry of type t stands at index t - 1, so the order must follow DxfEntityType: HATCH, type
// 13, is at index 12. The bit is type + 15 except for types 21 and 22, which have 37 and 36.
constexpr EntityKind EntityKinds[] = {
    {"3DFACE", 16}, {"3DSOLID", 17},   {"ACADPROXY", 18}, {"ARC", 19},       {"ARCALIGNEDTEXT", 20}, {"ATTDEF", 21},
    {"ATTRIB", 22}, {"BLOCK", 23},     {"BODY", 24},      {"CIRCLE", 25},    {"DIMENSION", 26},      {"ELLIPSE", 27},
    {"HATCH", 28},  {"IMAGE", 29},     {"INSERT", 30},    {"LEADER", 31},    {"LINE", 32},           {"LWPOLYLINE", 33},
    {"MLINE", 34},  {"MTEXT", 35},     {"OLEFRAME", 37},  {"OLE2FRAME", 36}, {"POINT", 38},          {"POLYLINE", 39},
    {"RAY", 40},    {"REGION", 41},    {"RTEXT", 42},     {"SHAPE", 43},     {"SOLID", 44},          {"SPLINE", 45},
    {"TEXT", 46},   {"TOLERANCE", 47}, {"TRACE", 48},     {"VERTEX", 49},    {"VIEWPORT", 50},       {"WIPEOUT", 51},
    {"XLINE", 52},
};

const EntityKind* KindOf(int type) {
    // Type 0, which a plain DxfEntity keeps, gets null here just as a type past the table's end
    // does.
    if (type < 1 || type > int(sizeof(EntityKinds) / sizeof(EntityKinds[0]))) return nullptr;
    return &EntityKinds[type - 1];
}

}  // namespace

const char* DxfEntityWrittenName(int type) { return KindOf(type) ? KindOf(type)->writtenName : nullptr; }

int DxfEntityMaskBit(int type) { return KindOf(type) ? KindOf(type)->maskBit : -1; }

// These values stand for pairs the file leaves out: colour 256 and linetype BYLAYER defer to the
// layer, and the extrusion is the Z axis.
DxfEntity::DxfEntity()
    : proxyDataIndex(0),
      type(0),
      handle(0),
      elevation(0.0),
      thickness(0.0),
      linetypeScale(1.0),
      visibility(0),
      color(256),
      paperSpace(0),
      proxyDataSize(0),
      extrusion(0, 0, 1),
      proxyData(nullptr),
      ownerHandle(0),
      layerHandle(0),
      linetypeHandle(0),
      dwgOwnerHandle(0),
      ownerBlock(nullptr),
      blockRecord(nullptr),
      linetypeRecord(nullptr),
      layerRecord(nullptr) {
    Utils::SetLinetype(linetype, "BYLAYER");
}

DxfEntity::~DxfEntity() { delete[] proxyData; }

void* DxfEntity::operator new(size_t size) {
    // The throwing form must not return null, since the caller's new-expression would construct
    // the record there without a check.
    if (void* record = DxfRecordBlocks::NewRecord(size)) return record;
    throw std::bad_alloc();
}

void* DxfEntity::operator new(size_t size, const std::nothrow_t&) noexcept { return DxfRecordBlocks::NewRecord(size); }

// The destructor is virtual, so size is that of the object's real class even when it is deleted
// through a DxfEntity pointer.
void DxfEntity::operator delete(void* record, size_t size) noexcept { DxfRecordBlocks::DeleteRecord(record, size); }

// Only for a constructor that throws inside a nothrow new, which none
// does: the size is not known there, nor needed by a heap record.
void DxfEntity::operator delete(void* record, const std::nothrow_t&) noexcept {
    DxfRecordBlocks::DeleteRecord(record, 0);
}

bool DxfEntity::GetEntity(DxfPair* pair) {
    switch (pair->code) {
    case 5: handle = Utils::Hextoi(pair->text); return true;
    case 6: Utils::SetLinetype(linetype, pair->text); return true;
    case 8: layer = pair->text; return true;
    case 38: elevation = pair->real; return true;
    case 39: thickness = pair->real; return true;
    case 48: linetypeScale = pair->real; return true;
    case 60: visibility = pair->integer; return true;
    case 62: color = pair->integer; return true;
    case 67: paperSpace = pair->integer; return true;
    case 92:
        // A new buffer, zeroed, for the bytes the 310 pairs bring; a second
        // 92 starts it again.
        if (!ReplaceCountedArray(pair->integer, &proxyData, DxfEntityMaxProxyBytes)) return false;
        // Size and index change only once the new buffer is in place, so a refused count leaves
        // the old buffer with the size that belongs to it.
        proxyDataSize = pair->integer;
        proxyDataIndex = 0;
        return true;
    // The index carries the place from one 310 pair to the next; before any 92 the buffer is null
    // and its size 0.
    case 310: AppendHexBytes(pair->text, proxyData, proxyDataSize, proxyDataIndex); return true;
    case 210: extrusion.x = pair->real; return true;
    case 220: extrusion.y = pair->real; return true;
    case 230: extrusion.z = pair->real; return true;
    case 330: ownerHandle = Utils::Hextoi(pair->text); return true;
    case 410: layout = pair->text; return true;
    default: return false;
    }
}

bool DxfEntity::Write(DxfFile* file, unsigned, int) {
    const char* name = DxfEntityWrittenName(type);
    // A type without a name, such as the SEQEND the document's writer makes, skips only the 0
    // pair.
    if (name && !file->WritePair(0, name)) return false;
    return file->WriteHex(5, handle) && file->WritePair(100, "AcDbEntity") && file->WritePair(8, layer) &&
           file->WritePair(6, linetype) && file->WriteInt(62, color);
}
