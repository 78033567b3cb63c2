// The language dialog: the rows of its stream lists, its window and
// launchers, choosing streams, subtitles off, the disc's menus, the lists
// following the stream counts, and closing.

#include "core/dialogs/languageopt.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <map>

#include "core/store/layout.h"
#include "platform/twips.h"
#include "support/dialogchecks.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

using Member = SimulatedDisc::Member;

// Collects each row's text in row order, so a whole list compares with one expectation; an empty
// list gives an empty QStringList.
QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
  return rows;
}

// The cases expect every stream index from 0 up to and including the count to be asked, a failed
// answer to be asked once more, and an exact "Arabisch" to become "Englisch". For example, with
// count 3 streams 0, 1 and 2 answer once, stream 3 fails twice, so asked is {0, 1, 2, 3, 3} and
// the rows are Deutsch, Englisch, Englisch. No count asks nothing at all.
TEST(StreamRowsTest, OneRowPerReadableNameAskedUpToTheCountIncluded) {
  using Answers = std::map<int, std::deque<std::optional<QString>>>;
  // An empty answer placed in a queue makes that one query fail while a later query of the same
  // stream still succeeds.
  const std::optional<QString> fails;
  // count nullopt stands for an unreadable count; asked is the exact order of stream indices
  // queried, repeats included.
  struct Case {
    const char* what;
    std::optional<int> count;
    Answers answers;  // per stream, one answer per query; none left: fails
    QStringList rows;
    std::vector<int> asked;
  };
  const Case cases[] = {
      {"no count", std::nullopt, {}, {}, {}},
      {"no streams", 0, {}, {}, {0, 0}},
      {"three streams",
       3,
       {{0, {"Deutsch"}}, {1, {"Englisch"}}, {2, {"Arabisch"}}},
       {"Deutsch", "Englisch", "Englisch"},
       {0, 1, 2, 3, 3}},
      {"only the exact name is replaced", 2, {{0, {"arabisch"}}, {1, {"Arabisch "}}}, {"arabisch", "Arabisch "}, {0, 1, 2, 2}},
      {"an unreadable name leaves no row", 3, {{0, {"Deutsch"}}, {2, {"Arabisch"}}}, {"Deutsch", "Englisch"}, {0, 1, 1, 2, 3, 3}},
      {"a second answer is taken as it is", 2, {{0, {fails, "Arabisch"}}, {1, {"Deutsch"}}}, {"Arabisch", "Deutsch"}, {0, 0, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copied because the lambda pops answers and each case is const.
    Answers answers = c.answers;
    std::vector<int> asked;
    // Every query is logged, then takes the front answer. A stream without answers yields nullopt,
    // because operator[] inserts an empty queue for it.
    const QStringList rows = StreamRows(c.count, [&](int stream) -> std::optional<QString> {
      asked.push_back(stream);
      auto& queue = answers[stream];
      if (queue.empty()) return std::nullopt;
      auto answer = queue.front();
      queue.pop_front();
      return answer;
    });
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(asked, c.asked);
  }
}

// Open goes through the panel's first Image19 launcher and returns the live controls. D returns
// them without opening, and Tick fires the dialog's timer once. The later tests drive the periodic
// refresh through Tick: enabling SubOff and rebuilding the lists.
class LanguageOptTest : public FilmTest {
 protected:
  // A known film that plays: DVD1 is visible.
  void Film(const SimDiscDescription& disc = FilmDisc()) {
    StartWith(disc);
    MakeKnown();
    Panel().PlayDVD();
  }
  LanguageOpt& Dialog() { return LanguageOpt::instance(); }
  LanguageOpt::Controls& Open() {
    P().Image19[0]->onClick();
    EXPECT_TRUE(Dialog().IsLoaded());
    return Dialog().c();
  }
  LanguageOpt::Controls& D() { return Dialog().c(); }
  void Tick() { D().Timer1->Tick(); }
};

// The frames are the lists' parent group boxes. Every geometry here is in pixels relative to the
// parent widget.
TEST_F(LanguageOptTest, TheWindowAndItsControls) {
  Film();
  LanguageOpt::Controls& k = Open();
  FormWindow* window = Dialog().Window();
  ExpectFixedDialog(window, "Sprachauswahl", 4215, 3135);
  EXPECT_FALSE(window->windowIcon().isNull());
  EXPECT_TRUE(windowManager.IsTopmost(window));

  // Gives null when the parent is not a QGroupBox, so the ASSERT stops before title() is called on
  // it.
  auto frameOf = [](QWidget* list) { return qobject_cast<QGroupBox*>(list->parentWidget()); };
  ASSERT_TRUE(frameOf(k.List1) && frameOf(k.List3));
  EXPECT_EQ(frameOf(k.List1)->title(), "Film Sprache");
  EXPECT_EQ(frameOf(k.List1)->geometry(), QRect(8, 8, 129, 121));
  EXPECT_EQ(frameOf(k.List3)->title(), "Untertitelsprache");
  EXPECT_EQ(frameOf(k.List3)->geometry(), QRect(144, 8, 129, 121));
  EXPECT_EQ(k.List1->geometry(), QRect(8, 16, 113, 95));
  EXPECT_EQ(k.List3->geometry(), QRect(8, 16, 113, 95));
  EXPECT_EQ(k.ShowLanguageMenue->text(), "Sprachauswahlmenü der DVD öffnen");
  EXPECT_EQ(k.ShowLanguageMenue->geometry(), QRect(8, 136, 129, 33));
  EXPECT_EQ(k.ShowSubpictureMenue->text(), "Untertitelauswahlmenü der DVD öffnen");
  EXPECT_EQ(k.ShowSubpictureMenue->geometry(), QRect(144, 136, 129, 33));
  EXPECT_EQ(k.Label1->Caption(), "Menüs nicht von allen DVDs unterstützt!");
  EXPECT_EQ(k.Label1->geometry(), QRect(8, 176, 129, 41));
  EXPECT_EQ(k.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_TRUE(k.Label1->alignment().testFlag(Qt::AlignHCenter));
  EXPECT_FALSE(k.Label1->autoFillBackground());
  EXPECT_EQ(k.SubOff->text(), "Untertitel aus");
  EXPECT_EQ(k.SubOff->geometry(), QRect(144, 176, 129, 25));
  EXPECT_TRUE(k.Timer1->Enabled());
}

// Each launcher is clicked twice: before PlayDVD it must load nothing, after it the dialog must be
// visible. StartWith and DestroyAll put every launcher on the same unloaded start.
TEST_F(LanguageOptTest, TheLaunchersOpenTheDialogOnlyWhileAFilmIsShown) {
  struct Launcher {
    const char* name;
    std::function<void(Form1&)> click;
  };
  const Launcher launchers[] = {
      {"Image19(0)", [](Form1& panel) { panel.c().Image19[0]->onClick(); }},
      {"Image19(1)", [](Form1& panel) { panel.c().Image19[1]->onClick(); }},
      {"Language", [](Form1& panel) { panel.c().Language->onClick(); }},
      {"SubLanguage", [](Form1& panel) { panel.c().SubLanguage->onClick(); }},
  };
  for (const Launcher& launcher : launchers) {
    SCOPED_TRACE(launcher.name);
    StartWith();
    launcher.click(Panel());
    EXPECT_FALSE(Dialog().IsLoaded());
    Panel().PlayDVD();
    launcher.click(Panel());
    EXPECT_TRUE(Dialog().Visible());
    Forms::DestroyAll();
  }
}

// The point lies on both Subs and Image19[1]. childAt returns the topmost visible child, so Subs
// must sit above the hotspot and give way to it when hidden.
TEST_F(LanguageOptTest, TheSubtitleHotspotTakesTheSubtitleLineWhileItIsShown) {
  Film();
  FormWindow* panel = Panel().Window();
  const QPoint onTheLine(ToPixels(8400 + 60), ToPixels(1560 + 60));
  P().Subs->show();
  EXPECT_EQ(panel->childAt(onTheLine), P().Subs);
  P().Subs->hide();
  EXPECT_EQ(panel->childAt(onTheLine), P().Image19[1]);
}

// A second launch must neither rebuild the lists nor touch the disc, so the earlier rows and
// selections survive.
TEST_F(LanguageOptTest, AnOpenDialogIsBroughtForwardWithItsRowsAndSelection) {
  Film();
  LanguageOpt::Controls& k = Open();
  k.List1->setCurrentRow(1);
  k.List3->setCurrentRow(0);
  Disc().ClearCalls();
  P().Language->onClick();
  EXPECT_EQ(Rows(D().List1), (QStringList{"Deutsch", "Englisch", "Englisch"}));
  EXPECT_EQ(D().List1->currentRow(), 1);
  EXPECT_EQ(D().List3->currentRow(), 0);
  EXPECT_TRUE(Disc().Calls().isEmpty());
}

// The unreadable case gives stream 1 a null name. The rows then follow StreamRows: stream 0
// Deutsch, stream 1 no row, stream 2 Arabisch shown as Englisch.
TEST_F(LanguageOptTest, TheListsShowTheStreamsAndSelectNone) {
  SimDiscDescription unreadable = FilmDisc();
  unreadable.audioLanguages = {QStringLiteral("Deutsch"), QString(), QStringLiteral("Arabisch")};
  struct Case {
    const char* what;
    SimDiscDescription disc;
    QStringList audio;
    QStringList subtitles;
  };
  const Case cases[] = {
      {"film", FilmDisc(), {"Deutsch", "Englisch", "Englisch"}, {"Deutsch"}},
      {"no subtitles", PlainDisc(), {"Englisch"}, {}},
      {"a name that cannot be read", unreadable, {"Deutsch", "Englisch"}, {"Deutsch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Film(c.disc);
    Disc().SetCurrentAudioStream(0);  // a stream plays; no row shows it
    Disc().ClearCalls();
    LanguageOpt::Controls& k = Open();
    EXPECT_EQ(Rows(k.List1), c.audio);
    EXPECT_EQ(Rows(k.List3), c.subtitles);
    EXPECT_EQ(k.List1->currentRow(), -1);
    EXPECT_EQ(k.List3->currentRow(), -1);
    // The simulated disc records no call while the dialog loads, so loading changes nothing on the
    // player.
    EXPECT_TRUE(Disc().Calls().isEmpty());
    Forms::DestroyAll();
  }
}

// The stored Sprache and the first second of play switch the automatic language search on. The
// test then proves that choosing a row switches it off.
TEST_F(LanguageOptTest, ChoosingAnAudioStreamStopsTheAutomaticLanguageForGood) {
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache, QStringLiteral("Deutsch"));
  Film();
  NextSecond();  // the start check of the known disc starts the search
  ASSERT_TRUE(P().AutoLanguage->Enabled());
  LanguageOpt::Controls& k = Open();

  // The user's click on the third row.
  const QRect row = k.List1->visualItemRect(k.List1->item(2));
  // A real mouse click through the viewport, so the list's own click path runs and not only
  // setCurrentRow.
  QTest::mouseClick(k.List1->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_FALSE(P().AutoLanguage->Enabled());
  EXPECT_EQ(Disc().CurrentAudioStream(), 2);

  // A stream the player refuses: the search is stopped all the same.
  P().AutoLanguage->SetEnabled(true);
  Disc().Fail(Member::SetCurrentAudioStream);
  k.List1->setCurrentRow(1);
  EXPECT_FALSE(P().AutoLanguage->Enabled());
  EXPECT_EQ(Disc().CurrentAudioStream(), 2);
}

// Two subtitle streams are needed so that row 1 differs from the stream chosen later.
TEST_F(LanguageOptTest, ChoosingASubtitleTurnsSubtitlesOnAndShowsTheHotspot) {
  SimDiscDescription disc = FilmDisc();
  disc.subtitleLanguages = {QStringLiteral("Deutsch"), QStringLiteral("Englisch")};
  Film(disc);
  P().Subs->hide();
  LanguageOpt::Controls& k = Open();
  EXPECT_FALSE(k.SubOff->isEnabled());  // subtitles are off

  Disc().ClearCalls();
  k.List3->setCurrentRow(1);
  // The stream is chosen before subtitles are switched on, in this order. SubOff waits for the
  // next tick to become enabled.
  EXPECT_EQ(Disc().Calls(), (QStringList{"SetCurrentSubpictureStream(1)", "SetSubpictureOn(true)"}));
  EXPECT_FALSE(P().Subs->isHidden());
  EXPECT_FALSE(k.SubOff->isEnabled());
  Tick();
  EXPECT_TRUE(k.SubOff->isEnabled());

  // A stream the player refuses: subtitles still come on with the old one.
  k.SubOff->click();
  P().Subs->hide();
  Disc().Fail(Member::SetCurrentSubpictureStream);
  k.List3->setCurrentRow(0);
  EXPECT_EQ(Disc().CurrentSubpictureStream(), 1);
  EXPECT_EQ(Disc().SubpictureOn(), true);
  EXPECT_FALSE(P().Subs->isHidden());
}

// The three parts all end with the button disabled. In the middle part the panel turns subtitles
// off between ticks, and the button stays enabled until pressed.
TEST_F(LanguageOptTest, SubtitlesOffDisablesTheButtonWhichOnlyTheTickEnables) {
  Film();
  Disc().SetSubpictureOn(true);
  LanguageOpt::Controls& k = Open();
  EXPECT_TRUE(k.SubOff->isEnabled());
  k.SubOff->click();
  EXPECT_EQ(Disc().SubpictureOn(), false);
  EXPECT_FALSE(k.SubOff->isEnabled());

  // Turned off on the panel while the dialog is open: the button stays
  // enabled, and pressing it leaves subtitles off.
  Disc().SetSubpictureOn(true);
  Tick();
  Panel().Subs_Click();
  Tick();
  EXPECT_TRUE(k.SubOff->isEnabled());
  k.SubOff->click();
  EXPECT_EQ(Disc().SubpictureOn(), false);
  EXPECT_FALSE(k.SubOff->isEnabled());

  // A player that refuses: the button is disabled all the same.
  Disc().SetSubpictureOn(true);
  Tick();
  Disc().Fail(Member::SetSubpictureOn);
  k.SubOff->click();
  EXPECT_EQ(Disc().SubpictureOn(), true);
  EXPECT_FALSE(k.SubOff->isEnabled());
}

// The subtitle state cannot be read while loading, so SubOff starts disabled; the tick enables it
// even though the read still fails.
TEST_F(LanguageOptTest, AnUnreadableSubtitleStateDisablesAtLoadAndEnablesAtTheTick) {
  Film();
  Disc().SetSubpictureOn(true);
  Disc().Fail(Member::SubpictureOn);
  LanguageOpt::Controls& k = Open();
  EXPECT_FALSE(k.SubOff->isEnabled());
  Tick();
  EXPECT_TRUE(k.SubOff->isEnabled());
}

// Title 2 changes only the audio count. List1 is rebuilt and loses its selection, while List3
// keeps row 0.
TEST_F(LanguageOptTest, AListIsRebuiltOnlyWhenItsOwnCountChanges) {
  Film();
  LanguageOpt::Controls& k = Open();
  k.List1->setCurrentRow(1);
  k.List3->setCurrentRow(0);
  Tick();
  EXPECT_EQ(k.List1->currentRow(), 1);  // an unchanged count keeps the selection

  // Title 2 has one audio stream and the same subtitles.
  Disc().PlayAtTimeInTitle(2, QStringLiteral("00:00:00:00"));
  Disc().ClearCalls();
  Tick();
  EXPECT_EQ(Rows(k.List1), QStringList{"Deutsch"});
  EXPECT_EQ(k.List1->currentRow(), -1);
  EXPECT_EQ(Dialog().AudioStreamCount, 1);
  EXPECT_EQ(Rows(k.List3), QStringList{"Deutsch"});
  EXPECT_EQ(k.List3->currentRow(), 0);
  EXPECT_TRUE(Disc().Calls().isEmpty());  // a rebuild selects nothing

  Disc().PlayAtTimeInTitle(1, QStringLiteral("00:00:00:00"));
  Tick();
  EXPECT_EQ(Rows(k.List1), (QStringList{"Deutsch", "Englisch", "Englisch"}));
}

// At load an unreadable count empties the list and is remembered as 0. On a tick it empties the
// list but keeps the old count. After healing, audio still reads 3, equal to the remembered 3, so
// List1 stays empty.
TEST_F(LanguageOptTest, AnUnreadableCountEmptiesTheListAndKeepsTheRememberedCount) {
  Film();
  Disc().Fail(Member::SubpictureStreamsAvailable);
  LanguageOpt::Controls& k = Open();
  EXPECT_TRUE(Rows(k.List3).isEmpty());
  EXPECT_EQ(Dialog().SubpictureStreamCount, 0);
  EXPECT_EQ(Dialog().AudioStreamCount, 3);

  Disc().Fail(Member::AudioStreamsAvailable);
  Tick();
  EXPECT_TRUE(Rows(k.List1).isEmpty());
  // The tick's failure left the count remembered at load in place.
  EXPECT_EQ(Dialog().AudioStreamCount, 3);

  // Readable again with the count remembered: the list waits for a change.
  Disc().HealAll();
  Tick();
  EXPECT_TRUE(Rows(k.List1).isEmpty());
  EXPECT_EQ(Rows(k.List3), QStringList{"Deutsch"});  // 1 differs from the 0 it kept
}

// With the film disc the menu opens and the dialog unloads. With PlainDisc the ShowMenu call is
// still made, yet the dialog stays and no message box appears.
TEST_F(LanguageOptTest, TheMenuButtonsOpenTheDiscsMenuAndClose) {
  struct Case {
    const char* what;
    std::function<QPushButton*(LanguageOpt::Controls&)> button;
    int menu;
  };
  const Case cases[] = {
      {"audio", [](LanguageOpt::Controls& k) { return k.ShowLanguageMenue; }, MenuAudio},
      {"subtitles", [](LanguageOpt::Controls& k) { return k.ShowSubpictureMenue; }, MenuSubtitle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Film();
    // Open builds the dialog afresh each round, so the button is picked from the controls it
    // returns.
    c.button(Open())->click();
    EXPECT_EQ(Disc().ShownMenu(), c.menu);
    EXPECT_FALSE(Dialog().IsLoaded());
    Forms::DestroyAll();

    // A disc without the menu: the dialog stays, and nothing is said.
    Film(PlainDisc());
    c.button(Open())->click();
    EXPECT_TRUE(Disc().Calls().contains(QStringLiteral("ShowMenu(%1)").arg(c.menu)));
    EXPECT_TRUE(Dialog().Visible());
    EXPECT_TRUE(messageBoxes.shown.empty());
    Forms::DestroyAll();
  }
}

// Closing unloads the dialog but keeps AudioStreamCount at 3. The next opening reads the new count
// of 1 and builds one unselected row, with no rebuild waiting on a count change.
TEST_F(LanguageOptTest, ClosingUnloadsAndTheNextOpeningBuildsAfresh) {
  Film();
  Open();
  D().List1->setCurrentRow(1);
  Dialog().Window()->close();
  EXPECT_FALSE(Dialog().IsLoaded());
  EXPECT_EQ(Dialog().AudioStreamCount, 3);

  Disc().PlayAtTimeInTitle(2, QStringLiteral("00:00:00:00"));
  LanguageOpt::Controls& k = Open();
  EXPECT_EQ(Rows(k.List1), QStringList{"Deutsch"});
  EXPECT_EQ(k.List1->currentRow(), -1);
  EXPECT_EQ(Dialog().AudioStreamCount, 1);
}

}  // namespace
}  // namespace vvz
