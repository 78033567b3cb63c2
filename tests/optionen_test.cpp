// The options dialog: its window, what it preselects from the store, the
// design preview on the panel, and what OK stores and in which order.

#include "designs/optionen.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QTest>

#include "core/store/layout.h"
#include "core/store/registry.h"
#include "support/dialogchecks.h"
#include "support/designfolder.h"
#include "support/recordingstore.h"
#include "support/windowtest.h"

namespace vvz {
namespace {

// Each design bitmap is painted in one of these colours, so Shown() tells which design the panel
// displays.
constexpr QRgb kBlue = 0xff1030c0;
constexpr QRgb kRed = 0xffc02010;
constexpr QRgb kGreen = 0xff20a040;

// Collects the entries in row order for one comparison.
QStringList Entries(const QListWidget* list) {
  QStringList entries;
  for (int row = 0; row < list->count(); ++row) entries << list->item(row)->text();
  return entries;
}

// SetUp stores a user name so that StartProgram shows the panel rather than the first-run dialog.
class OptionenTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
  }

  void Store(const QString& name, const QString& text) { SaveRegString(HKEY_CURRENT_USER, reg::kSettings, name, text); }
  QString Stored(const QString& name) { return GetRegString(HKEY_CURRENT_USER, reg::kSettings, name, QString()); }
  void Write(const QString& relative, const QByteArray& bytes) { WriteFileUnder(programFolder.Path(), relative, bytes); }
  // The bitmap is the design itself. The preview file only has to exist, since preselection
  // depends on it.
  void Design(const QString& title, QRgb colour, bool preview) {
    Write("Default Designs/" + title + " Controls.bmp", PanelBitmap(colour));
    if (preview) Write("Default Designs/" + title + " Controls 000.jpg", "preview");
  }
  // The list file's lines, separated by CRLF, become the entries after a leading "Normal".
  void DesignList(const QByteArray& bytes) { Write(QStringLiteral("Default Designs/Default Designs.txt"), bytes); }

  // Starts the program and opens the dialog from the panel.
  Optionen::Controls& Open() {
    StartProgram();
    Form1::instance().c().Image12->onClick();
    return Optionen::instance().c();
  }
  // The colour of the panel's current picture, used to see which design is previewed.
  QRgb Shown() { return ColourOf(Form1::instance().Picture()); }
};

