// The design and theme files (the design list's lines, the paths a title may
// name, which files count as a loadable picture) and the panel's choice of
// its background picture.

#include "designs/designfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdint>
#include <optional>

#include "platform/environment.h"
#include "platform/forms/showntext.h"
#include "support/designfolder.h"
#include "support/testenvironment.h"
#include "support/windowtest.h"
#include "core/pictures.h"
#include "core/store/layout.h"
#include "core/store/registry.h"

namespace vvz {
namespace {

// The file side alone, in a program folder of the test's own.
class DesignFiles : public EnvironmentTest {
 protected:
  void SetUp() override {
    EnvironmentTest::SetUp();
    // Every file a test writes goes under this folder, whose path the design and theme paths are
    // checked against.
    program_ = programFolder.Path();
  }
  QString Write(const QString& relative, const QByteArray& bytes) { return WriteFileUnder(program_, relative, bytes); }

  QString program_;
};

// Three distinct opaque colours, so ColourOf tells which of the written pictures the panel shows.
constexpr QRgb kBlue = 0xff1030c0;
constexpr QRgb kRed = 0xffc02010;
constexpr QRgb kGreen = 0xff20a040;

// The 800 by 135 size is the one each loaded picture is checked against further down.
QImage PanelSized(QRgb colour) {
  QImage image(800, 135, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

TEST_F(DesignFiles, ListLinesEndAtCrLfLoneCrOrLoneLfInUtf8OrElseWindows1252) {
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
      {"lone LF ends a line", "Blau\nRot\r\n", {"Blau", "Rot"}},
      {"LF CR: two line ends", "A\n\rB", {"A", "", "B"}},
      {"empty lines kept", "\r\n\r\nBlau\r\n\r\n", {"", "", "Blau", ""}},
      {"empty lines kept after LF", "\n\nBlau\n\n", {"", "", "Blau", ""}},
      {"CR CR LF: one line and one empty", "Blau\r\r\n", {"Blau", ""}},
      {"blanks kept, duplicates kept", " Blau  \n Blau  \r\n", {" Blau  ", " Blau  "}},
      {"a final LF ends the last line", "Blau\n", {"Blau"}},
      // As a Linux editor saves it.
      {"UTF-8 with LF", "Gr\xc3\xbcn\nBl\xc3\xa4ulich \xe2\x82\xac\n", {QStringLiteral("Grün"), QStringLiteral("Bläulich €")}},
      {"UTF-8 after a byte order mark", "\xef\xbb\xbfGr\xc3\xbcn\r\n", {QStringLiteral("Grün")}},
      {"Windows-1252 text", "Gr\xfcn \x80\x96\x9f\r\n", {QStringLiteral("Grün €–Ÿ")}},
      // One line that is no UTF-8 makes the whole list Windows-1252.
      {"UTF-8 beside Windows-1252", "Gr\xc3\xbcn\nGr\xfcn\n", {QStringLiteral("GrÃ¼n"), QStringLiteral("Grün")}},
      {"open bytes of the code page", "\x81\x8d\x8f\x90\x9d", {QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d")}},
      {"NUL and control bytes are text", QByteArray("a\0b\x01\x1a", 5), {QString::fromUtf16(u"a\u0000b\u0001\u001a", 5)}},
  };
  // Every case overwrites the same list.txt, and opened must come back true even for the empty
  // file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write(QStringLiteral("list.txt"), c.bytes);
    bool opened = false;
    EXPECT_EQ(ReadDesignList(path, &opened), c.lines);
    EXPECT_TRUE(opened);
  }
}

TEST_F(DesignFiles, ListReadsLargeInputWholeUpToTheLongestLineShown) {
  // Lines of the longest length shown, the second one ending in a CR LF
  // split across two reads of the file; a longer line, skipped; and every
  // byte value.
  QByteArray bytes(kMaxShownText, 'x');
  // So far, kMaxShownText plus 2 bytes: the x line and its CR LF.
  bytes += "\r\n";
  // Fills the file to 65535 bytes, so this line's CR is byte 65535 and its LF is byte 65536, on
  // either side of the 64 KiB mark.
  bytes += QByteArray(64 * 1024 - 1 - bytes.size(), 'w') + "\r\n";
  bytes += QByteArray(kMaxShownText + 1, 'z') + "\r\n";
  // Three megabytes of y, ended by a lone CR, is also longer than a shown line and is skipped.
  bytes += QByteArray(3 * 1024 * 1024, 'y') + "\r";
  QByteArray everyByte;
  for (int b = 0; b < 256; ++b) {
    if (b != '\r' && b != '\n') everyByte += static_cast<char>(b);
  }
  // The 254 bytes other than CR and LF end the file without a line end, and so they form the last
  // line.
  bytes += everyByte;
  const QStringList lines = ReadDesignList(Write(QStringLiteral("big.txt"), bytes));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QString(kMaxShownText, QLatin1Char('x')));
  EXPECT_EQ(lines[1], QString(64 * 1024 - 1 - kMaxShownText - 2, QLatin1Char('w')));
  // Those bytes are not UTF-8, so the whole list is read as Windows-1252, which gives one
  // character for each byte; only the length is compared.
  EXPECT_EQ(lines[2].size(), everyByte.size());
}

TEST_F(DesignFiles, AnOverlongLastLineIsSkippedToo) {
  // An overlong line is dropped whether it ends the file without a line end or comes first and is
  // ended by a lone CR.
  EXPECT_EQ(ReadDesignList(Write(QStringLiteral("list.txt"), "Blau\r\n" + QByteArray(kMaxShownText + 1, 'z'))),
            QStringList{QStringLiteral("Blau")});
  EXPECT_EQ(ReadDesignList(Write(QStringLiteral("list.txt"), QByteArray(kMaxShownText + 1, 'z') + "\rRot")),
            QStringList{QStringLiteral("Rot")});
}

TEST_F(DesignFiles, AListOfManyLinesIsReadOnlyUpToItsBounds) {
  struct Case {
    const char* name;
    QByteArray bytes;
    qsizetype lines;
    QString last;
  };
  const Case cases[] = {
      {"ten million carriage returns", QByteArray(10'000'000, '\r'), kMaxDesignLines, QString()},
      {"ten million line feeds", QByteArray(10'000'000, '\n'), kMaxDesignLines, QString()},
      {"as many lines as the bound", QByteArray("Blau\n").repeated(kMaxDesignLines), kMaxDesignLines,
       QStringLiteral("Blau")},
      {"one more line than the bound", QByteArray("Blau\n").repeated(kMaxDesignLines) + "Rot",
       kMaxDesignLines, QStringLiteral("Blau")},
      // Short lines past the bytes read: the line the bound cuts is dropped.
      {"past the bytes read", QByteArray(kMaxDesignListBytes - 2, 'z') + "\nBlau\nRot\n", 0, QString()},
      {"one line of 64 MB", QByteArray(64 * 1024 * 1024, 'z'), 0, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case is written to the same file; the last line is compared only when some lines came
    // back.
    const QStringList lines = ReadDesignList(Write(QStringLiteral("list.txt"), c.bytes));
    EXPECT_EQ(lines.size(), c.lines);
    if (!lines.isEmpty()) {
      EXPECT_EQ(lines.back(), c.last);
    }
  }
  // The list box takes the bounded list.
  Write(QStringLiteral("Default Designs/Default Designs.txt"), QByteArray(10'000'000, '\r'));
  QListWidget designs;
  ASSERT_TRUE(FillDesignList(&designs));
  // The list box gets one more entry than the bounded lines of the file.
  EXPECT_EQ(designs.count(), 1 + kMaxDesignLines);
}

TEST_F(DesignFiles, MissingListReadsNothingAndLoadsNothing) {
  bool opened = true;
  EXPECT_TRUE(ReadDesignList(program_ + QStringLiteral("/nothing.txt"), &opened).isEmpty());
  EXPECT_FALSE(opened);

  QListWidget list;
  list.addItem(QStringLiteral("Normal"));
  // LoadSTDesignFiles takes the path by reference, so each path is held in a named QString.
  QString none;
  EXPECT_FALSE(LoadSTDesignFiles(&list, none));
  QString missing = DesignListFile();
  EXPECT_FALSE(LoadSTDesignFiles(&list, missing));
  QString folder = program_;  // a folder is no file
  EXPECT_FALSE(LoadSTDesignFiles(&list, folder));
  // The empty path, the missing list and the folder all leave the one existing entry alone.
  EXPECT_EQ(list.count(), 1);

  Write(QStringLiteral("Default Designs/Default Designs.txt"), "Blau\r\nBlau");
  // Both lines are appended, the duplicate included, which makes three entries; item 2 is the
  // second "Blau".
  EXPECT_TRUE(LoadSTDesignFiles(&list, missing));
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.item(2)->text(), "Blau");
  EXPECT_EQ(list.currentRow(), -1);  // appending selects nothing
}

TEST_F(DesignFiles, PathsJoinTitlesUnchanged) {
  EXPECT_EQ(DesignListFile(), program_ + "/Default Designs/Default Designs.txt");
  // The title is joined exactly as given: "Blau " gives two blanks before "Controls", the empty
  // title gives "/.bmp", and ".." gives "...bmp".
  EXPECT_EQ(DesignBitmap(QStringLiteral("Blau ")), program_ + "/Default Designs/Blau  Controls.bmp");
  EXPECT_EQ(DesignPreviewPicture(QStringLiteral("normal")), program_ + "/Default Designs/normal Controls 000.jpg");
  EXPECT_EQ(ThemeDesktopBitmap(QString()), program_ + "/Theme Desktop/.bmp");
  EXPECT_EQ(ThemeDesktopBitmap(QStringLiteral("..")), program_ + "/Theme Desktop/...bmp");
}

TEST_F(DesignFiles, TitlesThatLeaveTheirFolderNameNoFile) {
  // Files where such titles would reach: below and above the folders.
  Write(QStringLiteral("Default Designs/AC/DC Live Controls.bmp"), Encoded(PanelSized(qRgb(1, 2, 3)), "BMP"));
  Write(QStringLiteral("Default Designs/AC/DC Live Controls 000.jpg"), "x");
  Write(QStringLiteral("Theme Desktop/AC/DC Live.bmp"), Encoded(PanelSized(qRgb(1, 2, 3)), "BMP"));
  Write(QStringLiteral("secret Controls.bmp"), Encoded(PanelSized(qRgb(1, 2, 3)), "BMP"));
  Write(QStringLiteral("secret.bmp"), Encoded(PanelSized(qRgb(1, 2, 3)), "BMP"));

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
    // A title holding a slash, a backslash, "..", a leading slash or a NUL gives no path, and
    // testing or loading that empty path reports no file.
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
  Write(QStringLiteral("Default Designs/Blau Controls.bmp"), "x");
  QDir().mkpath(program_ + QStringLiteral("/Default Designs/Ordner Controls.bmp"));
  // FileExists gives three answers: true for a file, false for a missing name or a folder, and no
  // value when the name cannot be tested.
  EXPECT_EQ(FileExists(DesignBitmap(QStringLiteral("Blau"))), true);
  EXPECT_EQ(FileExists(DesignBitmap(QStringLiteral("Grün"))), false);
  EXPECT_EQ(FileExists(DesignBitmap(QStringLiteral("Ordner"))), false);
  // A name longer than the file system allows cannot be tested at all.
  const QString tooLong(300, QLatin1Char('a'));
  EXPECT_EQ(FileExists(DesignBitmap(tooLong)), std::nullopt);
  // A name that cannot be tested does not count as found.
  EXPECT_FALSE(FileFound(DesignBitmap(tooLong)));
}

TEST_F(DesignFiles, LinksAreFollowedOnlyToFilesInsideTheirFolder) {
  // Files outside the two folders, in reach of a link.
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  const QByteArray red = PanelBitmap(kRed);
  const QString secret = WriteFileUnder(elsewhere.path(), QStringLiteral("secret.bmp"), red);
  WriteFileUnder(program_, QStringLiteral("beside.bmp"), red);
  const QString list = WriteFileUnder(elsewhere.path(), QStringLiteral("list.txt"), "Geheim\r\n");
  Write(QStringLiteral("Theme Desktop/Echt.bmp"), red);
  Write(QStringLiteral("Default Designs/Echt Controls.bmp"), red);
  auto link = [&](const QString& target, const QString& relative) {
    // The ASSERT leaves only the lambda; gtest still records the failure.
    ASSERT_TRUE(QFile::link(target, program_ + QLatin1Char('/') + relative)) << relative.toStdString();
  };
  link(secret, QStringLiteral("Theme Desktop/Absolut.bmp"));
  // A relative link target is resolved from the link's own folder, so "../beside.bmp" reaches the
  // program folder outside Theme Desktop.
  link(QStringLiteral("../beside.bmp"), QStringLiteral("Theme Desktop/Daneben.bmp"));
  link(QStringLiteral("Daneben.bmp"), QStringLiteral("Theme Desktop/Kette.bmp"));  // a link to a link out
  link(QStringLiteral("Echt.bmp"), QStringLiteral("Theme Desktop/Innen.bmp"));
  link(QStringLiteral("../Theme Desktop/Echt.bmp"), QStringLiteral("Default Designs/Nachbar Controls.bmp"));
  link(QStringLiteral("./Echt Controls.bmp"), QStringLiteral("Default Designs/Innen Controls.bmp"));
  link(secret, QStringLiteral("Default Designs/Absolut Controls.bmp"));
  link(secret, QStringLiteral("Default Designs/Absolut Controls 000.jpg"));
  // Opening a named pipe for reading blocks until a writer comes, so this case passes only if the
  // pipe is never opened.
  ASSERT_EQ(::mkfifo(QFile::encodeName(program_ + QStringLiteral("/Theme Desktop/Rohr.bmp")).constData(), 0600), 0);

  struct Case {
    std::optional<QString> path;
    bool found;
  };
  const Case cases[] = {
      {ThemeDesktopBitmap(QStringLiteral("Absolut")), false},
      {ThemeDesktopBitmap(QStringLiteral("Daneben")), false},
      {ThemeDesktopBitmap(QStringLiteral("Kette")), false},
      {ThemeDesktopBitmap(QStringLiteral("Rohr")), false},  // a pipe is no file, and is not waited on
      {ThemeDesktopBitmap(QStringLiteral("Innen")), true},
      {DesignBitmap(QStringLiteral("Nachbar")), false},  // the other folder is outside too
      {DesignBitmap(QStringLiteral("Absolut")), false},
      {DesignPreviewPicture(QStringLiteral("Absolut")), false},
      {DesignBitmap(QStringLiteral("Innen")), true},
  };
  // Captures stderr, so the notes about links out of their folder can be counted per path.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path->toStdString());
    EXPECT_EQ(FileExists(c.path), c.found);
    // The preview picture is tested for existence only and is not loaded as a panel picture.
    if (!c.path->endsWith(QLatin1String(".jpg"))) {
      EXPECT_EQ(LoadPanelPicture(c.path).has_value(), c.found);
    }
  }
  // Each link out of its folder is said once, though tested and loaded;
  // files inside and a pipe are not links out.
  const QString told = QString::fromStdString(testing::internal::GetCapturedStderr());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path->toStdString());
    // Only paths that are neither found nor the pipe are links out.
    const bool out = !c.found && !c.path->endsWith(QLatin1String("Rohr.bmp"));
    EXPECT_EQ(told.count(*c.path + QStringLiteral(" is a link out of its folder")), out ? 1 : 0) << told.toStdString();
  }

