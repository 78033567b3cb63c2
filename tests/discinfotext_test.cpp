// The text in which the disc reader's helper hands a disc to the program:
// every field comes through, and the program takes nothing but the one form.

#include "platform/disc/discinfotext.h"

#include <gtest/gtest.h>

#include <tuple>

#include "support/sampledisc.h"

namespace vvz {
namespace {

// A well-formed text with every kind of line. There is one more "menus" line than "titlesets" says
// (three for 2): the test below reads the second line as title set 1 and the third as title set 2.
// Each "title" line gives title set, chapters, length, frame rate, wide flag, and the counts of
// the "audio" and "subpicture" lines that follow it. The stream ids are decimal: 48512 is 0xbd80
// and 192 is 0xc0.
const QByteArray kText =
    "vevizevi-discinfo 1\n"
    "id 18446744073709551615\n"
    "titlesets 2\n"
    "menus 00000000\n"
    "menus 00010100\n"
    "menus 00000001\n"
    "titles 2\n"
    "title 1 4 00:00:40:00 25 1 3 1\n"
    "audio de 48512\n"
    "audio - 192\n"
    "audio ar 48546\n"
    "subpicture de 48447\n"
    "title 2 0 01:02:03:29 30 0 0 0\n"
    "end\n";

TEST(DiscInfoText, CarriesEveryField) {
  const auto disc = ParseDiscInfoText(kText);
  ASSERT_TRUE(disc);
  EXPECT_EQ(disc->uniqueId, "18446744073709551615");
  ASSERT_EQ(disc->menusOfTitleSet.size(), 3u);
  // HasMenu(1, 3) and HasMenu(1, 5) match the '1's at positions 3 and 5 of "00010100", counting
  // from 0; position 4 is '0'.
  EXPECT_TRUE(disc->HasMenu(1, 3));
  EXPECT_TRUE(disc->HasMenu(1, 5));
  EXPECT_TRUE(disc->HasMenu(2, 7));
  EXPECT_FALSE(disc->HasMenu(1, 4));
  ASSERT_EQ(disc->titles.size(), 2u);
  // The title's fields gathered into one tuple, so a single EXPECT_EQ compares them all and prints
  // every value when it fails.
  const auto facts = [](const DiscTitle& t) {
    return std::tuple(t.titleSet, t.chapters, t.length.Text(), t.framesPerSecond, t.wide, t.audio.size(),
                      t.subpictures.size());
  };
  EXPECT_EQ(facts(disc->titles[0]), std::tuple(1, 4, QString("00:00:40:00"), 25.0, true, 3u, 1u));
  EXPECT_EQ(facts(disc->titles[1]), std::tuple(2, 0, QString("01:02:03:29"), 30.0, false, 0u, 0u));
  const auto& audio = disc->titles[0].audio;
  EXPECT_EQ(audio[0].languageCode, "de");
  EXPECT_EQ(audio[0].streamId, 0xbd80);
  // The "-" language is read as an empty code.
  EXPECT_EQ(audio[1].languageCode, "");
  EXPECT_EQ(audio[1].streamId, 0xc0);
  EXPECT_EQ(audio[2].streamId, 0xbda2);
  EXPECT_EQ(disc->titles[0].subpictures[0].streamId, 0xbd3f);

  // Printing the parsed disc gives back the same bytes, so the form is canonical: one disc has
  // exactly one text.
  EXPECT_EQ(DiscInfoText(*disc), kText);
}

// A real disc read in this process, printed, parsed and printed again gives identical text, which
// checks every field the reader fills, not just the hand-written ones.
TEST(DiscInfoText, TheSampleDiscComesThroughWhole) {
  const auto disc = ReadDiscInfo(test::SampleDisc());
  ASSERT_TRUE(disc);
  const QByteArray text = DiscInfoText(*disc);
  const auto back = ParseDiscInfoText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(DiscInfoText(*back), text);
  EXPECT_EQ(back->uniqueId, disc->uniqueId);
  EXPECT_EQ(back->titles[0].audio[2].languageCode, "ar");
}

// A disc at every bound at once: the largest 64-bit id, 100 menus lines, 99 titles, each with 999
// chapters, the longest length, 8 audio and 32 subpicture streams. Its text must still fit
// kMaxDiscInfoTextSize and parse.
TEST(DiscInfoText, TheLargestDiscFitsTheBound) {
  DiscInfo disc;
  disc.uniqueId = QStringLiteral("18446744073709551615");
  disc.menusOfTitleSet.assign(100, std::array<bool, 8>{true, true, true, true, true, true, true, true});
  DiscTitle title;
  title.titleSet = 99;
  title.chapters = 999;
  title.length = TimeCode{999, 59, 59, 29};
  title.framesPerSecond = 30;
  title.audio.assign(8, DiscStream{QStringLiteral("de"), 0xbda7});
  title.subpictures.assign(32, DiscStream{QStringLiteral("de"), 0xbd3f});
  disc.titles.assign(99, title);
  const QByteArray text = DiscInfoText(disc);
  EXPECT_LE(text.size(), kMaxDiscInfoTextSize);
  const auto back = ParseDiscInfoText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->titles.size(), 99u);

