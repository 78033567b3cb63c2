/*
 * Looks up the speed caption in a four-row table to get the next caption and speed factor for a
 * direction. CueStep then writes that caption to the label and asks the player to scan at that
 * factor.
 */
#include "core/player/speedcycle.h"

#include <array>

#include "core/steps.h"
#include "platform/dvdplayer.h"
#include "platform/forms/controls.h"

namespace vvz {

namespace {

struct Row {
  const char* before;
  SpeedStep forward;
  SpeedStep reverse;
};

// Reverse from "x2" ends at "x1" playing backwards at normal speed: the
// caption does not record the direction.
const std::array<Row, 4>& Table() {
  // Forward runs x1, x2, x4, x8 and wraps back to x1. Reverse runs the other way, so x1 reversed
  // gives "x8" with factor 8.
  static const std::array<Row, 4> rows{{
      {"x1", {QStringLiteral("x2"), 2}, {QStringLiteral("x8"), 8}},
      {"x2", {QStringLiteral("x4"), 4}, {QStringLiteral("x1"), 1}},
      {"x4", {QStringLiteral("x8"), 8}, {QStringLiteral("x2"), 2}},
      {"x8", {QStringLiteral("x1"), 1}, {QStringLiteral("x4"), 4}},
  }};
  return rows;
}

}  // namespace

std::optional<SpeedStep> NextSpeed(const QString& caption, CueDirection direction) {
  for (const Row& row : Table()) {
    // The match is exact and case-sensitive, so "X2" or " x2" finds no row.
    if (caption == QLatin1String(row.before)) return direction == CueDirection::Forward ? row.forward : row.reverse;
  }
  return std::nullopt;
}

void CueStep(Label& Speed, DvdPlayer& dvd, CueDirection direction) {
  const auto step = NextSpeed(Speed.Caption(), direction);
  if (!step) return;
  Speed.SetCaption(step->caption);
  Step(direction == CueDirection::Forward ? dvd.PlayForwards(step->speed) : dvd.PlayBackwards(step->speed));
}

}  // namespace vvz
