// The host's drawing database, as the plug-in reads it: object ids, objects
// opened for read or write and closed again with the host's result codes,
// the layer table and the block table with their records and iterators,
// and entities. A database is filled from code (AddLayer, AddBlock,
// AppendEntity): the tests build their drawings so, and a drawing reader
// fills one the same way.
//
// Every object belongs to its database and lives as long as it. Opening an
// object counts it as open until it is closed; OpenObjectCount tells how
// many are open, so a caller that leaves one open is seen. An object can
// be told to refuse being opened, as a damaged or locked object would.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "acge.h"
#include "acgi.h"

namespace Acad {
enum ErrorStatus : int32_t {
    eOk = 0,
    eNullObjectId = 5,
    eInvalidInput = 3,
    eKeyNotFound = 52,
    eWasOpenForWrite = 80,
    eWasOpenForRead = 81,
    eNotOpenForRead = 82,
    eWasNotOpenForWrite = 83,
    ePermanentlyErased = 85,
    eInvalidExtents = 138,
    eLockViolation = 200,
};
}  // namespace Acad

namespace AcDb {
enum OpenMode : uint32_t { kForRead = 0, kForWrite = 1, kForNotify = 2 };
}  // namespace AcDb

class AcDbObject;
class AcDbDatabase;

// Names the host's run-time classes: entities answer isA()->name().
class AcRxClass {
public:
    explicit AcRxClass(const char* name) : name_(name) {}
    const char* name() const { return name_; }

private:
    const char* name_;
};

// An object's identity in its database; the null id names nothing. Ids
// order by the order in which the database made their objects.
class AcDbObjectId {
public:
    static const AcDbObjectId kNull;

    AcDbObjectId() = default;
    explicit AcDbObjectId(AcDbObject* object) : object_(object) {}
    bool isNull() const { return object_ == nullptr; }
    AcDbObject* object() const { return object_; }
    uint64_t handle() const;
    bool operator==(const AcDbObjectId& id) const { return object_ == id.object_; }
    bool operator!=(const AcDbObjectId& id) const { return object_ != id.object_; }
    bool operator<(const AcDbObjectId& id) const { return handle() < id.handle(); }

private:
    AcDbObject* object_ = nullptr;
};

// The host's comparison of two ids, for ordered maps.
bool c5ObjIdIsLessThan(const AcDbObjectId& a, const AcDbObjectId& b);

// Frees what the host allocated for the caller (a record's name).
void acdbFree(void* memory);

class AcDbObject : public AcGiDrawable {
public:
    ~AcDbObject() override = default;
    AcDbObjectId objectId() const { return AcDbObjectId(const_cast<AcDbObject*>(this)); }
    AcDbDatabase* database() const { return database_; }
    uint64_t handle() const { return handle_; }
    Acad::ErrorStatus close();
    bool isReadEnabled() const { return readers_ > 0 || writer_; }
    bool isWriteEnabled() const { return writer_; }
    // A refusing object answers every open with eLockViolation.
    void setRefusesOpen(bool refuses) { refusesOpen_ = refuses; }

    uint32_t setAttributes(AcGiDrawableTraits* traits) override;
    bool worldDraw(AcGiWorldDraw* draw) override;
    void viewportDraw(AcGiViewportDraw* draw) override;

    // The database's side: opening for read or write.
    Acad::ErrorStatus open(AcDb::OpenMode mode);

private:
    friend class AcDbDatabase;
    AcDbDatabase* database_ = nullptr;
    uint64_t handle_ = 0;
    int32_t readers_ = 0;
    bool writer_ = false;
    bool refusesOpen_ = false;
};

// Closes an opened object when it goes, however the scope is left.
class AcDbObjectCloser {
public:
    explicit AcDbObjectCloser(AcDbObject* object) : object_(object) {}
    ~AcDbObjectCloser() {
        if (object_) object_->close();
    }
    AcDbObjectCloser(const AcDbObjectCloser&) = delete;
    AcDbObjectCloser& operator=(const AcDbObjectCloser&) = delete;

private:
    AcDbObject* object_;
};

// Opens the object of id: obj is set and eOk answered, or obj is null.
template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& obj, const AcDbObjectId& id, AcDb::OpenMode mode);

class AcDbExtents {
public:
    AcDbExtents() = default;
    AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max) : min_(min), max_(max), empty_(false) {}
    AcGePoint3d minPoint() const { return min_; }
    AcGePoint3d maxPoint() const { return max_; }
    bool isEmpty() const { return empty_; }
    void addPoint(const AcGePoint3d& p);
    void addExt(const AcDbExtents& e);

private:
    AcGePoint3d min_, max_;
    bool empty_ = true;
};

// A colour by index: 0 by block, 1 .. 255 the palette, 256 by layer.
class AcCmColor {
public:
    AcCmColor() = default;
    explicit AcCmColor(uint16_t index) : index_(index) {}
    uint16_t colorIndex() const { return index_; }
    void setColorIndex(uint16_t index) { index_ = index; }

private:
    uint16_t index_ = 256;
};

