// SPDX-License-Identifier: MIT
// Fonts, brushes and cell styles: setters, user attributes and composition.
#include "platform/gridkit/gx_style.h"

#include <charconv>
#include <string>

#include "base/number_text.h"

namespace {

// One empty string that lives as long as the process, so that GetValue and GetDescription can
// return a reference even when nothing is set.
const CString& EmptyText() {
    static const CString empty;
    return empty;
}

// What counts is whether a value is present, not what it is: a set FALSE or 0 still replaces the
// earlier value.
template <typename T> void TakeIfSet(std::optional<T>& into, const std::optional<T>& from) {
    if (from.has_value()) {
        into = from;
    }
}

} // namespace

// ---- CGXFont ----

CGXFont& CGXFont::SetFaceName(const char* face) {
    faceName_ = CString(face);
    return *this;
}

CGXFont& CGXFont::SetSize(double size) {
    size_ = size;
    return *this;
}

CGXFont& CGXFont::SetBold(BOOL bold) {
    // Any nonzero BOOL is stored as TRUE, so fonts made with 1 and with 2 compare equal. The BOOL
    // setters of CGXStyle do the same.
    bold_ = bold ? TRUE : FALSE;
    return *this;
}

void CGXFont::ComposeOver(const CGXFont& over) {
    TakeIfSet(faceName_, over.faceName_);
    TakeIfSet(size_, over.size_);
    TakeIfSet(bold_, over.bold_);
}

// ---- CGXStyle ----

CGXStyle& CGXStyle::Free() {
    *this = CGXStyle();
    return *this;
}

CGXStyle& CGXStyle::SetValue(const char* text) {
    // The text goes into the value's own storage when it has one.
    if (value_) {
        *value_ = text;
    } else {
        value_.emplace(text);
    }
    return *this;
}

CGXStyle& CGXStyle::SetValue(double number) {
    // Numbers are stored as text, so SetValue(0.5) and SetValue("0.5") leave the same value
    // behind.
    value_ = CString(AfxShortestNumberText(number));
    return *this;
}

const CString& CGXStyle::GetValue() const {
    return value_ ? *value_ : EmptyText();
}

CGXStyle& CGXStyle::SetControl(WORD controlId) {
    control_ = controlId;
    return *this;
}

CGXStyle& CGXStyle::SetEnabled(BOOL enabled) {
    enabled_ = enabled ? TRUE : FALSE;
    return *this;
}

CGXStyle& CGXStyle::SetReadOnly(BOOL readOnly) {
    readOnly_ = readOnly ? TRUE : FALSE;
    return *this;
}

CGXStyle& CGXStyle::SetFont(const CGXFont& font, int /*modifyType*/) {
    // the only modify type: the font replaces the style's font
    font_ = font;
    return *this;
}

CGXStyle& CGXStyle::SetInterior(const CGXBrush& brush) {
    interior_ = brush;
    return *this;
}

CGXStyle& CGXStyle::SetTextColor(COLORREF color) {
    textColor_ = color;
    return *this;
}

CGXStyle& CGXStyle::SetDescription(const char* text) {
    if (description_) {
        *description_ = text;
    } else {
        description_.emplace(text);
    }
    return *this;
}

const CString& CGXStyle::GetDescription() const {
    return description_ ? *description_ : EmptyText();
}

CGXStyle& CGXStyle::SetHorizontalAlignment(DWORD alignment) {
    horizontalAlignment_ = alignment;
    return *this;
}

CGXStyle& CGXStyle::SetVerticalAlignment(DWORD alignment) {
    verticalAlignment_ = alignment;
    return *this;
}

CGXStyle& CGXStyle::SetDraw3dFrame(int frameType) {
    frame_ = frameType;
    return *this;
}

CGXStyle& CGXStyle::SetIncludeBorders(BOOL include) {
    includeBorders_ = include ? TRUE : FALSE;
    return *this;
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, const char* text) {
    // A string_view must not be built from a null pointer, so null becomes the empty view.
    userAttributes_.Set(id, text != nullptr ? std::string_view(text) : std::string_view());
    return *this;
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, int number) {
    // The longest 32-bit int, "-2147483648", takes 11 characters, so the conversion always fits.
    // to_chars writes no terminating zero, which is why the length is taken from the end pointer.
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    userAttributes_.Set(id, std::string_view(digits, static_cast<std::size_t>(end - digits)));
    return *this;
}

CGXStyle& CGXStyle::SetUserAttribute(WORD id, double number) {
    userAttributes_.Set(id, AfxShortestNumberText(number));
    return *this;
}

CString CGXStyle::GetUserAttribute(WORD id) const {
    const std::optional<std::string_view> text = userAttributes_.Find(id);
    return text ? CString(*text) : CString();
}

CGXStyle& CGXStyle::RemoveUserAttribute(WORD id) {
    userAttributes_.Remove(id);
    return *this;
}

// Order matters: the style passed in wins wherever both set a property, so a base style has to be
// composed first and the more specific one laid over it.
void CGXStyle::ComposeOver(const CGXStyle& over) {
    TakeIfSet(value_, over.value_);
    TakeIfSet(control_, over.control_);
    TakeIfSet(enabled_, over.enabled_);
    TakeIfSet(readOnly_, over.readOnly_);
    if (over.font_) {
        // TakeIfSet would swap the whole font. Merging by property lets a base font of size -11.0
        // keep its size under one that sets only bold. A style without a font starts from an empty
        // one.
        CGXFont font = font_.value_or(CGXFont());
        font.ComposeOver(*over.font_);
        font_ = font;
    }
    TakeIfSet(interior_, over.interior_);
    TakeIfSet(textColor_, over.textColor_);
    TakeIfSet(horizontalAlignment_, over.horizontalAlignment_);
    TakeIfSet(verticalAlignment_, over.verticalAlignment_);
    TakeIfSet(frame_, over.frame_);
    TakeIfSet(includeBorders_, over.includeBorders_);
    TakeIfSet(description_, over.description_);
    for (std::size_t index = 0; index < over.userAttributes_.size(); ++index) {
        const CGXUserAttributes::View attribute = over.userAttributes_.At(index);
        // Ids found only in this style keep their text; a shared id takes the text of the other.
        userAttributes_.Set(attribute.id, attribute.text);
    }
}

bool CGXStyle::IsEmpty() const {
    // A property set to its default still counts as set: after SetEnabled(TRUE) the style is not
    // empty, though GetEnabled reads the same as before.
    return *this == CGXStyle();
}
