// Draws every picture built into the player and writes them as PNG files.
//
//   drawpictures <output folder>
//
// All drawing is procedural (QPainter, Liberation fonts, a fixed pseudo-random
// sequence), so the same system always gives byte-identical files.

#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

QDir gOut;
bool gFailed = false;

// ---------------------------------------------------------------------------
// Basics

// Window layouts are given in twips, 15 to a pixel.
constexpr double Px(double twips) { return twips / 15.0; }
QRectF Tw(double left, double top, double width, double height) {
  return {Px(left), Px(top), Px(width), Px(height)};
}

// A small fixed generator: the pictures must not change between Qt versions.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  double Unit() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
  }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint32_t state_;
};

QImage NewImage(int w, int h, const QColor& fill) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(fill);
  return image;
}

QImage NewTransparent(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Plain pictures are written as 24-bit colour; only the icon and the cursor keep alpha.
void Save(const QImage& image, const char* name, bool alpha = false) {
  QImage out = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
  out.setDotsPerMeterX(3780);  // 96 dpi, fixed so the files do not depend on the machine
  out.setDotsPerMeterY(3780);
  const QString path = gOut.filePath(QString::fromLatin1(name));
  if (!out.save(path, "PNG", 9)) {
    std::fprintf(stderr, "drawpictures: cannot write %s\n", qPrintable(path));
    gFailed = true;
    return;
  }
  std::printf("%-24s %4d x %3d\n", name, out.width(), out.height());
}

QFont Sans(int pixelSize, bool bold = false, bool italic = false, bool narrow = false) {
  QFont font(narrow ? QStringLiteral("Liberation Sans Narrow") : QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setItalic(italic);
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// Painted words that a hotspot lies over must stay inside it.
void CheckFits(const QString& text, const QFont& font, const QRectF& box) {
  const double width = QFontMetricsF(font).horizontalAdvance(text);
  if (width > box.width() + 0.5) {
    std::fprintf(stderr, "drawpictures: \"%s\" is %.1f px wide, its place only %.1f px\n",
                 qPrintable(text), width, box.width());
    gFailed = true;
  }
}

void Text(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
          int align = Qt::AlignLeft | Qt::AlignVCenter) {
  p.setFont(font);
  p.setPen(color);
  p.drawText(box, align, text);
}

// Words pressed into a light surface: a white edge below the ink.
void Engraved(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& ink,
              int align = Qt::AlignLeft | Qt::AlignVCenter) {
  Text(p, box.translated(0, 1), text, font, QColor(255, 255, 255, 200), align);
  Text(p, box, text, font, ink, align);
}

// Capitals with a dark rim, for words over busy backgrounds.
void Outlined(QPainter& p, QPointF baseline, const QString& text, const QFont& font, const QColor& fill,
              const QColor& rim, double rimWidth) {
  QPainterPath path;
  path.addText(baseline, font, text);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 0, 90), rimWidth + 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path.translated(1.5, 2.0));
  p.setPen(QPen(rim, rimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.fillPath(path, fill);
  p.restore();
}

// ---------------------------------------------------------------------------
// Segment-display lettering: capitals of fourteen segments

enum SegmentBit : uint32_t {
  kA = 1u << 0,    // top
  kB = 1u << 1,    // upper right
  kC = 1u << 2,    // lower right
  kD = 1u << 3,    // bottom
  kE = 1u << 4,    // lower left
  kF = 1u << 5,    // upper left
  kG1 = 1u << 6,   // middle, left half
  kG2 = 1u << 7,   // middle, right half
  kH = 1u << 8,    // diagonal to the upper left
  kI = 1u << 9,    // upper centre
  kJ = 1u << 10,   // diagonal to the upper right
  kK = 1u << 11,   // diagonal to the lower left
  kL = 1u << 12,   // lower centre
  kM = 1u << 13,   // diagonal to the lower right
  kVL = 1u << 14,  // from the middle of the left side down to the bottom centre (V only)
  kVR = 1u << 15,  // the same from the right side
};

uint32_t SegmentsOf(QChar c) {
  switch (c.unicode()) {
    case 'A': return kA | kB | kC | kE | kF | kG1 | kG2;
    case 'B': return kA | kB | kC | kD | kI | kL | kG2;
    case 'C': return kA | kD | kE | kF;
    case 'D': return kA | kB | kC | kD | kI | kL;
    case 'E': return kA | kD | kE | kF | kG1 | kG2;
    case 'F': return kA | kE | kF | kG1;
    case 'G': return kA | kC | kD | kE | kF | kG2;
    case 'H': return kB | kC | kE | kF | kG1 | kG2;
    case 'I': return kA | kD | kI | kL;
    case 'J': return kB | kC | kD | kE;
    case 'K': return kE | kF | kG1 | kJ | kM;
    case 'L': return kD | kE | kF;
    case 'M': return kB | kC | kE | kF | kH | kJ;
    case 'N': return kB | kC | kE | kF | kH | kM;
    case 'O': return kA | kB | kC | kD | kE | kF;
    case 'P': return kA | kB | kE | kF | kG1 | kG2;
    case 'Q': return kA | kB | kC | kD | kE | kF | kM;
    case 'R': return kA | kB | kE | kF | kG1 | kG2 | kM;
    case 'S': return kA | kC | kD | kF | kG1 | kG2;
    case 'T': return kA | kI | kL;
    case 'U': return kB | kC | kD | kE | kF;
    case 'V': return kF | kB | kVL | kVR;
    case 'W': return kB | kC | kE | kF | kK | kM;
    case 'X': return kH | kJ | kK | kM;
    case 'Y': return kH | kJ | kL;
    case 'Z': return kA | kD | kJ | kK;
    case '-': return kG1 | kG2;
    default: return 0;  // a blank
  }
}

struct SegmentStyle {
  double height = 28;     // cell height in pixels
  double width = 13;      // cell width
  double advance = 19;    // from one cell to the next
  double stroke = 3;      // segment thickness
  double gap = 0.7;       // the seam between two segments
  double slant = 0.1;     // italic lean, as in most segment displays
  QColor lit;
  QColor unlit = Qt::transparent;  // segments that are off, if they shall show
};

double SegmentTextWidth(const QString& text, const SegmentStyle& s) {
  return text.isEmpty() ? 0 : (text.size() - 1) * s.advance + s.width + s.height * s.slant;
}

// Large segment lettering: every segment a hexagon with pointed ends; the
// cell's top left corner is at `origin`.
void SegmentText(QPainter& p, QPointF origin, const QString& text, const SegmentStyle& s) {
  struct Line {
    uint32_t bit;
    double x1, y1, x2, y2;  // in cell units, 0..1
  };
  static const std::array<Line, 16> kLines = {{
      {kA, 0, 0, 1, 0},     {kB, 1, 0, 1, 0.5},     {kC, 1, 0.5, 1, 1},     {kD, 0, 1, 1, 1},
      {kE, 0, 0.5, 0, 1},   {kF, 0, 0, 0, 0.5},     {kG1, 0, 0.5, 0.5, 0.5}, {kG2, 0.5, 0.5, 1, 0.5},
      {kH, 0, 0, 0.5, 0.5}, {kI, 0.5, 0, 0.5, 0.5}, {kJ, 1, 0, 0.5, 0.5},   {kK, 0, 1, 0.5, 0.5},
      {kL, 0.5, 0.5, 0.5, 1}, {kM, 1, 1, 0.5, 0.5}, {kVL, 0, 0.5, 0.5, 1}, {kVR, 1, 0.5, 0.5, 1},
  }};
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const double half = s.stroke / 2;
  auto place = [&](double cellX, double u, double v) {
    // Cell units to pixels; the outer strokes lie inside the cell.
    const double x = half + u * (s.width - s.stroke), y = half + v * (s.height - s.stroke);
    return QPointF(origin.x() + cellX + x + (s.height - y) * s.slant, origin.y() + y);
  };
  auto segment = [&](QPointF a, QPointF b, bool diagonal) {
    QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    d /= len;
    const QPointF n(-d.y(), d.x());
    // Diagonals end short of the joints, so that they do not touch their neighbours.
    const double trim = diagonal ? s.gap + s.stroke * 0.9 : s.gap;
    a += d * trim;
    b -= d * trim;
    QPolygonF hexagon;
    if (diagonal) {
      hexagon << a + n * half << b + n * half << b - n * half << a - n * half;
    } else {
      hexagon << a << a + d * half + n * half << b - d * half + n * half << b << b - d * half - n * half
              << a + d * half - n * half;
    }
    p.drawPolygon(hexagon);
  };
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0 && s.unlit.alpha() == 0) continue;
    p.setBrush(pass == 0 ? s.unlit : s.lit);
    for (int i = 0; i < text.size(); ++i) {
      const uint32_t on = SegmentsOf(text[i]);
      for (const Line& line : kLines) {
        if (((on & line.bit) != 0) != (pass == 1)) continue;
        if (pass == 0 && (line.bit == kVL || line.bit == kVR)) continue;  // no such segment unless lit
        const bool diagonal = line.x1 != line.x2 && line.y1 != line.y2;
        segment(place(i * s.advance, line.x1, line.y1), place(i * s.advance, line.x2, line.y2), diagonal);
      }
    }
  }
  p.restore();
}

// Small segment lettering on a 5 x 9 pixel grid, crisp at one pixel per
// stroke: the strokes follow the segments, and the few letters that fourteen
// segments cannot draw legibly at this size are drawn by hand.
const char* PixelGlyph(QChar c) {
  switch (c.unicode()) {
    case 'B': return "####." "#...#" "#...#" "#...#" "####." "#...#" "#...#" "#...#" "####.";
    case 'D': return "####." "#...#" "#...#" "#...#" "#...#" "#...#" "#...#" "#...#" "####.";
    case 'K': return "#...#" "#..#." "#.#.." "##..." "#...." "##..." "#.#.." "#..#." "#...#";
    case 'M': return "#...#" "##.##" "#.#.#" "#.#.#" "#...#" "#...#" "#...#" "#...#" "#...#";
    case 'N': return "#...#" "##..#" "##..#" "#.#.#" "#.#.#" "#.#.#" "#..##" "#..##" "#...#";
    case 'R': return "####." "#...#" "#...#" "#...#" "####." "#.#.." "#..#." "#...#" "#...#";
    case 'T': return "#####" "..#.." "..#.." "..#.." "..#.." "..#.." "..#.." "..#.." "..#..";
    case 'V': return "#...#" "#...#" "#...#" "#...#" "#...#" ".#.#." ".#.#." "..#.." "..#..";
    case 'W': return "#...#" "#...#" "#...#" "#...#" "#.#.#" "#.#.#" "#.#.#" "##.##" "#...#";
    case 'X': return "#...#" "#...#" ".#.#." ".#.#." "..#.." ".#.#." ".#.#." "#...#" "#...#";
    case 'Y': return "#...#" "#...#" ".#.#." ".#.#." "..#.." "..#.." "..#.." "..#.." "..#..";
    case 'Z': return "#####" "....#" "...#." "...#." "..#.." ".#..." ".#..." "#...." "#####";
    case '!': return "..#.." "..#.." "..#.." "..#.." "..#.." "..#.." "....." "....." "..#..";
    case '?': return ".###." "#...#" "....#" "...#." "..#.." "..#.." "....." "....." "..#..";
    case '(': return "...#." "..#.." ".#..." ".#..." ".#..." ".#..." ".#..." "..#.." "...#.";
    case ')': return ".#..." "..#.." "...#." "...#." "...#." "...#." "...#." "..#.." ".#...";
    case ',': return "....." "....." "....." "....." "....." "....." "....." "..#.." "..#..";
    case '.': return "....." "....." "....." "....." "....." "....." "....." "....." "..#..";
    default: return nullptr;
  }
}

// The 5 x 9 bitmap of one character, row by row; all clear for a blank.
std::array<bool, 45> PixelCell(QChar c) {
  std::array<bool, 45> cell{};
  QChar base = c;
  if (c == QChar(0xC4)) base = QChar('A');
  if (c == QChar(0xD6)) base = QChar('O');
  if (c == QChar(0xDC)) base = QChar('U');
  if (const char* glyph = PixelGlyph(base)) {
    for (int i = 0; i < 45; ++i) cell[i] = glyph[i] == '#';
    return cell;
  }
  const uint32_t on = SegmentsOf(base);
  auto lit = [&](uint32_t bits) { return (on & bits) == bits; };
  auto set = [&](int x, int y) { cell[y * 5 + x] = true; };
  auto row = [&](int y, int x1, int x2) {
    for (int x = x1; x <= x2; ++x) set(x, y);
  };
  auto column = [&](int x, int y1, int y2) {
    for (int y = y1; y <= y2; ++y) set(x, y);
  };
  // Horizontal bars, verticals that reach the edge where no bar ends them,
  // and the joints that two lit segments share.
  if (lit(kA)) row(0, 1, 3);
  if (lit(kD)) row(8, 1, 3);
  if (lit(kG1)) row(4, 1, 2);
  if (lit(kG2)) row(4, 2, 3);
  if (lit(kF)) column(0, lit(kA) ? 1 : 0, 3);
  if (lit(kE)) column(0, 5, lit(kD) ? 7 : 8);
  if (lit(kB)) column(4, lit(kA) ? 1 : 0, 3);
  if (lit(kC)) column(4, 5, lit(kD) ? 7 : 8);
  if (lit(kI)) column(2, lit(kA) ? 1 : 0, 3);
  if (lit(kL)) column(2, 5, lit(kD) ? 7 : 8);
  if (lit(kA | kF)) set(0, 0);
  if (lit(kA | kB)) set(4, 0);
  if (lit(kD | kE)) set(0, 8);
  if (lit(kD | kC)) set(4, 8);
  if (lit(kF | kE) || lit(kF | kG1) || lit(kE | kG1)) set(0, 4);
  if (lit(kB | kC) || lit(kB | kG2) || lit(kC | kG2)) set(4, 4);
  if (lit(kI | kL)) set(2, 4);
  return cell;
}

struct PixelStyle {
  QColor lit;
  QColor rim = Qt::transparent;  // a one-pixel ring that keeps the letters readable
  bool bold = false;             // every stroke two pixels wide
};

constexpr int kPixelAdvance = 7;
constexpr int kPixelBoldAdvance = 8;

int PixelTextWidth(const QString& text, const PixelStyle& s) {
  const int advance = s.bold ? kPixelBoldAdvance : kPixelAdvance;
  return text.isEmpty() ? 0 : static_cast<int>(text.size() - 1) * advance + (s.bold ? 6 : 5);
}

// `origin` is the top left corner of the first cell; umlaut dots sit two rows above it.
void PixelText(QImage& image, QPoint origin, const QString& text, const PixelStyle& s) {
  std::vector<QPoint> dots;
  const int advance = s.bold ? kPixelBoldAdvance : kPixelAdvance;
  for (int i = 0; i < text.size(); ++i) {
    const std::array<bool, 45> cell = PixelCell(text[i]);
    const QPoint at = origin + QPoint(i * advance, 0);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 5; ++x) {
        if (!cell[y * 5 + x]) continue;
        dots.push_back(at + QPoint(x, y));
        if (s.bold) dots.push_back(at + QPoint(x + 1, y));
      }
    }
    if (text[i] == QChar(',')) dots.push_back(at + QPoint(1, 9));  // the comma's tail
    const ushort u = text[i].unicode();
    if (u == 0xC4 || u == 0xD6 || u == 0xDC) {
      for (int x : {1, 3}) {
        dots.push_back(at + QPoint(x, -2));
        if (s.bold) dots.push_back(at + QPoint(x + 1, -2));
      }
    }
  }
  auto plot = [&](QPoint pt, const QColor& color) {
    if (image.rect().contains(pt)) image.setPixelColor(pt, color);
  };
  if (s.rim.alpha() != 0) {
    for (const QPoint& pt : dots) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const QPoint q = pt + QPoint(dx, dy);
          if (!image.rect().contains(q)) continue;
          const QColor under = image.pixelColor(q);
          const double a = s.rim.alphaF() * ((dx == 0 || dy == 0) ? 1.0 : 0.55);
          plot(q, QColor::fromRgbF(under.redF() * (1 - a) + s.rim.redF() * a,
                                   under.greenF() * (1 - a) + s.rim.greenF() * a,
                                   under.blueF() * (1 - a) + s.rim.blueF() * a));
        }
      }
    }
  }
  for (const QPoint& pt : dots) plot(pt, s.lit);
}

