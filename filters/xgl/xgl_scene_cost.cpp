#include "xgl_scene_cost.h"

#include "layer.h"
#include "xgl_reference_index.h"

namespace {

bool IsCorner(int tag) { return tag == XglFv1 || tag == XglFv2 || tag == XglFv3 || tag == XglLv1 || tag == XglLv2; }

// Whether the tag name at text[at] is name (upper case), in any case, and
// ends there.
bool TagNamed(std::string_view text, size_t at, std::string_view name) {
    if (text.size() - at < name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if ((text[at + i] & ~0x20) != name[i]) return false;
    if (at + name.size() == text.size()) return true;
    const char after = text[at + name.size()];
    return !((after >= 'A' && after <= 'Z') || (after >= 'a' && after <= 'z') || (after >= '0' && after <= '9'));
}

}  // namespace

bool XglMayCopyMeshes(std::string_view text) {
    for (size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
        ++at;
        if (TagNamed(text, at, "MESHREF") || TagNamed(text, at, "OBJECTREF")) return true;
    }
    return false;
}

XglElement* XglObjectMesh(XglElement* object, XglReferenceIndex& index) {
    if (XglElement* mesh = object->FindChild(XglMesh)) return mesh;
    XglElement* meshRef = object->FindChild(XglMeshRef);
    return meshRef ? index.Resolve(meshRef) : nullptr;
}

bool XglSceneCost::Closed(XglElement* element) {
    const int tag = element->tag;
    if (tag == XglP || tag == XglL || tag == XglF) {
        if (Counts* counts = HolderCounts(element))
            ++(tag == XglP ? counts->vertices : tag == XglL ? counts->edges : counts->triangles);
    } else if (tag == XglObject || tag == XglObjectRef) {
        objects.push_back(element);
    } else if (tag == XglMesh) {
        meshes.try_emplace(element->position);
        // Its points, lines and faces are counted: the tree keeps the mesh
        // alone, unless an object inside it is still to find its own.
        const int64_t last = tree->LastPosition();
        if (last > element->position && (objects.empty() || objects.back()->position < element->position))
            tree->ReleaseDescendants(element, last);
    } else if (!element->parent && tag == XglWorld) {
        CountWorld();
    }
    return true;
}

// A point, line or face of a mesh, or of a patch of one, goes to the
// mesh's layer; so does a point in a corner of such a line or face.
XglSceneCost::Counts* XglSceneCost::HolderCounts(const XglElement* element) {
    const XglElement* holder = element->parent;
    if (element->tag == XglP && holder && IsCorner(holder->tag))
        holder = holder->parent && (holder->parent->tag == XglL || holder->parent->tag == XglF) ? holder->parent->parent
                                                                                                : nullptr;
    if (holder && holder->tag == XglPatch) holder = holder->parent;
    if (!holder || holder->tag != XglMesh) return nullptr;
    return &meshes[holder->position];
}

// Each object's mesh, and the object an OBJECTREF draws again, found as
// the emitter finds them once the text is read; a mesh's layer is made
// once and copied for each further use.
void XglSceneCost::CountWorld() {
    XglReferenceIndex index;
    std::unordered_map<int64_t, uint64_t> uses;
    for (XglElement* object : objects) {
        if (object->tag == XglObjectRef) {
            XglElement* target = index.Resolve(object);
            if (!target || XglEncloses(target, object)) continue;
            object = target;
        }
        if (const XglElement* mesh = XglObjectMesh(object, index)) ++uses[mesh->position];
    }
    for (const auto& [mesh, count] : uses) {
        const Counts& c = meshes[mesh];
        bytes = SaturatingAdd(bytes, SaturatingProduct(ShownRecordBytes(c.vertices, c.edges, c.triangles), count));
    }
}
