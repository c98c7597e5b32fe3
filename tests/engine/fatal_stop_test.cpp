// A character that is no bit reaching the binary conversion is a defect the
// engine never lets through; should it happen, the program reports it in a
// stop box and ends with status 64.
#include "engine/conversions.h"

#include "dialog/window_system.h"
#include "tests/fake/fake_window_system.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace bitmora {
namespace {

// The fake's exit_process prints each box it was shown, as
// "box: <caption> | <text> | style 0x<hex>", before it ends the process.
constexpr const char* REPORT =
    "severe \\(64\\): input conversion error, unit -5, file Internal Formatted Read \\| style 0x0*12010";
constexpr const char* CAPTION_AND_LABEL = "box: Bitmora \\| Bitmora run-time error report";

class ReadBinaryTextDeathTest : public ::testing::Test {
protected:
    void SetUp() override { install_window_system(&fake_); }
    void TearDown() override { install_window_system(nullptr); }

    bitmora::testing::FakeWindowSystem fake_;
};

TEST_F(ReadBinaryTextDeathTest, ACharacterThatIsNoBitStopsTheProgramWithStatus64) {
    EXPECT_EXIT(read_binary_text<std::int8_t>("0000000x"), ::testing::ExitedWithCode(64), REPORT);
    EXPECT_EXIT(read_binary_text<std::int8_t>("0000000x"), ::testing::ExitedWithCode(64), CAPTION_AND_LABEL);
    EXPECT_EXIT(read_binary_text<std::int16_t>("1       \t0000001"), ::testing::ExitedWithCode(64), REPORT);
    EXPECT_EXIT(read_binary_text<std::int64_t>(std::string(63, '0') + "2"), ::testing::ExitedWithCode(64), REPORT);
}

TEST_F(ReadBinaryTextDeathTest, BitsAndBlanksNeverStop) {
    // The same texts with the bad character made a blank read normally, so
    // the stop above is the bad character's doing.
    EXPECT_EQ(read_binary_text<std::int8_t>("0000000 "), 0);
    EXPECT_EQ(read_binary_text<std::int16_t>("1        0000001"), 129);
    EXPECT_EQ(read_binary_text<std::int64_t>(std::string(63, '0') + " "), 0);
}

}  // namespace
}  // namespace bitmora
