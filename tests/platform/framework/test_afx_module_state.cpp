// SPDX-License-Identifier: MIT
// Module state: switching and restoring the current state (also on an exception), and
// resources found in the module that is current when a dialog is created.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/framework/afx_dialog.h"
#include "platform/framework/afx_module_state.h"
#include "platform/framework/test_afx_fixtures.h"
#include "support/recording_window_system.h"

namespace {

using afx_test::Button;
using afx_test::Dialog;

// Holds only while no scope is open, so a test that left one open on the same thread would show up
// here.
TEST(ModuleState, TheProcessStateIsCurrentWhenNoneWasEntered) {
    EXPECT_EQ(&AfxGetModuleState(), &AfxGetProcessModuleState());
}

TEST(ModuleState, ScopesNestAndRestoreInReverseOrder) {
    CModuleState outer("outer");
    CModuleState inner("inner");
    {
        const CModuleStateScope enterOuter(outer);
        EXPECT_EQ(&AfxGetModuleState(), &outer);
        {
            const CModuleStateScope enterInner(inner);
            EXPECT_EQ(&AfxGetModuleState(), &inner);
        }
        EXPECT_EQ(&AfxGetModuleState(), &outer);
    }
    EXPECT_EQ(&AfxGetModuleState(), &AfxGetProcessModuleState());
}

// The caller's own scope is what gives this test its force: with it open, restoring the previous
// state differs from merely falling back to the process state.
TEST(ModuleState, AnExceptionLeavingTheScopeRestoresTheCallersState) {
    CModuleState caller("caller");
    CModuleState library("library");
    const CModuleStateScope enterCaller(caller);
    // Unwinding destroys enterLibrary before EXPECT_THROW catches the exception, so the check
    // after it already sees the restored state.
    const auto exported = [&] {
        const CModuleStateScope enterLibrary(library);
        throw std::runtime_error("failed inside the library");
    };
    EXPECT_THROW(exported(), std::runtime_error);
    EXPECT_EQ(&AfxGetModuleState(), &caller);
}

TEST(ModuleState, ADestroyedCurrentStateGivesWayToTheProcessState) {
    // Held by pointer so that the state can be destroyed while the scope that entered it is still
    // open.
    auto state = std::make_unique<CModuleState>("short-lived");
    {
        // A scope left open past the state's end must not leave a dangling current state.
        const CModuleStateScope enter(*state);
        state.reset();
        EXPECT_EQ(&AfxGetModuleState(), &AfxGetProcessModuleState());
    }
    // Checked again because the scope's destructor has now run as well, and it must not bring back
    // the state that is gone.
    EXPECT_EQ(&AfxGetModuleState(), &AfxGetProcessModuleState());
}

TEST(ModuleState, StringsAreLookedUpInTheCurrentModule) {
    CModuleState library("library");
    library.GetResources().AddString(138, "Origin");
    // Starts with text in it so that the failed lookup is seen to clear the string, not just to
    // return FALSE.
    CString text("stale");
    EXPECT_FALSE(AfxLoadString(138, text));
    EXPECT_TRUE(text.IsEmpty());

    // From here the same id is found, because the lookup goes to the library instead of the
    // process state. Id 139 still fails, since the library holds just 138.
    const CModuleStateScope enter(library);
    ASSERT_TRUE(AfxLoadString(138, text));
    EXPECT_EQ(text, "Origin");
    EXPECT_FALSE(AfxLoadString(139, text));
}

// Adding under an id already in use is not an error; the last one added wins, for strings and
// bitmaps alike. The find methods return null for an unknown id such as 135, hence the assertions
// before each dereference.
TEST(ModuleState, ALaterResourceWithTheSameIdReplacesTheEarlier) {
    CResourceSet resources;
    resources.AddString(1, "first");
    resources.AddString(1, "second");
    resources.AddBitmap(CBitmapResource{131, 223, 56, "<svg/>", "DP"});
    resources.AddBitmap(CBitmapResource{131, 225, 56, "<svg/>", "DT"});
    ASSERT_NE(resources.FindString(1), nullptr);
    EXPECT_EQ(*resources.FindString(1), "second");
    ASSERT_NE(resources.FindBitmap(131), nullptr);
    EXPECT_EQ(resources.FindBitmap(131)->textForm, "DT");
    EXPECT_EQ(resources.FindBitmap(135), nullptr);
}

// A key that was not set reads as empty text, so a caller can't tell it from a key set to an empty
// value.
TEST(ModuleState, VersionValuesAreKeptByKey) {
    CResourceSet resources;
    resources.SetVersionValue("FileDescription", "Extension Forms");
    EXPECT_EQ(resources.GetVersionValue("FileDescription"), "Extension Forms");
    EXPECT_EQ(resources.GetVersionValue("InternalName"), "");
}

void AddHelloDialog(CResourceSet& resources) {
    resources.AddDialogTemplate(Dialog(129, "Hello", {Button(IDOK, "OK")}));
}

TEST(ModuleState, ARegistrationAddsResourcesAtOnce) {
    CModuleState library("library");
    // The library is not entered at any point: the registration is handed the module and fills its
    // resources during construction, through the function passed to it.
    const CResourceRegistration registration(library, &AddHelloDialog);
    ASSERT_NE(library.GetResources().FindDialogTemplate(129), nullptr);
    EXPECT_EQ(library.GetResources().FindDialogTemplate(129)->caption, "Hello");
}

// The same template id in two modules: the dialog takes the template of the module
// current at DoModal, not at construction.
TEST(ModuleState, ADialogFindsItsTemplateInTheModuleCurrentAtDoModal) {
    CModuleState first("first");
    CModuleState second("second");
    first.GetResources().AddDialogTemplate(Dialog(129, "First's", {Button(IDOK, "OK")}));
    second.GetResources().AddDialogTemplate(Dialog(129, "Second's", {Button(IDOK, "OK")}));
    RecordingWindowSystem screen;
    std::string shown;
    // Runs inside DoModal, while the dialog is open. The caption is copied out here, and EndDialog
    // supplies the value that DoModal returns.
    screen.onModalLoop = [&](CDialog& dialog) {
        shown = dialog.GetWindowText().str();
        dialog.EndDialog(IDOK);
    };

    // Declared outside the block so that the dialog can be constructed while the first module is
    // current and still exist once that scope is left.
    std::unique_ptr<CDialog> dialog;
    {
        const CModuleStateScope enterFirst(first);
        dialog = std::make_unique<CDialog>(129);
    }
    const CModuleStateScope enterSecond(second);
    EXPECT_EQ(dialog->DoModal(), IDOK);
    EXPECT_EQ(shown, "Second's");
}

// The library has template 129 but is not entered, so the search doesn't reach into other modules.
// The failure shows as -1 from DoModal, with no modal loop started.
TEST(ModuleState, ADialogWhoseTemplateTheCurrentModuleLacksDoesNotOpen) {
    CModuleState library("library");
    library.GetResources().AddDialogTemplate(Dialog(129, "Hello", {Button(IDOK, "OK")}));
    RecordingWindowSystem screen;
    CDialog dialog(129);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_EQ(screen.ModalLoops(), 0);
}

} // namespace

// A state can be found by name from its construction to its destruction, without being entered.
// The match is case-sensitive, and a null name gives null.
TEST(FindModuleState, FindsALiveStateByNameAndForgetsItWhenItGoes) {
    EXPECT_EQ(AfxFindModuleState("Lookup Library"), nullptr);
    {
        CModuleState state("Lookup Library");
        EXPECT_EQ(AfxFindModuleState("Lookup Library"), &state);
        EXPECT_EQ(AfxFindModuleState("lookup library"), nullptr);
    }
    EXPECT_EQ(AfxFindModuleState("Lookup Library"), nullptr);
    EXPECT_EQ(AfxFindModuleState(nullptr), nullptr);
}
