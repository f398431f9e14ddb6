// SPDX-License-Identifier: MIT
// What the user of a criteria dialog sees for each way its load, save or reset ends: the
// message boxes of the scripted transcript, their texts and their moments (before the
// dialog opens, after OK, after Reset), in order.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "criteria/criteria_binding.h"
#include "dialog_test_support.h"
#include "dialogs/design_criteria_dlg.h"
#include <tolvex/host/store/kv_store.h>
#include <tolvex/platform/scripted/scripted_window_system.h>

namespace {

constexpr const char* Opened = "dialog: Design Pressure Specifications";
constexpr const char* Cancelled = "end: IDCANCEL";
const std::string ObjectError = std::string("message: ") + ObjectErrorMessage;
const std::string UnknownFurlong =
    "message: The stored units \"FURLONG\" are unknown; the values are shown unconverted.";
const std::string ReadOnlyRefusal =
    "message: The design criteria were not stored: the store may only be read here. Press OK "
    "to try again, or Cancel to close without storing them.";
const std::string ChangedElsewhere = std::string("message: ") + ChangedElsewhereMessage;

class OutcomeTranscripts;
using StoreStep = void (*)(OutcomeTranscripts&);

struct TranscriptCase {
    const char* label;
    StoreStep before; // the store as the dialog's load finds it
    const char* object;
    StoreStep between; // after the dialog was made (and loaded), before it opens
    const char* script;
    std::vector<std::string> transcript; // its dialog, message and end lines
};

void PrintTo(const TranscriptCase& c, std::ostream* out) {
    *out << c.label;
}

class OutcomeTranscripts : public DialogTest, public testing::WithParamInterface<TranscriptCase> {
public:
    OutcomeTranscripts() {
        store.AddObject("Plant");
        store.AddObject("V-1", DefaultScope, "Plant");
    }

    TempStore& Store() { return store; }

    void Ranges(const std::string& object, const std::string& baseUnits) {
        StoreCriteria(object, CriteriaKind::Pressure, StoredFiveRanges());
        store.SetText(object, "Design Pressure Base Units", baseUnits);
    }

    // The scripted run of the case: the transcript's dialog, message and end lines.
    std::vector<std::string> Run(const TranscriptCase& c) {
        std::ostringstream transcript;
        {
            CScriptedWindowSystem scripted(c.script, transcript);
            AfxSetWindowSystem(&scripted);
            CDesignPresDlg dialog(CkvString(c.object), 1, English, CkvString(DefaultScope));
            c.between(*this);
            dialog.DoModal();
        }
        AfxSetWindowSystem(&user);
        std::vector<std::string> seen;
        for (const std::string& line : Lines(transcript.str())) {
            if (line.starts_with("dialog: ") || line.starts_with("message: ") ||
                line.starts_with("end: ")) {
                seen.push_back(line);
            }
        }
        return seen;
    }
};

void Nothing(OutcomeTranscripts&) {}
void OwnRanges(OutcomeTranscripts& t) {
    t.Ranges("V-1", "PSIA");
}
void OwnRangesInUnknownUnits(OutcomeTranscripts& t) {
    t.Ranges("V-1", "FURLONG");
}
// V-1's own ranges in known units over Plant's in unknown ones: Reset shows Plant's.
void OwnOverInheritedUnknownUnits(OutcomeTranscripts& t) {
    t.Ranges("Plant", "FURLONG");
    t.Ranges("V-1", "PSIA");
}
void NoStore(OutcomeTranscripts&) {
    KvStore_Close();
}
void ReadOnlyStore(OutcomeTranscripts& t) {
    KvStore_Close();
    std::string error;
    ASSERT_TRUE(KvStore_OpenReadOnly(t.Store().path().c_str(), &error)) << error;
}
void AnotherSave(OutcomeTranscripts& t) {
    t.Store().SetText("V-1", "DESIGN PRESSURE UPPER LIMIT RANGE 3", "999");
}

TEST_P(OutcomeTranscripts, TheUserSeesEachEndAsBefore) {
    const TranscriptCase& c = GetParam();
    c.before(*this);
    EXPECT_EQ(Run(c), c.transcript);
}

TranscriptCase Case(const char* label, StoreStep before, const char* object, StoreStep between,
                    const char* script, std::vector<std::string> transcript) {
    return TranscriptCase{label, before, object, between, script, std::move(transcript)};
}

constexpr const char* EditAndOk = "edit 2 1 20\nclick OK\n";
constexpr const char* ResetAndCancel = "click Reset\nclick Cancel\n";

INSTANTIATE_TEST_SUITE_P(
    Ends, OutcomeTranscripts,
    testing::Values(
        Case("openStoredRanges", OwnRanges, "V-1", Nothing, "click Cancel\n", {Opened, Cancelled}),
        Case("openUnknownUnits", OwnRangesInUnknownUnits, "V-1", Nothing, "click Cancel\n",
             {UnknownFurlong, Opened, Cancelled}),
        Case("openDefaults", Nothing, "V-1", Nothing, "click Cancel\n", {Opened, Cancelled}),
        Case("openWithoutStore", NoStore, "V-1", Nothing, "click Cancel\n",
             {ObjectError, Opened, Cancelled}),
        Case("okStored", OwnRanges, "V-1", Nothing, EditAndOk, {Opened, "end: IDOK"}),
        // Default ranges of a name the store lacks: shown, and refused at OK.
        Case("okUnknownName", Nothing, "Nowhere", Nothing, "click OK\n",
             {Opened, ObjectError, Cancelled}),
        Case("okStoreClosedSinceOpen", OwnRanges, "V-1", NoStore, EditAndOk,
             {Opened, ObjectError, Cancelled}),
        Case("okReadOnlyStore", OwnRanges, "V-1", ReadOnlyStore, EditAndOk,
             {Opened, ReadOnlyRefusal, Cancelled}),
        Case("okChangedElsewhere", OwnRanges, "V-1", AnotherSave, EditAndOk,
             {Opened, ChangedElsewhere, Cancelled}),
        Case("resetOwnRanges", OwnRanges, "V-1", Nothing, ResetAndCancel, {Opened, Cancelled}),
        Case("resetUnknownName", Nothing, "Nowhere", Nothing, ResetAndCancel,
             {Opened, ObjectError, Cancelled}),
        Case("resetShowsInheritedUnknownUnits", OwnOverInheritedUnknownUnits, "V-1", Nothing,
             ResetAndCancel, {Opened, UnknownFurlong, Cancelled}),
        // The reset's box, then the reload's.
        Case("resetStoreClosedSinceOpen", OwnRanges, "V-1", NoStore, ResetAndCancel,
             {Opened, ObjectError, ObjectError, Cancelled})),
    [](const testing::TestParamInfo<TranscriptCase>& info) { return info.param.label; });

} // namespace
