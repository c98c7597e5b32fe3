// On Windows the fake reads dialog 101 from the test program's own resources.
#include <windows.h>

#include "tests/fake/fake_window_system.h"

namespace bitmora::testing {

const unsigned char* dialog_template_bytes(std::size_t& size) {
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(5));
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    size = resource ? SizeofResource(nullptr, resource) : 0;
    return loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
}

}  // namespace bitmora::testing
