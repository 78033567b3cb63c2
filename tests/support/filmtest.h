#pragma once
// A window test with the program started, a film disc in the drive, and short
// ways to the disc's record and the panel's displays.

#include <QString>

#include "core/store/layout.h"
#include "core/store/registry.h"
#include "support/windowtest.h"

namespace vvz {

class FilmTest : public WindowTest {
 protected:
  static inline const QString kFilmId = QStringLiteral("4711000000000001");

  // The program started with a user name, the disc inserted.
  void StartWith(const SimDiscDescription& description = FilmDisc()) {
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
    StartProgram();
    Disc().Insert(description);
  }

  // The program started with a known disc that plays (FilmDisc(): title 1
  // of 01:40:00:00 at 25 frames per second); the player's calls so far are
  // forgotten.
  void PlayFilm(const SimDiscDescription& description = FilmDisc()) {
    MakeKnown(QStringLiteral("Der Film"), description.uniqueId);
    StartWith(description);
    Panel().PlayDVD();
    NextSecond();
    Disc().ClearCalls();
  }

  Form1& Panel() { return Form1::instance(); }
  Form1::Controls& P() { return Form1::instance().c(); }
  Form2& Video() { return Form2::instance(); }

  // The disc's record.
  QString Stored(const QString& name, const QString& id = kFilmId) {
    return GetRegString(HKEY_CURRENT_USER, reg::DVDRecord(id), name, QString());
  }
  void Store(const QString& name, const QString& text, const QString& id = kFilmId) {
    SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(id), name, text);
  }
  bool Exists(const QString& name, const QString& id = kFilmId) {
    return store->OpenKey(reg::DVDRecord(id)) && store->QueryValue(*store->OpenKey(reg::DVDRecord(id)), name);
  }
  // A disc the start check knows: it has a title.
  void MakeKnown(const QString& title = QStringLiteral("Der Film"), const QString& id = kFilmId) {
    Store(reg::kFilmTitle, title, id);
  }
  void StoreBookmark(const QString& time, const QString& title, const QString& dateTime,
                     const QString& id = kFilmId) {
    Store(reg::kTime, time, id);
    Store(reg::kTitle, title, id);
    Store(reg::kDateTime, dateTime, id);
  }

  // The player moves on by a second, which raises a notification, and the
  // event loop delivers it.
  void NextSecond() {
    Disc().Advance(1000);
    Disc().DeliverEvents();
  }

  // The digit a digit box shows: the index of the picture of Zahl it carries,
  // -1 for any other picture.
  int DigitShown(const PictureBox* box) {
    for (int i = 0; i < 10; ++i) {
      if (box->Picture().cacheKey() == P().Zahl[i]->Picture().cacheKey()) return i;
    }
    return -1;
  }
  QString TimeDigits() {
    QString shown;
    for (auto* pair : {&P().VStunde, &P().VMinute, &P().VSekunde}) {
      for (PictureBox* box : *pair) shown += QString::number(DigitShown(box));
    }
    return shown;
  }
  QString TitleAndChapterDigits() {
    return QString::number(DigitShown(P().TitelNummer[0])) + QString::number(DigitShown(P().TitelNummer[1])) + '/' +
           QString::number(DigitShown(P().KapitelNummer[0])) + QString::number(DigitShown(P().KapitelNummer[1]));
  }
};

}  // namespace vvz
