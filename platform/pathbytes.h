#pragma once
// File paths are bytes. A path whose bytes are not valid UTF-8 (a disc
// folder named on another system) is carried in a QString with each byte
// that is no part of a valid character standing as a lone surrogate
// U+DC80..U+DCFF, which no valid UTF-8 text holds, and is turned back into
// the same bytes. QFile::encodeName and decodeName would replace such bytes
// and so name another path.
// Header-only: the program and the disc library (platform/disc/ifo.cpp) both
// use it, and neither links the other's library (platform/CMakeLists.txt).

#include <QByteArray>
#include <QString>

namespace vvz {

inline QString PathFromBytes(const QByteArray& bytes);
inline QByteArray PathBytes(const QString& path);

// A path as a program's argument, which is text: bytes past ASCII, control
// bytes and '%' percent-encoded, all else as it is. PathFromArgument reads
// it back.
inline QString PathArgument(const QString& path);
inline QString PathFromArgument(const QByteArray& argument);

namespace pathbytes_detail {

inline bool Continues(const unsigned char* p, const unsigned char* end, unsigned char low = 0x80,
                      unsigned char high = 0xBF) {
  return p < end && *p >= low && *p <= high;
}

// The length of the valid UTF-8 character at p; 0 when there is none.
inline int CharacterLength(const unsigned char* p, const unsigned char* end) {
  const unsigned char lead = *p;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return Continues(p + 1, end) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    // No overlong forms and no surrogates.
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return Continues(p + 1, end, low, high) && Continues(p + 2, end) ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return Continues(p + 1, end, low, high) && Continues(p + 2, end) && Continues(p + 3, end) ? 4 : 0;
  }
  return 0;
}

inline bool IsStrayByte(QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; }

}  // namespace pathbytes_detail

inline QString PathFromBytes(const QByteArray& bytes) {
  QString path;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const unsigned char* const end = p + bytes.size();
  const unsigned char* run = p;  // start of valid text not yet added
  auto addRun = [&] { path += QString::fromUtf8(reinterpret_cast<const char*>(run), p - run); };
  while (p < end) {
    const int length = pathbytes_detail::CharacterLength(p, end);
    if (length > 0) {
      p += length;
      continue;
    }
    addRun();
    path += QChar(0xDC00 + *p);
    run = ++p;
  }
  addRun();
  return path;
}

inline QByteArray PathBytes(const QString& path) {
  QByteArray bytes;
  qsizetype run = 0;
  for (qsizetype i = 0; i < path.size(); ++i) {
    // A lone low surrogate: no high one before it.
    if (!pathbytes_detail::IsStrayByte(path.at(i)) || (i > 0 && path.at(i - 1).isHighSurrogate())) continue;
    bytes += path.mid(run, i - run).toUtf8();
    bytes += static_cast<char>(path.at(i).unicode() - 0xDC00);
    run = i + 1;
  }
  bytes += path.mid(run).toUtf8();
  return bytes;
}

inline QString PathArgument(const QString& path) {
  QString argument;
  for (const char byte : PathBytes(path)) {
    const auto b = static_cast<unsigned char>(byte);
    if (b >= 0x80 || b < 0x20 || b == 0x7F || b == '%') {
      argument += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0'));
    } else {
      argument += QLatin1Char(byte);
    }
  }
  return argument;
}

inline QString PathFromArgument(const QByteArray& argument) {
  return PathFromBytes(QByteArray::fromPercentEncoding(argument));
}

}  // namespace vvz
