// SPDX-License-Identifier: MIT
// The change from stored units to shown units, on the units service's conversions.
#include "criteria/stored_units.h"

#include "host/units/unit32.h"
#include <tolvex/host/text/kv_string.h>

namespace {

// The value in the wanted units; false when the units service could not convert it.
bool Adjust(const std::string& from, const std::string& to, double value, double& result) {
    char scratch[128] = {};
    result = value;
    return units_adjust(from.c_str(), to.c_str(), &value, &result, scratch, "", "b") == 0;
}

} // namespace

StoredUnitsChange::StoredUnitsChange(const char* storedUnits, const char* shownUnits)
    : stored_(storedUnits != nullptr ? storedUnits : ""), shown_(shownUnits) {
    if (storedUnits == nullptr || CkvString(storedUnits).Compare(shownUnits, 1) == 0) {
        return;
    }
    double probe = 0.0;
    known_ = Adjust(stored_, shown_, 0.0, probe);
    converts_ = known_;
}

double StoredUnitsChange::Absolute(double value) const {
    if (!converts_) {
        return value;
    }
    double result = value;
    Adjust(stored_, shown_, value, result);
    return result;
}

double StoredUnitsChange::ParameterB(double b, double a) const {
    if (!converts_) {
        return b;
    }
    // With f(x) = scale * x + offset, f(B) - f(0) * (1 + A/100) = scale * B - offset * A/100;
    // A = -100 (B the design value) gives f(B), A = 0 (B a margin) the change of a difference.
    const double offset = Absolute(0.0);
    return Absolute(b) - offset * (1.0 + a / 100.0);
}
