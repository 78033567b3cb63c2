#pragma once
// Helpers of the desktop tests: the program's real windows on an X server
// with a real window manager, driven by real input (XTest).
//
// Nothing here sleeps for a fixed time: every helper waits for a condition,
// pumping the Qt event loop, with a timeout generous enough for a slow
// machine. Places are in pixels; "global" places are on the root window.

#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

#include "platform/qtservices.h"
#include "support/filmtest.h"

class QWidget;

namespace vvz::desktop {

// How long a condition may take to come true.
constexpr int kTimeoutMs = 20000;

// Pumps the event loop until the condition holds; false when it never did.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kTimeoutMs);

// Where the X server has the window's client area, on the root window. An
// empty rectangle while the window has no X window or is not viewable.
QRect XGeometry(const QWidget* window);
// The window manager's frame around a top-level window (its client area when
// it has no frame).
QRect FrameGeometry(const QWidget* window);
// Whether the X server shows the window (mapped, with every ancestor mapped).
bool Viewable(const QWidget* window);
// Waits until the window is viewable and the X server's place and size agree
// with Qt's; gives the frame geometry (empty on timeout).
QRect WaitShown(QWidget* window);
// Waits until the window is no longer viewable.
bool WaitHidden(QWidget* window);

// The place of a pixel of a widget on the root window, as the X server sees it.
QPoint GlobalOf(const QWidget* widget, QPoint local);

// Real input through XTest. Buttons are Qt::LeftButton, RightButton or
// MiddleButton.
void MovePointer(QPoint global);
void PressButton(Qt::MouseButton button);
void ReleaseButton(Qt::MouseButton button);
// Releases every button that may still be held (after a failed test).
void ReleaseAllButtons();

// A click (press and release) on a widget's pixel.
void Click(const QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton);
// Two clicks in quick succession, well inside the double-click time.
void DoubleClick(const QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton);
// Clicks `count` times on a widget's pixel where another client takes the
// presses (the engine's picture): this program sees none of them, so the
// caller waits for what the clicks do.
void ClickOnOtherClient(const QWidget* widget, QPoint local, int count = 1);
// Presses on a widget's pixel, moves the pointer by `offset` in steps and
// releases. Each step waits until this program saw the pointer there or the
// window followed it; `dragged` is the top-level window that may follow.
void Drag(const QWidget* widget, QPoint local, QPoint offset, Qt::MouseButton button, const QWidget* dragged);

// A round trip through the X server and this program's event queue: moves the
// pointer onto a small window of the tests' own and waits until this program
// has seen it there. Every event that the X server sent before has then been
// handled. False when the pointer never arrived (someone else holds it).
bool Settle();

// Saves a picture of the whole screen as <build>/desktop-screenshots/<name>.png
// and gives its path.
QString Screenshot(const QString& name);

// Moves a top-level window as another program would: a request to the window
// manager from a connection of the tests' own.
void MoveByOtherProgram(const QWidget* window, QPoint topLeft);

// A window test on the real desktop: the simulated disc, a fresh store and
// fakes of the shell and the message boxes, but the real window manager.
class DesktopTest : public FilmTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  QtWindowManager realWindowManager;
};

}  // namespace vvz::desktop
