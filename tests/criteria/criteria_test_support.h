// SPDX-License-Identifier: MIT
// Shared pieces of the criteria tests: a window system that records message boxes,
// and short ways to build and read range tables.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "criteria/range_table.h"
#include "platform/framework/afx_types.h"
#include <tolvex/platform/framework/window_system.h>

class MessageRecorder : public CWindowSystem {
public:
    MessageRecorder() { AfxSetWindowSystem(this); }
    ~MessageRecorder() override { AfxSetWindowSystem(nullptr); }

    void RunModalLoop(CDialog&) override {}
    int ShowMessageBox(const char* text, UINT /*type*/) override {
        messages.emplace_back(text);
        return IDOK;
    }
    void ShowGridWarning(const char* text) override { messages.emplace_back(text); }
    void ShowNotice(const char*) override {}

    std::vector<std::string> messages;
};

// One range as texts, in the order lower, upper, A, B.
struct RangeTexts {
    std::string lower, upper, a, b;
    bool operator==(const RangeTexts&) const = default;
};

inline void PrintTo(const RangeTexts& r, std::ostream* out) {
    *out << "{\"" << r.lower << "\", \"" << r.upper << "\", \"" << r.a << "\", \"" << r.b << "\"}";
}

std::vector<RangeTexts> TextsOf(const RangeTable& table);
std::vector<CellOrigin> OriginsOf(const RangeTable& table, RangeColumn column);
// Appends ranges with one origin for every cell.
void FillTable(RangeTable& table, const std::vector<RangeTexts>& ranges, CellOrigin origin);
