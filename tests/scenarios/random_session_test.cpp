// A seeded random session beside the table: thousands of user actions that
// nobody wrote by hand (any character typed, letters beyond ASCII among
// them, deleting, pasting texts of up to 30,000 characters or a field's own
// text over itself, every button clicked, the focus moved by mouse, Tab and
// arrows, the edit's keys (Home, End, Shift selections, Ctrl+arrows, the
// clipboard's keys, undo) and double clicks, Space and Enter on buttons,
// every box answered, the program ended while a box is open), with
// the program's invariants checked
// after every action. In the Windows, GTK and web builds the same seed,
// shorter, runs against the fake and then in the real window system (Wine's
// dialog manager, the GTK side, or the page), and the dialog state after
// every action must be the same in both. The seed is printed
// (BITMORA_SEED picks another); a failure prints the shortest action list
// that still shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/field_controls.h"
#include "app/program_state.h"
#include "engine/conversions.h"
#include "resources/resource_ids.h"
#include "tests/scenarios/driver.h"

// The drivers over a real window system run a shorter session, and the same
// actions against the fake, to compare.
#if defined(_WIN32) || defined(BITMORA_GTK_DRIVER) || defined(__EMSCRIPTEN__)
#define BITMORA_REAL_WINDOW_SYSTEM 1
#endif

