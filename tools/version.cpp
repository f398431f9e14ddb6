// The version information of the program and of the design criteria library.
#include "version.h"

#include <array>
#include <cstdio>
#include <optional>

#include "entry/tolvex_exports.h"
#include "host_options.h"
#include "library_loader.h"
#include "open_screen.h"
#include "platform/afx_dialog.h"
#include "platform/afx_module_state.h"

namespace {

struct VersionEntry {
    const char* key;   // the key of the version information
    const char* label; // how the output names it
};

constexpr std::array<VersionEntry, 3> ShownEntries{{
    {"FileDescription", "file description"},
    {"InternalName", "internal name"},
    {"FileVersion", "file version"},
}};

// The framework keeps a library's version information in the library's own module
// state, which only the library can name; while one of its exports runs, that state is
// the current one. So the information is read from inside the export that opens the
// least: the Delete Range test, which reads no store. Its dialog is ended unseen as soon
// as its modal loop starts.
class VersionReader : public CWindowSystem {
public:
    void RunModalLoop(CDialog& dialog) override {
        const CResourceSet& resources = AfxGetModuleState().GetResources();
        for (std::size_t index = 0; index < ShownEntries.size(); ++index) {
            values_[index] = resources.GetVersionValue(ShownEntries[index].key);
        }
        read_ = true;
        dialog.EndDialog(IDCANCEL);
    }
    int ShowMessageBox(const char* text, UINT type) override {
        (void)type;
        message_ = text != nullptr ? text : "";
        return IDOK;
    }
    void ShowGridWarning(const char* text) override { (void)text; }
    void ShowNotice(const char* text) override { (void)text; }

    bool HasRead() const { return read_ && !values_[0].empty(); }
    const std::string& Value(std::size_t index) const { return values_[index]; }
    // What the library said instead of opening its dialog; empty when it said nothing.
    const std::string& Message() const { return message_; }

private:
    std::array<std::string, ShownEntries.size()> values_;
    bool read_ = false;
    std::string message_;
};

} // namespace

int RunVersion(const std::string& configuredLibrary) {
    std::printf("tolvex-host %s\n", HostProgramVersion);
    std::fflush(stdout);
    std::string error;
    const std::string path = LibraryPath(configuredLibrary, &error);
    if (path.empty()) {
        return Fail(error);
    }
    const std::optional<LoadedLibrary> library = LoadedLibrary::Load(path, &error);
    if (!library) {
        return Fail(error);
    }
    const auto openDeleteRangeTest =
        library->FindFunction<DesignCritPresGuiTestFunction>("design_crit_pres_gui_test", &error);
    if (openDeleteRangeTest == nullptr) {
        return Fail(error);
    }
    VersionReader reader;
    {
        const WindowSystemScope scope(reader);
        openDeleteRangeTest(nullptr, nullptr, nullptr, 0);
    }
    if (!reader.HasRead()) {
        const std::string said = reader.Message().empty() ? "" : " (" + reader.Message() + ")";
        return Fail(path + " gives no version information" + said);
    }
    std::printf("library %s\n", path.c_str());
    for (std::size_t index = 0; index < ShownEntries.size(); ++index) {
        std::printf("  %s: %s\n", ShownEntries[index].label, reader.Value(index).c_str());
    }
    return std::fflush(stdout) == 0 ? ExitDone : Fail("cannot write the output");
}
