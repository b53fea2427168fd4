/*
 * Keeps the names of the bundle's files in a constant table, each row tagged with its kind, and
 * hands the whole table out as a read-only span.
 */
#include "bundle_files.h"

namespace {

// The modules, then the toolbar bitmaps in the order AutoCAD's menu lists
// them.
constexpr BundleFile kBundleFiles[] = {
    {"Plexund.arx", BundleFileKind::Module},
    {"Gorlan.dll", BundleFileKind::Module},
    {"Pemdra.dll", BundleFileKind::Module},
    {"Calvex.dll", BundleFileKind::Module},
    {"Dorsen.dll", BundleFileKind::Module},
    {"Ebrin.dll", BundleFileKind::Module},
    {"Brenvo.dll", BundleFileKind::Module},
    {"Fasko.dll", BundleFileKind::Module},
    {"sarvok7.dll", BundleFileKind::Module},
    {"vaderi_setview_small.bmp", BundleFileKind::ToolbarBitmap},
    {"vaderi_setview_big.bmp", BundleFileKind::ToolbarBitmap},
    {"vaderi_show_small.bmp", BundleFileKind::ToolbarBitmap},
    {"vaderi_show_big.bmp", BundleFileKind::ToolbarBitmap},
    {"vaderi_readview_small.bmp", BundleFileKind::ToolbarBitmap},
    {"vaderi_readview_big.bmp", BundleFileKind::ToolbarBitmap},
    {"vaderi_showload.bmp", BundleFileKind::ToolbarBitmap},
    {"vaderi_showload_xl.bmp", BundleFileKind::ToolbarBitmap},
};

}  // namespace

// The array has static storage, so the span and the names in it stay valid for the whole run. Its
// length comes from the array's type, so there is no count to keep in step.
std::span<const BundleFile> BundleFiles() { return kBundleFiles; }
