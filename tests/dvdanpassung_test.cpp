// The new-disc dialog.

#include <gtest/gtest.h>

#include "library/dvdanpassung.h"
#include "platform/twips.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

// Every test opens the dialog the way the player does, so the state it checks comes from the start
// check and not from a direct Show.
class DVDAnpassungTest : public FilmTest {
 protected:
  // The start check of a new disc opens the dialog.
  void OpenForNewDisc() {
    // The dialog appears only after NextSecond, so the new-disc check runs on the clock tick and
    // not inside PlayDVD.
    StartWith();
    Panel().PlayDVD();
    NextSecond();
    ASSERT_TRUE(Dialog().Visible());
  }
  DVDAnpassung& Dialog() { return DVDAnpassung::instance(); }
  // Both helpers go through the same singleton instance, so D() gives the controls of whatever
  // dialog is loaded at the time.
  DVDAnpassung::Controls& D() { return DVDAnpassung::instance().c(); }
};

TEST_F(DVDAnpassungTest, LayoutAndStartState) {
  OpenForNewDisc();
  QWidget* window = Dialog().Window();
  EXPECT_EQ(window->windowTitle(), "DVD Titel und Themen");
  // The window size is given in twips and converted, while the picture size on the next line is in
  // plain pixels.
  EXPECT_EQ(window->size(), QSize(ToPixels(5985), ToPixels(3720)));
  EXPECT_EQ(Dialog().Window()->Picture().size(), QSize(399, 249));
  struct Place {
    QWidget* control;
    QRect twips;
  };
  // Each entry gives x, y, width and height in twips, and the loop converts each field on its own,
  // so rounding never accumulates into the right or bottom edge.
  const Place places[] = {
      {D().Filmname, {120, 1200, 5655, 375}},    {D().JA, {3960, 2640, 615, 255}},
      {D().NEIN, {4800, 2640, 735, 255}},        {D().OK, {120, 3240, 1695, 375}},
      {D().Abbrechen, {1920, 3240, 1695, 375}},  {D().NichtmehrFragen, {3840, 3120, 2175, 495}},
  };
  for (const auto& p : places) {
    // The class name in the message tells which kind of control failed, and the twips values tell
    // which one.
    EXPECT_EQ(p.control->geometry(), QRect(ToPixels(p.twips.x()), ToPixels(p.twips.y()), ToPixels(p.twips.width()),
                                           ToPixels(p.twips.height())))
        << p.control->metaObject()->className();
  }
  EXPECT_EQ(D().NichtmehrFragen->text(), "Für diese DVD nicht mehr Fragen (abbrechen)");
  EXPECT_EQ(D().Filmname->text(), "");
  EXPECT_TRUE(D().JA->isChecked());
  EXPECT_FALSE(D().NichtmehrFragen->isChecked());
  EXPECT_TRUE(windowManager.IsTopmost(window));
  // Tab order: title, Ja, Nein, OK, Abbrechen, the box.
  EXPECT_EQ(D().Filmname->nextInFocusChain(), D().JA);
  EXPECT_EQ(D().OK->nextInFocusChain(), D().Abbrechen);
  EXPECT_EQ(D().Abbrechen->nextInFocusChain(), D().NichtmehrFragen);
}

TEST_F(DVDAnpassungTest, OkStoresTitleThemeChoiceAndFirstStatistics) {
  for (bool ja : {true, false}) {
    SCOPED_TRACE(ja ? "Ja" : "Nein");
    OpenForNewDisc();
    // Minutes counted while the dialog was open are overwritten.
    Store(reg::kRunningTime, "5");
    Store(reg::kPlayingCount, "9");
    D().Filmname->setText("Der Film");
    (ja ? D().JA : D().NEIN)->setChecked(true);
    // The fixed clock makes the last-view value predictable: it is stored as day, month and
    // two-digit year with dots.
    clock.Set(QDate(2024, 7, 8), QTime(12, 0, 0));
    // Clearing first leaves only OK's calls, and exactly one call on the video window, with true,
    // is expected.
    windowManager.calls.clear();
    D().OK->click();
    EXPECT_EQ(Stored(reg::kFilmTitle), "Der Film");
    EXPECT_EQ(Stored(reg::kThemenDesktop), ja ? "1" : "0");
    EXPECT_EQ(Stored(reg::kRunningTime), "0");
    EXPECT_EQ(Stored(reg::kLastView), "08.07.24");
    EXPECT_EQ(Stored(reg::kPlayingCount), "1");
    EXPECT_FALSE(Exists(reg::kDontAskAgain));
    EXPECT_EQ(windowManager.CallsFor(Video().Window()), std::vector<bool>{true});
    EXPECT_FALSE(Dialog().IsLoaded());
    Forms::DestroyAll();
    // Deleting the disc's record lets the second pass meet a new disc again.
    DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId));
  }
}

