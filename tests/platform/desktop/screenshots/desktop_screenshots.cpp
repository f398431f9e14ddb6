// SPDX-License-Identifier: MIT
// Renders each of the library's dialogs on the desktop window system, offscreen, to PNG
// files: the design pressure and design temperature dialogs of an object of a store,
// the Delete Range dialog, the test dialog, the warning of a refused entry, and the box
// of a save that stored nothing.
// Usage: desktop_screenshots STORE OBJECT FOLDER
#include <QApplication>
#include <QImage>
#include <QMessageBox>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/delete_range_dlg.h"
#include "dialogs/design_criteria_dlg.h"
#include "dialogs/library_resources.h"
#include "host/report/report_core.h"
#include "host/text/kv_inter_util.h"
#include "platform/desktop/desktop_dialog.h"
#include "platform/desktop/support/desktop_run.h"
#include "platform/framework/afx_module_state.h"
#include <tolvex/entry/tolvex_exports.h>
#include <tolvex/host/store/kv_store.h>

namespace {

bool Save(const QImage& image, const std::string& path) {
    if (!image.save(QString::fromStdString(path))) {
        std::fprintf(stderr, "desktop_screenshots: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// Opens the dialog, grabs it as it first shows, and closes it with Escape.
bool Shoot(CDialog& dialog, const std::string& path) {
    DesktopRun run;
    bool saved = false;
    run.Run(dialog, {[&](DesktopRun& r) { saved = Save(GrabWindow(r.Top()), path); }});
    return saved;
}

// Runs the user's steps on the dialog, then grabs it as they left it.
bool ShootAfter(CDialog& dialog, std::vector<DesktopRun::Step> steps, const std::string& path) {
    DesktopRun run;
    bool saved = false;
    steps.push_back([&](DesktopRun& r) { saved = Save(GrabWindow(r.Top()), path); });
    run.Run(dialog, std::move(steps));
    return saved;
}

// Runs the user's steps on the dialog, then grabs the message box they opened, with the
// dialog behind it, and answers it.
bool ShootBoxAfter(CDialog& dialog, std::vector<DesktopRun::Step> steps, const std::string& path) {
    DesktopRun run;
    bool saved = false;
    steps.push_back([&](DesktopRun& r) {
        QMessageBox* box = DesktopRun::OpenBox();
        if (box != nullptr) {
            saved = Save(GrabWindow(*box), path);
        }
        r.AnswerBox();
    });
    run.Run(dialog, std::move(steps));
    return saved;
}

// Letters typed into parameter A of range 3 and Enter: the grid's warning.
bool ShootRefusedEntry(CDialog& dialog, const std::string& path) {
    return ShootBoxAfter(dialog,
                         {
                             [](DesktopRun& r) { r.ClickCell(3, 3); },
                             [](DesktopRun& r) { r.Type(QStringLiteral("abc")); },
                             [](DesktopRun& r) { r.Key(Qt::Key_Return); },
                         },
                         path);
}

// An edit and OK on a store opened for reading only: the box saying that the criteria
// were not stored; the dialog stays open behind it.
bool ShootRefusedSave(CDialog& dialog, const std::string& path) {
    return ShootBoxAfter(dialog,
                         {
                             [](DesktopRun& r) { r.ClickCell(1, 2); },
                             [](DesktopRun& r) { r.Type(QStringLiteral("80")); },
                             [](DesktopRun& r) { r.Key(Qt::Key_Return); },
                             [](DesktopRun& r) { r.ClickButton(IDOK); },
                         },
                         path);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: desktop_screenshots STORE OBJECT FOLDER\n");
        return 2;
    }
    const std::string object = argv[2];
    const std::string folder = argv[3];
    const DesktopTestApplication application(argc, argv);
    std::string error;
    if (!KvStore_Open(argv[1], &error)) {
        std::fprintf(stderr, "desktop_screenshots: %s\n", error.c_str());
        return 1;
    }
    KvInterUtil_SetLocale("en_US", nullptr);
    CModuleState module{"Tolvex screenshots"};
    AddTolvexResources(module.GetResources());
    const CModuleStateScope scope{module};

    bool ok = true;
    {
        CDesignPresDlg dialog(CkvString(object.c_str()), 1, English, CkvString("Design Criteria"));
        ok = Shoot(dialog, folder + "/pressure-dialog.png") && ok;
    }
    {
        CDesignTempDlg dialog(CkvString(object.c_str()), 1, English, CkvString("Design Criteria"));
        ok = Shoot(dialog, folder + "/temperature-dialog.png") && ok;
    }
    {
        // Tab from OK: the keyboard's focus frame on Cancel.
        CDesignPresDlg dialog(CkvString(object.c_str()), 1, English, CkvString("Design Criteria"));
        // The window is made the active one first, as a person's window is.
        ok = ShootAfter(dialog,
                        {[](DesktopRun& r) { QApplication::setActiveWindow(&r.Top()); },
                         [](DesktopRun& r) { r.Key(Qt::Key_Tab); }},
                        folder + "/focus-on-button.png") &&
             ok;
    }
    {
        // F2 on the upper limit of range 1: its text in the in-cell editor.
        CDesignPresDlg dialog(CkvString(object.c_str()), 1, English, CkvString("Design Criteria"));
        ok = ShootAfter(dialog,
                        {[](DesktopRun& r) { r.ClickCell(1, 2); },
                         [](DesktopRun& r) { r.Key(Qt::Key_F2); }},
                        folder + "/edited-cell.png") &&
             ok;
    }
    {
        CDeleteRangeDlg dialog(2);
        ok = Shoot(dialog, folder + "/delete-range-dialog.png") && ok;
    }
    if (const auto test =
            reinterpret_cast<DesignCritTestFunction>(DesktopLibraryExport("design_crit_test"))) {
        CGReportCore reportCore(1, nullptr);
        DesktopRun run;
        run.Call([&] { test(nullptr, nullptr, nullptr, 0, &reportCore); }, {[&](DesktopRun& r) {
                     ok = Save(GrabWindow(r.Top()), folder + "/test-dialog.png") && ok;
                 }});
    }
    {
        CDesignPresDlg dialog(CkvString(object.c_str()), 1, English, CkvString("Design Criteria"));
        ok = ShootRefusedEntry(dialog, folder + "/refused-entry.png") && ok;
    }
    if (KvStore_OpenReadOnly(argv[1], &error)) {
        CDesignPresDlg dialog(CkvString(object.c_str()), 1, English, CkvString("Design Criteria"));
        ok = ShootRefusedSave(dialog, folder + "/refused-save.png") && ok;
    }
    KvStore_Close();
    return ok ? 0 : 1;
}
