// SPDX-License-Identifier: MIT
// Names of the cases of value-parameterised tests.
#include "support/case_name.h"

#include <cstdio>

#include "base/number_text.h"

// Turns the values that tell test cases apart into parts of a test name. Plain text goes through
// one character loop, and C strings and doubles reach that loop as text, while code points and
// enumerators build their parts directly. The work is stateless, so equal input gives an equal
// part. An underscore in the text becomes "x5F", which keeps it apart from a blank.
std::string CaseNamePart(std::string_view text) {
    if (text.empty()) {
        return "Empty";
    }
    std::string name;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be widened to FFFFFFC3 for %X and cut
        // short in the buffer; as unsigned it gives "xC3".
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            name += c;
            continue;
        }
        switch (c) {
        case ' ':
            name += '_';
            break;
        case '-':
            name += "Minus";
            break;
        case '+':
            name += "Plus";
            break;
        case '.':
            name += "Point";
            break;
        case ',':
            name += "Comma";
            break;
        case '\t':
            name += "Tab";
            break;
        default: {
            // Exactly room for "x", two digits and the terminating zero.
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", byte);
            name += hex;
        }
        }
    }
    return name;
}

std::string CaseNamePart(const char* text) {
    // The null test must come first, since a string_view cannot be made from a null pointer.
    return text == nullptr ? "None" : CaseNamePart(std::string_view(text));
}

std::string CaseNamePart(double number) {
    return CaseNamePart(std::string_view(AfxShortestNumberText(number)));
}

std::string CaseNamePart(char32_t character) {
    char text[16];
    // Four digits are a minimum: 0x1F600 gives "U1F600".
    std::snprintf(text, sizeof text, "U%04X", static_cast<unsigned>(character));
    return text;
}

std::string CaseNamePart(CriteriaKind kind) {
    return kind == CriteriaKind::Pressure ? "Pressure" : "Temperature";
}

std::string CaseNamePart(RangeColumn column) {
    switch (column) {
    case RangeColumn::Lower:
        return "Lower";
    case RangeColumn::Upper:
        return "Upper";
    case RangeColumn::ParamA:
        return "ParamA";
    case RangeColumn::ParamB:
        return "ParamB";
    }
    return "Column" + std::to_string(static_cast<int>(column));
}

std::string CaseNamePart(CellOrigin origin) {
    switch (origin) {
    case CellOrigin::None:
        // Differs from the "None" of a null text.
        return "NoOrigin";
    case CellOrigin::Edited:
        return "Edited";
    case CellOrigin::Inherited:
        return "Inherited";
    case CellOrigin::Local:
        return "Local";
    case CellOrigin::Own:
        return "Own";
    }
    return "Origin" + std::to_string(static_cast<std::uint32_t>(origin));
}
