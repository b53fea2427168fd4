// The document written back as DXF: header subset, classes, tables and
// blocks (model space and paper space among them, so there is no ENTITIES
// section), its progress told to the host callback that Dispatch keeps.
#include <cstdint>
#include <cstring>

#include "dxf_document_walk.h"
#include "dxf_entity_block.h"
#include "dxf_entity_polyline.h"
#include "dxf_file.h"
#include "dxf_header.h"
#include "dxf_object.h"
#include "dxf_table.h"
#include "filter_contract.h"
#include "pemdra_document.h"
#include "pemdra_host_callback.h"

namespace {

void ReportPercent(FilterHostCallback host, int percent) {
    if (!host) return;
    ProgressArgs args{percent};
    host(HostCbProgress, &args, 0);
}

// Counts the written objects and reports 50 to 100 percent as they go.
struct WriteProgress {
    FilterHostCallback host = PemdraHostCallback();
    int64_t total = 0;
    int64_t done = 0;
    void Step() {
        ++done;
        ReportPercent(host, total > 0 ? 50 + int(50 * done / total) : 100);
    }
};

struct TableOrder {
    const char* name;
    OCObjectList PemdraAPI::*list;
};

constexpr TableOrder Tables[] = {
    {"APPID", &PemdraAPI::tableAppid},       {"BLOCK_RECORD", &PemdraAPI::tableBlock},
    {"DIMSTYLE", &PemdraAPI::tableDimstyle}, {"LTYPE", &PemdraAPI::tableLtype},
    {"LAYER", &PemdraAPI::tableLayer},       {"STYLE", &PemdraAPI::tableStyle},
    {"UCS", &PemdraAPI::tableUcs},           {"VIEW", &PemdraAPI::tableView},
    {"VPORT", &PemdraAPI::tableVport},
};

// Handles for the records that have none (every record of a file that
// carries no handles, and the records the document made itself): a DXF
// handle is never 0, so each such record is written under a handle of its
// own, above every handle the document holds and every one the writer
// gives the TABLE headers. The record is left as it was.
class HandleSupply {
public:
    HandleSupply(PemdraAPI& document, unsigned firstHandle) : next_(firstHandle + 9) {
        ForEachEntity(document, [this](DxfEntity* e) {
            Raise(e->handle);
            if (e->type == DxfEntityTypeBlock) Raise(e->handle + 1);  // its ENDBLK
            return true;
        });
        for (const TableOrder& t : Tables) {
            const OCObjectList& list = document.*t.list;
            for (int i = 0; i < list.count; ++i) Raise(static_cast<DxfTable*>(list.items[i])->handle);
        }
    }

    // Writes the record under its handle, or under a fresh one (two for a
    // block, whose ENDBLK takes the next).
    template <class Record, class Write>
    bool WriteRecord(Record* record, int span, Write write) {
        const uint32_t kept = record->handle;
        if (kept == 0) {
            record->handle = next_;
            next_ += uint32_t(span);
        }
        const bool ok = write();
        record->handle = kept;
        return ok;
    }

private:
    void Raise(uint32_t handle) {
        if (handle >= next_) next_ = handle + 1;
    }

    uint32_t next_;
};

bool WriteBlockEnd(DxfFile& file, const DxfEntityBlock& block) {
    return file.WritePair(0, "ENDBLK") && file.WriteHex(5, block.handle + 1) && file.WritePair(100, "AcDbEntity") &&
           file.WritePair(8, block.layer.buffer ? block.layer.buffer : "") && file.WritePair(100, "AcDbBlockEnd");
}

// A POLYLINE is followed by its VERTEXes and an INSERT by its ATTRIBs,
// then the SEQEND that ends them, without which neither this library nor
// any other reader finds where they stop.
bool WriteOwned(DxfFile& file, HandleSupply& handles, const DxfEntity& owner, const OCObjectList& owned,
                unsigned version, int precision) {
    bool ok = true;
    for (int k = 0; ok && k < owned.count; ++k) {
        auto* item = static_cast<DxfEntity*>(owned.items[k]);
        ok = handles.WriteRecord(item, 1, [&] { return item->Write(&file, version, precision); });
    }
    DxfEntity seqend;
    seqend.layer = owner.layer;
    return ok && handles.WriteRecord(&seqend, 1, [&] {
        return file.WritePair(0, "SEQEND") && file.WriteHex(5, seqend.handle) && file.WritePair(100, "AcDbEntity") &&
               file.WritePair(8, seqend.layer.buffer ? seqend.layer.buffer : "");
    });
}

// What an entity owns and writes after itself: a POLYLINE's vertices, the
// attributes of an INSERT that has any; null for every other entity.
const OCObjectList* OwnedRecords(DxfEntity& entity) {
    if (entity.type == DxfEntityTypePolyline) return &static_cast<DxfEntityPolyline&>(entity).vertices;
    if (entity.type == DxfEntityTypeInsert) {
        const OCObjectList& attributes = static_cast<DxfEntityInsert&>(entity).attributes;
        return attributes.count > 0 ? &attributes : nullptr;
    }
    return nullptr;
}

// The $ACADVER of a file written as that version. Readers take the width
// of a binary file's group codes from $ACADVER (two bytes from AC1012 on),
// so a binary file states the version whose codes it uses.
const char* WrittenAcadver(int version) { return version >= 3 ? "AC1015" : version == 2 ? "AC1012" : "AC1009"; }

// Whether a header's $ACADVER tells readers the code width the file uses;
// without one they read one-byte codes.
bool StatesCodeWidth(const DxfHeader* header, bool twoByteCodes) {
    const char* declared = header && header->ACADVER.buffer ? header->ACADVER.buffer : "";
    if (!*declared) return !twoByteCodes;
    return (std::strcmp(declared, "AC1012") >= 0) == twoByteCodes;
}

// The HEADER section: the document's header, its $ACADVER made to state
// the code width of a binary file; a binary file of a document without a
// header gets a header of that one variable. The header is left as it was.
bool WriteHeaderSection(DxfFile& file, DxfHeader* header, int version, int precision) {
    const bool stated = !file.binary || StatesCodeWidth(header, file.twoByteCodes);
    if (!header && stated) return true;
    if (!(file.WritePair(0, "SECTION") && file.WritePair(2, "HEADER"))) return false;
    bool ok = true;
    if (header) {
        const OCString kept = header->ACADVER;
        if (!stated) header->ACADVER = WrittenAcadver(version);
        ok = header->Write(&file, unsigned(version), precision);
        header->ACADVER = kept;
    } else {
        ok = file.WritePair(9, "$ACADVER") && file.WritePair(1, WrittenAcadver(version));
    }
    return ok && file.WritePair(0, "ENDSEC");
}

}  // namespace

