/*
 * Sets the core's hooks to the dialogs and panel functions of the designs, so the core can reach
 * them.
 */
#include "designs/wiring.h"

#include "core/upperlayers.h"
#include "designs/desktop.h"
#include "designs/digitshaping.h"
#include "designs/optionen.h"
#include "designs/wellcome.h"

namespace vvz {

void WireDesigns() {
  UpperLayers& upper = Upper();
  upper.wellcome = []() -> Form& { return Wellcome::instance(); };
  upper.optionen = []() -> Form& { return Optionen::instance(); };
  // The free functions are handed over directly, with no wrapper.
  upper.switchToStandardDesktop = SwichToStandardDesktop;
  upper.changeThemeDesktop = ChangeThemeDesktop;
  upper.makeTransparentTick = MakeTransparentTick;
}

}  // namespace vvz
