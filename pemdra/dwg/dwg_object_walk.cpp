// The two walks over the objects of a DWG file. The first makes a block
// of every block header, so that the second finds the owner of every
// entity; the second reads the symbol tables into the document's table
// lists, the viewport-entity headers into the reader's own list, and
// every other object through the entity readers, placing each entity in
// its owner. Each object is read through a bit reader bounded by its own
// data, standing after its type.
#include "dwg_object_walk.h"

#include <memory>
#include <new>

#include "dwg_document_reader.h"
#include "dwg_entity_readers.h"
#include "dwg_owners.h"
#include "dwg_read_context.h"
#include "dwg_table_readers.h"
#include "dxf_entity_block.h"
#include "dxf_object.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"
#include "pemdra_document.h"

namespace {

constexpr int TypeBlockEntity = 4;
constexpr int TypeFirstTable = 48;  // the block control
constexpr int TypeBlockHeader = 49;
constexpr int TypeLayerControl = 50;
constexpr int TypeLayer = 51;
constexpr int TypeStyle = 53;
constexpr int TypeLtype = 57;
constexpr int TypeView = 61;
constexpr int TypeUcs = 63;
constexpr int TypeVport = 65;
constexpr int TypeAppid = 67;
constexpr int TypeDimstyle = 69;
constexpr int TypeViewportEntityHeader = 71;
// Entity objects the walk reads no record of.
constexpr int TypeOleframe = 43;
constexpr int TypeOle2frame = 74;
constexpr int TypeHatch = 78;
constexpr int TypeProxyEntity = 498;
constexpr int FirstClassType = 500;
constexpr int EntityItemClass = 0x1F2;

// The space names a block header may carry, in any letter case, for the
// blocks the read made.
bool IsSpaceName(const OCString& name) {
    return name.buffer && (name.CompareNoCase("*PAPER_SPACE") == 0 || name.CompareNoCase("*MODEL_SPACE") == 0);
}

DxfEntityBlock* FindSpaceBlock(const PemdraAPI& document, const OCString& name) {
    for (int i = 0; i < document.blocks.count; ++i) {
        auto* block = static_cast<DxfEntityBlock*>(document.blocks.items[i]);
        if (block->name.buffer && block->name.CompareNoCase(name.buffer) == 0) return block;
    }
    return nullptr;
}

// A new table record read by its reader and appended to its list.
template <class Record>
bool ReadTable(DwgReadContext& read, DwgBitReader& in, OCObjectList& list,
               bool (*readRecord)(DwgReadContext&, DwgBitReader&, Record*)) {
    std::unique_ptr<Record> record(new (std::nothrow) Record);
    if (!record || !readRecord(read, in, record.get()) || !list.AddTail(record.get())) return false;
    record.release();
    return true;
}

}  // namespace

bool DwgCopyClasses(DwgReadContext& read) {
    for (const DwgClassEntry& entry : read.sections.classes) {
        auto* record = new (std::nothrow) DxfClass;
        if (!record) return false;
        record->applicationName = entry.applicationName;
        record->cppClassName = entry.className;
        record->recordName = entry.recordName;
        record->wasProxy = entry.wasProxy;
        if (!read.document.classes.AddTail(record)) {
            delete record;
            return false;
        }
    }
    return true;
}

// The name of the BLOCK entity a block header names, when the map lists
// one that reads; empty otherwise.
OCString DwgBlockEntityName(DwgReadContext& read, uint32_t handle) {
    for (const DwgObjectEntry& entry : read.sections.objects) {
        if (entry.handle != handle || entry.type != TypeBlockEntity) continue;
        DwgBitReader in;
        DxfEntity* entity = nullptr;
        OCString name;
        if (read.sections.OpenObject(entry, &in) && DwgReadEntityObject(read, in, entry, &entity) == 1 && entity &&
            entity->type == DxfEntityTypeBlock) {
            name = static_cast<DxfEntityBlock*>(entity)->name;
        }
        delete entity;
        return name;
    }
    return OCString();
}

