// The film library window: the list of titled records, the statistics of the
// chosen film, renaming, the theme flag, deleting the bookmark and the whole
// record, and the ways out of the window.

#include "library/filme.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "library/dvddatenbank.h"
#include "platform/forms/controls.h"
#include "platform/twips.h"
#include "support/designfolder.h"
#include "support/filmtest.h"
#include "support/recordingstore.h"
#include "support/storedump.h"

namespace vvz {
namespace {

// Collects the row texts from top to bottom, so a comparison checks the order and any repeated
// titles as well as which titles are listed.
QStringList Rows(const QListWidget* list) {
  QStringList rows;
  for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
  return rows;
}

// Rounds each of the four twips numbers to pixels on its own, so the expected width is
// ToPixels(width) and not the distance between two rounded edges.
QRect Pixels(double left, double top, double width, double height) {
  return QRect(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}

// Two-digit years below 30 become 20xx and those of 30 or more become 19xx: "01.01.29" gives 2029
// and "01.01.30" gives 1930. Day and month are padded to two digits, and four-digit years are
// taken as they are. Empty text, words and impossible dates such as 31 February give no caption.
TEST(FilmeCaptions, LastViewIsReadAsADateOfTheLocale) {
  const QLocale german(QLocale::German, QLocale::Germany);
  struct Case {
    const char* stored;
    std::optional<QString> caption;
  };
  const Case cases[] = {
      {"05.03.00", "05. 03. 2000"},  // as the program writes it
      {"08.07.24", "08. 07. 2024"},  {"31.12.99", "31. 12. 1999"}, {"01.01.30", "01. 01. 1930"},
      {"01.01.29", "01. 01. 2029"},  {"5.3.2000", "05. 03. 2000"}, {"15.11.1987", "15. 11. 1987"},
      {"", std::nullopt},            {"kein Datum", std::nullopt}, {"31.02.24", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastViewCaption(QString::fromUtf8(c.stored), german), c.caption) << c.stored;
  }
}

// The share is the disc's minutes over all minutes, rounded to the nearest whole percent with
// halves going up: 1 of 8 is 12.5 and shows 13 %, and 12 of 37 is 32.4 and shows 32 %. It has no
// cap, so 10 of 5 gives 200 %. A leading number is read from the disc text ("5 Min." counts as 5),
// and a text with no number counts as 0. An empty disc text, or a total that is empty, zero or not
// a number, gives "Nicht errechenbar!".
TEST(FilmeCaptions, ShareOfAllMinutes) {
  const QString none = QStringLiteral("Nicht errechenbar!");
  struct Case {
    const char* disc;
    const char* all;
    QString caption;
  };
  const Case cases[] = {
      {"1", "8", "13 %"},     {"12", "37", "32 %"},   {"1", "200", "1 %"},  // a half goes up
      {"0", "5", "0 %"},      {"10", "5", "200 %"},   {"5 Min.", "10", "50 %"},
      {"abc", "10", "0 %"},   {"", "8", none},        {"1", "", none},
      {"3", "0", none},       {"3", "xyz", none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShareCaption(QString::fromUtf8(c.disc), QString::fromUtf8(c.all)), c.caption)
        << c.disc << " of " << c.all;
  }
}

// Each test starts from FilmTest's setup followed by StartWith, and reaches the window through the
// panel as a user would.
class FilmeTest : public FilmTest {
 protected:
  void SetUp() override {
    FilmTest::SetUp();
    StartWith();
  }

  // A titled record.
  void Film(const QString& id, const QString& title) { Store(reg::kFilmTitle, title, id); }
  // Writes the library-wide running time on the kDVDs key itself. This is the total that each
  // record's own running time is divided by, and it lies outside any record.
  void StoreTotal(const QString& minutes) {
    SaveRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, minutes);
  }
  // Asks only whether the record's key opens, whatever values it holds or lacks.
  bool RecordExists(const QString& id) { return store->OpenKey(reg::DVDRecord(id)).has_value(); }

  // Opens the window from the panel.
  Filme::Controls& Open() {
    // Clicks the panel's Image16 launcher, then hands back the controls of the one Filme instance.
    Panel().c().Image16->onClick();
    return Filme::instance().c();
  }
  Filme::Controls& F() { return Filme::instance().c(); }
  // A click on the row with this text (the first of equal ones).
  void ClickRow(const QString& title, int skip = 0) {
    // Picks the skip-th of the rows whose text matches exactly and makes it current; the window
    // treats a change of the current row as a click on that row.
    const QList<QListWidgetItem*> found = F().FilmTitel->findItems(title, Qt::MatchExactly);
    ASSERT_GT(found.size(), skip) << title.toStdString();
    F().FilmTitel->setCurrentItem(found[skip]);
  }
  // The two panes share one place in the window (3240, 0, 3255 x 5415 twips), so the details count
  // as shown only when the film pane is up and the start pane is hidden.
  bool DetailsShown() { return !F().FilmBox->isHidden() && F().StartBox->isHidden(); }
};

TEST_F(FilmeTest, TheLauncherOpensTheWindowInItsStartState) {
  Film("1001", "Alien");
  Filme::Controls& k = Open();
  FormWindow* window = Filme::instance().Window();
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Meine Filme");
  EXPECT_EQ(window->size(), QSize(ToPixels(6480), ToPixels(5415)));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(windowManager.IsTopmost(window));

  struct Place {
    QWidget* control;
    QRect twips;
  };
  // Qt's geometry() is relative to each control's parent, so these are places within the frames
  // and panes, not within the window. Both OK buttons share one place: OK[1] belongs to the start
  // pane and OK[0] to the details, as the theme test below shows.
  const Place places[] = {
      {k.TitelFrame, {120, 120, 3015, 5175}},        {k.FilmTitel, {120, 240, 2775, 4740}},
      {k.StartBox, {3240, 0, 3255, 5415}},           {k.FilmBox, {3240, 0, 3255, 5415}},
      {k.DVDDatenbankDurchsuchen, {120, 4440, 3015, 375}}, {k.OK[1], {120, 4920, 3015, 375}},
      {k.OK[0], {120, 4920, 3015, 375}},             {k.FilmTitelText, {0, 360, 3135, 285}},
      {k.ThemeFrame, {360, 4200, 2415, 615}},        {k.JA, {480, 240, 615, 255}},
      {k.NEIN, {1320, 240, 735, 255}},               {k.MarFrame, {0, 2880, 3135, 1095}},
      {k.DelMar, {120, 720, 2895, 255}},             {k.Markierung, {120, 240, 2895, 495}},
      {k.DelFilm, {1920, 120, 1215, 255}},
  };
  for (const Place& p : places) {
    const QRect& t = p.twips;
    EXPECT_EQ(p.control->geometry(), Pixels(t.x(), t.y(), t.width(), t.height())) << p.control->metaObject()->className();
  }
  EXPECT_EQ(k.Image1->Picture().size(), QSize(216, 385));
  EXPECT_EQ(k.DVDDatenbankDurchsuchen->text(), "Online DVD Datenbank durchsuchen");
  EXPECT_EQ(k.ThemeFrame->title(), "Themen Desktop verwenden");
  EXPECT_EQ(k.DVDnichtMar->Caption(), "DVD ist nicht Markiert!");
  // These start captions are placeholders; deleting a film puts the date and the share back to
  // them.
  EXPECT_EQ(k.LastView->Caption(), "00. 00. 2000");
  EXPECT_EQ(k.ProzentRunning->Caption(), "0 %");
  EXPECT_EQ(k.FilmIDText->Caption(), "ID:");

  // Start state.
  EXPECT_FALSE(k.StartBox->isHidden());
  EXPECT_TRUE(k.FilmBox->isHidden());
  EXPECT_FALSE(k.FilmTitelText->isEnabled());
  EXPECT_TRUE(k.JA->isChecked());
  EXPECT_TRUE(k.MarFrame->isHidden());
  EXPECT_FALSE(k.DVDnichtMar->isHidden());
  EXPECT_TRUE(k.IDList->isHidden());
  // No row is current, so no record is chosen yet.
  EXPECT_EQ(k.FilmTitel->currentRow(), -1);

  // Only its buttons close it; showing it again keeps it as it is.
  window->close();
  // Closing through the window system leaves the form loaded and visible; only OK[0] and OK[1]
  // unload it.
  EXPECT_TRUE(Filme::instance().Visible());
  ClickRow("Alien");
  // Opening it again reuses the loaded form, so the clicked row and the details pane stay as they
  // were.
  Open();
  EXPECT_EQ(F().FilmTitel->currentRow(), 0);
  EXPECT_TRUE(DetailsShown());
}

// Records whose names are not all decimal digits are deleted while the list is built. Records with
// an empty title, or with no title value at all, stay in the store but are not listed.
TEST_F(FilmeTest, ListsTitledRecordsAlphabeticallyAndDeletesNonDiscKeys) {
  Film("1001", "banane");
  Film("1002", "");  // a disc whose new-disc dialog was cancelled
  Store(reg::kRunningTime, "4", "1006");  // no title value at all
  Film("1003", "Apfel");
  Film("abc", "Kein Film");
  Film("Zeta", "Auch kein Film");
  Film(QStringLiteral("٣٣"), "Arabische Ziffern");  // a digit, but not a decimal one
  Film("2001", "Zitrone");
  Film("1004", "apfel");
  Film("1005", "Ärger");
  StoreTotal("8");

  Filme::Controls& k = Open();
  // The order ignores case and puts Ä among the A's, with Apfel coming before apfel.
  EXPECT_EQ(Rows(k.FilmTitel), QStringList({"Apfel", "apfel", "Ärger", "banane", "Zitrone"}));
  EXPECT_EQ(k.FilmTitel->currentRow(), -1);
  // AllDVDKeys keeps every name that was read, the three deleted ones included: ten in all.
  EXPECT_EQ(Filme::instance().AllDVDKeys().size(), 10);
  EXPECT_FALSE(RecordExists("abc"));
  EXPECT_FALSE(RecordExists("Zeta"));
  EXPECT_FALSE(RecordExists(QStringLiteral("٣٣")));
  for (const char* id : {"1001", "1002", "1003", "1004", "1005", "1006", "2001"}) EXPECT_TRUE(RecordExists(id)) << id;
  // The library's own value stays.
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, QString()), "8");
}

