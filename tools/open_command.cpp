// SPDX-License-Identifier: MIT
// The run of `tolvex-host open`: screen, store, library, then the export's dialog.
#include "open_command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <iostream>

#include "host/report/report_core.h"
#include "host_options.h"
#include "library_loader.h"
#include "open_screen.h"
#include "platform/framework/afx_module_state.h"
#include <tolvex/entry/tolvex_exports.h>
#include <tolvex/host/store/kv_store.h>

namespace {

// The export of a form, looked up in the library and called with the request's values.
// The parent window of every dialog is none: tolvex-host has no window of its own.
class FormCall {
public:
    // RunOpen holds each form as a unique_ptr to this base, so deleting it goes through this class
    // and needs the virtual destructor.
    virtual ~FormCall() = default;
    // False, with `error` saying why, when the library lacks the export.
    virtual bool Find(const LoadedLibrary& library, std::string* error) = 0;
    // Call may run only after Find has returned true, because until then the derived classes hold
    // a null function pointer and Call does not test it.
    virtual void Call(const OpenRequest& request) = 0;
};

// Serves two exports that share one signature, so the symbol name is all that tells the pressure
// dialog from the temperature one.
class CriteriaCall : public FormCall {
public:
    // Keeps the pointer and not a copy of the text; CallOf passes string literals, which live as
    // long as the program.
    explicit CriteriaCall(const char* symbol) : symbol_(symbol) {}
    bool Find(const LoadedLibrary& library, std::string* error) override {
        open_ = library.FindFunction<DesignCritGuiOpenFunction>(symbol_, error);
        return open_ != nullptr;
    }
    void Call(const OpenRequest& request) override {
        // The cast to 32 bits keeps the value on the command line's path, since CheckForm refuses
        // a user above 2147483647 for the two forms that come here.
        open_(CkvString(request.object.name.c_str()),
              static_cast<std::int32_t>(request.object.user), request.unitsSystem,
              CkvString(request.object.scope.c_str()), nullptr);
    }

private:
    const char* symbol_;
    DesignCritGuiOpenFunction open_ = nullptr;
};

// This export has no parameter for the user instance, so the user travels inside the report core.
// The request's name and scope are not used.
class PressureOldCall : public FormCall {
public:
    bool Find(const LoadedLibrary& library, std::string* error) override {
        open_ = library.FindFunction<DesignCritPresGuiOpenOldFunction>(
            "design_crit_pres_gui_open_old", error);
        return open_ != nullptr;
    }
    void Call(const OpenRequest& request) override {
        // A local object whose address goes to the export; it is destroyed as soon as the export
        // returns.
        CGReportCore reportCore(request.object.user, nullptr);
        open_(nullptr, nullptr, nullptr, 0, request.unitsSystem, &reportCore);
    }

private:
    DesignCritPresGuiOpenOldFunction open_ = nullptr;
};

class LegacyCall : public FormCall {
public:
    bool Find(const LoadedLibrary& library, std::string* error) override {
        open_ =
            library.FindFunction<DesignCritGuiOpenOldFunction>(DesignCritGuiOpenOldSymbol, error);
        return open_ != nullptr;
    }
    void Call(const OpenRequest& request) override {
        std::string name = request.object.name; // the export takes a writable text
        // The export gets the buffer of the local copy, so whatever it writes there leaves the
        // request unchanged. The request's scope is not passed.
        open_(name.data(), request.object.user, nullptr,
              static_cast<unsigned int>(request.unitsSystem), nullptr);
    }

private:
    DesignCritGuiOpenOldFunction open_ = nullptr;
};

// Takes only the user from the request, again through a report core; the units system is not
// passed on.
class TestCall : public FormCall {
public:
    bool Find(const LoadedLibrary& library, std::string* error) override {
        open_ = library.FindFunction<DesignCritTestFunction>("design_crit_test", error);
        return open_ != nullptr;
    }
    void Call(const OpenRequest& request) override {
        CGReportCore reportCore(request.object.user, nullptr);
        open_(nullptr, nullptr, nullptr, 0, &reportCore);
    }

private:
    DesignCritTestFunction open_ = nullptr;
};

class TestDeleteCall : public FormCall {
public:
    bool Find(const LoadedLibrary& library, std::string* error) override {
        open_ =
            library.FindFunction<DesignCritPresGuiTestFunction>("design_crit_pres_gui_test", error);
        return open_ != nullptr;
    }
    void Call(const OpenRequest& /*request*/) override { open_(nullptr, nullptr, nullptr, 0); }

private:
    DesignCritPresGuiTestFunction open_ = nullptr;
};

// Maps each form to its caller object. A new OpenForm value needs a case here, because RunOpen
// uses the result without a null check.
std::unique_ptr<FormCall> CallOf(OpenForm form) {
    switch (form) {
    case OpenForm::Pressure:
        return std::make_unique<CriteriaCall>("design_crit_pres_gui_open");
    case OpenForm::Temperature:
        return std::make_unique<CriteriaCall>("design_crit_temp_gui_open");
    case OpenForm::PressureOld:
        return std::make_unique<PressureOldCall>();
    case OpenForm::Legacy:
        return std::make_unique<LegacyCall>();
    case OpenForm::Test:
        return std::make_unique<TestCall>();
    case OpenForm::TestDelete:
        return std::make_unique<TestDeleteCall>();
    }
    return nullptr;
}

std::string Lowercase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Closes the process's store when the run ends, whichever way.
struct StoreSession {
    StoreSession() = default;
    // Copying is deleted so that one run closes the store once; a copy would close it again from
    // its own destructor.
    StoreSession(const StoreSession&) = delete;
    StoreSession& operator=(const StoreSession&) = delete;
    ~StoreSession() { KvStore_Close(); }
};

} // namespace

