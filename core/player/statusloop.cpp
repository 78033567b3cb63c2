// Form1: the status loop. Timer1 keeps the digits, the progress bar and the
// disc's record (bookmark, viewing minutes) in step with the player; Timer2
// keeps the subtitle hotspot and the language captions in step.

#include "core/player/statusloop.h"

#include <cmath>
#include <optional>

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/steps.h"
#include "core/store/layout.h"
#include "core/store/leadingnumber.h"
#include "core/store/registry.h"
#include "platform/environment.h"

namespace vvz {

namespace {

const QColor kBarPlayed(0, 224, 0);
const QColor kBarUnplayed(0, 101, 0);

double SecondsOf(const QString& timeCode) {
  return LeadingNumber(timeCode.mid(0, 2)) * 3600 + LeadingNumber(timeCode.mid(3, 2)) * 60 +
         LeadingNumber(timeCode.mid(6, 2));
}

DvdPlayer& Dvd() { return Form2::instance().DVD1(); }

std::optional<QString> DiscRecord() {
  if (auto id = Dvd().DVDUniqueID()) return reg::DVDRecord(*id);
  return std::nullopt;
}

// A stored minute count plus one. The counts go on growing as decimal text
// past the 16 bits they once had.
double OneMore(const QString& key) {
  return std::nearbyint(LeadingNumber(GetRegString(HKEY_CURRENT_USER, key, reg::kRunningTime, QString())) + 1);
}

}  // namespace

TickTimes TimesOf(const QString& currentTime, const QString& totalTime) {
  if (currentTime.size() < 10 || totalTime.size() < 10) return {};
  return {true, SecondsOf(totalTime), SecondsOf(currentTime)};
}

int DigitAt(const QString& text, int place) {
  if (place < 1 || place > text.size()) return 0;
  const QChar ch = text.at(place - 1);
  return ch >= QLatin1Char('0') && ch <= QLatin1Char('9') ? ch.unicode() - '0' : 0;
}

QString TwoDigitText(int number) {
  if (number < 0) return QLatin1Char('-') + TwoDigitText(-number);
  return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString LanguageCaption(const QString& name) {
  return name == QLatin1String("Arabisch") ? QStringLiteral("Englisch") : name;
}

void Form1::Timer1_Timer() {
  Controls& k = c();
  DvdPlayer& dvd = Dvd();
  auto show = [&k](PictureBox* box, int digit) { box->SetPicture(k.Zahl[digit]->Picture()); };

  // The playing time on the time digits.
  const QString current = dvd.CurrentTime().value_or(QString());
  const QString total = dvd.TotalTitleTime().value_or(QString());
  const TickTimes times = TimesOf(current, total);
  if (times.readable) {
    show(k.VStunde[0], DigitAt(current, 1));
    show(k.VStunde[1], DigitAt(current, 2));
    show(k.VMinute[0], DigitAt(current, 4));
    show(k.VMinute[1], DigitAt(current, 5));
    show(k.VSekunde[0], DigitAt(current, 7));
    show(k.VSekunde[1], DigitAt(current, 8));
  }

  // The progress bar. Its whole width stands for the title's seconds. A title without
  // length is refused as a scale; the fills then run in the scale kept from
  // before. The unit after the played part is left as an earlier tick drew it.
  Step(k.Progres->SetScaleWidth(times.titleLength));
  k.Progres->FillBox(0, 0, times.played, 150, kBarPlayed);
  k.Progres->FillBox(times.played + 1, 0, k.Progres->ScaleWidth(), 150, kBarUnplayed);

  // The title and chapter digits; a number that cannot be read keeps the
  // digits shown.
  if (auto title = dvd.CurrentTitle()) TitleText = TwoDigitText(*title);
  if (auto chapter = dvd.CurrentChapter()) ChapterText = TwoDigitText(*chapter);
  show(k.TitelNummer[0], DigitAt(TitleText, 1));
  show(k.TitelNummer[1], DigitAt(TitleText, 2));
  show(k.KapitelNummer[0], DigitAt(ChapterText, 1));
  show(k.KapitelNummer[1], DigitAt(ChapterText, 2));

  // The bookmark. The start check still needs the place stored before this
  // Play; it is kept aside before the first write.
  if (auto id = dvd.DVDUniqueID()) Form2::instance().KeepBookmarkBeforePlay(*id);
  if (auto time = dvd.CurrentTime(); time) {
    if (auto record = DiscRecord()) SaveRegString(HKEY_CURRENT_USER, *record, reg::kTime, *time);
  }
  if (auto title = dvd.CurrentTitle(); title) {
    if (auto record = DiscRecord()) SaveRegString(HKEY_CURRENT_USER, *record, reg::kTitle, QString::number(*title));
  }
  if (auto record = DiscRecord(); record && Env().clock) {
    Clock& clock = *Env().clock;
    SaveRegString(HKEY_CURRENT_USER, *record, reg::kDateTime,
                  clock.ShortDateText() + QStringLiteral(" um ") + clock.TimeText());
  }

  // Viewing minutes: every change of the clock's second counts one second.
  const QString now =
      Env().clock ? Env().clock->TimeOfDay().toString(QStringLiteral("HH:mm:ss")) : LastSecond;
  if (now != LastSecond) {
    ++SecondCount;
    if (SecondCount == 60) {
      SecondCount = 0;
      TotalMinutes = OneMore(reg::kDVDs);
      if (auto record = DiscRecord()) DiscMinutes = OneMore(*record);
      SaveRegString(HKEY_CURRENT_USER, reg::kDVDs, reg::kRunningTime, DecimalText(TotalMinutes));
      if (auto record = DiscRecord()) {
        SaveRegString(HKEY_CURRENT_USER, *record, reg::kRunningTime, DecimalText(DiscMinutes));
      }
    }
    LastSecond = now;
  }

  // At the end of the title the place is no longer worth keeping.
  {
    const auto currentAgain = dvd.CurrentTime();
    const auto totalAgain = dvd.TotalTitleTime();
    if (currentAgain && totalAgain && *currentAgain == *totalAgain) Form2::instance().DeleteBookmark();
  }

  // The title's length in the hidden label.
  if (auto totalAgain = dvd.TotalTitleTime()) k.Label3->SetCaption(totalAgain->left(8));
}

void Form1::Timer2_Timer() {
  Controls& k = c();
  DvdPlayer& dvd = Dvd();

  // The subtitle symbol follows the player. A state that cannot be read runs
  // both: Subs ends hidden.
  const auto on = dvd.SubpictureOn();
  if (Holds(on, [](bool shown) { return shown; }) && k.Subs->isHidden()) k.Subs->show();
  if (Holds(on, [](bool shown) { return !shown; }) && !k.Subs->isHidden()) k.Subs->hide();

  // The audio language. Captions change only with the stream number, so an unchanged label is
  // not rewritten at every tick.
  if (auto audio = dvd.CurrentAudioStream(); audio && *audio != LastAudioStream) {
    if (auto name = dvd.GetAudioLanguage(*audio)) k.Language->SetCaption(LanguageCaption(*name));
    LastAudioStream = static_cast<std::int16_t>(*audio);
  }

  // The subtitle language, when the stream changed or subtitles show without
  // a caption.
  const auto sub = dvd.CurrentSubpictureStream();
  const bool refill = Holds(sub, [this](int stream) { return stream != LastSubpictureStream; }) ||
                      Holds(on, [&k](bool shown) { return shown && k.SubLanguage->Caption().isEmpty(); });
  if (refill && sub) {
    if (auto name = dvd.GetSubpictureLanguage(*sub)) k.SubLanguage->SetCaption(LanguageCaption(*name));
    LastSubpictureStream = static_cast<std::int16_t>(*sub);
  }

  // No subtitle language while subtitles are off.
  if (Holds(on, [](bool shown) { return !shown; }) && !k.SubLanguage->Caption().isEmpty()) {
    k.SubLanguage->SetCaption(QString());
  }
}

}  // namespace vvz
