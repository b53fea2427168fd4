// Importer3ds: one import of a 3DS file into the host's scene. It reads
// the file whole, reads its chunk tree, then hands the scene to the host
// through the callback: one layer per named mesh with its vertices, visible
// edges and triangles coloured from their materials, a light record per
// light, a camera record per camera, the ambient light, the solid
// background and the document's scene light; and ends the scene (clean,
// update, the camera reset and update). A file that cannot be read fails
// before anything but progress reached the host.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "chunk_3ds.h"
#include "filter_contract.h"

class Importer3ds {
public:
    Importer3ds(ViewDocument* document, FilterHostCallback host);
    // 1 when the file was read and converted, 0 with Reason() otherwise.
    int32_t Run(const char* path);
    // The same on a file already in memory.
    int32_t RunOnData(const uint8_t* data, size_t size);
    const std::string& Reason() const { return reason; }
    // What the last successful run left out of the file, for the host to
    // tell the user: the chunks a damaged file cut short, and faces naming
    // points their mesh does not have; empty when it drew everything.
    std::string LeftOut() const;

private:
    intptr_t Send(int32_t code, void* record) { return host(code, record, 0); }
    void Progress(int32_t percent);

    bool ConvertList(const std::vector<Chunk3ds>& list);
    bool ConvertChunk(const Chunk3ds& chunk);
    bool ConvertObject(const Chunk3ds& object);
    bool ConvertMesh(const Chunk3ds& mesh, const std::string& name);
    bool ConvertLight(const Chunk3ds& light, const std::string& name);
    bool ConvertCamera(const Chunk3ds& camera, const std::string& name);
    bool ConvertAmbient(const Chunk3ds& ambient);
    bool ConvertBackground(const Chunk3ds& background);
    // Every material by name, the first in depth-first order for a name
    // given twice, so that each group finds its material at once.
    void IndexMaterials(const std::vector<Chunk3ds>& list);
    void SetSceneLight(uint32_t colour, const double* towardsLight);

    ViewDocument* document;
    FilterHostCallback host;
    Chunk3ds root;
    std::unordered_map<std::string, const Chunk3ds*> materials;
    // The memory the import may build: the file and its chunk tree.
    uint64_t budget;
    int32_t chunkCount = 0;
    int32_t progressStep = 1;
    int32_t convertedCount = 0;
    std::string reason;
    std::string readLeftOut;
    int64_t facesLeftOut = 0;
};
