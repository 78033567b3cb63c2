#pragma once
// The video window's geometry in twips: the window height and the video top
// for each picture format, and the height of a 4:3 picture that sizes the DVD
// control. Pure arithmetic, so every rounding rule can be checked directly.

#include <QSizeF>
#include <QString>
#include <cstdint>
#include <optional>

namespace vvz::videolayout {

inline constexpr double kMinimumWidth = 3000;
// The widest window the layout keeps: 8192 pixels, the bound of every picture
// the program shows. The idle picture and the video are never wider than the
// window, nor higher.
inline constexpr double kMaximumWidth = 8192 * 15;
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

// The width the layout keeps for a window W twips wide: never below the
// minimum, never above kMaximumWidth.
double LaidOutWidth(double W);

// The width a stored width gives at load, on a desktop whose available area
// is desktop (twips, whole pixels): as the layout keeps it, no wider than the
// desktop, and not so wide that the format's window height passes the
// desktop's height. A width bounded by the desktop is a whole number of
// pixels. The minimum holds on a desktop smaller than it; a stored number
// that is no number gives the minimum.
double LoadedWidth(double stored, Format format, QSizeF desktop);

// The panel's format cycle: "16:9" -> "4:3" -> "2.35:1" -> "16:9"; any other
// caption stays.
QString NextFormat(const QString& caption);

}  // namespace vvz::videolayout
