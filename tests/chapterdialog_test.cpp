// The chapter dialog: its window and launchers, the list of chapters and its
// rebuild when the title's chapter count changes, playing a chapter, and the
// disc's chapter menu.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "core/dialogs/chapter.h"
#include "platform/forms/controls.h"
#include "platform/twips.h"
#include "support/dialogchecks.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

// Collects the text of each row from the top down, so comparing with Numbers checks both the
// entries and their order; an empty list gives an empty QStringList.
QStringList Entries(const QListWidget* list) {
  QStringList entries;
  for (int row = 0; row < list->count(); ++row) entries << list->item(row)->text();
  return entries;
}

// Gives the decimal texts from "from" to "to", both included; for example, Numbers(1, 4) is "1",
// "2", "3", "4", and from greater than to gives an empty list.
QStringList Numbers(int from, int to) {
  QStringList numbers;
  for (int n = from; n <= to; ++n) numbers << QString::number(n);
  return numbers;
}

// Titles of 12, 3, 3 and no chapters, and a chapter menu.
SimDiscDescription ManyChapters() {
  SimDiscDescription disc = FilmDisc();
  disc.titles = {EvenChapters(TimeCode{1, 0, 0, 0}, 12), EvenChapters(TimeCode{0, 30, 0, 0}, 3),
                 EvenChapters(TimeCode{0, 20, 0, 0}, 3), EvenChapters(TimeCode{0, 5, 0, 0}, 1)};
  // EvenChapters is asked for one chapter, and clearing its starts afterwards leaves title 4 with
  // a chapter count of 0.
  disc.titles[3].chapterStarts.clear();
  return disc;
}

// Open clicks the first hotspot of the panel and hands back the loaded dialog's controls, so it
// needs a film already shown. The other helpers reach the one dialog instance.
class ChapterDialogTest : public FilmTest {
 protected:
  Chapter::Controls& Open() {
    P().Image8[0]->onClick();
    return Dialog().c();
  }
  // Runs the dialog's timer once by hand, so each count check happens at a point the test chooses
  // rather than on real time.
  void Tick() { Dialog().c().Timer1->Tick(); }
  Chapter& Dialog() { return Chapter::instance(); }
  QListWidget* List() { return Dialog().c().List2; }
};