  // The design list read through a link out of its folder.
  link(list, QStringLiteral("Default Designs/Default Designs.txt"));
  bool opened = true;
  // A list reached through a link out of its folder counts as not opened and adds no entries.
  EXPECT_TRUE(ReadDesignList(DesignListFile(), &opened).isEmpty());
  EXPECT_FALSE(opened);
  QListWidget designs;
  QString listFile = DesignListFile();
  EXPECT_FALSE(LoadSTDesignFiles(&designs, listFile));
  EXPECT_EQ(designs.count(), 0);
}

TEST_F(DesignFiles, AFolderThatIsALinkHoldsWhatLiesInItsTarget) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  WriteFileUnder(elsewhere.path(), QStringLiteral("Film.bmp"), PanelBitmap(kRed));
  WriteFileUnder(elsewhere.path(), QStringLiteral("Default Designs.txt"), "Blau\r\n");
  QDir().mkpath(program_);
  // Both folders are links to the same outside folder; files there count as inside, unlike links
  // that lead out of a folder.
  ASSERT_TRUE(QFile::link(elsewhere.path(), program_ + QStringLiteral("/Theme Desktop")));
  ASSERT_TRUE(QFile::link(elsewhere.path(), program_ + QStringLiteral("/Default Designs")));
  EXPECT_EQ(FileExists(ThemeDesktopBitmap(QStringLiteral("Film"))), true);
  const auto picture = LoadPanelPicture(ThemeDesktopBitmap(QStringLiteral("Film")));
  ASSERT_TRUE(picture);
  EXPECT_EQ(ColourOf(*picture), kRed);
  EXPECT_EQ(ReadDesignList(DesignListFile()), QStringList{QStringLiteral("Blau")});
}

