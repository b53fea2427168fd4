/*
 * Walks a host database for one capture: the layer table goes to the sink first, then the
 * model-space block goes to the geometry, which draws its entities. The constructor ties draws,
 * geometry, context and traits together by plain pointers, so all of them must outlive the walks.
 * Counting is a separate walk that draws nothing; it has to come before the drawing walks, because
 * the progress percentage is reckoned from its total.
 */
#include "capture_driver.h"

#include <memory>

#include "acdb.h"
#include "capture_draws.h"
#include "capture_geometry.h"
#include "capture_sink.h"

CaptureError::CaptureError(const char* message) {
    if (message) text = std::make_shared<const std::string>(message);
}

namespace {

// The block table and its model-space record, opened for read; both are
// closed again before a failure is thrown.
AcDbBlockTableRecord* OpenModelSpace(AcDbDatabase* database, AcDbBlockTable*& table) {
    if (database->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) {
        throw CaptureError("Impossible d'ouvrir la table des entités");
    }
    AcDbBlockTableRecord* record = nullptr;
    if (table->getAt(ACDB_MODEL_SPACE, record, AcDb::kForRead) != Acad::eOk) {
        // Closed by hand, since the callers set up their closers only after this function has
        // returned.
        table->close();
        throw CaptureError("Impossible d'ouvrir le MODEL SPACE");
    }
    return record;
}

}  // namespace

CaptureDriver::CaptureDriver(CaptureContext* context, CaptureTraits* traits, CaptureWorldDraw* worldDraw,
                             CaptureViewportDraw* viewportDraw, CaptureGeometry* geometry)
    : context(context), worldDraw(worldDraw), viewportDraw(viewportDraw), geometry(geometry), traits(traits) {
    worldDraw->SetContext(context);
    worldDraw->SetGeometry(geometry);
    worldDraw->SetTraits(traits);
    viewportDraw->SetContext(context);
    viewportDraw->SetGeometry(geometry);
    viewportDraw->SetTraits(traits);
    geometry->SetDraws(worldDraw, viewportDraw);
    wired = 1;
}

void CaptureDriver::CaptureAll(AcDbDatabase* database) {
    CaptureLayers(database);
    CaptureModelSpace(database);
}

void CaptureDriver::CaptureLayers(AcDbDatabase* database) {
    AcDbLayerTable* table = nullptr;
    if (database->getSymbolTable(table, AcDb::kForRead) != Acad::eOk) {
        throw CaptureError("Impossible d'ouvrir la table de layer");
    }
    AcDbObjectCloser closeTable(table);
    AcDbLayerTableIterator* iterator = nullptr;
    table->newIterator(iterator, true, true);
    // The caller owns the iterator that the table hands out. If none was made, the loop below is
    // simply empty.
    std::unique_ptr<AcDbLayerTableIterator> owned(iterator);
    for (; iterator && !iterator->done(); iterator->step()) {
        AcDbLayerTableRecord* record = nullptr;
        if (iterator->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
        AcDbObjectCloser closeRecord(record);
        char* name = nullptr;
        if (record->getName(name) != Acad::eOk) continue;
        // The name is the host's allocation, so it goes back through acdbFree and not delete.
        std::unique_ptr<char, void (*)(void*)> ownedName(name, acdbFree);
        // The last two flags run opposite ways: a frozen layer gives 1 in the first, a layer that
        // is off gives 0 in the second.
        traits->sink->DefineLayer(name, record->color().colorIndex(), record->objectId(), record->isFrozen() ? 1 : 0,
                                  record->isOff() ? 0 : 1);
    }
}

void CaptureDriver::CaptureModelSpace(AcDbDatabase* database) {
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* modelSpace = OpenModelSpace(database, table);
    AcDbObjectCloser closeTable(table);
    // Has to come before the walk, so that its first entity shows the bar even at an unchanged
    // percentage.
    geometry->RestartProgress();
    geometry->DrawBlock(modelSpace);  // closes the record
}

void CaptureDriver::CountModelSpace(AcDbDatabase* database) {
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* modelSpace = OpenModelSpace(database, table);
    AcDbObjectCloser closeTable(table), closeModelSpace(modelSpace);
    AcDbBlockTableRecordIterator* iterator = nullptr;
    modelSpace->newIterator(iterator);
    std::unique_ptr<AcDbBlockTableRecordIterator> owned(iterator);
    for (; iterator && !iterator->done(); iterator->step()) {
        AcDbEntity* entity = nullptr;
        if (iterator->getEntity(entity, AcDb::kForRead) != Acad::eOk) continue;
        // Entities that fail to open are not counted, just as DrawBlock passes over them.
        ++traits->sink->total;
        entity->close();
    }
}
