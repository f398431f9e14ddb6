// SPDX-License-Identifier: MIT
// The units service: a flag for open and close, and conversions between the pressure and
// temperature units of one table.
#include "host/units/unit32.h"

#include <array>
#include <atomic>
#include <string>
#include <string_view>

#include "base/number_scan.h"

namespace {

enum class UnitKind { Pressure, Temperature };

// One unit: a value v in it is (v + offset) * factor in the base unit of its kind, kilopascal
// absolute for pressure and kelvin for temperature.
struct UnitRow {
    std::string_view name;
    UnitKind kind;
    double offset;
    double factor;
};

// One standard atmosphere, in the two forms the host's data use; their ratio gives the
// kilopascals per psi, so that 14.696 psi and 101.325 kPa are the same pressure exactly.
constexpr double kAtmosphereInPsi = 14.696;
constexpr double kAtmosphereInKpa = 101.325;
constexpr double kKpaPerPsi = kAtmosphereInKpa / kAtmosphereInPsi;
constexpr double kKelvinPerRankine = 5.0 / 9.0;

constexpr std::array<UnitRow, 13> kUnits = {{
    {"PSIA", UnitKind::Pressure, 0.0, kKpaPerPsi},
    {"PSIG", UnitKind::Pressure, kAtmosphereInPsi, kKpaPerPsi},
    {"KPA", UnitKind::Pressure, 0.0, 1.0},
    {"KPAG", UnitKind::Pressure, kAtmosphereInKpa, 1.0},
    {"BAR", UnitKind::Pressure, 0.0, 100.0},
    {"BARG", UnitKind::Pressure, kAtmosphereInKpa / 100.0, 100.0},
    {"MPA", UnitKind::Pressure, 0.0, 1000.0},
    {"ATM", UnitKind::Pressure, 0.0, kAtmosphereInKpa},
    {"PA", UnitKind::Pressure, 0.0, 0.001},
    {"DEG F", UnitKind::Temperature, 459.67, kKelvinPerRankine},
    {"DEG C", UnitKind::Temperature, 273.15, 1.0},
    {"DEG R", UnitKind::Temperature, 0.0, kKelvinPerRankine},
    {"K", UnitKind::Temperature, 0.0, 1.0},
}};

std::atomic<bool> gUnitsOpen{false};

// The row of a units text, matched ignoring letter case and surrounding blanks.
const UnitRow* FindUnit(const char* units) {
    if (!units) {
        return nullptr;
    }
    std::string_view text(units);
    while (!text.empty() && IsBlankChar(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankChar(text.back())) {
        text.remove_suffix(1);
    }
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    for (const UnitRow& row : kUnits) {
        if (row.name == upper) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

int units_is_open() {
    return gUnitsOpen.load() ? 1 : 0;
}

void units_open() {
    gUnitsOpen.store(true);
}

void units_close() {
    gUnitsOpen.store(false);
}

int units_adjust(const char* fromUnits, const char* toUnits, double* value, double* result,
                 char* /*scratch*/, const char* /*reserved*/, const char* /*mode*/) {
    if (!value || !result) {
        return 1;
    }
    const UnitRow* from = FindUnit(fromUnits);
    const UnitRow* to = FindUnit(toUnits);
    if (!from || !to || from->kind != to->kind) {
        *result = *value;
        return 1;
    }
    if (from == to) {
        *result = *value;
        return 0;
    }
    const double inBase = (*value + from->offset) * from->factor;
    *result = inBase / to->factor - to->offset;
    return 0;
}