namespace bitmora::testing {
namespace {

constexpr std::uint32_t DEFAULT_SEED = 20261216;
constexpr int EDIT_LIMIT = 30000;  // the edit control's own limit on what is typed or pasted
constexpr int SHRINK_SECONDS = 90;

const int CONTROL_IDS[] = {IDC_COMPLEMENT, IDC_EXIT, IDC_VALUE_FRAME, IDC_REPRESENTATION_FRAME, IDC_VALUE,
                           IDC_ZEROS, IDC_ONES, IDC_CANCEL, IDC_FIELD_15_8, IDC_FIELD_7_0, IDC_FIELD_31_16,
                           IDC_KIND_1, IDC_KIND_2, IDC_KIND_4, IDC_KIND_8, IDC_KIND_HEADING, IDC_FIELD_63_32,
                           IDC_RANGE_LABEL, IDC_RANGE, IDC_KIND_LABEL, IDC_UK, IDC_RO, IDC_LANGUAGE_CODE};
const int EDIT_IDS[] = {IDC_VALUE, IDC_FIELD_15_8, IDC_FIELD_7_0, IDC_FIELD_31_16, IDC_FIELD_63_32, IDC_RANGE,
                        IDC_LANGUAGE_CODE};

struct Action {
    enum Kind { type, paste, paste_same, key, shift_key, chord, click, click_at, double_click, select, close_window } kind;
    int id = 0;  // the control, or the key
    std::string text;
    int first = 0, second = 0;
    bool shift = false, control = false;  // held with a chord's key
    bool in_box = false;  // done while a message box is open, if one is
};

std::string describe(const Action& a) {
    std::ostringstream out;
    auto shown = [](const std::string& text) {
        std::string s = text.size() > 24 ? text.substr(0, 24) + "...(" + std::to_string(text.size()) + ")" : text;
        return "\"" + s + "\"";
    };
    if (a.in_box) out << "(in an open box) ";
    switch (a.kind) {
        case Action::type: out << "type " << shown(a.text); break;
        case Action::paste: out << "paste " << shown(a.text); break;
        case Action::paste_same: out << "select all of the focused edit and paste its own text"; break;
        case Action::close_window: out << "the close box"; break;
        case Action::key: out << "key 0x" << std::hex << a.id; break;
        case Action::shift_key: out << "shift+key 0x" << std::hex << a.id; break;
        case Action::chord:
            out << (a.control ? "ctrl+" : "") << (a.shift ? "shift+" : "") << "key 0x" << std::hex << a.id;
            break;
        case Action::double_click: out << "double click " << a.id << " at " << a.first; break;
        case Action::click: out << "click " << a.id; break;
        case Action::click_at: out << "click " << a.id << " at " << a.first; break;
        case Action::select: out << "select " << a.first << ".." << a.second << " in the focused edit"; break;
    }
    return out.str();
}

std::string describe(const std::vector<Action>& actions) {
    std::string text;
    for (std::size_t i = 0; i < actions.size(); ++i) text += "  " + std::to_string(i + 1) + ". " + describe(actions[i]) + "\n";
    return text;
}

// Characters a student might type, weighted toward what the fields read,
// in UTF-8: letters of the code page beyond ASCII, and two it cannot hold
// ("ă" arrives as its likeness "a", "ж" as "?").
std::string random_character(std::mt19937& random) {
    static const std::string likely = "0101010123456789-+ ,";
    static const char* const beyond_ascii[] = {"é", "ü", "ß", "€", "ă", "ж"};
    const unsigned roll = random() % 30;
    if (roll < 20) return std::string(1, likely[random() % likely.size()]);
    if (roll < 28) return std::string(1, static_cast<char>(32 + random() % 95));  // any printable character
    return beyond_ascii[random() % std::size(beyond_ascii)];
}

std::string random_text(std::mt19937& random) {
    std::size_t length = 0;
    switch (random() % 20) {
        case 0: length = EDIT_LIMIT; break;
        case 1:
        case 2: length = 70 + random() % 1000; break;
        case 3: length = 0; break;
        default: length = 1 + random() % 40; break;
    }
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text += random_character(random);
    return text;
}

std::vector<Action> random_actions(std::uint32_t seed, int count) {
    std::mt19937 random(seed);
    std::vector<Action> actions;
    while (static_cast<int>(actions.size()) < count) {
        const unsigned roll = random() % 100;
        Action a{};
        if (roll < 28) {
            a.kind = Action::type;
            a.text = random_character(random);
        } else if (roll < 35) {
            a.kind = Action::paste;
            a.text = random_text(random);
        } else if (roll < 36) {
            a.kind = Action::paste_same;
        } else if (roll < 44) {
            a.kind = Action::key;
            a.id = random() % 3 ? KEY_BACK : KEY_DELETE;
        } else if (roll < 54) {
            a.kind = random() % 3 ? Action::key : Action::shift_key;
            a.id = KEY_TAB;
        } else if (roll < 59) {
            a.kind = Action::key;
            const int arrows[] = {KEY_LEFT, KEY_UP, KEY_RIGHT, KEY_DOWN};
            a.id = arrows[random() % 4];
        } else if (roll < 60) {
            a.kind = Action::key;  // ends the program, or clicks the focused push button
            a.id = random() % 2 ? KEY_RETURN : KEY_ESCAPE;
            actions.push_back(a);
            continue;
        } else if (roll < 76) {
            a.kind = Action::click;
            a.id = CONTROL_IDS[random() % std::size(CONTROL_IDS)];
            // Exit and CANCEL end the program; the session starts it again,
            // but most of their clicks are left out so sessions run long.
            if ((a.id == IDC_EXIT || a.id == IDC_CANCEL) && random() % 4 != 0) continue;
        } else if (roll < 84) {
            // The keys of a button and of an edit besides its characters,
            // while the dialog has the keyboard (a box's are the box's).
            a.kind = Action::chord;
            const int arrows[] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN};
            const int clipboard[] = {KEY_C, KEY_X, KEY_V, KEY_Z};
            switch (random() % 16) {
                case 0:
                case 1: a.id = KEY_SPACE; break;
                case 2:
                case 3:
                    a.id = random() % 2 ? KEY_HOME : KEY_END;
                    a.shift = random() % 2 != 0;
                    break;
                case 4:
                case 5:
                    a.id = arrows[random() % 4];
                    a.shift = true;
                    break;
                case 6:
                case 7:
                    a.id = random() % 2 ? KEY_LEFT : KEY_RIGHT;
                    a.control = true;
                    a.shift = random() % 3 == 0;
                    break;
                case 8:
                case 9: a.id = KEY_Z, a.control = true; break;
                case 10:
                case 11:
                case 12: a.id = clipboard[random() % 3], a.control = true; break;
                case 13: a.id = KEY_DELETE, a.shift = true; break;
                case 14: a.id = KEY_INSERT, a.shift = true; break;
                default: a.id = KEY_INSERT, a.control = true; break;
            }
            actions.push_back(a);
            continue;
        } else if (roll < 85) {
            a.kind = Action::close_window;
            if (random() % 2 != 0) continue;
        } else if (roll < 91) {
            a.kind = Action::click_at;
            a.id = EDIT_IDS[random() % std::size(EDIT_IDS)];
            a.first = static_cast<int>(random() % 36);
        } else if (roll < 94) {
            a.kind = Action::double_click;
            a.id = EDIT_IDS[random() % std::size(EDIT_IDS)];
            a.first = static_cast<int>(random() % 20);
            actions.push_back(a);
            continue;
        } else {
            a.kind = Action::select;
            a.first = static_cast<int>(random() % 36);
            a.second = static_cast<int>(random() % 36);
        }
        // The dialog keeps working while a box is open: some actions wait
        // for one, what ends the program among them.
        a.in_box = random() % 4 == 0;
        actions.push_back(a);
    }
    return actions;
}

// What the dialog shows after an action, as far as every driver can read it.
struct Snapshot {
    bool exists = false;
    std::string caption;
    std::vector<std::string> texts;
    std::vector<bool> enabled, checked;
    int focus = 0;
    std::vector<std::string> boxes;  // the boxes the action opened, in order
    std::size_t action = 0;          // the number of the action done last (not compared)

