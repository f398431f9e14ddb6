// SPDX-License-Identifier: MIT
// The change records on a server, as parameters and as rows read back.
#include "host/store/pg/kv_store_pg_history.h"

namespace kvstore::pg {
namespace {

// A value before or after as the change_attributes table keeps it: its kind ('none' for
// no value), number, units and text, added to four arrays.
struct ValueColumns {
    std::vector<std::optional<std::string>> kinds, numbers, units, texts;

    void Add(const std::optional<StoredValue>& value) {
        kinds.emplace_back(!value ? "none" : value->isNumber ? "number" : "text");
        numbers.push_back(value && value->isNumber ? std::optional(NumberText(value->number))
                                                   : std::nullopt);
        units.emplace_back(value && value->isNumber ? value->units : std::string());
        texts.push_back(value && !value->isNumber ? std::optional(value->text) : std::nullopt);
    }
};

// The value laid out as ValueColumns keeps it, from `column` on.
std::optional<StoredValue> ChangedValueAt(const PGresult* rows, int row, int column) {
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

Parameters RecordParameters(const ChangeRecord* record) {
    if (record == nullptr) {
        // Every parameter still of its type: a revision and a time, the arrays empty.
        Parameters none{"false", std::nullopt, "0", "", "", "0", "", "", "", ""};
        none.resize(19, std::string("{}"));
        return none;
    }
    std::vector<std::optional<std::string>> names;
    ValueColumns before;
    ValueColumns after;
    for (const ChangedValue& change : record->changes) {
        names.emplace_back(change.name);
        before.Add(change.before);
        after.Add(change.after);
    }
    return {"true",
            record->hash,
            IntegerText(record->revision),
            record->kind,
            record->what,
            IntegerText(record->timeMs),
            record->who,
            record->program,
            record->version,
            record->previousHash,
            TextArray(names),
            TextArray(before.kinds),
            TextArray(before.numbers),
            TextArray(before.units),
            TextArray(before.texts),
            TextArray(after.kinds),
            TextArray(after.numbers),
            TextArray(after.units),
            TextArray(after.texts)};
}

std::vector<ObjectHistory> HistoriesOf(const PGresult* rows) {
    std::vector<ObjectHistory> histories;
    std::int64_t objectId = 0;
    std::int64_t changeId = 0;
    for (int row = 0; row < PQntuples(rows); ++row) {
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
        if (IsNull(rows, row, 5)) {
            continue; // an object without a record
        }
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
        if (!IsNull(rows, row, 15)) {
            history.records.back().changes.push_back(ChangedValue{Value(rows, row, 15),
                                                                  ChangedValueAt(rows, row, 16),
                                                                  ChangedValueAt(rows, row, 20)});
        }
    }
    return histories;
}

} // namespace kvstore::pg
