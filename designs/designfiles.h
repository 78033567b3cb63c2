#pragma once
// The design and theme files under the program's folder:
//
//   Default Designs/Default Designs.txt        the design list, one title a line
//   Default Designs/<title> Controls.bmp       a design's panel picture
//   Default Designs/<title> Controls 000.jpg   a design's preview (only its presence counts)
//   Theme Desktop/<film title>.bmp             a film's theme picture
//
// Titles are used exactly as given. A title that would reach out of its folder
// (a separator, a NUL, "." or "..") names no file: it counts as missing, and
// nothing outside the two folders is ever opened. Only regular files whose
// resolved place lies inside their folder count: a link that leads out of the
// folder is a missing file, said once for its path on stderr. The program
// only reads these files.

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <optional>

#include "designs/bitmapfile.h"

class QListWidget;

namespace vvz {

inline const QString kDesignFolder = QStringLiteral("Default Designs");
inline const QString kThemeFolder = QStringLiteral("Theme Desktop");

// The full paths. Null for a title that names no file of its folder.
QString DesignListFile();
std::optional<QString> DesignBitmap(const QString& designTitle);
std::optional<QString> DesignPreviewPicture(const QString& designTitle);
std::optional<QString> ThemeDesktopBitmap(const QString& filmTitle);

// Whether a regular file is at the path. No answer when the test cannot be
// made (a name too long, a folder that may not be searched, ...). A null path
// is a missing file.
std::optional<bool> FileExists(const std::optional<QString>& path);
// The test as the dialogs make it: a test that cannot be made counts as missing.
bool FileFound(const std::optional<QString>& path);

// The bounds of the design list: no more lines are taken, and no more bytes
// of the file are read; a line cut by the byte bound is dropped.
inline constexpr qsizetype kMaxDesignLines = 1000;
inline constexpr qint64 kMaxDesignListBytes = 4LL * 1024 * 1024;

// The design list: the file's lines, in UTF-8 when the whole list is valid
// UTF-8 (a byte order mark aside), else in the Windows-1252 code page. A line
// ends at CR LF, at a lone CR or at a lone LF; empty lines are kept; a last
// line without a line end counts; a line longer than kMaxShownText characters
// is skipped. When the file cannot be opened, or a read fails, the lines read
// up to there are the result and *opened (when given) tells whether the file
// could be opened.
QStringList ReadDesignList(const QString& path, bool* opened = nullptr);

// Appends every line of the design list at sFile to the list box. False when
// sFile is empty, names no existing file or cannot be opened.
bool LoadSTDesignFiles(QListWidget* Designs, QString& sFile);

// The design list of Optionen and Wellcome, filled afresh: the built-in look
// ("Normal") first, then the designs of the list file. False when there is no
// list file.
bool FillDesignList(QListWidget* Designs);

// Loads a panel picture from a design or theme file. No picture for a null
// path or a file that is missing, not a picture the loader accepts (BMP,
// run-length encoded too, or PNG), truncated, larger than kMaxPictureSide on
// a side, or larger than kMaxPictureBytes on disk or decoded.
std::optional<QPixmap> LoadPanelPicture(const std::optional<QString>& path);

}  // namespace vvz
