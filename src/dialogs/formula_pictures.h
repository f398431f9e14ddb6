// SPDX-License-Identifier: MIT
// The formula pictures of the criteria dialogs, drawn by us: an SVG image for screens
// that show pictures, and a text form, with the fraction A/100 stacked, for text screens.
#pragma once

struct FormulaPicture {
    int bitmapId;
    int widthPixels;
    int heightPixels;
    const char* svg;
    const char* textForm; // lines separated by '\n'
};

// Bitmap 131 (design pressure) or 135 (design temperature); null for another id.
const FormulaPicture* FindFormulaPicture(int bitmapId);
