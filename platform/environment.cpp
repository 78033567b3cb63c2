/*
 * Gives every caller the same process-wide Environment, built on first use.
 */
#include "platform/environment.h"

namespace vvz {

Environment& Env() {
  static Environment environment;
  return environment;
}

}  // namespace vvz
