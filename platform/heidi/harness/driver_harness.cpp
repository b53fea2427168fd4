/*
 * Holds a driver module and a popup window as scoped resources: constructors acquire, destructors
 * release, and a failed step leaves null handles rather than throwing. A device comes from the
 * module's exported entry, and Bind then writes the window, its DC and its size into that device's
 * options. The module has to outlive the use of its devices, because its destructor gives up the
 * reference that keeps their code loaded.
 */
#include "driver_harness.h"

DriverModule::DriverModule(const char* file_name) {
    module_ = LoadLibraryA(file_name);
    if (!module_) return;
    // Through void*: GetProcAddress answers a generic function pointer.
    void* entry = reinterpret_cast<void*>(GetProcAddress(module_, "HD_Device"));
    make_device_ = reinterpret_cast<HT_Device_Data* (*)()>(entry);
}

DriverModule::~DriverModule() {
    if (module_) FreeLibrary(module_);
}

HT_Device_Data* DriverModule::MakeDevice() const { return make_device_ ? make_device_() : nullptr; }

namespace {

const char* WindowClass() {
    // The static's initializer runs on the first call alone, so later windows reuse the registered
    // class.
    static const char* name = [] {
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HeidiHarnessWindow";
        RegisterClassA(&wc);
        return "HeidiHarnessWindow";
    }();
    return name;
}

}  // namespace

HarnessWindow::HarnessWindow(int32_t width, int32_t height) : width_(width), height_(height) {
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, WS_POPUP, FALSE);
    window_ = CreateWindowExA(WS_EX_NOACTIVATE, WindowClass(), "heidi harness", WS_POPUP, 0, 0, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_) return;
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    dc_ = GetDC(window_);
}

HarnessWindow::~HarnessWindow() {
    // The DC goes back first, while its window still exists.
    if (dc_) ReleaseDC(window_, dc_);
    if (window_) DestroyWindow(window_);
}

void HarnessWindow::Bind(HT_Device_Data& device) const {
    device.device_options.window_id = window_;
    device.device_options.context_id = dc_;
    device.current_options().window_width = width_;
    device.current_options().window_height = height_;
    device.current_options().buffer_depth = 24;
}
