// The document written back as DXF: header subset, classes, tables and
// blocks (model space and paper space among them, so there is no ENTITIES
// section), its progress told to the host callback that Dispatch keeps.
#include <cstdint>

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

// A POLYLINE is followed by its VERTEXes and the SEQEND that ends them,
// without which neither this library nor any other reader finds where
// the vertices stop.
bool WriteVertices(DxfFile& file, HandleSupply& handles, DxfEntityPolyline& polyline, unsigned version, int precision) {
    bool ok = true;
    for (int k = 0; ok && k < polyline.vertices.count; ++k) {
        auto* vertex = static_cast<DxfEntity*>(polyline.vertices.items[k]);
        ok = handles.WriteRecord(vertex, 1, [&] { return vertex->Write(&file, version, precision); });
    }
    DxfEntity seqend;
    seqend.layer = polyline.layer;
    return ok && handles.WriteRecord(&seqend, 1, [&] {
        return file.WritePair(0, "SEQEND") && file.WriteHex(5, seqend.handle) && file.WritePair(100, "AcDbEntity") &&
               file.WritePair(8, seqend.layer.buffer ? seqend.layer.buffer : "");
    });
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
    bool ok = true;
    if (header) {
        ok = dxfFile.WritePair(0, "SECTION") && dxfFile.WritePair(2, "HEADER") &&
             header->Write(&dxfFile, v, precision) && dxfFile.WritePair(0, "ENDSEC");
    }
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
                    if (written && entity->type == DxfEntityTypePolyline)
                        written =
                            WriteVertices(dxfFile, handles, *static_cast<DxfEntityPolyline*>(entity), v, precision);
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
