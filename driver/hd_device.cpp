// The module's one export: the framework takes its device from here.
#include <windows.h>
#include <new>

#include "opengl_device.h"

extern "C" __declspec(dllexport) HT_Device_Data* HD_Device() {
    try {
        // The framework's allocator answers null when memory is short, and
        // the new-expression then constructs nothing.
        return new OpenGLDevice();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