// Words are compared in lower case, then the original text is parsed as a number. "METRIC" gives
// 1, "7" gives 7 and "-1" gives -1, while "1.5" gives nothing because parsing stops at the point,
// before the end of the text.
std::optional<std::int32_t> UnitsSystemOf(const std::string& text) {
    const std::string word = Lowercase(text);
    if (word == "english") {
        return 0;
    }
    if (word == "metric") {
        return 1;
    }
    std::int32_t code = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, code);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return code;
}

bool FormNeedsStore(OpenForm form) {
    return form != OpenForm::TestDelete;
}

int RunOpen(const HostOptions& options, const OpenRequest& request) {
    // An unknown screen word counts as auto here; the command line has already limited the option
    // to the four known words.
    OpenScreen screen =
        MakeOpenScreen(request.script, ScreenChoiceOf(request.screen).value_or(ScreenChoice::Auto));
    if (!screen.system) {
        std::fprintf(stderr, "tolvex-host: %s\n", screen.error.c_str());
        return screen.exitCode;
    }
    // Declared before the store is opened, so the early returns below also close it. Locals are
    // destroyed in reverse order: the form's caller, the library, this session, then the screen.
    // The library is therefore released while the store and the screen still exist.
    const StoreSession storeSession;
    // A form that needs no store still opens one when the options name it, so a store that cannot
    // be opened fails that run too.
    if (FormNeedsStore(request.form) || !options.store.empty()) {
        if (!OpenStoreOrFail(options)) {
            return ExitFailure;
        }
    }
    std::string error;
    const std::string path = LibraryPath(request.library, &error);
    if (path.empty()) {
        return Fail(error);
    }
    const std::optional<LoadedLibrary> library = LoadedLibrary::Load(path, &error);
    if (!library) {
        return Fail(error);
    }
    // A library whose start failed would only say so in a message box and open nothing.
    const CModuleState* module = AfxFindModuleState(LibraryModuleName);
    // Only a module that is registered and not running is refused; a library with no module state
    // under this name goes on to the export lookup.
    if (module != nullptr && !module->IsRunning()) {
        return Fail(path + " did not start; its dialogs cannot be opened");
    }
    const std::unique_ptr<FormCall> call = CallOf(request.form);
    if (!call->Find(*library, &error)) {
        return Fail(error);
    }
    {
        // The inner block ends this scope right after the dialog returns, before the output is
        // flushed and while the screen still exists.
        const WindowSystemScope scope(*screen.system);
        call->Call(request);
    }
    // Flushing first pushes buffered text out, so a write error, such as a full disk, shows in the
    // stream state and turns the run into a failure.
    std::cout.flush();
    return std::cout.good() ? ExitDone : Fail("cannot write the transcript");
}
