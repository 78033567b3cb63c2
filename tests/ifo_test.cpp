/*
 * Checks ReadDiscInfo against the sample disc from the test support code, reached as a disc
 * folder, as its VIDEO_TS folder and as an ISO image built from it. It checks titles, chapters,
 * lengths, picture shape, the audio and subpicture streams, which menus exist, the disc's
 * identity, and an empty result when there is no disc. Two helpers project the stream lists onto
 * their language codes and stream ids, so each check compares one plain vector in stream order.
 */
#include "platform/disc/ifo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/sampledisc.h"

namespace vvz {
namespace {

// Keeps the streams' order, so the expectations check the order of the streams as well as their
// codes.
std::vector<QString> Languages(const std::vector<DiscStream>& streams) {
  std::vector<QString> codes;
  for (const DiscStream& s : streams) codes.push_back(s.languageCode);
  return codes;
}

std::vector<int> StreamIds(const std::vector<DiscStream>& streams) {
  std::vector<int> ids;
  for (const DiscStream& s : streams) ids.push_back(s.streamId);
  return ids;
}

TEST(ReadDiscInfo, ReadsWhatTheSampleDiscHolds) {
  const auto disc = ReadDiscInfo(test::SampleDisc());
  ASSERT_TRUE(disc);
  ASSERT_EQ(disc->titles.size(), 2u);

  const DiscTitle& one = *disc->Title(1);
  EXPECT_EQ(one.titleSet, 1);
  EXPECT_EQ(one.chapters, 4);
  EXPECT_EQ(one.length.Text(), "00:00:40:00");
  EXPECT_EQ(one.framesPerSecond, 25.0);
  EXPECT_TRUE(one.wide);
  EXPECT_EQ(Languages(one.audio), (std::vector<QString>{"de", "en", "ar"}));
  EXPECT_EQ(StreamIds(one.audio), (std::vector<int>{0xbd80, 0xbd81, 0xbd82}));  // AC-3 substreams
  EXPECT_EQ(Languages(one.subpictures), (std::vector<QString>{"de"}));
  // Subpicture ids share the 0xbd prefix with the audio substreams but count from 0x20.
  EXPECT_EQ(StreamIds(one.subpictures), (std::vector<int>{0xbd20}));

  const DiscTitle& two = *disc->Title(2);
  EXPECT_EQ(two.titleSet, 2);
  EXPECT_EQ(two.chapters, 2);
  EXPECT_EQ(two.length.Text(), "00:00:12:00");
  EXPECT_FALSE(two.wide);
  EXPECT_EQ(Languages(two.audio), (std::vector<QString>{"en"}));
  EXPECT_TRUE(two.subpictures.empty());

  EXPECT_EQ(disc->Title(0), nullptr);
  EXPECT_EQ(disc->Title(3), nullptr);
}

// HasMenu takes a title set and a menu kind. Title set 0 stands for the disc itself, and a title
// set or kind the disc lacks answers false rather than failing.
TEST(ReadDiscInfo, KnowsWhichMenusExist) {
  const auto disc = ReadDiscInfo(test::SampleDisc());
  ASSERT_TRUE(disc);
  EXPECT_TRUE(disc->HasMenu(1, 3));   // root
  EXPECT_TRUE(disc->HasMenu(1, 5));   // audio
  EXPECT_FALSE(disc->HasMenu(1, 4));  // subpicture
  EXPECT_FALSE(disc->HasMenu(1, 7));  // chapter
  EXPECT_FALSE(disc->HasMenu(2, 3));  // title set 2 has no menus
  EXPECT_FALSE(disc->HasMenu(0, 2));  // nor has the disc a title menu
  EXPECT_FALSE(disc->HasMenu(3, 3));
  EXPECT_FALSE(disc->HasMenu(1, 9));
}

// The identity must parse as an unsigned decimal number and begin with a digit. It must also not
// depend on the path used to reach the disc, so the folder, its VIDEO_TS folder and an image all
// yield the same string.
TEST(ReadDiscInfo, IdentityIsADecimalNumberTheSameWhereverTheDiscIs) {
  const auto folder = ReadDiscInfo(test::SampleDisc());
  ASSERT_TRUE(folder);
  bool isNumber = false;
  folder->uniqueId.toULongLong(&isNumber);
  EXPECT_TRUE(isNumber) << folder->uniqueId.toStdString();
  EXPECT_TRUE(folder->uniqueId.front().isDigit());

  // The same disc reached through its VIDEO_TS folder, and as an image.
  QTemporaryDir dir;
  // An empty path means the image could not be built, which stops the test before the loop reads a
  // missing file.
  const QString iso = test::MakeSampleIso(dir.path());
  ASSERT_FALSE(iso.isEmpty());
  for (const QString& source : {test::SampleDisc() + "/VIDEO_TS", iso}) {
    SCOPED_TRACE(source.toStdString());
    const auto same = ReadDiscInfo(source);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->uniqueId, folder->uniqueId);
    EXPECT_EQ(same->titles.size(), 2u);
  }
}

// A null string, a path that does not exist and a folder whose VIDEO_TS is empty all give an empty
// result rather than a disc with no titles.
TEST(ReadDiscInfo, NothingWithoutADisc) {
  QTemporaryDir empty;
  ASSERT_TRUE(QDir(empty.path()).mkdir("VIDEO_TS"));
  for (const QString& source : {QString(), QStringLiteral("/nonexistent/disc"), empty.path()}) {
    SCOPED_TRACE(source.toStdString());
    EXPECT_FALSE(ReadDiscInfo(source));
  }
}

}  // namespace
}  // namespace vvz
