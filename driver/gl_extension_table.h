// The process-wide table of optional OpenGL entry points. Each entry starts
// as a do-nothing fallback with the right arguments and is replaced by the
// real function when its extension is present and usable; a flag says
// which. Filled once per process, by the first establish, with that
// device's context current.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define SARVOK_GLAPI __stdcall
#else
#define SARVOK_GLAPI
#endif

using GLProcLookup = void* (*)(const char* name, void* context);

struct GLExtensionTable {
    void(SARVOK_GLAPI* glAddSwapHintRectWIN)(int32_t, int32_t, int32_t, int32_t);
    void(SARVOK_GLAPI* glWindowBackBufferHint)();
    uint8_t(SARVOK_GLAPI* glValidBackBufferHint)(int32_t, int32_t, int32_t, int32_t);
    uint32_t(SARVOK_GLAPI* glBufferRegionEnabled)();
    uint32_t(SARVOK_GLAPI* glNewBufferRegion)(uint32_t);
    void(SARVOK_GLAPI* glDeleteBufferRegion)(uint32_t);
    void(SARVOK_GLAPI* glReadBufferRegion)(uint32_t, int32_t, int32_t, int32_t, int32_t);
    void(SARVOK_GLAPI* glDrawBufferRegion)(uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
    void(SARVOK_GLAPI* glFacetNormal3fv)(const float*);
    void(SARVOK_GLAPI* glFacetNormalPointer)(uint32_t, int32_t, const void*);
    void(SARVOK_GLAPI* glFacetColorPointer)(int32_t, uint32_t, int32_t, const void*);
    void(SARVOK_GLAPI* glDrawFacetElements)(uint32_t, int32_t, uint32_t, const void*, const void*);
};

struct GLExtensionState {
    bool probed = false;
    bool software_renderer = false;
    bool swap_hint = false;
    bool back_buffer_hint = false;
    bool buffer_regions = false;
    bool facet_normal = false;
    bool facet_arrays = false;
    bool facet_normal_array_on = false;
    bool facet_color_array_on = false;
    bool bgra_pixels = false;
    void(SARVOK_GLAPI* glLockArraysEXT)(int32_t, int32_t) = nullptr;
    void(SARVOK_GLAPI* glUnlockArraysEXT)() = nullptr;
    GLExtensionTable table;
};

// The process's table and flags.
GLExtensionState& GLExtensions();

// Whether the space-separated list holds the name as a whole token.
bool HasExtensionToken(const char* extensions, const char* name);

// Every entry back to its fallback, every flag false, not probed.
void ResetExtensions(GLExtensionState& state);

struct GLProbeInput {
    const char* renderer;    // GL_RENDERER
    const char* extensions;  // GL_EXTENSIONS
    bool format_swap_copy;   // the chosen pixel format has PFD_SWAP_COPY
    bool use_vertex_arrays;  // the establishing device's "Use Vertex Arrays"
    GLProcLookup lookup;     // wglGetProcAddress, or a test's table
    void* lookup_context;
};

// Runs the probe once: does nothing when the state was already probed.
void ProbeExtensions(GLExtensionState& state, const GLProbeInput& input);
