/*
 * Finds the ATI object-buffer entry points the driver offers and routes the render cache through
 * them when all four are present. ProbeGLExtensions passes the current context's extension string
 * to ProbeGLExtensionsIn, which fills the shared vendor table and hands the cache either
 * VendorPath or null. An OpenGL context must be current for that first probe, because glGetString
 * and wglGetProcAddress both answer for the current context.
 */
#include "gl_extensions_win32.h"

#include <cstdint>
#include <cstring>

#include "render_cache.h"

namespace {

GLVendorEntryPoints vendor;
bool probed = false;

uint32_t MakeObjectBuffer(const void* data, int32_t bytes) {
    return vendor.newObjectBuffer(GLsizei(bytes), data, GlStaticAti);
}

void ReleaseObjectBuffer(uint32_t buffer) { vendor.freeObjectBuffer(buffer); }

// Both functions call through the vendor table without a null test, so this path may be installed
// only while UsesObjectBuffers holds.
const ObjectBufferPath VendorPath = {MakeObjectBuffer, ReleaseObjectBuffer};

// Some drivers answer a missing entry point with 1, 2, 3 or -1 instead of
// null.
template <typename Entry>
Entry Load(GLProcLoader loader, const char* name) {
    intptr_t address = reinterpret_cast<intptr_t>(loader(name));
    if ((address >= 0 && address <= 3) || address == -1) return nullptr;
    return reinterpret_cast<Entry>(address);
}

}  // namespace

const GLVendorEntryPoints& GLVendor() { return vendor; }

bool IsExtensionInList(const char* extensions, const char* name) {
    if (!extensions || !name || name[0] == '\0' || std::strchr(name, ' ')) return false;
    size_t length = std::strlen(name);
    // An occurrence counts only as a whole token: at the start or after a
    // space, and followed by a space or the end.
    for (const char* p = std::strstr(extensions, name); p; p = std::strstr(p + length, name)) {
        // The start test comes first, so p[-1] is not read before the string. In
        // "GL_ATI_element_array2 GL_ATI_element_array" the first match fails on the 2 and the
        // second one counts.
        bool starts = p == extensions || p[-1] == ' ';
        bool ends = p[length] == ' ' || p[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

bool IsGLExtensionSupported(const char* name) {
    return IsExtensionInList(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

void ProbeGLExtensionsIn(const char* extensions, GLProcLoader loader) {
    // Cleared first, so that a repeated probe with a shorter list keeps no pointer from the
    // earlier one.
    vendor = GLVendorEntryPoints{};
    if (IsExtensionInList(extensions, "GL_ATI_vertex_array_object")) {
        vendor.newObjectBuffer = Load<NewObjectBufferAti>(loader, "glNewObjectBufferATI");
        vendor.freeObjectBuffer = Load<FreeObjectBufferAti>(loader, "glFreeObjectBufferATI");
        vendor.arrayObject = Load<ArrayObjectAti>(loader, "glArrayObjectATI");
    }
    if (IsExtensionInList(extensions, "GL_ATI_element_array")) {
        vendor.drawElementArray = Load<DrawElementArrayAti>(loader, "glDrawElementArrayATI");
    }
    // Must follow the loads, since UsesObjectBuffers reads the table they fill; one missing entry
    // point turns the whole path off.
    SetObjectBufferPath(UsesObjectBuffers() ? &VendorPath : nullptr);
    probed = true;
}

void ProbeGLExtensions() {
    if (probed) return;
    ProbeGLExtensionsIn(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), wglGetProcAddress);
}

bool GLExtensionsProbed() { return probed; }

bool UsesObjectBuffers() {
    return vendor.arrayObject && vendor.drawElementArray && vendor.newObjectBuffer && vendor.freeObjectBuffer;
}
