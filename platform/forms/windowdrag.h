#pragma once
// Moving a top-level window with the mouse, the one way every form does it.
//
// A press with any button on one of the window's handles arms the drag. The
// move begins only once the pointer has passed the platform's drag distance
// with that button held, so clicks and double-clicks on the handles still
// arrive. The window then follows the pointer until that button's release.
// Where only the window manager may place windows, the left button hands the
// move to it and other buttons do not move the window. Only a fresh
// press arms a drag: no event that arrives after a move (a window system may
// deliver one at the old press place) ever starts or continues one.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QMouseEvent;
class QWidget;

namespace vvz {

class WindowDrag final : public QObject {
  Q_OBJECT

 public:
  // The drag moves `window`, the top-level widget; it lives as long as the window.
  explicit WindowDrag(QWidget* window);

  // A widget whose presses may start a move: the window itself or a control on it.
  void AddHandle(QWidget* handle);

  // Runs when a move that this drag made has ended, with the place it moved
  // the window to (the window system may report it a little later).
  std::function<void(QPoint topLeft)> onMoved;

  // Where the window may go when a step would put it at a place (the window's
  // own bound, say, that keeps it in reach); none: anywhere.
  std::function<QPoint(QPoint topLeft)> reachable;

  bool Moving() const { return state_ == State::ByHand || state_ == State::ByWindowManager; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class State { Idle, Armed, ByHand, ByWindowManager };

  void Arm(const QMouseEvent* event);
  bool Move(const QMouseEvent* event);
  bool Release(const QMouseEvent* event);
  void Finish();

  QPointer<QWidget> window_;
  State state_ = State::Idle;
  Qt::MouseButton button_ = Qt::NoButton;
  QPoint pressGlobal_;
  QPoint windowAtPress_;
  QPoint movedTo_;      // where the last step put the window
  bool moved_ = false;  // the window moved since the press
};

}  // namespace vvz
