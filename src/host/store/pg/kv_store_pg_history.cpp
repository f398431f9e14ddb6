// SPDX-License-Identifier: MIT
// The change records on a server, as parameters and as rows read back.
#include "host/store/pg/kv_store_pg_history.h"

namespace kvstore::pg {
namespace {

// A value before or after as the change_attributes table keeps it: its kind ('none' for
// no value), number, units and text, added to four arrays.
struct ValueColumns {
    // The four arrays grow in step: one call of Add appends one element to each, so the same index
    // in all four describes the same value. That is why a missing part still gets a filler element
    // rather than being left out.
    ArrayText kinds, numbers, units, texts;

    void Add(const std::optional<StoredValue>& value) {
        kinds.Add(!value ? "none" : value->isNumber ? "number" : "text");
        if (value && value->isNumber) {
            numbers.Add(NumberText(value->number));
            units.Add(value->units);
        } else {
            // A text value or no value leaves a null number but an empty units string, so the
            // kind, not the units, tells the cases apart.
            numbers.AddNull();
            units.Add("");
        }
        if (value && !value->isNumber) {
            texts.Add(value->text);
        } else {
            texts.AddNull();
        }
    }
    // The order kinds, numbers, units, texts fixes the positions of the statement's parameters,
    // and it is the column order that ChangedValueAt reads back.
    void TakeInto(Parameters* parameters) {
        parameters->push_back(kinds.Take());
        parameters->push_back(numbers.Take());
        parameters->push_back(units.Take());
        parameters->push_back(texts.Take());
    }
};

// The value laid out as ValueColumns keeps it, from `column` on.
std::optional<StoredValue> ChangedValueAt(const PGresult* rows, int row, int column) {
    // The kind decides which of the next three columns is read. With column 16, a number comes
    // from 17 and its units from 18, while a text comes from 19.
    const std::string kind = Value(rows, row, column);
    if (kind == "none") {
        return std::nullopt;
    }
    StoredValue value;
    value.isNumber = kind == "number";
    if (value.isNumber) {
        value.number = Number(rows, row, column + 1);
        value.units = Value(rows, row, column + 2);
    } else {
        value.text = Value(rows, row, column + 3);
    }
    return value;
}

} // namespace

void AddRecordParameters(const ChangeRecord* record, Parameters* parameters) {
    if (record == nullptr) {
        // Every parameter still of its type: a revision and a time, the arrays empty.
        const Parameters none{"false", std::nullopt, "0", "", "", "0", "", "", "", ""};
        // These ten scalars stand in the same positions as the ten that a real record gives below,
        // with "false" in place of "true" at the front.
        parameters->insert(parameters->end(), none.begin(), none.end());
        // Nine empty arrays follow: the names, four for the values before and four for those
        // after. With the ten scalars that makes 19 parameters, $13 to $31, the same count as for
        // a real record.
        parameters->resize(parameters->size() + 9, std::string("{}"));
        return;
    }
    ArrayText names;
    ValueColumns before;
    ValueColumns after;
    // One change adds one element to each of the nine arrays, an absent side included as kind
    // "none", so an attribute's name and its two values share an index.
    for (const ChangedValue& change : record->changes) {
        names.Add(change.name);
        before.Add(change.before);
        after.Add(change.after);
    }
    parameters->insert(parameters->end(),
                       {"true", record->hash, IntegerText(record->revision), record->kind,
                        record->what, IntegerText(record->timeMs), record->who, record->program,
                        record->version, record->previousHash, names.Take()});
    before.TakeInto(parameters);
    after.TakeInto(parameters);
}

std::vector<ObjectHistory> HistoriesOf(const PGresult* rows) {
    std::vector<ObjectHistory> histories;
    std::int64_t objectId = 0;
    std::int64_t changeId = 0;
    for (int row = 0; row < PQntuples(rows); ++row) {
        // Rows are grouped by comparing with the previous object id alone, so the query must
        // return an object's rows together; an id that came back later would start a second
        // history. The test for empty makes the first row open a history whatever its id is.
        if (histories.empty() || Integer(rows, row, 0) != objectId) {
            objectId = Integer(rows, row, 0);
            changeId = 0;
            histories.push_back(
                ObjectHistory{ObjectKey{static_cast<unsigned long>(Integer(rows, row, 1)),
                                        Value(rows, row, 2), Value(rows, row, 3)},
                              Value(rows, row, 4),
                              {}});
        }
        ObjectHistory& history = histories.back();
        // The left join gives a null change id here. The history pushed above stays in the result,
        // with its records empty.
        if (IsNull(rows, row, 5)) {
            continue; // an object without a record
        }
        // A change that touched two attributes arrives as two rows with the same change id: the
        // first adds the record, and the second adds just its attribute to that record.
        if (history.records.empty() || Integer(rows, row, 5) != changeId) {
            changeId = Integer(rows, row, 5);
            ChangeRecord record;
            record.key = history.key;
            record.revision = Integer(rows, row, 6);
            record.kind = Value(rows, row, 7);
            record.what = Value(rows, row, 8);
            record.timeMs = Integer(rows, row, 9);
            record.who = Value(rows, row, 10);
            record.program = Value(rows, row, 11);
            record.version = Value(rows, row, 12);
            record.previousHash = Value(rows, row, 13);
            record.hash = Value(rows, row, 14);
            history.records.push_back(std::move(record));
        }
        // A change without attributes still has one row, with a null name from the second left
        // join, and its record keeps an empty list of changes.
        if (!IsNull(rows, row, 15)) {
            history.records.back().changes.push_back(ChangedValue{Value(rows, row, 15),
                                                                  ChangedValueAt(rows, row, 16),
                                                                  ChangedValueAt(rows, row, 20)});
        }
    }
    return histories;
}

} // namespace kvstore::pg
