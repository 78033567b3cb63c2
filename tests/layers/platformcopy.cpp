// A module that defines its own vvz::Env(), as a module that links the
// platform's code into itself does: the module check must find it.
#include "platform/environment.h"

namespace vvz {

Environment& Env() {
  static Environment environment;
  return environment;
}

}  // namespace vvz
