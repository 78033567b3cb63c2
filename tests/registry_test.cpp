/*
 * Tests the text-value layer over the user store: how GetRegString, GetRegStrings, SaveRegString,
 * the delete calls and the key listings read and write through the store that Env().hkcu points
 * at. Each test works on the fixture's store, and some swap Env().hkcu for a wrapper or for null,
 * then set it back so later checks and teardown use the real store again. Values are checked both
 * through the reading calls and as raw rows of the store file.
 */
#include "core/store/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/store/layout.h"
#include "support/recordingstore.h"
#include "support/storedump.h"
#include "support/testenvironment.h"

// Makes googletest print a QString in failure messages as its text in quotes.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vvz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Put writes a typed RegValue straight into the store, bypassing SaveRegString, so a test can
// plant non-text or NUL-holding values. Get reads back through GetRegString the way the program
// does.
class RegistryTest : public EnvironmentTest {
 protected:
  // Writes a value of any type, the way another program might have.
  void Put(const QString& keyPath, const QString& name, const RegValue& value) {
    const auto key = store->CreateKey(keyPath);
    ASSERT_TRUE(key);
    ASSERT_TRUE(store->SetValue(*key, name, value));
  }

  QString Get(const QString& keyPath, const QString& name, const QString& defaultText = QString()) {
    return GetRegString(HKEY_CURRENT_USER, keyPath, name, defaultText);
  }
};

// Each kind of value is read only as far as its readers need: a longer
// value gives its first characters, never half of one, and the stored value
// stays whole. Names of no listed kind are read whole.
TEST_F(RegistryTest, ReadsEachKindOfValueOnlyAsFarAsItsReadersNeed) {
  struct Case {
    QString name;
    qsizetype length;  // -1: whole
  };
  // Each name's bound comes from reg::ReadLength: 256 or 400 characters for short settings and
  // bookmark parts, 32767 for free text, and -1 for names it does not list.
  const Case cases[] = {
      {reg::kTime, 256},        {reg::kTitle, 256},         {reg::kSprache, 256},
      {reg::kFormat, 256},      {reg::kDontAskAgain, 256},  {reg::kThemenDesktop, 256},
      {reg::kPlayingCount, 400}, {reg::kRunningTime, 400},  {reg::kFensterhoehe, 400},
      {reg::kFensterpositionLeft, 400}, {reg::kFensterpositionTop, 400},
      {reg::kDateTime, 256},    {reg::kLastView, 256},
      {reg::kFilmTitle, 32767}, {reg::kName, 32767},        {reg::kWohnort, 32767},
      {reg::kStandardDesign, 32767},
      {QStringLiteral("SPRACHE"), 256},  // names compare without case
      {QStringLiteral("Another Value"), -1},
  };
  const QString key = reg::DVDRecord(QStringLiteral("4711"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    ASSERT_EQ(reg::ReadLength(c.name), c.length);
    // Names with no bound are tried at 100000 characters, well past every listed bound.
    const qsizetype size = c.length < 0 ? 100000 : c.length;
    // Exactly as long as the bound: read whole, multi-byte characters too.
    const QString fits = QString(size, QChar(0x00F6));
    SaveRegString(HKEY_CURRENT_USER, key, c.name, fits);
    EXPECT_EQ(Get(key, c.name), fits);
    // Longer: its first characters.
    const QString longer = QString(size - 1, QLatin1Char('7')) + QString::fromUtf8("\U0001F4C0") + QString(size, 'x');
    SaveRegString(HKEY_CURRENT_USER, key, c.name, longer);
    const QString read = Get(key, c.name);
    if (c.length < 0) {
      EXPECT_EQ(read, longer);
    } else {
      // The character of two halves at the bound is left out whole.
      EXPECT_EQ(read, QString(size - 1, QLatin1Char('7')));
    }
    // The stored bytes are compared with the whole UTF-8 text, so the bound applies only when
    // reading.
    const auto stored = store->QueryValue(*store->OpenKey(key), c.name);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->data, longer.toUtf8()) << "what is stored stays whole";
    // A NUL still ends the text.
    SaveRegString(HKEY_CURRENT_USER, key, c.name, QStringLiteral("12") + QChar(0) + QStringLiteral("34"));
    EXPECT_EQ(Get(key, c.name), "12");
  }
}

