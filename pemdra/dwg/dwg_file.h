// DwgFile: a DWG drawing of versions AC1012 to AC1015 (R13 to R2000) read
// into a PemdraAPI document. It holds the whole file in memory, reads the
// file header with its section locators, and from there the sections,
// each through a DwgBitReader bounded by the section's own extent. Every
// locator, size and offset the file gives is checked against the file
// before it is used, and the check values the format carries are
// compared: a file that fails either is reported as damaged.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "dwg_bit_reader.h"
#include "dxf_file.h"
#include "oc_object_list.h"
#include "oc_string.h"
#include "pemdra_api.h"

class DxfEntity;
class DxfEntityBlock;
class DxfHeader;
class DxfTable;
class DxfTableAppid;
class DxfTableDimstyle;
class DxfTableLayer;
class DxfTableLtype;
class DxfTableStyle;
class DxfTableUcs;
class DxfTableView;
class DxfTableVport;
class DwgOwners;
class PemdraAPI;

// One locator record of the file header: 0 the header variables, 1 the
// classes, 2 the object map; others are kept and not read.
struct DwgSectionLocator {
    int number;
    int32_t seeker;  // offset in the file
    int32_t size;    // length in bytes
};

// One object the object map lists: its handle, where it starts in the
// file, its type, and the extent of its data (after its size, before its
// check value).
struct DwgObjectEntry {
    uint32_t handle;
    int32_t offset;
    int32_t dataStart;
    int32_t dataSize;
    int16_t type;
};

// One class of the classes section; objects of type 500 + n are of the
// class at index n.
struct DwgClassEntry {
    OCString applicationName;
    OCString className;
    OCString recordName;
    int wasProxy;
    int itemClass;  // 0x1F2 for a class of entities, 0x1F3 of other objects
};

// The records the entity readers fill, and their work record.
class DxfEntity3Dface;
class DxfEntityAcis;
class DxfEntityArc;
class DxfEntityAttdef;
class DxfEntityAttrib;
class DxfEntityCircle;
class DxfEntityDimension;
class DxfEntityEllipse;
class DxfEntityImage;
class DxfEntityInsert;
class DxfEntityLeader;
class DxfEntityLine;
class DxfEntityLWpolyline;
class DxfEntityMline;
class DxfEntityMtext;
class DxfEntityPoint;
class DxfEntityPolyline;
class DxfEntityRay;
class DxfEntityShape;
class DxfEntitySolid;
class DxfEntitySpline;
class DxfEntityText;
class DxfEntityTolerance;
class DxfEntityTrace;
class DxfEntityVertex;
class DxfEntityViewport;
class DxfEntityXline;
class DxfPair;
struct DwgEntityCommon;

class PEMDRA_API DwgFile {
public:
    int version;  // 12 (AC1012, AC1013), 14 (AC1014), 15 (AC1015); 0 before reading
    std::vector<DwgSectionLocator> locators;
    std::vector<DwgClassEntry> classes;
    // The objects in map order; a handle listed twice is kept once, at its
    // first place.
    std::vector<DwgObjectEntry> objects;
    OCString fileName;
    ProgressFunction progress;
    // The viewport-entity headers (owned DxfTable records): a VIEWPORT
    // entity names its header, whose name gives the viewport's status.
    OCObjectList viewportHeaders;
    // Where a read that failed stopped: the part of the file it was
    // reading ("the object map"), and in the objects, the index in map
    // order of the object that could not be read (-1 elsewhere). Null
    // after a read that succeeded.
    const char* stoppedIn;
    int32_t stoppedAtObject;

    DwgFile();
    virtual ~DwgFile();
    DwgFile(const DwgFile&) = delete;
    DwgFile& operator=(const DwgFile&) = delete;

