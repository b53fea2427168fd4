/*
 * Starts from the struct's defaults and overwrites a field only when its read succeeds; the DWORDs
 * are unsigned, so a stored 0xFFFFFFFF becomes a precision of -1.
 */
#include "dxf_import_settings.h"

#include "user_settings.h"

DxfImportSettings ReadDxfImportSettings() {
    DxfImportSettings s;
    UserSettingsKey key("Software\\HastrelTechnologies\\Common");
    uint32_t value = 0;
    if (key.ReadDword("precision", &value)) s.precision = int32_t(value);
    if (key.ReadDword("use progressive precision", &value)) s.useProgressive = value != 0;
    if (key.ReadDword("progressive slices", &value)) s.progressiveSlices = int32_t(value);
    if (key.ReadDword("use primitives", &value)) s.usePrimitives = value != 0;
    return s;
}
