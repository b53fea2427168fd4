#include "xgl_emitter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "filter_memory_budget.h"
#include "layer.h"
#include "layer_list.h"
#include "view_document.h"
#include "view_update.h"
#include "xgl_matrix.h"
#include "xgl_numbers.h"
#include "xgl_scene_cost.h"

namespace {

// One colour channel, 0..1 to 0..255; a value out of range or not a
// number is held to the range.
uint32_t Channel(float c) {
    if (!(c > 0.0f)) return 0;
    if (c >= 1.0f) return 255;
    return uint32_t(c * 255.0f);
}

uint32_t PackColour(const float* rgb) { return Channel(rgb[0]) | Channel(rgb[1]) << 8 | Channel(rgb[2]) << 16; }

void Cross(const float* a, const float* b, float* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

void Normalise(float* v) {
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length != 0.0f && length != 1.0f && std::isfinite(length))
        for (int k = 0; k < 3; ++k) v[k] /= length;
}

}  // namespace

XglEmitter::XglEmitter(ViewDocument* document_, FilterHostCallback host_, XglTree* tree_, std::string_view text_,
                       uint64_t budget_, uint64_t held)
    : document(document_),
      host(host_),
      tree(tree_),
      text(text_),
      budget(budget_),
      budgetLeft(budget_ > held ? budget_ - held : 0) {}

std::string XglEmitter::LeftOut() const {
    if (objectsLeftOut == 0) return std::string();
    return "The scene was cut by the load budget: " + std::to_string(objectsLeftOut) +
           (objectsLeftOut == 1 ? " object" : " objects") + " from the one at byte " + std::to_string(firstLeftOut) +
           " on left out or drawn in part, their geometry taking more than the " +
           std::to_string(BudgetMegabytes(budget)) + " MB of memory an import may use.";
}

bool XglEmitter::Charge(uint64_t bytes) {
    if (!cut && bytes <= budgetLeft) {
        budgetLeft -= bytes;
        return true;
    }
    cut = true;
    return false;
}

void XglEmitter::LeaveOut(const XglElement* object) {
    if (objectsLeftOut++ == 0) firstLeftOut = object->position;
}

bool XglEmitter::Closed(XglElement* element) {
    const XglElement* root = tree->root;
    if (hostFailed || root->tag != XglWorld) return !hostFailed;
    index.OpenRoot(element == root ? nullptr : root);
    if (element->tag == XglObject || XglReferenceTarget(element->tag) != 0) ends.push_back({element, nullptr, 0});
    if (element->tag == XglMesh) meshEnds[element] = tree->LastPosition();
    if ((element->tag == XglF || element->tag == XglL) && element->parent) ResolveCorners(element);
    if (element->parent && (element->parent->tag == XglMesh || element->parent->tag == XglPatch)) {
        switch (element->tag) {
        case XglP: PartsOf(element->parent).points.push_back(element); break;
        case XglL: PartsOf(element->parent).lines.push_back(element); break;
        case XglF: PartsOf(element->parent).faces.push_back(RecordFace(element)); break;
        case XglPatch: PartsOf(element->parent).patches.push_back(element); break;
        default: break;
        }
    }
    if (element->parent == root) {
        const size_t begin = pending.empty() ? 0 : pending.back().end;
        pendingIndex[element] = pending.size();
        pending.push_back({element, begin, ends.size(), begin, {}});
        HandOver();
    } else if (element == root) {
        rootClosed = true;
        HandOver();
        if (!hostFailed) End(element);
    }
    return !hostFailed;
}

void XglEmitter::HandOver() {
    while (handed < pending.size() && !hostFailed && Settled(handed)) {
        const Pending& p = pending[handed++];
        for (size_t i = p.begin; i < p.end && !hostFailed; ++i)
            if (ends[i].element) End(ends[i].element);
        p.element->walked = true;
        Release();
    }
    if (handed == pending.size()) {
        pending.clear();
        pendingIndex.clear();
        ends.clear();
        foundMaterials.clear();
        handed = 0;
    }
}

