// The fatal stop on the page: the stop box, answered, then the page says that
// Bitmora ended with status 64 and the program's run ends with it. The
// runner prints the page's ending; CTest looks for it.
#include <cstdio>

#include "app/handlers.h"
#include "dialog/web/web_window_system.h"

namespace {

// The page's box, answered as soon as it is open.
class AnsweringToolkit : public bitmora::WebToolkit {
public:
    void run_box(std::string_view text, std::string_view caption, bitmora::BoxIcon icon,
                 bitmora::BoxMode mode) override {
        std::printf("box: %.*s | %.*s | icon %d mode %d\n", static_cast<int>(caption.size()), caption.data(),
                    static_cast<int>(text.size()), text.data(), static_cast<int>(icon), static_cast<int>(mode));
        std::fflush(stdout);
        close_box(open_box(text, caption, icon, mode));
    }
};

}  // namespace

int main() {
    static bitmora::ToolkitWindowSystem<AnsweringToolkit> side;
    bitmora::install_window_system(&side);
    bitmora::stop_on_input_conversion_error();
}
