// A real side of the window system as its scenario driver runs it: the
// program's own side, with two calls watched (the template lookup, which a
// test can make fail, and the quit post, which is counted). Each driver adds
// the message box, which it answers in its own way.
#pragma once

#include <cstddef>

#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "dialog/dialog.h"
#include "tests/scenarios/driver.h"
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

// How every driver starts and ends the program on its side: the side
// installed, the program started and settled; at the end the dialog closed
// and unloaded, and what the closing queued (the quit among it) taken, so
// that nothing of one test reaches the next.
class SideDriver : public Driver {
public:
    bool start(ShowState show_state) override {
        install_window_system(&side());
        const bool started = start_bitmora(show_state);
        settle();
        return started;
    }
    void finish() override {
        if (main_dialog.window) close_dialog(main_dialog, CANCEL_ID, 0);
        unload_dialog(main_dialog);
        drain();
        install_window_system(nullptr);
    }
    int run_program(ShowState show_state) override { return run_program_on(side(), show_state); }

protected:
    virtual WindowSystem& side() = 0;
    // Lets what the last action started come to rest.
    virtual void settle() = 0;
    // Takes what is still queued, the quit among it, without running a loop.
    virtual void drain() = 0;
};

// A fresh driver for every test, with a fresh count of quit posts.
template <typename OneSideDriver>
Driver& fresh_driver() {
    static OneSideDriver* driver = nullptr;
    delete driver;
    driver = new OneSideDriver;
    return *driver;
}

}  // namespace bitmora::testing
