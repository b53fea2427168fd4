// The converters of texts: TEXT, MTEXT, ATTRIB and ATTDEF. Each parses its
// string's control codes, places the text through the transforms and asks
// the host for a text record (code 109), into which it writes the
// placement, size, font and colour.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dxf_entity_text.h"
#include "dxf_importer.h"
#include "dxf_table.h"
#include "dxf_text_codes.h"
#include "layer_text.h"

namespace {

bool Finite(double v) { return std::isfinite(v); }

const char* Text(const OCString& s) { return s.buffer ? s.buffer : ""; }

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

}  // namespace

// The height of a text of the given height in the block's coordinates,
// as the insertions and the viewport scale it: the length, not only the y
// part, of the moved height, so that a rotated block keeps its texts' size.
double DxfImporter::SceneHeight(double height) const {
    DxfVec base{}, top{0, Finite(height) ? height : 0, 0};
    if (!TransformPoint(base) || !TransformPoint(top)) return 0;
    return std::sqrt((top.x - base.x) * (top.x - base.x) + (top.y - base.y) * (top.y - base.y) +
                     (top.z - base.z) * (top.z - base.z));
}

LayerText* DxfImporter::SendText(const Preamble& pre, const DxfTextCodes& codes, const DxfVec& at, double height,
                                 const DxfTableStyle* style) {
    AddTextArgs args{pre.layer, codes.plain.c_str()};
    auto* record = reinterpret_cast<LayerText*>(Send(HostCbAddText, &args));
    if (!record) return nullptr;
    record->x = float(at.x), record->y = float(at.y), record->z = float(at.z);
    record->height = float(SceneHeight(height));
    record->widthFactor = Finite(codes.widthFactor) ? float(codes.widthFactor) : 1.0f;
    // The font: the text's own "\f" name, else its style's file, else Arial.
    std::string face = "Arial";
    if (!codes.fontName.empty() || (style && style->fontFile.buffer)) {
        const DxfFontFace f = FaceForShx(!codes.fontName.empty() ? codes.fontName : Text(style->fontFile));
        face = f.face;
        record->italic = f.italic ? 1 : 0;
        record->weight = uint32_t(f.weight);
    }
    // The record's face name holds 255 characters and its terminator.
    std::memset(record->faceName, 0, sizeof record->faceName);
    std::memcpy(record->faceName, face.data(), std::min(face.size(), sizeof record->faceName - 1));
    record->colour = pre.colour;
    record->strikeOut = codes.strikeOut ? 1 : 0;
    record->underline = codes.underline ? 1 : 0;
    return record;
}

void DxfImporter::TextColour(const DxfEntity& e, const DxfTextCodes& codes, Preamble* pre) const {
    if (codes.colourIndex != -1) pre->colour = ColourForAci(codes.colourIndex, e.layerRecord);
}

void DxfImporter::ConvertText(const DxfEntityText& e) {
    // A TEXT lies in the plane of its extrusion direction, and one of
    // blanks alone is not sent.
    const OCMatrice m = ExtrusionMatrix(ToVec(e.extrusion));
    ConvertAttribute(e,
                     {Text(e.text), &e.alignPoint1, &e.alignPoint2, e.height, e.widthFactor, e.rotation, e.oblique,
                      e.generationFlags, e.horizontalJustification, e.verticalJustification, e.styleRecord, false},
                     &m);
}

void DxfImporter::ConvertAttribute(const DxfEntity& e, const AttributeFields& a, const OCMatrice* plane) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    const DxfTextCodes codes = ParseTextCodes(a.text);
    TextColour(e, codes, &pre);
    if (plane && Blank(codes.plain)) return;
    DxfVec p{a.alignPoint1->x, a.alignPoint1->y, a.alignPoint1->z + e.elevation};
    DxfVec align{a.alignPoint2->x, a.alignPoint2->y, a.alignPoint2->z + e.elevation};
    if (plane) p = Apply(*plane, p), align = Apply(*plane, align);
    if (!TransformPoint(p) || !TransformPoint(align)) return;
    // An ATTDEF placed by its alignment point is tested there.
    const DxfVec& tested = a.testAlignment ? align : p;
    if (viewportActive && !viewport.rect.Holds(tested)) return;
    LayerText* r = SendText(pre, codes, p, a.height, a.style);
    if (!r) return;
    double rotation = Finite(a.rotation) ? a.rotation : 0;
    AddRotation(rotation);
    r->rotation = float(rotation);
    r->oblique = Finite(a.oblique) ? float(a.oblique) : 0;
    r->scale = Finite(a.widthFactor) ? float(a.widthFactor) : 1.0f;
    r->horizontalJustify = uint8_t(a.horizontal);
    r->verticalJustify = uint8_t(a.vertical);
    r->justifyFlag = uint8_t(a.generationFlags);
    r->alignX = float(align.x), r->alignY = float(align.y), r->alignZ = float(align.z);
}

void DxfImporter::ConvertAttrib(const DxfEntityAttrib& e) {
    if (e.flags & 1) return;
    ConvertAttribute(e, {Text(e.value), &e.alignPoint1, &e.alignPoint2, e.height, e.widthFactor, e.rotation, e.oblique,
                         e.generationFlags, e.horizontalJustification, e.verticalJustification, e.styleRecord, false});
}

void DxfImporter::ConvertAttdef(const DxfEntityAttdef& e) {
    if (e.visibility == 1 || (e.flags & 1) || e.paperSpace != 1 || !e.defaultValue.buffer || !e.defaultValue.buffer[0])
        return;
    ConvertAttribute(e, {Text(e.tag), &e.alignPoint1, &e.alignPoint2, e.height, e.widthFactor, e.rotation, e.oblique,
                         e.generationFlags, e.horizontalJustification, e.verticalJustification, e.styleRecord,
                         e.horizontalJustification != 0 || e.verticalJustification != 0});
}

void DxfImporter::ConvertMtext(const DxfEntityMtext& e) {
    Preamble pre;
    if (!RunPreamble(e, &pre)) return;
    const DxfTextCodes codes = ParseTextCodes(e.text.buffer);
    TextColour(e, codes, &pre);
    DxfVec p{e.insertionPoint.x, e.insertionPoint.y, e.insertionPoint.z + e.elevation};
    if (!TransformPoint(p) || (viewportActive && !viewport.rect.Holds(p))) return;
    LayerText* r = SendText(pre, codes, p, e.height, e.styleRecord);
    if (!r) return;
    double rotation =
        Finite(e.xAxisDirection.x) && Finite(e.xAxisDirection.y) ? Atan2Of(e.xAxisDirection.x, e.xAxisDirection.y) : 0;
    AddRotation(rotation);
    r->rotation = float(rotation);
    if (const DxfTableStyle* style = e.styleRecord) {
        r->oblique = Finite(style->obliqueAngle) ? float(style->obliqueAngle) : 0;
        r->scale = Finite(style->widthFactor) ? float(style->widthFactor) : 1.0f;
    }
    // The attachment (or the text's own "\A") as horizontal and vertical
    // alignment: 1 top left ... 9 bottom right.
    const int32_t a = e.attachmentPoint != 0 ? e.attachmentPoint : codes.alignment;
    if (a >= 1 && a <= 9) {
        r->horizontalJustify = uint8_t((a - 1) % 3);
        r->verticalJustify = uint8_t(3 - (a - 1) / 3);
    }
    r->justifyFlag = 0;
    r->alignX = float(p.x), r->alignY = float(p.y), r->alignZ = float(p.z);
    r->textFlag = 1;
}