class AcDbEntity : public AcDbObject {
public:
    static AcRxClass* desc();
    AcRxClass* isA() const override { return desc(); }

    AcDbObjectId layerId() const { return layer_; }
    void setLayer(const AcDbObjectId& layer) { layer_ = layer; }
    uint16_t colorIndex() const { return colour_; }
    void setColorIndex(uint16_t index) { colour_ = index; }
    // The entity's thickness (extrusion along its normal), where it has one.
    double thickness() const { return thickness_; }
    void setThickness(double t) { thickness_ = t; }

    // Layer, colour and thickness through the traits' setters.
    uint32_t setAttributes(AcGiDrawableTraits* traits) override;
    // The box around the entity's geometry, in world coordinates; an entity
    // without geometry answers eInvalidExtents.
    virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;

private:
    AcDbObjectId layer_;
    uint16_t colour_ = 256;
    double thickness_ = 0.0;
};

// Sets up the traits of an entity as the host does before drawing it.
Acad::ErrorStatus acdbSetupDrawableTraits(AcDbEntity* entity, AcGiDrawableTraits* traits);

class AcDbSymbolTableRecord : public AcDbObject {
public:
    // A copy of the record's name, freed with acdbFree.
    Acad::ErrorStatus getName(char*& name) const;
    const std::string& name() const { return name_; }
    void setName(const char* name) { name_ = name; }
    // Makes getName fail, as an unreadable record would.
    void setNameUnreadable(bool unreadable) { nameUnreadable_ = unreadable; }

private:
    std::string name_;
    bool nameUnreadable_ = false;
};

class AcDbLayerTableRecord : public AcDbSymbolTableRecord {
public:
    static AcRxClass* desc();
    AcRxClass* isA() const override { return desc(); }
    AcCmColor color() const { return colour_; }
    void setColor(const AcCmColor& c) { colour_ = c; }
    bool isFrozen() const { return frozen_; }
    void setIsFrozen(bool f) { frozen_ = f; }
    bool isOff() const { return off_; }
    void setIsOff(bool o) { off_ = o; }

private:
    AcCmColor colour_{7};
    bool frozen_ = false, off_ = false;
};

class AcDbBlockTableRecord;

// Walks the entities of a block in the order they were appended.
class AcDbBlockTableRecordIterator {
public:
    explicit AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record) : record_(record) {}
    void start() { index_ = 0; }
    bool done() const;
    void step() { ++index_; }
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;

private:
    const AcDbBlockTableRecord* record_;
    size_t index_ = 0;
};

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
public:
    static AcRxClass* desc();
    AcRxClass* isA() const override { return desc(); }
    AcGePoint3d origin() const { return origin_; }
    void setOrigin(const AcGePoint3d& o) { origin_ = o; }
    // A new iterator at the first entity, deleted by the caller.
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator) const;
    const std::vector<AcDbEntity*>& entities() const { return entities_; }

private:
    friend class AcDbDatabase;
    AcGePoint3d origin_;
    std::vector<AcDbEntity*> entities_;
};

// Walks a table's records in the order they were added, deleted ones left
// out.
template <typename Record>
class AcDbSymbolTableIterator {
public:
    explicit AcDbSymbolTableIterator(const std::vector<Record*>* records) : records_(records) {}
    void start() { index_ = 0; }
    bool done() const { return index_ >= records_->size(); }
    void step() { ++index_; }
    Acad::ErrorStatus getRecord(Record*& record, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;

private:
    const std::vector<Record*>* records_;
    size_t index_ = 0;
};

using AcDbLayerTableIterator = AcDbSymbolTableIterator<AcDbLayerTableRecord>;
using AcDbBlockTableIterator = AcDbSymbolTableIterator<AcDbBlockTableRecord>;

template <typename Record>
class AcDbSymbolTable : public AcDbObject {
public:
    using Iterator = AcDbSymbolTableIterator<Record>;
    // A new iterator, deleted by the caller.
    Acad::ErrorStatus newIterator(Iterator*& iterator, bool atBeginning = true, bool skipDeleted = true) const;
    // The record of that name (compared without regard to case, as the
    // host compares symbol names), opened.
    Acad::ErrorStatus getAt(const char* name, Record*& record, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getAt(const char* name, AcDbObjectId& id) const;
    bool has(const char* name) const;
    const std::vector<Record*>& records() const { return records_; }

private:
    friend class AcDbDatabase;
    std::vector<Record*> records_;
};

class AcDbLayerTable : public AcDbSymbolTable<AcDbLayerTableRecord> {
public:
    static AcRxClass* desc();
    AcRxClass* isA() const override { return desc(); }
};

class AcDbBlockTable : public AcDbSymbolTable<AcDbBlockTableRecord> {
public:
    static AcRxClass* desc();
    AcRxClass* isA() const override { return desc(); }
};

extern const char* const ACDB_MODEL_SPACE;  // "*Model_Space"

// A drawing's own view as its viewport record keeps it: the target, the
// direction from the target towards the eye (its length is the eye's
// distance in a perspective view), the centre of the view in display
// coordinates (relative to the target, turned with the twist), the height
// of the view and its width over height, the lens length in millimetres
// and the twist about the line of sight (radians, counter-clockwise).
struct AcDbActiveViewport {
    AcGePoint3d target;
    AcGeVector3d direction{0, 0, 1};
    AcGePoint2d centre;
    double height = 1.0, aspect = 1.0, lens = 50.0, twist = 0.0;
    bool perspective = false;
};

class AcDbDatabase {
public:
    // A new database holds layer "0" (white) and the blocks "*Model_Space"
    // and "*Paper_Space".
    AcDbDatabase();
    ~AcDbDatabase();
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode);
    Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode);
    AcDbObjectId layerTableId() const { return layers_->objectId(); }
    AcDbObjectId blockTableId() const { return blocks_->objectId(); }

