// The design and theme files: the design list's lines, the paths a title may
// name, and which files count as a loadable picture.

#include "designs/designfiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>

#include "platform/environment.h"

namespace vvz {
namespace {

class FolderAt final : public ProgramFolder {
 public:
  explicit FolderAt(QString path) : path_(std::move(path)) {}
  QString Path() override { return path_; }

 private:
  QString path_;
};

// A program folder of its own, with the design and theme folders in it.
class DesignFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    program_ = root_.path() + QStringLiteral("/program");
    ASSERT_TRUE(QDir().mkpath(program_ + QStringLiteral("/Default Designs")));
    ASSERT_TRUE(QDir().mkpath(program_ + QStringLiteral("/Theme Desktop")));
    saved_ = Env().programFolder;
    folder_ = std::make_unique<FolderAt>(program_);
    Env().programFolder = folder_.get();
  }
  void TearDown() override { Env().programFolder = saved_; }

  QString Write(const QString& relative, const QByteArray& bytes) {
    const QString path = root_.path() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }

  QTemporaryDir root_;
  QString program_;
  ProgramFolder* saved_ = nullptr;
  std::unique_ptr<FolderAt> folder_;
};

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QImage PanelSized(QRgb colour) {
  QImage image(800, 135, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

TEST_F(DesignFiles, ListLinesEndAtCrLfOrLoneCrOnly) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  const Case cases[] = {
      {"empty file", QByteArray(), {}},
      {"CR LF ends lines", "Blau\r\nRot\r\n", {"Blau", "Rot"}},
      {"last line without end counts", "Blau\r\nRot", {"Blau", "Rot"}},
      {"lone CR ends a line", "Blau\rRot\r", {"Blau", "Rot"}},
      {"lone LF is part of the title", "Blau\nRot\r\n", {"Blau\nRot"}},
      {"LF CR: the LF stays, the CR ends", "A\n\rB", {"A\n", "B"}},
      {"empty lines kept", "\r\n\r\nBlau\r\n\r\n", {"", "", "Blau", ""}},
      {"CR CR LF: one line and one empty", "Blau\r\r\n", {"Blau", ""}},
      {"blanks kept, duplicates kept", " Blau  \r\n Blau  \r\n", {" Blau  ", " Blau  "}},
      {"a lone final LF is text", "Blau\n", {"Blau\n"}},
      {"Windows-1252 text", "Gr\xfcn \x80\x96\x9f\r\n", {QStringLiteral("Grün €–Ÿ")}},
      {"open bytes of the code page", "\x81\x8d\x8f\x90\x9d", {QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d")}},
      {"NUL and control bytes are text", QByteArray("a\0b\x01\x1a", 5), {QString::fromUtf16(u"a\u0000b\u0001\u001a", 5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write(QStringLiteral("list.txt"), c.bytes);
    bool opened = false;
    EXPECT_EQ(ReadDesignList(path, &opened), c.lines);
    EXPECT_TRUE(opened);
  }
}

TEST_F(DesignFiles, ListReadsLargeInputWhole) {
  // A CR LF split across two reads of the file, a very long line, and every
  // byte value.
  QByteArray bytes(64 * 1024 - 1, 'x');
  bytes += "\r\n";
  const QByteArray longLine(3 * 1024 * 1024, 'y');
  bytes += longLine + "\r";
  QByteArray everyByte;
  for (int b = 0; b < 256; ++b) {
    if (b != '\r') everyByte += static_cast<char>(b);
  }
  bytes += everyByte;
  const QStringList lines = ReadDesignList(Write(QStringLiteral("big.txt"), bytes));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QString(64 * 1024 - 1, QLatin1Char('x')));
  EXPECT_EQ(lines[1].size(), longLine.size());
  EXPECT_EQ(lines[2].size(), everyByte.size());
}

TEST_F(DesignFiles, MissingListReadsNothingAndLoadsNothing) {
  bool opened = true;
  EXPECT_TRUE(ReadDesignList(program_ + QStringLiteral("/nothing.txt"), &opened).isEmpty());
  EXPECT_FALSE(opened);

  QListWidget list;
  list.addItem(QStringLiteral("Normal"));
  QString none;
  EXPECT_FALSE(LoadSTDesignFiles(&list, none));
  QString missing = DesignListFile();
  EXPECT_FALSE(LoadSTDesignFiles(&list, missing));
  QString folder = program_;  // a folder is no file
  EXPECT_FALSE(LoadSTDesignFiles(&list, folder));
  EXPECT_EQ(list.count(), 1);

  Write(QStringLiteral("program/Default Designs/Default Designs.txt"), "Blau\r\nBlau");
  EXPECT_TRUE(LoadSTDesignFiles(&list, missing));
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.item(2)->text(), "Blau");
  EXPECT_EQ(list.currentRow(), -1);  // appending selects nothing
}

TEST_F(DesignFiles, PathsJoinTitlesUnchanged) {
  EXPECT_EQ(DesignListFile(), program_ + "/Default Designs/Default Designs.txt");
  EXPECT_EQ(DesignBitmap(QStringLiteral("Blau ")), program_ + "/Default Designs/Blau  Controls.bmp");
  EXPECT_EQ(DesignPreviewPicture(QStringLiteral("normal")), program_ + "/Default Designs/normal Controls 000.jpg");
  EXPECT_EQ(ThemeDesktopBitmap(QString()), program_ + "/Theme Desktop/.bmp");
  EXPECT_EQ(ThemeDesktopBitmap(QStringLiteral("..")), program_ + "/Theme Desktop/...bmp");
}

TEST_F(DesignFiles, TitlesThatLeaveTheirFolderNameNoFile) {
  // Files where such titles would reach: below and above the folders.
  Write(QStringLiteral("program/Default Designs/AC/DC Live Controls.bmp"), Encoded(PanelSized(qRgb(1, 2, 3)), "BMP"));
  Write(QStringLiteral("program/Default Designs/AC/DC Live Controls 000.jpg"), "x");
  Write(QStringLiteral("program/Theme Desktop/AC/DC Live.bmp"), Encoded(PanelSized(qRgb(1, 2, 3)), "BMP"));
  Write(QStringLiteral("program/secret Controls.bmp"), Encoded(PanelSized(qRgb(1, 2, 3)), "BMP"));
  Write(QStringLiteral("program/secret.bmp"), Encoded(PanelSized(qRgb(1, 2, 3)), "BMP"));

  const QString titles[] = {
      QStringLiteral("AC/DC Live"),
      QStringLiteral("AC\\DC Live"),
      QStringLiteral("../secret"),
      QStringLiteral("..\\secret"),
      QStringLiteral("/etc/passwd"),
      QString::fromUtf16(u"AC\u0000/DC Live", 10),
  };
  for (const QString& title : titles) {
    SCOPED_TRACE(title.toStdString());
    EXPECT_FALSE(DesignBitmap(title));
    EXPECT_FALSE(DesignPreviewPicture(title));
    EXPECT_FALSE(ThemeDesktopBitmap(title));
    EXPECT_EQ(FileExists(DesignBitmap(title)), false);
    EXPECT_FALSE(FileFound(DesignPreviewPicture(title)));
    EXPECT_FALSE(LoadPanelPicture(ThemeDesktopBitmap(title)));
    EXPECT_FALSE(LoadPanelPicture(DesignBitmap(title)));
  }
}

TEST_F(DesignFiles, ExistenceTestTellsMissingFromUntestable) {
  Write(QStringLiteral("program/Default Designs/Blau Controls.bmp"), "x");
  QDir().mkpath(program_ + QStringLiteral("/Default Designs/Ordner Controls.bmp"));
  EXPECT_EQ(FileExists(DesignBitmap(QStringLiteral("Blau"))), true);
  EXPECT_EQ(FileExists(DesignBitmap(QStringLiteral("Grün"))), false);
  EXPECT_EQ(FileExists(DesignBitmap(QStringLiteral("Ordner"))), false);
  // A name longer than the file system allows cannot be tested at all.
  const QString tooLong(300, QLatin1Char('a'));
  EXPECT_EQ(FileExists(DesignBitmap(tooLong)), std::nullopt);
  EXPECT_FALSE(FileFound(DesignBitmap(tooLong)));
}

TEST_F(DesignFiles, OnlyWholeSaneBitmapsAndPngsLoad) {
  const QByteArray bmp = Encoded(PanelSized(qRgb(10, 20, 30)), "BMP");
  const QByteArray png = Encoded(PanelSized(qRgb(10, 20, 30)), "PNG");
  QImage wide(9000, 10, QImage::Format_RGB32);
  wide.fill(Qt::white);
  QByteArray huge = bmp.left(54);
  huge.resize(kMaxPictureBytes + 1);  // a header, then zeros past the size limit

  struct Case {
    const char* name;
    QByteArray bytes;
    bool loads;
  };
  const Case cases[] = {
      {"a 24-bit bitmap", bmp, true},
      {"a PNG under a .bmp name", png, true},
      {"a bitmap one byte short", bmp.left(bmp.size() - 1), false},
      {"a bitmap cut in half", bmp.left(bmp.size() / 2), false},
      {"only a bitmap's header", bmp.left(54), false},
      {"a truncated PNG", png.left(png.size() - 20), false},
      {"a JPEG", Encoded(PanelSized(qRgb(10, 20, 30)), "JPG"), false},
      {"text", "Dies ist kein Bild.", false},
      {"garbage after BM", QByteArray("BM") + QByteArray(500, '\xff'), false},
      {"an empty file", QByteArray(), false},
      {"9000 pixels wide", Encoded(wide, "BMP"), false},
      {"larger than 64 MB", huge, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write(QStringLiteral("program/Theme Desktop/Film.bmp"), c.bytes);
    const auto picture = LoadPanelPicture(path);
    EXPECT_EQ(picture.has_value(), c.loads);
    if (picture) {
      EXPECT_EQ(picture->size(), QSize(800, 135));
      EXPECT_EQ(picture->toImage().pixel(400, 60), qRgb(10, 20, 30));
    }
  }
  EXPECT_FALSE(LoadPanelPicture(std::nullopt));
  EXPECT_FALSE(LoadPanelPicture(program_ + QStringLiteral("/Theme Desktop/Fehlt.bmp")));
  EXPECT_FALSE(LoadPanelPicture(program_ + QStringLiteral("/Theme Desktop")));
}

}  // namespace
}  // namespace vvz
