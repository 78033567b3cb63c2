#include "platform/qtservices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include "platform/environment.h"
#include "platform/forms/showntext.h"
#include "platform/forms/titlebar.h"

namespace vvz {

QString Clock::ShortDateText() { return QLocale().toString(Today(), QLocale::ShortFormat); }

QString Clock::TimeText() {
  // The locale's time with seconds, without the time zone that its long
  // format carries.
  QString format = QLocale().timeFormat(QLocale::LongFormat);
  format.remove(QLatin1Char('t'));
  return QLocale().toString(TimeOfDay(), format.trimmed());
}

int QtMessageBoxes::Show(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
                         const QString& title) {
  QMessageBox box(parent);
  // Film titles and stored texts go into the question: shown as they are,
  // never read as markup (which may name files to load), line breaks kept,
  // and no more lines nor longer ones than a box can show.
  box.setTextFormat(Qt::PlainText);
  box.setWindowTitle(OneLine(title));
  box.setText(BoxText(text));
  switch (icon) {
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
  }
  if (buttons == Buttons::YesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
  }
  // Our windows keep themselves on top; the question has to stand above them.
  box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // A question offers no minimise or maximise, and is never lost.
  OfferNoMinimiseOrMaximise(&box);
  const int chosen = box.exec();
  if (chosen == QMessageBox::Yes) return AnswerYes;
  if (chosen == QMessageBox::No) return AnswerNo;
  return AnswerOk;
}

bool DesktopShell::Open(const QString& address) {
  return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

QDate SystemClock::Today() { return QDate::currentDate(); }

QTime SystemClock::TimeOfDay() {
  const QTime now = QTime::currentTime();
  return QTime(now.hour(), now.minute(), now.second());
}

bool QtWindowManager::SetTopmost(QWidget* window, bool topmost, QString* error) {
  if (!window) {
    if (error) *error = QStringLiteral("Ungültiges Fensterhandle.");
    return false;
  }
  Qt::WindowFlags flags = window->windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
  if (flags != window->windowFlags()) {
    // Never through setWindowFlags: that makes a new native window, and the
    // native children (the picture the video engine draws into) are lost
    // with the old one. A window not yet shown takes the flags when shown.
    window->overrideWindowFlags(flags);
    if (window->isVisible() && window->windowHandle()) {
      window->windowHandle()->setFlags(flags);
      KeepTitleBarButtons(window);
    }
  }
  if (window->isVisible()) {
    window->raise();
    window->activateWindow();
  }
  return true;
}

bool QtWindowManager::StartMove(QWidget* window) {
  if (!window || !window->windowHandle()) return false;
  return window->windowHandle()->startSystemMove();
}

QString ApplicationFolder::Path() { return QCoreApplication::applicationDirPath(); }

}  // namespace vvz
