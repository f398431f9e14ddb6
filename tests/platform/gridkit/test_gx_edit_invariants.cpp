// SPDX-License-Identifier: MIT
// The edit lifecycle's invariants, as the grid's head writes them down, are checked in
// debug builds: a hook that breaks one (ends the editing of an entry it refuses, commits
// the entry from inside its own validation, starts editing again as the current cell
// moves on) stops the program there, rather than leaving a grid in a state no screen can
// show. In builds without assertions the same steps run to their end.
#include <gtest/gtest.h>

#include "platform/gridkit/gx_grid_core.h"
#include "support/recording_window_system.h"

namespace {

enum class Misstep {
    EndsTheEditItRefuses,     // OnValidateCell cancels the editing, then refuses
    CommitsFromItsValidation, // OnValidateCell commits the entry being validated
    EditsAgainAfterTheCommit, // OnEndEditing starts editing the cell again
};

class MisbehavingGrid : public CGXGridCore {
public:
    explicit MisbehavingGrid(Misstep misstep) : misstep_(misstep) {
        SetRowCount(2);
        SetColCount(2);
    }

    BOOL OnValidateCell(ROWCOL /*row*/, ROWCOL /*col*/) override {
        switch (misstep_) {
        case Misstep::EndsTheEditItRefuses:
            CancelEditing();
            return FALSE;
        case Misstep::CommitsFromItsValidation:
            if (!once_) {
                once_ = true;
                TransferCurrentCell();
            }
            return TRUE;
        case Misstep::EditsAgainAfterTheCommit:
            break;
        }
        return TRUE;
    }
    BOOL OnEndEditing(ROWCOL /*row*/, ROWCOL /*col*/) override {
        if (misstep_ == Misstep::EditsAgainAfterTheCommit && !once_) {
            once_ = true;
            StartEditing();
        }
        return TRUE;
    }

private:
    Misstep misstep_;
    bool once_ = false;
};

struct MisstepCase {
    const char* label;
    Misstep misstep;
    bool moveOn; // the entry is committed by moving to another cell, not by Enter
};

void PrintTo(const MisstepCase& c, std::ostream* out) {
    *out << c.label;
}

class GxEditInvariantsDeathTest : public testing::TestWithParam<MisstepCase> {};

// Cell (1, 1) edited with a new text, then committed as the case says.
void EditAndCommit(const MisstepCase& c) {
    RecordingWindowSystem screen;
    MisbehavingGrid grid(c.misstep);
    grid.SetCurrentCell(1, 1);
    grid.StartEditing();
    grid.SetEditText("typed");
    if (c.moveOn) {
        grid.SetCurrentCell(2, 2);
    } else {
        grid.TransferCurrentCell();
    }
}

TEST_P(GxEditInvariantsDeathTest, AHookThatBreaksTheLifecycleIsStoppedInDebugBuilds) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEBUG_DEATH(EditAndCommit(GetParam()), "Assertion");
}

INSTANTIATE_TEST_SUITE_P(
    Missteps, GxEditInvariantsDeathTest,
    testing::Values(
        MisstepCase{"endsTheEditItRefuses", Misstep::EndsTheEditItRefuses, false},
        MisstepCase{"commitsFromItsValidation", Misstep::CommitsFromItsValidation, false},
        MisstepCase{"editsAgainAfterTheCommit", Misstep::EditsAgainAfterTheCommit, true}),
    [](const testing::TestParamInfo<MisstepCase>& info) { return info.param.label; });

} // namespace
