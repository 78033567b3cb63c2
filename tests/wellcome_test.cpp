// The first-run dialog: shown at a first start, what OK stores and in which
// order, the refusal of an empty name, the design preview, and "Abbrechen".

#include "designs/wellcome.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/store/layout.h"
#include "core/store/registry.h"
#include "support/designfolder.h"
#include "support/recordingstore.h"
#include "support/storedump.h"
#include "support/windowtest.h"

namespace vvz {
namespace {

// Opaque colours for the design bitmaps, so that ColourOf on the panel's picture tells which
// design is being shown.
constexpr QRgb kBlue = 0xff1030c0;
constexpr QRgb kRed = 0xffc02010;

// Helpers that build a first start, design files in the program folder, and reads of the two
// stored groups of values.
class WellcomeTest : public WindowTest {
 protected:
  // A first start: nothing stored.
  Wellcome::Controls& FirstStart() {
    StartProgram();
    return Wellcome::instance().c();
  }
  // As typed: the text goes in at the cursor, as keys would put it.
  void Type(QLineEdit* box, const QString& text) {
    // Clearing first makes the inserted text replace what the box held, rather than adding to it
    // at the cursor.
    box->clear();
    box->insert(text);
  }
  // Writes "<title> Controls.bmp" in one flat colour; the title must match a line of the design
  // list for the dialog to offer it.
  void Design(const QString& title, QRgb colour) {
    WriteFileUnder(programFolder.Path(), "Default Designs/" + title + " Controls.bmp", PanelBitmap(colour));
  }
  // The list's lines are separated by CRLF, as in the test that lists Blau and Rot.
  void DesignList(const QByteArray& bytes) {
    WriteFileUnder(programFolder.Path(), QStringLiteral("Default Designs/Default Designs.txt"), bytes);
  }
  // The empty default makes a value that was never stored read as "", the same as a stored empty
  // string.
  QString Setting(const QString& name) { return GetRegString(HKEY_CURRENT_USER, reg::kSettings, name, QString()); }
  QString User(const QString& name) { return GetRegString(HKEY_CURRENT_USER, reg::kUserInformation, name, QString()); }
};

TEST_F(WellcomeTest, AFirstStartShowsTheDialogAndNotTheVideoWindow) {
  Wellcome::Controls& k = FirstStart();
  FormWindow* window = Wellcome::instance().Window();
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Willkommen bei Vevizevi RAR Avarud");
  EXPECT_EQ(window->size(), QSize(385, 289));
  // Equal minimum and maximum sizes mean the user cannot resize the dialog.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(k.Image1->Picture().size(), QSize(371, 65));
  EXPECT_EQ(k.Vorname->geometry(), QRect(8, 136, 177, 19));
  EXPECT_TRUE(k.SprachDeutsch->isChecked());
  EXPECT_TRUE(windowManager.IsTopmost(window));
  EXPECT_FALSE(Form2::instance().IsLoaded());

  // Without a close box the window manager cannot close it either.
  window->close();
  EXPECT_TRUE(Wellcome::instance().IsLoaded());
}

TEST_F(WellcomeTest, OkStoresTheSevenValuesInOrderAndOpensTheVideoWindow) {
  Wellcome::Controls& k = FirstStart();
  Type(k.Vorname, QStringLiteral("Anna"));
  Type(k.Nachname, QStringLiteral("Müller"));
  Type(k.Wohnort, QStringLiteral("Köln"));

  // The recorder is built on the current store and swapped in only for the click, so its log holds
  // only what OK reads and writes. The later reads of 9825 and "Anna Müller" show the writes still
  // reach the real store.
  RecordingStore recorder(Env().hkcu);
  Env().hkcu = &recorder;
  QTest::mouseClick(k.OK, Qt::LeftButton);
  Env().hkcu = store.get();

  const QString settings = reg::kSettings;
  const QString user = reg::kUserInformation;
  // The place and height are in twips, fifteen to a pixel, as the checks on the video window show:
  // 2880/15 = 192 and 9825/15 = 655.
  const QStringList expected{
      "set " + settings + "|Fensterposition Left=2880",
      "set " + settings + "|Fensterposition Top=1950",
      "set " + settings + "|Fensterhöhe=9825",
      "set " + settings + "|Sprache=Deutsch",
      "set " + settings + "|Standard Design=Normal",
      "set " + user + "|Name=Anna Müller",
      "set " + user + "|Wohnort=Köln",
  };
  // The video window stores its width again at each of its resizes, with
  // the same value; the rest are the dialog's own writes.
  QStringList writes = recorder.Writes();
  // The loop runs backwards from the end, so removeAt does not shift entries still to be checked.
  // It stops above index 2, which keeps the dialog's own height write there.
  for (qsizetype i = writes.size() - 1; i > 2; --i) {
    if (writes[i] == expected[2]) writes.removeAt(i);
  }
  EXPECT_EQ(writes, expected);
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, QString()), "9825");
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QString()), "Anna Müller");
  // The video window loads between the settings and the user's name, and
  // reads the place and width just written.
  const qsizetype placeRead = recorder.log.indexOf("get " + settings + "|Fensterposition Left");
  // The video window's read of its place must fall after the Standard Design write and before the
  // Name write.
  EXPECT_GT(placeRead, recorder.log.indexOf(expected[4]));
  EXPECT_LT(placeRead, recorder.log.indexOf(expected[5]));

  FormWindow* video = Form2::instance().Window();
  ASSERT_TRUE(video);
  EXPECT_TRUE(video->isVisible());
  EXPECT_EQ(video->pos(), QPoint(2880 / 15, 1950 / 15));
  EXPECT_EQ(video->width(), 9825 / 15);
  EXPECT_FALSE(Wellcome::instance().IsLoaded());
  EXPECT_TRUE(messageBoxes.shown.empty());
}

