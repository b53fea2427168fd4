// The three callbacks the driver publishes through its options, through
// which the host changes GL state outside the draw actions. Each runs under
// the device lock with the device's context current, putting back whatever
// the thread had current.
#include <windows.h>
#include <GL/gl.h>

#include "driver_options.h"
#include "gl_extension_table.h"
#include "opengl_device.h"

namespace {

class CallbackFrame {
public:
    // The lock is taken before the context is made current, since one context cannot be current in
    // two threads at once.
    explicit CallbackFrame(OpenGLDevice& device) : device_(device) {
        device_.device_lock.Enter();
        device_.make_current_keeping(saved_dc_, saved_context_);
    }
    ~CallbackFrame() {
        // Reverse of the constructor: the thread's former context comes back while the lock is
        // still held, so the next thread to enter finds the device's context free.
        OpenGLDevice::restore_current(saved_dc_, saved_context_);
        device_.device_lock.Leave();
    }
    CallbackFrame(const CallbackFrame&) = delete;
    CallbackFrame& operator=(const CallbackFrame&) = delete;

private:
    OpenGLDevice& device_;
    HDC saved_dc_ = nullptr;
    HGLRC saved_context_ = nullptr;
};

}  // namespace

bool ValidBackingStoreCallback(OpenGLDevice* device, const HT_Int_Rectangle* r) {
    // Edges are inclusive, with y growing upwards. A missing or inverted rectangle has nothing to
    // lose and counts as valid.
    if (!device || !r || r->left > r->right || r->bottom > r->top) return true;
    const GLExtensionState& ext = GLExtensions();
    if (!ext.back_buffer_hint) return false;
    CallbackFrame frame(*device);
    // Left 10 and right 19 ask about 10 columns. The answer is compared before the frame's
    // destructor gives the context up.
    return ext.table.glValidBackBufferHint(r->left, r->bottom, r->right - r->left + 1, r->top - r->bottom + 1) ==
           GL_TRUE;
}

void ZBufferWriteCallback(OpenGLDevice* device, bool on) {
    if (!device) return;
    CallbackFrame frame(*device);
    device->set_depth_writes(on);
}

void AlphaTestCallback(OpenGLDevice* device, bool on, int32_t function, float reference) {
    if (!device) return;
    CallbackFrame frame(*device);
    GLStateShadow& shadow = device->shadow;
    if (!on) {
        // The function and reference stay in the shadow, so turning the test on again with the
        // same values needs just the enable.
        if (!shadow.alpha_test) return;
        device->flush_batches();
        shadow.alpha_test = false;
        glDisable(GL_ALPHA_TEST);
        return;
    }
    const uint32_t gl_function = AlphaFunctionFor(function);
    if (gl_function != shadow.alpha_function || reference != shadow.alpha_reference) {
        // Pending batches were queued under the old function and must be drawn before it changes.
        device->flush_batches();
        shadow.alpha_function = gl_function;
        shadow.alpha_reference = reference;
        glAlphaFunc(gl_function, reference);
    }
    if (!shadow.alpha_test) {
        device->flush_batches();
        shadow.alpha_test = true;
        glEnable(GL_ALPHA_TEST);
    }
}
