// SPDX-License-Identifier: MIT
// The control ids of the system's dialogs, as their dialog resources give them.
#pragma once

// The criteria dialogs (resources 129 and 134). OK and Cancel are IDOK and IDCANCEL.
inline constexpr int AddButtonId = 3;
inline constexpr int DeleteButtonId = 4;
inline constexpr int ResetButtonId = 5;
inline constexpr int PrintButtonId = 6;
inline constexpr int GridControlId = 1000;

// The Delete Range dialog (resource 132).
inline constexpr int DeleteRangeDialogResource = 132;
inline constexpr int RangeSpinId = 1002;
inline constexpr int RangeEditId = 1003;
inline constexpr int RangeLabelId = 1004;

// The test dialog (resource 133).
inline constexpr int TestDialogResource = 133;
