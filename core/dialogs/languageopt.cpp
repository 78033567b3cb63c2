// LanguageOpt: the language dialog, and the panel's hotspots that open it.

#include "core/dialogs/languageopt.h"

#include <QListWidget>

#include "platform/forms/dialogparts.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/steps.h"
#include "core/windoworder/windoworder.h"
#include "platform/forms/controls.h"
#include "platform/twips.h"

namespace vvz {

namespace {

DvdPlayer& Dvd() { return Form2::instance().DVD1(); }

bool FilmShown() { return Form2::instance().FilmShown(); }

void Fill(QListWidget* list, const QStringList& rows) {
  // Emptying makes no row current, and filling selects none: no click runs.
  list->clear();
  list->addItems(rows);
}

}  // namespace

QStringList StreamRows(std::optional<int> count, const std::function<std::optional<QString>(int)>& name) {
  QStringList rows;
  if (!count) return rows;
  for (int stream = 0; stream <= *count; ++stream) {
    if (auto first = name(stream)) {
      rows << (*first == QLatin1String("Arabisch") ? QStringLiteral("Englisch") : *first);
    } else if (auto second = name(stream)) {
      rows << *second;
    }
  }
  return rows;
}

// ---- Launchers on the panel ----

void Form1::Image19_Click(int) {
  if (FilmShown()) LanguageOpt::instance().Show();
}

void Form1::Language_Click() {
  if (FilmShown()) LanguageOpt::instance().Show();
}

void Form1::SubLanguage_Click() {
  if (FilmShown()) LanguageOpt::instance().Show();
}

// ---- The dialog ----

void LanguageOpt::CreateControls(FormWindow* window) {
  Controls& k = NewControls();
  SetUpDialog(window, QStringLiteral("Sprachauswahl"), kWidth, kHeight, /*closeBox=*/true);

  auto* audio = new Frame(window, QStringLiteral("Film Sprache"), 120, 120, 1935, 1815);
  k.List1 = new ListBox(audio, 120, 240, 1695, 1425);
  k.List1->onClick = [this] { List1_Click(); };

  auto* subtitles = new Frame(window, QStringLiteral("Untertitelsprache"), 2160, 120, 1935, 1815);
  k.List3 = new ListBox(subtitles, 120, 240, 1695, 1425);
  k.List3->onClick = [this] { List3_Click(); };

  k.ShowLanguageMenue =
      new CommandButton(window, QStringLiteral("Sprachauswahlmenü der DVD öffnen"), 120, 2040, 1935, 495);
  k.ShowLanguageMenue->onClick = [this] { ShowLanguageMenue_Click(); };
  k.ShowSubpictureMenue =
      new CommandButton(window, QStringLiteral("Untertitelauswahlmenü der DVD öffnen"), 2160, 2040, 1935, 495);
  k.ShowSubpictureMenue->onClick = [this] { ShowSubpictureMenue_Click(); };

  k.Label1 = new Label(window, 120, 2640, 1935, 615, QStringLiteral("Menüs nicht von allen DVDs unterstützt!"));
  k.Label1->SetForeColor(QColor(255, 0, 0));
  k.Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  k.Label1->setWordWrap(true);

  k.SubOff = new CommandButton(window, QStringLiteral("Untertitel aus"), 2160, 2640, 1935, 375);
  k.SubOff->onClick = [this] { SubOff_Click(); };

  k.Timer1 = new Timer(window, Timer::kFrameMs, true, [this] { Timer1_Timer(); });
}

void LanguageOpt::BuildAudioList() {
  DvdPlayer& dvd = Dvd();
  Fill(c().List1, StreamRows(dvd.AudioStreamsAvailable(), [&dvd](int i) { return dvd.GetAudioLanguage(i); }));
}

void LanguageOpt::BuildSubtitleList() {
  DvdPlayer& dvd = Dvd();
  Fill(c().List3, StreamRows(dvd.SubpictureStreamsAvailable(), [&dvd](int i) { return dvd.GetSubpictureLanguage(i); }));
}

void LanguageOpt::Form_Load() {
  DvdPlayer& dvd = Dvd();
  // On top, with both lists filled.
  WindowOnTop(Window());
  BuildAudioList();
  BuildSubtitleList();
  // The stream counts the tick compares with; a count that cannot be read
  // keeps the remembered one.
  if (auto count = dvd.AudioStreamsAvailable()) AudioStreamCount = *count;
  if (auto count = dvd.SubpictureStreamsAvailable()) SubpictureStreamCount = *count;
  // "Untertitel aus" only while subtitles show; a state that cannot be read
  // disables the button too.
  if (Holds(dvd.SubpictureOn(), [](bool on) { return !on; })) c().SubOff->setEnabled(false);
}

void LanguageOpt::Timer1_Timer() {
  DvdPlayer& dvd = Dvd();
  // A list is built again when its stream count changed. A count that cannot
  // be read counts as a change: the list is emptied and the remembered count
  // stays.
  const auto audio = dvd.AudioStreamsAvailable();
  if (Holds(audio, [this](int count) { return count != AudioStreamCount; })) {
    if (audio) AudioStreamCount = *audio;
    BuildAudioList();
  }
  const auto subtitles = dvd.SubpictureStreamsAvailable();
  if (Holds(subtitles, [this](int count) { return count != SubpictureStreamCount; })) {
    if (subtitles) SubpictureStreamCount = *subtitles;
    BuildSubtitleList();
  }
  // Subtitles shown again enable "Untertitel aus"; the tick never disables it.
  if (Holds(dvd.SubpictureOn(), [](bool on) { return on; })) c().SubOff->setEnabled(true);
}

void LanguageOpt::List1_Click() {
  // The user's choice stands: the automatic audio language stops first.
  Form1::instance().c().AutoLanguage->SetEnabled(false);
  Step(Dvd().SetCurrentAudioStream(c().List1->currentRow()));
}

void LanguageOpt::List3_Click() {
  Step(Dvd().SetCurrentSubpictureStream(c().List3->currentRow()));
  Step(Dvd().SetSubpictureOn(true));
  Form1::instance().c().Subs->show();
}

void LanguageOpt::SubOff_Click() {
  Step(Dvd().SetSubpictureOn(false));
  c().SubOff->setEnabled(false);
}

void LanguageOpt::ShowLanguageMenue_Click() {
  // A disc without this menu leaves the dialog open.
  if (!Dvd().ShowMenu(MenuAudio)) return;
  Unload();
}

void LanguageOpt::ShowSubpictureMenue_Click() {
  if (!Dvd().ShowMenu(MenuSubtitle)) return;
  Unload();
}

}  // namespace vvz
