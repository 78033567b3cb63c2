#include "designs/designfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <array>
#include <cerrno>
#include <climits>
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
  if (!place || !InsideItsFolder(*place, path) || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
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

// Splits bytes into lines as they arrive, so a line end may straddle two reads.
class LineSplitter {
 public:
  explicit LineSplitter(QStringList& lines) : lines_(lines) {}

  void Feed(const char* data, qint64 size) {
    for (qint64 i = 0; i < size; ++i) {
      const auto byte = static_cast<unsigned char>(data[i]);
      if (afterCr_) {
        afterCr_ = false;
        if (byte == '\n') continue;  // the LF of a CR LF
      }
      if (byte == '\r') {
        EndLine();
        afterCr_ = true;
        continue;
      }
      // A line longer than any title the list can show is no design: it is
      // skipped, and not kept while it lasts.
      if (line_.size() < kMaxShownText) {
        line_.append(Cp1252(byte));
      } else {
        overlong_ = true;
      }
      open_ = true;
    }
  }

  // A last line without a line end counts.
  void Finish() {
    if (open_) EndLine();
  }

 private:
  void EndLine() {
    if (!overlong_) lines_.append(line_);
    line_.clear();
    open_ = false;
    overlong_ = false;
  }

  QStringList& lines_;
  QString line_;
  bool open_ = false;
  bool overlong_ = false;
  bool afterCr_ = false;
};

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
    return InsideItsFolder(*place, *path);
  }
  if (errno == ENOENT || errno == ENOTDIR) return false;
  return std::nullopt;
}

bool FileFound(const std::optional<QString>& path) { return FileExists(path).value_or(false); }

QStringList ReadDesignList(const QString& path, bool* opened) {
  QStringList lines;
  QFile file;
  const bool isOpen = OpenInsideItsFolder(file, path);
  if (opened) *opened = isOpen;
  if (!isOpen) return lines;
  LineSplitter splitter(lines);
  QByteArray buffer(64 * 1024, Qt::Uninitialized);
  for (;;) {
    const qint64 got = file.read(buffer.data(), buffer.size());
    if (got < 0) return lines;  // a failed read ends the list where it stands
    if (got == 0) break;
    splitter.Feed(buffer.constData(), got);
  }
  splitter.Finish();
  return lines;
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
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return std::nullopt;
  const QImage image = reader.read();
  if (image.isNull()) return std::nullopt;
  return QPixmap::fromImage(image);
}

}  // namespace vvz
