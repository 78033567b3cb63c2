#include "platform/forms/titlebar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace vvz {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

const QString kMarkName = QStringLiteral("vvzNoMinimiseOrMaximise");

// Marks the window, keeps its type, and brings it back whenever it is minimised.
class NeverMinimised final : public QObject {
 public:
  explicit NeverMinimised(QWidget* window) : QObject(window), window_(window) {
    setObjectName(kMarkName);
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The native window takes the type before the window manager sees it:
    // when it is made, and as the window is shown, whatever flags it took
    // in between.
    if (watched == window_ && (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
      KeepTitleBarButtons(window_);
    }
    if (watched == window_ && event->type() == QEvent::WindowStateChange && window_->isMinimized()) {
      // After the state change has been handled to its end.
      QTimer::singleShot(0, this, [this] {
        if (!window_->isMinimized()) return;
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        if (window_->isVisible()) window_->show();
      });
    }
    return false;
  }

 private:
  QWidget* window_;
};

bool Marked(const QWidget* window) {
  return window->findChild<QObject*>(kMarkName, Qt::FindDirectChildrenOnly) != nullptr;
}

}  // namespace

void OfferNoMinimiseOrMaximise(QWidget* window) {
  if (!window || !window->isWindow()) return;
  if (!Marked(window)) new NeverMinimised(window);
  KeepTitleBarButtons(window);
}

void KeepTitleBarButtons(QWidget* window) {
  if (!window || !Marked(window)) return;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window->internalWinId());
  if (id == 0) return;
  // The first type a window manager knows decides. The toolkit writes its own
  // types whenever it hands the window new flags, hence KeepTitleBarButtons.
  const std::array<xcb_atom_t, 2> types = {Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                           Atom(connection, "_NET_WM_WINDOW_TYPE_UTILITY")};
  const xcb_atom_t property = Atom(connection, "_NET_WM_WINDOW_TYPE");
  if (property == XCB_ATOM_NONE || types[0] == XCB_ATOM_NONE || types[1] == XCB_ATOM_NONE) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(types.size()), types.data());
  xcb_flush(connection);
}

}  // namespace vvz