    // The whole file into memory; false when it cannot be opened or read.
    bool Open(const char* path);
    bool OpenMemory(std::span<const unsigned char> data);
    void Close();
    // Reads the open file into the document: 1 when it was read, 3 when
    // its version is not one of R13 to R2000 (the document's $ACADVER
    // then holds the six characters found), 0 when it is short or
    // damaged. What was read before a failure stays in the document.
    int ReadDwg(PemdraAPI* document, bool full);
    // After a read of 1: every reference by handle (else by name) turned
    // into a pointer to the record it names, tables first. A reference
    // that names nothing, or a record of another kind, stays null.
    void MatchTablesPointers();
    void MatchEntitiesPointers();

private:
    int ReadSections(PemdraAPI* document, bool full);
    void Report(double fraction) const;
    // 1 read, 0 short or damaged, 3 a version not read here.
    int GetFileHeader();
    // The header-variables section into the document's header record;
    // true without one.
    bool GetAcadHeader();
    // The first locator of that number, or null.
    const DwgSectionLocator* FindSection(int number) const;
    // A section framed as sentinel, size, data, check value: its data,
    // checked against the locator's extent and its check value; false
    // when the frame does not fit or the check value differs.
    bool SectionData(const DwgSectionLocator& locator, std::span<const unsigned char>* data) const;
    // The reader over a section's checked data: 1, 0 when the section is
    // damaged, 2 when the file has no section of that number.
    int OpenSection(int number, DwgBitReader* in) const;
    void ReadHeaderVariables(DwgBitReader& in, DxfHeader& h);
    bool GetClasses();
    // The object map, each offset checked against the file; then each
    // object's frame: its size against the file, its check value, and
    // its type read within its own data.
    bool GetObjectMap();
    bool GetObjectFrame(DwgObjectEntry* entry) const;
    // The block headers among the objects, into the document's blocks:
    // the first walk, so that the second finds every owner.
    bool GetBlockHeaders();
    // A reader over an object's own data, its type read: false when even
    // the type does not read.
    bool OpenObject(const DwgObjectEntry& entry, DwgBitReader* in) const;
    OCString BlockEntityName(uint32_t handle);
    // The second walk: every other object read into its record and
    // placed, progress reported after each object.
    bool GetObjects();
    bool GetObjectA(const DwgObjectEntry& entry, DwgOwners& owners);
    // The classes section's records copied into the document's classes.
    bool CopyClasses();
    // The blocks "*PAPER_SPACE" and "*MODEL_SPACE", which the block
    // headers of those names fill and entities without an owner go to.
    bool MakeSpaceBlocks();
    bool GetObjectStart(DwgBitReader& in, uint32_t* handle, int32_t* reactors, int32_t* handleBits);
    bool GetTableCommonData(DwgBitReader& in, DxfTable* record, int32_t* reactors, int32_t* handleBits);
    bool SkipCommonHandles(DwgBitReader& in, uint32_t handle, int32_t reactors, int32_t handleBits);
    bool SkipCommonHandlesBefore(DwgBitReader& in, uint32_t handle, int32_t reactors, int32_t handleBits, int others);
    bool GetTableLayer(DwgBitReader& in, DxfTableLayer* layer);
    bool GetLayerControl(DwgBitReader& in);
    bool PlaceLayer(DxfTableLayer* layer);
    bool GetTableLtype(DwgBitReader& in, DxfTableLtype* ltype);
    bool GetTableStyle(DwgBitReader& in, DxfTableStyle* style);
    bool GetBlockHeader(DwgBitReader& in, DxfEntityBlock* block);
    bool GetTableAppid(DwgBitReader& in, DxfTableAppid* appid);
    bool GetTableUcs(DwgBitReader& in, DxfTableUcs* ucs);
    bool GetTableView(DwgBitReader& in, DxfTableView* view);
    bool GetTableVport(DwgBitReader& in, DxfTableVport* vport);
    bool GetTableDimstyle(DwgBitReader& in, DxfTableDimstyle* dimstyle);
    bool GetViewportEntityHeader(DwgBitReader& in);
    // The entity readers as the object walk calls them; a subclass may
    // stand in for them to run the walk over records built in code.
    virtual int ReadEntityObject(DwgBitReader& in, const DwgObjectEntry& entry, DxfEntity** entity);
    void NoteSkippedEntity(const DwgObjectEntry& entry);
    // An entity object (its type read, the reader standing after it) made
    // into a new record of its kind: 1 with *entity set and owned by the
    // caller, 2 for a type not read as an entity (skipped), 0 when the
    // read failed. The BLOCK entity (type 4) comes back as its block
    // record for the caller to merge with the block its header made.
    int GetEntityObject(DwgBitReader& in, const DwgObjectEntry& entry, DxfEntity** entity);

