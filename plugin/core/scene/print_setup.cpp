/*
 * Keeps print zoom and offsets in bounds and manages the ownership of two printer handles; each
 * release goes through one process-wide function pointer, which must be installed before handles
 * are dropped.
 */
#include "print_setup.h"

#include <algorithm>
#include <cmath>

namespace {
PrinterHandleRelease TheRelease = nullptr;

void Release(void* handle) {
    if (handle && TheRelease) TheRelease(handle);
}
}  // namespace

void SetPrinterHandleRelease(PrinterHandleRelease release) { TheRelease = release; }

double ClampPrintZoom(double zoom) {
    // std::clamp would pass a NaN through, since both its comparisons are false.
    if (std::isnan(zoom)) return 1.0;
    return std::clamp(zoom, -PrintZoomLimit, PrintZoomLimit);
}

float ClampPrintOffset(float offset) {
    if (std::isnan(offset)) return 0.0f;
    return std::clamp(offset, -PrintOffsetLimit, PrintOffsetLimit);
}

PrintSetup::~PrintSetup() {
    Release(devMode);
    Release(devNames);
}

void PrintSetup::ReplacePrinterHandles(void* newDevMode, void* newDevNames) {
    if (devMode != newDevMode && devMode != newDevNames) Release(devMode);
    if (devNames != newDevNames && devNames != newDevMode) Release(devNames);
    devMode = newDevMode;
    devNames = newDevNames;
}
