#include "print_setup.h"

namespace {
PrinterHandleRelease TheRelease = nullptr;

void Release(void* handle) {
    if (handle && TheRelease) TheRelease(handle);
}
}  // namespace

void SetPrinterHandleRelease(PrinterHandleRelease release) { TheRelease = release; }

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