    bool operator==(const Snapshot& o) const {
        return exists == o.exists && caption == o.caption && texts == o.texts && enabled == o.enabled &&
               checked == o.checked && focus == o.focus && boxes == o.boxes;
    }
};

// One run of an action list on a fresh program. An action marked in_box
// that finds a box open is done inside it, before the box is answered.
class Session {
public:
    Session(Driver& driver, const std::vector<Action>& actions) : driver_(driver), actions_(actions) {
        driver_.on_box = [this](const BoxSeen& box) {
            boxes_.push_back(box.caption + ": " + box.text);
            ++in_box_;
            const BoxAnswer answer = act_in_box();
            --in_box_;
            return answer;
        };
    }
    ~Session() {
        driver_.finish();
        driver_.on_box = nullptr;
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool start() {
        reset_program_state();
        const bool started = driver_.start(ShowState::normal);
        // Every side starts with the same clipboard: an empty text.
        if (started) driver_.set_clipboard("");
        return started;
    }

    // Runs the actions; the first broken invariant, or "". A program that
    // ended is started again.
    std::string run() {
        if (!start()) return "the program did not start";
        Snapshot before = snapshot();
        while (next_ < actions_.size()) {
            const std::size_t index = next_++;
            boxes_.clear();
            perform(actions_[index]);
            Snapshot after = snapshot();
            after.action = index + 1;
            shots_.push_back(after);
            std::string broken = broken_invariant(actions_[index], before, after);
            if (driver_.boxes_that_stayed > 0) broken = "a message box stayed open after the program ended";
            if (!broken.empty()) return "after action " + std::to_string(index + 1) + ": " + broken;
            if (!after.exists) {
                driver_.finish();
                start();
            }
            before = snapshot();
        }
        return "";
    }

    // The state after every action, those done inside boxes included.
    const std::vector<Snapshot>& shots() const { return shots_; }

private:
    void paste(const std::string& text) {
        ++pasting_;
        driver_.paste(text);
        --pasting_;
    }

    // The actions that wait for a box, done while it is open; how the box is left.
    BoxAnswer act_in_box() {
        while (next_ < actions_.size() && actions_[next_].in_box) {
            const Action& action = actions_[next_++];
            // A box that a paste opened is open while the edit still holds
            // the clipboard: no other program can copy text meanwhile, so
            // the user cannot paste a new text inside it.
            const bool pastes = action.kind == Action::paste || action.kind == Action::paste_same;
            if (!(pastes && pasting_)) perform(action);
            shots_.push_back(snapshot());
            shots_.back().action = next_;
            // The close box's request waits for the box's own loop; the
            // program's end then closes the box, as it does when it ends at once.
            if (action.kind == Action::close_window || !driver_.window_exists()) return BoxAnswer::left_open;
        }
        return BoxAnswer::ok;
    }

    void perform(const Action& a) {
        switch (a.kind) {
            case Action::type: driver_.type(a.text); break;
            case Action::paste: paste(a.text); break;
            case Action::paste_same:
                if (const int focus = driver_.focused()) {
                    const std::string same = driver_.text(focus);
                    driver_.select(focus, 0, -1);
                    paste(same);
                }
                break;
            case Action::close_window:
                driver_.close_box();
                // Outside a box the request is the program's loop's to take.
                if (!in_box_) driver_.run_loop();
                break;
            case Action::key: driver_.press(a.id, false); break;
            case Action::shift_key: driver_.press(a.id, true); break;
            case Action::chord: {
                // Ctrl+V and Shift+Insert paste: the edit holds the clipboard meanwhile.
                const bool pastes = (a.id == KEY_V && a.control) || (a.id == KEY_INSERT && a.shift);
                pasting_ += pastes;
                driver_.press(a.id, a.shift, a.control);
                pasting_ -= pastes;
                break;
            }
            case Action::double_click: driver_.double_click(a.id, a.first); break;
            case Action::click: driver_.click(a.id); break;
            case Action::click_at: driver_.click_at(a.id, a.first); break;
            case Action::select:
                if (driver_.focused() != 0) driver_.select(driver_.focused(), a.first, a.second);
                break;
        }
    }

    Snapshot snapshot() {
        Snapshot shot;
        shot.exists = driver_.window_exists();
        shot.boxes = boxes_;
        if (!shot.exists) return shot;
        shot.caption = driver_.text(0);
        for (int id : CONTROL_IDS) {
            shot.texts.push_back(driver_.text(id));
            shot.enabled.push_back(driver_.enabled(id));
            shot.checked.push_back(driver_.checked(id));
        }
        shot.focus = driver_.focused();
        return shot;
    }

    static std::string broken_invariant(const Action& action, const Snapshot& before, const Snapshot& after);

    Driver& driver_;
    const std::vector<Action>& actions_;
    std::size_t next_ = 0;
    std::vector<std::string> boxes_;
    std::vector<Snapshot> shots_;
    int in_box_ = 0;  // message boxes open around the action being done
    int pasting_ = 0;  // pastes under way around the action being done
};

std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int index_of(int id) {
    return static_cast<int>(std::find(std::begin(CONTROL_IDS), std::end(CONTROL_IDS), id) - std::begin(CONTROL_IDS));
}

// The program's invariants after an action and the boxes it opened; "" when they hold.
std::string Session::broken_invariant(const Action& action, const Snapshot& before, const Snapshot& after) {
    if (!after.exists) return "";
    auto text = [&](int id) { return after.texts[static_cast<std::size_t>(index_of(id))]; };
    // The enabled fields are those of the checked kind, the others empty.
    IntegerKind kind = 0;
    for (int radio : {IDC_KIND_1, IDC_KIND_2, IDC_KIND_4, IDC_KIND_8})
        if (after.checked[static_cast<std::size_t>(index_of(radio))]) kind = radio == IDC_KIND_1 ? 1 : radio == IDC_KIND_2 ? 2 : radio == IDC_KIND_4 ? 4 : 8;
    if (kind == 0 || kind != current_kind) return "the checked kind button is not the current kind";
    std::vector<std::string> fields;
    for (const FieldControl& field : FIELD_CONTROLS) {
        const std::string shown = text(field.control);
        const bool enabled = after.enabled[static_cast<std::size_t>(index_of(field.control))];
        if (enabled != field_of_kind(field.field, kind))
            return "bit field " + std::to_string(field.control) + " is " + (enabled ? "enabled" : "disabled") +
                   " in kind " + std::to_string(kind);
        if (!enabled && !trimmed(shown).empty()) return "disabled bit field " + std::to_string(field.control) + " is not empty";
        if (!enabled) continue;
        // Once the boxes are closed every enabled field holds bits, no more than its width.
        if (shown.find_first_not_of("01 ") != std::string::npos || shown.size() > static_cast<std::size_t>(layout_of(field.field).width))
            return "bit field " + std::to_string(field.control) + " holds \"" + shown.substr(0, 80) + "\"";
        fields.push_back(shown);
    }
    const std::string bit_text = join_bit_fields(kind, fields);
    std::string value_of_bits;
    with_kind_type(kind, [&](auto zero) {
        decltype(zero) value = 0;
        if (read_binary_text(bit_text, value) == 0) value_of_bits = std::to_string(static_cast<long long>(value));
    });
    // A bit field with the focus has its value shown.
    if (field_of_control(after.focus) && trimmed(text(IDC_VALUE)) != value_of_bits)
        return "the focused bit field shows " + value_of_bits + ", the value field \"" + text(IDC_VALUE) + "\"";
    // A valid decimal text that the user just changed shows its bits.
    const bool typed_value = before.exists && before.focus == IDC_VALUE && after.focus == IDC_VALUE &&
                             (action.kind == Action::type || action.kind == Action::paste || action.kind == Action::key ||
                              action.kind == Action::chord) &&
                             before.texts[static_cast<std::size_t>(index_of(IDC_VALUE))] != text(IDC_VALUE);
    if (typed_value && after.boxes.empty()) {
        bool valid = false;
        std::string bits_of_value;
        with_kind_type(kind, [&](auto zero) {
            decltype(zero) value = 0;
            std::string value_text = text(IDC_VALUE);
            value_text.resize(VALUE_TEXT_LENGTH, ' ');
            valid = read_decimal_field(value_text, value) == 0;
            bits_of_value = write_binary_text(value);
        });
        if (!valid) return "the value field's text was taken without the \"Invalid Value\" box";
        if (bit_text != bits_of_value) return "the value field's text does not show its bits";
    }
    return "";
}

// Runs the actions on a fresh program; the first broken invariant, or "".
std::string run_checked(Driver& driver, const std::vector<Action>& actions, std::vector<Snapshot>* shots = nullptr) {
    Session session(driver, actions);
    std::string broken = session.run();
    if (shots) *shots = session.shots();
    return broken;
}

// The shortest list found by removing ever smaller runs of actions while
// the failure stays, within a time budget (each try in Wine takes seconds).
std::vector<Action> shortest(std::vector<Action> actions, const std::function<bool(const std::vector<Action>&)>& fails) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(SHRINK_SECONDS);
    for (std::size_t run = std::max<std::size_t>(actions.size() / 2, 1); run >= 1; run /= 2) {
        for (std::size_t at = 0; at + run <= actions.size();) {
            if (std::chrono::steady_clock::now() > deadline) return actions;
            std::vector<Action> fewer(actions);
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at), fewer.begin() + static_cast<std::ptrdiff_t>(at + run));
            if (fails(fewer)) actions = fewer;
            else at += run;
        }
        if (run == 1) break;
    }
    return actions;
}