// The references in a line's or face's corners and its own, looked up as
// soon as it closes, while they are fresh: each that finds its target in
// what has been read (the corners, the line or face, then the mesh around
// it) has it for good, and its end has nothing left to do. The others
// wait for their turn with the rest.
void XglEmitter::ResolveCorners(XglElement* holder) {
    size_t first = ends.size();
    while (first > 0) {
        const XglElement* parent = ends[first - 1].element ? ends[first - 1].element->parent : nullptr;
        if (!parent || (parent != holder && parent->parent != holder)) break;
        --first;
    }
    // Whether the holder has a MAT among its children (or a tag that shares
    // its bit).
    const bool holdsMaterial = holder->childTags >> (XglMat & 31) & 1;
    size_t kept = first;
    for (size_t i = first; i < ends.size(); ++i) {
        Ending end = ends[i];
        XglElement* reference = end.element;
        if (reference->tag != XglObject && reference->tag != XglObjectRef) {
            bool settled = true;
            if (index.Resolve(reference, &settled, holder->parent) && settled) continue;
            if (!settled && reference->tag == XglMatRef && reference->parent == holder && !holdsMaterial) {
                end.scope = holder->parent;
                end.id = XglLeadingNumber(reference->content);
            }
        }
        ends[kept++] = end;
    }
    ends.resize(kept);
}

// A face whose corners each have their point for good is kept with its
// points and material, so that handing it over reads this record rather
// than the face's elements again; any other is kept without points.
XglEmitter::FaceRecord XglEmitter::RecordFace(XglElement* face) {
    const Parts parts = FindParts(face, XglFv1, 3);
    FaceRecord record{face, {}, parts.material, false, 0};
    // Without a material of its own, the face's material reference looks
    // no further than it in the face, and finds the same as any other of
    // its ID from the face's mesh or patch outwards.
    if (!parts.material && parts.materialRef && !parts.materialRef->content.empty()) {
        record.byMaterialId = true;
        record.materialId = XglLeadingNumber(parts.materialRef->content);
    }
    for (int k = 0; k < 3; ++k) {
        XglElement* point = nullptr;
        XglElement* pref = nullptr;
        for (XglElement* c = parts.corners[k] ? parts.corners[k]->firstChild : nullptr; c && !point;
             c = c->nextSibling) {
            if (c->tag == XglP) point = c;
            else if (c->tag == XglPRef && !pref) pref = c;
        }
        if (!point && pref && pref->resolveTried) point = pref->reference;
        if (!point) return {face, {}, nullptr, false, 0};
        record.points[k] = point;
    }
    return record;
}

XglEmitter::HolderParts& XglEmitter::PartsOf(const XglElement* holder) {
    if (holder != lastHolder) {
        lastParts = &holders[holder];
        lastHolder = holder;
    }
    // A record reused for another element starts afresh.
    if (lastParts->position != holder->position) {
        *lastParts = HolderParts();
        lastParts->position = holder->position;
    }
    return *lastParts;
}

void XglEmitter::ForgetParts(const XglElement* holder) {
    auto found = holders.find(holder);
    if (found == holders.end()) return;
    for (const XglElement* patch : found->second.patches) holders.erase(patch);
    holders.erase(holder);
    lastHolder = nullptr;
}

bool XglEmitter::Settled(size_t first) {
    // Once the root is closed every lookup is final. Past MaxWaiting
    // children waiting, the rest wait for the root's end too, so that a
    // text whose references all point further on costs one pass.
    if (rootClosed) return true;
    if (pending.size() - handed > MaxWaiting) return false;
    // The children of the root that the walk of the first will reach: the
    // objects and meshes further on that its references point to, as each
    // child's uses have been found so far.
    std::vector<char> seen(pending.size(), 0);
    std::vector<size_t> reached{first};
    seen[first] = 1;
    for (size_t k = 0; k < reached.size(); ++k) {
        Pending& p = pending[reached[k]];
        for (; p.checkedTo < p.end; ++p.checkedTo) {
            Ending& end = ends[p.checkedTo];
            XglElement* reference = end.element;
            if (!reference) continue;
            if (end.scope) {
                // Found once for every material reference of the same
                // scope and ID.
                auto& byId = foundMaterials[end.scope];
                auto found = byId.find(end.id);
                if (found != byId.end()) {
                    end.element = nullptr;
                    continue;
                }
                bool settled = true;
                if (XglElement* material = index.ResolveFrom(end.scope, XglMat, end.id, &settled)) {
                    byId.emplace(end.id, material);
                    end.element = nullptr;
                    continue;
                }
                if (!settled) return false;
            }
            if (reference->tag == XglObject) continue;
            bool settled = true;
            const XglElement* target = index.Resolve(reference, &settled);
            if (!settled) return false;
            // A reference that found its target has nothing left to do at
            // its end, but an OBJECTREF.
            if (target && reference->tag != XglObjectRef && reference->tag != XglMeshRef) end.element = nullptr;
            if (!target || target->parent != tree->root || target->walked) continue;
            if (reference->tag != XglObjectRef && reference->tag != XglMeshRef) continue;
            auto at = pendingIndex.find(target);
            if (at != pendingIndex.end()) p.uses.push_back(at->second);
        }
        for (size_t use : p.uses) {
            if (seen[use]) continue;
            seen[use] = 1;
            reached.push_back(use);
        }
    }
    return true;
}