    // Header values.
    AcGePoint3d extmin() const { return extMin; }
    AcGePoint3d extmax() const { return extMax; }
    AcGePoint3d extMin{1e20, 1e20, 1e20}, extMax{-1e20, -1e20, -1e20};
    // The view the drawing was saved with: the "*ACTIVE" record of its
    // viewport table, when its file has one.
    std::optional<AcDbActiveViewport> activeViewport;

    // Filling the database from code. A name already in the table answers
    // the record that has it.
    AcDbObjectId AddLayer(const char* name, uint16_t colourIndex = 7, bool frozen = false, bool off = false);
    AcDbObjectId AddBlock(const char* name, const AcGePoint3d& origin = AcGePoint3d::kOrigin);
    // Appends the entity, which the database then owns, to the block; on
    // layer "0" when it names no layer. The null id when the block is not
    // one of this database's.
    AcDbObjectId AppendEntity(const AcDbObjectId& block, AcDbEntity* entity);
    AcDbObjectId AppendEntity(AcDbEntity* entity);  // to model space
    AcDbObjectId LayerId(const char* name) const;
    AcDbObjectId BlockId(const char* name) const;
    AcDbObjectId ModelSpaceId() const { return AcDbObjectId(modelSpace_); }

    // Objects opened and not closed yet.
    int32_t OpenObjectCount() const { return openCount_; }

    // The extents of each block measured in the walk over the drawing
    // under way, in the block's own coordinates, by block record: a block
    // is measured once a walk however often it is placed, so measuring
    // costs the stored entities, not their expansion. Opening and closing
    // the model space starts and ends a walk, and clears them.
    std::unordered_map<const AcDbObject*, AcDbExtents> blockExtents;

private:
    friend class AcDbObject;
    void Adopt(AcDbObject* object);
    std::vector<std::unique_ptr<AcDbObject>> objects_;
    AcDbLayerTable* layers_ = nullptr;
    AcDbBlockTable* blocks_ = nullptr;
    AcDbObject* modelSpace_ = nullptr;
    uint64_t nextHandle_ = 1;
    int32_t openCount_ = 0;
};

// --- templates ---

template <typename T>
Acad::ErrorStatus acdbOpenObject(T*& obj, const AcDbObjectId& id, AcDb::OpenMode mode) {
    obj = nullptr;
    if (id.isNull()) return Acad::eNullObjectId;
    T* typed = dynamic_cast<T*>(id.object());
    if (!typed) return Acad::eInvalidInput;
    Acad::ErrorStatus status = typed->open(mode);
    if (status == Acad::eOk) obj = typed;
    return status;
}

template <typename Record>
Acad::ErrorStatus AcDbSymbolTableIterator<Record>::getRecord(Record*& record, AcDb::OpenMode mode) const {
    record = nullptr;
    if (done()) return Acad::eInvalidInput;
    return acdbOpenObject(record, (*records_)[index_]->objectId(), mode);
}

template <typename Record>
Acad::ErrorStatus AcDbSymbolTableIterator<Record>::getRecordId(AcDbObjectId& id) const {
    if (done()) return Acad::eInvalidInput;
    id = (*records_)[index_]->objectId();
    return Acad::eOk;
}

template <typename Record>
Acad::ErrorStatus AcDbSymbolTable<Record>::newIterator(Iterator*& iterator, bool, bool) const {
    iterator = new Iterator(&records_);
    return Acad::eOk;
}

bool SymbolNamesEqual(const std::string& a, const char* b);

template <typename Record>
Acad::ErrorStatus AcDbSymbolTable<Record>::getAt(const char* name, AcDbObjectId& id) const {
    id = AcDbObjectId::kNull;
    if (!name) return Acad::eInvalidInput;
    for (Record* r : records_) {
        if (SymbolNamesEqual(r->name(), name)) {
            id = r->objectId();
            return Acad::eOk;
        }
    }
    return Acad::eKeyNotFound;
}

template <typename Record>
Acad::ErrorStatus AcDbSymbolTable<Record>::getAt(const char* name, Record*& record, AcDb::OpenMode mode) const {
    record = nullptr;
    AcDbObjectId id;
    Acad::ErrorStatus status = getAt(name, id);
    return status == Acad::eOk ? acdbOpenObject(record, id, mode) : status;
}

template <typename Record>
bool AcDbSymbolTable<Record>::has(const char* name) const {
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}