  // One more of anything is past what a disc holds.
  disc.titles.push_back(title);
  EXPECT_FALSE(ParseDiscInfoText(DiscInfoText(disc)));
}

// Each case swaps the first occurrence of `from` in kText for `to`, one change at a time, and the
// result must be refused.
TEST(DiscInfoText, RefusesAnythingButTheOneForm) {
  struct Case {
    const char* what;
    QByteArray from;
    QByteArray to;
  };
  const Case cases[] = {
      {"no end", "end\n", ""},
      {"end without its newline", "end\n", "end"},
      {"more after the end", "end\n", "end\nend\n"},
      {"a line cut short", "audio ar 48546\n", "audio ar 485"},
      {"CR LF", "id 18446744073709551615\n", "id 18446744073709551615\r\n"},
      {"two spaces", "titles 2", "titles  2"},
      {"trailing space", "titles 2\n", "titles 2 \n"},
      {"a word too many", "audio de 48512\n", "audio de 48512 0\n"},
      {"a NUL in a line", "audio de 48512\n", QByteArray("audio de\0 48512\n", 16)},
      {"another version", "vevizevi-discinfo 1", "vevizevi-discinfo 2"},
      {"an id past 64 bits", "id 18446744073709551615", "id 18446744073709551616"},
      {"an id with a leading zero", "id 18446744073709551615", "id 018446744073709551615"},
      {"a signed id", "id 18446744073709551615", "id +1844674407370955161"},
      {"an empty id", "id 18446744073709551615", "id "},
      {"no title sets", "titlesets 2", "titlesets 0"},
      {"too many title sets", "titlesets 2", "titlesets 100"},
      {"a menus line missing", "menus 00000001\n", ""},
      {"seven menu flags", "menus 00010100", "menus 0001010"},
      {"a menu flag not 0 or 1", "menus 00010100", "menus 00010102"},
      {"fewer titles than said", "titles 2", "titles 3"},
      {"no titles", "titles 2", "titles 0"},
      {"a title in a title set not on the disc", "title 2 0", "title 3 0"},
      {"a title in title set 0", "title 2 0", "title 0 0"},
      {"too many chapters", "title 1 4 ", "title 1 1000 "},
      {"a chapter count with a leading zero", "title 1 4 ", "title 1 04 "},
      {"negative chapters", "title 1 4 ", "title 1 -4 "},
      {"frames past the rate", "00:00:40:00 25", "00:00:40:25 25"},
      {"a length in another form", "00:00:40:00", "0:00:40:00"},
      {"sixty minutes", "01:02:03:29", "01:60:03:29"},
      {"hours past the bound", "01:02:03:29", "1000:02:03:29"},
      {"another frame rate", "00:00:40:00 25", "00:00:40:00 24"},
      {"wide neither 0 nor 1", "25 1 3 1", "25 2 3 1"},
      {"more audio streams than a title holds", "25 1 3 1", "25 1 9 1"},
      {"more audio streams than listed", "25 1 3 1", "25 1 4 1"},
      {"an audio stream id no format has", "audio de 48512", "audio de 48528"},
      {"a subpicture id as audio", "audio de 48512", "audio de 48416"},
      {"a subpicture id past the last", "subpicture de 48447", "subpicture de 48448"},
      {"a language in capitals", "audio de ", "audio DE "},
      {"a language of one letter", "audio de ", "audio d "},
      {"a language of three letters", "audio de ", "audio deu "},
      {"an id of a million digits", "id 18446744073709551615", "id " + QByteArray(1'000'000, '1')},
      {"a subpicture where audio belongs", "audio ar 48546", "subpicture ar 48416"},
  };
  // The intact text parses, so a refusal below comes only from that case's one change.
  ASSERT_TRUE(ParseDiscInfoText(kText));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray text = kText;
    // A case whose `from` no longer occurs in kText would make indexOf return -1, so the
    // replacement would not be the change the case names; this stops it there.
    ASSERT_TRUE(text.contains(c.from));
    text.replace(text.indexOf(c.from), c.from.size(), c.to);
    EXPECT_FALSE(ParseDiscInfoText(text));
  }

  // Empty input has no version line and no end, and is refused.
  EXPECT_FALSE(ParseDiscInfoText(QByteArray()));
}

}  // namespace
}  // namespace vvz