TEST_F(FilmeTest, AnEmptyLibraryGivesAnEmptyList) {
  Filme::Controls& k = Open();
  EXPECT_EQ(k.FilmTitel->count(), 0);
  // Opening an empty library does not create the kDVDs key.
  EXPECT_FALSE(store->OpenKey(reg::kDVDs).has_value());
  // Now the key exists with a value but no records under it; listing again still gives no rows and
  // leaves the start pane up.
  StoreTotal("3");  // the key without subkeys
  Filme::instance().GetAllFilmTitle();
  EXPECT_EQ(k.FilmTitel->count(), 0);
  EXPECT_FALSE(DetailsShown());
}

TEST_F(FilmeTest, ARowShowsTheStatisticsOfItsRecord) {
  Film("1001", "Alien");
  Store(reg::kLastView, "05.03.00", "1001");
  Store(reg::kRunningTime, "1", "1001");
  Store(reg::kPlayingCount, "3", "1001");
  Store(reg::kThemenDesktop, "1", "1001");
  // A bookmark is three values on the record: the time, the title number, and the date and time it
  // was set.
  StoreBookmark("00:42:10:05", "2", "04.03.00 um 21:15:00", "1001");
  Film("1002", "Brazil");  // no statistics, no bookmark, no flag
  Store(reg::kLastView, "kein Datum", "1002");
  StoreTotal("8");

  Filme::Controls& k = Open();
  ClickRow("Alien");
  EXPECT_TRUE(DetailsShown());
  EXPECT_EQ(k.FilmTitelText->text(), "Alien");
  EXPECT_TRUE(k.FilmTitelText->isEnabled());
  EXPECT_EQ(k.FilmIDText->Caption(), "ID: 1001");
  EXPECT_EQ(k.LastView->Caption(), "05. 03. 2000");
  EXPECT_EQ(k.RunningTime->Caption(), "1");
  EXPECT_EQ(k.PlayingCount->Caption(), "3");
  // 1 of the library's 8 minutes is 12.5 %, rounded up to 13 %.
  EXPECT_EQ(k.ProzentRunning->Caption(), "13 %");
  // The bookmark caption joins the date and time, the time in the film and the title number.
  EXPECT_EQ(k.Markierung->Caption(), "Diese DVD ist markiert vom 04.03.00 um 21:15:00. Bei 00:42:10:05 im Titel 2");
  EXPECT_FALSE(k.MarFrame->isHidden());
  EXPECT_TRUE(k.DVDnichtMar->isHidden());
  EXPECT_TRUE(k.JA->isChecked());
  // FilmID is the id of the record behind the current row.
  EXPECT_EQ(Filme::instance().FilmID(), "1001");

  ClickRow("Brazil");
  EXPECT_EQ(k.FilmIDText->Caption(), "ID: 1002");
  // An unreadable date changes nothing, so the caption still shows Alien's date. A missing running
  // time or play count shows as an empty caption.
  EXPECT_EQ(k.LastView->Caption(), "05. 03. 2000");  // no date: left as it was
  EXPECT_EQ(k.RunningTime->Caption(), "");
  EXPECT_EQ(k.PlayingCount->Caption(), "");
  // With no running time on the disc, the share cannot be worked out, whatever the total is.
  EXPECT_EQ(k.ProzentRunning->Caption(), "Nicht errechenbar!");
  // The longer share text grows to the left and stays inside the pane.
  EXPECT_EQ(k.ProzentRunning->geometry().right() + 1, ToPixels(3135));
  // With no bookmark, the bookmark frame hides and the "not marked" label shows in its place.
  EXPECT_TRUE(k.MarFrame->isHidden());
  EXPECT_FALSE(k.DVDnichtMar->isHidden());
  // A missing flag selects Nein, whose handler stores it.
  EXPECT_TRUE(k.NEIN->isChecked());
  // Only the shown record gets the flag; Alien's "1" stays.
  EXPECT_EQ(Stored(reg::kThemenDesktop, "1002"), "0");
  EXPECT_EQ(Stored(reg::kThemenDesktop, "1001"), "1");
  // Only the title was written back, unchanged.
  EXPECT_EQ(Stored(reg::kFilmTitle, "1002"), "Brazil");
  // The unreadable date is not rewritten when the film is shown.
  EXPECT_EQ(Stored(reg::kLastView, "1002"), "kein Datum");
}

