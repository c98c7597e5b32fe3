// What a screen reader hears after a change of the bits: the words, and
// when the dialog manager hands them on (once the dialog is idle, not while
// a box is open, not twice), with the program running over the fake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/announcement.h"
#include "app/bitmora_app.h"
#include "app/program_state.h"
#include "app/side_description.h"
#include "tests/fake/fake_window_system.h"

namespace bitmora::testing {
namespace {

TEST(SpokenBits, GroupsOfFourFromTheLeastSignificantBit) {
    const struct {
        const char* bits;
        const char* spoken;
    } cases[] = {
        {"11111110", "1111 1110"},
        {"0000000011111111", "0000 0000 1111 1111"},
        {"101010", "10 1010"},
        {"1011    ", "1011"},
        {"1", "1"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(in_fours(c.bits), c.spoken) << c.bits;
}

TEST(SpokenBits, FieldsAndValueInEitherLanguage) {
    const std::vector<SpokenField> fields = {{15, 8, "11111111"}, {7, 0, "11111110"}};
    EXPECT_EQ(spoken_bits(fields, SpokenLanguage::english), "bits 15 to 8: 1111 1111; bits 7 to 0: 1111 1110");
    EXPECT_EQ(spoken_bits(fields, SpokenLanguage::romanian),
              "biții de la 15 la 8: 1111 1111; biții de la 7 la 0: 1111 1110");
    EXPECT_EQ(spoken_value(" -2   ", SpokenLanguage::english), "value: -2");
    EXPECT_EQ(spoken_value("-9223372036854775808", SpokenLanguage::romanian), "valoare: -9223372036854775808");
}

class AnnouncementTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        fake_.language_shown_by(LANGUAGE_CODE_CONTROL);
        install_window_system(&fake_);
        ASSERT_TRUE(start_bitmora(ShowState::normal));
    }
    void TearDown() override {
        if (main_dialog.window) close_dialog(main_dialog, CANCEL_ID, 0);
        unload_dialog(main_dialog);
        install_window_system(nullptr);
    }
    // What is said once the dialog has been idle.
    std::vector<std::string> said_when_idle() {
        fake_.go_idle();
        std::vector<std::string> said;
        for (const auto& announcement : fake_.announcements) said.push_back(announcement.text);
        fake_.announcements.clear();
        return said;
    }
    using Said = std::vector<std::string>;

    FakeWindowSystem fake_;
};

TEST_F(AnnouncementTest, TypedValueIsSaidOnceTheTypingStops) {
    fake_.click(IDC_KIND_2);
    EXPECT_EQ(said_when_idle(), Said{"bits 15 to 8: 0000 0000; bits 7 to 0: 0000 0000"});
    fake_.click(IDC_VALUE);
    fake_.select(IDC_VALUE, 0, 10);
    fake_.type("-");
    fake_.type("2");
    EXPECT_TRUE(fake_.announcements.empty()) << "nothing is said before the dialog is idle";
    fake_.go_idle();
    ASSERT_EQ(fake_.announcements.size(), 1u) << "the keys of one number are one announcement";
    EXPECT_EQ(fake_.announcements[0].text, "bits 15 to 8: 1111 1111; bits 7 to 0: 1111 1110");
    EXPECT_EQ(fake_.announcements[0].focus, IDC_VALUE);
    fake_.go_idle();
    EXPECT_EQ(fake_.announcements.size(), 1u) << "an idle timer that no change started says nothing";
}

TEST_F(AnnouncementTest, EditedBitsSayTheValue) {
    fake_.click(IDC_FIELD_7_0);
    fake_.select(IDC_FIELD_7_0, 0, 8);
    fake_.paste("11111110");
    EXPECT_EQ(said_when_idle(), Said{"value: -2"});
}

TEST_F(AnnouncementTest, FillsComplementAndLanguagesSayTheBits) {
    fake_.click(IDC_ONES);
    EXPECT_EQ(said_when_idle(), Said{"bits 7 to 0: 1111 1111"});
    fake_.click(IDC_ONES);
    EXPECT_EQ(said_when_idle(), Said{}) << "what was said last is not said again";
    fake_.click(IDC_COMPLEMENT);
    EXPECT_EQ(said_when_idle(), Said{"bits 7 to 0: 0000 0000"});
    EXPECT_EQ(fake_.language, "en");
    fake_.click(IDC_RO);
    EXPECT_EQ(fake_.language, "ro");
    EXPECT_EQ(said_when_idle(), Said{"biții de la 7 la 0: 0000 0000"});
    fake_.click(IDC_KIND_8);
    EXPECT_EQ(said_when_idle(),
              Said{"biții de la 63 la 32: 0000 0000 0000 0000 0000 0000 0000 0000; biții de la 31 la 16: "
                   "0000 0000 0000 0000; biții de la 15 la 8: 0000 0000; biții de la 7 la 0: 0000 0000"});
    fake_.click(IDC_UK);
    EXPECT_EQ(fake_.language, "en");
}

TEST_F(AnnouncementTest, NothingIsSaidWhileABoxIsOpen) {
    fake_.click(IDC_VALUE);
    fake_.select(IDC_VALUE, 0, 10);
    fake_.type("5");
    std::vector<std::size_t> said_in_box;
    fake_.on_message_box = [&](const BoxSeen&) {
        fake_.go_idle();
        said_in_box.push_back(fake_.announcements.size());
        return BoxAnswer::ok;
    };
    fake_.type("x");
    ASSERT_EQ(fake_.boxes.size(), 1u);
    EXPECT_EQ(said_in_box, std::vector<std::size_t>{0}) << "the box speaks for itself";
    EXPECT_EQ(said_when_idle(), Said{"bits 7 to 0: 0000 0101"}) << "the bits that stand, once the box is closed";
}

}  // namespace
}  // namespace bitmora::testing
