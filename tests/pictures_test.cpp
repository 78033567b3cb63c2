// The pictures built into the player: each one is there at its size, and the
// digit, colon and speaker pictures keep the black pixels that the shaping of
// the panel's display boxes cuts out.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <QPainter>
#include <QResource>
#include <QTemporaryDir>

#include "core/pictures.h"
#include "platform/twips.h"

namespace vvz {
namespace {

struct Picture {
  const char* path;
  int width;
  int height;
};

const Picture kPictures[] = {
    // control panel
    {":/pictures/panel.png", 800, 135},
    {":/pictures/zahl0.png", 20, 34},
    {":/pictures/zahl1.png", 20, 34},
    {":/pictures/zahl2.png", 20, 34},
    {":/pictures/zahl3.png", 20, 34},
    {":/pictures/zahl4.png", 20, 34},
    {":/pictures/zahl5.png", 20, 34},
    {":/pictures/zahl6.png", 20, 34},
    {":/pictures/zahl7.png", 20, 34},
    {":/pictures/zahl8.png", 20, 34},
    {":/pictures/zahl9.png", 20, 34},
    {":/pictures/colon.png", 4, 32},
    {":/pictures/volume0.png", 21, 29},
    {":/pictures/volume1.png", 21, 29},
    {":/pictures/format43.png", 50, 37},
    {":/pictures/format169.png", 50, 37},
    {":/pictures/format2351.png", 50, 37},
    {":/pictures/icon.png", 32, 32},
    {":/pictures/handcursor.png", 32, 32},
    // video window
    {":/pictures/head.png", 122, 15},
    {":/pictures/back43.png", 640, 480},
    {":/pictures/back169.png", 640, 360},
    {":/pictures/back2351.png", 640, 272},
    {":/pictures/controlbar.png", 727, 20},
    // dialogs
    {":/pictures/wellcome-banner.png", 371, 65},
    {":/pictures/about.png", 463, 445},
    {":/pictures/dvdanpassung.png", 399, 249},
    {":/pictures/filme-start.png", 216, 385},
    {":/pictures/dvddatenbank-logo.png", 729, 196},
};

QImage Load(const QString& path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); }

bool IsPureBlack(const QImage& image, int x, int y) { return (image.pixel(x, y) & 0x00FFFFFFu) == 0; }

std::vector<bool> BlackMask(const QImage& image) {
  std::vector<bool> mask;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) mask.push_back(IsPureBlack(image, x, y));
  return mask;
}

std::string Joined(QStringList names) {
  names.sort();
  return names.join(QStringLiteral(", ")).toStdString();
}

TEST(PicturesTest, EveryPictureLoadsAtItsSize) {
  for (const Picture& picture : kPictures) {
    SCOPED_TRACE(picture.path);
    const QImage image(QString::fromLatin1(picture.path));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), picture.width);
    EXPECT_EQ(image.height(), picture.height);
  }
}

TEST(PicturesTest, PictureFolderHoldsExactlyTheListedPictures) {
  QStringList listed;
  for (const Picture& picture : kPictures) listed << QFileInfo(QString::fromLatin1(picture.path)).fileName();
  EXPECT_EQ(Joined(QDir(QStringLiteral(":/pictures")).entryList(QDir::Files)), Joined(listed));
}

