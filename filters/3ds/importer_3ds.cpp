/*
 * Converts a 3DS chunk tree into a series of host callbacks. RunOnData has Reader3ds fill root,
 * indexes the materials, then walks the tree: ConvertChunk picks a handler by id, and chunks
 * without one are searched through their children. ConvertObject supplies the name that meshes,
 * lights and cameras are sent with. The materials map points into root, so the tree must not
 * change between IndexMaterials and the end of the walk. A handler that returns false stops the
 * whole walk, and nothing here takes back what was already sent.
 */
#include "importer_3ds.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "filter_memory_budget.h"
#include "filter_module_support.h"
#include "layer.h"
#include "layer_list.h"
#include "mesh_records.h"
#include "reader_3ds.h"
#include "view_document.h"
#include "view_update.h"

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;
constexpr uint32_t DefaultLightColour = 0x00333333;

// The colour of a material's ambient or diffuse chunk: its first colour
// sub-chunk, 0 without one.
uint32_t FirstColour(const Chunk3ds& c) {
    for (const Chunk3ds& s : c.children)
        if (s.id == ChunkColourF || s.id == ChunkColour24) return s.colour;
    return 0;
}

// Colours are laid out 0x00BBGGRR, so shift 0 gives red, 8 green and 16 blue.
uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

// (r + g + b) / 3 / 255 of a colour.
float Brightness(uint32_t colour) {
    // The default light colour 0x00333333 has 51 in each channel and gives 51 / 255 = 0.2.
    return float(double(Channel(colour, 0) + Channel(colour, 8) + Channel(colour, 16)) / 3.0 / 255.0);
}

struct GroupMaterial {
    uint32_t colour = 0;  // the average of diffuse and ambient
    double transparency = 0;
};

GroupMaterial MaterialOf(const Chunk3ds* entry) {
    GroupMaterial m;
    // A group whose material is not in the file gets black and no transparency, which makes an
    // opaque layer.
    if (!entry) return m;
    uint32_t ambient = 0, diffuse = 0;
    for (const Chunk3ds& s : entry->children) {
        if (s.id == ChunkMaterialAmbient) ambient = FirstColour(s);
        else if (s.id == ChunkMaterialDiffuse) diffuse = FirstColour(s);
        else if (s.id == ChunkMaterialTransparency)
            for (const Chunk3ds& p : s.children)
                if (p.id == ChunkIntPercentage || p.id == ChunkFloatPercentage) {
                    m.transparency = p.value;
                    break;
                }
    }
    // Each channel is averaged on its own and rounded down: diffuse 200 with ambient 101 gives
    // 150. The average fits in 8 bits, so it cannot spill into the next channel.
    for (int shift = 0; shift <= 16; shift += 8)
        m.colour |= ((Channel(diffuse, shift) + Channel(ambient, shift)) / 2) << shift;
    return m;
}

// The layer's opacity from a transparency percentage, kept within 0..1.
float Opacity(double transparency) {
    double o = (100.0 - transparency) * 0.01;
    // Written as a negation so that NaN also ends up as 0. A transparency of 25 gives 0.75, one of
    // 120 gives 0.
    if (!(o >= 0.0)) return 0.0f;
    return o > 1.0 ? 1.0f : float(o);
}

}  // namespace

Importer3ds::Importer3ds(ViewDocument* document_, FilterHostCallback host_)
    : document(document_), host(host_), budget(FilterMemoryBudget()) {}

std::string Importer3ds::LeftOut() const {
    std::string said = readLeftOut;
    if (facesLeftOut > 0)
        said += (said.empty() ? "" : "; ") + std::to_string(facesLeftOut) + (facesLeftOut == 1 ? " face" : " faces") +
                " naming points their mesh does not have left out";
    return said;
}

void Importer3ds::Progress(int32_t percent) {
    ProgressArgs args{percent};
    Send(HostCbProgress, &args);
}

int32_t Importer3ds::Run(const char* path) {
    Progress(0);
    // The file is held whole while its tree is read.
    std::error_code error;
    // A failed size query is not reported here; ReadWholeFile then decides whether the file can be
    // read. The error is tested before the size because file_size returns the largest value on
    // failure.
    const uintmax_t size = path ? std::filesystem::file_size(path, error) : 0;
    if (!error && size > budget) {
        reason =
            "the file is larger than the import's memory budget of " + std::to_string(BudgetMegabytes(budget)) + " MB";
        return 0;
    }
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, &data)) {
        reason = "the file cannot be read";
        return 0;
    }
    return RunOnData(data.data(), data.size());
}

