#include "core/pictures.h"

#include <QImage>
#include <QResource>
#include <QtEndian>

#include <cstring>

// The decoded pictures (core/CMakeLists.txt): a member of the core's library
// that nothing else would pull into the program.
static void InitRawPictures() { Q_INIT_RESOURCE(rawpictures); }

namespace vvz::pictures {

namespace {

// The built-in picture at path as stored decoded under ":/raw"
// (resources/rawpicture.cpp), shown from the program's own pages without a
// copy; nothing when there is none, or it cannot be used as it lies.
std::optional<QImage> RawPicture(const QString& path) {
  static const bool registered = (InitRawPictures(), true);
  Q_UNUSED(registered);
  if (!path.startsWith(QLatin1String(":/"))) return std::nullopt;
  const QResource raw(QStringLiteral(":/raw/") + path.mid(2));
  constexpr qint64 kHeader = 16;
  if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression || raw.size() < kHeader) {
    return std::nullopt;
  }
  const uchar* data = raw.data();
  quint32 numbers[3];
  std::memcpy(numbers, data + 4, sizeof numbers);
  const qint64 width = qFromLittleEndian(numbers[0]);
  const qint64 height = qFromLittleEndian(numbers[1]);
  const auto format = static_cast<QImage::Format>(qFromLittleEndian(numbers[2]));
  const uchar* pixels = data + kHeader;
  if (std::memcmp(data, "VVZP", 4) != 0 || raw.size() != kHeader + width * height * 4 ||
      (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied) ||
      reinterpret_cast<quintptr>(pixels) % 4 != 0) {
    return std::nullopt;
  }
  // Read-only: painting on the picture paints on a copy.
  return QImage(pixels, static_cast<int>(width), static_cast<int>(height), static_cast<qsizetype>(width * 4), format);
}

}  // namespace

QPixmap Load(const QString& name) {
  // Through a new QImage each time, so no two loads share a pixmap: the
  // panel tells its built-in look by the identity of the picture object.
  if (std::optional<QImage> raw = RawPicture(name)) return QPixmap::fromImage(std::move(*raw));
  return QPixmap::fromImage(QImage(name));
}

QCursor HandCursor() { return QCursor(Load(kHandCursor), 6, 0); }

}  // namespace vvz::pictures
