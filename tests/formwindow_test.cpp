// A form's window on the desktop: showing brings a minimised window back and
// activates it, centring counts the window manager's frame, and tool tips
// show over a window that is not the active one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolTip>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace vvz {
namespace {

// A form that sizes its window to 200 x 100 and puts one label with a tool tip on it. The tool tip
// test points at this label.
class FirstForm final : public Form {
 public:
  explicit FirstForm(FormKey) {}

  // Set when the controls are created and reset once they are destroyed, so the tests only reach
  // the label while it exists.
  Label* hint = nullptr;

 protected:
  void CreateControls(FormWindow* window) override {
    window->resize(200, 100);
    hint = new Label(window, 0, 0, 1500, 750, QStringLiteral("Play"));
    hint->setToolTip(QStringLiteral("Abspielen"));
  }
  void ControlsDestroyed() override { hint = nullptr; }
};

// A second form with no controls. Showing it after FirstForm takes activation away from FirstForm.
class SecondForm final : public Form {
 public:
  explicit SecondForm(FormKey) {}

 protected:
  void CreateControls(FormWindow* window) override { window->resize(100, 100); }
};

class FormWindowTest : public ::testing::Test {
 protected:
  // Hides any tool tip left showing and destroys every form, so the next test gets fresh windows
  // in their first state.
  void TearDown() override {
    QToolTip::hideText();
    Forms::DestroyAll();
  }
  // Activation can arrive after Show returns, so the tests poll this through QTest::qWaitFor
  // instead of checking it once.
  static bool Active(const Form& form) { return QApplication::activeWindow() == form.Window(); }
};

TEST_F(FormWindowTest, ShowingAMinimisedFormBringsItBackInItsFormerStateAndActivatesIt) {
  // Runs the whole sequence twice, once from a normal window and once from a maximised one. The
  // DestroyAll at the end of each pass gives the second pass new forms.
  for (const Qt::WindowStates former : {Qt::WindowStates(Qt::WindowNoState), Qt::WindowStates(Qt::WindowMaximized)}) {
    SCOPED_TRACE(former == Qt::WindowNoState ? "normal" : "maximised");
    FirstForm& form = Forms::Get<FirstForm>();
    SecondForm& other = Forms::Get<SecondForm>();
    form.Show();
    form.Window()->setWindowState(former);
    other.Show();
    // The other form must be active before the minimising, so that the later Show has to win
    // activation back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Active(other); }));
    // Minimised is added to the existing state, not put in its place, so a maximised window keeps
    // its maximised flag. Show must then give back exactly the former state, without the minimised
    // flag.
    form.Window()->setWindowState(form.Window()->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(form.Window()->isMinimized());

    form.Show();
    EXPECT_EQ(form.Window()->windowState(), former);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Active(form); }));
    Forms::DestroyAll();
  }
}

// CentredFrameTopLeft gives the top left of the whole frame. For the title bar case, the frame is
// 202 x 171, so x = (1024 - 202) / 2 = 411 and y = (768 - 171) / 2 = 298 after integer division.
// For the second screen, the frame is 308 x 228, so x = 1024 + 246 and y = 100 + 186.
TEST(CentredFrame, TheWholeFrameStandsInTheMiddle) {
  struct Case {
    const char* what;
    QRect area;
    QSize client;
    QMargins frame;
    QPoint topLeft;
  };
  const Case cases[] = {
      {"a title bar", QRect(0, 0, 1024, 768), {200, 150}, QMargins(1, 20, 1, 1), {411, 298}},
      {"no frame yet known", QRect(0, 0, 1024, 768), {200, 150}, QMargins(), {412, 309}},
      {"a second screen", QRect(1024, 100, 800, 600), {300, 200}, QMargins(4, 24, 4, 4), {1270, 286}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CentredFrameTopLeft(c.area, c.client, c.frame), c.topLeft);
  }
}

// ReachablePlace moves a window only as far as needed to keep its grab area reachable. Vertically
// the whole grab strip stays inside the area, so a 17-pixel strip on a 768-pixel screen stops at y
// = 751. Horizontally at least kReachablePixels of the strip stay inside, or all of it when the
// strip is narrower, so a 40-pixel bar stops at x = 1024 - 40 = 984. When the area is lower than
// the strip, the top edge wins.
TEST(ReachablePlace, TheGrabAreaStaysOnTheScreenAndAWindowMovesNoMoreThanItMust) {
  // A 1024 x 768 screen; on the second one, 800 x 600 to its right, the
  // bottom 40 pixels are a panel's.
  const QRect screen(0, 0, 1024, 768);
  const QRect second(1024, 0, 800, 560);
  // The video window: a frameless 655 x 508 window whose title strip is its
  // top 17 pixels.
  auto video = [](int x, int y) { return std::pair(QRect(x, y, 655, 508), QRect(x, y, 655, 17)); };
  // A dialog: the window manager's title bar is the frame's top 20 pixels.
  auto dialog = [](int x, int y) { return std::pair(QRect(x, y, 300, 200), QRect(x, y, 300, 20)); };
  struct Case {
    const char* what;
    std::pair<QRect, QRect> window;  // frame and grab area
    QRect area;
    QPoint place;
  };
  const Case cases[] = {
      {"on the screen: stays", video(100, 100), screen, {100, 100}},
      {"partly off to the right, the strip reachable: stays", video(900, 100), screen, {900, 100}},
      {"partly off to the left, the strip reachable: stays", video(-600, 100), screen, {-600, 100}},
      {"strip at the bottom edge: stays", video(100, 751), screen, {100, 751}},
      {"strip above the top", video(173, -42), screen, {173, 0}},
      {"strip below the bottom", video(100, 900), screen, {100, 751}},
      {"strip one pixel low", video(100, 752), screen, {100, 751}},
      {"off to the right", video(1000, 100), screen, {1024 - kReachablePixels, 100}},
      {"off to the left", video(-640, 100), screen, {kReachablePixels - 655, 100}},
      {"stored far right and far above", video(6666666, -6666666), screen, {1024 - kReachablePixels, 0}},
      {"at the farthest pixels", video(-16777215, 16777215 - 600), screen, {kReachablePixels - 655, 751}},
      {"a dialog's title bar above the top", dialog(500, -15), screen, {500, 0}},
      {"a title bar narrower than the reach", std::pair(QRect(1100, 50, 40, 30), QRect(1100, 50, 40, 10)), screen,
       {984, 50}},
      {"on the second screen, above its panel", video(1300, 550), second, {1300, 543}},
      {"on the second screen: stays", video(1700, 300), second, {1700, 300}},
      {"an area lower than the grab area: the top wins", video(10, 10), QRect(0, 0, 1024, 10), {10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReachablePlace(c.window.first, c.window.second, c.area), c.place);
  }
}

// The dialog is shown after the panel and must become active. The panel must also be exposed
// before the pointer moves over its label, because the tool tip has to appear over a window that
// is not the active one.
TEST_F(FormWindowTest, ToolTipsShowWhileAnotherWindowIsActive) {
  FirstForm& panel = Forms::Get<FirstForm>();
  SecondForm& dialog = Forms::Get<SecondForm>();
  panel.Show();
  dialog.Show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Active(dialog); }));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.Window()));

  QTest::mouseMove(panel.hint, QPoint(10, 10));
  QTest::mouseMove(panel.hint, QPoint(12, 12));
  EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), "Abspielen");
}

}  // namespace
}  // namespace vvz
