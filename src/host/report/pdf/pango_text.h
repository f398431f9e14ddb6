// SPDX-License-Identifier: MIT
// The text of printouts shaped, broken into lines, measured and drawn with Pango over
// cairo: each paragraph in the direction its own text gives it (right-to-left runs in
// their order), each character in a font that has it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/report/pdf_layout.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoLayoutLine PangoLayoutLine;
typedef struct _PangoFontDescription PangoFontDescription;

class PangoLineText {
public:
    // Measures and draws on `cr`, which must outlive this object.
    explicit PangoLineText(cairo_t* cr);
    ~PangoLineText();
    PangoLineText(const PangoLineText&) = delete;
    PangoLineText& operator=(const PangoLineText&) = delete;

    // The lines Pango breaks `text` into at `size` points, bold or not, no wider than
    // `maxWidth` where it can: each "\n" starts a paragraph (a final one opens none),
    // lines break between words, and a word wider than the line between characters.
    std::vector<PdfLine> Lines(std::string_view text, double size, bool bold, double maxWidth);

    // Draws line `index` of `text` as Lines breaks it with the same arguments, in the
    // context's source colour, its visible start at `x` on `baseline`.
    void DrawLine(std::string_view text, std::size_t index, double maxWidth, double x,
                  double baseline, double size, bool bold);

    // The measure of LayoutPrintout, drawing on this object.
    PdfTextLines Measure();

private:
    struct LayoutDeleter {
        void operator()(PangoLayout* layout) const;
    };
    struct FontDeleter {
        void operator()(PangoFontDescription* font) const;
    };

    // Sets the layout to `text` in the print face at `size`, broken within `maxWidth`;
    // nothing is done again when it already is.
    void Prepare(std::string_view text, double size, bool bold, double maxWidth);
    // Where the visible part of a line (its trailing blanks left out) starts from the
    // line's own left edge, and how wide it is, in points.
    void VisibleExtent(PangoLayoutLine* line, double& lead, double& width) const;

    cairo_t* cr_;
    std::unique_ptr<PangoLayout, LayoutDeleter> layout_;
    std::unique_ptr<PangoFontDescription, FontDeleter> font_;
    std::string preparedText_;
    double preparedSize_ = -1;
    bool preparedBold_ = false;
    double preparedWidth_ = -1;
};
