/*
 * Counts elapsed time by the changes of the clock's seconds it sees, in one state shared by every
 * call.
 */
#include "designs/realtimetimer.h"

#include "platform/environment.h"

namespace vvz {

RealTimeTimerState& RealTimeTimerModul() {
  static RealTimeTimerState state;
  return state;
}

QString RealTimeTimer() {
  RealTimeTimerState& s = RealTimeTimerModul();
  // Without a clock the count stays where it is.
  if (Env().clock) {
    const QString now = Env().clock->TimeOfDay().toString(QStringLiteral("HH:mm:ss"));
    if (now != s.LastTimeText) {
      // Carries at 60: after "0:0:59" the next change gives "0:1:0".
      if (++s.ElapsedSeconds == 60) {
        s.ElapsedSeconds = 0;
        if (++s.ElapsedMinutes == 60) {
          s.ElapsedMinutes = 0;
          ++s.ElapsedHours;
        }
      }
      s.LastTimeText = now;
    }
  }
  return QStringLiteral("%1:%2:%3").arg(s.ElapsedHours).arg(s.ElapsedMinutes).arg(s.ElapsedSeconds);
}

}  // namespace vvz
