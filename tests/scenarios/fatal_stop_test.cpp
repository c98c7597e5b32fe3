// A character that is no bit reaching the binary conversion is a defect the
// program never lets through; should it happen, the program reports it in a
// stop box and ends with status 64.
#include <gtest/gtest.h>

#include "app/handlers.h"
#include "tests/fake/fake_window_system.h"

namespace bitmora {
namespace {

// The fake's exit_process prints each box it was shown, as
// "box: <caption> | <text> | icon <n> mode <n>", before it ends the process.
constexpr const char* REPORT =
    "severe \\(64\\): input conversion error, unit -5, file Internal Formatted Read \\| icon 2 mode 1";
constexpr const char* CAPTION_AND_LABEL = "box: Bitmora \\| Bitmora run-time error report";

TEST(FatalStopDeathTest, TheStopBoxThenStatus64) {
    bitmora::testing::FakeWindowSystem fake;
    install_window_system(&fake);
    EXPECT_EXIT(stop_on_input_conversion_error(), ::testing::ExitedWithCode(64), REPORT);
    EXPECT_EXIT(stop_on_input_conversion_error(), ::testing::ExitedWithCode(64), CAPTION_AND_LABEL);
    install_window_system(nullptr);
}

}  // namespace
}  // namespace bitmora
