// DwgOwners: where the entities of a DWG file go as its objects are read.
// A DWG names each entity's owner by handle: a block header for an entity
// of a block, a POLYLINE for a VERTEX, an INSERT for an ATTRIB; an entity
// without an owner handle lies in model space or paper space. Owners are
// found by handle and by kind, through indexes made once, so that placing
// an entity costs the same in a drawing of a million. An entity whose
// owner has not been read yet waits for it until the walk ends; one whose
// owner never comes, or whose handle names a record of another kind, is
// dropped, never placed in the wrong record.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pemdra_api.h"

class DxfEntity;
class DxfEntityBlock;
class PemdraAPI;

class PEMDRA_API DwgOwners {
public:
    // Indexes the document's blocks as the block headers made them.
    explicit DwgOwners(PemdraAPI& document);
    ~DwgOwners();
    DwgOwners(const DwgOwners&) = delete;
    DwgOwners& operator=(const DwgOwners&) = delete;

    // Takes the entity: placed in its owner, held until its owner is read,
    // or deleted when it can have none. False only when memory ran out
    // (the entity is then deleted too).
    bool Place(DxfEntity* entity);
    // Takes a BLOCK entity: the block its header made (found by the BLOCK
    // entity's handle, or for a space block by its name in any letter
    // case) takes its name, layer, linetype and colour, and the record is
    // deleted; a BLOCK no header names becomes a block of its own. False
    // only when memory ran out.
    bool MergeBlock(DxfEntityBlock* block);
    // The walk is over: the entities still waiting are placed where their
    // owners now are, or deleted. Returns how many were dropped.
    int Finish();
    // Entities dropped so far because they had no owner of their kind.
    int Dropped() const { return dropped_; }

private:
    // 1 placed, 0 its owner is not there (yet), -1 it can have none.
    int TryPlace(DxfEntity* entity);
    bool Append(DxfEntityBlock* block);
    void Remember(DxfEntity* placed);
    DxfEntityBlock* SpaceBlock(bool paper) const;

    PemdraAPI& document_;
    std::unordered_map<uint32_t, DxfEntityBlock*> blocks_;         // by block-header handle
    std::unordered_map<uint32_t, DxfEntityBlock*> blockEntities_;  // by BLOCK entity handle
    std::unordered_map<uint32_t, DxfEntity*> polylines_;
    std::unordered_map<uint32_t, DxfEntity*> inserts_;
    std::vector<std::unique_ptr<DxfEntity>> waiting_;
    DxfEntityBlock* model_;
    DxfEntityBlock* paper_;
    int dropped_;
};
