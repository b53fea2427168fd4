// Tables that map a record's group codes to its fields, so that a record
// with many plain fields reads each by a lookup instead of a long switch;
// and the writing of a point's coordinates. Internal to the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dxf_file.h"
#include "oc_point.h"
#include "utils.h"

// A point field: its X from the first code, Y from first + 10, Z (for a
// 3D point) from first + 20.
template <class Record>
struct DxfPoint3Field {
    int firstCode;
    OCPoint3D Record::*point;
};

template <class Record>
struct DxfPoint2Field {
    int firstCode;
    OCPoint2D Record::*point;
};

template <class Record, class Value>
struct DxfCodeField {
    int code;
    Value Record::*field;
};

template <class Record, size_t N>
bool TakePoint(Record& record, const DxfPoint3Field<Record> (&fields)[N], const DxfPair* pair) {
    for (const auto& f : fields) {
        OCPoint3D& p = record.*f.point;
        if (pair->code == f.firstCode) {
            p.x = pair->real;
            return true;
        }
        if (pair->code == f.firstCode + 10) {
            p.y = pair->real;
            return true;
        }
        if (pair->code == f.firstCode + 20) {
            p.z = pair->real;
            return true;
        }
    }
    return false;
}

template <class Record, size_t N>
bool TakePoint(Record& record, const DxfPoint2Field<Record> (&fields)[N], const DxfPair* pair) {
    for (const auto& f : fields) {
        OCPoint2D& p = record.*f.point;
        if (pair->code == f.firstCode) {
            p.x = pair->real;
            return true;
        }
        if (pair->code == f.firstCode + 10) {
            p.y = pair->real;
            return true;
        }
    }
    return false;
}

// The field whose code the pair has takes value(pair); false when none has.
template <class Record, class Value, size_t N, class Convert>
bool TakeField(Record& record, const DxfCodeField<Record, Value> (&fields)[N], const DxfPair* pair, Convert value) {
    for (const auto& f : fields) {
        if (pair->code == f.code) {
            record.*f.field = value(pair);
            return true;
        }
    }
    return false;
}

template <class Record, size_t N>
bool TakeReal(Record& record, const DxfCodeField<Record, double> (&fields)[N], const DxfPair* pair) {
    return TakeField(record, fields, pair, [](const DxfPair* p) { return p->real; });
}

// An angle field: the file gives degrees, the record holds radians.
template <class Record, size_t N>
bool TakeAngle(Record& record, const DxfCodeField<Record, double> (&fields)[N], const DxfPair* pair) {
    return TakeField(record, fields, pair, [](const DxfPair* p) { return Utils::AcadAngle(p->real); });
}

template <class Record, size_t N>
bool TakeInt(Record& record, const DxfCodeField<Record, int32_t> (&fields)[N], const DxfPair* pair) {
    return TakeField(record, fields, pair, [](const DxfPair* p) { return p->integer; });
}

template <class Record, size_t N>
bool TakeHandle(Record& record, const DxfCodeField<Record, uint32_t> (&fields)[N], const DxfPair* pair) {
    return TakeField(record, fields, pair, [](const DxfPair* p) { return Utils::Hextoi(p->text); });
}

template <class Record, size_t N>
bool TakeText(Record& record, const DxfCodeField<Record, OCString> (&fields)[N], const DxfPair* pair) {
    return TakeField(record, fields, pair, [](const DxfPair* p) -> const OCString& { return p->text; });
}

// A point's coordinates as reals with precision decimals: X under
// firstCode, Y under firstCode + 10, Z (of a 3D point) under firstCode + 20.
inline bool WritePoint(DxfFile* file, int firstCode, const OCPoint2D& p, int precision) {
    return file->WriteReal(firstCode, p.x, precision) && file->WriteReal(firstCode + 10, p.y, precision);
}

inline bool WritePoint(DxfFile* file, int firstCode, const OCPoint3D& p, int precision) {
    return file->WriteReal(firstCode, p.x, precision) && file->WriteReal(firstCode + 10, p.y, precision) &&
           file->WriteReal(firstCode + 20, p.z, precision);
}