// Only the time value of the bookmark exists, and the total is first "0", then empty.
TEST_F(FilmeTest, ShareAndBookmarkWithMissingParts) {
  Film("1001", "Alien");
  Store(reg::kRunningTime, "3", "1001");
  Store(reg::kTime, "01:00:00:00", "1001");  // neither "Title" nor "Date Time"
  for (const char* total : {"0", ""}) {
    StoreTotal(total);
    Open();
    ClickRow("Alien");
    // Both totals make the share impossible to work out, although the disc has 3 minutes.
    EXPECT_EQ(F().ProzentRunning->Caption(), "Nicht errechenbar!") << total;
    // The missing date and title number leave empty gaps in the caption rather than hiding the
    // bookmark.
    EXPECT_EQ(F().Markierung->Caption(), "Diese DVD ist markiert vom . Bei 01:00:00:00 im Titel ");
    // OK[0] unloads the window, so the next Open reads the new total afresh.
    F().OK[0]->click();
  }
}

TEST_F(FilmeTest, EqualAndPrefixTitlesEachKeepTheirOwnRecord) {
  Film("1001", "Alien");
  Film("1002", "Alien");
  Film("1003", "Aliens");
  Film("1", "Alien1");  // the title and id give the same entry text as "Alien" and "11"
  Film("11", "Alien");
  Filme::Controls& k = Open();
  // Three records are titled Alien (1001, 1002 and 11), and Alien1 sorts before Aliens.
  ASSERT_EQ(Rows(k.FilmTitel), QStringList({"Alien", "Alien", "Alien", "Alien1", "Aliens"}));
  QStringList ids;
  // Each row, made current in turn, must lead to a record whose stored title is that row's text.
  for (int row = 0; row < k.FilmTitel->count(); ++row) {
    k.FilmTitel->setCurrentRow(row);
    ids << Filme::instance().FilmID();
    EXPECT_EQ(Stored(reg::kFilmTitle, Filme::instance().FilmID()), k.FilmTitel->item(row)->text());
  }
  ids.sort();
  // Five distinct ids for five rows: no two rows lead to the same record, even among equal titles.
  EXPECT_EQ(ids, QStringList({"1", "1001", "1002", "1003", "11"}));
}

