#include "desktop/desktop.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vvz::desktop {

namespace {

// The test that runs, for a message that ends the program.
std::string CurrentTest() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  return test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("(between tests)");
}

// The X server went away under the tests (it ended or was killed): Xlib
// cannot go on, and says only that a read failed.
int ConnectionLost(Display*) {
  std::fprintf(stderr, "desktop tests: lost the connection to the X server %s during %s; the server ended or was "
                       "killed, so this and the remaining tests did not run to their end\n",
               std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(none)", CurrentTest().c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

Display* X() {
  static Display* display = [] {
    Display* d = XOpenDisplay(nullptr);
    if (!d) qFatal("desktop tests: no X display");
    XSetIOErrorHandler(ConnectionLost);
    return d;
  }();
  return display;
}

// What this program's event loop has seen of the pointer, whatever widget
// the events went to.
class PointerWatch final : public QObject {
 public:
  static PointerWatch& Instance() {
    static PointerWatch* watch = [] {
      auto* w = new PointerWatch;
      qApp->installEventFilter(w);
      return w;
    }();
    return *watch;
  }

  bool Seen(QPoint global) const { return seen_ == global; }
  int Presses() const { return presses_; }
  int Releases() const { return releases_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWindowType()) return false;
    switch (event->type()) {
      case QEvent::MouseMove:
        seen_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        ++presses_;
        break;
      case QEvent::MouseButtonRelease:
        ++releases_;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  QPoint seen_{-1, -1};
  int presses_ = 0;
  int releases_ = 0;
};

int XButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return 3;
    case Qt::MiddleButton: return 2;
    default: return 1;
  }
}

void FakeButton(Qt::MouseButton button, bool down) {
  XTestFakeButtonEvent(X(), static_cast<unsigned>(XButton(button)), down ? True : False, CurrentTime);
  XFlush(X());
}

Window XWindowOf(const QWidget* widget) {
  if (!widget || !widget->internalWinId()) return 0;
  return static_cast<Window>(widget->internalWinId());
}

// A small window of the tests' own in the bottom right corner, away from the
// program's windows, where Settle sends the pointer.
QWidget* Marker() {
  static QWidget* marker = [] {
    auto* w = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                                       Qt::WindowStaysOnTopHint);
    w->setMouseTracking(true);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    w->setGeometry(screen.right() - 7, screen.bottom() - 7, 8, 8);
    w->show();
    return w;
  }();
  return marker;
}

}  // namespace

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return condition();
    XSync(X(), False);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

