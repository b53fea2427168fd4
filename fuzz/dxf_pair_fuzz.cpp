// Fuzz target: the DXF pair reader, text and binary, on bytes held in
// memory, and the symbol-table and entity records fed what it reads.
//
// Input that starts with the letter B followed by other bytes is made a
// binary file (the sentinel is put before the rest), so that binary values
// are reached without the fuzzer having to find the sentinel; any other
// input is read as it is. Every
// pair goes to one record of each table kind and of each entity kind, and
// each record writes itself to a scratch file at the end: reading, the records' readers and
// their writers all meet what the file holds. Seed the corpus with DXF
// files (build/fuzz/corpus/dxf_pair_fuzz is filled from the test corpus).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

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
#include "dxf_file.h"
#include "dxf_fuzz_input.h"
#include "dxf_read_budget.h"
#include "dxf_table.h"
#include "dxf_table_dimstyle.h"
#include "dxf_table_view.h"
#include "fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto input = std::span<const unsigned char>(data, size);
    const std::vector<unsigned char> bytes = DxfFuzzBytes(input);

    std::unique_ptr<DxfTable> records[] = {
        std::make_unique<DxfTableAppid>(), std::make_unique<DxfTableBlock>(), std::make_unique<DxfTableDimstyle>(),
        std::make_unique<DxfTableLayer>(), std::make_unique<DxfTableLtype>(), std::make_unique<DxfTableStyle>(),
        std::make_unique<DxfTableUcs>(),   std::make_unique<DxfTableView>(),  std::make_unique<DxfTableVport>(),
    };
    std::unique_ptr<DxfEntity> entities[] = {
        std::make_unique<DxfEntity3Dface>(),    std::make_unique<DxfEntitySolid>(),
        std::make_unique<DxfEntityTrace>(),     std::make_unique<DxfEntityLine>(),
        std::make_unique<DxfEntityRay>(),       std::make_unique<DxfEntityXline>(),
        std::make_unique<DxfEntityPoint>(),     std::make_unique<DxfEntityArc>(),
        std::make_unique<DxfEntityCircle>(),    std::make_unique<DxfEntityEllipse>(),
        std::make_unique<DxfEntitySpline>(),    std::make_unique<DxfEntityPolyline>(),
        std::make_unique<DxfEntityVertex>(),    std::make_unique<DxfEntityLWpolyline>(),
        std::make_unique<DxfEntityMline>(),     std::make_unique<DxfEntityText>(),
        std::make_unique<DxfEntityMtext>(),     std::make_unique<DxfEntityAttdef>(),
        std::make_unique<DxfEntityAttrib>(),    std::make_unique<DxfEntityArcalignedtext>(),
        std::make_unique<DxfEntityRtext>(),     std::make_unique<DxfEntityShape>(),
        std::make_unique<DxfEntityBlock>(),     std::make_unique<DxfEntityInsert>(),
        std::make_unique<DxfEntityDimension>(), std::make_unique<DxfEntityLeader>(),
        std::make_unique<DxfEntityTolerance>(), std::make_unique<DxfEntityHatch>(),
        std::make_unique<DxfEntityViewport>(),  std::make_unique<DxfEntity3Dsolid>(),
        std::make_unique<DxfEntityBody>(),      std::make_unique<DxfEntityRegion>(),
        std::make_unique<DxfEntityImage>(),     std::make_unique<DxfEntityOleframe>(),
        std::make_unique<DxfEntityOle2frame>(), std::make_unique<DxfEntityAcadProxy>(),
    };
    DxfFile file;
    if (!file.OpenMemory(bytes)) return 0;
    // The records size their arrays within the read budget of a file of
    // these bytes, as in a document read: every pair reaches every record
    // here, so without it each count of the file (a spline's knots) would
    // remake a multiline's grid of its vertex and element counts in full.
    DxfReadBudget budget(bytes.size());
    DxfReadBudget::Scope charged(budget);
    DxfPair* pair = nullptr;
    while (file.GetNextPair(&pair)) {
        if (!pair) __builtin_trap();
        for (auto& record : records) record->GetTable(pair);
        for (auto& entity : entities) entity->GetEntity(pair);
    }
    file.Close();

    static const std::string scratch = FuzzScratchPath("dxf_pair_fuzz", ".dxf");
    for (bool binary : {false, true}) {
        DxfFile out;
        if (!out.Create(scratch.c_str(), 3, binary)) return 0;
        for (auto& record : records) record->Write(&out, 3, 6);
        for (auto& entity : entities) entity->Write(&out, 3, 6);
    }
    std::remove(scratch.c_str());
    return 0;
}