TEST_F(FilmeTest, TypingStoresEachKeyAtOnceAndTheListFollowsAtTheNextRowClick) {
  Film("1001", "Alien");
  Film("1002", "Brazil");
  Store(reg::kThemenDesktop, "1", "1001");
  Store(reg::kThemenDesktop, "1", "1002");
  Filme::Controls& k = Open();
  ClickRow("Brazil");

  // The recording store is put in place only while typing, so just the writes of these two keys
  // are captured; the real store is put back right after.
  RecordingStore recorder(Env().hkcu);
  Env().hkcu = &recorder;
  QTest::keyClicks(k.FilmTitelText, "xy");
  Env().hkcu = store.get();
  const QString record = reg::DVDRecord("1002");
  // There is one write per key, each holding the whole title typed so far.
  EXPECT_EQ(recorder.Writes(), QStringList({"set " + record + "|=Brazilx", "set " + record + "|=Brazilxy"}));
  // The list is only marked for rebuilding; its rows still show the old title.
  EXPECT_TRUE(Filme::instance().TitleChanged());
  EXPECT_EQ(Rows(k.FilmTitel), QStringList({"Alien", "Brazil"}));

  // The next row click shows that film, then rebuilds the list without a selection.
  ClickRow("Alien");
  // The click first shows Alien's statistics, then rebuilds the list from the store, which leaves
  // no row current.
  EXPECT_EQ(Rows(k.FilmTitel), QStringList({"Alien", "Brazilxy"}));
  EXPECT_EQ(k.FilmTitel->currentRow(), -1);
  EXPECT_FALSE(Filme::instance().TitleChanged());
  // The details still belong to Alien although no row is current.
  EXPECT_EQ(k.FilmIDText->Caption(), "ID: 1001");
  EXPECT_EQ(k.FilmTitelText->text(), "Alien");

  // Without a selected row the commands on the film do nothing.
  k.NEIN->click();
  // NEIN, DelFilm and DelMar act only on a current row, so none of them changes the store here.
  k.DelFilm->click();
  k.DelMar->click();
  EXPECT_EQ(Stored(reg::kThemenDesktop, "1001"), "1");
  EXPECT_TRUE(RecordExists("1001"));
  // The title box still writes to the film shown.
  k.FilmTitelText->setText("Alien 2");
  // The title box keeps writing to the film whose details are shown, even with no row current.
  EXPECT_EQ(Stored(reg::kFilmTitle, "1001"), "Alien 2");
}