TEST_F(WellcomeTest, AnEmptyNameIsRefusedAndNothingIsStored) {
  struct Case {
    const char* first;
    const char* last;
  };
  Wellcome::Controls& k = FirstStart();
  FormWindow* window = Wellcome::instance().Window();
  // A snapshot of the whole store, so that any write made by a refused OK shows up as a
  // difference.
  const QStringList before = DumpStore(StorePath());
  for (const Case& c : {Case{"", "Müller"}, Case{"Anna", ""}, Case{"", ""}}) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.last);
    Type(k.Vorname, QString::fromUtf8(c.first));
    Type(k.Nachname, QString::fromUtf8(c.last));
    Type(k.Wohnort, QStringLiteral("Köln"));
    windowManager.calls.clear();
    messageBoxes.shown.clear();
    bool topmostWhileOpen = true;
    // The callback runs while the box is open, so it records whether the dialog was still topmost
    // at that moment.
    messageBoxes.whileOpen = [&](const FakeMessageBoxes::Box&) { topmostWhileOpen = windowManager.IsTopmost(window); };
    k.OK->click();
    ASSERT_EQ(messageBoxes.shown.size(), 1u);
    EXPECT_EQ(messageBoxes.Last().text, "Du musst wenigstens deinen vollen Namen eingeben!");
    EXPECT_EQ(messageBoxes.Last().title, "Fehler!");
    EXPECT_EQ(messageBoxes.Last().icon, MessageBoxes::Icon::Critical);
    EXPECT_EQ(messageBoxes.Last().buttons, MessageBoxes::Buttons::Ok);
    EXPECT_FALSE(topmostWhileOpen);
    // The dialog gives up topmost for the error box, then takes it back: false, then true.
    EXPECT_EQ(windowManager.CallsFor(window), (std::vector<bool>{false, true}));
    EXPECT_TRUE(Wellcome::instance().IsLoaded());
    // The place the user typed is kept, so only the name has to be typed again.
    EXPECT_EQ(k.Wohnort->text(), "Köln");
    EXPECT_EQ(DumpStore(StorePath()), before);
    EXPECT_FALSE(Form2::instance().IsLoaded());
  }
}

TEST_F(WellcomeTest, NamesAreStoredAsTypedAndTheChoicesAsMade) {
  DesignList("Blau\r\nRot");
  Design(QStringLiteral("Blau"), kBlue);
  Design(QStringLiteral("Rot"), kRed);
  Wellcome::Controls& k = FirstStart();
  // Two titles in the file give three rows. Because row 2 shows the red bitmap, the file's titles
  // follow row 0, which is preselected and shows the built-in look.
  EXPECT_EQ(k.Designs->count(), 3);
  EXPECT_EQ(k.Designs->currentRow(), 0);
  EXPECT_TRUE(Form1::instance().BuiltInLookShown());

  k.Designs->setCurrentRow(2);  // a preview on the panel
  EXPECT_EQ(ColourOf(Form1::instance().Picture()), kRed);
  k.SprachEnglisch->setChecked(true);
  Type(k.Vorname, QStringLiteral("  "));
  Type(k.Nachname, QStringLiteral(" "));
  k.OK->click();
  // Two blanks, one joining blank and one more blank give 2 + 1 + 1 = 4.
  EXPECT_EQ(User(reg::kName), "    ");  // blanks pass, joined by one more
  EXPECT_EQ(User(reg::kWohnort), "");
  EXPECT_EQ(Setting(reg::kSprache), "Englisch");
  EXPECT_EQ(Setting(reg::kStandardDesign), "Rot");
  EXPECT_EQ(Setting(reg::kFormat), "");  // the dialog stores no format
  // After OK the panel still shows the chosen design's bitmap.
  EXPECT_EQ(ColourOf(Form1::instance().Picture()), kRed);
}

TEST_F(WellcomeTest, AVideoWindowLoadedBeforeOkStaysWhereItIs) {
  Wellcome::Controls& k = FirstStart();
  Form2::instance().Load();  // as Play on the panel would
  // The place is captured before OK, so any later move or resize by OK would show as a different
  // geometry.
  const QRect place = Form2::instance().Window()->geometry();
  Type(k.Vorname, QStringLiteral("Anna"));
  Type(k.Nachname, QStringLiteral("Müller"));
  k.OK->click();
  EXPECT_TRUE(Form2::instance().Visible());
  EXPECT_EQ(Form2::instance().Window()->geometry(), place);
}

TEST_F(WellcomeTest, AbbrechenEndsTheProgramAndStoresNothing) {
  DesignList("Rot");
  Design(QStringLiteral("Rot"), kRed);
  Wellcome::Controls& k = FirstStart();
  const QStringList before = DumpStore(StorePath());
  // A design is chosen and names are typed, so the empty store afterwards shows that Abbrechen
  // stores none of them.
  k.Designs->setCurrentRow(1);
  Type(k.Vorname, QStringLiteral("Anna"));
  Type(k.Nachname, QStringLiteral("Müller"));
  QTest::mouseClick(k.Abbrechen, Qt::LeftButton);
  // The program is ended exactly once.
  EXPECT_EQ(programEnds, 1);
  EXPECT_EQ(DumpStore(StorePath()), before);
  EXPECT_EQ(User(reg::kName), "");
}

}  // namespace
}  // namespace vvz