int32_t Importer3ds::RunOnData(const uint8_t* data, size_t size) {
    Reader3ds reader;
    // The file's bytes already count against the budget, so the tree gets the rest. The comparison
    // keeps the unsigned subtraction from wrapping when the data is larger than the budget.
    const uint64_t treeBudget = budget > size ? budget - size : 0;
    if (!reader.Read(
            data, size, &root, [this](int32_t percent) { Progress(percent); }, treeBudget)) {
        reason = reader.Reason();
        return 0;
    }
    chunkCount = reader.ChunkCount();
    readLeftOut = reader.LeftOut();
    facesLeftOut = 0;
    Progress(50);
    // Reports about a hundred steps for a large tree: 1000 chunks give a step of 10. The minimum
    // of 1 keeps ConvertChunk from taking a remainder by zero.
    progressStep = chunkCount / 100 > 1 ? chunkCount / 100 : 1;
    convertedCount = 0;
    IndexMaterials(root.children);
    if (!ConvertList(root.children)) return 0;
    // The tree is released before the closing host calls, and the map is emptied with it because
    // its pointers lead into the tree.
    root = Chunk3ds();
    materials.clear();
    Progress(95);
    LayerList* list = document->layers;
    CleanLayersArgs clean{list, 1e-5f};
    Send(HostCbCleanLayers, &clean);
    Progress(100);
    UpdateLayersArgs update{list};
    Send(HostCbUpdateLayers, &update);
    SendViewUpdate(document, host);
    return 1;
}

void Importer3ds::IndexMaterials(const std::vector<Chunk3ds>& list) {
    for (const Chunk3ds& c : list) {
        // emplace leaves an existing entry alone, which is what makes the first material of a name
        // win. An entry without a name chunk cannot be looked up and is not indexed.
        if (c.id == ChunkMaterialEntry)
            if (const Chunk3ds* name = c.Find(ChunkMaterialName)) materials.emplace(name->name, &c);
        IndexMaterials(c.children);
    }
}

bool Importer3ds::ConvertList(const std::vector<Chunk3ds>& list) {
    for (const Chunk3ds& c : list)
        if (!ConvertChunk(c)) return false;
    return true;
}

// Mesh, light and camera chunks have no case here because they need an object's name; met outside
// a named object, they are only searched for chunks that do have a handler.
bool Importer3ds::ConvertChunk(const Chunk3ds& chunk) {
    bool ok = chunk.id == ChunkAmbientLight      ? ConvertAmbient(chunk)
              : chunk.id == ChunkSolidBackground ? ConvertBackground(chunk)
              : chunk.id == ChunkNamedObject     ? ConvertObject(chunk)
                                                 : ConvertList(chunk.children);
    if (!ok) return false;
    // Counted after the children are done. The walk covers the range from 50 up towards 95: 500 of
    // 1000 chunks gives 500 * 45 / 1000 + 50 = 72. The product is taken in 64 bits so that it
    // cannot overflow.
    if (++convertedCount % progressStep == 0 && chunkCount > 0)
        Progress(int32_t(int64_t(convertedCount) * 45 / chunkCount + 50));
    return true;
}

// An object may hold several meshes, lights or cameras, and each is sent under the same name.
// These three go straight to their handlers and so do not add to convertedCount themselves.
bool Importer3ds::ConvertObject(const Chunk3ds& object) {
    for (const Chunk3ds& c : object.children) {
        bool ok = c.id == ChunkTriangleObject ? ConvertMesh(c, object.name)
                  : c.id == ChunkDirectLight  ? ConvertLight(c, object.name)
                  : c.id == ChunkCamera       ? ConvertCamera(c, object.name)
                                              : ConvertChunk(c);
        if (!ok) return false;
    }
    return true;
}

