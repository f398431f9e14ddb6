// SPDX-License-Identifier: MIT
// The two formula pictures: DP = OP * (1 + A/100) + B and DT = OT * (1 + A/100) + B,
// dark serif italic text on the dialog grey, the fraction A/100 stacked.
#include "dialogs/formula_pictures.h"

namespace {

// WIDTH is turned into text with #, so it must be passed as a plain number: 223 gives width="223",
// while a constant's name would appear as that name. DESIGN and OPERATING must be string literals,
// because they are joined to their neighbours at compile time. The fraction is centred at x = 141,
// under a bar from 126 to 156, whatever the width.
#define TOLVEX_FORMULA_SVG(WIDTH, DESIGN, OPERATING)                                               \
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" #WIDTH "\" height=\"56\" "                \
    "viewBox=\"0 0 " #WIDTH " 56\">"                                                               \
    "<title>" DESIGN " = " OPERATING " * (1 + A/100) + B</title>"                                  \
    "<rect width=\"" #WIDTH "\" height=\"56\" fill=\"#c0c0c0\"/>"                                  \
    "<g font-family=\"Times New Roman, DejaVu Serif, serif\" font-style=\"italic\" "               \
    "font-size=\"18\" fill=\"#000040\">"                                                           \
    "<text x=\"6\" y=\"34\">" DESIGN " = " OPERATING " * (1 +</text>"                              \
    "<text x=\"141\" y=\"22\" text-anchor=\"middle\">A</text>"                                     \
    "<line x1=\"126\" y1=\"28\" x2=\"156\" y2=\"28\" stroke=\"#000040\" stroke-width=\"1.5\"/>"    \
    "<text x=\"141\" y=\"46\" text-anchor=\"middle\">100</text>"                                   \
    "<text x=\"160\" y=\"34\">) + B</text>"                                                        \
    "</g></svg>"

// Each width is written twice, as the field and as the macro argument, and the two must agree. The
// text form is aligned with spaces, so its fraction lines up only in a fixed-width font.
constexpr FormulaPicture Pictures[] = {
    {131, 223, 56, TOLVEX_FORMULA_SVG(223, "DP", "OP"),
     "                 A\n"
     "DP = OP * (1 + ─── ) + B\n"
     "                100"},
    {135, 225, 56, TOLVEX_FORMULA_SVG(225, "DT", "OT"),
     "                 A\n"
     "DT = OT * (1 + ─── ) + B\n"
     "                100"},
};

#undef TOLVEX_FORMULA_SVG

} // namespace

// The result points into the constant table, so it stays valid while the library is loaded and
// must not be freed.
const FormulaPicture* FindFormulaPicture(int bitmapId) {
    for (const FormulaPicture& picture : Pictures) {
        if (picture.bitmapId == bitmapId) {
            return &picture;
        }
    }
    // AddFormulaBitmaps skips an id that ends here, so it would have no bitmap resource.
    return nullptr;
}