TEST_F(DVDAnpassungTest, OkWithAnEmptyTitleLeavesTheDiscNewForTheNextCheck) {
  OpenForNewDisc();
  D().OK->click();
  // An empty title is still written, yet the next check treats the disc as new and does not count
  // a second play.
  EXPECT_TRUE(Exists(reg::kFilmTitle));
  EXPECT_EQ(Stored(reg::kPlayingCount), "1");
  Panel().PlayDVD();
  NextSecond();
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_EQ(Stored(reg::kPlayingCount), "1");
}

TEST_F(DVDAnpassungTest, TheBoxWritesAndDeletesDontAskAgainAtEachClick) {
  OpenForNewDisc();
  // Each click writes or deletes the key at once, so three clicks leave it ticked and stored.
  D().NichtmehrFragen->click();
  EXPECT_EQ(Stored(reg::kDontAskAgain), "yes");
  D().NichtmehrFragen->click();
  EXPECT_FALSE(Exists(reg::kDontAskAgain));
  D().NichtmehrFragen->click();
  windowManager.calls.clear();
  D().Abbrechen->click();
  // Abbrechen stores nothing but keeps what the box wrote.
  EXPECT_EQ(Stored(reg::kDontAskAgain), "yes");
  EXPECT_FALSE(Exists(reg::kFilmTitle));
  EXPECT_FALSE(Exists(reg::kPlayingCount));
  EXPECT_EQ(windowManager.CallsFor(Video().Window()), std::vector<bool>{true});
  EXPECT_FALSE(Dialog().IsLoaded());
  // From now on the disc counts as known without a title.
  Panel().PlayDVD();
  NextSecond();
  EXPECT_FALSE(Dialog().IsLoaded());
  EXPECT_EQ(Stored(reg::kPlayingCount), "1");
}

TEST_F(DVDAnpassungTest, TickedBoxAndOkStoreBoth) {
  OpenForNewDisc();
  D().Filmname->setText("Der Film");
  D().NichtmehrFragen->click();
  D().OK->click();
  EXPECT_EQ(Stored(reg::kFilmTitle), "Der Film");
  EXPECT_EQ(Stored(reg::kDontAskAgain), "yes");
}

TEST_F(DVDAnpassungTest, ACheckWhileTheDialogIsOpenShowsItAgainWithWhatWasTyped) {
  OpenForNewDisc();
  D().Filmname->setText("Der F");
  // Hiding keeps the loaded instance, so the next check shows the same controls with the
  // half-typed title.
  Dialog().Hide();
  Panel().PlayDVD();
  NextSecond();
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_EQ(D().Filmname->text(), "Der F");
}

TEST_F(DVDAnpassungTest, AbbrechenAndAWindowManagersCloseLeaveTheDiscNew) {
  OpenForNewDisc();
  // Abbrechen, then the close button that a window manager offers anyway.
  for (const bool byWindowManager : {false, true}) {
    SCOPED_TRACE(byWindowManager ? "close" : "Abbrechen");
    D().Filmname->setText("Der Film");
    if (byWindowManager) {
      Dialog().Window()->close();
    } else {
      D().Abbrechen->click();
    }
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_FALSE(Exists(reg::kFilmTitle));
    Panel().PlayDVD();
    NextSecond();
    ASSERT_TRUE(Dialog().Visible());
    EXPECT_EQ(D().Filmname->text(), "");  // a fresh load
  }
}

}  // namespace
}  // namespace vvz