// ---------------------------------------------------------------------------
// Discs

// A silver disc seen from above, with a rainbow sheen, clear hub ring and hole.
void Disc(QPainter& p, QPointF c, double r, double angle, double shadow = 0.35) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (shadow > 0) {
    QRadialGradient drop(c + QPointF(r * 0.06, r * 0.1), r * 1.08);
    drop.setColorAt(0.85, QColor(0, 0, 0, static_cast<int>(255 * shadow)));
    drop.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(drop);
    p.drawEllipse(c + QPointF(r * 0.06, r * 0.1), r * 1.08, r * 1.08);
  }
  QPainterPath body;
  body.addEllipse(c, r, r);
  body.addEllipse(c, r * 0.16, r * 0.16);
  body.setFillRule(Qt::OddEvenFill);
  QConicalGradient sheen(c, angle);
  const std::array<std::pair<double, QColor>, 11> stops = {{
      {0.00, QColor(214, 216, 224)}, {0.08, QColor(252, 252, 255)}, {0.16, QColor(190, 206, 236)},
      {0.25, QColor(222, 196, 236)}, {0.34, QColor(168, 170, 182)}, {0.50, QColor(206, 208, 216)},
      {0.58, QColor(255, 250, 226)}, {0.66, QColor(198, 232, 212)}, {0.75, QColor(176, 184, 214)},
      {0.88, QColor(150, 152, 164)}, {1.00, QColor(214, 216, 224)},
  }};
  for (const auto& [at, color] : stops) sheen.setColorAt(at, color);
  p.fillPath(body, sheen);
  // The clear plastic around the hole.
  QPainterPath hub;
  hub.addEllipse(c, r * 0.36, r * 0.36);
  hub.addEllipse(c, r * 0.16, r * 0.16);
  hub.setFillRule(Qt::OddEvenFill);
  p.fillPath(hub, QColor(236, 238, 244, 190));
  const double line = std::max(0.6, r * 0.018);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(96, 98, 110), line));
  p.drawEllipse(c, r - line / 2, r - line / 2);
  p.setPen(QPen(QColor(150, 152, 164), line));
  p.drawEllipse(c, r * 0.36, r * 0.36);
  p.drawEllipse(c, r * 0.24, r * 0.24);
  p.setPen(QPen(QColor(96, 98, 110), line));
  p.drawEllipse(c, r * 0.16, r * 0.16);
  p.restore();
}