// The boxes are shaped once from whatever digit they show, so every digit must
// have its black pixels in the same places: the left column, the top and
// bottom rows, the pixel at (1, 1) and the two 10 x 10 counters.
TEST(PicturesTest, AllTenDigitsShareTheOneBlackMask) {
  auto documentedBlack = [](int x, int y) {
    const bool counter = x >= 5 && x <= 14 && ((y >= 5 && y <= 14) || (y >= 19 && y <= 28));
    return x == 0 || y == 0 || y == 33 || (x == 1 && y == 1) || counter;
  };
  std::vector<QImage> digits;
  for (int digit = 0; digit < 10; ++digit) {
    SCOPED_TRACE(digit);
    const QImage image = Load(QStringLiteral(":/pictures/zahl%1.png").arg(digit));
    ASSERT_EQ(image.size(), QSize(20, 34));
    int black = 0;
    for (int y = 0; y < 34; ++y) {
      for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(IsPureBlack(image, x, y), documentedBlack(x, y)) << "pixel " << x << ", " << y;
        black += IsPureBlack(image, x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(black, 273);
    digits.push_back(image);
  }
  for (int a = 0; a < 10; ++a)
    for (int b = a + 1; b < 10; ++b) EXPECT_FALSE(digits[a] == digits[b]) << a << " looks like " << b;
}

TEST(PicturesTest, BothSpeakersShareOneBlackMask) {
  const QImage on = Load(QStringLiteral(":/pictures/volume0.png"));
  const QImage muted = Load(QStringLiteral(":/pictures/volume1.png"));
  ASSERT_EQ(on.size(), muted.size());
  const std::vector<bool> mask = BlackMask(on);
  EXPECT_EQ(mask, BlackMask(muted));
  EXPECT_FALSE(on == muted);
  const auto black = std::count(mask.begin(), mask.end(), true);
  EXPECT_GT(black, 0);
  EXPECT_LT(black, static_cast<std::ptrdiff_t>(mask.size()));
}

TEST(PicturesTest, ColonIsDotsOnBlack) {
  const std::vector<bool> mask = BlackMask(Load(QStringLiteral(":/pictures/colon.png")));
  const auto black = std::count(mask.begin(), mask.end(), true);
  EXPECT_GT(black, 0);
  EXPECT_LT(black, static_cast<std::ptrdiff_t>(mask.size()));
}

// Where the shaping cuts holes into the display boxes the panel shows through;
// beneath the boxes it is plain black, so the display looks the same before
// and after the shaping.
TEST(PicturesTest, PanelIsBlackUnderTheDisplayBoxes) {
  struct Box {
    const char* name;
    int left, top, width, height;  // twips
  };
  const Box boxes[] = {
      {"VStunde(0)", 2520, 1320, 300, 510},      {"VStunde(1)", 2880, 1320, 300, 510},
      {"Doppelpunkt(0)", 3240, 1320, 60, 480},   {"VMinute(0)", 3360, 1320, 300, 510},
      {"VMinute(1)", 3720, 1320, 300, 510},      {"Doppelpunkt(1)", 4080, 1320, 60, 480},
      {"VSekunde(0)", 4200, 1320, 300, 510},     {"VSekunde(1)", 4560, 1320, 300, 510},
      {"KapitelNummer(0)", 5880, 1320, 300, 510}, {"KapitelNummer(1)", 6240, 1320, 300, 510},
      {"TitelNummer(0)", 6840, 1320, 300, 510},  {"TitelNummer(1)", 7200, 1320, 300, 510},
      {"VolumeReal", 7800, 1320, 315, 435},
  };
  const QImage panel = Load(QStringLiteral(":/pictures/panel.png"));
  ASSERT_EQ(panel.size(), QSize(800, 135));
  for (const Box& box : boxes) {
    SCOPED_TRACE(box.name);
    const int left = ToPixels(box.left), top = ToPixels(box.top);
    int lit = 0;
    for (int y = top; y < top + ToPixels(box.height); ++y)
      for (int x = left; x < left + ToPixels(box.width); ++x) lit += IsPureBlack(panel, x, y) ? 0 : 1;
    EXPECT_EQ(lit, 0);
  }
}

TEST(PicturesTest, IconAndCursorAreTransparentAroundTheirShape) {
  for (const char* path : {":/pictures/icon.png", ":/pictures/handcursor.png"}) {
    SCOPED_TRACE(path);
    const QImage image = Load(QString::fromLatin1(path));
    ASSERT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
    EXPECT_GT(opaque, 100);
  }
}

// The program shows its built-in pictures from decoded copies that it
// carries uncompressed, without decoding a PNG at start: the same pixels,
// and not copied before they are painted.
TEST(PicturesTest, ThePlayerShowsEveryPictureFromItsDecodedCopyWithThePngsPixels) {
  for (const Picture& picture : kPictures) {
    SCOPED_TRACE(picture.path);
    const QString path = QString::fromLatin1(picture.path);
    const QResource raw(QStringLiteral(":/raw/") + path.mid(2));
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.compressionAlgorithm(), QResource::NoCompression);
    const QImage shown = pictures::Load(path).toImage();
    EXPECT_EQ(shown.constBits(), raw.data() + 16);
    // Compared in the copy's own format: going back from premultiplied
    // alpha rounds differently on different processors.
    EXPECT_EQ(shown, QImage(path).convertToFormat(shown.format()));
  }
}

TEST(PicturesTest, PaintingOnAPictureLeavesTheNextLoadOfItAsItWas) {
  QPixmap painted = pictures::Load(pictures::kPanel);
  QPainter(&painted).fillRect(painted.rect(), Qt::red);
  EXPECT_EQ(painted.toImage().pixel(10, 10), qRgb(255, 0, 0));
  EXPECT_EQ(pictures::Load(pictures::kPanel).toImage().convertToFormat(QImage::Format_ARGB32), Load(pictures::kPanel));
}

TEST(PicturesTest, APictureFileOutsideTheProgramLoadsAsBefore) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QImage image(7, 5, QImage::Format_RGB32);
  image.fill(Qt::blue);
  const QString file = folder.filePath(QStringLiteral("bild.png"));
  ASSERT_TRUE(image.save(file));
  const QPixmap loaded = pictures::Load(file);
  EXPECT_EQ(loaded.size(), QSize(7, 5));
  EXPECT_EQ(loaded.toImage().pixel(3, 2), qRgb(0, 0, 255));
}

}  // namespace
}  // namespace vvz
