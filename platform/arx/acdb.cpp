/*
 * Implements the drawing database: it makes and owns the layer table, the block table, their
 * records and the entities, and guards access to them by open and close. Tables, records and
 * entities are adopted by the database, which gives them a handle and frees them when it goes
 * itself. Callers reach them through ids or iterators, and pair each successful open with a close.
 * Those calls also keep the database's count of open objects and mark where a walk over model
 * space starts and ends.
 */
#include "acdb.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "acdb_entities.h"

const AcDbObjectId AcDbObjectId::kNull;
const char* const ACDB_MODEL_SPACE = "*Model_Space";

// The null id answers 0, below the first handle given out, 1, so it sorts before every adopted
// object.
uint64_t AcDbObjectId::handle() const { return object_ ? object_->handle() : 0; }

bool c5ObjIdIsLessThan(const AcDbObjectId& a, const AcDbObjectId& b) { return a < b; }

// Pairs with the malloc in getName; delete would not match it.
void acdbFree(void* memory) { std::free(memory); }

bool SymbolNamesEqual(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        // The casts matter: tolower is undefined for negative char values other than EOF, which
        // bytes above 127 can be where char is signed.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

void AcGiTextStyle::setFont(const char* typeface, bool bold, bool italic, int charset, int pitchAndFamily) {
    face = typeface ? typeface : "";
    bold_ = bold;
    italic_ = italic;
    charset_ = charset;
    pitch_ = pitchAndFamily;
}

AcDbObjectId AcGiSubEntityTraits::layerId() const { return AcDbObjectId::kNull; }
AcDbObjectId AcGiSubEntityTraits::lineTypeId() const { return AcDbObjectId::kNull; }
AcDbObjectId AcGiViewportDraw::viewportObjectId() const { return AcDbObjectId::kNull; }

void AcGiDrawableTraits::setupForEntity(AcDbEntity* entity) { acdbSetupDrawableTraits(entity, this); }

// --- objects ---

Acad::ErrorStatus AcDbObject::open(AcDb::OpenMode mode) {
    if (refusesOpen_) return Acad::eLockViolation;
    // Many readers or one writer: a writer shuts out every further open, and readers shut out a
    // writer. Modes other than kForWrite, kForNotify included, count as readers.
    if (writer_) return Acad::eWasOpenForWrite;
    if (mode == AcDb::kForWrite) {
        if (readers_ > 0) return Acad::eWasOpenForRead;
        writer_ = true;
    } else {
        ++readers_;
    }
    if (database_) {
        ++database_->openCount_;
        // The model space opened afresh starts a walk over the drawing.
        if (this == database_->modelSpace_ && readers_ + (writer_ ? 1 : 0) == 1) database_->blockExtents.clear();
    }
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close() {
    // open never lets readers and a writer coexist, so at most one of these two branches can
    // apply. With two readers, the first close leaves the object still open for read.
    if (readers_ > 0) {
        --readers_;
    } else if (writer_) {
        writer_ = false;
    } else {
        return Acad::eNotOpenForRead;
    }
    if (database_) {
        --database_->openCount_;
        // Only the last close ends the walk; while another reader remains, the measured extents
        // stay.
        if (!isReadEnabled() && this == database_->modelSpace_) database_->blockExtents.clear();
    }
    return Acad::eOk;
}

uint32_t AcDbObject::setAttributes(AcGiDrawableTraits*) { return 0; }
bool AcDbObject::worldDraw(AcGiWorldDraw*) { return true; }
void AcDbObject::viewportDraw(AcGiViewportDraw*) {}

void AcDbExtents::addPoint(const AcGePoint3d& p) {
    // The first point becomes both corners, so the default corners of an empty box never count as
    // geometry.
    if (empty_) {
        min_ = max_ = p;
        empty_ = false;
        return;
    }
    min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
    max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
}

void AcDbExtents::addExt(const AcDbExtents& e) {
    // An empty box has no real corners, and adding them would stretch this one to a point nobody
    // drew.
    if (e.empty_) return;
    addPoint(e.min_);
    addPoint(e.max_);
}

AcRxClass* AcDbEntity::desc() {
    static AcRxClass c("AcDbEntity");
    return &c;
}

uint32_t AcDbEntity::setAttributes(AcGiDrawableTraits* traits) {
    // The layer first: a colour by layer is the layer's.
    traits->setLayer(layer_);
    traits->setColor(colour_);
    traits->setThickness(thickness_);
    return 0;
}

Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents& extents) const {
    // The caller's box is emptied as well, so no earlier extents survive the failure.
    extents = AcDbExtents();
    return Acad::eInvalidExtents;
}

Acad::ErrorStatus acdbSetupDrawableTraits(AcDbEntity* entity, AcGiDrawableTraits* traits) {
    if (!entity || !traits) return Acad::eInvalidInput;
    entity->setAttributes(traits);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTableRecord::getName(char*& name) const {
    name = nullptr;
    if (nameUnreadable_) return Acad::eInvalidInput;
    // One byte more than the name's length, for the terminating zero that the copy below includes.
    name = static_cast<char*>(std::malloc(name_.size() + 1));
    if (!name) return Acad::eInvalidInput;
    std::memcpy(name, name_.c_str(), name_.size() + 1);
    return Acad::eOk;
}

AcRxClass* AcDbLayerTableRecord::desc() {
    static AcRxClass c("AcDbLayerTableRecord");
    return &c;
}

AcRxClass* AcDbBlockTableRecord::desc() {
    static AcRxClass c("AcDbBlockTableRecord");
    return &c;
}

AcRxClass* AcDbLayerTable::desc() {
    static AcRxClass c("AcDbLayerTable");
    return &c;
}

AcRxClass* AcDbBlockTable::desc() {
    static AcRxClass c("AcDbBlockTable");
    return &c;
}

bool AcDbBlockTableRecordIterator::done() const { return index_ >= record_->entities().size(); }

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode) const {
    entity = nullptr;
    if (done()) return Acad::eInvalidInput;
    // The record holds entities: opened as they are, without a cast.
    AcDbEntity* held = record_->entities()[index_];
    // A refused open leaves the entity null and the position unchanged; the caller steps on in
    // either case, and closes only what was opened.
    Acad::ErrorStatus status = held->open(mode);
    if (status == Acad::eOk) entity = held;
    return status;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
    if (done()) return Acad::eInvalidInput;
    id = record_->entities()[index_]->objectId();
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator) const {
    iterator = new AcDbBlockTableRecordIterator(this);
    return Acad::eOk;
}

// --- database ---

AcDbDatabase::AcDbDatabase() {
    // Both tables must exist before AddLayer and AddBlock, which search them first. The handles
    // follow this order: layer table 1, block table 2, layer "0" 3, model space 4, paper space 5.
    layers_ = new AcDbLayerTable();
    Adopt(layers_);
    blocks_ = new AcDbBlockTable();
    Adopt(blocks_);
    AddLayer("0", 7);
    modelSpace_ = AddBlock(ACDB_MODEL_SPACE).object();
    AddBlock("*Paper_Space");
}

AcDbDatabase::~AcDbDatabase() = default;

void AcDbDatabase::Adopt(AcDbObject* object) {
    object->database_ = this;
    // Handles only rise, which is what makes ids compare in order of creation.
    object->handle_ = nextHandle_++;
    // From here the database owns the object; the tables' and blocks' own lists hold plain
    // pointers to it.
    objects_.emplace_back(object);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) {
    return acdbOpenObject(table, layers_->objectId(), mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) {
    return acdbOpenObject(table, blocks_->objectId(), mode);
}

AcDbObjectId AcDbDatabase::AddLayer(const char* name, uint16_t colourIndex, bool frozen, bool off) {
    AcDbObjectId existing = LayerId(name);
    // An existing layer is returned unchanged: AddLayer("0", 1) answers the layer made with colour
    // 7 and drops the 1.
    if (!existing.isNull()) return existing;
    auto* record = new AcDbLayerTableRecord();
    record->setName(name);
    record->setColor(AcCmColor(colourIndex));
    record->setIsFrozen(frozen);
    record->setIsOff(off);
    Adopt(record);
    layers_->records_.push_back(record);
    return record->objectId();
}

AcDbObjectId AcDbDatabase::AddBlock(const char* name, const AcGePoint3d& origin) {
    AcDbObjectId existing = BlockId(name);
    // As with layers, a known name keeps its record, and the origin passed in is ignored.
    if (!existing.isNull()) return existing;
    auto* record = new AcDbBlockTableRecord();
    record->setName(name);
    record->setOrigin(origin);
    Adopt(record);
    blocks_->records_.push_back(record);
    return record->objectId();
}

AcDbObjectId AcDbDatabase::AppendEntity(const AcDbObjectId& block, AcDbEntity* entity) {
    // Gives null both for the null id and for an id of something other than a block record.
    auto* record = dynamic_cast<AcDbBlockTableRecord*>(block.object());
    if (!entity) return AcDbObjectId::kNull;
    if (!record || record->database() != this) {
        // The entity is taken over even when the block is refused, so the caller must not use or
        // delete it afterwards.
        delete entity;
        return AcDbObjectId::kNull;
    }
    if (entity->layerId().isNull()) entity->setLayer(LayerId("0"));
    Adopt(entity);
    record->entities_.push_back(entity);
    return entity->objectId();
}

AcDbObjectId AcDbDatabase::AppendEntity(AcDbEntity* entity) { return AppendEntity(ModelSpaceId(), entity); }

AcDbObjectId AcDbDatabase::LayerId(const char* name) const {
    AcDbObjectId id;
    // The status can be dropped: on a miss getAt leaves the id null, which is the answer for an
    // unknown name.
    layers_->getAt(name, id);
    return id;
}

AcDbObjectId AcDbDatabase::BlockId(const char* name) const {
    AcDbObjectId id;
    blocks_->getAt(name, id);
    return id;
}
