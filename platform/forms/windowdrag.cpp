#include "platform/forms/windowdrag.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/environment.h"

namespace vvz {

namespace {

// Where the program may place its own windows, it moves the window itself,
// with every button: a window manager's move takes the pointer only some
// time after it is asked for, and the window would lag behind the pointer by
// the motion before. Where only the window manager may place windows
// (Wayland), the left button hands the move to it.
bool ProgramPlacesWindows() { return QGuiApplication::platformName() != QLatin1String("wayland"); }

}  // namespace

WindowDrag::WindowDrag(QWidget* window) : QObject(window), window_(window) {
  // The window's own moves tell when the window manager's move has got it somewhere.
  window->installEventFilter(this);
}

void WindowDrag::AddHandle(QWidget* handle) {
  if (handle != window_) handle->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // The press itself goes on to its handler: clicks and double-clicks arrive.
      Arm(static_cast<const QMouseEvent*>(event));
      return false;
    case QEvent::MouseMove:
      return Move(static_cast<const QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
      return Release(static_cast<const QMouseEvent*>(event));
    case QEvent::Move:
      if (watched == window_ && state_ == State::ByWindowManager) moved_ = true;
      return false;
    default:
      return false;
  }
}

void WindowDrag::Arm(const QMouseEvent* event) {
  if (!window_) return;
  // A press during a move: that move's release never reached this program.
  if (Moving()) Finish();
  // A second button while the first is held leaves the drag to the first.
  // A press of the armed button itself, or while it is no longer held, tells
  // that its release never reached this program (a double-click handed on
  // from another client's window comes without one): the drag starts afresh
  // from this press, not from the old place.
  if (state_ == State::Armed && event->button() != button_ && (event->buttons() & button_)) return;
  // A maximised window stays where the window manager put it.
  if (window_->isMaximized() || window_->isFullScreen()) return;
  const Qt::MouseButton button = event->button();
  if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) return;
  state_ = State::Armed;
  button_ = button;
  moved_ = false;
  pressGlobal_ = event->globalPosition().toPoint();
  windowAtPress_ = window_->pos();
}

bool WindowDrag::Move(const QMouseEvent* event) {
  if (!window_ || state_ == State::Idle) return false;
  // Until it ends, the window manager's move owns the pointer; whatever
  // arrives meanwhile is no step of a drag.
  if (state_ == State::ByWindowManager) {
    if (!(event->buttons() & button_)) Finish();
    return true;
  }
  if (!(event->buttons() & button_)) {
    // The button went up without a release reaching this program.
    if (state_ == State::ByHand) {
      Finish();
      return true;
    }
    state_ = State::Idle;
    return false;
  }
  const QPoint offset = event->globalPosition().toPoint() - pressGlobal_;
  if (state_ == State::Armed) {
    if (offset.manhattanLength() < QApplication::startDragDistance()) return false;
    if (!ProgramPlacesWindows()) {
      WindowManager* manager = Env().windowManager;
      const bool started = button_ == Qt::LeftButton && manager && manager->StartMove(window_);
      state_ = started ? State::ByWindowManager : State::Idle;
      return started;
    }
    state_ = State::ByHand;
  }
  movedTo_ = reachable ? reachable(windowAtPress_ + offset) : windowAtPress_ + offset;
  window_->move(movedTo_);
  moved_ = moved_ || movedTo_ != windowAtPress_;
  return true;
}

bool WindowDrag::Release(const QMouseEvent* event) {
  if (state_ == State::Idle) return false;
  if (event->button() != button_) return Moving();  // another button during a move
  if (state_ == State::Armed) {
    // A click.
    state_ = State::Idle;
    return false;
  }
  Finish();
  return true;
}

void WindowDrag::Finish() {
  const bool moved = moved_;
  // The window manager's move knows the place; a move by hand put it where
  // its last step said.
  const QPoint place = state_ == State::ByWindowManager && window_ ? window_->pos() : movedTo_;
  state_ = State::Idle;
  moved_ = false;
  if (moved && onMoved) onMoved(place);
}

}  // namespace vvz
