// Where a read's memory goes: a DXF (text or binary) or DWG drawing opened
// as a document through PemdraAPI::OpenDxf, in a process of its own, with
// the heap counted (heap_peak.cpp) and the record blocks the library maps
// outside it beside it. Printed: the heap in use after the read and at its
// peak, and those blocks; the entity records (their number, their bytes as
// this build lays them out with the allocator's own bytes beside each,
// and as the 32-bit build lays them out); the strings they own (linetype,
// layer and layout names, their blocks counted once however many records
// share them); what else the document holds; the peak resident memory of
// the read; and the floor the record model sets by itself, on 64 and 32 bits,
// against the goal of a peak within twice the file.
//   reader_memory_bench <file> ...
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <unordered_set>

#include "child_run.h"
#include "dxf_entity.h"
#include "dxf_entity_block.h"
#include "dxf_entity_curve.h"
#include "dxf_entity_dimension.h"
#include "dxf_entity_embedded.h"
#include "dxf_entity_hatch.h"
#include "dxf_entity_line.h"
#include "dxf_entity_polyline.h"
#include "dxf_entity_text.h"
#include "dxf_entity_viewport.h"
#include "dxf_record_blocks.h"
#include "heap_peak.h"
#include "oc_string.h"
#include "pemdra_document.h"

namespace {

// Each entity type's record: its size in this build and in the 32-bit
// build (the sizes its compiler gives, as the 32-bit layout checks pin
// the common part at 176 bytes).
struct RecordSize {
    int type;
    size_t here, bits32;
};
constexpr RecordSize RecordSizes[] = {
    {DxfEntityType3Dface, sizeof(DxfEntity3Dface), 312},
    {DxfEntityType3Dsolid, sizeof(DxfEntity3Dsolid), 192},
    {DxfEntityTypeAcadProxy, sizeof(DxfEntityAcadProxy), 232},
    {DxfEntityTypeArc, sizeof(DxfEntityArc), 232},
    {DxfEntityTypeArcalignedtext, sizeof(DxfEntityArcalignedtext), 400},
    {DxfEntityTypeAttdef, sizeof(DxfEntityAttdef), 368},
    {DxfEntityTypeAttrib, sizeof(DxfEntityAttrib), 352},
    {DxfEntityTypeBlock, sizeof(DxfEntityBlock), 304},
    {DxfEntityTypeBody, sizeof(DxfEntityBody), 192},
    {DxfEntityTypeCircle, sizeof(DxfEntityCircle), 216},
    {DxfEntityTypeDimension, sizeof(DxfEntityDimension), 576},
    {DxfEntityTypeEllipse, sizeof(DxfEntityEllipse), 264},
    {DxfEntityTypeHatch, sizeof(DxfEntityHatch), 312},
    {DxfEntityTypeImage, sizeof(DxfEntityImage), 344},
    {DxfEntityTypeInsert, sizeof(DxfEntityInsert), 328},
    {DxfEntityTypeLeader, sizeof(DxfEntityLeader), 400},
    {DxfEntityTypeLine, sizeof(DxfEntityLine), 240},
    {DxfEntityTypeLWpolyline, sizeof(DxfEntityLWpolyline), 208},
    {DxfEntityTypeMline, sizeof(DxfEntityMline), 288},
    {DxfEntityTypeMtext, sizeof(DxfEntityMtext), 344},
    {DxfEntityTypeOleframe, sizeof(DxfEntityOleframe), 192},
    {DxfEntityTypeOle2frame, sizeof(DxfEntityOle2frame), 280},
    {DxfEntityTypePoint, sizeof(DxfEntityPoint), 216},
    {DxfEntityTypePolyline, sizeof(DxfEntityPolyline), 280},
    {DxfEntityTypeRay, sizeof(DxfEntityRay), 240},
    {DxfEntityTypeRegion, sizeof(DxfEntityRegion), 192},
    {DxfEntityTypeRtext, sizeof(DxfEntityRtext), 264},
    {DxfEntityTypeShape, sizeof(DxfEntityShape), 264},
    {DxfEntityTypeSolid, sizeof(DxfEntitySolid), 304},
    {DxfEntityTypeSpline, sizeof(DxfEntitySpline), 312},
    {DxfEntityTypeText, sizeof(DxfEntityText), 328},
    {DxfEntityTypeTolerance, sizeof(DxfEntityTolerance), 320},
    {DxfEntityTypeTrace, sizeof(DxfEntityTrace), 304},
    {DxfEntityTypeVertex, sizeof(DxfEntityVertex), 264},
    {DxfEntityTypeViewport, sizeof(DxfEntityViewport), 656},
    {DxfEntityTypeXline, sizeof(DxfEntityXline), 240},
};

const RecordSize* SizeOf(int type) {
    for (const RecordSize& size : RecordSizes)
        if (size.type == type) return &size;
    return nullptr;
}

struct Tally {
    int64_t records = 0, vertices = 0;
    size_t bytes = 0, blocks = 0, bytes32 = 0;  // blocks: what each record takes in the document's blocks
    int64_t strings = 0, shared = 0;            // string fields holding a text; of them, reading a shared one
    size_t stringBytes = 0;                     // their own blocks, each counted once
    std::unordered_set<const void*> stringBlocks;