TEST_F(RegistryTest, ReadsTextValuesAndGivesTheDefaultForEverythingElse) {
  const QString key = reg::kSettings;
  // The planted values cover empty text, NULs inside, at the end and at the start, and three kinds
  // that are not plain text.
  Put(key, QStringLiteral("empty"), RegValue{RegType::Sz, QByteArray()});
  Put(key, QStringLiteral("text"), RegValue{RegType::Sz, QByteArray("16:9")});
  Put(key, QStringLiteral("inner NUL"), RegValue{RegType::Sz, QByteArray("Deutsch\0Englisch", 16)});
  Put(key, QStringLiteral("trailing NUL"), RegValue{RegType::Sz, QByteArray("Normal\0", 7)});
  Put(key, QStringLiteral("leading NUL"), RegValue{RegType::Sz, QByteArray("\0x", 2)});
  Put(key, QStringLiteral("expand"), RegValue{RegType::ExpandSz, QByteArray("%HOME%")});
  Put(key, QStringLiteral("dword"), RegValue{RegType::Dword, QByteArray("\x01\x00\x00\x00", 4)});
  Put(key, QStringLiteral("binary"), RegValue{RegType::Binary, QByteArray("abc")});

  struct Case {
    QString keyPath;
    QString name;
    QString defaultText;
    QString expected;
  };
  const QString missingKey = reg::kSettings + QStringLiteral("\\Missing");
  // An empty stored text reads as empty even when a default is given, and a leading NUL also reads
  // as empty. Expandable text, DWORD and binary values all give the default, so an ExpandSz value
  // is never expanded.
  const Case cases[] = {
      {key, QStringLiteral("text"), QString(), QStringLiteral("16:9")},
      {key, QStringLiteral("TEXT"), QString(), QStringLiteral("16:9")},
      {key, QStringLiteral("empty"), QString(), QString()},
      {key, QStringLiteral("empty"), QStringLiteral("default"), QString()},  // stored empty is not missing
      {key, QStringLiteral("missing"), QString(), QString()},
      {key, QStringLiteral("missing"), QStringLiteral("default"), QStringLiteral("default")},
      {missingKey, QStringLiteral("text"), QStringLiteral("default"), QStringLiteral("default")},
      {key, QStringLiteral("inner NUL"), QString(), QStringLiteral("Deutsch")},
      {key, QStringLiteral("trailing NUL"), QString(), QStringLiteral("Normal")},
      {key, QStringLiteral("leading NUL"), QStringLiteral("default"), QString()},
      {key, QStringLiteral("expand"), QString(), QString()},
      {key, QStringLiteral("expand"), QStringLiteral("default"), QStringLiteral("default")},
      {key, QStringLiteral("dword"), QString(), QString()},
      {key, QStringLiteral("binary"), QStringLiteral("default"), QStringLiteral("default")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + " in " + c.keyPath.toStdString());
    EXPECT_EQ(Get(c.keyPath, c.name, c.defaultText), c.expected);
  }
  // Read together, each the same, also from a store that reads one by one;
  // a path that names no key reads as missing.
  RecordingStore oneByOne(store.get());
  // The batch read must agree with the single reads for both the real store and the recording
  // wrapper. Env().hkcu is switched to each before reading.
  for (RegistryStore* reader : {store.get(), static_cast<RegistryStore*>(&oneByOne)}) {
    Env().hkcu = reader;
    for (const QString& defaultText : {QString(), QStringLiteral("default")}) {
      // The trailing backslash makes a path that names no key, so this first place always reads as
      // the default.
      std::vector<RegValuePlace> places = {{key + QStringLiteral("\\"), QStringLiteral("text")}};
      QStringList expected = {defaultText};
      for (const Case& c : cases) {
        // Only cases whose default matches the one passed to GetRegStrings can be checked in the
        // same batch call.
        if (c.defaultText != defaultText) continue;
        places.push_back({c.keyPath, c.name});
        expected << c.expected;
      }
      EXPECT_EQ(GetRegStrings(HKEY_CURRENT_USER, places, defaultText), expected) << defaultText.toStdString();
    }
  }
  // Restores the real store before the fixture's checks and teardown.
  Env().hkcu = store.get();
  // Reading values of unexpected types must never raise a message box.
  EXPECT_THAT(messageBoxes.shown, IsEmpty());
}