// A dark ground strewn with discs.
void DiscField(QPainter& p, const QRect& area, uint32_t seed, int count, double minR, double maxR) {
  QLinearGradient ground(area.topLeft(), area.bottomRight());
  ground.setColorAt(0, QColor(26, 34, 52));
  ground.setColorAt(1, QColor(6, 8, 14));
  p.save();
  p.setClipRect(area);
  p.fillRect(area, ground);
  Lcg rng(seed);
  for (int i = 0; i < count; ++i) {
    const double r = rng.Range(minR, maxR);
    const QPointF c(area.left() + rng.Range(-0.1, 1.1) * area.width(),
                    area.top() + rng.Range(-0.1, 1.1) * area.height());
    Disc(p, c, r, rng.Range(0, 360));
  }
  // Dim the discs so that words in front of them read well.
  p.fillRect(area, QColor(8, 10, 18, 96));
  p.restore();
}

// ---------------------------------------------------------------------------
// Control-panel parts

const QColor kInk(46, 48, 52);         // words and symbols painted on the grey panel
const QColor kLcdLit(0, 224, 0);       // lit segments; the same green as the panel's captions
const QColor kLcdUnlit(0, 52, 0);      // segments that are off
const QColor kLcdSeam(0, 16, 0);       // between segments: looks black, but is not cut out
const QColor kLcdLabel(0, 184, 0);     // the words painted into the display
const QColor kLcdRule(0, 44, 0);       // hairlines inside the display
const QColor kDialogGrey(192, 192, 192);

// The digit font. All ten digits share one set of pure-black pixels: the left
// column, the top and bottom rows, the pixel at (1, 1) and the two 10 x 10
// counters; every other pixel belongs to a segment or a seam and is never black.
constexpr int kDigitW = 20;
constexpr int kDigitH = 34;
enum DigitPart { kBlack = -2, kSeam = -1, kSegA = 0, kSegB, kSegC, kSegD, kSegE, kSegF, kSegG };

int DigitPartAt(int x, int y) {
  if (x == 0 || y == 0 || y == kDigitH - 1 || (x == 1 && y == 1)) return kBlack;
  if (x >= 5 && x <= 14 && ((y >= 5 && y <= 14) || (y >= 19 && y <= 28))) return kBlack;
  if (x == 19) return kSeam;  // keeps the right-hand segments as thick as the left ones
  const bool left = x <= 4, right = x >= 15;
  const int u = left ? x - 1 : x - 15;  // column inside a 4 x 4 joint
  if (y <= 4) {                         // top row of joints: mitred corners
    const int v = y - 1;
    if (!left && !right) return kSegA;
    if (left) return u > v ? kSegA : u < v ? kSegF : kSeam;
    return u + v < 3 ? kSegA : u + v > 3 ? kSegB : kSeam;
  }
  if (y >= 29) {
    const int v = y - 29;
    if (!left && !right) return kSegD;
    if (left) return u + v < 3 ? kSegE : u + v > 3 ? kSegD : kSeam;
    return u > v ? kSegC : u < v ? kSegD : kSeam;
  }
  if (y >= 15 && y <= 18) {  // middle joints: pointed ends
    if (!left && !right) return kSegG;
    double dx = u - 1.5;
    const double dy = (y - 15) - 1.5;
    if (right) dx = -dx;  // +dx points towards the middle bar
    if (std::abs(dx) == std::abs(dy)) return kSeam;
    if (std::abs(dy) > std::abs(dx)) return dy < 0 ? (left ? kSegF : kSegB) : (left ? kSegE : kSegC);
    return dx > 0 ? kSegG : kSeam;
  }
  if (y < 15) return left ? kSegF : kSegB;
  return left ? kSegE : kSegC;
}

