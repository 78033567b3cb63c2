#pragma once
// The video window's geometry in twips: the window height and the video top
// for each picture format, and the height of a 4:3 picture that sizes the DVD
// control. Pure arithmetic, so every rounding rule can be checked directly.

#include <QString>
#include <cstdint>
#include <optional>

namespace vvz::videolayout {

inline constexpr double kMinimumWidth = 3000;
inline constexpr double kHeadHeight = 225;   // the title picture Head
inline constexpr double kHead2Height = 255;  // the title strip Head2
inline constexpr double kBottomMargin = 100;
inline constexpr double kVideoTop = 240;  // DVD1's top for a 4:3 picture

enum class Format { None, Wide169, Standard43, Cinema235 };

// "16:9", "4:3" or "2.35:1"; any other text selects no format.
Format FormatOf(const QString& text);

// To the nearest whole number, halves going up.
double Nearest(double x);

// The window height for a window W twips wide; none for Format::None.
// W x 9 / 16 and W x 3 / 4 are taken in single precision, W / 2.35 in double.
std::optional<double> WindowHeight(Format format, double W);

// DVD1's top when the control is w twips wide, in single precision; none for
// Format::None.
std::optional<float> VideoTop(Format format, double w);

// The window height a 4:3 picture of width W would need, as a 16-bit value;
// none when it does not fit.
std::optional<std::int16_t> Height43(double W);

// DVD1's height from Height43, and Back's height from the window height.
double VideoHeight(std::int16_t height43);
double BackHeight(double windowHeight);

// The panel's format cycle: "16:9" -> "4:3" -> "2.35:1" -> "16:9"; any other
// caption stays.
QString NextFormat(const QString& caption);

}  // namespace vvz::videolayout
