/*
 * Looks up optional OpenGL entry points by name and keeps each slot of the table callable, whether
 * or not the driver offers the function. ResetExtensions fills the table with the do-nothing
 * functions; ProbeExtensions then looks for each extension's token and passes the table to a probe
 * that fetches the entries. Where a set is incomplete or unusable, the probe puts the fallbacks
 * back and leaves the flag false, so flag and entries agree. A state has to be reset before it is
 * probed, which g_state gets from its own initializer.
 */
#include "gl_extension_table.h"

#include <cstring>

namespace {

void SARVOK_GLAPI NoSwapHint(int32_t, int32_t, int32_t, int32_t) {}
void SARVOK_GLAPI NoWindowBackBufferHint() {}
uint8_t SARVOK_GLAPI NoValidBackBufferHint(int32_t, int32_t, int32_t, int32_t) { return 0; }
uint32_t SARVOK_GLAPI NoBufferRegionEnabled() { return 0; }
uint32_t SARVOK_GLAPI NoNewBufferRegion(uint32_t) { return 0; }
void SARVOK_GLAPI NoDeleteBufferRegion(uint32_t) {}
void SARVOK_GLAPI NoReadBufferRegion(uint32_t, int32_t, int32_t, int32_t, int32_t) {}
void SARVOK_GLAPI NoDrawBufferRegion(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void SARVOK_GLAPI NoFacetNormal3fv(const float*) {}
void SARVOK_GLAPI NoFacetNormalPointer(uint32_t, int32_t, const void*) {}
void SARVOK_GLAPI NoFacetColorPointer(int32_t, uint32_t, int32_t, const void*) {}
void SARVOK_GLAPI NoDrawFacetElements(uint32_t, int32_t, uint32_t, const void*, const void*) {}

// The table member has no default values, so it is filled with the fallbacks here, and a call
// through it before the first probe does nothing.
GLExtensionState g_state = [] {
    GLExtensionState s;
    ResetExtensions(s);
    return s;
}();

template <typename Entry>
bool Fetch(Entry& entry, const char* name, const GLProbeInput& input) {
    // A missing lookup function counts as an entry not found. The slot is written only on success,
    // so a failed fetch leaves what it held before.
    void* found = input.lookup ? input.lookup(name, input.lookup_context) : nullptr;
    if (!found) return false;
    entry = reinterpret_cast<Entry>(found);
    return true;
}

void ProbeSwapHint(GLExtensionState& s, const GLProbeInput& in) {
    // The hint only helps when a swap copies the back buffer.
    s.swap_hint = Fetch(s.table.glAddSwapHintRectWIN, "glAddSwapHintRectWIN", in) && in.format_swap_copy;
    // An entry that was found is replaced again when the pixel format does not copy on swap.
    if (!s.swap_hint) s.table.glAddSwapHintRectWIN = NoSwapHint;
}

void ProbeBackBufferHint(GLExtensionState& s, const GLProbeInput& in) {
    const bool window = Fetch(s.table.glWindowBackBufferHint, "glWindowBackBufferHint", in);
    const bool valid = Fetch(s.table.glValidBackBufferHint, "glValidBackBufferHint", in);
    if (window && valid) {
        // Called during the probe itself, so a GL context must be current by then.
        s.table.glWindowBackBufferHint();
        s.back_buffer_hint = true;
        return;
    }
    // One entry without the other is not used: both slots go back, which also undoes a fetch that
    // succeeded.
    s.table.glWindowBackBufferHint = NoWindowBackBufferHint;
    s.table.glValidBackBufferHint = NoValidBackBufferHint;
}

void ProbeBufferRegions(GLExtensionState& s, const GLProbeInput& in) {
    GLExtensionTable& t = s.table;
    // The fetch must come first, as the second test calls the pointer it has just stored. An
    // answer of 0 sends all five slots back to their fallbacks.
    if (Fetch(t.glBufferRegionEnabled, "glBufferRegionEnabled", in) && t.glBufferRegionEnabled() != 0) {
        // Every entry point is fetched, found or not.
        const bool made = Fetch(t.glNewBufferRegion, "glNewBufferRegion", in);
        const bool deleted = Fetch(t.glDeleteBufferRegion, "glDeleteBufferRegion", in);
        const bool read = Fetch(t.glReadBufferRegion, "glReadBufferRegion", in);
        const bool drawn = Fetch(t.glDrawBufferRegion, "glDrawBufferRegion", in);
        if (made && deleted && read && drawn) {
            s.buffer_regions = true;
            return;
        }
    }
    t.glBufferRegionEnabled = NoBufferRegionEnabled;
    t.glNewBufferRegion = NoNewBufferRegion;
    t.glDeleteBufferRegion = NoDeleteBufferRegion;
    t.glReadBufferRegion = NoReadBufferRegion;
    t.glDrawBufferRegion = NoDrawBufferRegion;
}

void ProbeFacetArrays(GLExtensionState& s, const GLProbeInput& in) {
    GLExtensionTable& t = s.table;
    // Every entry point is fetched, found or not.
    const bool normals = Fetch(t.glFacetNormalPointer, "glFacetNormalPointer", in);
    const bool colours = Fetch(t.glFacetColorPointer, "glFacetColorPointer", in);
    const bool elements = Fetch(t.glDrawFacetElements, "glDrawFacetElements", in);
    // With vertex arrays turned off by the option, the fallbacks return even when all three
    // entries were found, and the flag stays false.
    if (normals && colours && elements && in.use_vertex_arrays) {
        s.facet_arrays = true;
        return;
    }
    t.glFacetNormalPointer = NoFacetNormalPointer;
    t.glFacetColorPointer = NoFacetColorPointer;
    t.glDrawFacetElements = NoDrawFacetElements;
}

}  // namespace

GLExtensionState& GLExtensions() { return g_state; }

bool HasExtensionToken(const char* extensions, const char* name) {
    if (!extensions || !name || !*name) return false;
    const size_t length = std::strlen(name);
    for (const char* p = extensions; *p;) {
        while (*p == ' ') ++p;
        const char* end = p;
        while (*end && *end != ' ') ++end;
        // The length test keeps a name from matching the start of a longer one: "GL_EXT_bgra" has
        // 11 characters and does not match a 13-character token that begins with it. Trailing
        // spaces give an empty token, which cannot match because the name is not empty.
        if (static_cast<size_t>(end - p) == length && std::memcmp(p, name, length) == 0) return true;
        p = end;
    }
    return false;
}

void ResetExtensions(GLExtensionState& s) {
    s = GLExtensionState();
    // The values follow the member order of GLExtensionTable; a member added or moved there needs
    // the same change here.
    s.table = {NoSwapHint,        NoWindowBackBufferHint, NoValidBackBufferHint, NoBufferRegionEnabled,
               NoNewBufferRegion, NoDeleteBufferRegion,   NoReadBufferRegion,    NoDrawBufferRegion,
               NoFacetNormal3fv,  NoFacetNormalPointer,   NoFacetColorPointer,   NoDrawFacetElements};
}

void ProbeExtensions(GLExtensionState& s, const GLProbeInput& in) {
    if (s.probed) return;
    // Set before the work, so a probe that finds nothing is not repeated either. ResetExtensions
    // clears it.
    s.probed = true;
    s.software_renderer = in.renderer && std::strncmp(in.renderer, "GDI Generic", 11) == 0;
    // The lock functions are fetched without a token check and have no fallback, so they stay null
    // when not found and a caller has to test them.
    Fetch(s.glLockArraysEXT, "glLockArraysEXT", in);
    Fetch(s.glUnlockArraysEXT, "glUnlockArraysEXT", in);

    const char* list = in.extensions;
    if (HasExtensionToken(list, "GL_WIN_swap_hint")) ProbeSwapHint(s, in);
    if (HasExtensionToken(list, "GL_Zerizidu_valid_back_buffer_hint")) ProbeBackBufferHint(s, in);
    if (HasExtensionToken(list, "GL_DAZ_buffer_region")) ProbeBufferRegions(s, in);
    if (HasExtensionToken(list, "GL_Zerizidu_facet_normal")) {
        s.facet_normal = Fetch(s.table.glFacetNormal3fv, "glFacetNormal3fv", in);
        if (!s.facet_normal) s.table.glFacetNormal3fv = NoFacetNormal3fv;
    }
    if (HasExtensionToken(list, "GL_Zerizidu_facet_arrays")) ProbeFacetArrays(s, in);
    s.bgra_pixels = HasExtensionToken(list, "GL_EXT_bgra");
}
