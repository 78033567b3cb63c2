// Runs the desktop tests inside one QApplication on the X server of
// $DISPLAY (the launcher run-desktop.sh starts one with openbox).
//
// With --wait-for-window-manager the program only waits until a window
// manager owns the screen, and exits 0 once one does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QIcon>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <X11/Xlib.h>
#include <poll.h>

#include "core/pictures.h"
#include "designs/wiring.h"
#include "library/wiring.h"

namespace {

// ICCCM: a window manager owns the selection WM_S<screen>. Taking it over, it
// announces itself on the root window and sets the root's properties, which
// wakes the wait; the check also runs every 100 ms in case nothing does.
bool WaitForWindowManager(int timeoutMs) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  const std::string name = "WM_S" + std::to_string(DefaultScreen(display));
  const Atom selection = XInternAtom(display, name.c_str(), False);
  XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask | PropertyChangeMask);
  const QDeadlineTimer deadline(timeoutMs);
  bool owned = false;
  while (!(owned = XGetSelectionOwner(display, selection) != 0) && !deadline.hasExpired()) {
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    if (XPending(display) == 0) poll(&fd, 1, static_cast<int>(std::min<qint64>(100, deadline.remainingTime())));
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
  }
  XCloseDisplay(display);
  return owned;
}

// The toolkit ends the program through exit() when its connection to the X
// server breaks, in the middle of a test: say which.
void TellAnEndDuringATest() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return;
  std::fprintf(stderr,
               "desktop tests: the program ended during %s.%s, before the test did; a lost connection to the X "
               "server %s ends it so (see the lines above)\n",
               test->test_suite_name(), test->name(), std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wait-for-window-manager") == 0) return WaitForWindowManager(60000) ? 0 : 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QApplication app(argc, argv);
  Q_INIT_RESOURCE(resources);
  QApplication::setWindowIcon(QIcon(vvz::pictures::Load(vvz::pictures::kIcon)));
  vvz::WireDesigns();
  vvz::WireLibrary();
  ::testing::InitGoogleTest(&argc, argv);
  std::atexit(TellAnEndDuringATest);
  return RUN_ALL_TESTS();
}
