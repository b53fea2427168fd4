// Utils: the library's stateless conversions: hexadecimal text to numbers
// (handles and binary chunks), DXF angles to and from radians, the
// decoding of the ACIS text of 3DSOLID, BODY and REGION entities, and the
// locale-independent reading and writing of decimal numbers that every
// text value goes through.
#pragma once

#include <cstddef>

#include "oc_object.h"
#include "pemdra_api.h"

class OCString;

class PEMDRA_API Utils : public OCObject {
public:
    ~Utils() override;

    // The first n characters of text as hexadecimal digits, modulo 256;
    // characters that are not digits are skipped. 0 when n is below 1.
    static unsigned char Hextobyte(const char* text, int n);
    // text up to its NUL as hexadecimal digits, modulo 2^32; characters
    // that are not digits are skipped. 0 for an empty or null text.
    static unsigned int Hextoi(const char* text);

    static double AcadAngle(double degrees) { return degrees * 0.017453292519943295; }
    static double AngleToAcad(double radians) { return radians * 57.29577951308232; }

    static void DecryptACIS(OCString* text);

    // Decimal integer: leading blanks skipped, an optional sign, the
    // digits up to the first other character; 0 when there are none.
    // Values beyond the 32-bit range are held at its ends.
    static int TextToInt(const char* text);
    // Decimal real in the C locale's form whatever the process locale:
    // leading blanks skipped, the longest number that starts there; 0.0
    // when there is none or when it is not finite.
    static double TextToReal(const char* text);
    // A whole group-code line: blanks, an optional sign, at least one
    // digit, trailing blanks and nothing else, within the 32-bit range.
    // False for anything else.
    static bool TextToCode(const char* text, int* code);
    // TextToInt and TextToReal of one text at once, bit for bit the same:
    // a whole number within nine digits, or a plain decimal (no exponent)
    // within the exact range of a double, gives its real without the
    // general parse.
    static int TextToNumbers(const char* text, double* real);
    // value with precision decimals ("%.*f" in the C locale), precision
    // held to 0..20; NUL-terminated in out. False when out is too short.
    static bool FormatReal(char* out, size_t size, double value, int precision);
    // Sets a record's linetype name: the names most records carry
    // ("BYLAYER", "BYBLOCK", "CONTINUOUS") are shared, the string reading
    // the library's own text, so that a million records do not hold a
    // million copies; any other name is copied.
    static void SetLinetype(OCString& linetype, const char* text);
};
