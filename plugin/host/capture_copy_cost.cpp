/*
 * Estimates how many bytes capturing a block reference will take, before any copying. A reference
 * costs its number of cells times the cost of its block, and a block costs the sum of its
 * entities. An entity that is itself a reference leads back to ReferenceBytes, so the calculation
 * descends through nested blocks. Which entities count depends on the layers the sink holds at
 * that moment. Describe words the same reference for a message.
 */
#include "capture_copy_cost.h"

#include <memory>

#include "acdb_entities.h"
#include "capture_sink.h"

namespace {

// The cells of a reference: an array's rows times its columns, one for a
// plain reference.
uint64_t Cells(const AcDbBlockReference& reference) {
    // Both factors are widened before multiplying, so the product cannot overflow a narrower type;
    // 3 rows of 4 columns give 12.
    if (const auto* array = dynamic_cast<const AcDbMInsertBlock*>(&reference))
        return uint64_t(array->rows()) * uint64_t(array->columns());
    return 1;
}

// A record that cannot be opened or named yields an empty name, and Describe still returns a
// sentence.
std::string BlockName(const AcDbObjectId& block) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return "";
    AcDbObjectCloser close(record);
    char* name = nullptr;
    if (record->getName(name) != Acad::eOk) return "";
    // getName hands over an allocated string, which must go back through acdbFree; the returned
    // std::string is copied from it first.
    std::unique_ptr<char, void (*)(void*)> owned(name, acdbFree);
    return name;
}

}  // namespace

uint64_t CaptureCopyCost::ReferenceBytes(const AcDbBlockReference& reference) {
    return CopiesBytes(Cells(reference), BlockBytes(reference.blockTableRecord()));
}

std::string CaptureCopyCost::Describe(const AcDbBlockReference& reference) {
    const std::string block = "block \"" + BlockName(reference.blockTableRecord()) + "\"";
    const auto* array = dynamic_cast<const AcDbMInsertBlock*>(&reference);
    if (!array) return "a reference to " + block;
    return "an array of " + std::to_string(array->rows()) + " x " + std::to_string(array->columns()) + " copies of " +
           block;
}

// A block that cannot be opened counts as 0 bytes. The closer keeps the record open until the
// whole sum is done, nested blocks included.
uint64_t CaptureCopyCost::BlockBytes(const AcDbObjectId& block) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return 0;
    AcDbObjectCloser close(record);
    return blocks.Of(record, [this](const AcDbBlockTableRecord* r) {
        AcDbBlockTableRecordIterator* iterator = nullptr;
        r->newIterator(iterator);
        std::unique_ptr<AcDbBlockTableRecordIterator> owned(iterator);
        uint64_t total = 0;
        // A null iterator gives a total of 0. The step sits in the loop header, so an entity that
        // fails to open is skipped without stalling the walk.
        for (; iterator && !iterator->done(); iterator->step()) {
            AcDbEntity* entity = nullptr;
            if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
            AcDbObjectCloser closeEntity(entity);
            // The saturating sum keeps a huge total from wrapping round to a small one.
            total = SaturatingAdd(total, EntityBytes(*entity));
        }
        return total;
    });
}

uint64_t CaptureCopyCost::EntityBytes(const AcDbEntity& entity) {
    // The entities of a block are captured on their own layers, whatever
    // the layer of the reference that places them.
    if (const auto* reference = dynamic_cast<const AcDbBlockReference*>(&entity)) return ReferenceBytes(*reference);
    // Entities cost nothing when their layer is unknown to the sink, has no layer object or is
    // frozen. The others count a flat amount, one for lines and one for every other kind.
    const auto layer = sink->layers.find(entity.layerId());
    if (layer == sink->layers.end() || !layer->second.layer || layer->second.frozen) return 0;
    if (dynamic_cast<const AcDbLine*>(&entity)) return ShownLineBytes;
    return ShownVertexBytes;
}
