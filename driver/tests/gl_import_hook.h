// Puts a function of the test's own in the place of one OpenGL function
// that this program imports, so that a test sees the calls the driver's
// code (compiled into the program) makes, in order. The replacement calls
// the real function on (Original()); the destructor puts it back. What GL
// does is unchanged: this observes, it does not stand in.
#pragma once

#include <windows.h>

class GLImportHook {
public:
    GLImportHook(const char* name, void* replacement);
    ~GLImportHook();
    GLImportHook(const GLImportHook&) = delete;
    GLImportHook& operator=(const GLImportHook&) = delete;

    // False when the program does not import the function from opengl32.
    bool Installed() const { return slot_ != nullptr; }
    void* Original() const { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};