TEST_F(DesignFiles, OnlyWholeSaneBitmapsAndPngsLoad) {
  const QByteArray bmp = Encoded(PanelSized(qRgb(10, 20, 30)), "BMP");
  const QByteArray png = Encoded(PanelSized(qRgb(10, 20, 30)), "PNG");
  QImage wide(9000, 10, QImage::Format_RGB32);
  wide.fill(Qt::white);
  QByteArray huge = bmp.left(54);
  // Keeps the 54 header bytes and pads with zeros to one byte past kMaxPictureBytes.
  huge.resize(kMaxPictureBytes + 1);  // a header, then zeros past the size limit
  // Headers whose numbers overflow any arithmetic done with them unchecked.
  auto withHeader = [&](qint32 width, qint32 height, quint16 bits, quint32 offset) {
    QByteArray bytes = bmp;
    qToLittleEndian(offset, bytes.data() + 10);
    qToLittleEndian(width, bytes.data() + 18);
    qToLittleEndian(height, bytes.data() + 22);
    qToLittleEndian(bits, bytes.data() + 28);
    return bytes;
  };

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
      {"0x7fffffff pixels square", withHeader(0x7fffffff, 0x7fffffff, 24, 54), false},
      {"-0x80000000 pixels high", withHeader(800, INT32_MIN, 24, 54), false},
      {"65535 bits a pixel", withHeader(800, 135, 0xffff, 54), false},
      {"data beyond the file", withHeader(800, 135, 24, 0xffffffff), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write(QStringLiteral("Theme Desktop/Film.bmp"), c.bytes);
    const auto picture = LoadPanelPicture(path);
    EXPECT_EQ(picture.has_value(), c.loads);
    if (picture) {
      // A picture that loads must have the panel's size and the written colour in its middle.
      EXPECT_EQ(picture->size(), QSize(800, 135));
      EXPECT_EQ(picture->toImage().pixel(400, 60), qRgb(10, 20, 30));
    }
  }
  // No path, a missing file and a folder all give no picture.
  EXPECT_FALSE(LoadPanelPicture(std::nullopt));
  EXPECT_FALSE(LoadPanelPicture(program_ + QStringLiteral("/Theme Desktop/Fehlt.bmp")));
  EXPECT_FALSE(LoadPanelPicture(program_ + QStringLiteral("/Theme Desktop")));
}

