#pragma once
// Texts from the user, a disc, a file or the store are shown as they are:
// as plain text, never guessed to be markup, and no longer than a window can
// show at once. The controls and the message boxes apply both rules.

#include <QString>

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

}  // namespace vvz
