// What a student who cannot see the dialog is told of its structure, which
// a Windows dialog shows only by where its controls stand: a group box
// frames the controls whose rectangles lie within its own (the innermost
// one, when frames nest), and a radio group is headed by the text that
// stands just over its buttons in the same frame, as "Integer KIND" heads
// the kind buttons.
#include <algorithm>

#include "dialog/manager/dialog_manager.h"

namespace bitmora {

namespace {

bool holds(const PixelRect& outer, const PixelRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

PixelRect united(const PixelRect& a, const PixelRect& b) {
    const int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    PixelRect u{std::min(a.x, b.x), std::min(a.y, b.y), 0, 0};
    u.width = right - u.x;
    u.height = bottom - u.y;
    return u;
}

// The innermost group box that holds a control, other than itself.
int frame_of(const std::vector<ControlPlan>& controls, std::size_t at) {
    int found = -1;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (i == at || controls[i].type != ControlType::group_box || !holds(controls[i].rect, controls[at].rect))
            continue;
        if (found < 0 || holds(controls[static_cast<std::size_t>(found)].rect, controls[i].rect))
            found = static_cast<int>(i);
    }
    return found;
}

// The plain text of the same frame nearest over the group's rectangle,
// overlapping it sideways, no further above it than a text is high.
int heading_of(const std::vector<ControlPlan>& controls, const PixelRect& group, int frame) {
    int found = -1;
    int nearest = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlPlan& text = controls[i];
        const PixelRect& r = text.rect;
        if (text.type != ControlType::static_text || text.frame != frame) continue;
        const int gap = group.y - (r.y + r.height);
        const bool beside = r.x < group.x + group.width && group.x < r.x + r.width;
        if (gap < 0 || gap > r.height || !beside) continue;
        if (found < 0 || gap < nearest) {
            found = static_cast<int>(i);
            nearest = gap;
        }
    }
    return found;
}

}  // namespace

void find_structure(std::vector<ControlPlan>& controls) {
    for (std::size_t i = 0; i < controls.size(); ++i) controls[i].frame = frame_of(controls, i);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        ControlPlan& first = controls[i];
        if (first.radio_group != static_cast<int>(i)) continue;
        PixelRect& group = first.group_rect = first.rect;
        for (const ControlPlan& member : controls)
            if (member.radio_group == first.radio_group) group = united(group, member.rect);
        first.heading = heading_of(controls, group, first.frame);
    }
}

}  // namespace bitmora
