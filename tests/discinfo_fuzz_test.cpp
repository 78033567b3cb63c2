// Fixed-seed mutation loops over what a disc puts before the program: the
// IFO files, read in the helper process, and the helper's text, read in the
// program's own. Set VVZ_FUZZ_ITERATIONS to run them longer by hand.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <vector>

#include "platform/disc/discinfotext.h"
#include "platform/vlc/discinforeader.h"
#include "support/sampledisc.h"

namespace vvz {
namespace {

int Iterations(int ordinary) {
  bool ok = false;
  const int chosen = qEnvironmentVariableIntValue("VVZ_FUZZ_ITERATIONS", &ok);
  return ok && chosen > 0 ? chosen : ordinary;
}

// Cuts, copies, swaps and overwrites bytes and lines of the text.
QByteArray MutatedText(QByteArray text, std::mt19937& random) {
  static const QByteArray kLikely = " \n-:0123456789az";
  const int changes = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < changes && !text.isEmpty(); ++i) {
    const qsizetype at = static_cast<qsizetype>(random() % static_cast<unsigned>(text.size()));
    const QList<QByteArray> lines = text.split('\n');
    switch (random() % 7) {
      case 0: text[at] = static_cast<char>(random()); break;
      case 1: text[at] = kLikely[static_cast<qsizetype>(random() % kLikely.size())]; break;
      case 2: text.remove(at, 1 + static_cast<qsizetype>(random() % 8)); break;
      case 3: text.insert(at, QByteArray(1 + static_cast<qsizetype>(random() % 4), static_cast<char>(random()))); break;
      case 4: text.truncate(at); break;
      case 5: text.insert(at, lines[static_cast<qsizetype>(random() % lines.size())] + '\n'); break;
      case 6: {  // two lines change places
        QList<QByteArray> swapped = lines;
        swapped.swapItemsAt(static_cast<qsizetype>(random() % lines.size()),
                            static_cast<qsizetype>(random() % lines.size()));
        text = swapped.join('\n');
        break;
      }
    }
  }
  return text;
}

TEST(DiscInfoTextFuzz, AMutatedTextIsRefusedOrIsTheOneFormOfADisc) {
  const auto sample = ReadDiscInfo(test::SampleDisc());
  ASSERT_TRUE(sample);
  const QByteArray seeds[] = {DiscInfoText(*sample),
                              "vevizevi-discinfo 1\nid 0\ntitlesets 1\nmenus 11111111\nmenus 00000000\ntitles 1\n"
                              "title 1 999 999:59:59:29 30 1 1 1\naudio - 199\nsubpicture zz 48447\nend\n"};
  std::mt19937 random(20261214);
  int accepted = 0;
  const int iterations = Iterations(50000);
  for (int i = 0; i < iterations; ++i) {
    const QByteArray text = MutatedText(seeds[i % 2], random);
    const auto disc = ParseDiscInfoText(text);
    if (!disc) continue;
    ++accepted;
    // Whatever is taken is exactly the text of what was read.
    ASSERT_EQ(DiscInfoText(*disc), text) << "iteration " << i;
  }
  EXPECT_GT(accepted, 0) << "the mutations leave some texts well formed";
}

struct IfoFile {
  QString name;
  QByteArray bytes;
  std::vector<qsizetype> places;  // where a byte is or borders on a used one
};

std::vector<IfoFile> IntactIfoFiles() {
  std::vector<IfoFile> files;
  const QDir folder(test::IntactIfoSet() + "/VIDEO_TS");
  for (const QString& name : folder.entryList({"*.IFO"}, QDir::Files, QDir::Name)) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    IfoFile ifo{name, file.readAll(), {}};
    for (qsizetype at = 0; at < ifo.bytes.size(); ++at) {
      bool used = false;
      for (qsizetype near = std::max<qsizetype>(0, at - 3); near < std::min(ifo.bytes.size(), at + 4); ++near) {
        used = used || ifo.bytes[near] != 0;
      }
      if (used) ifo.places.push_back(at);
    }
    files.push_back(std::move(ifo));
  }
  return files;
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

TEST(DiscInfoHelperFuzz, AMutatedIfoSetIsReadOrIsNoDisc) {
  const std::vector<IfoFile> files = IntactIfoFiles();
  ASSERT_EQ(files.size(), 3u);  // VIDEO_TS.IFO and one per title set
  ASSERT_EQ(files[0].name, "VIDEO_TS.IFO");
  QTemporaryDir disc;
  ASSERT_TRUE(QDir(disc.path()).mkdir("VIDEO_TS"));
  const QString folder = disc.path() + "/VIDEO_TS/";
  // The sample disc's VOBs under the mutated IFO files, so that the helper's
  // walk through the disc's start reaches the navigation packets.
  const QDir sample(test::SampleDisc() + "/VIDEO_TS");
  for (const QString& vob : sample.entryList({"*.VOB"}, QDir::Files)) {
    ASSERT_TRUE(QFile::link(sample.filePath(vob), folder + vob));
  }

  std::mt19937 random(1214);
  int read = 0;
  int refused = 0;
  const int iterations = Iterations(40);
  for (int i = 0; i < iterations; ++i) {
    // The disc's own file is the likelier target: every read passes through it.
    const size_t target = random() % 2 == 0 ? 0 : random() % files.size();
    for (size_t f = 0; f < files.size(); ++f) {
      QByteArray bytes = files[f].bytes;
      if (f == target) {
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int c = 0; c < changes; ++c) {
          const qsizetype at = files[f].places[random() % files[f].places.size()];
          const char likely[] = {static_cast<char>(random()), 0, '\xff', '\x10', '\x80',
                                 static_cast<char>(bytes[at] + 1)};
          bytes[at] = likely[random() % sizeof likely];
        }
      }
      ASSERT_TRUE(Write(folder + files[f].name, bytes));
    }
    // A minute, far beyond any reading of a disc this small: a refusal is the
    // disc's, not a busy machine's.
    const auto info = ReadDiscInfoInHelper(disc.path(), DefaultDiscInfoHelper(), 60'000);
    if (!info) {
      ++refused;
      continue;
    }
    ++read;
    EXPECT_FALSE(info->titles.empty()) << "iteration " << i;
  }
  // Both ways out are met, so the loop reaches into the reader.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace vvz
