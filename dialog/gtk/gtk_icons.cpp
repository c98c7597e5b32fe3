// The program's icons: .ico files beside the program, in its icons folder,
// or in the install prefix, loaded at the sizes asked for.
#include <unistd.h>

#include <map>
#include <tuple>

#include "dialog/gtk/gtk_toolkit.h"

#ifndef BITMORA_ICON_DIR
#define BITMORA_ICON_DIR "/usr/share/bitmora/icons"
#endif

namespace bitmora {

namespace {

std::map<std::tuple<int, int, int>, GdkPixbuf*> icon_cache;  // icons live for the whole run

std::string program_directory() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    std::string exe(path, static_cast<std::size_t>(length));
    return exe.substr(0, exe.find_last_of('/'));
}

// An icon file next to the program, in its icons folder, or in the install prefix.
std::string icon_path(const std::string& file) {
    const std::string here = program_directory();
    for (const std::string& folder : {here + "/icons", here, here + "/../share/bitmora/icons",
                                      std::string(BITMORA_ICON_DIR)}) {
        std::string path = folder + "/" + file;
        if (access(path.c_str(), R_OK) == 0) return path;
    }
    return {};
}

}  // namespace

void GtkToolkit::add_icon(int id, std::string file) { icon_files_[id] = std::move(file); }

IconHandle GtkToolkit::load_icon(int id, int width, int height) {
    auto key = std::make_tuple(id, width, height);
    auto cached = icon_cache.find(key);
    if (cached != icon_cache.end()) return cached->second;
    auto file = icon_files_.find(id);
    if (file == icon_files_.end()) return nullptr;
    std::string path = icon_path(file->second);
    if (path.empty()) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_scale(path.c_str(), width, height, FALSE, nullptr);
    if (pixbuf) icon_cache[key] = pixbuf;
    return pixbuf;
}

}  // namespace bitmora
