#include "designs/designfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "designs/bitmapfile.h"
#include "platform/environment.h"
#include "platform/forms/showntext.h"

namespace vvz {

namespace {

QString ProgramFolderPath() { return Env().programFolder ? Env().programFolder->Path() : QString(); }

// A file name that stays inside its folder.
bool StaysInFolder(const QString& fileName) {
  if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")) return false;
  for (const QChar ch : fileName) {
    if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.unicode() == 0) return false;
  }
  return true;
}

// The place a path resolves to, every link followed; none when it has none.
std::optional<QByteArray> Resolved(const QByteArray& path) {
  char place[PATH_MAX];
  if (!::realpath(path.constData(), place)) return std::nullopt;
  return QByteArray(place);
}

// Whether a resolved place lies inside the folder that the path names the
// file in, as that folder resolves.
bool InsideItsFolder(const QByteArray& place, const QString& path) {
  const auto folder = Resolved(QFile::encodeName(QFileInfo(path).absolutePath()));
  if (!folder) return false;
  return place.startsWith(folder->endsWith('/') ? *folder : *folder + '/');
}

// Says once for each path, on stderr, that a file was passed over because it
// is a link that leads out of its folder.
void TellLinkOutOfFolder(const QString& path) {
  static QSet<QString> told;
  if (told.size() >= 1000 || told.contains(path)) return;
  told.insert(path);
  std::fprintf(stderr, "vevizevi: %s is a link out of its folder and is not read\n", qPrintable(path));
}

// Opens a regular file for reading when the place it resolves to lies inside
// its folder: a link in a design or theme folder that leads out of it is not
// followed. The place is taken from the opened file, so a link changed
// between the test and the read changes nothing; a pipe or device is neither
// read nor waited for.
bool OpenInsideItsFolder(QFile& file, const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat info {};
  std::optional<QByteArray> place;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    place = Resolved("/proc/self/fd/" + QByteArray::number(fd));
    if (!place) place = Resolved(name);  // without /proc
  }
  const bool inside = place && InsideItsFolder(*place, path);
  if (place && !inside) TellLinkOutOfFolder(path);
  if (!inside || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}

std::optional<QString> FileIn(const QString& folder, const QString& fileName) {
  if (!StaysInFolder(fileName)) return std::nullopt;
  return ProgramFolderPath() + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
}

// Windows-1252 for the bytes 0x80 to 0x9F; the five bytes the code page
// leaves open map to the control characters of the same number, as Windows
// maps them. Every other byte is its own code point.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar Cp1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return QChar(kCp1252High[byte - 0x80]);
  return QChar(static_cast<char16_t>(byte));
}

// Splits bytes into lines as they arrive, so a line end may straddle two
// reads: CR LF, a lone CR and a lone LF each end a line. Lines are kept as
// bytes; which code page they are in is known only once all are read.
class LineSplitter {
 public:
  explicit LineSplitter(QList<QByteArray>& lines) : lines_(lines) {}

  // Takes bytes until the list holds kMaxDesignLines lines; false from then on.
  bool Feed(const char* data, qint64 size) {
    for (qint64 i = 0; i < size && Open(); ++i) {
      const char byte = data[i];
      if (afterCr_) {
        afterCr_ = false;
        if (byte == '\n') continue;  // the LF of a CR LF
      }
      if (byte == '\r' || byte == '\n') {
        EndLine();
        afterCr_ = byte == '\r';
        continue;
      }
      // A line longer than any title the list can show is no design: it is
      // skipped, and not kept while it lasts. Three bytes of UTF-8 make at
      // most one character of a title.
      if (line_.size() < 3 * kMaxShownText) {
        line_.append(byte);
      } else {
        overlong_ = true;
      }
      pending_ = true;
    }
    return Open();
  }

  // A last line without a line end counts.
  void Finish() {
    if (pending_ && Open()) EndLine();
  }

 private:
  bool Open() const { return lines_.size() < kMaxDesignLines; }

  void EndLine() {
    if (!overlong_) lines_.append(line_);
    line_.clear();
    pending_ = false;
    overlong_ = false;
  }

  QList<QByteArray>& lines_;
  QByteArray line_;
  bool pending_ = false;
  bool overlong_ = false;
  bool afterCr_ = false;
};

// The titles of the lines: UTF-8 when every line is valid UTF-8 (a byte
// order mark at the start aside), else Windows-1252. A title longer than
// kMaxShownText characters is skipped.
QStringList Titles(QList<QByteArray>& lines) {
  if (!lines.isEmpty() && lines.front().startsWith("\xEF\xBB\xBF")) {
    const QByteArray rest = lines.front().mid(3);
    if (rest.isValidUtf8()) lines.front() = rest;
  }
  const bool utf8 = std::all_of(lines.cbegin(), lines.cend(), [](const QByteArray& line) { return line.isValidUtf8(); });
  QStringList titles;
  titles.reserve(lines.size());
  for (const QByteArray& line : lines) {
    QString title;
    if (utf8) {
      title = QString::fromUtf8(line);
    } else {
      title.reserve(line.size());
      for (const char byte : line) title.append(Cp1252(static_cast<unsigned char>(byte)));
    }
    if (title.size() <= kMaxShownText) titles.append(title);
  }
  return titles;
}

}  // namespace

