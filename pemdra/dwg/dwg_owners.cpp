#include "dwg_owners.h"

#include "dxf_entity_block.h"
#include "dxf_entity_polyline.h"
#include "pemdra_document.h"

namespace {

// The space blocks' names, compared whole and in any letter case: a
// drawing writes "*Model_Space" where the document made "*MODEL_SPACE",
// while "*Paper_Space0" is a layout of its own.
bool IsSpace(const OCString& name, bool paper) {
    return name.buffer && name.CompareNoCase(paper ? "*PAPER_SPACE" : "*MODEL_SPACE") == 0;
}

// Placing an entity whose owner waits in a later object needs at most
// this many rounds: an entity in a POLYLINE or INSERT in a block.
constexpr int WaitingRounds = 3;

enum Placed { PlacedNone = -1, PlacedLater = 0, PlacedHere = 1, PlacedNoMemory = 2 };

}  // namespace

DwgOwners::DwgOwners(PemdraAPI& document) : document_(document), model_(nullptr), paper_(nullptr), dropped_(0) {
    for (int i = 0; i < document.blocks.count; ++i) {
        auto* block = static_cast<DxfEntityBlock*>(document.blocks.items[i]);
        blocks_.try_emplace(block->handle, block);
        if (block->blockHeaderHandle != 0) blockEntities_.try_emplace(block->blockHeaderHandle, block);
        if (!model_ && IsSpace(block->name, false)) model_ = block;
        if (!paper_ && IsSpace(block->name, true)) paper_ = block;
    }
}

DwgOwners::~DwgOwners() = default;

DxfEntityBlock* DwgOwners::SpaceBlock(bool paper) const { return paper ? paper_ : model_; }

bool DwgOwners::Append(DxfEntityBlock* block) {
    if (!document_.blocks.AddTail(block)) return false;
    blocks_.try_emplace(block->handle, block);
    return true;
}

void DwgOwners::Remember(DxfEntity* placed) {
    if (placed->type == DxfEntityTypePolyline) polylines_.try_emplace(placed->handle, placed);
    if (placed->type == DxfEntityTypeInsert) inserts_.try_emplace(placed->handle, placed);
}

int DwgOwners::TryPlace(DxfEntity* entity) {
    const uint32_t owner = entity->dwgOwnerHandle;
    OCObjectList* list = nullptr;
    if (entity->type == DxfEntityTypeVertex) {
        // A VERTEX belongs to the POLYLINE its owner handle names.
        if (owner == 0) return PlacedNone;
        const auto at = polylines_.find(owner);
        if (at == polylines_.end()) return PlacedLater;
        list = &static_cast<DxfEntityPolyline*>(at->second)->vertices;
    } else if (owner == 0) {
        DxfEntityBlock* space = SpaceBlock(entity->paperSpace == 1);
        if (!space) return PlacedNone;
        list = &space->entities;
    } else if (const auto insert = inserts_.find(owner);
               entity->type == DxfEntityTypeAttrib && insert != inserts_.end()) {
        list = &static_cast<DxfEntityInsert*>(insert->second)->attributes;
    } else if (const auto block = blocks_.find(owner); block != blocks_.end()) {
        list = &block->second->entities;
    } else {
        return PlacedLater;
    }
    return list->AddTail(entity) ? PlacedHere : PlacedNoMemory;
}

bool DwgOwners::Place(DxfEntity* entity) {
    std::unique_ptr<DxfEntity> held(entity);
    switch (TryPlace(entity)) {
    case PlacedHere:
        held.release();
        Remember(entity);
        return true;
    case PlacedLater: waiting_.push_back(std::move(held)); return true;
    case PlacedNone: ++dropped_; return true;
    default: return false;
    }
}

int DwgOwners::Finish() {
    const int before = dropped_;
    for (int round = 0; round < WaitingRounds && !waiting_.empty(); ++round) {
        std::vector<std::unique_ptr<DxfEntity>> still;
        for (std::unique_ptr<DxfEntity>& entity : waiting_) {
            if (TryPlace(entity.get()) == PlacedHere) {
                Remember(entity.release());
            } else {
                still.push_back(std::move(entity));
            }
        }
        const bool progressed = still.size() < waiting_.size();
        waiting_ = std::move(still);
        if (!progressed) break;
    }
    dropped_ += int(waiting_.size());
    waiting_.clear();
    return dropped_ - before;
}

bool DwgOwners::MergeBlock(DxfEntityBlock* block) {
    std::unique_ptr<DxfEntityBlock> held(block);
    DxfEntityBlock* found = nullptr;
    if (const auto at = blockEntities_.find(block->handle); at != blockEntities_.end()) found = at->second;
    const bool paper = IsSpace(block->name, true);
    const bool space = paper || IsSpace(block->name, false);
    if (!found && space) found = SpaceBlock(paper);
    if (!found) {
        if (!Append(block)) return false;
        held.release();
        return true;
    }
    if (space && found->handle == 0) {
        found->handle = block->handle;
        blocks_.try_emplace(found->handle, found);
    }
    found->paperSpace = block->paperSpace;
    found->color = block->color;
    found->linetypeScale = block->linetypeScale;
    found->visibility = block->visibility;
    // A space block keeps its space's name: its BLOCK entity gives the
    // spelling ("*Model_Space" for "*MODEL_SPACE") but not another name,
    // as when a drawing's paper-space header names a BLOCK entity
    // "*Paper_Space0", the name of a second layout.
    const bool spaceBlock = found == model_ || found == paper_;
    if (!spaceBlock || !found->name.buffer || !block->name.buffer ||
        found->name.CompareNoCase(block->name.buffer) == 0) {
        found->name = block->name;
        found->name2 = block->name2;
    }
    found->layerHandle = block->layerHandle;
    found->linetypeHandle = block->linetypeHandle;
    found->linetype = block->linetype;
    return true;
}
