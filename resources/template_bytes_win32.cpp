// On Windows the template is in the program's own resources.
#include <windows.h>

#include "resources/resource_ids.h"
#include "resources/template_bytes.h"

namespace bitmora {

const unsigned char* dialog_template_bytes(std::size_t& size) {
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(IDD_MAIN), MAKEINTRESOURCEA(5));  // RT_DIALOG
    HGLOBAL loaded = resource ? LoadResource(nullptr, resource) : nullptr;
    size = resource ? SizeofResource(nullptr, resource) : 0;
    return loaded ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
}

}  // namespace bitmora
