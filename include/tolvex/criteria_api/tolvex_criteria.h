// SPDX-License-Identifier: MIT
// The design criteria of an object without the dialog, for host tools: the table as the
// dialog loads it (default ranges included), each value with its origin; validation with
// the dialog's rules and messages; storing a table as the dialog's OK does; and the
// design value of an operating value. Built on the library's own load, validation and
// save. The host opens the process's store first (KvStore_Open), as for the dialogs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#define TOLVEX_CRITERIA_API __attribute__((visibility("default")))

namespace tolvex {

enum class Kind { Pressure, Temperature };

// The object that holds the criteria, as the dialogs name it.
struct ObjectId {
    std::string name;
    std::string scope = "Design Criteria"; // empty or blank: "Design Criteria"
    unsigned long user = 1;
};

// Where a value of the table comes from.
enum class Origin {
    Own,       // stored on the object itself
    Inherited, // stored on an ancestor (sourceName, sourceScope)
    Default,   // a default range, computed because no object of the chain holds criteria
    None,      // nothing stored: a blank cell
};

struct Value {
    std::optional<double> number; // none: blank
    Origin origin = Origin::None;
    std::string sourceName; // the ancestor, for Origin::Inherited
    std::string sourceScope;
    std::string units; // the limits' and B's units ("PSIA", "DEG C", ...); "%" for A
};

struct Range {
    Value lower, upper, paramA, paramB;
};

struct Criteria {
    Kind kind = Kind::Pressure;
    int unitsSystem = 0; // the host's units code: 0 English, else metric
    std::string units;   // the units text of the limits and of B
    bool fromDefaults = false;
    std::vector<Range> ranges; // ranges 1 to 5
};

// What validation found, in the dialog's words: the warnings about blank parameters, in
// order, and the first error (none when the table passes).
struct Findings {
    std::vector<std::string> warnings;
    std::optional<std::string> error;
};

// The units text of a kind in a units system: "PSIA"/"KPA", "DEG F"/"DEG C".
TOLVEX_CRITERIA_API std::string UnitsText(Kind kind, int unitsSystem);

// The table as the dialog of `kind` would load it in `unitsSystem`. False, with `error`
// saying why, when no store is open, the object is not stored, or its ranges are stored
// in base units the units service cannot convert into the units of `unitsSystem` (the
// dialog would show them unconverted under other units; a tool gets no such number).
TOLVEX_CRITERIA_API bool ReadCriteria(const ObjectId& object, Kind kind, int unitsSystem,
                                      Criteria* criteria, std::string* error);

// Validates the numbers of `criteria` (its kind and units system) as OK in the dialog
// does. The table must hold five ranges.
TOLVEX_CRITERIA_API Findings CheckCriteria(const Criteria& criteria);

// How a store ended.
enum class StoreResult {
    Stored,    // validated and stored, as the dialog's OK stores it, in one transaction
    Unchanged, // every value equals the one the dialog would load: nothing written
    Refused,   // validation found an error: nothing written
    Failed,    // the object is not stored or the store refused: `error` says why
};

// Stores the numbers of `criteria` on the object as an OK in the dialog that loaded the
// object's table, in which the user changed every value that differs, would store them.
// `findings` receives what validation found (also when nothing is written). A table that
// passes validation but changes one of the two cells the dialog disables (the first
// range's lower limit, the last range's upper limit) is Refused, the error naming the
// cell. Stored base units that cannot be converted fail as for ReadCriteria.
TOLVEX_CRITERIA_API StoreResult StoreCriteria(const ObjectId& object, const Criteria& criteria,
                                              Findings* findings, std::string* error);

// The design value of an operating value: the range that holds it (lower limit <=
// operating < upper limit; a blank last upper limit is open), and
// design = operating * (1 + A/100) + B.
struct DesignValue {
    int range = 0; // from 1
    double lower = 0.0;
    std::optional<double> upper;
    double paramA = 0.0;
    double paramB = 0.0;
    double operating = 0.0;
    double design = 0.0;
};

// The design value from the table as the dialog loads it. False, with `error` saying why,
// when the operating value is not finite, the table cannot be read (ReadCriteria), does
// not validate (the first error), no range holds the operating value, or the design value
// is beyond the largest number.
TOLVEX_CRITERIA_API bool FindDesignValue(const ObjectId& object, Kind kind, int unitsSystem,
                                         double operating, DesignValue* value, std::string* error);

} // namespace tolvex
