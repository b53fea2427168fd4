// The document's life: construction, open and close, and its lookups by
// name and by handle.
#include "pemdra_document.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "dwg_document_reader.h"
#include "dxf_document_links.h"
#include "dxf_document_reader.h"
#include "dxf_document_walk.h"
#include "dxf_header.h"
#include "dxf_object.h"
#include "dxf_record_blocks.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"

namespace {

constexpr int ListStep = 100;

// The cast is unchecked and so is the index. The caller must name the type that the list really
// holds and keep i below list.count.
template <class T>
T* At(const OCObjectList& list, int i) {
    return static_cast<T*>(list.items[i]);
}

// The first record of the list whose name field equals name exactly.
template <class T, class Name>
T* FindByName(const OCObjectList& list, const char* name, Name T::*field) {
    // A null name finds nothing, so the comparison below never sees a null pointer.
    if (!name) return nullptr;
    for (int i = 0; i < list.count; ++i) {
        T* record = At<T>(list, i);
        if (record->*field == name) return record;
    }
    return nullptr;
}

// Scans in list order and returns the first match, so a later record with the same handle is not
// reached. Handle 0 gets no special treatment: it finds the first record whose field is 0.
template <class T, class Handle>
T* FindByHandle(const OCObjectList& list, unsigned handle, Handle T::*field) {
    for (int i = 0; i < list.count; ++i) {
        T* record = At<T>(list, i);
        if (record->*field == handle) return record;
    }
    return nullptr;
}

void DeleteRecords(OCObjectList& list) { list.DeleteObjectList(); }

}  // namespace

// The null pointers let CloseDxf run on a document that was never opened, since deleting null does
// nothing. The record blocks are made only when a read asks for them.
PemdraAPI::PemdraAPI()
    : objectMask(0),
      progress(nullptr),
      header(nullptr),
      classes(ListStep),
      tableAppid(ListStep),
      tableDimstyle(ListStep),
      tableLtype(ListStep),
      tableLayer(ListStep),
      tableStyle(ListStep),
      tableUcs(ListStep),
      tableView(ListStep),
      tableVport(ListStep),
      tableBlock(ListStep),
      blocks(ListStep),
      objectMlinestyle(ListStep),
      thumbnail(nullptr),
      recordBlocks_(nullptr) {}

// Whatever the document owns has to be freed in CloseDxf, as nothing more is released here.
PemdraAPI::~PemdraAPI() { CloseDxf(); }

// The function is handed over when a read starts, so it has to be set before the open call.
// CloseDxf leaves it in place for the next read.
void PemdraAPI::SetProgressCallback(ProgressFunction fn) { progress = fn; }

namespace {

bool HasDwgExtension(const char* path) {
    const size_t length = path ? std::strlen(path) : 0;
    // The length test comes first because length - 4 would wrap around for a shorter path. A null
    // path has length 0 and answers false here.
    if (length < 4 || path[length - 4] != '.') return false;
    const char* extension = path + length - 3;
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    return std::tolower(static_cast<unsigned char>(extension[0])) == 'd' &&
           std::tolower(static_cast<unsigned char>(extension[1])) == 'w' &&
           std::tolower(static_cast<unsigned char>(extension[2])) == 'g';
}

}  // namespace

namespace {

// A DXF read from start to end: the reader lives as long as the read.
template <class Open>
int ReadDxf(PemdraAPI& document, DxfObjectMask mask, Open open) {
    // Reset before opening, so a failed open leaves a blank report and not the figures of the read
    // before.
    document.lastRead = PemdraReadReport();
    DxfDocumentReader reader(document, mask, document.progress);
    if (!open(reader)) return 0;
    const int result = reader.Read();
    // Copied whatever the result was, because the reader ends with this function.
    document.lastRead.binary = reader.File().binary;
    document.lastRead.pairCount = reader.File().pairCount;
    return result;
}

// The same for a DWG file.
template <class Open>
int ReadDwg(PemdraAPI& document, Open open) {
    document.lastRead = PemdraReadReport();
    DwgSections sections;
    if (!open(sections)) return 0;
    DwgReadContext read(document, sections, document.progress);
    const int result = DwgReadDocument(read, true);
    // The report is filled after a failed read too, which is when the place it stopped at matters.
    // The sections and the context are gone once this returns.
    document.lastRead.dwgVersion = sections.version;
    document.lastRead.dwgObjects = int32_t(sections.objects.size());
    document.lastRead.stoppedIn = read.stoppedIn;
    document.lastRead.stoppedAtObject = read.stoppedAtObject;
    return result;
}

}  // namespace

// Made on first use and shared by later reads until CloseDxf. Answers null when memory is short,
// and the next call tries again.
DxfRecordBlocks* PemdraAPI::RecordBlocks() {
    if (!recordBlocks_) recordBlocks_ = new (std::nothrow) DxfRecordBlocks;
    return recordBlocks_;
}

// Each read makes its entity records in the document's blocks (on the
// heap when not even those can be had).
int PemdraAPI::OpenDxf(const char* path, DxfObjectMask mask) {
    objectMask = mask;
    // Must stand before the read and last until it returns, since records are made during the
    // read.
    DxfRecordBlocks::Scope records(RecordBlocks());
    // Only the ending decides: "plan.DWG" is read as DWG, while "plan.dwg.bak" and a null path go
    // to the DXF reader. ReadDwg is not passed the mask, which is then found only in objectMask.
    if (HasDwgExtension(path)) return ReadDwg(*this, [path](DwgSections& reader) { return reader.Open(path); });
    return ReadDxf(*this, mask, [path](DxfDocumentReader& reader) { return reader.Open(path); });
}

