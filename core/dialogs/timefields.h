#pragma once
// The rules that hold the four fields of the time jump dialog inside the
// range a position can take and, where they can, inside the title's length.
// Pure: the dialog runs them on its text boxes, tests run them on values.
//
// A field holds free text and is read as a number only when a rule needs it.
// A test that cannot be made because a text is not a number counts as met, so
// the rule writes its value; a value that cannot be read (no title length, no
// frame rate) is not written, and the field keeps its text.

#include <QLocale>
#include <QString>
#include <optional>
#include <span>

namespace vvz {

struct TitleHms {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
};

enum class TimeField { Stunden, Minuten, Sekunden, Bilder };

struct TimeFields {
  QString hours = QStringLiteral("0");
  QString minutes = QStringLiteral("0");
  QString seconds = QStringLiteral("0");
  QString frames = QStringLiteral("0");

  QString& operator[](TimeField field);
  const QString& operator[](TimeField field) const;
};

// What the rules compare the fields with.
struct TimeLimits {
  std::optional<TitleHms> title;  // the title's length; missing when unreadable
  std::optional<double> framesPerSecond;
  QLocale locale;  // the user's number format
};

// The title's hours, minutes and seconds from the first eight characters of
// its length ("01:52:43"), read as a time of day; missing when they are not one.
std::optional<TitleHms> TitleTimeOfDay(const QString& titleLength);

// A field's text as a number: the whole text, blanks around it aside, in the
// locale's number format. Missing for an empty text or any other text.
std::optional<double> FieldNumber(const QString& text, const QLocale& locale);

// A number as a field shows it: plain decimal text without leading zeros.
QString NumberText(double value, const QLocale& locale);

// One step of a field's rules: the text the field takes, or nothing when it
// keeps its text.
using FieldRule = std::optional<QString> (*)(const TimeFields&, const TimeLimits&);

// The steps of a field's rules, in the order they run.
std::span<const FieldRule> RulesOf(TimeField field);

// The fields after the rules of the changed field ran, each step on what the
// steps before it left.
TimeFields AfterRules(TimeField changed, TimeFields fields, const TimeLimits& limits);

// The position OK hands to the player: each field formatted with two digits at
// least (a number rounded to whole, zero-padded; any other text unchanged),
// joined by colons.
QString JumpTimeText(const TimeFields& fields, const QLocale& locale);

}  // namespace vvz