TEST_F(ChapterDialogTest, TheWindowAndItsControls) {
  PlayFilm();
  Chapter::Controls& k = Open();
  FormWindow* window = Dialog().Window();
  ExpectFixedDialog(window, "Kapitelauswahl", 3030, 2430);
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_TRUE(windowManager.IsTopmost(window));

  // Each rectangle is written as x, y, width and height in twips and converted with ToPixels
  // before it is compared with the Qt geometry.
  EXPECT_EQ(k.List2->geometry(), QRect(ToPixels(120), ToPixels(120), ToPixels(735), ToPixels(2205)));
  EXPECT_EQ(k.KapitelMenü->geometry(), QRect(ToPixels(960), ToPixels(120), ToPixels(1935), ToPixels(495)));
  EXPECT_EQ(k.KapitelMenü->text(), "Kapitelmenü der DVD öffnen");
  EXPECT_EQ(k.Label1->geometry(), QRect(ToPixels(960), ToPixels(720), ToPixels(1935), ToPixels(495)));
  EXPECT_EQ(k.Label1->Caption(), "(nur wenn DVD diese Funktion unterstützt)");
  EXPECT_EQ(k.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_TRUE(k.Label1->alignment().testFlag(Qt::AlignHCenter));
  EXPECT_TRUE(k.Timer1->Enabled());
  EXPECT_EQ(k.Timer1->Interval(), 1);

  // The default film's title has four chapters; with no row current, building the list selects
  // nothing and so plays nothing.
  EXPECT_EQ(Entries(k.List2), Numbers(1, 4));
  EXPECT_EQ(k.List2->currentRow(), -1);
  EXPECT_EQ(Dialog().ChapterCount, 4);
  EXPECT_EQ(Disc().Calls(), QStringList{});  // building the list plays nothing
}

TEST_F(ChapterDialogTest, TheLaunchersOpenItOnlyWhileAFilmIsShown) {
  StartWith();
  std::vector<std::function<void()>> launchers;
  // Copies each hotspot's and each chapter digit's onClick, so every launcher is tried the same
  // way; the assertion below catches a change in how many there are.
  for (Image* hotspot : P().Image8) launchers.push_back(hotspot->onClick);
  for (PictureBox* digit : P().KapitelNummer) launchers.push_back(digit->onClick);
  ASSERT_EQ(launchers.size(), 4u);

  // Before any film plays, no launcher loads the dialog.
  for (auto& launch : launchers) {
    launch();
    EXPECT_FALSE(Dialog().IsLoaded());
  }
  Panel().PlayDVD();
  for (auto& launch : launchers) {
    launch();
    EXPECT_TRUE(Dialog().Visible());
    // Closing unloads the dialog, so each launcher in turn starts from an unloaded dialog.
    Dialog().Window()->close();
    EXPECT_FALSE(Dialog().IsLoaded());
  }
  // A visibility that cannot be read opens it as well.
  Panel().StopDVD();
  Disc().AttachHost(nullptr);
  launchers[0]();
  EXPECT_TRUE(Dialog().Visible());
}

TEST_F(ChapterDialogTest, ShowingTheOpenDialogKeepsItsListAndSelection) {
  PlayFilm();
  Open();
  List()->setCurrentRow(2);
  // Clears the calls made so far, so only the second launch is counted.
  Disc().ClearCalls();
  P().KapitelNummer[1]->onClick();
  EXPECT_EQ(List()->currentRow(), 2);
  EXPECT_EQ(Disc().Calls(), QStringList{});
}

TEST_F(ChapterDialogTest, ChoosingAnEntryPlaysItsChapterAndTheDialogStays) {
  PlayFilm(ManyChapters());
  Open();
  EXPECT_EQ(Entries(List()), Numbers(1, 12));

  // The row index plus one is the chapter: row 9 holds "10" and plays chapter 10.
  List()->setCurrentRow(9);  // "10"
  EXPECT_EQ(Disc().Calls(), QStringList{"PlayChapter(10)"});
  EXPECT_EQ(Disc().CurrentChapter(), 10);
  List()->setCurrentRow(0);
  EXPECT_EQ(Disc().CurrentChapter(), 1);
  EXPECT_TRUE(Dialog().Visible());

  // A refused chapter is skipped without a word.
  Disc().Fail(SimulatedDisc::Member::PlayChapter);
  // Row 4 would play chapter 5, but the disc refuses it, so chapter 1 stays current.
  List()->setCurrentRow(4);
  EXPECT_EQ(Disc().CurrentChapter(), 1);
  EXPECT_TRUE(messageBoxes.shown.empty());
  EXPECT_TRUE(Dialog().Visible());
}

TEST_F(ChapterDialogTest, TheTimerRebuildsTheListOnlyWhenTheCountChanges) {
  PlayFilm(ManyChapters());
  Open();
  ASSERT_EQ(Entries(List()), Numbers(1, 12));

  // Another title with another count: a new list without a selection, and the
  // rebuild plays nothing.
  Disc().PlayAtTimeInTitle(2, "00:00:00:00");
  // Selecting a row plays a chapter; the calls are cleared next so that only the tick's calls are
  // checked.
  List()->setCurrentRow(1);
  Disc().ClearCalls();
  Tick();
  EXPECT_EQ(Entries(List()), Numbers(1, 3));
  EXPECT_EQ(List()->currentRow(), -1);
  EXPECT_EQ(Dialog().ChapterCount, 3);
  EXPECT_EQ(Disc().Calls(), QStringList{});

  // The same count in the next title: the list and its selection stay.
  List()->setCurrentRow(1);
  // Titles 2 and 3 both have three chapters, so the tick finds the same count and rebuilds
  // nothing.
  Disc().PlayAtTimeInTitle(3, "00:00:00:00");
  Tick();
  EXPECT_EQ(List()->currentRow(), 1);

  // A title without chapters empties the list.
  Disc().PlayAtTimeInTitle(4, "00:00:00:00");
  Tick();
  EXPECT_EQ(Entries(List()), QStringList{});
  EXPECT_EQ(Dialog().ChapterCount, 0);

  // The disc taken out: the reads fail and the list keeps its last state.
  Disc().PlayAtTimeInTitle(1, "00:00:00:00");
  // The count goes from 0 to 12 and the list is rebuilt; row 5 is chosen afterwards so the later
  // check can see it kept.
  Tick();
  List()->setCurrentRow(5);
  Disc().Remove();
  Tick();
  EXPECT_EQ(Entries(List()), Numbers(1, 12));
  EXPECT_EQ(List()->currentRow(), 5);
}

TEST_F(ChapterDialogTest, AnUnreadableCountAtLoadLeavesTheListEmptyUntilATickReadsIt) {
  PlayFilm();
  Disc().Fail(SimulatedDisc::Member::GetNumberOfChapters);
  Open();
  EXPECT_EQ(Entries(List()), QStringList{});
  // A failed read at load leaves ChapterCount empty, and a tick whose read still fails changes
  // nothing.
  EXPECT_FALSE(Dialog().ChapterCount.has_value());
  Tick();
  EXPECT_EQ(Entries(List()), QStringList{});

  Disc().Heal(SimulatedDisc::Member::GetNumberOfChapters);
  // Once healed, the read count of 4 differs from the empty count, so the tick rebuilds the list.
  Tick();
  EXPECT_EQ(Entries(List()), Numbers(1, 4));
  EXPECT_EQ(Dialog().ChapterCount, 4);
}

TEST_F(ChapterDialogTest, EveryOpeningBuildsTheListAfresh) {
  PlayFilm();
  Open();
  Dialog().Window()->close();
  ASSERT_FALSE(Dialog().IsLoaded());
  // The dialog is unloaded here, and the title switch leads to two entries on reopening rather
  // than the four kept from before.
  Disc().PlayAtTimeInTitle(2, "00:00:00:00");
  Open();
  EXPECT_EQ(Entries(List()), Numbers(1, 2));
  EXPECT_EQ(Dialog().ChapterCount, 2);
}

TEST_F(ChapterDialogTest, TheChapterMenuClosesTheDialog) {
  PlayFilm();
  Chapter::Controls& k = Open();
  // The timer pointer is taken before the click, because the click unloads the dialog.
  Timer* timer = k.Timer1;
  k.KapitelMenü->click();
  EXPECT_EQ(Disc().Calls(), QStringList{"ShowMenu(7)"});
  EXPECT_EQ(Disc().ShownMenu(), MenuChapter);
  EXPECT_FALSE(Dialog().IsLoaded());
  EXPECT_FALSE(timer->Enabled());
}

TEST_F(ChapterDialogTest, ADiscWithoutAChapterMenuLeavesTheDialogOpenAndSilent) {
  PlayFilm(PlainDisc());
  Chapter::Controls& k = Open();
  // This disc's title has three chapters and no chapter menu; ShowMenu is still called, while the
  // dialog, its timer and the message boxes stay as they were.
  EXPECT_EQ(Entries(k.List2), Numbers(1, 3));
  k.KapitelMenü->click();
  EXPECT_EQ(Disc().Calls(), QStringList{"ShowMenu(7)"});
  EXPECT_TRUE(Dialog().Visible());
  EXPECT_TRUE(k.Timer1->Enabled());
  EXPECT_TRUE(messageBoxes.shown.empty());
}

}  // namespace
}  // namespace vvz
