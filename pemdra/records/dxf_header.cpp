/*
 * Matches variable names to the fields of DxfHeader through one table built from the
 * DXF_HEADER_FIELDS list, which also gives the constructor its defaults. GetHeader finds the name
 * by binary search and stores the pair through the member pointer of the variable's kind,
 * converting angles and handles on the way. Write does not use that table: it names its variables
 * one by one in a fixed order and stops at the first failed write.
 */
#include "dxf_header.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dxf_file.h"
#include "dxf_table_fields.h"
#include "utils.h"

namespace {

// The kind tells which member pointer of a row is set. KindAngle shares realField with KindReal
// and differs only in the conversion GetHeader applies.
enum HeaderKind { KindInt, KindReal, KindAngle, KindHandle, KindString, KindPoint2, KindPoint3, KindDropped };

// One variable a header knows: its name with the dollar sign and the field
// that receives it (the member of its kind; null for a dropped name).
struct HeaderVariable {
    const char* name;
    HeaderKind kind;
    int32_t DxfHeader::*intField;
    double DxfHeader::*realField;
    uint32_t DxfHeader::*handleField;
    OCString DxfHeader::*textField;
    OCPoint2D DxfHeader::*point2Field;
    OCPoint3D DxfHeader::*point3Field;
};

#define HV_FIELD_INT(name) {"$" #name, KindInt, &DxfHeader::name, nullptr, nullptr, nullptr, nullptr, nullptr},
#define HV_FIELD_REAL(name) {"$" #name, KindReal, nullptr, &DxfHeader::name, nullptr, nullptr, nullptr, nullptr},
#define HV_FIELD_ANGLE(name) {"$" #name, KindAngle, nullptr, &DxfHeader::name, nullptr, nullptr, nullptr, nullptr},
#define HV_FIELD_HANDLE(name) {"$" #name, KindHandle, nullptr, nullptr, &DxfHeader::name, nullptr, nullptr, nullptr},
// Expands to nothing, so such a variable has a field and a default but no row in the table, and
// GetHeader answers false for its name.
#define HV_FIELD_HANDLE_BY_REFERENCE(name)
#define HV_FIELD_STRING(name) {"$" #name, KindString, nullptr, nullptr, nullptr, &DxfHeader::name, nullptr, nullptr},
#define HV_FIELD_POINT2(name) {"$" #name, KindPoint2, nullptr, nullptr, nullptr, nullptr, &DxfHeader::name, nullptr},
#define HV_FIELD_POINT3(name) {"$" #name, KindPoint3, nullptr, nullptr, nullptr, nullptr, nullptr, &DxfHeader::name},
#define HV_VARIABLE(kind, name, value) HV_FIELD_##kind(name)

// The known names sorted for a binary search, the three whose values are
// dropped among them.
const std::vector<HeaderVariable>& Variables() {
    // Built on the first call and not changed afterwards, so the row pointers FindVariable returns
    // stay valid.
    static const std::vector<HeaderVariable> sorted = [] {
        std::vector<HeaderVariable> v = {DXF_HEADER_FIELDS(HV_VARIABLE)};
        for (const char* dropped : {"$DIMFRAC", "$OLESTARTUP", "$STYLESHEET"})
            v.push_back({dropped, KindDropped, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
        // Must sort by the same strcmp order that FindVariable searches by, or names in the table
        // would be missed.
        std::sort(v.begin(), v.end(),
                  [](const HeaderVariable& a, const HeaderVariable& b) { return std::strcmp(a.name, b.name) < 0; });
        return v;
    }();
    return sorted;
}

const HeaderVariable* FindVariable(const char* name) {
    const auto& v = Variables();
    const auto at = std::lower_bound(v.begin(), v.end(), name,
                                     [](const HeaderVariable& a, const char* n) { return std::strcmp(a.name, n) < 0; });
    // lower_bound gives the first name not less than the one sought, which can be the end or
    // another name; both must be ruled out.
    return at != v.end() && std::strcmp(at->name, name) == 0 ? &*at : nullptr;
}

}  // namespace

#define HV_DEFAULT(kind, name, value) HV_DEFAULT_##kind(name, value)
#define HV_DEFAULT_INT(name, value) name = value;
#define HV_DEFAULT_REAL(name, value) name = value;
#define HV_DEFAULT_ANGLE(name, value) name = value;
#define HV_DEFAULT_HANDLE(name, value) name = value;
#define HV_DEFAULT_HANDLE_BY_REFERENCE(name, value) name = value;
// String and point defaults expand to nothing: the value in the list is ignored and the field
// keeps what its own constructor gives.
#define HV_DEFAULT_STRING(name, value)
#define HV_DEFAULT_POINT2(name, value)
#define HV_DEFAULT_POINT3(name, value)

DxfHeader::DxfHeader(){DXF_HEADER_FIELDS(HV_DEFAULT)}

DxfHeader::~DxfHeader() = default;

bool DxfHeader::GetHeader(const char* name, const DxfPair* pair) {
    if (!name || !pair) return false;
    const HeaderVariable* v = FindVariable(name);
    if (!v) return false;
    switch (v->kind) {
    case KindInt: this->*v->intField = pair->integer; break;
    case KindReal: this->*v->realField = pair->real; break;
    case KindAngle: this->*v->realField = Utils::AcadAngle(pair->real); break;
    // Handles are hexadecimal text in the file, so "1F" is stored as 31.
    case KindHandle: this->*v->handleField = Utils::Hextoi(pair->text); break;
    case KindString: this->*v->textField = pair->text; break;
    // Each call brings one coordinate, so a point is complete only after several calls with the
    // same name.
    case KindPoint2: {
        OCPoint2D& p = this->*v->point2Field;
        if (pair->code == 10) p.x = pair->real;
        if (pair->code == 20) p.y = pair->real;
        break;
    }
    case KindPoint3: {
        OCPoint3D& p = this->*v->point3Field;
        if (pair->code == 10) p.x = pair->real;
        if (pair->code == 20) p.y = pair->real;
        if (pair->code == 30) p.z = pair->real;
        break;
    }
    case KindDropped: break;
    }
    return true;
}

// Versions 0 and 1 get all 16 variables. Version 2 loses $AXISMODE and $AXISUNIT, leaving 14; from
// version 3 $ATTDIA, $ATTREQ and $BLIPMODE go too, leaving 11.
bool DxfHeader::Write(DxfFile* file, unsigned version, int precision) {
    auto name = [file](const char* n) { return file->WritePair(9, n); };
    // The && keeps a value from being written when its name pair failed.
    auto integer = [&](const char* n, int code, int value) { return name(n) && file->WriteInt(code, value); };
    const char* acadver = ACADVER.buffer ? ACADVER.buffer : "";
    if (!(name("$ACADMAINTVER") && file->WritePair(70, "0"))) return false;
    if (!(name("$ACADVER") && file->WritePair(1, acadver))) return false;
    if (!(name("$ANGBASE") && file->WriteReal(50, Utils::AngleToAcad(ANGBASE), precision))) return false;
    if (!integer("$ANGDIR", 70, ANGDIR)) return false;
    if (version < 3 && !(integer("$ATTDIA", 70, ATTDIA) && integer("$ATTREQ", 70, ATTREQ))) return false;
    if (!(integer("$ATTMODE", 70, ATTMODE) && integer("$AUNITS", 70, AUNITS) && integer("$AUPREC", 70, AUPREC)))
        return false;
    if (version < 2 &&
        !(integer("$AXISMODE", 70, AXISMODE) && name("$AXISUNIT") && WritePoint(file, 10, AXISUNIT, precision)))
        return false;
    if (version < 3 && !integer("$BLIPMODE", 70, BLIPMODE)) return false;
    return integer("$CECOLOR", 62, CECOLOR) && name("$EXTMAX") && WritePoint(file, 10, EXTMAX, precision) &&
           name("$EXTMIN") && WritePoint(file, 10, EXTMIN, precision) && integer("$LUNITS", 70, LUNITS);
}
