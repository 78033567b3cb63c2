#pragma once
// The scan-speed cycle. The caption of Form1.Speed alone decides the next
// speed; the panel's cue hotspots and the full-screen bar's run the same table
// on the same caption.

#include <QString>
#include <optional>

namespace vvz {

class DvdPlayer;
class Label;

enum class CueDirection { Forward, Reverse };

struct SpeedStep {
  QString caption;  // the caption after the step
  double speed;     // the factor passed to PlayForwards or PlayBackwards
};

// The step from a caption in a direction; none for a caption outside the
// four speed texts (the caption stays, the player is not asked).
std::optional<SpeedStep> NextSpeed(const QString& caption, CueDirection direction);

// One step on the caption: the caption is set first, then the player is asked,
// so a refused speed still shows the new caption.
void CueStep(Label& Speed, DvdPlayer& dvd, CueDirection direction);

}  // namespace vvz
