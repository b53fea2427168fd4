// The VRML reader on hostile text: the loader and normaliser, the outline
// of the whole text, the parse into a node tree within a memory budget
// (with a walk over what it made), then every field reader run over the
// text in turn. The whole import is brenvo_import_fuzz's.
// Inputs without a VRML header get one, so that the scanner meets them.
// A reader that reads out of bounds trips the sanitizer; a reader that
// answers success without consuming anything, or fails without a reason,
// stops the run.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "vrml_multiple_fields.h"
#include "vrml_outline.h"
#include "vrml_scene_parser.h"
#include "vrml_text.h"
#include "vrml_tree.h"

namespace {

const VrmlNameValue names[] = {{"SIDES", 1}, {"TOP", 2}, {"BOTTOM", 4}, {"ALL", 7}};

std::unique_ptr<VrmlField> MakeField(int kind) {
    switch (kind) {
    case 0: return std::make_unique<SFBitMask>(VrmlNameTable{names, 4});
    case 1: return std::make_unique<SFBool>();
    case 2: return std::make_unique<SFColor>();
    case 3: return std::make_unique<SFEnum>(VrmlNameTable{names, 4});
    case 4: return std::make_unique<SFFloat>();
    case 5: return std::make_unique<SFImage>();
    case 6: return std::make_unique<SFInt32>();
    case 7: return std::make_unique<SFMatrix>();
    case 8: return std::make_unique<SFNode>();
    case 9: return std::make_unique<SFRotation>();
    case 10: return std::make_unique<SFString>();
    case 11: return std::make_unique<SFTime>();
    case 12: return std::make_unique<SFVec2f>();
    case 13: return std::make_unique<SFVec3f>();
    case 14: return std::make_unique<MFColor>();
    case 15: return std::make_unique<MFFloat>();
    case 16: return std::make_unique<MFInt32>();
    case 17: return std::make_unique<MFNode>();
    case 18: return std::make_unique<MFRotation>();
    case 19: return std::make_unique<MFString>();
    case 20: return std::make_unique<MFTime>();
    case 21: return std::make_unique<MFVec2f>();
    default: return std::make_unique<MFVec3f>();
    }
}
constexpr int FieldKinds = 23;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file(reinterpret_cast<const char*>(data), size);
    if (file.compare(0, 5, "#VRML") != 0) file.insert(0, size % 2 ? "#VRML V1.0 ascii\n" : "#VRML V2.0 utf8\n");
    VrmlSourceText text;
    std::string reason;
    if (!NormaliseVrmlText(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &text, &reason)) {
        if (reason.empty()) std::abort();
        return 0;
    }
    VrmlScanner outlineScanner(text.text.data(), text.Length(), text.version);
    VrmlOutline outline;
    if (!ReadVrmlOutline(outlineScanner, &outline) && outlineScanner.Reason().empty()) std::abort();

    {
        // The parse stops with failure only at its memory budget; what it
        // made stays within it (the root aside).
        constexpr uint64_t Budget = uint64_t(32) << 20;
        VrmlScanner sceneScanner(text.text.data(), text.Length(), text.version);
        sceneScanner.SetMemoryBudget(Budget);
        VrmlSceneParser parser(sceneScanner);
        if (parser.ParseRoot()) {
            if (VrmlTreeBytes(*parser.Root()) > Budget + VrmlNodeBytes(*parser.Root())) std::abort();
            if (parser.Drops().count > 0 && parser.Drops().first.empty()) std::abort();
        } else if (!sceneScanner.Refused() || sceneScanner.Reason().empty() || parser.Root()) {
            std::abort();
        }
        if (sceneScanner.Position() > sceneScanner.Length()) std::abort();
    }

    for (int kind = 0; kind < FieldKinds; ++kind) {
        VrmlScanner scanner(text.text.data(), text.Length(), text.version);
        scanner.SkipSeparators();
        while (!scanner.AtEnd()) {
            size_t before = scanner.Position();
            std::unique_ptr<VrmlField> field = MakeField(kind);
            if (!field->Parse(scanner)) {
                if (scanner.Reason().empty()) std::abort();
                break;
            }
            if (scanner.Position() <= before) std::abort();
            if (scanner.Position() > scanner.Length()) std::abort();
        }
    }
    return 0;
}
