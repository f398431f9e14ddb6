// SPDX-License-Identifier: MIT
// The text of printouts shaped, measured and drawn with Pango over cairo: the lines of
// every script in their own order (right-to-left runs included), each character in a
// font that has it.
#pragma once

#include <memory>
#include <string_view>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

class PangoLineText {
public:
    // Measures and draws on `cr`, which must outlive this object.
    explicit PangoLineText(cairo_t* cr);
    ~PangoLineText();
    PangoLineText(const PangoLineText&) = delete;
    PangoLineText& operator=(const PangoLineText&) = delete;

    // The advance of one line of text at `size` points, bold or not.
    double Width(std::string_view text, double size, bool bold);
    // Draws one line of text, in the context's source colour, with the start of its
    // baseline at (x, baseline).
    void Draw(std::string_view text, double x, double baseline, double size, bool bold);

private:
    struct LayoutDeleter {
        void operator()(PangoLayout* layout) const;
    };
    struct FontDeleter {
        void operator()(PangoFontDescription* font) const;
    };

    // Sets the layout to one line of `text` in the print face at `size`.
    void Prepare(std::string_view text, double size, bool bold);

    cairo_t* cr_;
    std::unique_ptr<PangoLayout, LayoutDeleter> layout_;
    std::unique_ptr<PangoFontDescription, FontDeleter> font_;
};