QImage Digit(int digit) {
  static const std::array<uint8_t, 10> kLit = {
      0b0111111, 0b0000110, 0b1011011, 0b1001111, 0b1100110,
      0b1101101, 0b1111101, 0b0000111, 0b1111111, 0b1101111,
  };  // bit 0 = a ... bit 6 = g
  QImage image = NewImage(kDigitW, kDigitH, Qt::black);
  for (int y = 0; y < kDigitH; ++y) {
    for (int x = 0; x < kDigitW; ++x) {
      const int part = DigitPartAt(x, y);
      if (part == kBlack) continue;
      QColor color = kLcdSeam;
      if (part >= 0) color = (kLit[digit] >> part) & 1 ? kLcdLit : kLcdUnlit;
      image.setPixelColor(x, y, color);
    }
  }
  return image;
}

QImage Colon() {
  QImage image = NewImage(4, 32, Qt::black);
  for (int top : {8, 22}) {  // level with the digits' counters
    for (int y = top; y < top + 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        const bool corner = (x == 0 || x == 3) && (y == top || y == top + 3);
        image.setPixelColor(x, y, corner ? QColor(0, 112, 0) : kLcdLit);
      }
    }
  }
  return image;
}

// The speaker: both pictures share one set of black pixels, so that the mute
// box keeps its shape whichever picture it showed when it was shaped. What is
// off in a picture is drawn dim, as with the digits.
QImage Speaker(bool muted) {
  QImage image = NewImage(21, 29, Qt::black);
  const QColor on = muted ? QColor(236, 24, 24) : QColor(255, 214, 0);
  const QColor body = muted ? QColor(204, 0, 0) : QColor(238, 190, 0);
  const QColor waveLit(255, 214, 0), waveDim(60, 0, 0);
  const QColor crossLit(255, 40, 40), crossDim(56, 46, 0);
  for (int y = 0; y < 29; ++y) {
    for (int x = 0; x < 21; ++x) {
      const double cy = y - 14;
      const bool magnet = x >= 1 && x <= 4 && y >= 10 && y <= 18;
      const double half = 4.5 + (x - 5) * 1.5;
      const bool cone = x >= 5 && x <= 9 && std::abs(cy) <= half;
      const double dx = x - 7.0, r = std::hypot(dx, cy);
      const double angle = std::atan2(std::abs(cy), dx);
      const bool wave = dx > 0 && angle <= 0.8 &&
                        ((r >= 4.6 && r <= 6.2) || (r >= 7.8 && r <= 9.4) || (r >= 11.0 && r <= 12.6));
      const double kx = x - 15.5;
      const bool cross = std::abs(kx) <= 4.2 && std::abs(cy) <= 4.2 &&
                         (std::abs(kx - cy) <= 1.0 || std::abs(kx + cy) <= 1.0);
      QColor color = Qt::black;
      if (magnet) color = body;
      else if (cone) color = on;
      else if (muted && cross) color = crossLit;
      else if (!muted && wave) color = waveLit;
      else if (wave) color = waveDim;
      else if (cross) color = crossDim;
      image.setPixelColor(x, y, color);
    }
  }
  return image;
}

// The picture-format indicator: the format's text in black on a white band above a black band.
QImage Format(const QString& text) {
  QImage image = NewImage(50, 37, Qt::black);
  QPainter p(&image);
  QLinearGradient paper(0, 0, 0, 26);
  paper.setColorAt(0, QColor(255, 255, 255));
  paper.setColorAt(1, QColor(232, 232, 232));
  p.fillRect(QRect(0, 0, 50, 26), paper);
  QFont font = Sans(18, true);
  while (QFontMetricsF(font).horizontalAdvance(text) > 46) font.setPixelSize(font.pixelSize() - 1);
  Text(p, QRectF(0, 1, 50, 25), text, font, Qt::black, Qt::AlignCenter);
  p.fillRect(QRect(0, 26, 50, 1), QColor(128, 128, 128));
  return image;
}

// A raised button with rounded corners.
void Button(QPainter& p, const QRectF& r) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  QLinearGradient face(r.topLeft(), r.bottomLeft());
  face.setColorAt(0, QColor(250, 250, 248));
  face.setColorAt(0.5, QColor(226, 226, 224));
  face.setColorAt(1, QColor(196, 196, 194));
  p.fillPath(shape, face);
  QPainterPath inner;
  inner.addRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
  QLinearGradient glint(r.topLeft(), r.bottomLeft());
  glint.setColorAt(0, QColor(255, 255, 255, 230));
  glint.setColorAt(1, QColor(255, 255, 255, 0));
  p.setPen(QPen(QBrush(glint), 1));
  p.drawPath(inner);
  p.setPen(QPen(QColor(88, 90, 94), 1));
  p.drawPath(shape);
  p.restore();
}

enum class Symbol { kPlay, kPause, kStop, kReverse, kForward, kPrevious, kNext, kEject };

// Transport symbols, drawn around `c` and `size` pixels high.
void DrawSymbol(QPainter& p, Symbol symbol, QPointF c, double size, const QColor& color) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  const double h = size, w = size * 0.8;
  auto triangle = [&](double left, bool pointsRight) {
    QPolygonF t;
    if (pointsRight) t << QPointF(left, c.y() - h / 2) << QPointF(left + w, c.y()) << QPointF(left, c.y() + h / 2);
    else t << QPointF(left + w, c.y() - h / 2) << QPointF(left, c.y()) << QPointF(left + w, c.y() + h / 2);
    p.drawPolygon(t);
  };
  const double bar = std::max(1.5, size * 0.22);
  switch (symbol) {
    case Symbol::kPlay: triangle(c.x() - w / 2 + 0.5, true); break;
    case Symbol::kPause:
      p.drawRect(QRectF(c.x() - bar * 1.6, c.y() - h / 2, bar, h));
      p.drawRect(QRectF(c.x() + bar * 0.6, c.y() - h / 2, bar, h));
      break;
    case Symbol::kStop: p.drawRect(QRectF(c.x() - h * 0.45, c.y() - h * 0.45, h * 0.9, h * 0.9)); break;
    case Symbol::kReverse:
      triangle(c.x() - w, false);
      triangle(c.x() - 0.5, false);
      break;
    case Symbol::kForward:
      triangle(c.x() - w + 0.5, true);
      triangle(c.x(), true);
      break;
    case Symbol::kPrevious:
      p.drawRect(QRectF(c.x() - w - bar - 0.5, c.y() - h / 2, bar, h));
      triangle(c.x() - w, false);
      triangle(c.x() - 0.5, false);
      break;
    case Symbol::kNext:
      triangle(c.x() - w + 0.5, true);
      triangle(c.x(), true);
      p.drawRect(QRectF(c.x() + w + 0.5, c.y() - h / 2, bar, h));
      break;
    case Symbol::kEject: {
      QPolygonF t;
      const double ew = h * 1.25;
      t << QPointF(c.x() - ew / 2, c.y() + h * 0.12) << QPointF(c.x(), c.y() - h * 0.55)
        << QPointF(c.x() + ew / 2, c.y() + h * 0.12);
      p.drawPolygon(t);
      p.drawRect(QRectF(c.x() - ew / 2, c.y() + h * 0.3, ew, bar));
      break;
    }
  }
  p.restore();
}

