// Writes an icon file's image at one size as a PNG, for the desktop's icon
// theme: ico_to_png ICON SIZE PNG.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ico_to_png ICON SIZE PNG\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    GError* error = nullptr;
    GdkPixbuf* image = gdk_pixbuf_new_from_file_at_scale(argv[1], size, size, FALSE, &error);
    if (!image || !gdk_pixbuf_save(image, argv[3], "png", &error, nullptr)) {
        std::fprintf(stderr, "ico_to_png: %s\n", error ? error->message : "no image");
        return 1;
    }
    g_object_unref(image);
    return 0;
}
