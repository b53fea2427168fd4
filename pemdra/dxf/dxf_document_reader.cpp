// The DXF walk of a document: the pairs of the file turned into records,
// filed into the document's lists, then linked (dxf_document_links.cpp).
// Each reader starts on its record's first pair and returns on the first
// pair it did not consume, always a code-0 pair; false when a pair cannot
// be read, which ends the walk.
#include "dxf_document_reader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>

#include "dxf_document_links.h"
#include "dxf_entity_block.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_hatch.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_entity_viewport.h"
#include "dxf_header.h"
#include "dxf_object.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"
#include "pemdra_document.h"
#include "utils.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

template <class T>
DxfEntity* Make() {
    return new (std::nothrow) T;
}

struct EntityKind {
    const char* name;
    int type;
    DxfEntity* (*make)();
};

// The entity names the reader handles; BLOCK is read by its own reader.
constexpr EntityKind EntityKinds[] = {
    {"3DFACE", DxfEntityType3Dface, Make<DxfEntity3Dface>},
    {"3DSOLID", DxfEntityType3Dsolid, Make<DxfEntity3Dsolid>},
    {"ACAD_PROXY_ENTITY", DxfEntityTypeAcadProxy, Make<DxfEntityAcadProxy>},
    // The name the library's own writer gives a proxy entity.
    {"ACADPROXY", DxfEntityTypeAcadProxy, Make<DxfEntityAcadProxy>},
    {"ARC", DxfEntityTypeArc, Make<DxfEntityArc>},
    {"ARCALIGNEDTEXT", DxfEntityTypeArcalignedtext, Make<DxfEntityArcalignedtext>},
    {"ATTDEF", DxfEntityTypeAttdef, Make<DxfEntityAttdef>},
    {"ATTRIB", DxfEntityTypeAttrib, Make<DxfEntityAttrib>},
    {"BODY", DxfEntityTypeBody, Make<DxfEntityBody>},
    {"CIRCLE", DxfEntityTypeCircle, Make<DxfEntityCircle>},
    {"DIMENSION", DxfEntityTypeDimension, Make<DxfEntityDimension>},
    {"ELLIPSE", DxfEntityTypeEllipse, Make<DxfEntityEllipse>},
    {"HATCH", DxfEntityTypeHatch, Make<DxfEntityHatch>},
    {"IMAGE", DxfEntityTypeImage, Make<DxfEntityImage>},
    {"INSERT", DxfEntityTypeInsert, Make<DxfEntityInsert>},
    {"LEADER", DxfEntityTypeLeader, Make<DxfEntityLeader>},
    {"LINE", DxfEntityTypeLine, Make<DxfEntityLine>},
    {"3DLINE", DxfEntityTypeLine, Make<DxfEntityLine>},
    {"LWPOLYLINE", DxfEntityTypeLWpolyline, Make<DxfEntityLWpolyline>},
    {"MLINE", DxfEntityTypeMline, Make<DxfEntityMline>},
    {"MTEXT", DxfEntityTypeMtext, Make<DxfEntityMtext>},
    {"OLE2FRAME", DxfEntityTypeOle2frame, Make<DxfEntityOle2frame>},
    {"OLEFRAME", DxfEntityTypeOleframe, Make<DxfEntityOleframe>},
    {"POINT", DxfEntityTypePoint, Make<DxfEntityPoint>},
    {"POLYLINE", DxfEntityTypePolyline, Make<DxfEntityPolyline>},
    {"RAY", DxfEntityTypeRay, Make<DxfEntityRay>},
    {"REGION", DxfEntityTypeRegion, Make<DxfEntityRegion>},
    {"RTEXT", DxfEntityTypeRtext, Make<DxfEntityRtext>},
    {"SHAPE", DxfEntityTypeShape, Make<DxfEntityShape>},
    {"SOLID", DxfEntityTypeSolid, Make<DxfEntitySolid>},
    {"SPLINE", DxfEntityTypeSpline, Make<DxfEntitySpline>},
    {"TEXT", DxfEntityTypeText, Make<DxfEntityText>},
    {"TOLERANCE", DxfEntityTypeTolerance, Make<DxfEntityTolerance>},
    {"TRACE", DxfEntityTypeTrace, Make<DxfEntityTrace>},
    {"VERTEX", DxfEntityTypeVertex, Make<DxfEntityVertex>},
    {"VIEWPORT", DxfEntityTypeViewport, Make<DxfEntityViewport>},
    {"XLINE", DxfEntityTypeXline, Make<DxfEntityXline>},
};

