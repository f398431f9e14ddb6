// SPDX-License-Identifier: MIT
// The application object and the start hook: InitInstance at load and ExitInstance at
// unload, both inside the module's state, and a failed start recorded in the state.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework/afx_app.h"

namespace {

enum class StartOutcome { Succeeds, Fails, Throws };

// An application that logs its calls and the module state current during each.
class LoggingApp : public CWinApp {
public:
    LoggingApp(std::vector<std::string>& log, StartOutcome outcome)
        : CWinApp(nullptr), log_(log), outcome_(outcome) {}

    BOOL InitInstance() override {
        log_.push_back("init in " + AfxGetModuleState().GetName());
        seenApp = AfxGetApp();
        if (outcome_ == StartOutcome::Throws) {
            throw std::runtime_error("start failed");
        }
        return outcome_ == StartOutcome::Succeeds ? CWinApp::InitInstance() : FALSE;
    }
    int ExitInstance() override {
        log_.push_back("exit in " + AfxGetModuleState().GetName());
        return CWinApp::ExitInstance();
    }

    CWinApp* seenApp = nullptr;

private:
    std::vector<std::string>& log_;
    StartOutcome outcome_;
};

TEST(ApplicationObject, LoadRunsInitInstanceAndUnloadExitInstanceInsideTheModule) {
    std::vector<std::string> log;
    CModuleState state("library");
    {
        LoggingApp app(log, StartOutcome::Succeeds);
        {
            const CModuleStart start(state);
            EXPECT_EQ(log, (std::vector<std::string>{"init in library"}));
            EXPECT_TRUE(state.IsRunning());
            EXPECT_EQ(state.GetApp(), &app);
            EXPECT_EQ(app.GetModuleState(), &state);
            EXPECT_EQ(app.seenApp, &app);
            // Between the calls the caller's state is current again.
            EXPECT_EQ(&AfxGetModuleState(), &AfxGetProcessModuleState());
        }
        EXPECT_EQ(log, (std::vector<std::string>{"init in library", "exit in library"}));
        EXPECT_FALSE(state.IsRunning());
    }
    EXPECT_EQ(state.GetApp(), nullptr);
}

struct FailedStartCase {
    const char* name;
    StartOutcome outcome;
};

class FailedStart : public ::testing::TestWithParam<FailedStartCase> {};

// A failed start runs ExitInstance at once, records the module as not running, and the
// unload does not run ExitInstance a second time.
TEST_P(FailedStart, RunsExitInstanceOnceAndLeavesTheModuleNotRunning) {
    std::vector<std::string> log;
    CModuleState state("library");
    LoggingApp app(log, GetParam().outcome);
    {
        const CModuleStart start(state);
        EXPECT_FALSE(state.IsRunning());
        EXPECT_EQ(log, (std::vector<std::string>{"init in library", "exit in library"}));
        EXPECT_EQ(&AfxGetModuleState(), &AfxGetProcessModuleState());
    }
    EXPECT_EQ(log.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, FailedStart,
    ::testing::Values(FailedStartCase{"InitInstanceFalse", StartOutcome::Fails},
                      FailedStartCase{"InitInstanceThrows", StartOutcome::Throws}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ApplicationObject, TheStartHookTakesTheApplicationConstructedJustBefore) {
    std::vector<std::string> log;
    CModuleState first("first");
    CModuleState second("second");
    LoggingApp firstApp(log, StartOutcome::Succeeds);
    const CModuleStart startFirst(first);
    LoggingApp secondApp(log, StartOutcome::Succeeds);
    const CModuleStart startSecond(second);
    EXPECT_EQ(first.GetApp(), &firstApp);
    EXPECT_EQ(second.GetApp(), &secondApp);
    EXPECT_EQ(log, (std::vector<std::string>{"init in first", "init in second"}));
}

TEST(ApplicationObject, AnApplicationWithoutANameHasNone) {
    const CWinApp unnamed(nullptr);
    const CWinApp named("Host");
    EXPECT_EQ(unnamed.GetAppName(), nullptr);
    ASSERT_NE(named.GetAppName(), nullptr);
    EXPECT_STREQ(named.GetAppName(), "Host");
}

TEST(ApplicationObject, AfxGetAppIsTheCurrentModulesApplication) {
    std::vector<std::string> log;
    CModuleState state("library");
    LoggingApp app(log, StartOutcome::Succeeds);
    const CModuleStart start(state);
    EXPECT_NE(AfxGetApp(), &app);
    const CModuleStateScope enter(state);
    EXPECT_EQ(AfxGetApp(), &app);
}

// At unload the module state may go before the application object (a function-local
// static built after it); neither may then reach the other.
TEST(ApplicationObject, AStateDestroyedBeforeItsApplicationLeavesNoDanglingLink) {
    std::vector<std::string> log;
    auto app = std::make_unique<LoggingApp>(log, StartOutcome::Succeeds);
    {
        CModuleState state("library");
        const CModuleStart start(state);
        EXPECT_EQ(app->GetModuleState(), &state);
    }
    EXPECT_EQ(app->GetModuleState(), nullptr);
    app.reset();
}

} // namespace
