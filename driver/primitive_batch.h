// A batch of consecutive small cached primitives, drawn together with one
// draw call; the device keeps at most one pending batch of lines and one
// of triangles, drawn before any GL state changes.
#pragma once

class OpenGLDevice;

class PrimitiveBatch {
public:
    // The device on which the batch is pending; null when it is not.
    OpenGLDevice* device = nullptr;

    // Draws what the batch holds and leaves it not pending.
    void Flush();
};