void PowerSymbol(QPainter& p, QPointF c, double r, const QColor& color, double width) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 60 * 16, -300 * 16);  // open at the top
  p.drawLine(c + QPointF(0, -r - 1), c + QPointF(0, -r * 0.1));
  p.restore();
}

// Brushed light-grey metal with a soft gradient from top to bottom.
void BrushedMetal(QImage& image, int top, int bottom) {
  Lcg rng(7);
  for (int y = 0; y < image.height(); ++y) {
    const double t = static_cast<double>(y) / (image.height() - 1);
    const double base = top + (bottom - top) * t;
    const double row = rng.Range(-1.6, 1.6);
    for (int x = 0; x < image.width(); ++x) {
      const int v = std::clamp(static_cast<int>(std::lround(base + row + rng.Range(-1.0, 1.0))), 0, 255);
      image.setPixel(x, y, qRgb(v, v, std::min(255, v + 2)));
    }
  }
}

// The panel's background, 800 x 135, with everything the hotspots lie over.
QImage Panel() {
  QImage image(800, 135, QImage::Format_RGB32);
  BrushedMetal(image, 224, 182);
  QPainter p(&image);

  // Frame of the whole panel.
  p.setPen(QColor(255, 255, 255));
  p.drawLine(0, 0, 799, 0);
  p.drawLine(0, 0, 0, 134);
  p.setPen(QColor(120, 120, 122));
  p.drawLine(1, 134, 799, 134);
  p.drawLine(799, 1, 799, 134);

  // The product's name under the homepage hotspot `Image13`.
  const QRectF nameBox = Tw(120, 120, 4680, 390);
  {
    QFont font = Sans(23, true, true);
    const QString name = QStringLiteral("Vevizevi RAR Avarud");
    CheckFits(name, font, nameBox);
    Engraved(p, nameBox.adjusted(2, 0, 0, 0), name, font, QColor(58, 60, 66));
    // A green underline ties the name to the display's colour.
    const double width = QFontMetricsF(font).horizontalAdvance(name);
    p.fillRect(QRectF(nameBox.left() + 4, nameBox.bottom() + 1, width - 4, 2), QColor(0, 150, 0));
    p.fillRect(QRectF(nameBox.left() + 4, nameBox.bottom() + 3, width - 4, 1), QColor(255, 255, 255, 160));
  }

  // The "DVD" logo above the format indicator `FormatBild`.
  const QRectF format = Tw(120, 1320, 750, 555);
  {
    const QRectF logo(format.left(), 44, format.width(), 40);
    QFont font = Sans(21, true, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -1);
    Engraved(p, QRectF(logo.left(), logo.top(), logo.width(), 22), QStringLiteral("DVD"), font,
             QColor(58, 60, 66), Qt::AlignCenter);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF disc(logo.center().x(), logo.top() + 29);
    QPainterPath ellipse;
    ellipse.addEllipse(disc, 22, 5.5);
    QPainterPath hole;
    hole.addEllipse(disc, 4, 1.2);
    p.fillPath(ellipse.subtracted(hole).translated(0, 1), QColor(255, 255, 255, 200));
    p.fillPath(ellipse.subtracted(hole), QColor(58, 60, 66));
    p.restore();
    QFont small = Sans(8, true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    Text(p, QRectF(logo.left(), logo.top() + 34, logo.width(), 9), QStringLiteral("VIDEO"), small,
         QColor(58, 60, 66), Qt::AlignCenter);
  }
  // A recess for the format indicator.
  p.setPen(QColor(110, 110, 112));
  p.drawLine(QPointF(format.left() - 1, format.top() - 1), QPointF(format.right(), format.top() - 1));
  p.drawLine(QPointF(format.left() - 1, format.top() - 1), QPointF(format.left() - 1, format.bottom()));
  p.setPen(QColor(255, 255, 255));
  p.drawLine(QPointF(format.left() - 1, format.bottom()), QPointF(format.right(), format.bottom()));
  p.drawLine(QPointF(format.right(), format.top() - 1), QPointF(format.right(), format.bottom()));
  p.fillRect(format, Qt::black);

  // The display: black, recessed, with a tab on top for HAUPTMENÜ (`Image11`).
  const QRectF menuBox = Tw(6960, 720, 1455, 255);
  {
    QPainterPath display;
    display.addRoundedRect(QRectF(160, 60, 532, 90), 6, 6);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(menuBox.left() - 3, menuBox.top() - 2, menuBox.width() + 6, 24), 5, 5);
    display = display.united(tab).simplified();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(display.translated(1, 1), QColor(255, 255, 255));
    p.fillPath(display.translated(-1, -1), QColor(104, 104, 106));
    p.fillPath(display, Qt::black);
    p.restore();
  }
  const QFont labelFont = Sans(10, true);
  auto label = [&](const QRectF& box, const QString& text, int align = Qt::AlignLeft | Qt::AlignVCenter) {
    CheckFits(text, labelFont, box);
    Text(p, box, text, labelFont, kLcdLabel, align);
  };
  label(menuBox, QStringLiteral("HAUPTMENÜ"), Qt::AlignCenter);
  p.fillRect(QRectF(menuBox.left() + 2, 62, menuBox.width() - 4, 1), kLcdRule);
  label(Tw(2520, 960, 1935, 255), QStringLiteral("VERSTRICHENE ZEIT:"));
  label(Tw(5880, 960, 855, 255), QStringLiteral("KAPITEL:"));
  label(Tw(6840, 960, 855, 255), QStringLiteral("TITEL:"));
  // SPRACHE: and UNTERTITEL: start at the same column, inside both hotspots.
  const QRectF language = Tw(8280, 1080, 975, 135), subtitles = Tw(8400, 1560, 1095, 135);
  label(QRectF(subtitles.left(), language.top(), language.right() - subtitles.left(), language.height()),
        QStringLiteral("SPRACHE:"));
  label(subtitles, QStringLiteral("UNTERTITEL:"));
  // Hairlines between the display's fields, clear of every box that lies over it.
  for (double x : {Px(5760), Px(6720), Px(7650), Px(8235)}) p.fillRect(QRectF(x, 66, 1, 58), kLcdRule);
  // A frame round the progress bar `Progres`.
  const QRectF progress = Tw(2520, 1920, 4935, 135);
  p.setPen(kLcdRule);
  p.drawRect(progress.adjusted(-2, -2, 1, 4));

  // Transport buttons, each under its hotspot (first row play, cue reverse,
  // cue forward; then pause, previous and next chapter; then stop and eject).
  const double colA = 570, colAEnd = 621, colB = 630, colBEnd = 679, colC = 684, colCEnd = 735;
  const double row1 = 3, row1End = 19, row2 = 25, row2End = 40, row3 = 43, row3End = 58;
  struct Key {
    QRectF hotspot, face;
    Symbol symbol;
  };
  const std::array<Key, 8> keys = {{
      {Tw(8520, 0, 810, 375), {colA, row1, colAEnd - colA, row1End - row1}, Symbol::kPlay},
      {Tw(9360, 0, 885, 285), {colB, row1, colBEnd - colB, row1End - row1}, Symbol::kReverse},
      {Tw(10200, 0, 840, 285), {colC, row1, colCEnd - colC, row1End - row1}, Symbol::kForward},
      {Tw(8520, 350, 855, 285), {colA, row2, colAEnd - colA, row2End - row2}, Symbol::kPause},
      {Tw(9435, 330, 765, 285), {colB, row2, colBEnd - colB, row2End - row2}, Symbol::kPrevious},
      {Tw(10240, 330, 825, 280), {colC, row2, colCEnd - colC, row2End - row2}, Symbol::kNext},
      {Tw(8520, 600, 840, 270), {colA, row3, colAEnd - colA, row3End - row3}, Symbol::kStop},
      {Tw(9840, 600, 790, 315), {658, row3, 49, row3End - row3}, Symbol::kEject},
  }};
  for (const Key& key : keys) {
    if (!key.hotspot.contains(key.face)) {
      std::fprintf(stderr, "drawpictures: a panel button leaves its hotspot\n");
      gFailed = true;
    }
    Button(p, key.face);
    const QColor ink = key.symbol == Symbol::kPlay ? QColor(0, 136, 0) : kInk;
    DrawSymbol(p, key.symbol, key.face.center(), 8, ink);
  }

  // The power switch under `Image1`.
  {
    const QRectF hotspot = Tw(11640, 0, 330, 375);
    const QPointF c(hotspot.center().x(), 13);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient face(c + QPointF(-3, -4), 12);
    face.setColorAt(0, QColor(255, 255, 255));
    face.setColorAt(1, QColor(196, 196, 194));
    p.setBrush(face);
    p.setPen(QPen(QColor(88, 90, 94), 1));
    p.drawEllipse(c, 9.5, 9.5);
    p.restore();
    PowerSymbol(p, c, 4.6, QColor(200, 0, 0), 1.8);
  }

  // The words at the right edge, right-aligned under their hotspots.
  const QFont edgeFont = Sans(10, true);
  const double edgeRight = Px(11895);
  struct Word {
    QRectF hotspot;
    const char* text;
  };
  const std::array<Word, 4> words = {{
      {Tw(10920, 1080, 975, 135), "MEINE FILME"},
      {Tw(10800, 1320, 1095, 135), "FULL SCREEN"},
      {Tw(10560, 1560, 1335, 135), "HIDE CONTROLS"},
      {Tw(11040, 1800, 855, 135), "OPTIONEN"},
  }};
  for (const Word& word : words) {
    const QString text = QString::fromUtf8(word.text);
    CheckFits(text, edgeFont, word.hotspot);
    const QRectF box(word.hotspot.left(), word.hotspot.top(), edgeRight - word.hotspot.left(),
                     word.hotspot.height());
    Engraved(p, box, text, edgeFont, kInk, Qt::AlignRight | Qt::AlignVCenter);
  }
  return image;
}

