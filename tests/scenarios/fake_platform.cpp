// Natively, the scenario table runs against the fake.
#include "tests/scenarios/driver.h"

namespace bitmora::testing {

Driver& platform_driver() { return fake_driver(); }

}  // namespace bitmora::testing
