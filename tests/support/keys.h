// Key strings as pollKey returns them, for key scripts.
#pragma once

#include "platform/console/keys.h"

namespace fileopen::test {
namespace keys = fileopen::keys;
}  // namespace fileopen::test
