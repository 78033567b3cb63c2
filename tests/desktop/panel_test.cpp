// The control panel on the real desktop: its place at start, and clicks on
// its hotspots at their pixels.

#include <gtest/gtest.h>

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "desktop/desktop.h"
#include "platform/twips.h"

namespace vvz::desktop {
namespace {

class PanelDesktopTest : public DesktopTest {
 protected:
  // A start after the first run: the panel and the video window.
  void Start() {
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
    StartProgram();
    ASSERT_FALSE(WaitShown(Form2::instance().Window()).isEmpty());
    panelFrame = WaitShown(Panel());
    ASSERT_FALSE(panelFrame.isEmpty());
  }

  QWidget* Panel() { return Form1::instance().Window(); }

  // The centre of a place given in twips on the panel, in panel pixels.
  static QPoint CentreOf(double left, double top, double width, double height) {
    return QPoint(ToPixels(left + width / 2), ToPixels(top + height / 2));
  }

  QRect panelFrame;
};

TEST_F(PanelDesktopTest, StartsCentredOnTheBottomEdgeWithoutAFrame) {
  Start();
  // 1024 x 768 screen, 800 x 135 panel.
  EXPECT_EQ(panelFrame, QRect(112, 633, 800, 135));
  EXPECT_EQ(XGeometry(Panel()), panelFrame);
  Screenshot(QStringLiteral("panel-at-start"));
}

TEST_F(PanelDesktopTest, TheHideHotspotHidesThePanel) {
  Start();
  Click(Panel(), CentreOf(10560, 1560, 1335, 135));
  EXPECT_TRUE(WaitHidden(Panel()));
  EXPECT_TRUE(Form1::instance().IsLoaded());
}

TEST_F(PanelDesktopTest, TheQuitHotspotEndsTheProgramWhileNoFilmIsShown) {
  Start();
  Click(Panel(), CentreOf(11640, 0, 330, 375));
  EXPECT_TRUE(WaitFor([this] { return programEnds == 1; }));
}

}  // namespace
}  // namespace vvz::desktop