int PemdraAPI::OpenDxfMemory(std::span<const unsigned char> data, DxfObjectMask mask) {
    objectMask = mask;
    DxfRecordBlocks::Scope records(RecordBlocks());
    return ReadDxf(*this, mask, [data](DxfDocumentReader& reader) { return reader.OpenMemory(data); });
}

int PemdraAPI::OpenDwgMemory(std::span<const unsigned char> data, DxfObjectMask mask) {
    objectMask = mask;
    DxfRecordBlocks::Scope records(RecordBlocks());
    return ReadDwg(*this, [data](DwgSections& reader) { return reader.OpenMemory(data); });
}

// Leaves the document ready for another open. The lists are emptied before the record blocks are
// deleted, because their records may live in those blocks. lastRead, objectMask and progress keep
// their values.
void PemdraAPI::CloseDxf() {
    delete header;
    header = nullptr;
    // A list added to the class has to be named here too, or its pointers would outlive the record
    // blocks.
    for (OCObjectList* list : {&classes, &tableAppid, &tableDimstyle, &tableLtype, &tableLayer, &tableStyle, &tableUcs,
                               &tableView, &tableVport, &tableBlock, &blocks, &objectMlinestyle}) {
        DeleteRecords(*list);
    }
    delete thumbnail;
    thumbnail = nullptr;
    skippedEntities.clear();
    // Every record that lived in the blocks is gone.
    delete recordBlocks_;
    // Null makes a second close harmless, such as the destructor's after an explicit one, and lets
    // the next read make new blocks.
    recordBlocks_ = nullptr;
}

DxfClass* PemdraAPI::FindClass(const char* name) { return FindByName(classes, name, &DxfClass::recordName); }

// Defines the lookup by name and by handle for one table kind. The search runs on the base
// DxfTable, whose fields it compares, and the result is cast down unchecked, so each kind must be
// paired with its own list.
#define PEMDRA_FIND_TABLE(Kind, list)                                                                 \
    DxfTable##Kind* PemdraAPI::FindTable##Kind(const char* name) {                                    \
        return static_cast<DxfTable##Kind*>(FindByName<DxfTable>(list, name, &DxfTable::name));       \
    }                                                                                                 \
    DxfTable##Kind* PemdraAPI::FindTable##Kind(unsigned handle) {                                     \
        return static_cast<DxfTable##Kind*>(FindByHandle<DxfTable>(list, handle, &DxfTable::handle)); \
    }

PEMDRA_FIND_TABLE(Appid, tableAppid)
PEMDRA_FIND_TABLE(Block, tableBlock)
PEMDRA_FIND_TABLE(Dimstyle, tableDimstyle)
PEMDRA_FIND_TABLE(Layer, tableLayer)
PEMDRA_FIND_TABLE(Ltype, tableLtype)
PEMDRA_FIND_TABLE(Style, tableStyle)
PEMDRA_FIND_TABLE(Ucs, tableUcs)
PEMDRA_FIND_TABLE(View, tableView)
PEMDRA_FIND_TABLE(Vport, tableVport)
#undef PEMDRA_FIND_TABLE

DxfEntityBlock* PemdraAPI::FindBlock(const char* name) { return FindByName(blocks, name, &DxfEntityBlock::name); }

// Compares the blocks' own handles only; FindEntity also looks at the entities inside them.
DxfEntityBlock* PemdraAPI::FindBlock(unsigned handle) {
    for (int i = 0; i < blocks.count; ++i) {
        DxfEntityBlock* block = At<DxfEntityBlock>(blocks, i);
        if (block->handle == handle) return block;
    }
    return nullptr;
}

DxfObjectMlinestyle* PemdraAPI::FindObjectMlinestyle(const char* name) {
    return FindByName(objectMlinestyle, name, &DxfObjectMlinestyle::name);
}

DxfObjectMlinestyle* PemdraAPI::FindObjectMlinestyle(unsigned handle) {
    for (int i = 0; i < objectMlinestyle.count; ++i) {
        auto* style = At<DxfObjectMlinestyle>(objectMlinestyle, i);
        if (style->handle == handle) return style;
    }
    return nullptr;
}

// Walks the whole document in the worst case. Blocks count as entities here, so a block's handle
// finds the block itself.
DxfEntity* PemdraAPI::FindEntity(unsigned handle) {
    DxfEntity* found = nullptr;
    ForEachEntity(*this, [&](DxfEntity* e) {
        if (e->handle == handle) found = e;
        // False ends the walk, so the first match in walk order is the answer.
        return found == nullptr;
    });
    return found;
}

// Keeps one tally per name as cut to the field's size, so names that differ only beyond the cut
// share a count.
void PemdraAPI::NoteSkippedEntity(const char* name) {
    char cut[sizeof(DxfSkippedKind::name)] = {};
    std::snprintf(cut, sizeof cut, "%s", name ? name : "");
    for (DxfSkippedKind& kind : skippedEntities) {
        if (std::strcmp(kind.name, cut) == 0) {
            // The count stays at its maximum instead of overflowing.
            if (kind.count < INT32_MAX) ++kind.count;
            return;
        }
    }
    // With the list full, a new name adds to the last entry, whose count may then cover several
    // kinds under one name.
    if (skippedEntities.size() >= DxfSkippedKindsMax) {
        if (skippedEntities.back().count < INT32_MAX) ++skippedEntities.back().count;
        return;
    }
    DxfSkippedKind kind = {};
    std::memcpy(kind.name, cut, sizeof cut);
    kind.count = 1;
    // A tally the memory cannot hold is not kept; the read goes on.
    try {
        skippedEntities.push_back(kind);
    } catch (const std::bad_alloc&) {}
}