// Each entity's name is looked up once: through a hash of the names.
const EntityKind* FindEntityKind(const OCString& name) {
    static const std::unordered_map<std::string_view, const EntityKind*> byName = [] {
        std::unordered_map<std::string_view, const EntityKind*> names;
        for (const EntityKind& kind : EntityKinds) names.emplace(kind.name, &kind);
        return names;
    }();
    if (!name.buffer) return nullptr;
    const auto found = byName.find(std::string_view(name.buffer, size_t(name.length)));
    return found == byName.end() ? nullptr : found->second;
}

struct TableKind {
    const char* name;
    int type;
    OCObjectList PemdraAPI::*list;
};

constexpr TableKind TableKinds[] = {
    {"APPID", DxfTableTypeAppid, &PemdraAPI::tableAppid},
    {"BLOCK_RECORD", DxfTableTypeBlockRecord, &PemdraAPI::tableBlock},
    {"DIMSTYLE", DxfTableTypeDimstyle, &PemdraAPI::tableDimstyle},
    {"LAYER", DxfTableTypeLayer, &PemdraAPI::tableLayer},
    {"LTYPE", DxfTableTypeLtype, &PemdraAPI::tableLtype},
    {"STYLE", DxfTableTypeStyle, &PemdraAPI::tableStyle},
    {"UCS", DxfTableTypeUcs, &PemdraAPI::tableUcs},
    {"VIEW", DxfTableTypeView, &PemdraAPI::tableView},
    {"VPORT", DxfTableTypeVport, &PemdraAPI::tableVport},
};

const TableKind* FindTableKind(const char* name) {
    for (const TableKind& kind : TableKinds) {
        if (std::strcmp(kind.name, name) == 0) return &kind;
    }
    return nullptr;
}

DxfTable* NewTable(int type) {
    switch (type) {
    case DxfTableTypeAppid: return new (std::nothrow) DxfTableAppid;
    case DxfTableTypeBlockRecord: return new (std::nothrow) DxfTableBlock;
    case DxfTableTypeDimstyle: return new (std::nothrow) DxfTableDimstyle;
    case DxfTableTypeLayer: return new (std::nothrow) DxfTableLayer;
    case DxfTableTypeLtype: return new (std::nothrow) DxfTableLtype;
    case DxfTableTypeStyle: return new (std::nothrow) DxfTableStyle;
    case DxfTableTypeUcs: return new (std::nothrow) DxfTableUcs;
    case DxfTableTypeView: return new (std::nothrow) DxfTableView;
    case DxfTableTypeVport: return new (std::nothrow) DxfTableVport;
    default: return nullptr;
    }
}

void ReportUnhandledEntity(const char* name) {
#if defined(_WIN32)
    char line[300];
    std::snprintf(line, sizeof(line),
                  "Entit\xE9 non trait\xE9"
                  "e: %.255s\r\n",
                  name);
    OutputDebugStringA(line);
#else
    (void)name;
#endif
}

// The pair's text is exactly text: lengths first, which settles nearly
// every comparison of a walk that asks it of every record.
bool IsText(const DxfPair* pair, std::string_view text) {
    return pair->text.buffer && size_t(pair->text.length) == text.size() &&
           std::memcmp(pair->text.buffer, text.data(), text.size()) == 0;
}

// The names whose records stand for model space and paper space; the
// file's own block or BLOCK_RECORD of that name, in any letter case,
// replaces the one the document made.
bool IsLayoutName(const OCString& name) {
    for (const char* layout : {"*MODEL_SPACE", "*PAPER_SPACE", "*PAPER_SPACE0"}) {
        if (name.buffer && name.CompareNoCase(layout) == 0) return true;
    }
    return false;
}