bool Viewable(const QWidget* widget) {
  const Window window = XWindowOf(widget);
  if (!window) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(X(), window, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

QRect XGeometry(const QWidget* widget) {
  const Window window = XWindowOf(widget);
  if (!window || !Viewable(widget)) return {};
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(X(), window, &attributes)) return {};
  int x = 0;
  int y = 0;
  Window child = 0;
  XTranslateCoordinates(X(), window, DefaultRootWindow(X()), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

QRect FrameGeometry(const QWidget* widget) {
  Window window = XWindowOf(widget);
  if (!window) return {};
  const Window root = DefaultRootWindow(X());
  // Up to the child of the root: the frame the window manager put around it.
  for (;;) {
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(X(), window, &rootReturn, &parent, &children, &count)) return {};
    if (children) XFree(children);
    if (parent == root || parent == 0) break;
    window = parent;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(X(), window, &attributes)) return {};
  return {attributes.x, attributes.y, attributes.width + 2 * attributes.border_width,
          attributes.height + 2 * attributes.border_width};
}

QRect WaitShown(QWidget* window) {
  const bool shown = WaitFor([window] {
    const QRect x = XGeometry(window);
    return !x.isEmpty() && x == window->geometry();
  });
  if (!shown) {
    const QRect x = XGeometry(window);
    const QRect qt = window->geometry();
    ADD_FAILURE() << "the window \"" << window->windowTitle().toStdString() << "\" was not shown where the program "
                  << "has it: " << (Viewable(window) ? "viewable" : "not viewable") << ", the X server has it at "
                  << x.x() << ", " << x.y() << ", " << x.width() << " x " << x.height() << ", the program at " << qt.x()
                  << ", " << qt.y() << ", " << qt.width() << " x " << qt.height()
                  << (window->isVisible() ? "" : " (hidden)");
  }
  return shown ? FrameGeometry(window) : QRect();
}

bool WaitHidden(QWidget* window) {
  return WaitFor([window] { return !Viewable(window); });
}

QPoint GlobalOf(const QWidget* widget, QPoint local) {
  const QWidget* native = widget;
  QPoint offset = local;
  while (native && !native->internalWinId()) {
    offset = native->mapToParent(offset);
    native = native->parentWidget();
  }
  const QRect x = XGeometry(native);
  return x.topLeft() + offset;
}

void MovePointer(QPoint global) {
  XTestFakeMotionEvent(X(), -1, global.x(), global.y(), CurrentTime);
  XFlush(X());
}

void PressButton(Qt::MouseButton button) { FakeButton(button, true); }

void ReleaseButton(Qt::MouseButton button) { FakeButton(button, false); }

void ReleaseAllButtons() {
  Window root = 0;
  Window child = 0;
  int rx = 0, ry = 0, wx = 0, wy = 0;
  unsigned mask = 0;
  XQueryPointer(X(), DefaultRootWindow(X()), &root, &child, &rx, &ry, &wx, &wy, &mask);
  if (mask & Button1Mask) ReleaseButton(Qt::LeftButton);
  if (mask & Button2Mask) ReleaseButton(Qt::MiddleButton);
  if (mask & Button3Mask) ReleaseButton(Qt::RightButton);
}

// Clicks `count` times where the pointer is, and waits until this program
// has seen the last release. Until then the pointer must not move on: while
// the window manager holds the buttons back (a click on a window that is not
// active), the pointer itself still moves, and the release would arrive
// where the pointer went next.
void ClickHere(Qt::MouseButton button, int count) {
  PointerWatch& watch = PointerWatch::Instance();
  const int releases = watch.Releases();
  for (int i = 0; i < count; ++i) {
    PressButton(button);
    ReleaseButton(button);
  }
  if (!WaitFor([&] { return watch.Releases() >= releases + count; })) {
    ADD_FAILURE() << "the program saw " << watch.Releases() - releases << " of " << count
                  << " button releases of the click";
  }
}

void Click(const QWidget* widget, QPoint local, Qt::MouseButton button) {
  MovePointer(GlobalOf(widget, local));
  ClickHere(button, 1);
}

void DoubleClick(const QWidget* widget, QPoint local, Qt::MouseButton button) {
  MovePointer(GlobalOf(widget, local));
  ClickHere(button, 2);
}

void ClickOnOtherClient(const QWidget* widget, QPoint local, int count) {
  MovePointer(GlobalOf(widget, local));
  for (int i = 0; i < count; ++i) {
    PressButton(Qt::LeftButton);
    ReleaseButton(Qt::LeftButton);
  }
}

void Drag(const QWidget* widget, QPoint local, QPoint offset, Qt::MouseButton button, const QWidget* dragged) {
  PointerWatch& watch = PointerWatch::Instance();
  const QPoint start = GlobalOf(widget, local);
  const QPoint windowStart = XGeometry(dragged).topLeft();
  auto followed = [&](QPoint pointer) { return XGeometry(dragged).topLeft() == windowStart + (pointer - start); };

  MovePointer(start);
  if (!WaitFor([&] { return watch.Seen(start); })) {
    ADD_FAILURE() << "the drag's start " << start.x() << ", " << start.y() << " never reached the program";
  }
  const int presses = watch.Presses();
  PressButton(button);
  // The pointer moves on only once the press has arrived (see ClickHere).
  if (!WaitFor([&] { return watch.Presses() > presses; })) ADD_FAILURE() << "the drag's press never reached the program";
  const int steps = std::max(4, static_cast<int>(std::ceil(std::hypot(offset.x(), offset.y()) / 8.0)));
  // The pointer cannot leave the screen: a drag past its edge stops there.
  const QRect screen = QGuiApplication::primaryScreen()->virtualGeometry();
  for (int i = 1; i <= steps; ++i) {
    const QPoint wanted = start + offset * i / steps;
    const QPoint pointer(std::clamp(wanted.x(), screen.left(), screen.right()),
                         std::clamp(wanted.y(), screen.top(), screen.bottom()));
    MovePointer(pointer);
    if (!WaitFor([&] { return watch.Seen(pointer) || followed(pointer); })) {
      ADD_FAILURE() << "step " << i << " of the drag, to " << pointer.x() << ", " << pointer.y()
                    << ", was neither seen by the program nor followed by the window";
    }
  }
  const int releases = watch.Releases();
  ReleaseButton(button);
  if (!WaitFor([&] { return watch.Releases() > releases; })) {
    ADD_FAILURE() << "the drag's release never reached the program";
  }
}

bool Settle() {
  PointerWatch& watch = PointerWatch::Instance();
  QWidget* marker = Marker();
  marker->raise();
  if (!WaitFor([marker] { return Viewable(marker); })) return false;
  // Alternate between two pixels so that every call is a real move.
  static bool odd = false;
  odd = !odd;
  const QPoint target = GlobalOf(marker, QPoint(odd ? 2 : 5, 4));
  MovePointer(target);
  return WaitFor([&] { return watch.Seen(target); }, 10000);
}

void MoveByOtherProgram(const QWidget* window, QPoint topLeft) {
  XMoveWindow(X(), XWindowOf(window), topLeft.x(), topLeft.y());
  XFlush(X());
}

QString Screenshot(const QString& name) {
  QDir dir(QStringLiteral(VVZ_BINARY_DIR "/desktop-screenshots"));
  dir.mkpath(QStringLiteral("."));
  const QString path = dir.filePath(name + QStringLiteral(".png"));
  XSync(X(), False);
  QCoreApplication::processEvents();
  QGuiApplication::primaryScreen()->grabWindow(0).save(path);
  return path;
}

void DesktopTest::SetUp() {
  // On a busy machine the window manager may take long after its start to
  // show windows: before the first test it has shown one of the tests' own.
  // A window that it was asked to show while it was still starting is now
  // and then never shown; such a window is shown anew.
  static const bool managing = [] {
    QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
      QWidget probe;
      probe.resize(8, 8);
      probe.show();
      if (WaitFor([&] { return Viewable(&probe); }, 5000)) return true;
    }
    return false;
  }();
  ASSERT_TRUE(managing) << "the window manager showed no window within two minutes";
  FilmTest::SetUp();
  Env().windowManager = &realWindowManager;
  ReleaseAllButtons();
}

void DesktopTest::TearDown() {
  ReleaseAllButtons();
  // A window manager's move that never ended holds the pointer until a left click.
  if (!Settle()) {
    PressButton(Qt::LeftButton);
    ReleaseButton(Qt::LeftButton);
    EXPECT_TRUE(Settle()) << "the pointer stayed held after the test";
  }
  FilmTest::TearDown();
  EXPECT_TRUE(WaitFor([] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window != Marker() && window->isVisible()) return false;
    }
    return true;
  })) << "a window stayed shown after the test";
}

}  // namespace vvz::desktop
