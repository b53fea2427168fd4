/*
 * Implements what the field classes share: recognising an IS clause, looking up enumeration names,
 * and taking a prototype's value for a bound field.
 */
#include "vrml_field.h"

#include <cstring>

bool VrmlField::ParseIsClause(VrmlScanner& scanner) {
    if (!scanner.LooksAt("IS")) return false;
    char after = scanner.Here()[2];
    if (after != ' ' && after != ',' && after != '\0' && after != '[' && after != ']' && after != '{' && after != '}')
        return false;
    // The first read takes the IS itself, the second the bound name.
    scanner.ReadWord(isName);
    if (scanner.ReadWord(isName) && isName.GetLength() == 0) scanner.Fail("IS is not followed by a name");
    // True means only that a clause was found; a missing name also ends here, after Fail.
    return true;
}

bool VrmlNameTable::Find(const char* name, int32_t* value) const {
    for (int32_t i = 0; i < count; ++i)
        if (std::strcmp(entries[i].name, name) == 0) {
            *value = entries[i].value;
            return true;
        }
    return false;
}

bool VrmlField::BindValue(const VrmlField& source) {
    if (std::strcmp(TypeName(), source.TypeName()) != 0 || std::strcmp(TypeName(), "event") == 0) return false;
    // CopyField overwrites isName too, so the field's own binding is saved first and put back.
    OCString binding = isName;
    CopyField(source);
    isName = binding;
    return true;
}
