#pragma once
// The arithmetic of the status loop, apart from the panel, so it can be
// checked directly.

#include <QString>

namespace vvz {

// What a tick reads from the player's time texts (hh:mm:ss:ff). A text of
// fewer than 10 characters is no time at all: then both are 1 and the time
// digits are left alone.
struct TickTimes {
  bool readable = false;
  double titleLength = 1;  // seconds; the bar's horizontal scale
  double played = 1;       // seconds
};
TickTimes TimesOf(const QString& currentTime, const QString& totalTime);

// The digit shown for the character at a place counted from 1; a character
// that is not a digit, or none, shows 0.
int DigitAt(const QString& text, int place);

// A number with at least two digits, leading zeros added.
QString TwoDigitText(int number);

// A language as the panel's captions show it: "Arabisch" is shown as
// "Englisch".
QString LanguageCaption(const QString& name);

}  // namespace vvz
