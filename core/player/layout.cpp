/*
 * Computes the video window's geometry in twips from a picture format: the window height for a
 * width, the video's top offset, the 4:3 height as a 16-bit value, and the width to load with. The
 * captions "16:9", "4:3" and "2.35:1" map to Format values, and NextFormat cycles through them in
 * that order. Any other caption gives Format::None, for which heights and tops are empty.
 */
#include "core/player/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/twips.h"

namespace vvz::videolayout {

namespace {

const QString k169 = QStringLiteral("16:9");
const QString k43 = QStringLiteral("4:3");
const QString k2351 = QStringLiteral("2.35:1");

// The picture height is rounded to whole twips before the strip and margin are added.
double Below(double pictureHeight) { return Nearest(pictureHeight) + kHeadHeight + kBottomMargin; }

}  // namespace

Format FormatOf(const QString& text) {
  if (text == k169) return Format::Wide169;
  if (text == k43) return Format::Standard43;
  if (text == k2351) return Format::Cinema235;
  return Format::None;
}

// Rounds halves upward: 2.5 gives 3, -2.5 gives -2.
double Nearest(double x) { return std::floor(x + 0.5); }

std::optional<double> WindowHeight(Format format, double W) {
  const float width = static_cast<float>(W);
  switch (format) {
    // 16:9 and 4:3 are computed in float, 2.35:1 in double; a 4800-twip width gives a 3600-twip
    // 4:3 picture.
    case Format::Wide169: return Below(width * 9.0f / 16.0f);
    case Format::Standard43: return Below(width * 3.0f / 4.0f);
    case Format::Cinema235: return Below(W / 2.35);
    case Format::None: break;
  }
  return std::nullopt;
}

std::optional<float> VideoTop(Format format, double w) {
  const float width = static_cast<float>(w);
  const float top = static_cast<float>(kVideoTop);
  switch (format) {
    // Wider pictures sit higher, their top raised by a share of the width.
    case Format::Wide169: return top - width * 500.0f / 5500.0f;
    case Format::Standard43: return top;
    case Format::Cinema235: return top - width * 500.0f / 3100.0f;
    case Format::None: break;
  }
  return std::nullopt;
}

std::optional<std::int16_t> Height43(double W) {
  const double height = *WindowHeight(Format::Standard43, W);
  // A height outside the int16 range gives nothing rather than a wrapped value.
  if (height < std::numeric_limits<std::int16_t>::min() || height > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(height);
}

double VideoHeight(std::int16_t height43) { return height43 - kHead2Height - kBottomMargin; }

double BackHeight(double windowHeight) { return windowHeight - kHead2Height - kBottomMargin; }

double LaidOutWidth(double W) {
  // NaN would pass std::clamp unchanged, so it is mapped to the minimum here.
  if (std::isnan(W)) return kMinimumWidth;
  return std::clamp(W, kMinimumWidth, kMaximumWidth);
}

double LoadedWidth(double stored, Format format, QSizeF desktop) {
  double widest = std::min(kMaximumWidth, desktop.width());
  // The window height goes by the pixel grid, as the window manager sets it.
  auto fits = [&](double W) {
    const auto height = WindowHeight(format, W);
    return !height || ToTwips(ToPixels(*height)) <= desktop.height();
  };
  if (format != Format::None && !fits(widest)) {
    // The height grows with the width: the widest fitting width, found
    // between the minimum and the desktop's width.
    double low = kMinimumWidth;
    double high = widest;
    // Ends within half a twip; low is the last width that fitted, or the minimum.
    while (high - low > 0.5) {
      const double middle = (low + high) / 2;
      (fits(middle) ? low : high) = middle;
    }
    widest = low;
  }
  // Snapped down to a whole pixel so the width itself lies on the grid.
  widest = std::floor(widest / kTwipsPerPixel) * kTwipsPerPixel;
  const double width = LaidOutWidth(stored);
  return width > widest ? std::max(kMinimumWidth, widest) : width;
}

QString NextFormat(const QString& caption) {
  switch (FormatOf(caption)) {
    case Format::Wide169: return k43;
    case Format::Standard43: return k2351;
    case Format::Cinema235: return k169;
    case Format::None: break;
  }
  // An unknown caption comes back unchanged.
  return caption;
}

}  // namespace vvz::videolayout