// A plain BMP turned into one stored from the top row down: the height
// negative and the rows in the other order.
QByteArray TopDown(const QByteArray& bmp) {
  const auto* bytes = reinterpret_cast<const uchar*>(bmp.constData());
  const qint32 offset = qFromLittleEndian<qint32>(bytes + 10);
  const qint32 width = qFromLittleEndian<qint32>(bytes + 18);
  const qint32 height = qFromLittleEndian<qint32>(bytes + 22);
  const qint32 bits = qFromLittleEndian<quint16>(bytes + 28);
  // Each row is padded to a multiple of four bytes; for example, 800 pixels at 24 bits give (19200
  // + 31) / 32 * 4 = 2400 bytes.
  const qint32 row = (width * bits + 31) / 32 * 4;
  QByteArray result = bmp.left(offset);
  qToLittleEndian<qint32>(-height, result.data() + 22);
  // Appends the stored rows last to first, which turns a bottom-up file with positive height into
  // a top-down one of the same size.
  for (qint32 y = height - 1; y >= 0; --y) result += bmp.mid(offset + y * row, row);
  return result;
}

TEST_F(DesignFiles, ABitmapStoredFromTheTopDownLoadsTheRightWayUp) {
  QImage picture = PanelSized(kBlue);
  for (int y = 0; y < 10; ++y) {
    // The top ten rows are red, so pixel (400, 0) is red and pixel (400, 134) is blue only when
    // the loader honours the row order.
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, kRed);
  }
  const QByteArray bottomUp = Encoded(picture, "BMP");
  for (const auto& [name, bytes] : {std::pair("bottom up", bottomUp), std::pair("top down", TopDown(bottomUp))}) {
    SCOPED_TRACE(name);
    const auto loaded = LoadPanelPicture(Write(QStringLiteral("Theme Desktop/Film.bmp"), bytes));
    ASSERT_TRUE(loaded);
    const QImage image = loaded->toImage();
    EXPECT_EQ(image.size(), QSize(800, 135));
    EXPECT_EQ(image.pixel(400, 0), kRed);
    EXPECT_EQ(image.pixel(400, 134), kBlue);
  }
  // Cut short, it is refused as any other.
  EXPECT_FALSE(LoadPanelPicture(Write(QStringLiteral("Theme Desktop/Film.bmp"), TopDown(bottomUp).chopped(1))));
}

