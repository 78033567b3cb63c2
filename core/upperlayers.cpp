/*
 * One static hook set, built on first call and shared by all callers.
 */
#include "core/upperlayers.h"

namespace vvz {

UpperLayers& Upper() {
  static UpperLayers hooks;
  return hooks;
}

}  // namespace vvz