// ---------------------------------------------------------------------------
// Video window

// The title picture of the video window's strip: the program's name, small, on grey.
QImage Head() {
  QImage image = NewImage(122, 15, kDialogGrey);
  QPainter p(&image);
  Disc(p, QPointF(7.5, 7.5), 6.5, 40, 0);
  const QFont font = Sans(10, true);
  CheckFits(QStringLiteral("Vevizevi RAR Avarud"), font, QRectF(17, 0, 105, 15));
  Engraved(p, QRectF(17, 0, 105, 14), QStringLiteral("Vevizevi RAR Avarud"), font, QColor(48, 50, 56));
  return image;
}

// An idle picture: a field of discs with the program's name across the middle.
QImage Idle(int width, int height, uint32_t seed) {
  QImage image = NewImage(width, height, Qt::black);
  QPainter p(&image);
  DiscField(p, image.rect(), seed, 34, 38, 120);
  const double bandH = 96;
  const QRectF band(0, (height - bandH) / 2, width, bandH);
  QLinearGradient shade(band.topLeft(), band.bottomLeft());
  shade.setColorAt(0, QColor(0, 0, 0, 190));
  shade.setColorAt(0.5, QColor(0, 0, 0, 225));
  shade.setColorAt(1, QColor(0, 0, 0, 190));
  p.fillRect(band, shade);
  p.fillRect(QRectF(0, band.top(), width, 1), QColor(0, 170, 0));
  p.fillRect(QRectF(0, band.bottom() - 1, width, 1), QColor(0, 170, 0));
  p.setRenderHint(QPainter::Antialiasing);
  const QFont font = Sans(52, true, true);
  const QString name = QStringLiteral("Vevizevi RAR Avarud");
  const double textW = QFontMetricsF(font).horizontalAdvance(name);
  const QPointF baseline((width - textW) / 2, band.center().y() + 12);
  QPainterPath path;
  path.addText(baseline, font, name);
  QLinearGradient silver(0, band.top() + 20, 0, band.bottom() - 20);
  silver.setColorAt(0, QColor(255, 255, 255));
  silver.setColorAt(0.55, QColor(206, 210, 220));
  silver.setColorAt(1, QColor(150, 156, 170));
  p.fillPath(path.translated(2, 3), QColor(0, 0, 0, 200));
  p.fillPath(path, silver);
  const QFont small = Sans(13, true);
  Text(p, QRectF(0, band.center().y() + 18, width, 20), QStringLiteral("D V D   P L A Y E R"), small,
       QColor(0, 200, 0), Qt::AlignCenter);
  return image;
}

