/*
 * Implements the time jump fields' rules as pure functions on a TimeFields value: each rule reads
 * all four fields and the TimeLimits and returns either the text its field must take or nothing.
 * AfterRules hands the changed field to RunRules, which applies that field's rules in order and,
 * after each write, runs the same field's rules again on the new text before going on. FieldNumber
 * and NumberText convert between field text and numbers in the user's locale, and JumpTimeText
 * builds the colon-joined position from the final fields.
 */
#include "core/dialogs/timefields.h"

#include <array>
#include <QStringList>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "platform/timecode.h"

namespace vvz {

namespace {

// The rules' tests. A test whose numbers are not all there counts as met.
bool Met(std::initializer_list<bool> present, bool test) {
  for (bool p : present) {
    if (!p) return true;
  }
  return test;
}

std::optional<QString> HoursWithinTitle(const TimeFields& f, const TimeLimits& l) {
  const auto hours = FieldNumber(f.hours, l.locale);
  // Example with title 01:52:43: hours "3" fails the test and becomes "1"; hours "abc" cannot be
  // tested, counts as met and also becomes "1"; hours "0" keeps its text.
  if (!Met({hours.has_value(), l.title.has_value()}, hours && l.title && *hours > l.title->hours)) return {};
  if (!l.title) return {};
  return NumberText(l.title->hours, l.locale);
}

std::optional<QString> MinutesBelow60(const TimeFields& f, const TimeLimits& l) {
  const auto minutes = FieldNumber(f.minutes, l.locale);
  // Any text that is not a number below 60 becomes "0", so "75", "" and "abc" all become "0",
  // while "-5" is kept.
  if (minutes && *minutes < 60) return {};
  return QStringLiteral("0");
}

std::optional<QString> MinutesWithinTitle(const TimeFields& f, const TimeLimits& l) {
  const auto hours = FieldNumber(f.hours, l.locale);
  const auto minutes = FieldNumber(f.minutes, l.locale);
  const auto& t = l.title;
  // Only bites when the hours equal the title's: with title 01:52:43, hours 1 and minutes 58 give
  // "52", while hours 0 leaves the minutes alone.
  if (!Met({hours.has_value(), minutes.has_value(), t.has_value()},
           hours && minutes && t && *hours == t->hours && *minutes > t->minutes)) {
    return {};
  }
  if (!t) return {};
  return NumberText(t->minutes, l.locale);
}

std::optional<QString> SecondsBelow60(const TimeFields& f, const TimeLimits& l) {
  const auto seconds = FieldNumber(f.seconds, l.locale);
  if (seconds && *seconds < 60) return {};
  return QStringLiteral("0");
}

std::optional<QString> SecondsWithinTitle(const TimeFields& f, const TimeLimits& l) {
  const auto hours = FieldNumber(f.hours, l.locale);
  const auto minutes = FieldNumber(f.minutes, l.locale);
  const auto seconds = FieldNumber(f.seconds, l.locale);
  const auto& t = l.title;
  if (!Met({hours.has_value(), minutes.has_value(), seconds.has_value(), t.has_value()},
           hours && minutes && seconds && t && *hours == t->hours && *minutes == t->minutes &&
               *seconds > t->seconds)) {
    return {};
  }
  if (!t) return {};
  return NumberText(t->seconds, l.locale);
}

std::optional<QString> FramesWithinRate(const TimeFields& f, const TimeLimits& l) {
  const auto frames = FieldNumber(f.frames, l.locale);
  const auto& fps = l.framesPerSecond;
  // Frames equal to the rate are kept; with 25 frames per second, "30" becomes "25", and a rate
  // such as 29.97 is written in the locale's format.
  if (!Met({frames.has_value(), fps.has_value()}, frames && fps && *frames > *fps)) return {};
  if (!fps) return {};
  return NumberText(*fps, l.locale);
}

constexpr std::array<FieldRule, 1> kHoursRules{HoursWithinTitle};
// The fixed range check runs before the title check, so a non-numeric text is turned into "0"
// before the title rule sees it.
constexpr std::array<FieldRule, 2> kMinutesRules{MinutesBelow60, MinutesWithinTitle};
constexpr std::array<FieldRule, 2> kSecondsRules{SecondsBelow60, SecondsWithinTitle};
constexpr std::array<FieldRule, 1> kFramesRules{FramesWithinRate};

// Writing a field runs its rules again at once, before the writing step goes
// on; a write of the text the field already holds is no change.
void RunRules(TimeField field, TimeFields& fields, const TimeLimits& limits, int depth) {
  // Rules only ever rewrite this one field; the other three fields are read but never changed.
  for (FieldRule rule : RulesOf(field)) {
    const auto text = rule(fields, limits);
    if (!text || *text == fields[field]) continue;
    fields[field] = *text;
    // A written value lies within its limits, so the rerun writes at most
    // once more; the bound only guards against a rule that never settles.
    if (depth < 8) RunRules(field, fields, limits, depth + 1);
  }
}

// A number with two digits at least, rounded to whole.
QString TwoDigitText(double value) {
  // Examples: 7.6 gives "08", -3 gives "-03", and 123 stays "123".
  const double whole = std::round(value);
  QString digits = QString::number(std::fabs(whole), 'f', 0);
  if (digits.size() < 2) digits.prepend(QLatin1Char('0'));
  return whole < 0 ? QLatin1Char('-') + digits : digits;
}

}  // namespace

QString& TimeFields::operator[](TimeField field) {
  // Reuses the const overload's switch; the reference it returns is to a member of this non-const
  // object.
  return const_cast<QString&>(std::as_const(*this)[field]);
}

const QString& TimeFields::operator[](TimeField field) const {
  switch (field) {
    case TimeField::Stunden: return hours;
    case TimeField::Minuten: return minutes;
    case TimeField::Sekunden: return seconds;
    // Bilder, and any value outside the enum, falls through to frames, so every path returns a
    // reference.
    case TimeField::Bilder: break;
  }
  return frames;
}

std::optional<TitleHms> TitleTimeOfDay(const QString& titleLength) {
  if (titleLength.size() != 8) return std::nullopt;
  // Exactly eight characters are required, and a zero frames part is appended before parsing;
  // hours above 23 are refused.
  const auto code = TimeCode::Parse(titleLength + QStringLiteral(":00"));
  if (!code || code->hours > 23) return std::nullopt;
  return TitleHms{code->hours, code->minutes, code->seconds};
}

std::optional<double> FieldNumber(const QString& text, const QLocale& locale) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  QLocale reading = locale;
  // Group separators are refused, so in a German locale "1.000" is missing while "1,5" reads as
  // 1.5; infinities and NaN are refused as well.
  reading.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = reading.toDouble(trimmed, &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return value;
}

QString NumberText(double value, const QLocale& locale) {
  // Whole values below 1e15 are written as plain integer digits, so 52.0 gives "52"; other values
  // take the locale's shortest form.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) return QString::number(static_cast<qint64>(value));
  QLocale writing = locale;
  writing.setNumberOptions(QLocale::OmitGroupSeparator);
  return writing.toString(value, 'g', QLocale::FloatingPointShortest);
}

std::span<const FieldRule> RulesOf(TimeField field) {
  switch (field) {
    case TimeField::Stunden: return kHoursRules;
    case TimeField::Minuten: return kMinutesRules;
    case TimeField::Sekunden: return kSecondsRules;
    case TimeField::Bilder: break;
  }
  return kFramesRules;
}

TimeFields AfterRules(TimeField changed, TimeFields fields, const TimeLimits& limits) {
  RunRules(changed, fields, limits, 0);
  return fields;
}

QString JumpTimeText(const TimeFields& fields, const QLocale& locale) {
  const std::array<const QString*, 4> texts{&fields.hours, &fields.minutes, &fields.seconds, &fields.frames};
  std::array<std::optional<double>, 4> numbers;
  bool allCodeFields = true;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    numbers[i] = FieldNumber(*texts[i], locale);
    // The TimeCode path needs all four fields to be numbers that round into 0 up to, but not
    // including, one million; fields "1", "5", "3", "12" give TimeCode{1, 5, 3, 12}.
    allCodeFields = allCodeFields && numbers[i] && std::round(*numbers[i]) >= 0 && std::round(*numbers[i]) < 1e6;
  }
  if (allCodeFields) {
    auto whole = [&](std::size_t i) { return static_cast<int>(std::round(*numbers[i])); };
    return TimeCode{whole(0), whole(1), whole(2), whole(3)}.Text();
  }
  // A text that is no number, or a number no position has, goes in as it
  // formats; the player refuses the result.
  QStringList parts;
  // Example: fields "1", "5", "x", "12" give "01:05:x:12".
  for (std::size_t i = 0; i < texts.size(); ++i) parts << (numbers[i] ? TwoDigitText(*numbers[i]) : *texts[i]);
  return parts.join(QLatin1Char(':'));
}

}  // namespace vvz