    // The entity readers: each reads the common data, its own fields and
    // the common handle references of one entity object into the record
    // given, true when every read succeeded. The reader is bounded by the
    // object's data; counts from the file are checked against the bits
    // the object has left before anything is allocated.
    friend class DwgEntityProbe;  // the tests' way to read one object
    // The DWG type an entity object is read as: its own, or for a class
    // type the fixed type of the class's record name; -1 for none.
    int EntityObjectType(const DwgObjectEntry& entry) const;
    bool GetEntityCommonData(DwgBitReader& in, DxfEntity* entity, DwgEntityCommon* common);
    bool GetEntityCommonHandles(DwgBitReader& in, DxfEntity* entity, const DwgEntityCommon& common);
    bool GetEntityLine(DwgBitReader& in, DxfEntityLine* line);
    bool GetEntityArc(DwgBitReader& in, DxfEntityArc* arc);
    bool GetEntityCircle(DwgBitReader& in, DxfEntityCircle* circle);
    bool GetEntityPoint(DwgBitReader& in, DxfEntityPoint* point);
    bool GetEntityEllipse(DwgBitReader& in, DxfEntityEllipse* ellipse);
    bool GetEntityRay(DwgBitReader& in, DxfEntityRay* ray);
    bool GetEntityXline(DwgBitReader& in, DxfEntityXline* xline);
    bool GetEntitySolid(DwgBitReader& in, DxfEntitySolid* solid);
    bool GetEntityTrace(DwgBitReader& in, DxfEntityTrace* trace);
    bool GetEntity3Dface(DwgBitReader& in, DxfEntity3Dface* face);
    bool GetEntityInsert(DwgBitReader& in, DxfEntityInsert* insert, bool minsert);
    bool GetEntityBlock(DwgBitReader& in, DxfEntityBlock* block);
    // 3DSOLID, BODY and REGION alike.
    bool GetEntityAcis(DwgBitReader& in, DxfEntityAcis* solid);
    bool GetEntityText(DwgBitReader& in, DxfEntityText* text);
    bool GetEntityAttrib(DwgBitReader& in, DxfEntityAttrib* attrib);
    bool GetEntityAttdef(DwgBitReader& in, DxfEntityAttdef* attdef);
    bool GetEntityMtext(DwgBitReader& in, DxfEntityMtext* mtext);
    bool GetEntityShape(DwgBitReader& in, DxfEntityShape* shape);
    // kind 1 to 7: ordinate, linear, aligned, angular 3-point, angular
    // 2-line, radius, diameter.
    bool GetEntityDimension(DwgBitReader& in, DxfEntityDimension* dimension, int kind);
    bool GetEntityLeader(DwgBitReader& in, DxfEntityLeader* leader);
    bool GetEntityTolerance(DwgBitReader& in, DxfEntityTolerance* tolerance);
    // kind 1 2D, 2 3D, 3 polyface mesh, 4 polygon mesh.
    bool GetEntityPolyline(DwgBitReader& in, DxfEntityPolyline* polyline, int kind);
    // kind 1 2D, 2 3D, 3 mesh, 4 polyface, 5 polyface face.
    bool GetEntityVertex(DwgBitReader& in, DxfEntityVertex* vertex, int kind);
    bool GetEntityLWpolyline(DwgBitReader& in, DxfEntityLWpolyline* polyline);
    bool GetEntitySpline(DwgBitReader& in, DxfEntitySpline* spline);
    bool GetEntityMline(DwgBitReader& in, DxfEntityMline* mline);
    bool GetEntityImage(DwgBitReader& in, DxfEntityImage* image);
    bool GetEntityViewport(DwgBitReader& in, DxfEntityViewport* viewport);
    // One item of a viewport's "ACAD" extended data, taken by its place
    // in the MVIEW group: true when the item was taken.
    static bool GetEntityViewportEx(DxfEntityViewport* viewport, const DxfPair* item, int* state, bool* collecting);

    std::vector<unsigned char> image_;
    // The extended data of the object being read: the block of the "ACAD"
    // application (none when the object has none), or its last block when
    // the drawing lists no APPID "ACAD".
    std::vector<unsigned char> xdata_;
    uint32_t acadApplication_;  // the handle of the APPID "ACAD"; 0 before it is found
    // Finds acadApplication_ among the APPID objects.
    void FindAcadApplication();
    bool open_;
    PemdraAPI* document_;
};
