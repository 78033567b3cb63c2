#pragma once
// Geometry is kept in twips, 15 to a pixel at the windows' design resolution.

#include <cmath>

namespace vvz {

inline constexpr int kTwipsPerPixel = 15;

// Twips to whole pixels, to the nearest pixel with halves going up.
inline int ToPixels(double twips) { return static_cast<int>(std::floor(twips / kTwipsPerPixel + 0.5)); }
inline double ToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

}  // namespace vvz