// Puts the record in the list: in place of the first record of the same
// layout name, ignoring case, which is deleted; appended otherwise. The
// replaced record is handed to keep before it goes, so that what it holds
// can be kept.
template <class T, class Keep>
bool FileRecord(OCObjectList& list, T* record, OCString T::*name, Keep keep) {
    if (IsLayoutName(record->*name)) {
        for (int i = 0; i < list.count; ++i) {
            T* old = static_cast<T*>(list.items[i]);
            if ((old->*name).buffer && (old->*name).CompareNoCase(record->*name) == 0) {
                keep(old, record);
                list.SetAt(i, record);
                delete old;
                return true;
            }
        }
    }
    if (list.AddTail(record)) return true;
    delete record;
    return false;
}

// The block of a layout, whatever letter case the file wrote its name in.
DxfEntityBlock* FindLayoutBlock(const OCObjectList& blocks, const char* name) {
    for (int i = 0; i < blocks.count; ++i) {
        auto* block = static_cast<DxfEntityBlock*>(blocks.items[i]);
        if (block->name.buffer && block->name.CompareNoCase(name) == 0) return block;
    }
    return nullptr;
}

// A block that replaces one the document already filled (an ENTITIES
// section before the BLOCKS section) takes over its entities, which the
// file gave first.
void TakeEntities(DxfEntityBlock* old, DxfEntityBlock* replacement) {
    if (old->entities.count == 0) return;
    OCObjectList merged(100);
    for (int i = 0; i < old->entities.count; ++i) {
        if (!merged.AddTail(old->entities.items[i])) return;
    }
    for (int i = 0; i < replacement->entities.count; ++i) {
        if (!merged.AddTail(replacement->entities.items[i])) return;
    }
    old->entities.RemoveAll();
    replacement->entities = merged;
}

}  // namespace

DxfDocumentReader::DxfDocumentReader(PemdraAPI& document, DxfObjectMask mask, ProgressFunction progress)
    : document_(document), mask_(mask) {
    file_.progress = progress;
}

bool DxfDocumentReader::KeepsKind(int bit) const { return bit >= 0 && bit < 64 && ((mask_ >> bit) & 1) != 0; }

int DxfDocumentReader::Read() {
    int result = 0;
    budget_.Start(file_.GetSize());
    DxfReadBudget::Scope charged(budget_);
    DxfPair* pair = nullptr;
    bool ok = file_.GetNextPair(&pair);
    if (ok) {
        document_.header = new (std::nothrow) DxfHeader;
        auto* modelRecord = new (std::nothrow) DxfTableBlock;
        auto* paperRecord = new (std::nothrow) DxfTableBlock;
        auto* model = new (std::nothrow) DxfEntityBlock;
        auto* paper = new (std::nothrow) DxfEntityBlock;
        ok = document_.header && modelRecord && paperRecord && model && paper;
        if (ok) {
            modelRecord->name = "*MODEL_SPACE";
            paperRecord->name = "*PAPER_SPACE";
            model->name = model->name2 = "*MODEL_SPACE";
            paper->name = paper->name2 = "*PAPER_SPACE";
        }
        ok = ok && document_.tableBlock.AddTail(modelRecord) && document_.tableBlock.AddTail(paperRecord);
        if (!ok) delete modelRecord, delete paperRecord;
        ok = ok && document_.blocks.AddTail(model) && document_.blocks.AddTail(paper);
        if (!ok) delete model, delete paper;
    }
    while (ok) {
        if (pair->code == 0) {
            if (IsText(pair, "EOF")) {
                result = 1;
                break;
            }
            if (IsText(pair, "CLASS")) {
                ok = GetClass(&pair);
            } else if (const TableKind* kind = FindTableKind(pair->text)) {
                DxfTable* record = nullptr;
                ok = GetTable(&pair, &record);
                if (ok && record) {
                    OCObjectList& list = document_.*kind->list;
                    ok = kind->type == DxfTableTypeBlockRecord
                             ? FileRecord<DxfTable>(list, record, &DxfTable::name, [](DxfTable*, DxfTable*) {})
                             : (list.AddTail(record) ? true : (delete record, false));
                }
            } else if (IsText(pair, "BLOCK")) {
                DxfEntityBlock* block = nullptr;
                ok = file_.GetNextPair(&pair) && GetBlock(&pair, &block);
                if (ok && block) ok = FileRecord(document_.blocks, block, &DxfEntityBlock::name, TakeEntities);
            } else if (IsText(pair, "MLINESTYLE")) {
                DxfObjectMlinestyle* object = nullptr;
                ok = GetObjectA(&pair, &object);
                if (ok && object && !document_.objectMlinestyle.AddTail(object)) delete object, ok = false;
            } else {
                ok = file_.GetNextPair(&pair);
            }
        } else if (pair->code == 2 && IsText(pair, "HEADER")) {
            ok = GetHeader(&pair);
        } else if (pair->code == 2 && IsText(pair, "ENTITIES")) {
            ok = GetEntities(&pair);
        } else if (pair->code == 2 && IsText(pair, "THUMBNAILIMAGE")) {
            if (KeepsKind(DxfMaskBitThumbnail)) {
                delete document_.thumbnail;
                document_.thumbnail = new (std::nothrow) DxfThumbnailimage;
            }
            ok = GetThumbnail(&pair);
        } else {
            ok = file_.GetNextPair(&pair);
        }
        // Counts past what the file can hold mark it damaged.
        if (budget_.Exceeded()) ok = false;
    }
    if (budget_.Exceeded()) result = 0;
    LinkTableRecords(document_);
    LinkEntityRecords(document_, nullptr);
    if (file_.progress) file_.progress(0.5);
    file_.Close();
    return result;
}