QString DesignListFile() {
  return ProgramFolderPath() + QLatin1Char('/') + kDesignFolder + QLatin1Char('/') +
         QStringLiteral("Default Designs.txt");
}

std::optional<QString> DesignBitmap(const QString& designTitle) {
  return FileIn(kDesignFolder, designTitle + QStringLiteral(" Controls.bmp"));
}

std::optional<QString> DesignPreviewPicture(const QString& designTitle) {
  return FileIn(kDesignFolder, designTitle + QStringLiteral(" Controls 000.jpg"));
}

std::optional<QString> ThemeDesktopBitmap(const QString& filmTitle) {
  return FileIn(kThemeFolder, filmTitle + QStringLiteral(".bmp"));
}

std::optional<bool> FileExists(const std::optional<QString>& path) {
  if (!path) return false;
  const QByteArray name = QFile::encodeName(*path);
  struct stat info {};
  if (::stat(name.constData(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return false;
    // A link out of the folder leads to no file of the folder.
    const auto place = Resolved(name);
    if (!place) return std::nullopt;
    const bool inside = InsideItsFolder(*place, *path);
    if (!inside) TellLinkOutOfFolder(*path);
    return inside;
  }
  if (errno == ENOENT || errno == ENOTDIR) return false;
  return std::nullopt;
}

bool FileFound(const std::optional<QString>& path) { return FileExists(path).value_or(false); }

QStringList ReadDesignList(const QString& path, bool* opened) {
  QList<QByteArray> lines;
  QFile file;
  const bool isOpen = OpenInsideItsFolder(file, path);
  if (opened) *opened = isOpen;
  if (!isOpen) return {};
  LineSplitter splitter(lines);
  QByteArray buffer(64 * 1024, Qt::Uninitialized);
  qint64 total = 0;
  for (;;) {
    // Past the bound in bytes the list is not read: a line cut by it is dropped.
    const qint64 want = std::min<qint64>(buffer.size(), kMaxDesignListBytes - total);
    if (want <= 0) return Titles(lines);
    const qint64 got = file.read(buffer.data(), want);
    if (got < 0) return Titles(lines);  // a failed read ends the list where it stands
    if (got == 0) break;
    total += got;
    if (!splitter.Feed(buffer.constData(), got)) return Titles(lines);
  }
  splitter.Finish();
  return Titles(lines);
}

bool FillDesignList(QListWidget* Designs) {
  Designs->clear();
  Designs->addItem(QStringLiteral("Normal"));
  QString listFile = DesignListFile();
  if (!FileFound(listFile)) return false;
  LoadSTDesignFiles(Designs, listFile);
  return true;
}

bool LoadSTDesignFiles(QListWidget* Designs, QString& sFile) {
  if (sFile.isEmpty()) return false;
  if (!FileFound(sFile)) return false;
  bool opened = false;
  const QStringList lines = ReadDesignList(sFile, &opened);
  if (Designs) Designs->addItems(lines);
  return opened;
}

std::optional<QPixmap> LoadPanelPicture(const std::optional<QString>& path) {
  if (!path) return std::nullopt;
  QFile file;
  if (!OpenInsideItsFolder(file, *path)) return std::nullopt;
  const qint64 fileSize = file.size();
  if (fileSize <= 0 || fileSize > kMaxPictureBytes) return std::nullopt;

  const QByteArray head = file.peek(64);
  QByteArray format;
  if (head.startsWith("BM")) {
    switch (BmpFormOf(head, fileSize)) {
      case BmpForm::Refused: return std::nullopt;
      case BmpForm::Plain: format = "bmp"; break;
      case BmpForm::RunLength: {
        const auto image = DecodeRunLengthBmp(file.readAll());
        if (!image) return std::nullopt;
        return QPixmap::fromImage(*image);
      }
    }
  } else if (head.startsWith("\x89PNG\r\n\x1a\n")) {
    format = "png";  // the reader refuses a truncated PNG by itself
  } else {
    return std::nullopt;
  }

  QImageReader reader(&file, format);
  reader.setDecideFormatFromContent(false);
  reader.setAllocationLimit(static_cast<int>(kMaxPictureBytes / (1024 * 1024)));
  QSize size = reader.size();
  // The reader tells a BMP stored from the top row down by a negative
  // height, as its header has it, and reads it the right way up.
  if (format == "bmp" && size.height() < 0 && size.height() >= -kMaxPictureSide) size.setHeight(-size.height());
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return std::nullopt;
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return QPixmap::fromImage(image);
}

}  // namespace vvz
