#pragma once
// Positions on a disc as the player reports and accepts them: "hh:mm:ss:ff".
// Header-only: the program and the disc library (platform/disc/ifo.h) both
// use it, and neither links the other's library (platform/CMakeLists.txt).

#include <QString>
#include <QStringView>
#include <cmath>
#include <cstdint>
#include <optional>

namespace vvz {

struct TimeCode {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  int frames = 0;

  // Accepts exactly two digits per field with colons between; hours may have
  // more digits. Minutes and seconds must be below 60.
  static std::optional<TimeCode> Parse(QStringView text);
  // Splits a position; frames are the whole frames passed at that frame rate.
  static TimeCode FromMilliseconds(std::int64_t ms, double framesPerSecond);

  QString Text() const;  // "hh:mm:ss:ff", two digits each
  std::int64_t WholeSeconds() const { return hours * 3600LL + minutes * 60LL + seconds; }
  std::int64_t Milliseconds(double framesPerSecond) const;

  friend bool operator==(const TimeCode&, const TimeCode&) = default;
};

namespace timecode_detail {

inline std::optional<int> TwoDigits(QStringView text) {
  if (text.size() != 2 || !text[0].isDigit() || !text[1].isDigit()) return std::nullopt;
  return text[0].digitValue() * 10 + text[1].digitValue();
}

}  // namespace timecode_detail

inline std::optional<TimeCode> TimeCode::Parse(QStringView text) {
  // hh...:mm:ss:ff
  if (text.size() < 11) return std::nullopt;
  const qsizetype h = text.size() - 9;
  if (text[h] != u':' || text[h + 3] != u':' || text[h + 6] != u':') return std::nullopt;
  TimeCode code;
  for (qsizetype i = 0; i < h; ++i) {
    if (!text[i].isDigit() || code.hours > 100000) return std::nullopt;
    code.hours = code.hours * 10 + text[i].digitValue();
  }
  const auto m = timecode_detail::TwoDigits(text.sliced(h + 1, 2));
  const auto s = timecode_detail::TwoDigits(text.sliced(h + 4, 2));
  const auto f = timecode_detail::TwoDigits(text.sliced(h + 7, 2));
  if (!m || !s || !f || *m > 59 || *s > 59) return std::nullopt;
  code.minutes = *m;
  code.seconds = *s;
  code.frames = *f;
  return code;
}

inline TimeCode TimeCode::FromMilliseconds(std::int64_t ms, double framesPerSecond) {
  if (ms < 0) ms = 0;
  TimeCode code;
  const std::int64_t totalSeconds = ms / 1000;
  code.hours = static_cast<int>(totalSeconds / 3600);
  code.minutes = static_cast<int>(totalSeconds / 60 % 60);
  code.seconds = static_cast<int>(totalSeconds % 60);
  code.frames = framesPerSecond > 0 ? static_cast<int>(std::floor((ms % 1000) * framesPerSecond / 1000.0)) : 0;
  return code;
}

inline QString TimeCode::Text() const {
  return QStringLiteral("%1:%2:%3:%4")
      .arg(hours, 2, 10, QChar(u'0'))
      .arg(minutes, 2, 10, QChar(u'0'))
      .arg(seconds, 2, 10, QChar(u'0'))
      .arg(frames, 2, 10, QChar(u'0'));
}

inline std::int64_t TimeCode::Milliseconds(double framesPerSecond) const {
  std::int64_t ms = WholeSeconds() * 1000;
  if (framesPerSecond > 0) ms += static_cast<std::int64_t>(std::llround(frames * 1000.0 / framesPerSecond));
  return ms;
}

}  // namespace vvz
