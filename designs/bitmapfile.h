#pragma once
// The BMP files that designs and themes are saved as: which ones hold all the
// pixel data their header promises, and the run-length encoded forms, which
// are decoded here under the same bounds as the others.

#include <QByteArray>
#include <QImage>
#include <optional>

namespace vvz {

// What the picture reader may be handed: the bounds that every form of
// picture keeps, on a side and in bytes on disk or decoded.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr qint64 kMaxPictureBytes = 64LL * 1024 * 1024;

enum class BmpForm {
  Refused,     // not a BMP, out of bounds, cut short or a form not read
  Plain,       // uncompressed or bit fields, whole: the toolkit's reader reads it
  RunLength,   // 8 or 4 bits a pixel, run-length encoded: DecodeRunLengthBmp reads it
};

// The form of a BMP file from its first 64 bytes and its size.
BmpForm BmpFormOf(const QByteArray& head, qint64 fileSize);

// Decodes a whole run-length encoded BMP file. No picture when a run, a
// move or the data reach past the picture or the file, or the data end
// before the last row does.
std::optional<QImage> DecodeRunLengthBmp(const QByteArray& file);

}  // namespace vvz
