// Form2: the disc start check and the bookmark questions, and the panel's quit
// hotspot that puts the last of them.

#include <cmath>
#include <limits>

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/steps.h"
#include "core/store/layout.h"
#include "core/store/leadingnumber.h"
#include "core/store/registry.h"
#include "core/upperlayers.h"
#include "core/windoworder/windoworder.h"
#include "platform/environment.h"
#include "platform/forms/showntext.h"

namespace vvz {

namespace {

const QChar kLineFeed(10);

QString StoredText(const QString& id, const QString& name) {
  return GetRegString(HKEY_CURRENT_USER, reg::DVDRecord(id), name, QString());
}

Form2::StoredBookmark ReadBookmark(const QString& id) {
  const QString record = reg::DVDRecord(id);
  return {id, GetRegString(HKEY_CURRENT_USER, record, reg::kTime, QString()),
          GetRegString(HKEY_CURRENT_USER, record, reg::kTitle, QString()),
          GetRegString(HKEY_CURRENT_USER, record, reg::kDateTime, QString())};
}

// A title number as the player takes it: a 32-bit whole number, none when the
// text is not a number.
std::optional<int> TitleNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  const double whole = std::nearbyint(value);
  if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(whole);
}

struct Question {
  QString text;
  QString caption;
};

// A film title inside a question: on one line, and short enough to leave
// room on it for the question's own words.
QString InQuestion(const QString& filmTitle) { return OneLine(filmTitle, kMaxBoxLineLength / 2); }

Question ResumeOffer(const QString& stored, const QString& id, const Form2::StoredBookmark& bookmark) {
  const QString filmTitle = InQuestion(stored);
  const QString place = QStringLiteral(" ist markiert vom ") + bookmark.dateTime + QStringLiteral(".") + kLineFeed +
                        QStringLiteral("Bei ") + bookmark.time + QStringLiteral(" im Titel ") + bookmark.title +
                        kLineFeed + QStringLiteral("Möchten sie an der Markierten Stelle fortfahren?");
  if (!filmTitle.isEmpty()) {
    return {filmTitle + place, QStringLiteral("DVD: ") + filmTitle + QStringLiteral(" markiert")};
  }
  return {QStringLiteral("Diese DVD") + place, QStringLiteral("DVD: ") + id + QStringLiteral(" markiert")};
}

Question KeepQuestion(const QString& stored, const QString& id, const QString& time, int title) {
  const QString filmTitle = InQuestion(stored);
  return {QStringLiteral("Möchten sie die Stelle ") + time + QStringLiteral(" in Titel ") + QString::number(title) +
              QStringLiteral(" Markieren um hier später fortzufahren?"),
          QStringLiteral("DVD: ") + (filmTitle.isEmpty() ? id : filmTitle)};
}

}  // namespace

void Form2::ChangeCheckUp(std::int16_t TorF) {
  CheckUpDone = TorF != 0;
  // A new arming: the place stored before this Play is taken afresh.
  if (!CheckUpDone) BookmarkBeforePlay.reset();
}

void Form2::AskAgain(std::int16_t DoIt) { SkipBookmarkQuestion = DoIt != 0; }

void Form2::DVD1_PauseOn(bool) { SkipBookmarkQuestion = true; }

void Form2::DVD1_Stop(bool) {
  SkipBookmarkQuestion = false;
  // The engine draws no more (a title has ended): the whole area goes black
  // at once, not piece by piece where other windows uncover it.
  if (Controls* k = LoadedControls()) k->DVD1Host->update();
}

void Form2::KeepBookmarkBeforePlay(const QString& id) {
  // Only until the start check of this arming has run; it takes the place
  // itself when no tick came first.
  if (CheckUpDone) return;
  if (BookmarkBeforePlay && BookmarkBeforePlay->id == id) return;
  BookmarkBeforePlay = ReadBookmark(id);
}