bool Importer3ds::ConvertMesh(const Chunk3ds& mesh, const std::string& name) {
    const Chunk3ds* points = nullptr;
    const Chunk3ds* faces = nullptr;
    // With more than one point or face array, the last one is used. Nested chunks are converted
    // before the mesh's own layer is requested.
    for (const Chunk3ds& c : mesh.children) {
        if (c.id == ChunkPointArray) points = &c;
        else if (c.id == ChunkFaceArray) faces = &c;
        if (!ConvertList(c.children)) return false;
    }
    // A mesh without a face array makes no layer. One without points does, but all its faces are
    // then left out.
    if (!faces) return true;
    AddLayerArgs add{document->layers, name.c_str()};
    auto* layer = reinterpret_cast<Layer*>(Send(HostCbAddLayer, &add));
    if (!layer) {
        reason = "the host made no layer for " + name;
        return false;
    }

    const size_t pointCount = points ? points->points.size() / 3 : 0;
    const size_t faceCount = faces->faces.size() / 4;
    // The first group, in file order, that lists each face.
    std::vector<GroupMaterial> groups;
    // -1 marks a face that no group lists; it stays black and has no say in the layer's opacity.
    std::vector<int32_t> groupOfFace(faceCount, -1);
    for (const Chunk3ds& g : faces->children) {
        if (g.id != ChunkMaterialGroup) continue;
        auto found = materials.find(g.name);
        groups.push_back(MaterialOf(found == materials.end() ? nullptr : found->second));
        // Indices past the face array are ignored, and a face already claimed keeps its earlier
        // group.
        for (uint16_t f : g.faceIndices)
            if (f < faceCount && groupOfFace[f] < 0) groupOfFace[f] = int32_t(groups.size() - 1);
    }

    // Read before the vertices are sent. The file numbers points from 0 within the mesh, so base
    // turns them into layer indices: with 100 vertices already there, point 2 becomes 102.
    const uint32_t base = uint32_t(layer->vertexCount);
    std::unique_ptr<MeshVertex[]> vertices(new MeshVertex[pointCount]());
    for (size_t i = 0; i < pointCount; ++i) {
        vertices[i].x = points->points[3 * i];
        vertices[i].y = points->points[3 * i + 1];
        vertices[i].z = points->points[3 * i + 2];
    }
    VertexArrayArgs va{layer, int32_t(pointCount), vertices.get()};
    Send(HostCbAddVertices, &va);
    // Frees the vertices before the edge and triangle arrays are allocated, so the host must be
    // finished with them when Send returns.
    vertices.reset();

    // Room for the worst case, three visible edges on every face; edgeCount and triangleCount say
    // how much is really filled.
    std::unique_ptr<MeshEdge[]> edges(new MeshEdge[faceCount * 3]());
    std::unique_ptr<MeshTriangle[]> triangles(new MeshTriangle[faceCount]());
    size_t edgeCount = 0, triangleCount = 0;
    // Set only by faces that are kept, so a left-out face cannot decide the layer's opacity.
    int32_t lastGroup = -1;
    for (size_t i = 0; i < faceCount; ++i) {
        const uint16_t* f = &faces->faces[4 * i];
        // A face naming a point the mesh does not have is left out.
        if (f[0] >= pointCount || f[1] >= pointCount || f[2] >= pointCount) {
            ++facesLeftOut;
            continue;
        }
        const uint32_t a = base + f[0], b = base + f[1], c = base + f[2];
        uint32_t colour = 0;
        if (groupOfFace[i] >= 0) {
            colour = groups[size_t(groupOfFace[i])].colour;
            lastGroup = groupOfFace[i];
        }
        // Ordered by flag bit: bit 0 shows edge c-a, bit 1 b-c, bit 2 a-b. Flags of 6 thus give
        // b-c and a-b and hide c-a. An edge shared by two faces is added once for each face that
        // shows it.
        const uint32_t ends[3][2] = {{c, a}, {b, c}, {a, b}};
        for (int bit = 0; bit < 3; ++bit) {
            if ((f[3] & (1u << bit)) == 0) continue;
            MeshEdge& e = edges[edgeCount++];
            e.vertexA = ends[bit][0];
            e.vertexB = ends[bit][1];
            e.colour = colour;
            e.lineStyle = uint16_t(LineStyleContinuous);
        }
        MeshTriangle& t = triangles[triangleCount++];
        t.corner0 = a;
        t.corner1 = b;
        t.corner2 = c;
        t.colour = colour;
    }
    // The layer takes the opacity of the last face that has a group.
    if (lastGroup >= 0) layer->opacity = Opacity(groups[size_t(lastGroup)].transparency);
    if (edgeCount > 0) {
        EdgeArrayArgs ea{layer, int32_t(edgeCount), edges.get()};
        Send(HostCbAddEdges, &ea);
    }
    TriangleArrayArgs ta{layer, int32_t(triangleCount), triangles.get()};
    Send(HostCbAddTriangles, &ta);
    return true;
}

// Each call overwrites the document's single scene light, so the last light or ambient chunk
// converted sets the ambiance. A null direction, as ambient light passes, leaves the angles and
// direction as they were.
void Importer3ds::SetSceneLight(uint32_t colour, const double* towards) {
    SceneLight& light = document->light;
    // The record's first float is the light's intensity for the filters.
    light.ambiance = Brightness(colour);
    if (!towards) return;
    double length = std::sqrt(towards[0] * towards[0] + towards[1] * towards[1] + towards[2] * towards[2]);
    double u[3] = {0, 0, 0};
    // Adding 0 makes a negative zero positive: the angles of a light on an
    // axis do not hang on the sign of a zero.
    if (length > 0 && std::isfinite(length))
        for (int k = 0; k < 3; ++k) u[k] = towards[k] / length + 0.0;
    // The viewer's angles towards the light: azimuth in the XY plane from
    // +X, elevation from the zenith (both 0 for no direction, the light
    // overhead). The direction is derived from them as the viewer derives
    // it whenever it reads them again: the way the light travels.
    light.azimuth = float(std::atan2(u[1], u[0]));
    // hypot is never negative, so the elevation lies between 0 and pi. A light at (10, 0, 0) gets
    // azimuth 0 and elevation pi / 2, and its direction comes out as about (-1, 0, 0).
    light.elevation = float(std::atan2(std::hypot(u[0], u[1]), u[2]));
    // Taken back from the stored floats, not from u, so that the direction matches the rounded
    // angles.
    const double azimuth = light.azimuth, elevation = light.elevation;
    light.direction[0] = float(-std::cos(azimuth) * std::sin(elevation));
    light.direction[1] = float(-std::sin(azimuth) * std::sin(elevation));
    light.direction[2] = float(-std::cos(elevation));
}