bool DxfDocumentReader::GetHeader(DxfPair** pair) {
    OCString name;
    name = "";
    if (!file_.GetNextPair(pair)) return false;
    while ((*pair)->code != 0) {
        if ((*pair)->code == 9) {
            name = (*pair)->text;
        } else if (document_.header) {
            document_.header->GetHeader(name, *pair);
        }
        if (!file_.GetNextPair(pair)) return false;
    }
    return true;
}

bool DxfDocumentReader::GetClass(DxfPair** pair) {
    auto* record = new (std::nothrow) DxfClass;
    if (!record) return false;
    while (file_.GetNextPair(pair)) {
        if ((*pair)->code == 0) {
            if (document_.classes.AddTail(record)) return true;
            break;
        }
        record->ReadPair(*pair);
    }
    delete record;
    return false;
}

bool DxfDocumentReader::GetTable(DxfPair** pair, DxfTable** record) {
    const TableKind* kind = FindTableKind((*pair)->text);
    *record = kind && KeepsKind(kind->type + 3) ? NewTable(kind->type) : nullptr;
    while (file_.GetNextPair(pair)) {
        if ((*pair)->code == 0) return true;
        if (*record) (*record)->GetTable(*pair);
    }
    delete *record;
    *record = nullptr;
    return false;
}

bool DxfDocumentReader::GetEntity(DxfPair** pair, DxfEntity** entity) {
    *entity = nullptr;
    const EntityKind* kind = FindEntityKind((*pair)->text);
    if (!kind) {
        ReportUnhandledEntity((*pair)->text);
        document_.NoteSkippedEntity((*pair)->text);
    }
    if (kind && KeepsKind(DxfEntityMaskBit(kind->type))) {
        *entity = kind->make();
        if (!*entity) return false;
    }
    while (file_.GetNextPair(pair)) {
        if ((*pair)->code == 0) {
            if (auto* acis = dynamic_cast<DxfEntityAcis*>(*entity)) Utils::DecryptACIS(&acis->acisData);
            return true;
        }
        if (*entity) (*entity)->GetEntity(*pair);
    }
    delete *entity;
    *entity = nullptr;
    return false;
}

// The ATTRIBs after an INSERT, the VERTEXes after a POLYLINE, up to the
// SEQEND that ends them, which is skipped. A record of another name ends
// them too, and is left for the caller, so that a missing SEQEND loses
// neither the record after it nor the end of the section.
bool DxfDocumentReader::GetOwnedEntities(DxfPair** pair, const char* ownedName, OCObjectList* into) {
    while (IsText(*pair, ownedName)) {
        DxfEntity* item = nullptr;
        if (!GetEntity(pair, &item)) return false;
        if (item && !into->AddTail(item)) {
            delete item;
            return false;
        }
    }
    return IsText(*pair, "SEQEND") ? SkipSeqend(pair) : true;
}

