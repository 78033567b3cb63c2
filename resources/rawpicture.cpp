// Writes a picture as the program keeps it built in: decoded, so that it
// shows without being decoded at each start (core/pictures.cpp reads it).
//   rawpicture IN.png OUT
// OUT: "VVZP", then width, height and QImage format as 32-bit little-endian
// numbers, then the rows of 4-byte pixels without padding: RGB32 for an
// opaque picture, else premultiplied ARGB32.

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rawpicture IN.png OUT\n");
    return 2;
  }
  QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "rawpicture: cannot read %s\n", argv[1]);
    return 1;
  }
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "rawpicture: cannot write %s\n", argv[2]);
    return 1;
  }
  out.write("VVZP", 4);
  for (const int number : {image.width(), image.height(), static_cast<int>(image.format())}) {
    const quint32 little = qToLittleEndian(static_cast<quint32>(number));
    out.write(reinterpret_cast<const char*>(&little), sizeof little);
  }
  for (int y = 0; y < image.height(); ++y) {
    out.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 4);
  }
  return out.flush() ? 0 : 1;
}
