#pragma once
// Texts from the user, a disc, a file or the store are shown as they are:
// as plain text, never guessed to be markup, and no longer than a window can
// show at once. The controls and the message boxes apply both rules.

#include <QString>
#include <algorithm>

namespace vvz {

// The longest text shown: the title box's own limit. Longer texts come only
// from a damaged or crafted disc, file or store; they are cut for showing,
// and what is stored stays as it is.
inline constexpr qsizetype kMaxShownText = 32767;

// The text cut to kMaxShownText characters, never inside a character that
// takes two.
inline QString ShownText(const QString& text) {
  if (text.size() <= kMaxShownText) return text;
  qsizetype size = kMaxShownText;
  if (text.at(size - 1).isHighSurrogate()) --size;
  return text.left(size);
}

// A message box shows at most kMaxBoxLines lines of at most
// kMaxBoxLineLength characters: a text of many or long lines (a crafted
// title) would make a box larger than any screen. What is cut ends in "…".
inline constexpr qsizetype kMaxBoxLines = 40;
inline constexpr qsizetype kMaxBoxLineLength = 300;

inline QString BoxLine(const QString& line, qsizetype length = kMaxBoxLineLength) {
  QString cut = line;
  if (cut.size() > length) {
    qsizetype size = length - 1;
    if (cut.at(size - 1).isHighSurrogate()) --size;
    cut = cut.left(size) + QChar(0x2026);
  }
  return cut;
}

// The text as a message box shows it: its lines (ended by CR LF, LF or CR)
// bounded in number and length, read only as far as they are shown.
inline QString BoxText(const QString& text) {
  QString shown;
  qsizetype lines = 0;
  qsizetype at = 0;
  while (at <= text.size()) {
    qsizetype end = at;
    while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r')) ++end;
    if (lines == kMaxBoxLines) {
      shown += QChar(0x2026);
      break;
    }
    if (lines > 0) shown += QLatin1Char('\n');
    shown += BoxLine(text.mid(at, std::min(end - at, kMaxBoxLineLength + 1)));
    ++lines;
    if (end == text.size()) break;
    at = end + (text.at(end) == QLatin1Char('\r') && end + 1 < text.size() && text.at(end + 1) == QLatin1Char('\n') ? 2 : 1);
  }
  return shown;
}

// The text on one line, as in a window's title: every line break becomes a
// blank; bounded as a line of a box, or to `length` characters.
inline QString OneLine(const QString& text, qsizetype length = kMaxBoxLineLength) {
  QString line = text.left(length + 1);
  for (QChar& c : line) {
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029)) {
      c = QLatin1Char(' ');
    }
  }
  return BoxLine(line, length);
}

}  // namespace vvz
