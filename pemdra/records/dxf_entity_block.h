// The block and the insert. A block is the container of the document:
// every entity lives in the entity list of one block, model space and paper
// space included. An INSERT places a block by name, with scale, rotation
// and a grid of copies, and owns the ATTRIB records that follow it.
#pragma once

#include <cstdint>

#include "dxf_entity.h"
#include "oc_object_list.h"

class PEMDRA_API DxfEntityBlock : public DxfEntity {
public:
    OCString xrefPath;           // 1: external reference path
    OCString name;               // 2: the name lookups use
    OCString name2;              // 3: the name's second copy, kept as read
    OCString description;        // 4
    OCPoint3D basePoint;         // 10/20/30
    int32_t flags;               // 70: block-type flags
    uint32_t blockHeaderHandle;  // filled by the DWG reader
    OCObjectList entities;       // owns its DxfEntity items, in file order

    DxfEntityBlock();
    ~DxfEntityBlock() override;
    // The BLOCK record only; its entities and the ENDBLK are the section
    // writer's.
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetEntity(DxfPair* pair) override;
};

class PEMDRA_API DxfEntityInsert : public DxfEntity {
public:
    OCString blockName;          // 2
    OCPoint3D insertionPoint;    // 10/20/30
    OCPoint3D scale;             // 41/42/43: (1, 1, 1) until the file says otherwise
    double columnSpacing;        // 44
    double rowSpacing;           // 45
    double rotation;             // 50, radians
    int32_t attributesFollow;    // 66: 1 when ATTRIBs up to a SEQEND follow
    int32_t columnCount;         // 70
    int32_t rowCount;            // 71
    OCObjectList attributes;     // owns its DxfEntityAttrib items, in file order
    uint32_t blockHeaderHandle;  // filled by the DWG reader
    DxfEntityBlock* block;       // not owned: the block named blockName

    DxfEntityInsert();
    ~DxfEntityInsert() override;
    // The common pairs, and 66 when it holds attributes, which the
    // document's writer writes after it, ended by a SEQEND.
    bool Write(DxfFile* file, unsigned version, int precision) override;
    bool GetEntity(DxfPair* pair) override;
};