// Showing a film stores nothing of its title: the box cannot hold every
// stored title as it is, and what it holds must not replace it.
TEST_F(FilmeTest, ShowingAFilmNeverWritesItsTitleBack) {
  // These are stored titles the box cannot hold as they are: more than QLineEdit's default limit
  // of 32767 characters, a NUL inside the text, and bytes that are not valid UTF-8.
  struct Case {
    const char* name;
    QByteArray stored;
    QString shown;  // in the title box
  };
  const Case cases[] = {
      {"longer than the box holds", QByteArray(40000, 'a'), QString(32767, QLatin1Char('a'))},
      {"an inner NUL", QByteArray("Hi\0Hi", 5), QStringLiteral("Hi")},
      {"bytes that are no text", QByteArray("Caf\xE9 \xFF!"), QStringLiteral("Caf\uFFFD \uFFFD!")},
  };
  const QString record = reg::DVDRecord("1001");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The bytes go straight into the store as a string value, so they reach the window exactly as
    // given.
    const auto key = store->CreateKey(record);
    ASSERT_TRUE(key);
    ASSERT_TRUE(store->SetValue(*key, reg::kFilmTitle, RegValue{RegType::Sz, c.stored}));
    Filme::Controls& k = Open();
    RecordingStore recorder(Env().hkcu);
    Env().hkcu = &recorder;
    // Only the writes made while the row becomes current are recorded.
    k.FilmTitel->setCurrentRow(0);
    Env().hkcu = store.get();
    EXPECT_EQ(k.FilmTitelText->text(), c.shown);
    // There is no write to the title, so the box's cut or changed text never replaces the stored
    // bytes, which are checked byte for byte next.
    EXPECT_EQ(recorder.Writes().filter("set " + record + "|="), QStringList());
    EXPECT_EQ(store->QueryValue(*key, reg::kFilmTitle)->data, c.stored);
    // What the user types is stored, as the box shows it.
    QTest::keyClick(k.FilmTitelText, Qt::Key_Backspace);
    // Once the user edits the box, its text is what gets stored, and the original bytes are
    // replaced only then.
    EXPECT_EQ(Stored(reg::kFilmTitle, "1001"), k.FilmTitelText->text());
    // Unloading lets the next case open the window afresh and read its own stored title.
    k.OK[0]->click();
  }
}

