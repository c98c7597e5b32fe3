// What the page needs to know of Bitmora beyond the template: the file of
// each icon, and a name for each control that shows no label of its own.
#pragma once

#include "dialog/web/web_window_system.h"

namespace bitmora {

void describe_page(WebWindowSystem& web);

}  // namespace bitmora
