// SPDX-License-Identifier: MIT
// Small dialog templates and a module of the tests' own, for the window framework tests.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/afx_module_state.h"
#include "platform/framework/afx_resources.h"
#include "platform/framework/afx_template_builder.h"

namespace afx_test {

// Passing a style replaces the default whole, so a caller that adds a bit must repeat this one to
// keep the control visible and in the tab order.
inline constexpr DWORD Reachable = WS_VISIBLE | WS_TABSTOP;

// Takes the kind before the id, while DialogControl takes the id first; the two are swapped here.
// Callers that omit the rectangle get the same one, so such controls overlap, which doesn't matter
// to tests that address controls by id.
inline CDialogControlTemplate Control(DialogControlKind kind, int id, std::string text, DWORD style,
                                      int x = 0, int y = 0, int width = 50, int height = 14) {
    return DialogControl(id, kind, std::move(text), x, y, width, height, style);
}

inline CDialogControlTemplate Button(int id, std::string text, DWORD style = Reachable) {
    return Control(DialogControlKind::PushButton, id, std::move(text), style);
}

inline CDialogControlTemplate DefaultButton(int id, std::string text, DWORD style = Reachable) {
    return Control(DialogControlKind::DefaultPushButton, id, std::move(text), style);
}

inline CDialogControlTemplate EditBox(int id, DWORD style = Reachable | WS_BORDER) {
    return Control(DialogControlKind::EditBox, id, "", style, 55, 7, 22, 14);
}

inline CDialogControlTemplate Label(int id, std::string text) {
    return Control(DialogControlKind::StaticText, id, std::move(text), WS_VISIBLE);
}

// UDS_AUTOBUDDY picks the control just before this one in the template as its buddy, so put the
// EditBox directly ahead of it.
inline CDialogControlTemplate UpDown(int id, DWORD style = WS_VISIBLE | UDS_SETBUDDYINT |
                                                           UDS_ALIGNRIGHT | UDS_AUTOBUDDY |
                                                           UDS_ARROWKEYS) {
    return Control(DialogControlKind::UpDown, id, "Spin1", style, 76, 7, 11, 14);
}

inline CDialogTemplate Dialog(int id, std::string caption,
                              std::vector<CDialogControlTemplate> controls) {
    return DialogTemplate(id, std::move(caption), 120, 50, std::move(controls));
}

// A module state of the tests with the given templates, current while the object lives.
class TestModule {
public:
    explicit TestModule(std::initializer_list<CDialogTemplate> templates = {}) : scope_(state) {
        for (const CDialogTemplate& dialog : templates) {
            state.GetResources().AddDialogTemplate(dialog);
        }
    }

    // Must stay declared before scope_: members are built in this order and destroyed in reverse,
    // so the state exists when the scope enters it and outlives the scope.
    CModuleState state{"tests"};

private:
    CModuleStateScope scope_;
};

} // namespace afx_test
