// SPDX-License-Identifier: MIT
// The desktop's speed: the design pressure dialog of V-101 of a demo store opened on the
// desktop offscreen, from the dialog's construction to its first complete paint, beside
// the scripted open of the same object (to the end of OnInitDialog); and the cold start
// of a whole `tolvex-host open ... --screen desktop` process to its window on the X
// display TOLVEX_BENCH_DISPLAY, beside a bare Qt program that shows an empty dialog.
// Targets: the first paint within one frame (16 ms) of the scripted open; the cold start
// within 1.5 times the bare program.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/design_criteria_dlg.h"
#include "dialogs/library_resources.h"
#include "host/text/kv_inter_util.h"
#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/desktop_window_system.h"
#include "platform/framework/afx_module_state.h"
#include <tolvex/host/store/kv_store.h>
#include <tolvex/platform/scripted/scripted_window_system.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string demoStore;   // made by main
std::string hostProgram; // tolvex-host beside this program
std::string bareProgram; // desktop_bare_dialog beside this program

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// A scripted user who does nothing: the dialog opens, is loaded, laid out and filled,
// and ends with the script.
class TimedScripted : public CScriptedWindowSystem {
public:
    explicit TimedScripted(std::ostream& transcript) : CScriptedWindowSystem("", transcript) {}
    void RunModalLoop(CDialog& dialog) override {
        opened = Clock::now();
        CScriptedWindowSystem::RunModalLoop(dialog);
    }
    Clock::time_point opened;
};

// The desktop window system that notes when the dialog's window has painted whole once
// (rendered into an image, every widget drawn), then ends the dialog.
class TimedDesktop : public CDesktopWindowSystem {
public:
    void RunModalLoop(CDialog& dialog) override {
        QTimer::singleShot(0, [this, &dialog] {
            if (CDesktopDialog* window = Topmost()) {
                window->grab();
                painted = Clock::now();
            }
            dialog.EndDialog(IDCANCEL);
            if (CDesktopDialog* window = Topmost()) {
                window->AfterAction();
            }
        });
        CDesktopWindowSystem::RunModalLoop(dialog);
    }
    Clock::time_point painted;
};

void ScriptedOpen(benchmark::State& state) {
    std::ostringstream transcript;
    TimedScripted system(transcript);
    AfxSetWindowSystem(&system);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        CDesignPresDlg dialog(CkvString("V-101"), 1, 0, CkvString("Design Criteria"));
        dialog.DoModal();
        state.SetIterationTime(Seconds(start, system.opened));
    }
    AfxSetWindowSystem(nullptr);
}

void DesktopOpen(benchmark::State& state) {
    TimedDesktop system;
    AfxSetWindowSystem(&system);
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        CDesignPresDlg dialog(CkvString("V-101"), 1, 0, CkvString("Design Criteria"));
        dialog.DoModal();
        state.SetIterationTime(Seconds(start, system.painted));
    }
    AfxSetWindowSystem(nullptr);
}

// Starts a program on the display, waits until its window is shown, ends it; the time
// from the start to the window.
bool TimeToWindow(const std::vector<std::string>& args, const std::string& caption,
                  double* seconds) {
    const char* display = std::getenv("TOLVEX_BENCH_DISPLAY");
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("DISPLAY", display, 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Asked again and again rather than with --sync, which looks only twice a second.
    const std::string search = "DISPLAY=" + std::string(display) +
                               " xdotool search --onlyvisible --name '^" + caption +
                               "$' >/dev/null 2>&1";
    bool shown = false;
    while (!shown && Seconds(start, Clock::now()) < 20.0) {
        shown = std::system(search.c_str()) == 0;
    }
    *seconds = Seconds(start, Clock::now());
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    return shown;
}

void ColdStart(benchmark::State& state, const std::vector<std::string>& args,
               const std::string& caption) {
    if (std::getenv("TOLVEX_BENCH_DISPLAY") == nullptr) {
        state.SkipWithError("no X display (TOLVEX_BENCH_DISPLAY) for the cold start");
        return;
    }
    for (auto _ : state) {
        double seconds = 0.0;
        if (!TimeToWindow(args, caption, &seconds)) {
            state.SkipWithError("the window did not show");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void ColdStartDesktop(benchmark::State& state) {
    ColdStart(state,
              {hostProgram, "--store", demoStore, "open", "pressure", "--object", "V-101",
               "--screen", "desktop"},
              "Design Pressure Specifications");
}

void ColdStartBareQt(benchmark::State& state) {
    ColdStart(state, {bareProgram, "Bare Qt dialog"}, "Bare Qt dialog");
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
    hostProgram = (here / "tolvex-host").string();
    bareProgram = (here / "desktop_bare_dialog").string();
    const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                       ("tolvex-desktop-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    demoStore = (work / "demo.db").string();
    const std::string make = "'" + hostProgram + "' --store '" + demoStore + "' store demo";
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "desktop bench: cannot make the demo store\n");
        return 1;
    }
    std::string error;
    if (!KvStore_Open(demoStore.c_str(), &error)) {
        std::fprintf(stderr, "desktop bench: %s\n", error.c_str());
        return 1;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    CModuleState module("Tolvex");
    CModuleStateScope moduleScope(module);
    AddTolvexResources(module.GetResources());
    KvInterUtil_SetLocale("en_US", nullptr);

    benchmark::RegisterBenchmark("scripted open", ScriptedOpen)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("desktop open", DesktopOpen)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cold start, bare Qt dialog", ColdStartBareQt)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RegisterBenchmark("cold start, tolvex-host --screen desktop", ColdStartDesktop)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(10);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    KvStore_Close();
    std::filesystem::remove_all(work);
    return 0;
}
