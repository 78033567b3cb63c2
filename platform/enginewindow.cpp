#include "platform/enginewindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

#include "platform/dvdplayer.h"

// Xlib last: its macros (None, Bool, Status) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace vvz {

namespace {

// Watches the server's raw presses of the pointer's buttons on a connection
// of its own and hands a left double-click on the engine's window to the
// host. Raw presses reach every client that selects them on the root window,
// so the engine keeps its own presses untouched.
class DoubleClickWatch final : public QObject {
 public:
  DoubleClickWatch(QWidget* host, Window engine, QObject* parent) : QObject(parent), host_(host), engine_(engine) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    display_ = XOpenDisplay(x11 && x11->display() ? DisplayString(x11->display()) : nullptr);
    if (!display_) return;
    int event = 0;
    int error = 0;
    // From 2.1 on, raw presses arrive also while a client holds a grab
    // (the window manager's, say, on a click into a window not active).
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display_, "XInputExtension", &opcode_, &event, &error) ||
        XIQueryVersion(display_, &major, &minor) != Success) {
      XCloseDisplay(display_);
      display_ = nullptr;
      return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XFlush(display_);
    notifier_ = std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { ReadEvents(); });
  }

  ~DoubleClickWatch() override {
    notifier_.reset();
    if (display_) XCloseDisplay(display_);
  }

 private:
  void ReadEvents() {
    // Replies read meanwhile may have queued events that the socket no
    // longer tells of: everything queued is handled here.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      XGenericEventCookie* cookie = &event.xcookie;
      if (cookie->type != GenericEvent || cookie->extension != opcode_ || !XGetEventData(display_, cookie)) continue;
      if (cookie->evtype == XI_RawButtonPress) {
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        Pressed(raw->detail, static_cast<std::uint32_t>(raw->time));
      }
      XFreeEventData(display_, cookie);
    }
  }

  void Pressed(int deviceButton, std::uint32_t time) {
    // Presses anywhere on the screen arrive here; only a shown picture asks,
    // and only while a modal window leaves it input, as with Qt's own.
    if (!host_ || !host_->isVisible() || BlockedByModalWindow(host_)) {
      last_.reset();
      return;
    }
    QPoint global;
    if (LogicalButton(deviceButton) != 1 || !PointerOnEngine(&global)) {
      last_.reset();
      return;
    }
    const EnginePress press{time, global};
    const QStyleHints* hints = QGuiApplication::styleHints();
    if (!last_ || !MakesDoubleClick(*last_, press, hints->mouseDoubleClickInterval(),
                                    hints->mouseDoubleClickDistance())) {
      last_ = press;
      return;
    }
    // A third press starts anew, as with Qt's own double-clicks.
    last_.reset();
    const QPointF at = QPointF(global) / host_->devicePixelRatioF();
    auto* doubleClick = new QMouseEvent(QEvent::MouseButtonDblClick, host_->mapFromGlobal(at), at, Qt::LeftButton,
                                        Qt::LeftButton, Qt::NoModifier);
    // Stamped with the server's time, as Qt stamps its own.
    doubleClick->setTimestamp(time);
    QCoreApplication::postEvent(host_, doubleClick);
  }

  // Raw presses name the device's button, before the user's button map.
  int LogicalButton(int deviceButton) const {
    unsigned char map[256];
    const int count = XGetPointerMapping(display_, map, static_cast<int>(sizeof map));
    return deviceButton >= 1 && deviceButton <= count ? map[deviceButton - 1] : deviceButton;
  }

  // Whether the pointer is on the engine's window or a window inside it,
  // with nothing else above it; gives the pointer's place on the screen.
  bool PointerOnEngine(QPoint* global) const {
    Window window = DefaultRootWindow(display_);
    bool inside = false;
    for (;;) {
      Window root = 0;
      Window child = 0;
      int rootX = 0;
      int rootY = 0;
      int x = 0;
      int y = 0;
      unsigned int buttons = 0;
      if (!XQueryPointer(display_, window, &root, &child, &rootX, &rootY, &x, &y, &buttons)) return false;
      *global = QPoint(rootX, rootY);
      inside = inside || window == engine_;
      if (child == 0) return inside;
      window = child;
    }
  }

  QPointer<QWidget> host_;
  Window engine_;
  Display* display_ = nullptr;
  int opcode_ = 0;
  std::unique_ptr<QSocketNotifier> notifier_;
  std::optional<EnginePress> last_;
};