// The points, lines and faces of the meshes handed over, once the children
// of the root that hold them have been walked: nothing further on can
// reach them (a reference finds only its own ancestors' children, and a
// mesh is sent once).
void XglEmitter::Release() {
    size_t kept = 0;
    for (XglElement* mesh : emittedMeshes) {
        const XglElement* top = mesh;
        bool inGeometry = false;
        while (top->parent != tree->root) {
            top = top->parent;
            inGeometry = inGeometry || top->tag == XglMesh || top->tag == XglPatch;
        }
        // A mesh inside another is released with it.
        if (inGeometry) continue;
        if (!top->walked) {
            emittedMeshes[kept++] = mesh;
            continue;
        }
        index.Forget(mesh);
        ForgetParts(mesh);
        foundMaterials.clear();
        auto end = meshEnds.find(mesh);
        if (end != meshEnds.end()) {
            tree->ReleaseDescendants(mesh, end->second);
            meshEnds.erase(end);
        }
    }
    emittedMeshes.resize(kept);
}

void XglEmitter::Error(const std::string& what, const XglElement* at) {
    if (errors++ == 0) firstError = what + " at byte " + std::to_string(at->position);
}

int XglEmitter::Numbers(const XglElement* element, float* v, int n) {
    XglNumberFault fault;
    const int count = ReadXglNumbers(element->content, v, n, &fault);
    if (fault.token.empty() || errors++ > 0) return count;
    // The content is a view into the text: the number's place in it, and
    // its line, counted once, for the first error only.
    const bool inText = fault.token.data() >= text.data() && fault.token.data() <= text.data() + text.size();
    const size_t at = inText ? size_t(fault.token.data() - text.data()) : size_t(element->position);
    const size_t line = 1 + size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
    const std::string_view token = fault.token.substr(0, 40);
    firstError = std::string(XglTagName(element->tag)) + ": '" + std::string(token) + "' " +
                 (fault.outOfRange ? "is out of range" : "is not a finite number") + " at line " +
                 std::to_string(line) + ", byte " + std::to_string(at);
    return count;
}

void XglEmitter::End(XglElement* element) {
    const int tag = element->tag;
    if (tag == XglObject) return EmitObject(element);
    if (tag == XglWorld && !element->parent) return FinishWorld(element);
    if (XglReferenceTarget(tag) == 0) return;
    XglElement* target = index.Resolve(element);
    if (!target)
        return Error(std::string(XglTagName(tag)) + " \"" + std::string(element->content) + "\" points to nothing",
                     element);
    if (tag != XglObjectRef) return;
    // An object that encloses its own reference would be emitted inside
    // itself without end.
    if (XglEncloses(target, element))
        return Error("OBJECTREF \"" + std::string(element->content) + "\" points to an object that encloses it",
                     element);
    EmitObject(target);
}

const float* XglEmitter::ObjectMatrix(XglElement* object) {
    if (object->matrix) return object->matrix;
    float parent[16];
    if (object->parent && object->parent->tag == XglObject) {
        const float* p = ObjectMatrix(object->parent);
        for (int i = 0; i < 16; ++i) parent[i] = p[i];
    } else {
        IdentityMatrix4(parent);
    }
    object->matrix = tree->NewMatrix();
    float* world = object->matrix;
    const XglElement* transform = object->FindChild(XglTransform);
    const XglElement* forward = transform ? transform->FindChild(XglForward) : nullptr;
    const XglElement* up = transform ? transform->FindChild(XglUp) : nullptr;
    const XglElement* position = transform ? transform->FindChild(XglPosition) : nullptr;
    const XglElement* scale = transform ? transform->FindChild(XglScale) : nullptr;
    if (!forward && !up && !position && !scale) {
        for (int i = 0; i < 16; ++i) world[i] = parent[i];
        return world;
    }
    float f[3] = {0, 0, 1}, u[3] = {0, 1, 0}, t[3] = {0, 0, 0}, s = 1;
    if (forward) Numbers(forward, f, 3);
    if (up) Numbers(up, u, 3);
    if (position) Numbers(position, t, 3);
    if (scale) Numbers(scale, &s, 1);
    float x[3], y[3];
    Cross(u, f, x);
    Cross(f, x, y);
    Normalise(x);
    Normalise(y);
    Normalise(f);
    const float local[16] = {s * x[0], s * y[0], s * f[0], t[0], s * x[1], s * y[1], s * f[1], t[1],
                             s * x[2], s * y[2], s * f[2], t[2], 0,        0,        0,        1};
    MultiplyMatrix4(parent, local, world);
    return world;
}

