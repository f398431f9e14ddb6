// SPDX-License-Identifier: MIT
// Cell styles of the grid kit: a font, a brush and the style of a cell, each property
// held as "set or not", so that a cell's own style composes over the base styles.
#pragma once

#include <optional>

#include "platform/framework/afx_string.h"
#include "platform/framework/afx_types.h"
#include "platform/gridkit/gx_types.h"
#include "platform/gridkit/gx_user_attributes.h"

// A font by its face, size and weight; each property set or not. The size is a
// number whose meaning on a screen is the window system's (the grid passes -11.0).
class CGXFont {
public:
    CGXFont& SetFaceName(const char* face);
    CGXFont& SetSize(double size);
    CGXFont& SetBold(BOOL bold);

    bool GetIncludeFaceName() const { return faceName_.has_value(); }
    bool GetIncludeSize() const { return size_.has_value(); }
    bool GetIncludeBold() const { return bold_.has_value(); }
    // Unset properties read as "", 0.0 and FALSE.
    CString GetFaceName() const { return faceName_.value_or(CString()); }
    double GetSize() const { return size_.value_or(0.0); }
    BOOL GetBold() const { return bold_.value_or(FALSE); }

    // The properties that `over` sets replace those of this font.
    void ComposeOver(const CGXFont& over);
    bool IsEmpty() const { return !faceName_ && !size_ && !bold_; }
    bool operator==(const CGXFont&) const = default;

private:
    std::optional<CString> faceName_;
    std::optional<double> size_;
    std::optional<BOOL> bold_;
};

// The brush a cell's background is painted with: one colour.
class CGXBrush {
public:
    CGXBrush() = default;
    explicit CGXBrush(COLORREF color) : color_(color) {}
    CGXBrush& SetColor(COLORREF color) {
        color_ = color;
        return *this;
    }
    COLORREF GetColor() const { return color_; }
    bool operator==(const CGXBrush&) const = default;

private:
    COLORREF color_ = RGB(255, 255, 255);
};

// The style of a cell or a base style. Every setter marks its property as set;
// ComposeOver lays the set properties of another style over this one. User attributes
// are texts by id; a number given to SetUserAttribute is kept as its shortest text
// ("1", "0.5"), so that GetUserAttribute always reads a text.
class CGXStyle {
public:
    // Empties the style: nothing is set.
    CGXStyle& Free();

    // ---- value ----
    CGXStyle& SetValue(const char* text);
    CGXStyle& SetValue(const CString& text) { return SetValue(text.GetString()); }
    // The shortest text that reads back as the same number (0.0 gives "0").
    CGXStyle& SetValue(double number);
    bool GetIncludeValue() const { return value_.has_value(); }
    const CString& GetValue() const;

    // ---- control ----
    CGXStyle& SetControl(WORD controlId);
    bool GetIncludeControl() const { return control_.has_value(); }
    WORD GetControl() const { return control_.value_or(0); } // 0: no control

    // ---- states ----
    CGXStyle& SetEnabled(BOOL enabled);
    bool GetIncludeEnabled() const { return enabled_.has_value(); }
    BOOL GetEnabled() const { return enabled_.value_or(TRUE); }
    CGXStyle& SetReadOnly(BOOL readOnly);
    bool GetIncludeReadOnly() const { return readOnly_.has_value(); }
    BOOL GetReadOnly() const { return readOnly_.value_or(FALSE); }

    // ---- look ----
    // modifyType GxModifyReplace: the font replaces the style's font as a whole.
    CGXStyle& SetFont(const CGXFont& font, int modifyType = GxModifyReplace);
    bool GetIncludeFont() const { return font_.has_value(); }
    CGXFont GetFont() const { return font_.value_or(CGXFont()); }
    CGXStyle& SetInterior(const CGXBrush& brush);
    CGXStyle& SetInterior(COLORREF color) { return SetInterior(CGXBrush(color)); }
    bool GetIncludeInterior() const { return interior_.has_value(); }
    CGXBrush GetInterior() const { return interior_.value_or(CGXBrush()); }
    CGXStyle& SetTextColor(COLORREF color);
    bool GetIncludeTextColor() const { return textColor_.has_value(); }
    COLORREF GetTextColor() const { return textColor_.value_or(RGB(0, 0, 0)); }
    CGXStyle& SetHorizontalAlignment(DWORD alignment);
    bool GetIncludeHorizontalAlignment() const { return horizontalAlignment_.has_value(); }
    DWORD GetHorizontalAlignment() const { return horizontalAlignment_.value_or(GxAlignLeft); }
    CGXStyle& SetVerticalAlignment(DWORD alignment);
    bool GetIncludeVerticalAlignment() const { return verticalAlignment_.has_value(); }
    DWORD GetVerticalAlignment() const { return verticalAlignment_.value_or(GxAlignTop); }
    CGXStyle& SetDraw3dFrame(int frameType);
    bool GetIncludeDraw3dFrame() const { return frame_.has_value(); }
    int GetDraw3dFrame() const { return frame_.value_or(GxFrameNormal); }
    // Whether the cell's borders count as part of the cell's area.
    CGXStyle& SetIncludeBorders(BOOL include);
    bool GetIncludeIncludeBorders() const { return includeBorders_.has_value(); }
    BOOL GetIncludeBorders() const { return includeBorders_.value_or(TRUE); }

    // ---- description ----
    // What a screen reader says of the cell beyond its value, such as where the value
    // comes from; the empty text says nothing. The grid kit shows nothing of it.
    CGXStyle& SetDescription(const char* text);
    bool GetIncludeDescription() const { return description_.has_value(); }
    const CString& GetDescription() const;

    // ---- user attributes ----
    CGXStyle& SetUserAttribute(WORD id, const char* text);
    CGXStyle& SetUserAttribute(WORD id, const CString& text) {
        return SetUserAttribute(id, text.GetString());
    }
    CGXStyle& SetUserAttribute(WORD id, int number);
    CGXStyle& SetUserAttribute(WORD id, double number);
    bool GetIncludeUserAttribute(WORD id) const { return userAttributes_.Find(id).has_value(); }
    // The attribute's text; the empty text when it is not set.
    CString GetUserAttribute(WORD id) const;
    CGXStyle& RemoveUserAttribute(WORD id);
    const CGXUserAttributes& UserAttributes() const { return userAttributes_; }

    // Lays `over` on this style: each property that `over` sets replaces this one's; the
    // font composes property by property, user attributes id by id.
    void ComposeOver(const CGXStyle& over);
    bool IsEmpty() const;
    bool operator==(const CGXStyle&) const = default;

private:
    std::optional<CString> value_;
    std::optional<WORD> control_;
    std::optional<BOOL> enabled_;
    std::optional<BOOL> readOnly_;
    std::optional<CGXFont> font_;
    std::optional<CGXBrush> interior_;
    std::optional<COLORREF> textColor_;
    std::optional<DWORD> horizontalAlignment_;
    std::optional<DWORD> verticalAlignment_;
    std::optional<int> frame_;
    std::optional<BOOL> includeBorders_;
    std::optional<CString> description_;
    CGXUserAttributes userAttributes_;
};
