#pragma once
// A stopwatch that counts the changes of the clock's second it sees: each
// call counts at most one second, and the first call always counts.

#include <QString>
#include <cstdint>

namespace vvz {

// The stopwatch's state; it lives as long as the program.
struct RealTimeTimerState {
  QString LastTimeText;  // the clock's time of day at the last counted change
  std::int16_t ElapsedSeconds = 0;
  std::int16_t ElapsedMinutes = 0;
  std::int16_t ElapsedHours = 0;
};
RealTimeTimerState& RealTimeTimerModul();

// The elapsed time as "h:m:s", each without leading zeros ("0:0:3").
QString RealTimeTimer();

}  // namespace vvz