// The checked SprachDeutsch surviving the second click shows the open dialog was not loaded again.
TEST_F(OptionenTest, TheWindowAndItsLauncher) {
  Optionen::Controls& k = Open();
  FormWindow* window = Optionen::instance().Window();
  ExpectFixedDialog(window, "Optionen", 3720, 3000);
  EXPECT_EQ(window->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(k.Format43->parentWidget()->palette().color(QPalette::Window), QColor(192, 192, 192));
  EXPECT_EQ(qobject_cast<QGroupBox*>(k.Designs->parentWidget())->title(), "Standard Design");
  EXPECT_EQ(k.Designs->geometry(), QRect(8, 16, 89, 30));
  EXPECT_TRUE(windowManager.IsTopmost(window));

  // Another click brings the open dialog forward without loading it again.
  k.SprachDeutsch->setChecked(true);
  Form1::instance().c().Image12->onClick();
  EXPECT_TRUE(Optionen::instance().c().SprachDeutsch->isChecked());
}

// Only the exact texts "16:9" and "Deutsch" check the second buttons. Anything else, including no
// value, falls back to 4:3 and Englisch. OK writes back what is checked, so a stored "16:9 "
// becomes "4:3".
TEST_F(OptionenTest, StoredFormatAndLanguageAreReadExactly) {
  struct Case {
    const char* format;    // nullptr: not stored
    const char* language;  // nullptr: not stored
    bool format169;
    bool deutsch;
    const char* storedFormat;
    const char* storedLanguage;
  };
  const Case cases[] = {
      {nullptr, nullptr, false, false, "4:3", "Englisch"},
      {"16:9", "Deutsch", true, true, "16:9", "Deutsch"},
      {"4:3", "deutsch", false, false, "4:3", "Englisch"},
      {"16:9 ", "Englisch", false, false, "4:3", "Englisch"},
      {"2.35:1", "", false, false, "4:3", "Englisch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format ? c.format : "-") + " / " + (c.language ? c.language : "-"));
    if (c.format) Store(reg::kFormat, QString::fromUtf8(c.format));
    if (c.language) Store(reg::kSprache, QString::fromUtf8(c.language));
    Optionen::Controls& k = Open();
    EXPECT_EQ(k.Format169->isChecked(), c.format169);
    EXPECT_EQ(k.Format43->isChecked(), !c.format169);
    EXPECT_EQ(k.SprachDeutsch->isChecked(), c.deutsch);
    EXPECT_EQ(k.SprachEnglisch->isChecked(), !c.deutsch);
    k.OK->click();
    EXPECT_EQ(Stored(reg::kFormat), c.storedFormat);
    EXPECT_EQ(Stored(reg::kSprache), c.storedLanguage);
    Forms::DestroyAll();
  }
}

// Without the list file only "Normal" exists and it is selected, though "Blau" was stored and has
// a preview. OK therefore stores "Normal".
TEST_F(OptionenTest, WithoutAListFileNormalIsSelectedAndStored) {
  Design(QStringLiteral("Blau"), kBlue, true);
  Store(reg::kStandardDesign, QStringLiteral("Blau"));
  Optionen::Controls& k = Open();
  EXPECT_EQ(Entries(k.Designs), QStringList{"Normal"});
  EXPECT_EQ(k.Designs->currentRow(), 0);
  EXPECT_TRUE(Form1::instance().BuiltInLookShown());  // the selection previewed it
  k.OK->click();
  EXPECT_EQ(Stored(reg::kStandardDesign), "Normal");
}

// Each line of the list, the empty one too, is an entry after the leading "Normal". The stored
// design is preselected only when its preview exists, at its first matching row. When nothing is
// selected, OK stores an empty text.
TEST_F(OptionenTest, TheStoredDesignIsPreselectedOnlyWithItsPreviewPicture) {
  DesignList("Blau\r\n\r\nRot\r\nBlau\r\nAC/DC Live\r\nNormal");
  Design(QStringLiteral("Blau"), kBlue, true);
  Design(QStringLiteral("Rot"), kRed, false);
  Write(QStringLiteral("Default Designs/AC/DC Live Controls 000.jpg"), "preview");
  Write(QStringLiteral("Default Designs/AC/DC Live Controls.bmp"), PanelBitmap(kGreen));
  struct Case {
    const char* stored;
    bool normalPreview;
    int selected;
    const char* storedByOk;
  };
  const Case cases[] = {
      {"Blau", false, 1, "Blau"},        // the first of two equal entries
      {"Rot", false, -1, ""},            // no preview picture
      {"Normal", false, -1, ""},         // "Normal" too needs one
      {"Normal", true, 0, "Normal"},
      {"AC/DC Live", false, -1, ""},     // a title out of the folder has none
      {"blau", false, -1, ""},           // exact case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.normalPreview ? " with Normal preview" : ""));
    if (c.normalPreview) Write(QStringLiteral("Default Designs/Normal Controls 000.jpg"), "preview");
    Store(reg::kStandardDesign, QString::fromUtf8(c.stored));
    Optionen::Controls& k = Open();
    // "Blau" sits at rows 1 and 4 and "Normal" at rows 0 and 6. The cases expect rows 1 and 0.
    EXPECT_EQ(Entries(k.Designs), (QStringList{"Normal", "Blau", "", "Rot", "Blau", "AC/DC Live", "Normal"}));
    EXPECT_EQ(k.Designs->currentRow(), c.selected);
    k.OK->click();
    EXPECT_EQ(Stored(reg::kStandardDesign), c.storedByOk);
    Forms::DestroyAll();
  }
}

// "Blau" has no preview, so nothing is selected. The stored design is still shown on the panel.
// Focus must not pick an entry, so OK stores an empty text.
TEST_F(OptionenTest, FocusAloneSelectsNoEntry) {
  DesignList("Blau\r\nRot");
  Design(QStringLiteral("Blau"), kBlue, false);
  Store(reg::kStandardDesign, QStringLiteral("Blau"));
  Optionen::Controls& k = Open();
  ASSERT_EQ(k.Designs->currentRow(), -1);
  QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(k.Designs, &focusIn);
  EXPECT_EQ(k.Designs->currentRow(), -1);
  EXPECT_EQ(Shown(), kBlue);
  k.OK->click();
  EXPECT_EQ(Stored(reg::kStandardDesign), "");
}

// A choice shows on the panel at once. The empty entry falls back to the stored design, and the
// close box neither stores nor undoes the preview.
TEST_F(OptionenTest, AClickOnAnEntryPreviewsItOnThePanel) {
  DesignList("Blau\r\n\r\nRot");
  Design(QStringLiteral("Blau"), kBlue, true);
  Design(QStringLiteral("Rot"), kRed, true);
  Store(reg::kStandardDesign, QStringLiteral("Blau"));
  Optionen::Controls& k = Open();
  EXPECT_EQ(Shown(), kBlue);

  // A real click on "Rot".
  QListWidget* list = k.Designs;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
  EXPECT_EQ(list->currentRow(), 3);
  EXPECT_EQ(Shown(), kRed);
  // The empty entry shows the stored design, "Normal" the built-in look.
  list->setCurrentRow(2);
  EXPECT_EQ(Shown(), kBlue);
  list->setCurrentRow(0);
  EXPECT_TRUE(Form1::instance().BuiltInLookShown());

  // Closing by the close box stores nothing, and the preview stays.
  list->setCurrentRow(3);
  Optionen::instance().Window()->close();
  EXPECT_FALSE(Optionen::instance().IsLoaded());
  EXPECT_EQ(Stored(reg::kStandardDesign), "Blau");
  EXPECT_EQ(Stored(reg::kFormat), "");
  EXPECT_EQ(Shown(), kRed);
}

// Row 2 of Normal, Blau and Rot is Rot. The disc's record names the film "Matrix", whose bitmap
// under "Theme Desktop" is green.
TEST_F(OptionenTest, OkStoresTheThreeValuesThenShowsTheThemeAndCloses) {
  DesignList("Blau\r\nRot");
  Design(QStringLiteral("Blau"), kBlue, true);
  Design(QStringLiteral("Rot"), kRed, true);
  WriteFileUnder(programFolder.Path(), "Theme Desktop/Matrix.bmp", PanelBitmap(kGreen));
  StartProgram();
  const QString disc = QStringLiteral("4711000000000001");
  Disc().Insert(FilmDisc(disc));
  SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(disc), reg::kFilmTitle, QStringLiteral("Matrix"));
  SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(disc), reg::kThemenDesktop, QStringLiteral("0"));
  Optionen::Controls& k = Open();
  k.Format169->setChecked(true);
  k.SprachDeutsch->setChecked(true);
  k.Designs->setCurrentRow(2);
  EXPECT_EQ(Shown(), kRed);

  // The recorder replaces Env().hkcu only for the OK click and is given the previous store.
  // Restoring store.get() afterwards keeps the rest of the test on the real store.
  RecordingStore recorder(Env().hkcu);
  Env().hkcu = &recorder;
  k.OK->click();
  Env().hkcu = store.get();

  const QString settings = reg::kSettings;
  EXPECT_EQ(recorder.Writes(), (QStringList{
                                   "set " + settings + "|Format=16:9",
                                   "set " + settings + "|Sprache=Deutsch",
                                   "set " + settings + "|Standard Design=Rot",
                               }));
  // The theme desktop comes after the three values: its film title is read last.
  ASSERT_FALSE(recorder.log.isEmpty());
  // Index 3 means exactly the three writes come before the first read of the disc's record.
  EXPECT_EQ(recorder.log.indexOf("get " + reg::DVDRecord(disc) + "|"), 3);
  EXPECT_EQ(Shown(), kGreen);  // also with "ThemenDesktop" "0"
  EXPECT_FALSE(Optionen::instance().IsLoaded());
}

}  // namespace
}  // namespace vvz