// Keeps the engine's window on the part of the host that can be seen; lives
// as the host's child.
class EngineWindowKeeper final : public QObject {
 public:
  EngineWindowKeeper(QWidget* host, xcb_connection_t* connection, xcb_window_t parent)
      : QObject(host), host_(host), connection_(connection), parent_(parent), window_(xcb_generate_id(connection)) {
    setObjectName(QStringLiteral("vvzEngineWindow"));
    place_ = Place();
    const std::uint32_t black = 0;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, parent_, static_cast<std::int16_t>(place_.x()),
                      static_cast<std::int16_t>(place_.y()), static_cast<std::uint16_t>(place_.width()),
                      static_cast<std::uint16_t>(place_.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &black);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    // What can be seen of the host changes with the host, its window and
    // the windows over it.
    host->installEventFilter(this);
    if (QWidget* window = host->parentWidget()) {
      window->installEventFilter(this);
      for (QWidget* sibling : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling != host) sibling->installEventFilter(this);
      }
    }
    new DoubleClickWatch(host, window_, this);
    (new OneDoubleClickPerPress(host))->setParent(this);
  }

  xcb_window_t Window() const { return window_; }
  xcb_window_t Parent() const { return parent_; }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::DynamicPropertyChange: Follow(); break;
      default: break;
    }
    return false;
  }

 private:
  // The engine's window in host pixels, at least one pixel large.
  QRect Place() const {
    const QSize size(std::max(1, host_->width()), std::max(1, host_->height()));
    const QWidget* window = host_->parentWidget();
    if (!window) return QRect(QPoint(), size);
    // Native windows lie over the host; the rest is drawn under it.
    std::vector<QRect> above;
    for (const QWidget* sibling : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (sibling != host_ && !sibling->isHidden() && sibling->testAttribute(Qt::WA_NativeWindow)) {
        above.push_back(sibling->geometry());
      }
    }
    const double shape = host_->property(DvdPlayer::kPictureShapeProperty).toDouble();
    QRect place = EngineSurface(size, SeenPart(QRect(host_->pos(), size), window->size(), above), shape);
    if (place.isEmpty()) place = QRect(0, 0, 1, 1);
    return place;
  }

  void Follow() {
    const QRect place = Place();
    if (place == place_) return;
    place_ = place;
    const std::uint32_t values[] = {static_cast<std::uint32_t>(place.x()), static_cast<std::uint32_t>(place.y()),
                                    static_cast<std::uint32_t>(place.width()),
                                    static_cast<std::uint32_t>(place.height())};
    xcb_configure_window(connection_, window_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(connection_);
  }

  QWidget* host_;
  xcb_connection_t* connection_;
  xcb_window_t parent_;
  xcb_window_t window_;
  QRect place_;
};

}  // namespace

QRect SeenPart(const QRect& host, const QSize& parent, const std::vector<QRect>& above) {
  QRect seen = host.intersected(QRect(QPoint(), parent));
  // A strip may cut another one free to cut: go on until none cuts.
  for (bool cut = true; cut && !seen.isEmpty();) {
    cut = false;
    for (const QRect& over : above) {
      if (over.left() > seen.left() || over.right() < seen.right()) continue;
      if (over.top() <= seen.top() && over.bottom() >= seen.top()) {
        seen.setTop(over.bottom() + 1);
        cut = true;
      } else if (over.bottom() >= seen.bottom() && over.top() <= seen.bottom()) {
        seen.setBottom(over.top() - 1);
        cut = true;
      }
      if (seen.isEmpty()) break;
    }
  }
  return seen.isEmpty() ? QRect() : seen.translated(-host.topLeft());
}