bool PemdraAPI::SaveDxf(const char* path, int version, bool binary, int precision, unsigned firstHandle) {
    WriteProgress progress;
    progress.total = classes.count + blocks.count;
    for (const TableOrder& t : Tables) progress.total += (this->*t.list).count;
    for (int b = 0; b < blocks.count; ++b)
        progress.total += static_cast<DxfEntityBlock*>(blocks.items[b])->entities.count;
    ReportPercent(progress.host, 0);
    DxfFile dxfFile;
    if (!dxfFile.Create(path, version, binary)) return false;
    HandleSupply handles(*this, firstHandle);
    const unsigned v = unsigned(version);
    bool ok = WriteHeaderSection(dxfFile, header, version, precision);
    if (ok && version >= 2 && classes.count > 0) {
        ok = dxfFile.WritePair(0, "SECTION") && dxfFile.WritePair(2, "CLASSES");
        for (int i = 0; ok && i < classes.count; ++i) {
            ok = static_cast<DxfClass*>(classes.items[i])->Write(&dxfFile, v, precision);
            progress.Step();
        }
        ok = ok && dxfFile.WritePair(0, "ENDSEC");
    }
    bool anyTable = false;
    for (const TableOrder& t : Tables) anyTable = anyTable || (this->*t.list).count > 0;
    if (ok && anyTable) {
        ok = dxfFile.WritePair(0, "SECTION") && dxfFile.WritePair(2, "TABLES");
        unsigned handle = firstHandle;
        for (const TableOrder& t : Tables) {
            const OCObjectList& list = this->*t.list;
            if (!ok || list.count == 0) continue;
            ok = dxfFile.WritePair(0, "TABLE") && dxfFile.WritePair(2, t.name) && dxfFile.WriteHex(5, handle++) &&
                 dxfFile.WritePair(100, "AcDbSymbolTable") && dxfFile.WriteInt(70, list.count);
            for (int i = 0; ok && i < list.count; ++i) {
                auto* record = static_cast<DxfTable*>(list.items[i]);
                ok = handles.WriteRecord(record, 1, [&] { return record->Write(&dxfFile, v, precision); });
                progress.Step();
            }
            ok = ok && dxfFile.WritePair(0, "ENDTAB");
        }
        ok = ok && dxfFile.WritePair(0, "ENDSEC");
    }
    if (ok && blocks.count > 0) {
        ok = dxfFile.WritePair(0, "SECTION") && dxfFile.WritePair(2, "BLOCKS");
        for (int b = 0; ok && b < blocks.count; ++b) {
            auto* block = static_cast<DxfEntityBlock*>(blocks.items[b]);
            ok = handles.WriteRecord(block, 2, [&] {
                bool written = block->Write(&dxfFile, v, precision);
                progress.Step();
                for (int i = 0; written && i < block->entities.count; ++i) {
                    auto* entity = static_cast<DxfEntity*>(block->entities.items[i]);
                    written = handles.WriteRecord(entity, 1, [&] { return entity->Write(&dxfFile, v, precision); });
                    if (const OCObjectList* owned = written ? OwnedRecords(*entity) : nullptr)
                        written = WriteOwned(dxfFile, handles, *entity, *owned, v, precision);
                    progress.Step();
                }
                return written && WriteBlockEnd(dxfFile, *block);
            });
        }
        ok = ok && dxfFile.WritePair(0, "ENDSEC");
    }
    ok = ok && dxfFile.WritePair(0, "EOF");
    if (ok) ReportPercent(progress.host, 100);
    dxfFile.Close();
    return ok;
}