void Form2::DVD1_DVDNotify(long, const QVariant&, const QVariant&) {
  // Once per arming, whatever the notification; set first, so notifications
  // that arrive while the user is asked return here.
  if (CheckUpDone) return;
  CheckUpDone = true;

  DvdPlayer& dvd = DVD1();
  const auto id = dvd.DVDUniqueID();
  // A disc whose identity cannot be read counts as new.
  const bool isNew =
      !id || (StoredText(*id, reg::kFilmTitle).isEmpty() && StoredText(*id, reg::kDontAskAgain).isEmpty());
  if (isNew) {
    // The video window gets its topmost state back from the dialog.
    WindowNotOnTop(Window());
    Form& dialog = Upper().dvdAnpassung();
    dialog.Show();
    if (dialog.Window()) dialog.Window()->activateWindow();
  } else {
    const QString record = reg::DVDRecord(*id);
    if (Clock* clock = Env().clock) SaveRegString(HKEY_CURRENT_USER, record, reg::kLastView, clock->ShortDateText());
    // Past 16 bits the count goes on growing as decimal text.
    DiscPlayingCount = std::nearbyint(LeadingNumber(StoredText(*id, reg::kPlayingCount)) + 1);
    SaveRegString(HKEY_CURRENT_USER, record, reg::kPlayingCount, DecimalText(DiscPlayingCount));
    if (StoredText(*id, reg::kThemenDesktop) == QLatin1String("1")) {
      Form1::instance().ChangeThemeDesktop(true);
    }
    Form1::instance().ForgetPreferredLanguage();
    Form1::instance().c().AutoLanguage->SetEnabled(true);
    // The bookmark as it was before this Play, not as the loop rewrote it.
    if (!BookmarkBeforePlay || BookmarkBeforePlay->id != *id) BookmarkBeforePlay = ReadBookmark(*id);
    if (!BookmarkBeforePlay->time.isEmpty()) BookmarkInfo(Bookmark::Resume);
  }
  if (Window()) Window()->activateWindow();
}

void Form2::DeleteBookmark() {
  for (const QString& name : reg::kBookmark) {
    if (auto id = DVD1().DVDUniqueID()) DeleteRegValue(HKEY_CURRENT_USER, reg::DVDRecord(*id), name);
  }
}

void Form2::BookmarkInfo(Bookmark BookmarkTyp) {
  if (SkipBookmarkQuestion) return;
  WindowNotOnTop(Window());

  DvdPlayer& dvd = DVD1();
  auto ask = [this](const Question& question) {
    return Env().messageBoxes->Show(Window(), question.text, MessageBoxes::Buttons::YesNo,
                                    MessageBoxes::Icon::Question, question.caption);
  };
  auto filmTitle = [](const QString& id) { return StoredText(id, reg::kFilmTitle); };

  if (BookmarkTyp == Bookmark::Resume) {
    // A question that cannot be put together is not asked, and nothing is
    // decided on a guess: no jump, no deletion.
    BookmarkAnswer = 0;
    if (const auto id = dvd.DVDUniqueID(); id && Env().messageBoxes) {
      const StoredBookmark stored =
          BookmarkBeforePlay && BookmarkBeforePlay->id == *id ? *BookmarkBeforePlay : ReadBookmark(*id);
      BookmarkAnswer = ask(ResumeOffer(filmTitle(*id), *id, stored));
      if (BookmarkAnswer == MessageBoxes::AnswerYes) {
        if (auto title = TitleNumber(stored.title)) Step(dvd.PlayAtTimeInTitle(*title, stored.time));
      } else if (BookmarkAnswer == MessageBoxes::AnswerNo) {
        DeleteBookmark();
      }
    }
    SkipBookmarkQuestion = true;
    Form_Resize();
  } else {
    BookmarkAnswer = 0;
    const auto id = dvd.DVDUniqueID();
    const auto time = dvd.CurrentTime();
    const auto title = dvd.CurrentTitle();
    if (id && time && title && Env().messageBoxes) {
      BookmarkAnswer = ask(KeepQuestion(filmTitle(*id), *id, *time, *title));
      // Yes keeps the place as the status loop last wrote it.
      if (BookmarkAnswer != MessageBoxes::AnswerYes) DeleteBookmark();
    }
    if (BookmarkTyp == Bookmark::KeepOnQuit) {
      Form1& panel = Form1::instance();
      if (panel.c().Timer2->Enabled()) {
        panel.c().Timer2->SetEnabled(false);
        Step(dvd.Stop());
      }
      EndProgram();
      return;
    }
  }
  WindowOnTop(Window());
}

void Form1::Image1_Click() {
  // While a film is shown, the exit question asks and then ends the program.
  if (Form2::instance().FilmShown()) {
    Form2::instance().AskAgain(0);
    Form2::instance().BookmarkInfo(Form2::Bookmark::KeepOnQuit);
    return;
  }
  EndProgram();
}

}  // namespace vvz
