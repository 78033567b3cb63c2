// Runs every test headless inside one QApplication.

#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include "core/pictures.h"
#include "designs/wiring.h"
#include "library/wiring.h"
#include "platform/forms/controls.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Dates and times in the texts the tests expect, whatever the machine's locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QApplication app(argc, argv);
  Q_INIT_RESOURCE(resources);
  // The windows show the program's icon, and the core starts the windows
  // above it, as in the program.
  QApplication::setWindowIcon(QIcon(vvz::pictures::Load(vvz::pictures::kIcon)));
  vvz::WireDesigns();
  vvz::WireLibrary();
  // Timers tick when a test says so, never behind its back.
  vvz::Timer::SetTickedByHand(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
