#pragma once
// Filme ("Meine Filme"): the film library. Lists every disc record that has a
// film title and shows the statistics of the chosen one; renames a film,
// switches its theme desktop, deletes its bookmark or its whole record, and
// leads to the online database window.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/dialogparts.h"
#include "platform/forms/form.h"

namespace vvz {

class CommandButton;
class Image;
class Label;
class PictureBox;

// The caption of the last-view date for a stored "Last View" text read by the
// locale's date rules: "05. 03. 2000". Nothing when the text is no date.
std::optional<QString> LastViewCaption(const QString& stored, const QLocale& locale);
// The disc's share of all minutes played, "13 %", or "Nicht errechenbar!" when
// either text is empty or the total counts as 0.
QString ShareCaption(const QString& discMinutes, const QString& allMinutes);

struct FilmeControls {
  Frame* TitelFrame = nullptr;
  ListBox* FilmTitel = nullptr;  // sorted, ignoring case
  ListBox* IDList = nullptr;     // hidden: title and disc id, in listing order
  PictureBox* StartBox = nullptr;
  CommandButton* DVDDatenbankDurchsuchen = nullptr;
  CommandButton* OK[2] = {nullptr, nullptr};
  Image* Image1 = nullptr;
  PictureBox* FilmBox = nullptr;
  TextBox* FilmTitelText = nullptr;
  Frame* ThemeFrame = nullptr;
  OptionButton* NEIN = nullptr;
  OptionButton* JA = nullptr;
  Frame* MarFrame = nullptr;
  CommandButton* DelMar = nullptr;
  Label* Markierung = nullptr;
  CommandButton* DelFilm = nullptr;
  Label* Label1 = nullptr;
  Label* FilmIDText = nullptr;
  Label* Label2 = nullptr;
  Label* LastView = nullptr;
  Label* Label3 = nullptr;
  Label* RunningTime = nullptr;
  Label* ProzentRunning = nullptr;
  Label* Label4 = nullptr;
  Label* PlayingCount = nullptr;
  Label* DVDnichtMar = nullptr;
};

class Filme final : public FormWith<Filme, FilmeControls> {
 public:
  using FormWith::FormWith;

  // Rebuilds FilmTitel and IDList from the disc library.
  void GetAllFilmTitle();

  // Closed only by its buttons.
  bool Form_QueryClose() override { return false; }

  void FilmTitel_Click();
  void FilmTitelText_Change();
  void FilmTitelText_KeyPress(int& KeyAscii);
  void JA_Click();
  void NEIN_Click();
  void DelMar_Click();
  void DelFilm_Click();
  void DVDDatenbankDurchsuchen_Click();
  void OK_Click(int Index);

  // What the window keeps between openings.
  const QStringList& AllDVDKeys() const { return AllDVDKeys_; }
  bool TitleChanged() const { return TitleChanged_; }
  const QString& FilmID() const { return FilmID_; }

  // Client area in twips.
  static constexpr double kWidth = 6480;
  static constexpr double kHeight = 5415;
  // Names beyond this position of the library are neither listed nor examined.
  static constexpr int kLastKeyIndex = 20000;

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;

 private:
  QString GetFilmID();
  // Adds the films (title, disc id) in listing order.
  void AddFilms(const std::vector<std::pair<QString, QString>>& films);

  QStringList AllDVDKeys_;
  bool TitleChanged_ = false;
  QString FilmID_;
  // The title box is being given the stored title, which it must not store back.
  bool loadingTitle_ = false;
};

}  // namespace vvz