    void String(const OCString& s) {
        if (!s.buffer) return;
        ++strings;
        // A shared text (capacity 0) lies in the library, not on the heap.
        if (s.capacity == 0) ++shared;
        else if (stringBlocks.insert(s.buffer).second) stringBytes += malloc_usable_size(s.buffer);
    }
    void Record(const DxfEntity& e) {
        const RecordSize* size = SizeOf(e.type);
        ++records;
        vertices += e.type == DxfEntityTypeVertex ? 1 : 0;
        bytes += size ? size->here : sizeof(DxfEntity);
        bytes32 += size ? size->bits32 : 176;
        // A read's records lie in the document's blocks, each after a word
        // of its own and aligned to 16 bytes (dxf_record_blocks.cpp).
        blocks += (8 + (size ? size->here : sizeof(DxfEntity)) + 15) / 16 * 16;
        String(e.linetype);
        String(e.layer);
        String(e.layout);
        if (e.type == DxfEntityTypePolyline) Walk(static_cast<const DxfEntityPolyline&>(e).vertices);
        if (e.type == DxfEntityTypeInsert) Walk(static_cast<const DxfEntityInsert&>(e).attributes);
    }
    void Walk(const OCObjectList& list) {
        for (int i = 0; i < list.count; ++i) Record(*static_cast<const DxfEntity*>(list.items[i]));
    }
};

// The heap in use at each step of the read the progress reports.
constexpr int MostSteps = 16;
double stepFraction[MostSteps];
size_t stepLive[MostSteps], stepPeak[MostSteps];
int steps = 0;

void Step(double fraction) {
    if (steps > 0 && stepFraction[steps - 1] == fraction) return;
    if (steps == MostSteps) steps = MostSteps - 1;
    stepFraction[steps] = fraction;
    stepLive[steps] = HeapLiveBytes() + DxfRecordBlocks::MappedBytes();
    stepPeak[steps] = HeapPeakBytes() + DxfRecordBlocks::MappedBytes();
    ++steps;
}

double Mb(double bytes) { return bytes / 1e6; }

int Measure(const char* path, double fileBytes) {
    ResetHeapPeak();
    const size_t before = HeapLiveBytes() + DxfRecordBlocks::MappedBytes();
    PemdraAPI document;
    document.SetProgressCallback(Step);
    if (document.OpenDxf(path, ~DxfObjectMask(0)) != 1) {
        std::printf("  the read failed\n");
        std::fflush(stdout);
        return 1;
    }
    // The record blocks mapped outside the heap only grow during a read:
    // those held at its end were all held at the heap's peak or after it,
    // so the peak below may count some of them early, never leave one out.
    const size_t mapped = DxfRecordBlocks::MappedBytes();
    const size_t live = HeapLiveBytes() + mapped - before, peak = HeapPeakBytes() + mapped - before;
    // The resident peak of the read, before the tally below takes memory
    // of its own.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double resident = double(usage.ru_maxrss) * 1024.0;
    Tally tally;
    for (int b = 0; b < document.blocks.count; ++b) {
        const auto* block = static_cast<const DxfEntityBlock*>(document.blocks.items[b]);
        tally.Record(*block);
        tally.Walk(block->entities);
    }
    std::printf("  peak resident %.1f MB: %.2f x the file (goal: 2 or less)\n", Mb(resident), resident / fileBytes);
    std::printf(
        "  heap and mapped record blocks after the read %.1f MB (%.1f MB of blocks), at the heap's peak "
        "%.1f MB (%.2f x the file)\n",
        Mb(double(live)), Mb(double(mapped)), Mb(double(peak)), double(peak) / fileBytes);
    std::printf("  heap and mapped blocks in use as the read went (fraction: in use, peak so far):");
    for (int i = 0; i < steps; ++i)
        std::printf(" %.2f: %.0f, %.0f MB;", stepFraction[i], Mb(double(stepLive[i] - before)),
                    Mb(double(stepPeak[i] - before)));
    std::printf("\n");
    std::printf(
        "  entity records %lld (%lld VERTEX): %.1f MB laid out here, %.1f MB as the document's blocks hold them; "
        "%.1f MB on 32 bits\n",
        static_cast<long long>(tally.records), static_cast<long long>(tally.vertices), Mb(double(tally.bytes)),
        Mb(double(tally.blocks)), Mb(double(tally.bytes32)));
    std::printf("  their strings: %lld fields holding a text, %lld of them a shared one; %zu blocks, %.1f MB\n",
                static_cast<long long>(tally.strings), static_cast<long long>(tally.shared), tally.stringBlocks.size(),
                Mb(double(tally.stringBytes)));
    const double rest = double(live) - double(tally.blocks) - double(tally.stringBytes);
    std::printf("  the rest of the document (tables, arrays the records own, lists): %.1f MB\n", Mb(rest));
    std::printf(
        "  floor of the record model (the records alone): %.2f x the file here, %.2f x on 32 bits "
        "(goal: a peak within 2 x)\n",
        double(tally.bytes) / fileBytes, double(tally.bytes32) / fileBytes);
    std::fflush(stdout);  // the child ends without flushing
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: reader_memory_bench <file> ...\n");
        return 2;
    }
    if (!HeapCounted()) std::printf("reader_memory_bench: the heap is not counted in this build\n");
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const char* path = argv[i];
        const double megabytes = FileMegabytes(path);
        if (megabytes <= 0) {
            std::fprintf(stderr, "reader_memory_bench: cannot open %s\n", path);
            status = 1;
            continue;
        }
        std::printf("file: %s, %.1f MB\n", path, megabytes);
        const Run run = InChild([path, megabytes] { return Measure(path, megabytes * 1e6); });
        if (!run.ok) status = 1;
    }
    return status;
}
