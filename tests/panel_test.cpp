// The control panel's start-up, drag, hiding and homepage.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "core/addresses.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "designs/wellcome.h"
#include "support/windowtest.h"

namespace vvz {
namespace {

// StoreName writes the user name that start-up checks before showing the panel.
class PanelTest : public WindowTest {
 protected:
  void StoreName() { SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, "Anna Muster"); }
  Form1::Controls& Panel() { return Form1::instance().c(); }
};

// All values share the factor 15.0. The 800 by 135 panel is centred and placed on the bottom edge.
// For example, on 1024 by 768, x is (1024 - 800) / 2 = 112 and y is 768 - 135 = 633. A screen only
// 800 wide gives x 0.
TEST(PanelPlace, CentredOnTheBottomEdge) {
  struct Case {
    QSizeF screen;
    QPointF place;
  };
  const Case cases[] = {
      {{1024 * 15.0, 768 * 15.0}, {112 * 15.0, 633 * 15.0}},
      {{1920 * 15.0, 1080 * 15.0}, {560 * 15.0, 945 * 15.0}},
      {{800 * 15.0, 600 * 15.0}, {0, 465 * 15.0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Form1::StartPlace(c.screen), c.place);
}

TEST_F(PanelTest, StartWithANameShowsTheVideoWindowAndTheDesignedPanel) {
  StoreName();
  StartProgram();
  EXPECT_TRUE(Form1::instance().Visible());
  EXPECT_TRUE(Form2::instance().Visible());
  EXPECT_FALSE(Wellcome::instance().IsLoaded());
  EXPECT_EQ(Form1::instance().Window()->size(), QSize(800, 135));
  EXPECT_TRUE(windowManager.IsTopmost(Form1::instance().Window()));
  // The whole progress bar is dark green at start.
  const QImage bar = Panel().Progres->Canvas();
  EXPECT_EQ(bar.pixelColor(0, 0), QColor(0, 101, 0));
  EXPECT_EQ(bar.pixelColor(bar.width() - 1, bar.height() - 1), QColor(0, 101, 0));
  EXPECT_EQ(Panel().Speed->Caption(), "x1");
  EXPECT_FALSE(Panel().Timer1->Enabled());
  EXPECT_TRUE(Panel().MakeTransparent->Enabled());
}

TEST_F(PanelTest, StartWithoutANameShowsTheFirstRunDialogOnly) {
  // Both a missing name (null, nothing stored) and an empty stored name count as no name.
  for (const QString& name : {QString(), QStringLiteral("")}) {
    if (!name.isNull()) SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, name);
    StartProgram();
    EXPECT_TRUE(Wellcome::instance().IsLoaded());
    EXPECT_FALSE(Form2::instance().IsLoaded());
    Forms::DestroyAll();
  }
}

// The caption shows the stored text as it is, even "2.35:1". The indicator uses the 16:9 picture
// only for "16:9". Equal cache keys mean the very same pixmap.
TEST_F(PanelTest, StoredFormatSetsTheCaptionAndTheIndicator) {
  struct Case {
    const char* stored;  // nullptr: not stored
    const char* caption;
    bool shows169;
  };
  const Case cases[] = {{nullptr, "", false}, {"16:9", "16:9", true}, {"4:3", "4:3", false}, {"2.35:1", "2.35:1", false}};
  StoreName();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    if (c.stored) SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, c.stored);
    StartProgram();
    EXPECT_EQ(Panel().BildFormat->Caption(), c.caption);
    const QPixmap expected = c.shows169 ? Panel().Format169->Picture() : Panel().Format43->Picture();
    EXPECT_EQ(Panel().FormatBild->Picture().cacheKey(), expected.cacheKey());
    Forms::DestroyAll();
  }
}

// The program must end once, and the window manager must get no call at all.
TEST_F(PanelTest, ASecondInstanceEndsBeforeAnyWindowShows) {
  StoreName();
  Env().previousInstance = [] { return true; };
  StartProgram();
  EXPECT_EQ(programEnds, 1);
  EXPECT_FALSE(Form2::instance().IsLoaded());
  EXPECT_TRUE(windowManager.calls.empty());
}

TEST_F(PanelTest, HidingLeavesTimersAndPlaybackAlone) {
  StoreName();
  StartProgram();
  Panel().Timer1->SetEnabled(true);
  Panel().Image10->onClick();
  EXPECT_FALSE(Form1::instance().Visible());
  EXPECT_TRUE(Form1::instance().IsLoaded());
  EXPECT_TRUE(Panel().Timer1->Enabled());
}

TEST_F(PanelTest, HomepageOpensThroughTheShellAndReportsNothing) {
  StoreName();
  StartProgram();
  shell.result = false;
  Panel().Image13->onClick();
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0], addresses::kProductHomepage);
  EXPECT_TRUE(messageBoxes.shown.empty());
}

// A right-button drag from a free spot moves the panel by the mouse's offset, here -40 and -20.
// The move goes straight to the window, since the window manager records none.
TEST_F(PanelTest, ADragOnAFreeSpotMovesThePanelWithAnyButton) {
  StoreName();
  StartProgram();
  QWidget* panel = Form1::instance().Window();
  const QPoint before = panel->pos();
  const QPoint grab = panel->mapToGlobal(QPoint(400, 30));
  auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, panel->mapFromGlobal(QPointF(global)), QPointF(global), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &event);
  };
  send(QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(panel->pos(), before);  // a press alone moves nothing
  send(QEvent::MouseMove, grab + QPoint(-40, -20), Qt::NoButton, Qt::RightButton);
  send(QEvent::MouseButtonRelease, grab + QPoint(-40, -20), Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(panel->pos(), before + QPoint(-40, -20));
  EXPECT_TRUE(windowManager.moves.empty());
  // The panel's place is never stored.
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft, QString()), "");
}

}  // namespace
}  // namespace vvz
