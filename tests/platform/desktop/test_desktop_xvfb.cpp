// SPDX-License-Identifier: MIT
// The desktop end to end: tolvex-host opens the design pressure dialog in a real X
// session (an Xvfb of the test's own, on a display it chooses), a person's mouse and keys
// come from xdotool, and the store shows afterwards what the person did: a typed value
// stored with OK, nothing with Escape, nothing when the window is closed by its close
// box; keys that the cell editor leaves unused while a cell is edited keep the edit.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/support/x_session.h"
#include "platform/desktop/test_desktop_fixture.h"

namespace {

constexpr const char* Caption = "Design Pressure Specifications";
// The pressure dialog's template: its client size and places, in dialog units.
constexpr int DialogWidth = 396;
constexpr int DialogHeight = 183;

class DesktopEndToEnd : public DesktopLibraryTest {
protected:
    void SetUp() override {
        if (display().empty()) {
            GTEST_SKIP() << "Xvfb did not start";
        }
    }
    const std::string& display() const { return x.Display(); }

    ProgramResult X(const std::vector<std::string>& args) const {
        return RunProgram(args[0], {args.begin() + 1, args.end()}, {{"DISPLAY", display()}});
    }

    // Opens the dialog of V-1 in the X session and finds its window.
    std::unique_ptr<Background> Open() {
        auto host = std::make_unique<Background>(
            std::vector<std::string>{TOLVEX_HOST_PROGRAM, "--store", store.path(), "open",
                                     "pressure", "--object", "V-1", "--screen", "desktop"},
            std::vector<std::string>{"DISPLAY=" + display(), "QT_QPA_PLATFORM=xcb",
                                     "XDG_RUNTIME_DIR=" + store.dir()});
        // A window that never shows must not hold the test up: the search gives up.
        const ProgramResult found =
            X({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name",
               std::string("^") + Caption + "$"});
        std::istringstream ids(found.out);
        ids >> window;
        EXPECT_FALSE(window.empty()) << found.err;
        const ProgramResult geometry = X({"xdotool", "getwindowgeometry", window});
        // "Window N\n  Position: X,Y (screen: 0)\n  Geometry: WxH\n"
        const std::size_t at = geometry.out.find("Geometry: ");
        EXPECT_NE(at, std::string::npos) << geometry.out;
        int width = 0;
        int height = 0;
        std::sscanf(geometry.out.c_str() + at, "Geometry: %dx%d", &width, &height);
        cx = width * 4.0 / DialogWidth;
        cy = height * 8.0 / DialogHeight;
        X({"xdotool", "windowfocus", "--sync", window});
        return host;
    }

    // A click at a place of the dialog given in dialog units.
    void ClickAt(double x, double y) {
        const int px = static_cast<int>(x * cx / 4);
        const int py = static_cast<int>(y * cy / 8);
        X({"xdotool", "mousemove", "--window", window, std::to_string(px), std::to_string(py),
           "click", "1"});
    }
    // The middle of a grid cell: the grid at 7,66, columns 76 wide, the header 16 high and
    // rows 8.
    void ClickCell(int row, int col) { ClickAt(7 + 76 * col + 38, 66 + 16 + 8 * (row - 1) + 4); }
    void Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> args{"xdotool", "key", "--window", window, "--delay", "50"};
        args.insert(args.end(), keys.begin(), keys.end());
        X(args);
    }
    void Type(const std::string& text) {
        X({"xdotool", "type", "--window", window, "--delay", "50", text});
    }

    std::string ParamA3() const {
        return RangeAttributeName(CriteriaKind::Pressure, RangeColumn::ParamA, 3);
    }

    XServer x;
    std::string window;
    double cx = 0;
    double cy = 0;
};

TEST_F(DesktopEndToEnd, AValueTypedIntoACellAndOkAreStored) {
    std::unique_ptr<Background> host = Open();
    ClickCell(3, 3);
    Type("12.5");
    Keys({"Return"});
    ClickAt(7 + 25, 7 + 7); // OK
    EXPECT_EQ(host->Wait(20), 0);
    EXPECT_EQ(ShownValue("V-1", ParamA3()), "12.5");
}

TEST_F(DesktopEndToEnd, EscapeStoresNothing) {
    std::unique_ptr<Background> host = Open();
    ClickCell(3, 3);
    Type("99");
    Keys({"Escape", "Escape"});
    EXPECT_EQ(host->Wait(20), 0);
    const std::optional<KvSeenAttribute> seen = store.Seen("V-1", ParamA3());
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->inherited);
}

TEST_F(DesktopEndToEnd, TheCloseBoxIsCancel) {
    std::unique_ptr<Background> host = Open();
    ClickCell(3, 3);
    Type("99");
    Keys({"Return"});
    X({TOLVEX_X_CLOSE_WINDOW, window});
    EXPECT_EQ(host->Wait(20), 0);
    const std::optional<KvSeenAttribute> seen = store.Seen("V-1", ParamA3());
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->inherited);
}

// Keys that the editor of a cell leaves unused, or takes as its own chords, while the
// person edits range 2's parameter A: each leaves the edit going, and Enter and OK
// store what the cell then shows.
struct EditKeysCase {
    const char* name;
    std::vector<std::string> keys; // xdotool key names, after "5" was typed
    const char* typed;             // then typed, when not empty
    const char* stored;
};

void PrintTo(const EditKeysCase& c, std::ostream* out) {
    *out << c.name;
}

class DesktopEndToEndEditKeys : public DesktopEndToEnd,
                                public testing::WithParamInterface<EditKeysCase> {};

TEST_P(DesktopEndToEndEditKeys, KeepTheEditAndStoreIt) {
    const EditKeysCase& c = GetParam();
    std::unique_ptr<Background> host = Open();
    ClickCell(2, 3);
    Type("5");
    Keys(c.keys);
    if (*c.typed != '\0') {
        Type(c.typed);
    }
    Keys({"Return"});
    ClickAt(7 + 25, 7 + 7); // OK
    EXPECT_EQ(host->Wait(20), 0);
    EXPECT_EQ(ShownValue("V-1", RangeAttributeName(CriteriaKind::Pressure, RangeColumn::ParamA, 2)),
              c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DesktopEndToEndEditKeys,
    testing::Values(EditKeysCase{"ShiftL", {"Shift_L"}, "", "5"},
                    EditKeysCase{"ShiftR", {"Shift_R"}, "", "5"},
                    EditKeysCase{"ControlL", {"Control_L"}, "", "5"},
                    EditKeysCase{"CapsLock", {"Caps_Lock", "Caps_Lock"}, "", "5"},
                    EditKeysCase{"ControlA", {"ctrl+a"}, "", "5"},
                    EditKeysCase{"ControlV", {"ctrl+v"}, "", "5"},
                    EditKeysCase{"ControlZ", {"ctrl+z"}, "", "5"},
                    EditKeysCase{"TypedExponent", {}, "1E5", "51E5"},
                    EditKeysCase{"TypedPlusSign", {"Home"}, "+", "+5"}),
    [](const testing::TestParamInfo<EditKeysCase>& info) { return std::string(info.param.name); });

} // namespace