// A run-length encoded BMP as a design program writes it: the headers, the
// colour table and the runs, bottom row first.
QByteArray RunLengthBmp(qint32 width, qint32 height, quint16 bits, const QList<QRgb>& colours, const QByteArray& runs,
                        std::optional<quint32> dataSize = std::nullopt, std::optional<quint32> coloursUsed = std::nullopt) {
  // A 14-byte file header, a 40-byte info header and 4 bytes for each colour; four colours put the
  // runs at byte 70.
  const quint32 dataOffset = 14 + 40 + 4 * colours.size();
  QByteArray bytes(dataOffset, '\0');
  auto* at = reinterpret_cast<uchar*>(bytes.data());
  at[0] = 'B';
  at[1] = 'M';
  qToLittleEndian<quint32>(dataOffset + runs.size(), at + 2);
  qToLittleEndian<quint32>(dataOffset, at + 10);
  qToLittleEndian<quint32>(40, at + 14);
  qToLittleEndian<qint32>(width, at + 18);
  qToLittleEndian<qint32>(height, at + 22);
  qToLittleEndian<quint16>(1, at + 26);
  qToLittleEndian<quint16>(bits, at + 28);
  qToLittleEndian<quint32>(bits == 4 ? 2 : 1, at + 30);  // the run-length form of the depth
  // The optional values overwrite the data size at byte 34 and the colours-used count at byte 46,
  // so a case can make them disagree with the real data.
  qToLittleEndian<quint32>(dataSize.value_or(runs.size()), at + 34);
  qToLittleEndian<quint32>(coloursUsed.value_or(colours.size()), at + 46);
  for (qsizetype i = 0; i < colours.size(); ++i) {
    // Table entries are stored as blue, green, red, with the fourth byte left zero.
    at[54 + 4 * i] = static_cast<uchar>(qBlue(colours[i]));
    at[55 + 4 * i] = static_cast<uchar>(qGreen(colours[i]));
    at[56 + 4 * i] = static_cast<uchar>(qRed(colours[i]));
  }
  return bytes + runs;
}

QByteArray Runs(std::initializer_list<int> bytes) {
  QByteArray runs;
  // Each int is written as one byte, so values past 255 wrap.
  for (int b : bytes) runs.append(static_cast<char>(b));
  return runs;
}

