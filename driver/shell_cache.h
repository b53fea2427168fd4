// What the driver keeps on a shell: its corners' positions, normals,
// colours and texture coordinates, gathered once per shell contents as the
// drawings need them, the GL strips built over the corners, and the display
// list of the drawing variant compiled last. Every live cache is linked in
// the registry's shell list, so that any device can drop the lists, and a
// cache that goes deletes its list through the shared context.
#pragma once

#include <cstdint>
#include <vector>

#include "ht_primitives.h"
#include "shared_gl_registry.h"
#include "strip_index_lists.h"

class ShellCache : public HT_Cached_Data, public RegistryListNode {
public:
    explicit ShellCache(uint32_t shell_id);
    ~ShellCache() override;
    ShellCache(const ShellCache&) = delete;
    ShellCache& operator=(const ShellCache&) = delete;

    // Deletes the display list in the current context (registry lock held).
    void DropGLObject() override;

    // The display list of a variant: replayed when it holds that variant
    // (true), else compiled by Begin/EndList around the drawing; a cache
    // without a list generates its name, one holding another variant
    // compiles over it.
    bool Replay(uint32_t tag) const;
    void BeginList();
    void EndList(uint32_t tag);

    SharedGLRegistry* registry;
    // One element a corner: 3 floats, colours 4; empty until gathered.
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> vertex_rgba;
    std::vector<float> texture_coordinates;
    std::vector<float> face_normals;
    std::vector<float> face_rgba;
    StripIndexLists strips;  // corner numbers
    uint32_t display_list = 0;
    uint32_t layout_tag = 0;  // 0: no list holds a drawing
    uint32_t shell_id;
};

// The corner arrays of a shell, each gathered when asked for and not yet
// there. False when the shell's corner lists are shorter than its corners
// or name an element it does not have: nothing of it can be drawn.
enum ShellArrays : uint32_t {
    kShellPositions = 0x1,
    kShellNormals = 0x2,
    kShellVertexColors = 0x4,
    kShellTexture = 0x8,
    kShellFaceNormals = 0x10,
    kShellFaceColors = 0x20,
};
bool GatherShellArrays(const HT_Shell_Data& shell, uint32_t arrays, ShellCache& cache);

// The shell's cache, made afresh (and linked) when the one attached is not
// this process's cache for the shell as it is now; null when none can be
// made. The registry lock is held.
ShellCache* ShellCacheFor(HT_Shell_Data& shell);
