// The dialog's size on the desktop: base units, the font its texts are
// drawn in, and the style that makes GTK's widgets as compact as the
// template's controls.
#include "dialog/gtk/gtk_layout.h"

#include <algorithm>
#include <cmath>

#include "dialog/ansi_text.h"
#include "dialog/gtk/gtk_handles.h"
#include "dialog/gtk/gtk_toolkit.h"

namespace bitmora {

namespace {

// A text's size in pixels in a font at a pixel size.
struct TextSize {
    int width = 0;
    int height = 0;
};

TextSize measure_text(PangoContext* context, const std::string& families, int pixel_size, const std::string& text) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, families.c_str());
    pango_font_description_set_absolute_size(description, pixel_size * PANGO_SCALE);
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text.c_str(), -1);
    TextSize size;
    pango_layout_get_pixel_size(layout, &size.width, &size.height);
    g_object_unref(layout);
    pango_font_description_free(description);
    return size;
}

// A font at a pixel size as the dialog manager measures it: the width of
// the 52 letters and the line's height (the font's ascent and descent, as
// tmHeight).
TextSize measure_font(PangoContext* context, const std::string& families, int pixel_size) {
    return measure_text(context, families, pixel_size, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

// Base units from a measure: the letters' average width, rounded, and the height.
BaseUnits measured_units(PangoContext* context, const std::string& families, int pixel_size) {
    const TextSize measure = measure_font(context, families, pixel_size);
    BaseUnits units;
    if (measure.width > 0) units.width = (measure.width + 26) / 52;
    if (measure.height > 0) units.height = measure.height;
    return units;
}

bool is_installed(PangoContext* context, const std::string& family) {
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_context_list_families(context, &families, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i)
        found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family.c_str()) == 0;
    g_free(families);
    return found;
}

// The families that can draw the texts, in order: the template's font, then
// Liberation Sans (Arial's metrics) and DejaVu Sans.
std::vector<std::string> installed_families(PangoContext* context, const std::string& font) {
    std::vector<std::string> found;
    for (const std::string& family : {font, std::string("Liberation Sans"), std::string("DejaVu Sans")})
        if (is_installed(context, family)) found.push_back(family);
    return found;
}

// The dialog's style: entries and buttons as compact as the template's 13
// and 14 dialog-unit heights, the texts in the dialog's font. Its lengths are
// pixels at 96 dpi, grown with the desktop's resolution as the controls are.
std::string dialog_css(const DialogFont& font, double resolution) {
    auto px = [resolution](int at_96) { return std::to_string(std::lround(at_96 * resolution / SCREEN_DPI)) + "px"; };
    return ".bitmora-dialog entry { min-height: 0; padding: 0 " + px(2) + "; }\n"
           ".bitmora-dialog button { min-height: 0; min-width: 0; padding: 0 " + px(1) + "; }\n"
           ".bitmora-dialog radiobutton { min-height: 0; padding: 0; }\n"
           ".bitmora-dialog radiobutton radio { min-width: " + px(10) + "; min-height: " + px(10) +
           "; margin: 0 " + px(1) + " 0 0; padding: 0; }\n"
           ".bitmora-dialog frame > label { padding: 0 " + px(2) + "; }\n"
           ".bitmora-dialog radio { -gtk-icon-source: none; }\n"
           ".bitmora-dialog radio:checked {\n"
           "  -gtk-icon-source: -gtk-recolor(url(\"resource:///org/gtk/libgtk/theme/Adwaita/assets/bullet-symbolic.symbolic.png\"));\n"
           "}\n"
           // A classic dialog draws in the system's colours: the theme's face
           // (its background), on which read-only and disabled edits show too;
           // a flat push-like button framed by a dark line (the theme's border
           // colour, darkened towards its text as Windows' shadow is) and a
           // light one inside it (the theme's base), its checked state a fine
           // pattern of the base and the face (here the two mixed). Texts keep
           // the theme's colours, so that they read on its face.
           ".bitmora-dialog { background-color: @theme_bg_color; }\n"
           ".bitmora-dialog entry.bitmora-read-only, .bitmora-dialog entry:disabled {\n"
           "  background-color: @theme_bg_color; background-image: none;\n"
           "}\n"
           ".bitmora-dialog button.bitmora-flat {\n"
           "  border: " + px(1) + " solid mix(@borders, @theme_fg_color, 0.3); border-radius: 0;\n"
           "  box-shadow: inset 0 0 0 " + px(1) + " @theme_base_color;\n"
           "  background-color: @theme_bg_color; background-image: none; text-shadow: none; -gtk-icon-shadow: none;\n"
           "}\n"
           ".bitmora-dialog button.bitmora-flat:checked { background-color: mix(@theme_bg_color, @theme_base_color, 0.5); }\n"
           // The focus as Windows draws it: a dotted rectangle in the text's
           // colour inside the button, around a radio button's text, inside
           // a flag.
           // (A radio button's text has room for it in a line of its own,
           // taken from the space beside its circle.)
           ".bitmora-dialog button {\n"
           "  outline-style: dotted; outline-color: currentColor; outline-width: " + px(1) + ";\n"
           "  outline-offset: -" + px(4) + "; -gtk-outline-radius: 0;\n"
           "}\n"
           // A flag's rectangle goes round its image, which would cover it.
           ".bitmora-dialog button.bitmora-flat { outline-style: none; }\n"
           ".bitmora-dialog button.bitmora-flat image { border: " + px(1) + " dotted transparent; }\n"
           ".bitmora-dialog button.bitmora-flat:focus image { border-color: currentColor; }\n"
           ".bitmora-dialog radiobutton { outline-style: none; }\n"
           ".bitmora-dialog radiobutton > label { border: " + px(1) + " dotted transparent; padding: 0 " + px(1) + "; }\n"
           ".bitmora-dialog radiobutton:focus > label { border-color: currentColor; }\n"
           ".bitmora-dialog, .bitmora-dialog * { font-family: \"" + font.family + "\", sans-serif; font-size: " +
           std::to_string(font.pixel_size) + "px; }\n";
}

// One style for the program's dialogs, replaced when a dialog is made at
// another resolution.
void install_style(const std::string& css) {
    static GtkCssProvider* provider = nullptr;
    static std::string installed;
    if (provider && css == installed) return;
    if (!provider) {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    installed = css;
}

// The room of each static text: its control's width, less the sunken
// edge's two lines. A text wider than that would be cut off (or, in GTK,
// widen its control).
constexpr int SUNKEN_EDGE = 2;

std::vector<TextRoom> text_rooms(const WindowPlan& plan) {
    std::vector<TextRoom> rooms;
    for (const ControlPlan& control : plan.controls) {
        const bool sunken = control.type == ControlType::sunken_static;
        if ((control.type == ControlType::static_text || sunken) && !control.text.empty())
            rooms.push_back({utf8_from_ansi(control.text), control.rect.width - (sunken ? SUNKEN_EDGE : 0)});
    }
    return rooms;
}

}  // namespace

double desktop_resolution() {
    GdkScreen* screen = gdk_screen_get_default();
    const double resolution = screen ? gdk_screen_get_resolution(screen) : -1;
    return resolution > 0 ? resolution : SCREEN_DPI;
}

int font_pixel_size(int point_size, double resolution) {
    return static_cast<int>(std::lround(point_size * resolution / 72));
}

bool is_shell_font(const std::string& font) {
    return g_ascii_strcasecmp(font.c_str(), "MS Shell Dlg") == 0 || g_ascii_strcasecmp(font.c_str(), "MS Shell Dlg 2") == 0;
}

BaseUnits base_units_of(PangoContext* context, const std::string& font, int point_size, double resolution) {
    const int pixel_size = font_pixel_size(point_size, resolution);
    if (!is_shell_font(font)) return measured_units(context, font + ",sans-serif", pixel_size);
    // Windows' units for the shell font at 8 points and 96 dpi, grown as the
    // font that draws the texts grows from that size to this one.
    constexpr int SHELL_POINTS = 8;
    constexpr BaseUnits SHELL_UNITS{6, 13};
    const int shell_size = font_pixel_size(SHELL_POINTS, SCREEN_DPI);
    const std::vector<std::string> families = installed_families(context, font);
    if (pixel_size == shell_size || families.empty()) return SHELL_UNITS;
    const TextSize at_shell_size = measure_font(context, families.front(), shell_size);
    const TextSize here = measure_font(context, families.front(), pixel_size);
    if (at_shell_size.width <= 0 || at_shell_size.height <= 0) return SHELL_UNITS;
    auto grown = [](int units, int now, int was) {
        return static_cast<int>(std::lround(static_cast<double>(units) * now / was));
    };
    return BaseUnits{grown(SHELL_UNITS.width, here.width, at_shell_size.width),
                     grown(SHELL_UNITS.height, here.height, at_shell_size.height)};
}

DialogFont dialog_font(PangoContext* context, const std::string& font, int point_size, const BaseUnits& units,
                       double resolution, const std::vector<TextRoom>& texts) {
    const int largest = font_pixel_size(point_size, resolution);
    auto texts_fit = [&](const std::string& family, int size) {
        return std::all_of(texts.begin(), texts.end(), [&](const TextRoom& room) {
            return measure_text(context, family, size, room.text).width <= room.width;
        });
    };
    for (const std::string& family : installed_families(context, font))
        for (int size = largest; size >= largest * 3 / 4; --size) {
            const BaseUnits has = measured_units(context, family, size);
            if (has.width <= units.width && has.height <= units.height && texts_fit(family, size)) return {family, size};
        }
    return {"sans-serif", largest};
}

// The dialog grows with the desktop's text size, as a dialog on Windows
// grows with the system's dpi.
BaseUnits GtkToolkit::base_units(const std::string& font, int point_size) {
    PangoContext* pango = gdk_pango_context_get();
    const BaseUnits units = base_units_of(pango, font, point_size, desktop_resolution());
    g_object_unref(pango);
    return units;
}

void style_dialog(const WindowPlan& plan) {
    const double resolution = desktop_resolution();
    PangoContext* pango = gdk_pango_context_get();
    install_style(dialog_css(dialog_font(pango, plan.font, plan.point_size, plan.units, resolution, text_rooms(plan)),
                             resolution));
    g_object_unref(pango);
}

}  // namespace bitmora
