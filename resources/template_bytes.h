// The bytes of dialog template 101 as the Windows program carries them.
#pragma once

#include <cstddef>

namespace bitmora {

// Null (size 0) when the program has no such template.
const unsigned char* dialog_template_bytes(std::size_t& size);

}  // namespace bitmora
