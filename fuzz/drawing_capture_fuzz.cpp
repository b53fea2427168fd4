// Fuzz target: a drawing opened from bytes held in memory into the host's
// database, as the host stand-in opens a file, then captured natively into
// a scene, as the plug-in captures the host's drawing.
//
// Input that starts with "AC10" is read as a DWG file, any other as DXF
// (dxf_fuzz_input.h: a leading B makes it binary). The capture must answer
// success or failure, leave no object of the drawing open and build a
// scene that holds every rule of the scene validator. Its work and memory
// are bounded by the capture's load budget, set low here so that a drawing
// whose blocks run away costs milliseconds (every entity the file holds
// draws a bounded amount, 512 segments a curve at most, and measuring costs
// the stored entities). Seeds are the test corpus's smaller DXF and DWG
// drawings and its damaged ones.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "acdb.h"
#include "acut.h"
#include "drawing_record.h"
#include "dxf_drawing.h"
#include "dxf_fuzz_input.h"
#include "load_budget.h"
#include "progress_bar.h"
#include "scene_validator.h"
#include "view_document.h"

// The capture's progress bar runs unpaced and its budget is 1 MB: the
// fuzzer runs captures by the thousand.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetProgressPacing(false);
    SetLoadBudget(uint64_t(1) << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto input = std::span<const unsigned char>(data, size);
    const bool dwg = size >= 4 && std::memcmp(data, "AC10", 4) == 0;
    const std::vector<unsigned char> bytes =
        dwg ? std::vector<unsigned char>(input.begin(), input.end()) : DxfFuzzBytes(input);
    std::string error;
    auto db = OpenDrawingBytes(bytes, dwg, &error);
    if (!db) return 0;
    {
        DrawingRecord record;
        const int captured = record.Capture(db.get(), "fuzz.dwg", 1);
        if (captured != 0 && captured != 1) __builtin_trap();
        SceneFault fault;
        if (!ValidateScene(*record.scene, &fault)) {
            std::fprintf(stderr, "The captured scene breaks a rule: %s\n", fault.text);
            __builtin_trap();
        }
    }
    if (db->OpenObjectCount() != 0) __builtin_trap();
    acutClearCommandLine();  // the host's command line keeps what it was told
    return 0;
}