bool Importer3ds::ConvertLight(const Chunk3ds& light, const std::string& name) {
    int32_t type = LightTypePoint;
    // For a plain light the first triple stays at zero and the second is its position. For a
    // spotlight the first is its position and the second the vector to its target: from (0, 0, 10)
    // aimed at the origin, (0, 0, 10) and (0, 0, -10).
    double first[3] = {0, 0, 0};
    double second[3] = {light.point[0], light.point[1], light.point[2]};
    uint32_t colour = DefaultLightColour;
    const Chunk3ds* spot = nullptr;
    for (const Chunk3ds& c : light.children) {
        // The last colour sub-chunk wins, and a light without one keeps the default. Other
        // sub-chunks go through ConvertChunk, where a failure ends the import before this light is
        // sent.
        if (c.id == ChunkColourF || c.id == ChunkColour24) colour = c.colour;
        else if (c.id == ChunkSpotlight) spot = &c;
        else if (!ConvertChunk(c)) return false;
    }
    // Towards the light: from the scene's origin for a light, from its
    // target for a spotlight, whose light runs from its place to its
    // target.
    double towards[3] = {second[0], second[1], second[2]};
    if (spot) {
        type = LightTypeSpot;
        for (int k = 0; k < 3; ++k) {
            first[k] = light.point[k];
            second[k] = double(spot->target[k]) - double(light.point[k]);
            towards[k] = double(light.point[k]) - double(spot->target[k]);
        }
    }
    SetSceneLight(colour, towards);
    LightArgs args{type,
                   name.c_str(),
                   {first[0], first[1], first[2]},
                   {second[0], second[1], second[2]},
                   int32_t(colour),
                   0x00FFFFFF,
                   0};
    Send(HostCbAddLight, &args);
    return true;
}

bool Importer3ds::ConvertCamera(const Chunk3ds& camera, const std::string& name) {
    // These hold when the camera has no ranges chunk.
    double nearRange = 1.0, farRange = DBL_MAX;
    if (const Chunk3ds* ranges = camera.Find(ChunkCameraRanges)) {
        farRange = ranges->farRange;
        // Keeps the near distance at 0.1 or more; a NaN fails the comparison and also becomes 0.1.
        // The far distance is taken as read.
        nearRange = double(ranges->nearRange) > 0.1 ? double(ranges->nearRange) : 0.1;
    }
    // The lens value is scaled from degrees to radians, so 45 becomes about 0.785, while bank is
    // passed on unscaled.
    CameraArgs args{name.c_str(),
                    0,
                    {camera.point[0], camera.point[1], camera.point[2]},
                    {camera.target[0], camera.target[1], camera.target[2]},
                    camera.bank,
                    camera.lens * DegreesToRadians,
                    nearRange,
                    farRange};
    Send(HostCbAddCamera, &args);
    return ConvertList(camera.children);
}

bool Importer3ds::ConvertAmbient(const Chunk3ds& ambient) {
    // Without a colour this is 0, which sets the scene's ambiance to 0.
    uint32_t colour = FirstColour(ambient);
    SetSceneLight(colour, nullptr);
    LightArgs args{LightTypeAmbient, "AMBIENT", {0, 0, 0}, {0, 0, 0}, int32_t(colour), 0, 0};
    Send(HostCbAddLight, &args);
    return ConvertList(ambient.children);
}

bool Importer3ds::ConvertBackground(const Chunk3ds& background) {
    uint32_t colour = 0;
    // No break here, so the last direct colour sub-chunk wins, unlike in FirstColour. A background
    // without one is sent as black.
    for (const Chunk3ds& c : background.children)
        if (c.id == ChunkColourF || c.id == ChunkColour24) colour = c.colour;
    SolidBackgroundArgs args{int32_t(colour), 1};
    Send(HostCbSolidBackground, &args);
    return ConvertList(background.children);
}
