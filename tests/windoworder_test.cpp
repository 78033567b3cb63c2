/*
 * Tests WindowOnTop and WindowNotOnTop against the fake window manager and message boxes of the
 * environment fixture. Each call on a window is recorded for that window as true or false. A
 * failure set on the fake manager is shown to the user in a box with its text. A null window
 * reaches neither the manager nor a box.
 */
#include "core/windoworder/windoworder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QWidget>

#include "support/testenvironment.h"

namespace vvz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using WindowOrderTest = EnvironmentTest;

TEST_F(WindowOrderTest, TurnsTopmostOnAndOffForThatWindowOnly) {
  QWidget window;
  QWidget other;
  WindowOnTop(&window);
  EXPECT_TRUE(windowManager.IsTopmost(&window));
  WindowOnTop(&window);  // again: stays topmost, and is raised again
  WindowNotOnTop(&window);
  EXPECT_FALSE(windowManager.IsTopmost(&window));
  // A repeated WindowOnTop is passed on to the manager each time, not skipped because the window
  // is already topmost.
  EXPECT_THAT(windowManager.CallsFor(&window), ElementsAre(true, true, false));
  EXPECT_THAT(windowManager.CallsFor(&other), IsEmpty());
  EXPECT_THAT(messageBoxes.shown, IsEmpty());
}

TEST_F(WindowOrderTest, AFailureIsShownWithItsDescription) {
  QWidget window;
  windowManager.failure = QStringLiteral("Ungültiges Fensterhandle.");
  // Both functions take a widget pointer and return nothing, so one loop tries each of them in
  // turn.
  for (auto* call : {&WindowOnTop, &WindowNotOnTop}) {
    messageBoxes.shown.clear();
    call(&window);
    ASSERT_EQ(messageBoxes.shown.size(), 1u);
    const FakeMessageBoxes::Box& box = messageBoxes.Last();
    EXPECT_EQ(box.text, QStringLiteral("Ungültiges Fensterhandle."));
    EXPECT_EQ(box.title, QStringLiteral("Error"));
    EXPECT_EQ(box.buttons, MessageBoxes::Buttons::Ok);
    EXPECT_EQ(box.icon, MessageBoxes::Icon::Exclamation);
  }
  // A failing call still reaches the manager, once for each function, in the loop's order.
  EXPECT_THAT(windowManager.CallsFor(&window), ElementsAre(true, false));
}

TEST_F(WindowOrderTest, AWindowThatIsNotLoadedIsSkippedSilently) {
  for (auto* call : {&WindowOnTop, &WindowNotOnTop}) call(nullptr);
  EXPECT_THAT(windowManager.calls, IsEmpty());
  EXPECT_THAT(messageBoxes.shown, IsEmpty());
}

}  // namespace
}  // namespace vvz