// The rows of a picture top down, one letter a pixel: k black, r red, g green, b blue.
QStringList Rows(const QImage& image) {
  QStringList rows;
  for (int y = 0; y < image.height(); ++y) {
    QString row;
    for (int x = 0; x < image.width(); ++x) {
      // Alpha is masked off, and any colour not in the four letters shows as '?'.
      switch (image.pixel(x, y) & 0xffffffu) {
        case 0x000000: row += 'k'; break;
        case 0xff0000: row += 'r'; break;
        case 0x00ff00: row += 'g'; break;
        case 0x0000ff: row += 'b'; break;
        default: row += '?';
      }
    }
    rows << row;
  }
  return rows;
}

TEST_F(DesignFiles, RunLengthBitmapsLoadWithEveryRunBoundedByThePicture) {
  const QList<QRgb> four = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
  QList<QRgb> sixteen = four;
  sixteen.resize(16, qRgb(0, 0, 0));
  // 8 bits, 4 x 3: a run, then as-is indexes padded to a word and a run, then
  // a move that skips two pixels.
  const QByteArray rle8 = Runs({4, 1, 0, 0, /**/ 0, 3, 2, 3, 2, 0, 1, 1, 0, 0, /**/ 0, 2, 2, 0, 2, 3, 0, 1});
  const QStringList rle8Rows = {"kkbb", "gbgr", "rrrr"};
  // 4 bits, 4 x 2: a run of two alternating indexes, then three as-is indexes.
  const QByteArray rle4 = Runs({4, 0x12, 0, 0, /**/ 0, 3, 0x32, 0x10, 1, 0x30, 0, 1});
  const QStringList rle4Rows = {"bgrb", "rgrg"};

  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList rows;  // empty: refused
  };
  const Case cases[] = {
      {"8 bits", RunLengthBmp(4, 3, 8, four, rle8), rle8Rows},
      {"4 bits", RunLengthBmp(4, 2, 4, sixteen, rle4), rle4Rows},
      {"no end mark after the last row", RunLengthBmp(4, 1, 8, four, Runs({4, 2, 0, 0})), {"gggg"}},
      {"indexes past the table show black", RunLengthBmp(2, 1, 8, four, Runs({2, 9, 0, 1})), {"kk"}},
      {"a run past the row's end", RunLengthBmp(4, 1, 8, four, Runs({5, 1, 0, 1})), {}},
      {"as-is indexes past the row's end", RunLengthBmp(2, 1, 8, four, Runs({0, 3, 1, 1, 1, 0, 0, 1})), {}},
      {"a move past the row's end", RunLengthBmp(4, 2, 8, four, Runs({0, 2, 5, 0, 0, 1})), {}},
      {"a move past the top", RunLengthBmp(4, 2, 8, four, Runs({0, 2, 0, 3, 0, 1})), {}},
      {"a run above the top row", RunLengthBmp(1, 1, 8, four, Runs({1, 1, 0, 0, 1, 1, 0, 1})), {}},
      {"data that end before the last row", RunLengthBmp(4, 3, 8, four, Runs({4, 1, 0, 0})), {}},
      {"as-is indexes cut by the end", RunLengthBmp(4, 1, 8, four, Runs({0, 4, 1, 2})), {}},
      {"a move cut by the end", RunLengthBmp(4, 1, 8, four, Runs({0, 2, 1})), {}},
      {"a data size past the file", RunLengthBmp(4, 3, 8, four, rle8, rle8.size() + 1), {}},
      {"more colours than the depth has", RunLengthBmp(4, 3, 8, four, rle8, std::nullopt, 257), {}},
      {"a colour table over the data", RunLengthBmp(4, 3, 8, four, rle8, std::nullopt, 200), {}},
      {"rows from the top down", RunLengthBmp(4, -3, 8, four, rle8), {}},
      {"4-bit runs in an 8-bit picture", [&] {
         QByteArray bytes = RunLengthBmp(4, 2, 8, four, rle4);
         qToLittleEndian<quint32>(2, bytes.data() + 30);
         return bytes;
       }(),
       {}},
      {"0x7fffffff pixels square", RunLengthBmp(0x7fffffff, 0x7fffffff, 8, four, rle8), {}},
      {"8192 x 8192, too large decoded", RunLengthBmp(8192, 8192, 8, four, Runs({0, 1})), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto picture = LoadPanelPicture(Write(QStringLiteral("Theme Desktop/Film.bmp"), c.bytes));
    // A case with no rows expects a refusal; any other case must load and show exactly those rows.
    ASSERT_EQ(picture.has_value(), !c.rows.isEmpty());
    if (picture) {
      EXPECT_EQ(Rows(picture->toImage()), c.rows);
    }
  }
}

// ---- The panel's picture ----


class DesignsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // A user exists: the start shows the video window, not the first-run dialog.
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
  }

  void Design(const QString& title, QRgb colour) {
    // Writes "<title> Controls.bmp" under Default Designs, the file the panel looks for when that
    // design title is used.
    WriteFileUnder(programFolder.Path(), "Default Designs/" + title + " Controls.bmp", PanelBitmap(colour));
  }
  void Theme(const QString& filmTitle, QRgb colour) {
    WriteFileUnder(programFolder.Path(), "Theme Desktop/" + filmTitle + ".bmp", PanelBitmap(colour));
  }
  // The stored standard design title that an empty preview title and a reset fall back on.
  void StoreDesign(const QString& title) {
    SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kStandardDesign, title);
  }
  // A disc in the player whose record names the film.
  void DiscOfFilm(const QString& filmTitle) {
    Disc().Insert(FilmDisc(QStringLiteral("4711000000000001")));
    SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(QStringLiteral("4711000000000001")), reg::kFilmTitle, filmTitle);
  }
  // SwichToStandardDesktop takes the title by reference and may rewrite it, so the returned text
  // shows the title it settled on.
  QString Preview(const QString& title) {
    QString designTitle = title;
    Form1::instance().SwichToStandardDesktop(designTitle);
    return designTitle;
  }

  Form1& Panel() { return Form1::instance(); }
  QRgb Shown() { return ColourOf(Panel().Picture()); }
  // The same cache key means the very same pixmap stayed in place, which is a stronger check than
  // the same colour.
  qint64 PictureKey() { return Panel().Picture().cacheKey(); }
};