// One entity with the records it owns: an INSERT whose attributes follow,
// a POLYLINE whose vertices follow. The entity is null for a kind not
// kept; on a failure it is kept with what it got, for the caller to file.
bool DxfDocumentReader::GetEntityWithOwned(DxfPair** pair, DxfEntity** entity) {
    if (!GetEntity(pair, entity)) return false;
    DxfEntity* e = *entity;
    if (e && e->type == DxfEntityTypeInsert && static_cast<DxfEntityInsert*>(e)->attributesFollow == 1)
        return GetOwnedEntities(pair, "ATTRIB", &static_cast<DxfEntityInsert*>(e)->attributes);
    if (e && e->type == DxfEntityTypePolyline && static_cast<DxfEntityPolyline*>(e)->verticesFollow == 1)
        return GetOwnedEntities(pair, "VERTEX", &static_cast<DxfEntityPolyline*>(e)->vertices);
    return true;
}

// One entity with what it owns, into list; false when the file fails.
static bool FileEntity(OCObjectList& list, DxfEntity* entity) {
    if (list.AddTail(entity)) return true;
    delete entity;
    return false;
}

bool DxfDocumentReader::GetEntities(DxfPair** pair) {
    if (!file_.GetNextPair(pair)) return false;
    DxfEntityBlock* model = FindLayoutBlock(document_.blocks, "*MODEL_SPACE");
    DxfEntityBlock* paper = FindLayoutBlock(document_.blocks, "*PAPER_SPACE");
    while (!IsText(*pair, "ENDSEC") && !IsText(*pair, "EOF")) {
        DxfEntity* entity = nullptr;
        const bool ok = GetEntityWithOwned(pair, &entity);
        if (!entity) {
            if (!ok) return false;
            continue;
        }
        DxfEntityBlock* owner = entity->paperSpace != 0 ? paper : model;
        if (!owner || !FileEntity(owner->entities, entity)) {
            if (owner) return false;
            delete entity;
        }
        if (!ok) return false;
        if (budget_.Exceeded()) return false;
    }
    return true;
}

bool DxfDocumentReader::GetBlock(DxfPair** pair, DxfEntityBlock** block) {
    *block = KeepsKind(DxfMaskBitBlock) ? new (std::nothrow) DxfEntityBlock : nullptr;
    if (KeepsKind(DxfMaskBitBlock) && !*block) return false;
    bool ok = true;
    while (ok && !((*pair)->code == 0 && IsText(*pair, "ENDBLK"))) {
        if ((*pair)->code != 0) {
            if (*block) (*block)->GetEntity(*pair);
            ok = file_.GetNextPair(pair);
            continue;
        }
        // A block never holds the end of its section or of the file.
        if (IsText(*pair, "ENDSEC") || IsText(*pair, "EOF")) break;
        DxfEntity* entity = nullptr;
        ok = GetEntityWithOwned(pair, &entity);
        if (!entity) continue;
        if (*block) {
            ok = FileEntity((*block)->entities, entity) && ok;
        } else {
            delete entity;
        }
        if (budget_.Exceeded()) ok = false;
    }
    if (!ok) {
        delete *block;
        *block = nullptr;
    }
    return ok;
}

bool DxfDocumentReader::GetObjectA(DxfPair** pair, DxfObjectMlinestyle** object) {
    *object = KeepsKind(DxfMaskBitMlinestyle) ? new (std::nothrow) DxfObjectMlinestyle : nullptr;
    if (KeepsKind(DxfMaskBitMlinestyle) && !*object) return false;
    while (file_.GetNextPair(pair)) {
        if ((*pair)->code == 0) return true;
        if (*object) (*object)->ReadPair(*pair);
    }
    delete *object;
    *object = nullptr;
    return false;
}

bool DxfDocumentReader::SkipSeqend(DxfPair** pair) {
    while (file_.GetNextPair(pair)) {
        if ((*pair)->code == 0) return true;
    }
    return false;
}

bool DxfDocumentReader::GetThumbnail(DxfPair** pair) {
    while (file_.GetNextPair(pair)) {
        if ((*pair)->code == 0) return true;
        if (document_.thumbnail && KeepsKind(DxfMaskBitThumbnail)) document_.thumbnail->ReadPair(*pair);
    }
    return false;
}
