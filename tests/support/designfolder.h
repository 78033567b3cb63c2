#pragma once
// Design and theme files in a test's program folder.

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

namespace vvz {

// Writes a file under the folder, making the folders on the way.
inline QString WriteFileUnder(const QString& folder, const QString& relative, const QByteArray& bytes) {
  const QString path = folder + QLatin1Char('/') + relative;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  return path;
}

inline QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// An 800 x 135 bitmap of one colour, as a design or theme file.
inline QByteArray PanelBitmap(QRgb colour) {
  QImage image(800, 135, QImage::Format_RGB32);
  image.fill(colour);
  return Encoded(image, "BMP");
}

// The colour a picture shows at a spot inside the panel's display area.
inline QRgb ColourOf(const QPixmap& picture) { return picture.toImage().pixel(400, 60) | 0xff000000u; }

}  // namespace vvz
