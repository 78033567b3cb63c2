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

class FirstForm final : public Form {
 public:
  explicit FirstForm(FormKey) {}

  Label* hint = nullptr;

 protected:
  void CreateControls(FormWindow* window) override {
    window->resize(200, 100);
    hint = new Label(window, 0, 0, 1500, 750, QStringLiteral("Play"));
    hint->setToolTip(QStringLiteral("Abspielen"));
  }
  void ControlsDestroyed() override { hint = nullptr; }
};

class SecondForm final : public Form {
 public:
  explicit SecondForm(FormKey) {}

 protected:
  void CreateControls(FormWindow* window) override { window->resize(100, 100); }
};

class FormWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    QToolTip::hideText();
    Forms::DestroyAll();
  }
  static bool Active(const Form& form) { return QApplication::activeWindow() == form.Window(); }
};

TEST_F(FormWindowTest, ShowingAMinimisedFormBringsItBackInItsFormerStateAndActivatesIt) {
  for (const Qt::WindowStates former : {Qt::WindowStates(Qt::WindowNoState), Qt::WindowStates(Qt::WindowMaximized)}) {
    SCOPED_TRACE(former == Qt::WindowNoState ? "normal" : "maximised");
    FirstForm& form = Forms::Get<FirstForm>();
    SecondForm& other = Forms::Get<SecondForm>();
    form.Show();
    form.Window()->setWindowState(former);
    other.Show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Active(other); }));
    form.Window()->setWindowState(form.Window()->windowState() | Qt::WindowMinimized);
    ASSERT_TRUE(form.Window()->isMinimized());

    form.Show();
    EXPECT_EQ(form.Window()->windowState(), former);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Active(form); }));
    Forms::DestroyAll();
  }
}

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
