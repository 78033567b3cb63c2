// The automatic audio language: the matching rule, and the panel's timer that
// selects the first stream of the preferred language.

#include "core/player/autolanguage.h"

#include <gtest/gtest.h>

#include "core/store/layout.h"
#include "support/recordingstore.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

TEST(LanguageMatchesTest, PreferenceInNameRegardlessOfCaseAndTheArabischRule) {
  struct Case {
    const char* name;
    const char* preferred;
    bool matches;
  };
  const Case cases[] = {
      {"Deutsch", "Deutsch", true},
      {"DEUTSCH", "Deutsch", true},            // case of the name
      {"Deutsch", "deutsch", true},            // case of the preference
      {"Schweizerdeutsch", "Deutsch", true},   // part of a longer name
      {"Deutsch (DTS 5.1)", "Deutsch", true},
      {"Englisch", "Deutsch", false},
      {"Deutsch", "Deutsch ", false},          // the whole preference must occur
      {"Deutsch", "", true},                   // an empty preference occurs in every name
      {"", "", false},                         // ... but nothing occurs in an empty name
      {"", "Deutsch", false},
      {"Arabisch", "Englisch", true},          // exactly these two
      {"Arabisch", "Deutsch", false},
      {"arabisch", "Englisch", false},
      {"Arabisch", "englisch", false},
      {"Arabisch ", "Englisch", false},
      {"Arabisch", "Arabisch", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.preferred);
    EXPECT_EQ(LanguageMatches(QString::fromUtf8(c.name), QString::fromUtf8(c.preferred)), c.matches);
  }
}

class AutoLanguageTest : public FilmTest {
 protected:
  static SimDiscDescription DiscWithAudio(const QStringList& names) {
    SimDiscDescription disc = FilmDisc();
    disc.audioLanguages = names;
    return disc;
  }
  void Prefer(const QString& language) {
    SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache, language);
  }
  // The disc inserted and the timer on, as the start check leaves it.
  void Arm(const QStringList& names) {
    StartWith(DiscWithAudio(names));
    P().AutoLanguage->SetEnabled(true);
  }
  void Tick() { P().AutoLanguage->Tick(); }
  int Stream() { return Disc().CurrentAudioStream().value_or(-1); }
  bool Searching() { return P().AutoLanguage->Enabled(); }
  QString Caption() { return P().Language->Caption(); }
};

TEST_F(AutoLanguageTest, OneTickSelectsTheFirstStreamOfThePreferredLanguage) {
  const QString none;  // not stored
  struct Case {
    QString preferred;
    QStringList streams;
    int stream;
    const char* caption;
    bool searching;
  };
  const Case cases[] = {
      {"Deutsch", {"Englisch", "Deutsch"}, 1, "Deutsch", false},
      {"Englisch", {"Arabisch", "Englisch"}, 0, "Englisch", false},      // shown as "Englisch"
      {"Englisch", {"Deutsch", "Englisch", "Arabisch"}, 1, "Englisch", false},  // first in stream order
      {"Deutsch", {"Englisch", "DEUTSCH (AC3)"}, 1, "DEUTSCH (AC3)", false},
      {none, {"Englisch", "Deutsch"}, 0, "Englisch", false},           // no preference: stream 0
      {"Deutsch", {"Englisch", "Arabisch"}, 0, "", true},               // no match: keeps searching
      {"Deutsch", {}, -1, "", true},                                    // no streams (none plays)
      {"Deutsch", {QString(), "Deutsch"}, 0, "", true},                 // an unreadable name ends the tick
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.preferred.isNull() ? QStringLiteral("(none)") : c.preferred).toStdString() + ": " +
                 c.streams.join(',').toStdString());
    if (!c.preferred.isNull()) Prefer(c.preferred);
    Arm(c.streams);
    Tick();
    EXPECT_EQ(Stream(), c.stream);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(Searching(), c.searching);
    if (c.searching) {
      EXPECT_FALSE(Disc().Calls().contains("SetCurrentAudioStream(1)"));
    }
    Forms::DestroyAll();
    DeleteRegValue(HKEY_CURRENT_USER, reg::kSettings, reg::kSprache);
  }
}

