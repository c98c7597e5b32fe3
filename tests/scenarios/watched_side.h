// A real side of the window system as its scenario driver runs it: the
// program's own side, with two calls watched (the template lookup, which a
// test can make fail, and the quit post, which is counted). Each driver adds
// the message box, which it answers in its own way.
#pragma once

#include <cstddef>

#include "app/bitmora_app.h"
#include "dialog/window_system.h"

namespace bitmora::testing {

template <typename Side>
class WatchedSide : public Side {
public:
    bool template_available = true;
    int quit_posts = 0;

    bool find_dialog_template(int id, const unsigned char*& bytes, std::size_t& size) override {
        return template_available && Side::find_dialog_template(id, bytes, size);
    }
    void post_quit(int code) override {
        ++quit_posts;
        Side::post_quit(code);
    }
};

// The program's whole run on a side; its exit code.
inline int run_program_on(WindowSystem& side, ShowState show_state) {
    install_window_system(&side);
    int code = bitmora_main(show_state);
    install_window_system(nullptr);
    return code;
}

}  // namespace bitmora::testing
