// OpenGL extensions of the viewer: the exact-token probe of the extension
// string, and the vendor object-buffer entry points that the render cache
// uses when the driver has them ("GL_ATI_vertex_array_object" and
// "GL_ATI_element_array"). Without them everything is drawn from client
// memory with glDrawElements.
#pragma once

#include <windows.h>
#include <GL/gl.h>

constexpr GLenum GlStaticAti = 0x8760;        // usage of glNewObjectBufferATI
constexpr GLenum GlElementArrayAti = 0x8768;  // the element array of glArrayObjectATI

using NewObjectBufferAti = GLuint(APIENTRY*)(GLsizei size, const void* pointer, GLenum usage);
using FreeObjectBufferAti = void(APIENTRY*)(GLuint buffer);
using ArrayObjectAti = void(APIENTRY*)(GLenum array, GLint size, GLenum type, GLsizei stride, GLuint buffer,
                                       GLuint offset);
using DrawElementArrayAti = void(APIENTRY*)(GLenum mode, GLsizei count);

// The vendor entry points in use; null when absent.
struct GLVendorEntryPoints {
    NewObjectBufferAti newObjectBuffer = nullptr;
    FreeObjectBufferAti freeObjectBuffer = nullptr;
    ArrayObjectAti arrayObject = nullptr;
    DrawElementArrayAti drawElementArray = nullptr;
};

const GLVendorEntryPoints& GLVendor();

// Whether name is one whole space-separated token of extensions. A null or
// empty name, or one holding a space, is never there.
bool IsExtensionInList(const char* extensions, const char* name);
// The same for the current context's glGetString(GL_EXTENSIONS).
bool IsGLExtensionSupported(const char* name);

// Loads the entry points of the two vendor extensions named in extensions
// through loader (wglGetProcAddress for the real probe), and installs the
// render cache's object-buffer path when they make it usable.
using GLProcLoader = PROC(WINAPI*)(LPCSTR name);
void ProbeGLExtensionsIn(const char* extensions, GLProcLoader loader);
// The probe of the current context; runs once per process.
void ProbeGLExtensions();
bool GLExtensionsProbed();
// Whether the render cache draws through the vendor object buffers.
bool UsesObjectBuffers();
