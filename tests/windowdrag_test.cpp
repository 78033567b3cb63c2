// Moving a window with the mouse: when a drag begins, who moves the window,
// when it ends, and that nothing after its end starts another.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/forms/windowdrag.h"
#include "support/testenvironment.h"

namespace vvz {
namespace {

// A control on the window that takes its own clicks.
class Control final : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

class WindowDragTest : public EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    window = std::make_unique<QWidget>();
    window->setGeometry(100, 100, 200, 100);
    handle = new QWidget(window.get());
    handle->setGeometry(0, 0, 200, 20);
    other = new Control(window.get());
    other->setGeometry(0, 50, 200, 50);
    window->show();
    drag = new WindowDrag(window.get());
    drag->AddHandle(window.get());
    drag->AddHandle(handle);
    drag->onMoved = [this](QPoint place) { movedAt.push_back(place); };
    start = window->pos();
    grab = start + QPoint(50, 10);
  }

  void TearDown() override {
    window.reset();
    EnvironmentTest::TearDown();
  }

  // Sends a mouse event at a global place to a widget.
  void Send(QWidget* to, QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, to->mapFromGlobal(QPointF(global)), QPointF(global), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
  }
  void Press(QPoint global, Qt::MouseButton button, QWidget* to = nullptr) {
    Send(to ? to : handle, QEvent::MouseButtonPress, global, button, button);
  }
  void MoveTo(QPoint global, Qt::MouseButtons held, QWidget* to = nullptr) {
    Send(to ? to : handle, QEvent::MouseMove, global, Qt::NoButton, held);
  }
  void Release(QPoint global, Qt::MouseButton button, QWidget* to = nullptr) {
    Send(to ? to : handle, QEvent::MouseButtonRelease, global, button, Qt::NoButton);
  }

  std::unique_ptr<QWidget> window;
  QWidget* handle = nullptr;
  QWidget* other = nullptr;
  WindowDrag* drag = nullptr;
  std::vector<QPoint> movedAt;
  QPoint start;  // where the window is at the beginning
  QPoint grab;   // a pixel of the handle
};

TEST_F(WindowDragTest, AClickAndSmallMovesLeaveTheWindowWhereItIs) {
  const int distance = QApplication::startDragDistance();
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    Press(grab, button);
    MoveTo(grab + QPoint(distance - 1, 0), button);
    MoveTo(grab + QPoint(0, 1 - distance), button);
    Release(grab, button);
    EXPECT_EQ(window->pos(), start);
  }
  EXPECT_TRUE(windowManager.moves.empty());
  EXPECT_TRUE(movedAt.empty());
  EXPECT_FALSE(drag->Moving());
}

TEST_F(WindowDragTest, EveryButtonMovesTheWindowWithThePointerUntilItsRelease) {
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    SCOPED_TRACE(button);
    movedAt.clear();
    window->move(start);
    Press(grab, button);
    MoveTo(grab + QPoint(20, 5), button);
    EXPECT_EQ(window->pos(), start + QPoint(20, 5));
    MoveTo(grab + QPoint(-35, 15), button);
    EXPECT_EQ(window->pos(), start + QPoint(-35, 15));
    Release(grab + QPoint(-35, 15), button);
    EXPECT_EQ(movedAt, std::vector<QPoint>{start + QPoint(-35, 15)});
    // After the release the window stays, whatever arrives: a move at the
    // old press place with the button reported held (as a window system
    // may send after a move), or any other move without a press before it.
    MoveTo(grab, button);
    MoveTo(grab + QPoint(90, 90), Qt::NoButton);
    MoveTo(grab + QPoint(60, 60), button);
    EXPECT_EQ(window->pos(), start + QPoint(-35, 15));
    EXPECT_EQ(movedAt.size(), 1u);
  }
  // The program places its windows itself: no window manager's move.
  EXPECT_TRUE(windowManager.moves.empty());
}

TEST_F(WindowDragTest, AReleaseThatNeverArrivedEndsTheMoveAtTheNextPress) {
  Press(grab, Qt::RightButton);
  MoveTo(grab + QPoint(25, 0), Qt::RightButton);
  ASSERT_TRUE(drag->Moving());
  Press(grab + QPoint(70, 40), Qt::LeftButton);
  EXPECT_EQ(movedAt, std::vector<QPoint>{start + QPoint(25, 0)});
  // The new press is a click of its own, not a step of the old move.
  Release(grab + QPoint(70, 40), Qt::LeftButton);
  EXPECT_FALSE(drag->Moving());
  EXPECT_EQ(window->pos(), start + QPoint(25, 0));
}

TEST_F(WindowDragTest, ADoubleClickWithoutItsReleaseLeavesNoDragBehind) {
  // A double-click handed on from another client's window (the picture):
  // neither its presses nor its release reach this program.
  const QPoint picture = grab + QPoint(80, 70);
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    SCOPED_TRACE(button);
    window->move(start);
    movedAt.clear();
    Send(window.get(), QEvent::MouseButtonDblClick, picture, Qt::LeftButton, Qt::LeftButton);
    // Later the user drags the title strip: the window follows the pointer
    // from this press, and does not leap by the way from the double-click.
    Press(grab, button);
    MoveTo(grab + QPoint(40, 25), button);
    Release(grab + QPoint(40, 25), button);
    EXPECT_EQ(window->pos(), start + QPoint(40, 25));
    EXPECT_EQ(movedAt, std::vector<QPoint>{start + QPoint(40, 25)});
  }
}

TEST_F(WindowDragTest, OnlyHandlesStartADrag) {
  Press(grab + QPoint(0, 50), Qt::RightButton, other);
  MoveTo(grab + QPoint(40, 90), Qt::RightButton, other);
  Release(grab + QPoint(40, 90), Qt::RightButton, other);
  EXPECT_EQ(window->pos(), start);
}

TEST_F(WindowDragTest, AMaximisedWindowIsNotMoved) {
  window->setWindowState(Qt::WindowMaximized);
  const QPoint maximisedAt = window->pos();
  Press(grab, Qt::RightButton);
  MoveTo(grab + QPoint(40, 40), Qt::RightButton);
  Release(grab + QPoint(40, 40), Qt::RightButton);
  EXPECT_EQ(window->pos(), maximisedAt);
  EXPECT_TRUE(movedAt.empty());
}

}  // namespace
}  // namespace vvz