QRect EngineSurface(const QSize& host, const QRect& seen, double pictureShape) {
  if (host.isEmpty()) return QRect();
  if (seen.isEmpty()) return QRect(QPoint(), host);
  // As far in from each side as the seen part is from the nearer one, so the
  // centre stays.
  const int x = std::max(0, std::min(seen.left(), host.width() - 1 - seen.right()));
  int y = std::max(0, std::min(seen.top(), host.height() - 1 - seen.bottom()));
  // The rows the picture takes in the whole host stay in.
  const int picture = pictureShape > 0 ? static_cast<int>(std::lround(host.width() / pictureShape)) : host.height();
  y = std::min(y, std::max(0, (host.height() - picture) / 2));
  return QRect(x, y, host.width() - 2 * x, host.height() - 2 * y);
}

OneDoubleClickPerPress::OneDoubleClickPerPress(QWidget* host) : QObject(host) { host->installEventFilter(this); }

bool OneDoubleClickPerPress::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::MouseButtonDblClick) return false;
  const quint64 time = static_cast<const QMouseEvent*>(event)->timestamp();
  if (last_ == time) return true;
  last_ = time;
  return false;
}

bool BlockedByModalWindow(const QWidget* widget) {
  const QWindow* modal = QGuiApplication::modalWindow();
  const QWidget* top = widget->window();
  const QWindow* own = top ? top->windowHandle() : nullptr;
  if (!modal || modal == own) return false;
  if (modal->modality() == Qt::ApplicationModal) return true;
  for (const QWindow* parent = modal->transientParent(); parent; parent = parent->transientParent()) {
    if (parent == own) return true;
  }
  return false;
}

bool MakesDoubleClick(const EnginePress& first, const EnginePress& second, int intervalMs, int distance) {
  // The server's clock wraps around; the difference does too.
  const std::uint32_t elapsed = second.time - first.time;
  const QPoint moved = second.global - first.global;
  return elapsed < static_cast<std::uint32_t>(std::max(0, intervalMs)) && std::abs(moved.x()) <= distance &&
         std::abs(moved.y()) <= distance;
}

namespace {

// The X11 side of the application; none in a program without windows (the
// engine process runs on a core application).
QNativeInterface::QX11Application* X11Application() {
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  return gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

EngineWindowKeeper* KeeperOf(QWidget* host) {
  return static_cast<EngineWindowKeeper*>(
      host->findChild<QObject*>(QStringLiteral("vvzEngineWindow"), Qt::FindDirectChildrenOnly));
}

// Clears the window and the windows inside it to their background.
void ClearTree(xcb_connection_t* connection, xcb_window_t window) {
  xcb_clear_area(connection, 0, window, 0, 0, 0, 0);
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  for (int i = 0; i < count; ++i) ClearTree(connection, children[i]);
  std::free(tree);
}

}  // namespace

void ClearEngineWindow(QWidget* host) {
  QNativeInterface::QX11Application* x11 = X11Application();
  if (!host || !x11 || !x11->connection()) return;
  EngineWindowKeeper* keeper = KeeperOf(host);
  if (!keeper) return;
  ClearTree(x11->connection(), keeper->Window());
  xcb_flush(x11->connection());
}

std::uint32_t EngineWindow(QWidget* host) {
  QNativeInterface::QX11Application* x11 = X11Application();
  if (!host || !x11 || !x11->connection()) return 0;
  const auto parent = static_cast<xcb_window_t>(host->winId());
  // The child goes with its parent; a host whose native window was made anew
  // needs a new one.
  EngineWindowKeeper* keeper = KeeperOf(host);
  if (keeper && keeper->Parent() != parent) {
    delete keeper;
    keeper = nullptr;
  }
  if (!keeper) keeper = new EngineWindowKeeper(host, x11->connection(), parent);
  return keeper->Window();
}

}  // namespace vvz
