// PemdraAPI: one drawing read from a DXF file (text or binary) and held in
// memory: the header, the classes, the nine symbol tables, the blocks
// that own every entity (model space and paper space included), the
// MLINESTYLE objects and the preview image. It opens and closes the
// drawing, looks records up by name and by handle, and writes the
// drawing back as DXF.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "oc_object_list.h"
#include "pemdra_api.h"
#include "pemdra_progress.h"
#include "pemdra_read_report.h"

class DxfClass;
class DxfEntity;
class DxfEntityBlock;
class DxfHeader;
class DxfObjectMlinestyle;
class DxfRecordBlocks;
class DxfTable;
class DxfTableAppid;
class DxfTableBlock;
class DxfTableDimstyle;
class DxfTableLayer;
class DxfTableLtype;
class DxfTableStyle;
class DxfTableUcs;
class DxfTableView;
class DxfTableVport;
class DxfThumbnailimage;

// What a DXF read keeps, one bit per kind: symbol tables at their table
// type + 3, entities at DxfEntityMaskBit, MLINESTYLE objects at 56, the
// preview image at 60. A kind whose bit is clear is read through and
// dropped.
typedef uint64_t DxfObjectMask;

inline constexpr int DxfMaskBitBlock = 23;
inline constexpr int DxfMaskBitMlinestyle = 56;
inline constexpr int DxfMaskBitThumbnail = 60;

// Entities the read passed over, having no record of their kind: the
// kind's name (cut to 31 characters) and how many.
struct DxfSkippedKind {
    char name[32];
    int32_t count;
};

// At most this many kinds are named; entities of further kinds count
// under the last one.
inline constexpr size_t DxfSkippedKindsMax = 64;

// A document reads each file through a reader of its own, made for that
// read and gone with it, so that documents read at once on several threads
// share nothing; the records it holds are reached from one thread at a
// time.
class PEMDRA_API PemdraAPI {
public:
    DxfObjectMask objectMask;
    ProgressFunction progress;      // told the fraction of each read, or null
    PemdraReadReport lastRead;      // what the last open found of its file
    DxfHeader* header;              // owned; null until a file has been opened
    OCObjectList classes;           // DxfClass
    OCObjectList tableAppid;        // DxfTableAppid
    OCObjectList tableDimstyle;     // DxfTableDimstyle
    OCObjectList tableLtype;        // DxfTableLtype
    OCObjectList tableLayer;        // DxfTableLayer
    OCObjectList tableStyle;        // DxfTableStyle
    OCObjectList tableUcs;          // DxfTableUcs
    OCObjectList tableView;         // DxfTableView
    OCObjectList tableVport;        // DxfTableVport
    OCObjectList tableBlock;        // DxfTableBlock
    OCObjectList blocks;            // DxfEntityBlock, each owning its entities
    OCObjectList objectMlinestyle;  // DxfObjectMlinestyle
    DxfThumbnailimage* thumbnail;   // owned; null unless read
    std::vector<DxfSkippedKind> skippedEntities;

    PemdraAPI();
    virtual ~PemdraAPI();
    PemdraAPI(const PemdraAPI&) = delete;
    PemdraAPI& operator=(const PemdraAPI&) = delete;

    void SetProgressCallback(ProgressFunction fn);
    // Reads the file into the document: 1 when the whole file up to its
    // "0 EOF" was read; 0 when it cannot be opened, a pair cannot be read,
    // the file ends early, or its counts announce more than it can hold.
    // On 0 the document keeps what was read, linked. Meant for an empty
    // document: call CloseDxf before reading another file into it.
    int OpenDxf(const char* path, DxfObjectMask objectMask);
    // The same on bytes held by the caller.
    int OpenDxfMemory(std::span<const unsigned char> data, DxfObjectMask objectMask);
    // A DWG file of R13 to R2000 (OpenDxf on a path ending in .dwg, in any
    // case, comes here): 1 when read, 3 for a version not read here, 0 for
    // a short or damaged file, the document keeping what was read.
    int OpenDwgMemory(std::span<const unsigned char> data, DxfObjectMask objectMask);
    void CloseDxf();
    // Writes the document as DXF; true when the whole file was written.
    bool SaveDxf(const char* path, int version, bool binary, int precision, unsigned firstHandle);

    // The first match in list order, or null; names compare exactly.
    DxfClass* FindClass(const char* name);
    DxfTableAppid* FindTableAppid(const char* name);
    DxfTableAppid* FindTableAppid(unsigned handle);
    DxfTableBlock* FindTableBlock(const char* name);
    DxfTableBlock* FindTableBlock(unsigned handle);
    DxfTableDimstyle* FindTableDimstyle(const char* name);
    DxfTableDimstyle* FindTableDimstyle(unsigned handle);
    DxfTableLayer* FindTableLayer(const char* name);
    DxfTableLayer* FindTableLayer(unsigned handle);
    DxfTableLtype* FindTableLtype(const char* name);
    DxfTableLtype* FindTableLtype(unsigned handle);
    DxfTableStyle* FindTableStyle(const char* name);
    DxfTableStyle* FindTableStyle(unsigned handle);
    DxfTableUcs* FindTableUcs(const char* name);
    DxfTableUcs* FindTableUcs(unsigned handle);
    DxfTableView* FindTableView(const char* name);
    DxfTableView* FindTableView(unsigned handle);
    DxfTableVport* FindTableVport(const char* name);
    DxfTableVport* FindTableVport(unsigned handle);
    DxfEntityBlock* FindBlock(const char* name);
    DxfEntityBlock* FindBlock(unsigned handle);
    DxfObjectMlinestyle* FindObjectMlinestyle(const char* name);
    DxfObjectMlinestyle* FindObjectMlinestyle(unsigned handle);
    // Every block, then its entities, an INSERT's ATTRIBs and a POLYLINE's
    // VERTEXes right after their owner.
    DxfEntity* FindEntity(unsigned handle);
    // One more entity of that kind read through (skippedEntities).
    void NoteSkippedEntity(const char* name);

private:
    // The blocks the entity records read into the document live in (made
    // by the first read, freed by CloseDxf after the records).
    DxfRecordBlocks* recordBlocks_;
    DxfRecordBlocks* RecordBlocks();
};