TEST_F(DesignsTest, WithoutAUsableStoredDesignTheBuiltInLookShows) {
  Design(QStringLiteral("Normal"), kRed);
  WriteFileUnder(programFolder.Path(), "Default Designs/AC/DC Live Controls.bmp", PanelBitmap(kRed));
  struct Case {
    const char* stored;  // nullptr: not stored
  };
  // No stored title, an empty one, "Normal" (even though a red file exists for it), a missing one
  // and one with a slash all leave the built-in look.
  for (const Case& c : {Case{nullptr}, Case{""}, Case{"Normal"}, Case{"Fehlt"}, Case{"AC/DC Live"}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    if (c.stored) StoreDesign(QString::fromUtf8(c.stored));
    StartProgram();
    EXPECT_TRUE(Panel().BuiltInLookShown());
    EXPECT_EQ(Preview(QString()), QString());  // the empty title stays empty
    EXPECT_TRUE(Panel().BuiltInLookShown());
    // Destroying every form lets each case start the program afresh with its own stored value.
    Forms::DestroyAll();
  }
}

TEST_F(DesignsTest, TheStoredDesignIsLoadedAnewFromItsFileEachTime) {
  Design(QStringLiteral("Blau "), kBlue);  // a trailing blank names "Blau  Controls.bmp"
  StoreDesign(QStringLiteral("Blau "));
  StartProgram();
  EXPECT_EQ(Shown(), kBlue);
  EXPECT_FALSE(Panel().BuiltInLookShown());
  EXPECT_EQ(Preview(QString()), QStringLiteral("Blau "));  // the empty title receives the stored one

  // Rewriting the file in green and previewing again shows green, so the picture is read from the
  // file each time rather than kept.
  Design(QStringLiteral("Blau "), kGreen);
  Preview(QString());
  EXPECT_EQ(Shown(), kGreen);
}

TEST_F(DesignsTest, APreviewShowsItsDesignOrLeavesThePanelAsItWas) {
  Design(QStringLiteral("Blau"), kBlue);
  Design(QStringLiteral("Rot"), kRed);
  WriteFileUnder(programFolder.Path(), "Default Designs/Kaputt Controls.bmp", "kein Bild");
  WriteFileUnder(programFolder.Path(), "Default Designs/AC/DC Live Controls.bmp", PanelBitmap(kGreen));
  Design(QStringLiteral("Normal"), kGreen);
  StoreDesign(QStringLiteral("Blau"));
  StartProgram();

  // "Normal" shows the built-in look, even though a green file of that name exists.
  Preview(QStringLiteral("Normal"));
  EXPECT_TRUE(Panel().BuiltInLookShown());
  Preview(QStringLiteral("Rot"));
  EXPECT_EQ(Shown(), kRed);
  const qint64 red = PictureKey();
  // Missing, not a picture, out of the folder, or another case: the panel keeps red.
  for (const char* title : {"Fehlt", "Kaputt", "AC/DC Live", "normal", "Rot "}) {
    SCOPED_TRACE(title);
    Preview(QString::fromUtf8(title));
    EXPECT_EQ(PictureKey(), red);
  }
  // An empty title goes back to the stored design, blue.
  Preview(QString());
  EXPECT_EQ(Shown(), kBlue);
}

TEST_F(DesignsTest, AStoredTitleThatCannotBeTestedIsTakenAndItsLoadFails) {
  const QString tooLong(300, QLatin1Char('a'));
  Design(QStringLiteral("Rot"), kRed);
  StartProgram();
  Preview(QStringLiteral("Rot"));
  const qint64 red = PictureKey();
  StoreDesign(tooLong);
  // The title is taken because its existence could not be tested, not disproved, but loading it
  // fails and the red picture stays.
  EXPECT_EQ(Preview(QString()), tooLong);
  EXPECT_EQ(PictureKey(), red);
}

TEST_F(DesignsTest, TheBuiltInLookIsTheVeryPictureOfOriginalBGNotItsPixels) {
  // A design drawn exactly like the built-in picture.
  const QImage builtIn = pictures::Load(pictures::kPanel).toImage().convertToFormat(QImage::Format_RGB32);
  WriteFileUnder(programFolder.Path(), "Default Designs/Grau Controls.bmp", Encoded(builtIn, "BMP"));
  Design(QStringLiteral("Rot"), kRed);
  StoreDesign(QStringLiteral("Grau"));
  DiscOfFilm(QStringLiteral("Ohne Thema"));
  StartProgram();
  // The panel shows the design's pixels, equal to the built-in picture, yet it does not count as
  // the built-in look.
  ASSERT_EQ(Panel().Picture().toImage().convertToFormat(QImage::Format_RGB32), builtIn);
  EXPECT_FALSE(Panel().BuiltInLookShown());

  // Not the built-in look: the reset applies the stored design.
  StoreDesign(QStringLiteral("Rot"));
  // The film has no theme file, so the reset falls back on the newly stored red design.
  Panel().ChangeThemeDesktop(true);
  EXPECT_EQ(Shown(), kRed);

  // The built-in look: the reset looks nothing up, even with a new stored design.
  Preview(QStringLiteral("Normal"));
  const qint64 builtInKey = PictureKey();
  Design(QStringLiteral("Blau"), kBlue);
  StoreDesign(QStringLiteral("Blau"));
  Panel().ChangeThemeDesktop(true);
  EXPECT_EQ(PictureKey(), builtInKey);
}

TEST_F(DesignsTest, TheLayoutsOwnPictureIsNotTheBuiltInLook) {
  // A stored design that exists but does not load leaves the layout's picture.
  WriteFileUnder(programFolder.Path(), "Default Designs/Kaputt Controls.bmp", "kein Bild");
  // The stored design's file exists but is not a picture, so the layout's own picture stays, and
  // it does not count as the built-in look.
  StoreDesign(QStringLiteral("Kaputt"));
  DiscOfFilm(QStringLiteral("Ohne Thema"));
  StartProgram();
  EXPECT_FALSE(Panel().BuiltInLookShown());
  Design(QStringLiteral("Rot"), kRed);
  StoreDesign(QStringLiteral("Rot"));
  Panel().ChangeThemeDesktop(true);
  EXPECT_EQ(Shown(), kRed);
}

TEST_F(DesignsTest, ThemeDesktopOfTheFilmInThePlayer) {
  Design(QStringLiteral("Blau"), kBlue);
  Theme(QStringLiteral("Matrix"), kRed);
  // An empty film title names the file ".bmp" in Theme Desktop.
  Theme(QString(), kGreen);  // ".bmp"
  WriteFileUnder(programFolder.Path(), "Theme Desktop/AC/DC Live.bmp", PanelBitmap(kRed));
  struct Case {
    const char* filmTitle;
    QRgb shown;
  };
  const Case cases[] = {
      {"Matrix", kRed},
      {"", kGreen},           // a record without a title looks for ".bmp"
      {"Matrix ", kBlue},     // no such file: the stored design
      {"AC/DC Live", kBlue},  // out of the folder: no file
  };
  StoreDesign(QStringLiteral("Blau"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filmTitle);
    // Each case starts a fresh program and puts the disc in afterwards, so only the reset picks
    // the theme.
    StartProgram();
    DiscOfFilm(QString::fromUtf8(c.filmTitle));
    Panel().ChangeThemeDesktop(true);
    EXPECT_EQ(Shown(), c.shown);
    Forms::DestroyAll();
  }
}

TEST_F(DesignsTest, WithoutTheDiscsIdentityThePanelKeepsItsPicture) {
  Design(QStringLiteral("Blau"), kBlue);
  Design(QStringLiteral("Rot"), kRed);
  StoreDesign(QStringLiteral("Blau"));
  StartProgram();
  DiscOfFilm(QStringLiteral("Matrix"));
  StoreDesign(QStringLiteral("Rot"));
  Disc().Fail(SimulatedDisc::Member::DVDUniqueID);
  Panel().ChangeThemeDesktop(true);
  // With the identity unreadable, the reset does nothing, and even the newly stored red design is
  // not applied.
  EXPECT_EQ(Shown(), kBlue);  // no reset either
  Disc().HealAll();
  Panel().ChangeThemeDesktop(true);
  // Once the identity reads again, "Matrix" has no theme file, so the reset applies the stored red
  // design.
  EXPECT_EQ(Shown(), kRed);
}

}  // namespace
}  // namespace vvz
