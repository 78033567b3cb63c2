// The about box: one picture, and a hotspot that writes a mail to the
// feedback address with the program's title as the subject.

#include "designs/aboutvuredivoz.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "core/addresses.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "platform/forms/controls.h"
#include "support/windowtest.h"

namespace vvz {
namespace {

// Adds nothing to WindowTest, so each test gets that fixture's setup.
class AboutTest : public WindowTest {};

TEST_F(AboutTest, NothingOpensItAndItIsOnePictureWithAHotspot) {
  // A stored user name is written before the start, yet the about box must still not be loaded
  // afterwards.
  SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
  StartProgram();
  EXPECT_FALSE(AboutVUREdivoz::instance().IsLoaded());

  AboutVUREdivoz::instance().Show();
  FormWindow* window = AboutVUREdivoz::instance().Window();
  EXPECT_EQ(window->windowTitle(), "Programm Info");
  EXPECT_EQ(window->size(), QSize(463, 445));
  // The picture is exactly the window's size, 463 by 445, so it covers the whole box.
  EXPECT_EQ(window->Picture().size(), QSize(463, 445));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(windowManager.IsTopmost(window));
  Image* hotspot = AboutVUREdivoz::instance().c().Image2;
  // The hotspot is a strip 401 wide and 17 high, from y 400 to 416, inside the 445-high window.
  EXPECT_EQ(hotspot->geometry(), QRect(8, 400, 401, 17));
  EXPECT_EQ(hotspot->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(AboutTest, TheHotspotOpensAMailToTheFeedbackAddress) {
  AboutVUREdivoz::instance().Show();
  // The shell reports failure here, and the click must still leave the message boxes empty.
  shell.result = false;  // not even a failing shell shows anything
  AboutVUREdivoz::instance().c().Image2->onClick();
  ASSERT_EQ(shell.opened.size(), 1u);
  const QString link = shell.opened[0];
  // The space in the subject is percent-encoded as %20; the strict parse below confirms it decodes
  // back to the plain title.
  EXPECT_EQ(link, "mailto:" + addresses::kFeedbackMailAddress + "?subject=Vevizevi%20RAR%20Avarud");
  const QUrl url(link, QUrl::StrictMode);
  ASSERT_TRUE(url.isValid());
  EXPECT_EQ(url.scheme(), "mailto");
  EXPECT_EQ(url.path(), addresses::kFeedbackMailAddress);
  EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), "Vevizevi RAR Avarud");
  EXPECT_TRUE(messageBoxes.shown.empty());
  // The click leaves the about box open.
  EXPECT_TRUE(AboutVUREdivoz::instance().Visible());
}

}  // namespace
}  // namespace vvz