void XglEmitter::EmitObject(XglElement* object) {
    XglElement* mesh = XglObjectMesh(object, index);
    if (!mesh) return;
    if (cut) return LeaveOut(object);
    const float* world = ObjectMatrix(object);
    if (mesh->layerIndex < 0) {
        if (EmitMesh(mesh, object) && cut) LeaveOut(object);
        return;
    }
    AddInstanceArgs args{document->layers, "0", mesh->layerIndex, {}};
    MultiplyMatrix4(world, mesh->matrix, args.matrix);
    // Transforms that hold finite numbers can still multiply past a
    // float's range.
    if (!std::all_of(args.matrix, args.matrix + 16, [](float m) { return std::isfinite(m); }))
        return Error("OBJECT places its mesh out of range", object);
    // The host copies the whole layer.
    const Layer& source = *document->layers->layers[mesh->layerIndex];
    if (!Charge(
            ShownRecordBytes(uint64_t(source.vertexCount), uint64_t(source.edgeCount), uint64_t(source.triangleCount))))
        return LeaveOut(object);
    Send(HostCbAddInstance, &args);
}

bool XglEmitter::EmitMesh(XglElement* mesh, XglElement* object) {
    const XglElement* name = object->FindChild(XglName);
    const std::string layerName(name ? name->content : !object->attribute.empty() ? object->attribute : "0");
    AddLayerArgs add{document->layers, layerName.c_str()};
    auto* layer = reinterpret_cast<Layer*>(Send(HostCbAddLayer, &add));
    if (!layer) {
        hostFailed = true;
        if (firstError.empty()) firstError = "the host made no layer for " + layerName;
        return false;
    }
    const float* world = ObjectMatrix(object);
    mesh->layerIndex = document->layers->layerCount - 1;
    emittedMeshes.push_back(mesh);
    mesh->matrix = tree->NewMatrix();
    InvertMatrix4(world, mesh->matrix);
    currentLayer = layer;
    currentMatrix = world;
    vertexCount = 0;
    EmitGeometry(mesh);
    // A copy: the patches' own parts may be made as they are reached.
    const std::vector<XglElement*> patches = PartsOf(mesh).patches;
    for (XglElement* patch : patches) EmitGeometry(patch);
    return true;
}

// A mesh's or patch's points, then its lines, then its faces, each in the
// order of the text, from the lists made as they closed.
void XglEmitter::EmitGeometry(XglElement* holder) {
    HolderParts& parts = PartsOf(holder);
    materials.clear();
    materialsOf = holder;
    for (XglElement* point : parts.points) EmitPoint(point);
    for (XglElement* line : parts.lines) EmitLine(line);
    for (const FaceRecord& face : parts.faces) EmitFace(face);
}

// A point is sent once per mesh, when its mesh's points are sent or when a
// corner first uses it; its number in the layer.
int32_t XglEmitter::EmitPoint(XglElement* point) {
    if (point->index >= 0) return point->index;
    if (!Charge(ShownVertexBytes)) return -1;
    float p[3] = {0, 0, 0}, world[3];
    if (Numbers(point, p, 3) < 3) Error("P \"" + std::string(point->content) + "\" does not hold three numbers", point);
    TransformPoint4(currentMatrix, p, world);
    if (!std::isfinite(world[0]) || !std::isfinite(world[1]) || !std::isfinite(world[2])) {
        Error("P \"" + std::string(point->content.substr(0, 40)) + "\" lies out of range in its object's place", point);
        world[0] = world[1] = world[2] = 0;
    }
    AddVertexArgs args{currentLayer, world[0], world[1], world[2], 0};
    Send(HostCbAddVertex, &args);
    return point->index = vertexCount++;
}

