#pragma once
// Positions on a disc as the player reports and accepts them: "hh:mm:ss:ff".

#include <QString>
#include <QStringView>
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

}  // namespace vvz
