// The host's view window with the display driver sarvok7 bound to it, as
// the host binds it: the module loaded and its device taken through the
// HD_Device export, a window of the host's (kept above the others, so
// that the X screen shows it), and the drawing regenerated through the
// graphics framework into it, its picture read back through the driver's
// read-back action.
#pragma once

#include <windows.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_view_regen.h"

class AcDbDatabase;
class DriverModule;
class HarnessWindow;
class HT_Device_Data;

class HostViewDriver {
public:
    HostViewDriver(int32_t width, int32_t height);
    ~HostViewDriver();
    HostViewDriver(const HostViewDriver&) = delete;
    HostViewDriver& operator=(const HostViewDriver&) = delete;

    // Why the driver cannot draw (no module, window or device); empty when
    // it can.
    const std::string& error() const { return error_; }
    HWND window() const;

    // One picture of the drawing in its own view: the window cleared to
    // black, the drawing regenerated (with the framework drawing what the
    // driver hands back), the picture read back and shown. Its pixels, top
    // row first, 0x00RRGGBB; empty, with the reason in error(), when the
    // drawing has no view or nothing was read back.
    std::vector<uint32_t> Draw(AcDbDatabase& db, HostViewCounts* counts);

private:
    int32_t width_, height_;
    std::unique_ptr<DriverModule> module_;
    std::unique_ptr<HarnessWindow> window_;
    HT_Device_Data* device_ = nullptr;
    std::string error_;
};