// The full-screen control bar, 727 x 20, on black; its parts lie under the
// hotspots of the strip, in this order.
QImage ControlBar() {
  QImage image = NewImage(727, 20, Qt::black);
  QPainter p(&image);
  const QFont font = Sans(11, true, false, true);
  const QColor ink(230, 230, 230);
  auto word = [&](const QRectF& hotspot, const char* text) {
    const QString s = QString::fromUtf8(text);
    const QRectF box = hotspot.intersected(QRectF(0, 0, 727, 17));
    CheckFits(s, font, box);
    Text(p, box, s, font, ink, Qt::AlignCenter);
  };
  word(Tw(0, 0, 1335, 255), "HIDE CONTROLS");
  const std::array<std::pair<double, Symbol>, 7> buttons = {{
      {1440, Symbol::kPlay}, {2280, Symbol::kPause}, {3120, Symbol::kStop}, {3960, Symbol::kReverse},
      {4800, Symbol::kForward}, {5640, Symbol::kPrevious}, {6480, Symbol::kNext},
  }};
  for (const auto& [left, symbol] : buttons) {
    const QRectF hotspot = Tw(left, 0, 855, 255);
    const QRectF frame(std::ceil(hotspot.left()) + 2, 2, 51, 14);
    p.setPen(QPen(QColor(240, 240, 240), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
    DrawSymbol(p, symbol, frame.center(), 7, ink);
  }
  word(Tw(7320, 0, 1215, 255), "HAUPTMENÜ");
  word(Tw(8760, 0, 615, 255), "MUTE");
  word(Tw(9600, 0, 1335, 255), "NORMAL WINDOW");
  return image;
}

// ---------------------------------------------------------------------------
// Icon and cursor

QImage Icon() {
  QImage image = NewTransparent(32, 32);
  QPainter p(&image);
  Disc(p, QPointF(16, 16), 15.2, 35, 0);
  // A small green play mark on the disc.
  p.setRenderHint(QPainter::Antialiasing);
  QPolygonF play;
  play << QPointF(21, 19) << QPointF(29, 24) << QPointF(21, 29);
  p.setPen(QPen(QColor(0, 70, 0), 1));
  p.setBrush(QColor(0, 200, 0));
  p.drawPolygon(play);
  return image;
}

// The pointing hand of the homepage hotspot; its hot spot is the tip of the index finger.
constexpr int kHandHotX = 6;
constexpr int kHandHotY = 0;

QImage HandCursor() {
  static const std::array<const char*, 22> kArt = {
      "      XX            ",
      "     XooX           ",
      "     XooX           ",
      "     XooX           ",
      "     XooX           ",
      "     XooXXX         ",
      "     XooXooXXX      ",
      "     XooXooXooXX    ",
      "     XooXooXooXoX   ",
      " XXX XooXooXooXooX  ",
      " XooXXooooooooXooX  ",
      " XoooXoooooooooooX  ",
      "  XooXoooooooooooX  ",
      "   XooooooooooooX   ",
      "   XooooooooooooX   ",
      "    XoooooooooooX   ",
      "    XooooooooooX    ",
      "     XoooooooooX    ",
      "     XoooooooooX    ",
      "      XooooooooX    ",
      "      XooooooooX    ",
      "      XXXXXXXXXX    ",
  };
  QImage image = NewTransparent(32, 32);
  for (int y = 0; y < static_cast<int>(kArt.size()); ++y) {
    for (int x = 0; kArt[y][x] != '\0'; ++x) {
      if (kArt[y][x] == 'X') image.setPixel(x, y, qRgba(0, 0, 0, 255));
      if (kArt[y][x] == 'o') image.setPixel(x, y, qRgba(255, 255, 255, 255));
    }
  }
  if (qAlpha(image.pixel(kHandHotX, kHandHotY)) != 255) {
    std::fprintf(stderr, "drawpictures: the hand's hot spot is off the finger\n");
    gFailed = true;
  }
  return image;
}

// ---------------------------------------------------------------------------
// Dialogs

// First-run banner, 371 x 65 on the dialog's grey: the title in grey segment
// letters, and below it on the right WILLKOMMEN in blue capitals.
QImage WelcomeBanner() {
  QImage image = NewImage(371, 65, kDialogGrey);
  QPainter p(&image);
  SegmentStyle title;
  title.height = 30;
  title.width = 14;
  title.advance = 19;
  title.stroke = 3.2;
  title.gap = 0.8;
  title.slant = 0.1;
  const QString name = QStringLiteral("VEVIZEVI RAR AVARUD");
  const QPointF origin(std::round((371 - SegmentTextWidth(name, title)) / 2), 4);
  // Unlit segments pressed faintly into the grey, lit ones raised with a light edge.
  title.unlit = QColor(185, 185, 185);
  title.lit = Qt::transparent;
  SegmentText(p, origin, name, title);
  title.unlit = Qt::transparent;
  title.lit = QColor(255, 255, 255);
  SegmentText(p, origin + QPointF(0.8, 0.8), name, title);
  title.lit = QColor(104, 104, 108);
  SegmentText(p, origin, name, title);
  const QFont font = Sans(17, true, true);
  Text(p, QRectF(0, 41, 364, 22), QStringLiteral("WILLKOMMEN"), font, QColor(255, 255, 255),
       Qt::AlignRight | Qt::AlignVCenter);
  Text(p, QRectF(0, 40, 363, 22), QStringLiteral("WILLKOMMEN"), font, QColor(0, 0, 208),
       Qt::AlignRight | Qt::AlignVCenter);
  return image;
}

// The feedback address printed in the about box; the about box's hotspot opens it.
const char* const kFeedbackAddress = "feedback@vevizevi.example";

// About box, 463 x 445: name at the top, credits in the middle, and at the
// bottom an invitation with the mail address under the hotspot `Image2`.
QImage About() {
  QImage image(463, 445, QImage::Format_RGB32);
  BrushedMetal(image, 232, 196);
  QPainter p(&image);
  const QRect top(0, 0, 463, 150);
  DiscField(p, top, 11, 16, 30, 90);
  p.fillRect(QRect(0, 150, 463, 2), QColor(0, 170, 0));
  p.setRenderHint(QPainter::Antialiasing);
  {
    QLinearGradient shade(0, 36, 0, 118);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(0.25, QColor(0, 0, 0, 190));
    shade.setColorAt(0.75, QColor(0, 0, 0, 190));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRect(0, 36, 463, 82), shade);
    const QFont font = Sans(40, true, true);
    const QString name = QStringLiteral("Vevizevi RAR Avarud");
    QPainterPath path;
    path.addText(QPointF((463 - QFontMetricsF(font).horizontalAdvance(name)) / 2, 80), font, name);
    QLinearGradient silver(0, 50, 0, 82);
    silver.setColorAt(0, QColor(255, 255, 255));
    silver.setColorAt(1, QColor(176, 182, 196));
    p.fillPath(path.translated(2, 3), QColor(0, 0, 0, 200));
    p.fillPath(path, silver);
    Text(p, QRectF(0, 92, 463, 20), QStringLiteral("D V D   P L A Y E R"), Sans(13, true),
         QColor(0, 210, 0), Qt::AlignCenter);
  }
  const QColor ink(46, 48, 52), soft(92, 94, 100);
  auto line = [&](double y, const QString& text, const QFont& font, const QColor& color) {
    Engraved(p, QRectF(0, y, 463, 20), text, font, color, Qt::AlignCenter);
  };
  line(172, QStringLiteral("Ein Programm von"), Sans(13), soft);
  line(192, QStringLiteral("Vandrel Soft"), Sans(22, true), ink);
  line(232, QStringLiteral("Programmierung und Gestaltung"), Sans(13), soft);
  line(250, QStringLiteral("Vandrel Soft"), Sans(15, true), ink);
  line(282, QStringLiteral("Wiedergabe"), Sans(13), soft);
  line(300, QStringLiteral("libVLC und libdvdread"), Sans(15, true), ink);
  line(332, QStringLiteral("Copyright © Vandrel Soft. Alle Rechte vorbehalten."), Sans(12), soft);
  p.fillRect(QRect(16, 364, 431, 1), QColor(140, 140, 142));
  p.fillRect(QRect(16, 365, 431, 1), QColor(255, 255, 255));
  Text(p, QRectF(16, 376, 440, 20), QStringLiteral("Kommentare, Ideen und Kritik sind willkommen! Schreib mir:"),
       Sans(13), ink);
  const QRectF hotspot = Tw(120, 6000, 6015, 255);
  QFont mail = Sans(14, true);
  mail.setUnderline(true);
  const QString address = QString::fromLatin1(kFeedbackAddress);
  CheckFits(address, mail, hotspot.adjusted(8, 0, 0, 0));
  Text(p, hotspot.adjusted(8, 0, 0, 0), address, mail, QColor(210, 0, 0));
  return image;
}

// New-disc dialog background, 399 x 249: a grey gradient with the dialog's
// three prompts in segment capitals, placed around the dialog's controls.
QImage NewDisc() {
  QImage image = NewImage(399, 249, Qt::black);
  {
    QPainter p(&image);
    QLinearGradient grey(0, 0, 0, 249);
    grey.setColorAt(0, QColor(224, 224, 226));
    grey.setColorAt(1, QColor(150, 150, 154));
    p.fillRect(image.rect(), grey);
    // A fine rule under the heading.
    p.fillRect(QRect(8, 30, 383, 1), QColor(132, 132, 136));
    p.fillRect(QRect(8, 31, 383, 1), QColor(255, 255, 255, 200));
  }
  // In red at the top, towards the right.
  PixelStyle heading{QColor(208, 0, 0), QColor(255, 255, 255, 140), true};
  const QString unknown = QStringLiteral("DIE AKTUELLE DVD IST MIR UNBEKANNT!");
  PixelText(image, QPoint(391 - PixelTextWidth(unknown, heading), 12), unknown, heading);

  // In blue, two lines just above the title box `Filmname`.
  const QRectF filmname = Tw(120, 1200, 5655, 375);
  PixelStyle prompt{QColor(0, 0, 200), QColor(255, 255, 255, 120), false};
  const int left = static_cast<int>(filmname.left()) + 1;
  PixelText(image, QPoint(left, static_cast<int>(filmname.top()) - 29),
            QStringLiteral("BITTE GIB DEN NAMEN DES FILMES AN,"), prompt);
  PixelText(image, QPoint(left, static_cast<int>(filmname.top()) - 15),
            QStringLiteral("DER SICH AUF DIESER DVD BEFINDET"), prompt);

  // In yellow, two lines; the second is level with the option buttons `JA` and `NEIN`.
  const QRectF ja = Tw(3960, 2640, 615, 255);
  PixelStyle question{QColor(255, 230, 0), QColor(48, 48, 52, 230), false};
  const QString first = QStringLiteral("SOLL FÜR DIESE DVD EIN THEMENDESKTOP VERWENDET WERDEN?");
  const QString second = QStringLiteral("(NUR MÖGLICH WENN VORHANDEN!)");
  const int secondTop = static_cast<int>(std::lround(ja.center().y() - 4.5));
  PixelText(image, QPoint(left, secondTop - 16), first, question);
  PixelText(image, QPoint(left, secondTop), second, question);
  if (left + PixelTextWidth(first, question) > 392 || left + PixelTextWidth(second, question) > ja.left() - 4) {
    std::fprintf(stderr, "drawpictures: the theme question does not fit\n");
    gFailed = true;
  }
  return image;
}

// The film library's start pane, 216 x 385: a diagonal gradient from light
// grey to red, with BITTE FILM AUSWÄHLEN! running down from the top left.
QImage LibraryStart() {
  QImage image = NewImage(216, 385, Qt::black);
  QPainter p(&image);
  QLinearGradient ground(0, 60, 216, 200);
  ground.setColorAt(0, QColor(226, 226, 228));
  ground.setColorAt(0.45, QColor(206, 160, 160));
  ground.setColorAt(1, QColor(176, 0, 0));
  p.fillRect(image.rect(), ground);
  p.setRenderHint(QPainter::Antialiasing);
  // Faint discs behind the words.
  p.setOpacity(0.18);
  Disc(p, QPointF(170, 90), 70, 20, 0);
  Disc(p, QPointF(40, 300), 56, 200, 0);
  p.setOpacity(1);
  // The words run from the top left down to just above the pane's two buttons.
  const QPointF from(14, 14), to(170, 282);
  const QString text = QStringLiteral("BITTE FILM AUSWÄHLEN!");
  const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
  QFont font = Sans(40, true);
  while (QFontMetricsF(font).horizontalAdvance(text) > length) font.setPixelSize(font.pixelSize() - 1);
  p.save();
  p.translate(from);
  p.rotate(std::atan2(to.y() - from.y(), to.x() - from.x()) * 180.0 / M_PI);
  Outlined(p, QPointF(0, 0), text, font, QColor(255, 255, 255), QColor(60, 0, 0), 2.4);
  p.restore();
  return image;
}

// The database window's logo, 729 x 196: discs behind the outlined words
// DVD DATENBANK and POWERED BY:, and the partner portal's round logo.
QImage DatabaseLogo() {
  QImage image = NewImage(729, 196, Qt::black);
  QPainter p(&image);
  DiscField(p, image.rect(), 23, 26, 30, 95);
  p.setRenderHint(QPainter::Antialiasing);
  // The lower band carries the window's two buttons.
  QLinearGradient band(0, 142, 0, 196);
  band.setColorAt(0, QColor(0, 0, 0, 120));
  band.setColorAt(1, QColor(0, 0, 0, 210));
  p.fillRect(QRectF(0, 142, 729, 54), band);
  p.fillRect(QRectF(0, 142, 729, 1), QColor(0, 170, 0));

  Outlined(p, QPointF(22, 74), QStringLiteral("DVD DATENBANK"), Sans(54, true, true), Qt::white,
           QColor(0, 0, 0), 3.0);
  Outlined(p, QPointF(300, 118), QStringLiteral("POWERED BY:"), Sans(24, true, true), Qt::white,
           QColor(0, 0, 0), 2.4);

  // The portal's round logo with its name.
  const QPointF c(590, 72);
  const double r = 62;
  QRadialGradient face(c + QPointF(-18, -22), r * 1.3);
  face.setColorAt(0, QColor(255, 176, 64));
  face.setColorAt(1, QColor(186, 60, 0));
  p.setPen(QPen(Qt::white, 4));
  p.setBrush(face);
  p.drawEllipse(c, r, r);
  p.setPen(QPen(QColor(0, 0, 0, 120), 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r + 2.5, r + 2.5);
  p.setOpacity(0.55);
  Disc(p, c + QPointF(0, -6), 34, 60, 0);
  p.setOpacity(1);
  const QFont big = Sans(26, true, true), name = Sans(19, true);
  QPainterPath dvd;
  dvd.addText(QPointF(c.x() - QFontMetricsF(big).horizontalAdvance(QStringLiteral("DVD")) / 2, c.y() + 2), big,
              QStringLiteral("DVD"));
  p.fillPath(dvd.translated(1.5, 2), QColor(0, 0, 0, 150));
  p.fillPath(dvd, Qt::white);
  QPainterPath orvano;
  orvano.addText(
      QPointF(c.x() - QFontMetricsF(name).horizontalAdvance(QStringLiteral("ORVANO")) / 2, c.y() + 30), name,
      QStringLiteral("ORVANO"));
  p.fillPath(orvano.translated(1.5, 2), QColor(0, 0, 0, 150));
  p.fillPath(orvano, Qt::white);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: drawpictures <output folder>\n");
    return 2;
  }
  for (const char* family : {"Liberation Sans", "Liberation Sans Narrow"}) {
    const QFontInfo info(QFont(QString::fromLatin1(family)));
    if (info.family() != QString::fromLatin1(family)) {
      std::fprintf(stderr, "drawpictures: the font \"%s\" is missing (package fonts-liberation)\n", family);
      return 1;
    }
  }
  gOut = QDir(QString::fromLocal8Bit(argv[1]));
  if (!gOut.exists() && !QDir().mkpath(gOut.path())) {
    std::fprintf(stderr, "drawpictures: cannot create %s\n", argv[1]);
    return 1;
  }

  // Control panel
  Save(Panel(), "panel.png");
  for (int digit = 0; digit < 10; ++digit) {
    const QByteArray name = "zahl" + QByteArray::number(digit) + ".png";
    Save(Digit(digit), name.constData());
  }
  Save(Colon(), "colon.png");
  Save(Speaker(false), "volume0.png");
  Save(Speaker(true), "volume1.png");
  Save(Format(QStringLiteral("4:3")), "format43.png");
  Save(Format(QStringLiteral("16:9")), "format169.png");
  Save(Format(QStringLiteral("2,35:1")), "format2351.png");
  Save(Icon(), "icon.png", true);
  Save(HandCursor(), "handcursor.png", true);
  std::printf("%-24s hot spot (%d, %d)\n", "handcursor.png", kHandHotX, kHandHotY);

  // Video window
  Save(Head(), "head.png");
  Save(Idle(640, 480, 3), "back43.png");
  Save(Idle(640, 360, 5), "back169.png");
  Save(Idle(640, 272, 9), "back2351.png");
  Save(ControlBar(), "controlbar.png");

  // Dialogs
  Save(WelcomeBanner(), "wellcome-banner.png");
  Save(About(), "about.png");
  Save(NewDisc(), "dvdanpassung.png");
  Save(LibraryStart(), "filme-start.png");
  Save(DatabaseLogo(), "dvddatenbank-logo.png");
  return gFailed ? 1 : 0;
}