TEST_F(RegistryTest, SavedTextsReadBackUnchangedAndAnInnerNulCutsThem) {
  // Non-Latin text, an emoji, spaces at both ends and the empty text must all round-trip unchanged
  // under the 400-character bound.
  const QString texts[] = {QStringLiteral("9825"), QStringLiteral("Jürgen Weiß"), QStringLiteral("Größe – 日本語 🎬"),
                           QStringLiteral(" blanks kept "), QString()};
  for (const QString& text : texts) {
    SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, text);
    EXPECT_EQ(Get(reg::kSettings, reg::kFensterhoehe), text);
    // Upper-casing both the path and the name still finds the value, so key paths compare without
    // case too.
    EXPECT_EQ(Get(reg::kSettings.toUpper(), reg::kFensterhoehe.toUpper()), text);
  }

  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QStringLiteral("4:3") + QChar(0) +
                                                                      QStringLiteral("16:9"));
  EXPECT_EQ(Get(reg::kSettings, reg::kFormat), QStringLiteral("4:3"));

  // Saved as a text without a terminating NUL; an empty text is an empty value, not a deletion.
  SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kWohnort, QString());
  SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Ölaf"));
  // Both rows are stored with type 1, and the data is the text's UTF-8 with no terminating zero
  // byte: Ö is C3 96, then "laf". Wohnort has an empty value rather than no row. COLLATE BINARY
  // keeps the row order fixed whatever the database's default collation.
  EXPECT_THAT(SqlRows(StorePath(), QStringLiteral("SELECT name, type, hex(data) FROM value "
                                                  "WHERE path = 'Software\\Vandrel Soft\\Vevizevi RAR Avarud"
                                                  "\\User Information' ORDER BY name COLLATE BINARY")),
              ElementsAre("Name|1|C3966C6166", "Wohnort|1|"));
}

TEST_F(RegistryTest, SavingOverAValueOfAnotherTypeMakesItAText) {
  Put(reg::kSettings, reg::kSprache, RegValue{RegType::Dword, QByteArray(4, '\0')});
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache, QStringLiteral("Deutsch"));
  EXPECT_EQ(Get(reg::kSettings, reg::kSprache), QStringLiteral("Deutsch"));
}

TEST_F(RegistryTest, SavingIntoANewDiscRecordCreatesTheLibraryKeyAndTheRecord) {
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QStringLiteral("16:9"));
  SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("4711081500")), reg::kTime,
                QStringLiteral("01:02:03:04"));

  EXPECT_EQ(Get(QStringLiteral("Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs\\4711081500"),
                QStringLiteral("Time")),
            QStringLiteral("01:02:03:04"));
  EXPECT_THAT(GetAllRegKeys(HKEY_CURRENT_USER, QStringLiteral("Software\\Vandrel Soft\\Vevizevi RAR Avarud\\DVDs")),
              ElementsAre("4711081500"));
  // The settings key lists only DVDs, so its Format value is not a subkey, and saving created the
  // missing parent key.
  EXPECT_THAT(GetAllRegKeys(HKEY_CURRENT_USER, reg::kSettings), ElementsAre("DVDs"));
}

TEST_F(RegistryTest, ListsTheSubkeysOnlyInNameOrder) {
  SaveRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, QStringLiteral("120"));
  for (const QString& id : {QStringLiteral("30"), QStringLiteral("1a"), QStringLiteral("1A0"), QStringLiteral("Z9"),
                            QStringLiteral("200")}) {
    SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(id), reg::kFilmTitle, QStringLiteral("Film ") + id);
  }
  // The order ignores case. With binary order, "1A0" would come before "1a". Case-insensitively
  // "1a" is a prefix of "1a0" and comes first.
  EXPECT_THAT(GetAllRegKeys(HKEY_CURRENT_USER, reg::kDVDs), ElementsAre("1a", "1A0", "200", "30", "Z9"));
  // Opening "1A" finds the record saved as "1a".
  EXPECT_EQ(Get(reg::DVDRecord(QStringLiteral("1A")), reg::kFilmTitle), QStringLiteral("Film 1a"));

  EXPECT_THAT(GetAllRegKeys(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("30"))), IsEmpty());
  EXPECT_THAT(GetAllRegKeys(HKEY_CURRENT_USER, reg::kUserInformation), IsEmpty());

  // A name that does not fit the 255-character buffer ends the list.
  SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("25") + QString(253, QLatin1Char('0'))),
                reg::kTime, QStringLiteral("x"));
  // The 255-character name sorts between "200" and "30". The list stops there, so "30" and "Z9"
  // drop out as well.
  EXPECT_THAT(GetAllRegKeys(HKEY_CURRENT_USER, reg::kDVDs), ElementsAre("1a", "1A0", "200"));

  // The first names only, the same from a store that enumerates one by one.
  RecordingStore oneByOne(store.get());
  for (RegistryStore* reader : {store.get(), static_cast<RegistryStore*>(&oneByOne)}) {
    Env().hkcu = reader;
    // A count limits the names returned, and a count of 0 gives none. A count above what is
    // listable still stops at the long name, giving three.
    EXPECT_THAT(GetRegKeys(HKEY_CURRENT_USER, reg::kDVDs, 2), ElementsAre("1a", "1A0"));
    EXPECT_THAT(GetRegKeys(HKEY_CURRENT_USER, reg::kDVDs, 0), IsEmpty());
    EXPECT_THAT(GetRegKeys(HKEY_CURRENT_USER, reg::kDVDs, 100), ElementsAre("1a", "1A0", "200"));
    EXPECT_THAT(GetRegKeys(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("30")), 5), IsEmpty());
    EXPECT_THAT(GetRegKeys(HKEY_CURRENT_USER, reg::kDVDs + QStringLiteral("\\Missing"), 5), IsEmpty());
  }
  Env().hkcu = store.get();
}

