// The dialog's size on the desktop: the desktop's text resolution, the
// template font's base units at it, and the font the texts are drawn in.
#pragma once

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "dialog/manager/toolkit.h"

namespace bitmora {

// The dialog manager's screen resolution, at which a point is 4/3 pixels.
constexpr double SCREEN_DPI = 96;
// The desktop's text resolution in dots per inch: its Xft.dpi (the X
// resource, or the desktop's gtk-xft-dpi setting) times GDK_DPI_SCALE, as
// "Large Text" and the desktop's font scaling set it; 96 when none is set.
double desktop_resolution();
// The pixel size of a font of so many points at a resolution, as the dialog
// manager creates the template's font (8 points: 11 px at 96 dpi).
int font_pixel_size(int point_size, double resolution);

// The dialog's base units at the desktop's resolution, from the template's
// font at that resolution, as on Windows, where a dialog grows with the
// system's dpi. The template's shell font has no Linux counterpart: Windows
// gives it 6 x 13 at 8 points and 96 dpi, so that the controls sit where
// they sit on Windows; at another size those units grow as the font the
// texts are drawn in grows from 11 px to that size. Any other font is
// measured at its size.
BaseUnits base_units_of(PangoContext* context, const std::string& font, int point_size, double resolution);
// Whether the font is the shell font, the one of a DS_SHELLFONT template.
bool is_shell_font(const std::string& font);

// The font the dialog's texts are drawn with: the first installed family of
// the template's font, Liberation Sans (Arial's metrics) and DejaVu Sans, at
// the largest size up to the template's at the resolution whose base units
// do not exceed the dialog's and at which each of the given texts fits its
// width, so that every text fits its control as on Windows.
struct DialogFont {
    std::string family;
    int pixel_size = 0;
};
struct TextRoom {
    std::string text;  // UTF-8
    int width = 0;     // pixels
};
DialogFont dialog_font(PangoContext* context, const std::string& font, int point_size, const BaseUnits& units,
                       double resolution, const std::vector<TextRoom>& texts = {});

}  // namespace bitmora