bool DwgGetBlockHeaders(DwgReadContext& read) {
    for (const DwgObjectEntry& entry : read.sections.objects) {
        if (entry.type != TypeBlockHeader) continue;
        DwgBitReader in;
        std::unique_ptr<DxfEntityBlock> block(new (std::nothrow) DxfEntityBlock);
        if (!block || !read.sections.OpenObject(entry, &in) || !DwgGetBlockHeader(read, in, block.get())) return false;
        // A space's header fills the block the read made for that space,
        // whatever letter case the drawing wrote its name in. Some drawings
        // name every layout's header "*Paper_Space" and tell the layouts
        // apart by their BLOCK entities ("*Paper_Space0", "*Paper_Space5"):
        // the space is the one header whose BLOCK entity has its name too,
        // the others stay blocks of their own.
        DxfEntityBlock* space = IsSpaceName(block->name) ? FindSpaceBlock(read.document, block->name) : nullptr;
        if (space && space->handle != 0) space = nullptr;
        if (space) {
            const OCString entityName = DwgBlockEntityName(read, block->blockHeaderHandle);
            if (entityName.buffer && *entityName.buffer && entityName.CompareNoCase(block->name.buffer) != 0) {
                space = nullptr;
            }
        }
        if (space) {
            space->handle = block->handle;
            space->flags = block->flags;
            space->basePoint = block->basePoint;
            space->xrefPath = block->xrefPath;
            space->blockHeaderHandle = block->blockHeaderHandle;
        } else {
            if (!read.document.blocks.AddTail(block.get())) return false;
            block.release();
        }
    }
    return true;
}

bool DwgGetObjects(DwgReadContext& read) {
    DwgOwners owners(read.document);
    const size_t total = read.sections.objects.size();
    for (size_t i = 0; i < total; ++i) {
        if (!DwgGetObjectA(read, read.sections.objects[i], owners)) {
            read.stoppedAtObject = int32_t(i);
            return false;
        }
        DwgReport(read, 0.1 + 0.4 * double(i + 1) / double(total));
    }
    owners.Finish();
    return true;
}

bool DwgGetObjectA(DwgReadContext& read, const DwgObjectEntry& entry, DwgOwners& owners) {
    DwgBitReader in;
    if (!read.sections.OpenObject(entry, &in)) return false;
    switch (entry.type) {
    case TypeLayerControl: return DwgGetLayerControl(read, in);
    case TypeLayer: {
        std::unique_ptr<DxfTableLayer> layer(new (std::nothrow) DxfTableLayer);
        if (!layer || !DwgGetTableLayer(read, in, layer.get()) || !DwgPlaceLayer(read, layer.get())) return false;
        layer.release();
        return true;
    }
    case TypeStyle: return ReadTable(read, in, read.document.tableStyle, DwgGetTableStyle);
    case TypeLtype: return ReadTable(read, in, read.document.tableLtype, DwgGetTableLtype);
    case TypeView: return ReadTable(read, in, read.document.tableView, DwgGetTableView);
    case TypeUcs: return ReadTable(read, in, read.document.tableUcs, DwgGetTableUcs);
    case TypeVport: return ReadTable(read, in, read.document.tableVport, DwgGetTableVport);
    case TypeAppid: return ReadTable(read, in, read.document.tableAppid, DwgGetTableAppid);
    case TypeDimstyle: return ReadTable(read, in, read.document.tableDimstyle, DwgGetTableDimstyle);
    case TypeViewportEntityHeader: return DwgGetViewportEntityHeader(read, in);
    default: break;
    }
    // The other controls and the block headers (read by the first walk).
    if (entry.type >= TypeFirstTable && entry.type <= TypeViewportEntityHeader) return true;
    DxfEntity* entity = nullptr;
    const int result = DwgReadEntityObject(read, in, entry, &entity);
    if (result == 0) {
        delete entity;
        return false;
    }
    if (result == 2) DwgNoteSkippedEntity(read, entry);
    if (result != 1 || !entity) return true;
    // A BLOCK entity fills the block its header made.
    if (entity->type == DxfEntityTypeBlock) return owners.MergeBlock(static_cast<DxfEntityBlock*>(entity));
    return owners.Place(entity);
}

// An entity object the walk has no record for, named in the document's
// tally of kinds read through: the fixed types by their DXF names, the
// classes of entities by their record names.
void DwgNoteSkippedEntity(DwgReadContext& read, const DwgObjectEntry& entry) {
    const char* name = nullptr;
    switch (entry.type) {
    case TypeOleframe: name = "OLEFRAME"; break;
    case TypeOle2frame: name = "OLE2FRAME"; break;
    case TypeHatch: name = "HATCH"; break;
    case TypeProxyEntity: name = "ACAD_PROXY_ENTITY"; break;
    default:
        if (entry.type >= FirstClassType && size_t(entry.type - FirstClassType) < read.sections.classes.size()) {
            const DwgClassEntry& c = read.sections.classes[size_t(entry.type - FirstClassType)];
            if (c.itemClass == EntityItemClass && c.recordName.buffer) name = c.recordName.buffer;
        }
        break;
    }
    if (name) read.document.NoteSkippedEntity(name);
}

int DwgReadEntityObject(DwgReadContext& read, DwgBitReader& in, const DwgObjectEntry& entry, DxfEntity** entity) {
    return read.readEntity ? read.readEntity(read, in, entry, entity) : DwgGetEntityObject(read, in, entry, entity);
}