XglEmitter::Parts XglEmitter::FindParts(XglElement* element, int firstCorner, int corners) {
    Parts parts;
    for (XglElement* c = element->firstChild; c; c = c->nextSibling) {
        const int k = c->tag - firstCorner;
        if (k >= 0 && k < corners) {
            if (!parts.corners[k]) parts.corners[k] = c;
        } else if (c->tag == XglMat) {
            if (!parts.material) parts.material = c;
        } else if (c->tag == XglMatRef) {
            if (!parts.materialRef) parts.materialRef = c;
        }
    }
    return parts;
}

int32_t XglEmitter::Corner(XglElement* element, XglElement* corner, int cornerTag) {
    if (!corner) {
        Error(std::string(XglTagName(element->tag)) + " without " + XglTagName(cornerTag), element);
        return -1;
    }
    XglElement* pref = nullptr;
    for (XglElement* c = corner->firstChild; c; c = c->nextSibling) {
        if (c->tag == XglP) return EmitPoint(c);
        if (c->tag == XglPRef && !pref) pref = c;
    }
    XglElement* p = pref ? index.Resolve(pref) : nullptr;
    if (!p) {
        Error(std::string(XglTagName(cornerTag)) + " without a point", corner);
        return -1;
    }
    return EmitPoint(p);
}

uint32_t XglEmitter::MaterialColour(const Parts& parts) {
    XglElement* material = parts.material;
    if (!material && parts.materialRef) material = index.Resolve(parts.materialRef);
    return Colour(material);
}

uint32_t XglEmitter::Colour(XglElement* material) {
    if (!material) return 0;
    if (material->index < 0) {
        const XglElement* diff = material->FindChild(XglDiff);
        float rgb[3] = {0, 0, 0};
        if (diff) Numbers(diff, rgb, 3);
        material->index = int32_t(diff ? PackColour(rgb) : 0);
    }
    return uint32_t(material->index);
}

void XglEmitter::EmitLine(XglElement* line) {
    const Parts parts = FindParts(line, XglLv1, 2);
    const int32_t a = Corner(line, parts.corners[0], XglLv1), b = Corner(line, parts.corners[1], XglLv2);
    if (a < 0 || b < 0 || !Charge(ShownEdgeBytes)) return;
    AddEdgeArgs args{currentLayer, a, b, int32_t(MaterialColour(parts)), LineStyleContinuous, 0, 0.0, 0.0};
    Send(HostCbAddEdge, &args);
}

void XglEmitter::EmitFace(const FaceRecord& face) {
    if (face.points[0]) {
        const int32_t a = EmitPoint(face.points[0]), b = EmitPoint(face.points[1]), c = EmitPoint(face.points[2]);
        if (a < 0 || b < 0 || c < 0 || !Charge(ShownTriangleBytes)) return;
        XglElement* material = face.material;
        // A material reference of a face without a material of its own finds
        // what any other of the same ID from the same mesh or patch finds.
        if (!material && face.byMaterialId) {
            auto [found, fresh] = materials.try_emplace(face.materialId, nullptr);
            bool settled = true;
            if (fresh) found->second = index.ResolveFrom(materialsOf, XglMat, face.materialId, &settled);
            material = found->second;
        }
        AddTriangleArgs args{currentLayer, a, b, c, int32_t(Colour(material)), 0};
        Send(HostCbAddTriangle, &args);
        return;
    }
    const Parts parts = FindParts(face.face, XglFv1, 3);
    const int32_t a = Corner(face.face, parts.corners[0], XglFv1), b = Corner(face.face, parts.corners[1], XglFv2),
                  c = Corner(face.face, parts.corners[2], XglFv3);
    if (a < 0 || b < 0 || c < 0 || !Charge(ShownTriangleBytes)) return;
    AddTriangleArgs args{currentLayer, a, b, c, int32_t(MaterialColour(parts)), 0};
    Send(HostCbAddTriangle, &args);
}

void XglEmitter::FinishWorld(XglElement* world) {
    UpdateLayersArgs update{document->layers};
    Send(HostCbUpdateLayers, &update);
    SendViewUpdate(document, host);
    float rgb[3] = {1, 1, 1};
    if (const XglElement* background = world->FindChild(XglBackground))
        if (const XglElement* colour = background->FindChild(XglBackcolor)) Numbers(colour, rgb, 3);
    BackgroundArgs args{ColourSchemeCustom, int32_t(PackColour(rgb))};
    Send(HostCbSetBackground, &args);
}