// A library of more names than the walk examines: the names after its last
// one are not read, so a huge library opens as fast as one of that size.
TEST_F(FilmeTest, TheNamesAfterTheLastExaminedOneAreNotRead) {
  // A library total, so that the kDVDs key exists alongside the records made below.
  StoreTotal("1");
  // Five more numbered records than the walk examines; kLastKeyIndex is the last index it looks
  // at.
  const int names = Filme::kLastKeyIndex + 5;
  // The SQL below writes straight into the store's key and value tables. Its recursive query
  // counts i from 0 to names - 1, so it makes exactly names keys.
  const QString library = reg::kDVDs + QLatin1Char('\\');
  QString error;
  // 100000, 100001, ...: enumerated in the order of their numbers.
  SqlRows(StorePath(),
          QStringLiteral("INSERT INTO key(path) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                         "WHERE i < %1) SELECT '%2' || (100000 + i) FROM n")
              .arg(names - 1)
              .arg(library),
          &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // Each record gets a value with an empty name, which the listing reads as the title. The value
  // holds "Film " and the last six characters of the path, which are the record's number.
  SqlRows(StorePath(),
          QStringLiteral("INSERT INTO value SELECT path, '', 1, CAST('Film ' || substr(path, -6) AS BLOB) FROM key "
                         "WHERE path LIKE '%1%'")
              .arg(library),
          &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // Sorting after the digits, this name comes last, beyond the last examined index.
  Film("x-no-disc", "Kein Film");  // enumerated last

  Filme::Controls& k = Open();
  const QStringList& keys = Filme::instance().AllDVDKeys();
  // Indices 0 to kLastKeyIndex are examined, which is one more name than the index.
  ASSERT_EQ(keys.size(), Filme::kLastKeyIndex + 1);
  EXPECT_EQ(keys.back(), QString::number(100000 + Filme::kLastKeyIndex));
  EXPECT_EQ(k.FilmTitel->count(), Filme::kLastKeyIndex + 1);
  EXPECT_EQ(k.FilmTitel->findItems(QStringLiteral("Film %1").arg(100000 + Filme::kLastKeyIndex), Qt::MatchExactly)
                .size(),
            1);
  // The next numbered record is neither read nor listed.
  EXPECT_TRUE(k.FilmTitel->findItems(QStringLiteral("Film %1").arg(100001 + Filme::kLastKeyIndex), Qt::MatchExactly)
                  .isEmpty());
  // A name past the last one examined is not examined: not deleted either.
  EXPECT_TRUE(RecordExists("x-no-disc"));
}

// Delete and the arrow keys are not character keys.
TEST_F(FilmeTest, AChangeWithoutACharacterKeyIsStoredButDoesNotRebuild) {
  Film("1001", "Alien");
  Film("1002", "Brazil");
  Filme::Controls& k = Open();
  ClickRow("Alien");
  k.FilmTitelText->setCursorPosition(0);
  QTest::keyClick(k.FilmTitelText, Qt::Key_Delete);
  QTest::keyClick(k.FilmTitelText, Qt::Key_Right);
  // Delete at the start removes the A, and the change is stored at once.
  EXPECT_EQ(Stored(reg::kFilmTitle, "1001"), "lien");
  // Without a character key, the list is not marked for rebuilding.
  EXPECT_FALSE(Filme::instance().TitleChanged());
  ClickRow("Brazil");
  // So the row still reads Alien, and the click keeps Brazil current instead of rebuilding.
  EXPECT_EQ(Rows(k.FilmTitel), QStringList({"Alien", "Brazil"}));
  EXPECT_EQ(k.FilmTitel->currentRow(), 1);

  // Backspace is a character key.
  k.FilmTitelText->end(false);
  // Backspace at the end both stores the shorter title and marks the list.
  QTest::keyClick(k.FilmTitelText, Qt::Key_Backspace);
  EXPECT_TRUE(Filme::instance().TitleChanged());
  EXPECT_EQ(Stored(reg::kFilmTitle, "1002"), "Brazi");
}

TEST_F(FilmeTest, AClearedTitleDropsTheFilmFromTheList) {
  Film("1001", "Alien");
  Film("1002", "Brazil");
  Filme::Controls& k = Open();
  ClickRow("Alien");
  k.FilmTitelText->selectAll();
  QTest::keyClick(k.FilmTitelText, Qt::Key_Backspace);
  // Clearing the title stores an empty value rather than removing the value.
  EXPECT_TRUE(Exists(reg::kFilmTitle, "1001"));
  EXPECT_EQ(Stored(reg::kFilmTitle, "1001"), "");
  ClickRow("Brazil");
  // At the rebuild, the record with the empty title is left out of the list, but its key is kept.
  EXPECT_EQ(Rows(k.FilmTitel), QStringList({"Brazil"}));
  EXPECT_TRUE(RecordExists("1001"));
}

TEST_F(FilmeTest, ATypedTitleSurvivesClosingAndTheNextOpeningsFirstClickRebuilds) {
  Film("1001", "Alien");
  Film("1002", "Brazil");
  Open();
  ClickRow("Alien");
  QTest::keyClicks(F().FilmTitelText, "s");
  F().OK[0]->click();
  // OK[0] unloads the form, while the flag for a changed title outlives the unload.
  ASSERT_FALSE(Filme::instance().IsLoaded());

  Filme::Controls& k = Open();
  // The new opening already lists the stored title.
  EXPECT_EQ(Rows(k.FilmTitel), QStringList({"Aliens", "Brazil"}));
  EXPECT_TRUE(Filme::instance().TitleChanged());
  ClickRow("Brazil");
  // Because the flag was kept, the first row click after opening still rebuilds the list, and then
  // clears the flag.
  EXPECT_EQ(k.FilmTitel->currentRow(), -1);
  EXPECT_FALSE(Filme::instance().TitleChanged());
}

TEST_F(FilmeTest, JaAndNeinStoreTheThemeFlagOfTheSelectedFilm) {
  Film("1001", "Alien");
  Film("1002", "Brazil");
  Store(reg::kThemenDesktop, "1", "1001");
  // Only "1" counts as Ja.
  Store(reg::kThemenDesktop, "yes", "1002");  // anything but "1" shows as Nein
  Filme::Controls& k = Open();
  ClickRow("Alien");
  EXPECT_TRUE(k.JA->isChecked());
  k.NEIN->click();
  // Each radio click writes "0" or "1" for the current film at once.
  EXPECT_EQ(Stored(reg::kThemenDesktop, "1001"), "0");
  k.JA->click();
  EXPECT_EQ(Stored(reg::kThemenDesktop, "1001"), "1");
  ClickRow("Brazil");
  EXPECT_TRUE(k.NEIN->isChecked());
  k.JA->click();
  EXPECT_EQ(Stored(reg::kThemenDesktop, "1002"), "1");
  // Clicks made while Brazil was current leave Alien's flag untouched.
  EXPECT_EQ(Stored(reg::kThemenDesktop, "1001"), "1");
}

TEST_F(FilmeTest, DelMarDeletesTheBookmarkOnly) {
  Film("1001", "Alien");
  Store(reg::kRunningTime, "7", "1001");
  StoreBookmark("00:42:10:05", "2", "04.03.00 um 21:15:00", "1001");
  StoreBookmark("00:01:00:00", "1", "04.03.00 um 20:00:00", "1002");
  Filme::Controls& k = Open();
  ClickRow("Alien");
  ASSERT_FALSE(k.MarFrame->isHidden());
  k.DelMar->click();
  // DelMar removes exactly the three bookmark values of the current record.
  for (const QString& name : {reg::kTime, reg::kTitle, reg::kDateTime}) EXPECT_FALSE(Exists(name, "1001"));
  EXPECT_EQ(Stored(reg::kRunningTime, "1001"), "7");
  EXPECT_EQ(Stored(reg::kFilmTitle, "1001"), "Alien");
  // Another record's bookmark stays.
  EXPECT_EQ(Stored(reg::kTime, "1002"), "00:01:00:00");
  // The panes switch at once to the "not marked" state.
  EXPECT_TRUE(k.MarFrame->isHidden());
  EXPECT_FALSE(k.DVDnichtMar->isHidden());
}

TEST_F(FilmeTest, DelFilmDeletesTheRecordAndResetsTheDetails) {
  Film("1001", "Alien");
  Film("1002", "Brazil");
  Film("1003", "Casablanca");
  Store(reg::kLastView, "05.03.00", "1002");
  Store(reg::kRunningTime, "4", "1002");
  Store(reg::kPlayingCount, "2", "1002");
  Store(reg::kThemenDesktop, "1", "1002");
  StoreBookmark("00:42:10:05", "2", "04.03.00 um 21:15:00", "1002");
  StoreTotal("8");
  Filme::Controls& k = Open();
  ClickRow("Brazil");

  // DelFilm removes the whole record key, rebuilds the list without a current row and empties
  // FilmID.
  k.DelFilm->click();
  EXPECT_FALSE(RecordExists("1002"));
  EXPECT_EQ(Rows(k.FilmTitel), QStringList({"Alien", "Casablanca"}));
  EXPECT_EQ(k.FilmTitel->currentRow(), -1);
  EXPECT_EQ(Filme::instance().FilmID(), "");
  EXPECT_EQ(k.LastView->Caption(), "00. 00. 2000");
  // Running time and play count go back to "0", not to the empty captions shown for a record that
  // lacks them.
  EXPECT_EQ(k.RunningTime->Caption(), "0");
  EXPECT_EQ(k.PlayingCount->Caption(), "0");
  EXPECT_EQ(k.ProzentRunning->Caption(), "0 %");
  EXPECT_EQ(k.FilmTitelText->text(), "");
  EXPECT_EQ(k.FilmIDText->Caption(), "ID:");
  EXPECT_TRUE(k.MarFrame->isHidden());
  EXPECT_FALSE(k.DVDnichtMar->isHidden());
  // The details pane stays up with its title box enabled, though it shows no film.
  EXPECT_TRUE(DetailsShown());
  EXPECT_TRUE(k.FilmTitelText->isEnabled());
  EXPECT_TRUE(k.JA->isChecked());
  // No other film was chosen on the way.
  EXPECT_EQ(Stored(reg::kFilmTitle, "1003"), "Casablanca");
  EXPECT_FALSE(Exists(reg::kThemenDesktop, "1003"));

  // Typing into the emptied box writes nothing, so the record stays deleted.
  QTest::keyClicks(k.FilmTitelText, "Neu");
  // With FilmID empty, typing has no record to write to and does not bring back the deleted one.
  EXPECT_FALSE(RecordExists("1002"));
  // The other rows still lead to their own records.
  ClickRow("Casablanca");
  EXPECT_EQ(k.FilmIDText->Caption(), "ID: 1003");
}

TEST_F(FilmeTest, OkOfTheDetailsAppliesTheThemeOfTheDiscInThePlayer) {
  constexpr QRgb kGreen = 0xff20a040;
  MakeKnown("Der Film");
  Film("1001", "Alien");
  // The bitmap bears the name passed to MakeKnown, not the title of the row chosen below, Alien.
  WriteFileUnder(programFolder.Path(), "Theme Desktop/Der Film.bmp", PanelBitmap(kGreen));
  const QRgb before = ColourOf(Panel().Picture());
  // The panel must start in another colour for the change to show.
  ASSERT_NE(before, kGreen);

  // The start pane's OK leaves the panel alone.
  Open();
  // OK[1] unloads the window but applies no theme.
  F().OK[1]->click();
  EXPECT_FALSE(Filme::instance().IsLoaded());
  EXPECT_EQ(ColourOf(Panel().Picture()), before);

  Open();
  ClickRow("Alien");
  F().OK[0]->click();
  EXPECT_FALSE(Filme::instance().IsLoaded());
  // OK[0] applies that bitmap although the current row is Alien.
  EXPECT_EQ(ColourOf(Panel().Picture()), kGreen);
}

TEST_F(FilmeTest, TheDatabaseButtonTakesTopmostFromPanelAndVideoWindowFirst) {
  Open();
  QWidget* panel = Panel().Window();
  QWidget* video = Video().Window();
  ASSERT_TRUE(panel && video);
  ASSERT_FALSE(DVDDatenbank::instance().IsLoaded());
  // The calls are cleared so that only those made by the button are counted.
  windowManager.calls.clear();
  F().DVDDatenbankDurchsuchen->click();
  // First the panel, then the video window, both losing topmost, before the database window opens
  // and the film window unloads.
  ASSERT_EQ(windowManager.calls.size(), 2u);
  EXPECT_EQ(windowManager.calls[0].window, panel);
  EXPECT_FALSE(windowManager.calls[0].topmost);
  EXPECT_EQ(windowManager.calls[1].window, video);
  EXPECT_FALSE(windowManager.calls[1].topmost);
  EXPECT_TRUE(DVDDatenbank::instance().Visible());
  EXPECT_FALSE(Filme::instance().IsLoaded());
}

// A first run: the welcome dialog is up and the video window was never
// loaded. The way to the database and back changes the topmost state of the
// panel only, and puts up no error box for the window that is not there.
TEST_F(FilmTest, OnAFirstRunTheWayToTheDatabaseAndBackShowsNoErrorBox) {
  // StartProgram leaves the video window unloaded.
  StartProgram();
  ASSERT_FALSE(Video().IsLoaded());
  Panel().c().Image16->onClick();
  windowManager.calls.clear();
  Filme::instance().c().DVDDatenbankDurchsuchen->click();
  ASSERT_TRUE(DVDDatenbank::instance().Visible());
  DVDDatenbank::instance().c().Beenden->click();
  EXPECT_FALSE(DVDDatenbank::instance().IsLoaded());
  EXPECT_TRUE(messageBoxes.shown.empty());
  // The panel loses topmost on the way there and gets it back on the way out.
  EXPECT_EQ(windowManager.CallsFor(Panel().Window()), (std::vector<bool>{false, true}));
  // No call names a missing window, and no error box appears for it.
  EXPECT_TRUE(windowManager.CallsFor(nullptr).empty());
  // Returning from the database does not load the video window.
  EXPECT_FALSE(Video().IsLoaded());
}

}  // namespace
}  // namespace vvz
