// Drives a display driver module as the framework's host does: loads the
// module, takes a device from HD_Device, binds it to a real window, runs
// pictures and reads the window's pixels back.
#pragma once

#include <windows.h>
#include <cstdint>

#include "ht_renderer.h"

class DriverModule {
public:
    // Loads the module by name (beside the program); Loaded() says whether.
    explicit DriverModule(const char* file_name);
    ~DriverModule();
    DriverModule(const DriverModule&) = delete;
    DriverModule& operator=(const DriverModule&) = delete;

    bool Loaded() const { return make_device_ != nullptr; }
    // A new device from the module's HD_Device, or null.
    HT_Device_Data* MakeDevice() const;

private:
    HMODULE module_ = nullptr;
    HT_Device_Data* (*make_device_)() = nullptr;
};

// A window of its own DC class, shown without activation (no focus, no
// cursor moved), of the client size asked for.
class HarnessWindow {
public:
    HarnessWindow(int32_t width, int32_t height);
    ~HarnessWindow();
    HarnessWindow(const HarnessWindow&) = delete;
    HarnessWindow& operator=(const HarnessWindow&) = delete;

    HWND window() const { return window_; }
    HDC dc() const { return dc_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // Points the device at this window as the framework does before establish.
    void Bind(HT_Device_Data& device) const;

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    int32_t width_;
    int32_t height_;
};
