#pragma once
// What the core starts but the layers above it own: their windows, and the
// panel's look, which the designs draw. The core reaches them only through
// these hooks; the program wires them at start (WireDesigns, WireLibrary) and
// the tests wire the same. A hook is called only after it has been wired.

#include <QString>
#include <functional>

namespace vvz {

class Form;
class Form1;

struct UpperLayers {
  // The windows, each returned unshown; the core shows it.
  std::function<Form&()> wellcome;      // the first start of the program
  std::function<Form&()> dvdAnpassung;  // a disc that the store does not know
  std::function<Form&()> optionen;      // the panel's options hotspot
  std::function<Form&()> filme;         // the panel's film-library hotspot

  // The panel's look.
  std::function<void(Form1& panel, QString& designTitle)> switchToStandardDesktop;
  std::function<void(Form1& panel)> changeThemeDesktop;
  std::function<void(Form1& panel)> makeTransparentTick;
};

UpperLayers& Upper();

}  // namespace vvz
