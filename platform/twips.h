#pragma once
// Geometry is kept in twips, 15 to a pixel at the windows' design resolution.

#include <algorithm>
#include <cmath>

namespace vvz {

inline constexpr int kTwipsPerPixel = 15;
// The farthest a pixel coordinate or size goes: the toolkit's own limit on a
// window's size, far inside int, so sums of places and sizes cannot overflow.
inline constexpr int kMaxPixels = 16777215;

// To the nearest whole pixel, halves going up. Numbers from the store or a
// disc may be anything: a value past the limit is held at it, and one that is
// no number gives 0.
inline int RoundToPixel(double pixels) {
  if (std::isnan(pixels)) return 0;
  const double limit = kMaxPixels;
  return static_cast<int>(std::clamp(std::floor(pixels + 0.5), -limit, limit));
}

inline int ToPixels(double twips) { return RoundToPixel(twips / kTwipsPerPixel); }
inline double ToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

}  // namespace vvz
