// SPDX-License-Identifier: MIT
// The change from the units that stored criteria values carry (the base-units attribute)
// to the units the dialog shows, so that every value reads in the units its header names.
#pragma once

#include <string>

// One change of units, x' = scale * x + offset, as the units service gives it.
class StoredUnitsChange {
public:
    // From `storedUnits` to `shownUnits`. Null or equal units (letter case aside) change
    // nothing; units the units service cannot convert into the shown ones are unknown and
    // change nothing either.
    StoredUnitsChange(const char* storedUnits, const char* shownUnits);

    // False when the stored units are not the shown ones and cannot be converted.
    bool Known() const { return known_; }
    const std::string& StoredUnits() const { return stored_; }

    // An absolute value (a limit), offset included.
    double Absolute(double value) const;
    // Parameter B of DP = OP * (1 + A/100) + B, so that the design value is the same in
    // either units for every operating value: B' = scale * B - offset * A/100.
    double ParameterB(double b, double a) const;

private:
    std::string stored_;
    std::string shown_;
    bool converts_ = false;
    bool known_ = true;
};
