// SPDX-License-Identifier: MIT
// The access key of a control's text: the '&' that marks it, the text a user reads and
// the key it names, one rule for every screen.
#pragma once

#include <string>

// A control's text as a screen shows it. In a dialog template's text an '&' marks the
// character after it as the control's access key and is not shown itself; "&&" stands
// for one '&' that is shown; an '&' at the very end has nothing to mark and is shown.
struct CAccessKeyText {
    std::string shown; // the text without its marks
    std::string key;   // the marked character as written (all its UTF-8 bytes), or empty
};

// The shown text and the access key of `text`. When more than one character is marked,
// the first names the key (each mark is still left out of the shown text).
CAccessKeyText AfxAccessKeyText(const std::string& text);
