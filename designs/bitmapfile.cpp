#include "designs/bitmapfile.h"

#include <QVector>
#include <QtEndian>
#include <algorithm>

namespace vvz {

namespace {

constexpr quint32 kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;
constexpr qint64 kFileHeaderSize = 14;

struct BmpHeader {
  qint64 dataOffset = 0;
  qint64 infoSize = 0;
  qint64 width = 0;
  qint64 height = 0;  // as stored: negative for rows from the top down
  int bitsPerPixel = 0;
  quint32 compression = kRgb;
  qint64 colours = 0;    // colour table entries, 0 for the full table
  qint64 imageSize = 0;  // bytes of pixel data, 0 when not given
};

// The header's numbers as stored. Nothing is computed from them here.
std::optional<BmpHeader> ReadHeader(const QByteArray& head) {
  if (head.size() < 26 || !head.startsWith("BM")) return std::nullopt;
  const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
  BmpHeader header;
  header.dataOffset = qFromLittleEndian<quint32>(bytes + 10);
  header.infoSize = qFromLittleEndian<quint32>(bytes + 14);
  if (header.infoSize == 12) {
    header.width = qFromLittleEndian<qint16>(bytes + 18);
    header.height = qFromLittleEndian<qint16>(bytes + 20);
    header.bitsPerPixel = qFromLittleEndian<quint16>(bytes + 24);
  } else if (header.infoSize >= 40 && head.size() >= kFileHeaderSize + 40) {
    header.width = qFromLittleEndian<qint32>(bytes + 18);
    header.height = qFromLittleEndian<qint32>(bytes + 22);
    header.bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
    header.compression = qFromLittleEndian<quint32>(bytes + 30);
    header.imageSize = qFromLittleEndian<quint32>(bytes + 34);
    header.colours = qFromLittleEndian<quint32>(bytes + 46);
  } else {
    return std::nullopt;
  }
  return header;
}

bool InBounds(const BmpHeader& header) {
  const qint64 rows = header.height < 0 ? -header.height : header.height;
  if (header.width <= 0 || header.width > kMaxPictureSide || rows == 0 || rows > kMaxPictureSide) return false;
  const int bits = header.bitsPerPixel;
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

BmpForm FormOf(const BmpHeader& header, qint64 fileSize) {
  if (!InBounds(header) || header.dataOffset <= 0 || header.dataOffset >= fileSize) return BmpForm::Refused;
  switch (header.compression) {
    case kRgb:
    case kBitFields:
    case kAlphaBitFields: {
      const qint64 rows = header.height < 0 ? -header.height : header.height;
      const qint64 rowBytes = (header.width * header.bitsPerPixel + 31) / 32 * 4;
      return rowBytes * rows <= fileSize - header.dataOffset ? BmpForm::Plain : BmpForm::Refused;
    }
    case kRle8:
    case kRle4: {
      // Run-length data is stored from the bottom row up, at the depth its
      // form names; the header's data size, when given, lies in the file.
      const int bits = header.compression == kRle8 ? 8 : 4;
      const bool fits = header.imageSize <= fileSize - header.dataOffset;
      return header.bitsPerPixel == bits && header.height > 0 && fits ? BmpForm::RunLength : BmpForm::Refused;
    }
    default:
      return BmpForm::Refused;
  }
}

// Decodes the runs into the picture's colour indexes. Every run and move is
// checked against the picture before a pixel is written.
class RunDecoder {
 public:
  RunDecoder(QImage& image, bool fourBits) : image_(image), fourBits_(fourBits) {}

  bool Decode(const uchar* data, const uchar* end) {
    const qint64 width = image_.width();
    const qint64 height = image_.height();
    while (end - data >= 2) {
      const int count = data[0];
      const int value = data[1];
      data += 2;
      if (count > 0) {
        // A run of one index (two alternating ones at four bits).
        if (y_ >= height || x_ + count > width) return false;
        for (int i = 0; i < count; ++i) Put(fourBits_ ? (i % 2 == 0 ? value >> 4 : value & 0x0f) : value);
        continue;
      }
      switch (value) {
        case 0:  // end of the row
          x_ = 0;
          ++y_;
          break;
        case 1:  // end of the picture
          return true;
        case 2:  // a move right and up, leaving the pixels passed as they are
          if (end - data < 2) return false;
          x_ += data[0];
          y_ += data[1];
          data += 2;
          if (x_ > width || y_ > height) return false;
          break;
        default: {  // `value` indexes as they are, padded to a whole 16-bit word
          const qint64 bytes = fourBits_ ? (value + 1) / 2 : value;
          const qint64 padded = bytes + bytes % 2;
          if (end - data < padded || y_ >= height || x_ + value > width) return false;
          for (int i = 0; i < value; ++i) {
            Put(fourBits_ ? (i % 2 == 0 ? data[i / 2] >> 4 : data[i / 2] & 0x0f) : data[i]);
          }
          data += padded;
          break;
        }
      }
    }
    // Data that stop without the end mark are whole only when every row
    // has ended.
    return y_ >= height;
  }

 private:
  void Put(int index) {
    image_.scanLine(static_cast<int>(image_.height() - 1 - y_))[x_] = static_cast<uchar>(index);
    ++x_;
  }

  QImage& image_;
  bool fourBits_;
  qint64 x_ = 0;
  qint64 y_ = 0;  // rows from the bottom
};

}  // namespace

BmpForm BmpFormOf(const QByteArray& head, qint64 fileSize) {
  const auto header = ReadHeader(head);
  return header ? FormOf(*header, fileSize) : BmpForm::Refused;
}

std::optional<QImage> DecodeRunLengthBmp(const QByteArray& file) {
  const auto header = ReadHeader(file.left(64));
  if (!header || FormOf(*header, file.size()) != BmpForm::RunLength) return std::nullopt;
  // Decoded as the reader would hold it, 32 bits a pixel, within the bound.
  if (header->width * header->height * 4 > kMaxPictureBytes) return std::nullopt;

  const int entries = 1 << header->bitsPerPixel;
  const qint64 used = header->colours == 0 ? entries : header->colours;
  const qint64 tableStart = kFileHeaderSize + header->infoSize;
  if (used > entries || tableStart + used * 4 > header->dataOffset) return std::nullopt;
  const auto* bytes = reinterpret_cast<const uchar*>(file.constData());
  // Indexes past the stored table show black.
  QVector<QRgb> table(entries, qRgb(0, 0, 0));
  for (qint64 i = 0; i < used; ++i) {
    const uchar* entry = bytes + tableStart + i * 4;  // blue, green, red, unused
    table[static_cast<int>(i)] = qRgb(entry[2], entry[1], entry[0]);
  }

  QImage image(static_cast<int>(header->width), static_cast<int>(header->height), QImage::Format_Indexed8);
  if (image.isNull()) return std::nullopt;
  image.setColorTable(table);
  image.fill(0);  // pixels the data skip take the first colour
  const qint64 dataSize = header->imageSize > 0 ? header->imageSize : file.size() - header->dataOffset;
  const uchar* data = bytes + header->dataOffset;
  if (!RunDecoder(image, header->compression == kRle4).Decode(data, data + dataSize)) return std::nullopt;
  return image;
}

}  // namespace vvz