TEST_F(AutoLanguageTest, AKnownDiscStartsTheSearchWhichEndsOnceThePreferredLanguagePlays) {
  Prefer("Deutsch");
  StartWith(DiscWithAudio({"Englisch", "Deutsch"}));
  MakeKnown();
  Panel().PlayDVD();
  NextSecond();  // the start check
  ASSERT_TRUE(Searching());
  Tick();
  EXPECT_EQ(Stream(), 1);
  EXPECT_FALSE(Searching());
  EXPECT_EQ(Caption(), "Deutsch");
}

TEST_F(AutoLanguageTest, AChangedPreferenceAppliesFromTheNextTick) {
  Prefer("Französisch");
  Arm({"Deutsch", "Englisch"});
  Tick();
  EXPECT_TRUE(Searching());
  Prefer("Englisch");
  Tick();
  EXPECT_EQ(Stream(), 1);
  EXPECT_FALSE(Searching());
}

// "Sprache" is read once for a disc, not for each stream at each tick; a
// write of it (the options) and the next known disc read it again.
TEST_F(AutoLanguageTest, ThePreferredLanguageIsReadOncePerDiscAndAfterItIsWritten) {
  Prefer("Französisch");
  StartWith(DiscWithAudio({"Deutsch", "Englisch", "Italienisch"}));
  MakeKnown();
  RecordingStore recorder(Env().hkcu);
  Env().hkcu = &recorder;
  auto reads = [&recorder] {
    return recorder.log.count(QStringLiteral("get ") + reg::kSettings + QLatin1Char('|') + reg::kSprache);
  };
  Panel().PlayDVD();
  NextSecond();  // the start check
  ASSERT_TRUE(Searching());
  for (int tick = 0; tick < 10; ++tick) Tick();
  EXPECT_TRUE(Searching());
  EXPECT_EQ(reads(), 1);

  Prefer("Italienisch");
  Tick();
  EXPECT_EQ(reads(), 2);
  EXPECT_EQ(Stream(), 2);
  EXPECT_FALSE(Searching());
  Env().hkcu = store.get();
}

TEST_F(AutoLanguageTest, ARefusedSelectionIsRetriedUntilThePlayerTakesIt) {
  Prefer("Deutsch");
  Arm({"Englisch", "Deutsch"});
  Disc().Play();
  Disc().ShowMenu(MenuRoot);  // stream changes are refused in a menu
  Tick();
  Tick();
  EXPECT_EQ(Disc().Calls().count("SetCurrentAudioStream(1)"), 2);
  EXPECT_EQ(Stream(), 0);
  EXPECT_TRUE(Searching());
  EXPECT_EQ(Caption(), "");

  Disc().Play();  // back from the menu
  Tick();
  EXPECT_EQ(Stream(), 1);
  EXPECT_FALSE(Searching());
  EXPECT_EQ(Caption(), "Deutsch");
}

TEST_F(AutoLanguageTest, AnUnreadableCountOrCurrentStreamEndsTheTickAndTheSearchGoesOn) {
  Prefer("Deutsch");
  Arm({"Englisch", "Deutsch"});
  Disc().Fail(SimulatedDisc::Member::AudioStreamsAvailable);
  Tick();
  EXPECT_TRUE(Disc().Calls().isEmpty());
  EXPECT_TRUE(Searching());

  // The stream is set, but whether it plays cannot be read: no caption, and
  // the timer stays on.
  Disc().Heal(SimulatedDisc::Member::AudioStreamsAvailable);
  Disc().Fail(SimulatedDisc::Member::CurrentAudioStream);
  Tick();
  EXPECT_EQ(Disc().Calls(), QStringList{"SetCurrentAudioStream(1)"});
  EXPECT_TRUE(Searching());
  EXPECT_EQ(Caption(), "");

  Disc().HealAll();
  Tick();
  EXPECT_FALSE(Searching());
  EXPECT_EQ(Caption(), "Deutsch");
}

}  // namespace
}  // namespace vvz
