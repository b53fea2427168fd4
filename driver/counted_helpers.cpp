/*
 * Thin wrappers over counted objects, vertex sets and rendition colours, which spare callers from
 * reaching into the framework's data themselves. A linestrip's connectivity is changed only after
 * the writable step.
 */
#include "counted_helpers.h"

void AddCountedRef(HT_Counted* object) {
    if (object) object->retain();
}

void ReleaseCounted(HT_Counted* object) {
    if (object) object->release();
}

uint32_t NextHeidiObjectId(Heidi_Global& heidi) { return heidi.new_id(); }

const std::vector<int32_t>& VertexSetConnectivity(const HT_Vertex_Set_Data* data) { return data->connectivity; }

bool VertexSetIsNatural(const HT_Vertex_Set_Data* data) { return data->natural; }

bool MakeGeometryWritable(HT_Linestrip& linestrip) {
    if (!linestrip.data) return false;
    return HT_Make_Writable(linestrip.data) != nullptr;
}

// Without the writable step, other holders of shared data would see the new connectivity too. On
// false the connectivity is left as it was.
bool LinestripMakeNatural(HT_Linestrip& linestrip) {
    if (!MakeGeometryWritable(linestrip)) return false;
    linestrip.data->set_natural_connectivity(HT_LINESTRIP_CONNECTIVITY);
    return true;
}

HT_RGB32 RenditionDrawingColor(const HT_Rendition& rendition) { return rendition.data->color->drawing; }

HT_RGB32 RenditionContrastColor(const HT_Rendition& rendition) { return rendition.data->color->contrast; }
