// The page's entry point: the page's toolkit under the dialog manager
// (WebWindowSystem), described and installed, then the program's whole run.
// The loop waits for the page's events without blocking the browser, so
// main ends only when the dialog has ended.
#include "app/bitmora_app.h"
#include "app/side_description.h"
#include "dialog/web/web_window_system.h"

int main() {
    static bitmora::WebWindowSystem web;
    bitmora::describe_side(web);
    web.language_shown_by(bitmora::LANGUAGE_CODE_CONTROL);
    bitmora::install_window_system(&web);
    const int code = bitmora::bitmora_main(bitmora::ShowState::normal);
    web.show_ended(code);
    return code;
}