TEST_F(RegistryTest, DeletesChangeNothingWhenThereIsNothingToDelete) {
  SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("1")), reg::kTime, QStringLiteral("00:00:01:00"));
  SaveRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, QStringLiteral("5"));
  // The dump of the whole store file before the deletes is the reference that must not change.
  const QStringList before = DumpStore(StorePath());

  DeleteRegValue(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("1")), reg::kTitle);
  DeleteRegValue(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("2")), reg::kTime);
  DeleteRegKey(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("2")));
  // A key that still has subkeys is not deleted, so deletion is not recursive.
  DeleteRegKey(HKEY_CURRENT_USER, reg::kDVDs);  // it has a subkey
  // An empty path must not touch the root.
  DeleteRegKey(HKEY_CURRENT_USER, QString());

  EXPECT_EQ(DumpStore(StorePath()), before);
  EXPECT_THAT(messageBoxes.shown, IsEmpty());
}

TEST_F(RegistryTest, DeletesTakeTheValueOrTheWholeRecord) {
  const QString record = reg::DVDRecord(QStringLiteral("1"));
  for (const QString& name : {reg::kTime, reg::kTitle, reg::kDateTime, reg::kFilmTitle}) {
    SaveRegString(HKEY_CURRENT_USER, record, name, QStringLiteral("v"));
  }
  SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("2")), reg::kTime, QStringLiteral("w"));

  // The value name matches without case, and the record's other values stay.
  DeleteRegValue(HKEY_CURRENT_USER, record, QStringLiteral("TIME"));
  EXPECT_EQ(Get(record, reg::kTime, QStringLiteral("gone")), QStringLiteral("gone"));
  EXPECT_EQ(Get(record, reg::kTitle), QStringLiteral("v"));

  // Deleting the record takes all its values with it, while record 2 stays.
  DeleteRegKey(HKEY_CURRENT_USER, record);
  EXPECT_THAT(GetAllRegKeys(HKEY_CURRENT_USER, reg::kDVDs), ElementsAre("2"));
  EXPECT_EQ(Get(record, reg::kFilmTitle, QStringLiteral("gone")), QStringLiteral("gone"));
  // Written again, the record starts empty.
  SaveRegString(HKEY_CURRENT_USER, record, reg::kTime, QStringLiteral("new"));
  // The deleted Title does not come back when the record is created anew.
  EXPECT_EQ(Get(record, reg::kTitle, QStringLiteral("gone")), QStringLiteral("gone"));
}

TEST_F(RegistryTest, WithoutAStoreReadsGiveTheDefaultAndWritesDoNothing) {
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QStringLiteral("16:9"));
  // With no store, reads give the default and writes and deletes do nothing, without a failure.
  Env().hkcu = nullptr;
  EXPECT_EQ(Get(reg::kSettings, reg::kFormat, QStringLiteral("default")), QStringLiteral("default"));
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache, QStringLiteral("Deutsch"));
  DeleteRegValue(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat);
  DeleteRegKey(HKEY_CURRENT_USER, reg::kSettings);
  EXPECT_THAT(GetAllRegKeys(HKEY_CURRENT_USER, QStringLiteral("Software")), IsEmpty());

  Env().hkcu = store.get();
  // Format survives from before the null store, and Sprache, saved while there was no store, never
  // arrived.
  EXPECT_EQ(Get(reg::kSettings, reg::kFormat), QStringLiteral("16:9"));
  EXPECT_EQ(Get(reg::kSettings, reg::kSprache), QString());
}

TEST_F(RegistryTest, ValuesSurviveARestart) {
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe, QStringLiteral("9825"));
  // Reopening the store from its file shows the value was written through, not only held in
  // memory.
  ReopenStore();
  EXPECT_EQ(Get(reg::kSettings, reg::kFensterhoehe), QStringLiteral("9825"));
}

}  // namespace
}  // namespace vvz
