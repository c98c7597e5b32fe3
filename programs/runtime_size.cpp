// The program never prints a C++ terminate message, so the default verbose
// handler (and the symbol demangler it drags into a static build) is
// replaced by a plain abort; this keeps bitmora.exe a few dozen KB smaller.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
