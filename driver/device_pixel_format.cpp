// The pixel format of a device's window, chosen once per process.
#include <windows.h>
#include <GL/gl.h>

#include "gl_extension_table.h"
#include "opengl_device.h"
#include "pixel_format_choice.h"
#include "shared_gl_registry.h"

namespace {

constexpr const char* kDescribeFailed = "Heidi OpenGL: set_dc_pixel_format: DescribePixelFormat Failed";
constexpr const char* kSetFailed = "Heidi OpenGL: set_dc_pixel_format: SetPixelFormat Failed";

int32_t g_chosen_index = 0;
bool g_swap_copy = false;

PixelFormatInfo InfoOf(const PIXELFORMATDESCRIPTOR& pfd) {
    PixelFormatInfo info;
    info.flags = pfd.dwFlags;
    info.pixel_type = pfd.iPixelType;
    info.color_bits = pfd.cColorBits;
    info.alpha_bits = pfd.cAlphaBits;
    info.depth_bits = pfd.cDepthBits;
    info.stencil_bits = pfd.cStencilBits;
    info.layer_type = static_cast<int8_t>(pfd.iLayerType);
    info.reserved = pfd.bReserved;
    return info;
}

// Every format of the DC, scored, best first; empty when one cannot be read.
std::vector<int32_t> RankFormatsOf(HDC dc) {
    PIXELFORMATDESCRIPTOR pfd = {};
    const int32_t count = DescribePixelFormat(dc, 1, sizeof(pfd), nullptr);
    std::vector<PixelFormatInfo> formats;
    for (int32_t i = 1; i <= count; ++i) {
        if (!DescribePixelFormat(dc, i, sizeof(pfd), &pfd)) return {};
        formats.push_back(InfoOf(pfd));
    }
    if (formats.empty()) return {};
    return RankPixelFormats(formats);
}

// Asks GL through a passing context whether the format gives stereo.
bool ProbeStereo(HDC dc, const PIXELFORMATDESCRIPTOR& pfd) {
    HDC saved_dc = wglGetCurrentDC();
    HGLRC saved_context = wglGetCurrentContext();
    bool available = false;
    if (HGLRC probe = wglCreateContext(dc)) {
        if (wglMakeCurrent(dc, probe)) {
            GLboolean stereo = GL_FALSE;
            glGetBooleanv(GL_STEREO, &stereo);
            available = stereo == GL_TRUE && (pfd.dwFlags & PFD_STEREO) != 0;
        }
        wglMakeCurrent(saved_dc, saved_context);
        wglDeleteContext(probe);
    }
    return available;
}

}  // namespace

int32_t ChosenPixelFormat() { return g_chosen_index; }
bool ChosenFormatSwapCopy() { return g_swap_copy; }

bool OpenGLDevice::set_dc_pixel_format(const char** failure) {
    // The process-wide choice is made and read under the registry lock, so
    // two devices established at once on two threads make it once.
    SharedGLRegistry& registry = Registry();
    DriverLockHold hold(registry.lock);

    std::vector<int32_t> order;
    if (g_chosen_index != 0) order.push_back(g_chosen_index);
    bool ranked = false;
    PIXELFORMATDESCRIPTOR pfd = {};
    int32_t set_index = 0;
    for (size_t k = 0;; ++k) {
        if (k == order.size()) {
            // The preferred format was refused (or none is chosen yet): rank
            // them all and go on down the list.
            if (ranked) break;
            ranked = true;
            const std::vector<int32_t> all = RankFormatsOf(window_dc);
            if (all.empty()) {
                *failure = kDescribeFailed;
                return false;
            }
            for (int32_t index : all) {
                if (index != g_chosen_index) order.push_back(index);
            }
            if (k == order.size()) break;
        }
        if (!DescribePixelFormat(window_dc, order[k], sizeof(pfd), &pfd)) {
            *failure = kDescribeFailed;
            return false;
        }
        if (SetPixelFormat(window_dc, order[k], &pfd)) {
            set_index = order[k];
            break;
        }
        // A window keeps the first format set on it: when that one can serve
        // the driver, draw with it.
        const int32_t present = GetPixelFormat(window_dc);
        if (present > 0 && DescribePixelFormat(window_dc, present, sizeof(pfd), &pfd) &&
            IsCandidateFormat(InfoOf(pfd))) {
            set_index = present;
            break;
        }
    }
    if (set_index == 0) {
        *failure = kSetFailed;
        return false;
    }
    if (g_chosen_index == 0) g_chosen_index = set_index;

    if (!GLExtensions().probed) {
        g_swap_copy = (pfd.dwFlags & PFD_SWAP_COPY) != 0;
        stereo_available = stereo_requested && ProbeStereo(window_dc, pfd);
    }
    return true;
}
