// The walk over every entity record of a document in its lookup order:
// each block, then each entity of its list, an INSERT's ATTRIBs and a
// POLYLINE's VERTEXes right after their owner.
#pragma once

#include "dxf_entity_block.h"
#include "dxf_entity_polyline.h"
#include "pemdra_document.h"

// visit answers false to stop the walk.
template <class Visit>
void ForEachEntity(PemdraAPI& document, Visit visit) {
    for (int b = 0; b < document.blocks.count; ++b) {
        auto* block = static_cast<DxfEntityBlock*>(document.blocks.items[b]);
        if (!visit(static_cast<DxfEntity*>(block))) return;
        for (int i = 0; i < block->entities.count; ++i) {
            auto* entity = static_cast<DxfEntity*>(block->entities.items[i]);
            if (!visit(entity)) return;
            const OCObjectList* owned = nullptr;
            if (entity->type == DxfEntityTypeInsert) owned = &static_cast<DxfEntityInsert*>(entity)->attributes;
            if (entity->type == DxfEntityTypePolyline) owned = &static_cast<DxfEntityPolyline*>(entity)->vertices;
            for (int k = 0; owned && k < owned->count; ++k) {
                if (!visit(static_cast<DxfEntity*>(owned->items[k]))) return;
            }
        }
    }
}