std::uint32_t session_seed() {
    const char* chosen = std::getenv("BITMORA_SEED");
    return chosen ? static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 10)) : DEFAULT_SEED;
}

TEST(RandomSession, InvariantsHoldAfterEveryAction) {
    const std::uint32_t seed = session_seed();
#ifdef BITMORA_REAL_WINDOW_SYSTEM
    const int count = 300;  // the real dialog manager is slower; the fake runs the long session natively
#else
    const int count = 4000;
#endif
    std::printf("random session: seed %u, %d actions (BITMORA_SEED=%u to repeat)\n", seed, count, seed);
    const std::vector<Action> actions = random_actions(seed, count);
    std::string broken = run_checked(platform_driver(), actions);
    if (!broken.empty()) {
        // Cut to the action that broke it, then shrink.
        std::size_t end = std::stoul(broken.substr(std::string("after action ").size()));
        std::vector<Action> prefix(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<Action> least = shortest(prefix, [](const std::vector<Action>& a) { return !run_checked(platform_driver(), a).empty(); });
        ADD_FAILURE() << "seed " << seed << ": " << broken << "\nshortest action list that breaks an invariant ("
                      << run_checked(platform_driver(), least) << "):\n" << describe(least);
    }
}

#ifdef BITMORA_REAL_WINDOW_SYSTEM
std::string difference(const Snapshot& want, const Snapshot& got) {
    std::ostringstream out;
    if (want.exists != got.exists) out << "  window exists: " << want.exists << " / " << got.exists << "\n";
    if (want.caption != got.caption) out << "  caption: \"" << want.caption << "\" / \"" << got.caption << "\"\n";
    if (want.focus != got.focus) out << "  focus: " << want.focus << " / " << got.focus << "\n";
    for (std::size_t i = 0; i < want.texts.size() && i < got.texts.size(); ++i) {
        if (want.texts[i] != got.texts[i])
            out << "  text of " << CONTROL_IDS[i] << ": \"" << want.texts[i].substr(0, 80) << "\" / \""
                << got.texts[i].substr(0, 80) << "\"\n";
        if (want.enabled[i] != got.enabled[i]) out << "  enabled " << CONTROL_IDS[i] << ": " << want.enabled[i] << " / " << got.enabled[i] << "\n";
        if (want.checked[i] != got.checked[i]) out << "  checked " << CONTROL_IDS[i] << ": " << want.checked[i] << " / " << got.checked[i] << "\n";
    }
    if (want.boxes != got.boxes) {
        out << "  boxes:";
        for (const auto& b : want.boxes) out << " [" << b << "]";
        out << " /";
        for (const auto& b : got.boxes) out << " [" << b << "]";
        out << "\n";
    }
    return out.str();
}

// The fake against the real dialog manager (Wine, or the page) on the same actions.
std::string first_difference(const std::vector<Action>& actions) {
    std::vector<Snapshot> fake_shots, real_shots;
    run_checked(fake_driver(), actions, &fake_shots);
    run_checked(platform_driver(), actions, &real_shots);
    for (std::size_t i = 0; i < std::min(fake_shots.size(), real_shots.size()); ++i)
        if (!(fake_shots[i] == real_shots[i]))
            return "after action " + std::to_string(fake_shots[i].action) + " (fake / real):\n" +
                   difference(fake_shots[i], real_shots[i]);
    if (fake_shots.size() != real_shots.size()) return "the sessions stopped after different actions";
    return "";
}

// The fake's dialog manager is the one GTK and the page run on, so Wine's
// real one is held against it on many sessions: consecutive seeds from the
// default, or the one BITMORA_SEED names. GTK and the page, which prove
// their translation of it, compare one.
#ifdef _WIN32
constexpr int COMPARED_SEEDS = 40;
#else
constexpr int COMPARED_SEEDS = 1;
#endif

class RandomSessions : public ::testing::TestWithParam<int> {};

TEST_P(RandomSessions, TheFakeShowsWhatTheRealDialogManagerShows) {
    if (std::getenv("BITMORA_SEED") && GetParam() > 0) GTEST_SKIP() << "one seed chosen";
    const std::uint32_t seed = session_seed() + static_cast<std::uint32_t>(GetParam());
    const int count = 300;
    std::printf("random session against the fake: seed %u, %d actions\n", seed, count);
    const std::vector<Action> actions = random_actions(seed, count);
    std::string differs = first_difference(actions);
    // The real side's activation comes back through the X server's focus
    // events, late on a busy machine; a difference of the dialog manager
    // shows every time, so a session that differs runs again, twice at most.
    for (int again = 0; again < 2 && !differs.empty(); ++again)
        if (first_difference(actions).empty()) {
            std::printf("seed %u differed, but not when run again:\n%s", seed, differs.c_str());
            return;
        }
    if (!differs.empty()) {
        std::size_t end = std::stoul(differs.substr(std::string("after action ").size()));
        std::vector<Action> prefix(actions.begin(), actions.begin() + static_cast<std::ptrdiff_t>(end));
        std::vector<Action> least =
            shortest(prefix, [](const std::vector<Action>& a) { return !first_difference(a).empty(); });
        ADD_FAILURE() << "seed " << seed << ": " << differs << "shortest action list that shows it:\n"
                      << describe(least) << first_difference(least);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSessions, ::testing::Range(0, COMPARED_SEEDS));
#endif

}  // namespace
}  // namespace bitmora::testing
