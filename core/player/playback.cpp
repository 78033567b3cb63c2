// Form1: the playback commands. PlayDVD and StopDVD start and end a film; the
// transport hotspots drive Form2.DVD1.

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/player/speedcycle.h"
#include "core/steps.h"

namespace vvz {

namespace {

const QColor kBarUnplayed(0, 101, 0);

DvdPlayer& Dvd() { return Form2::instance().DVD1(); }

bool FilmShown() { return Form2::instance().FilmShown(); }

}  // namespace

void Form1::PlayDVD() {
  Controls& k = c();
  Form2& video = Form2::instance();
  k.Speed->SetCaption(QStringLiteral("x1"));
  video.c().Back->hide();
  Step(Dvd().SetVisible(true));
  Step(Dvd().Play());
  // Right after Play, before any of its notifications arrives: the start
  // check runs at the first of them.
  video.ChangeCheckUp(false);
  video.c().Size->SetEnabled(true);
  k.FullscreenTimer->SetEnabled(true);
  k.Timer1->SetEnabled(true);
  k.Timer2->SetEnabled(true);
  k.VolumeReal->SetPicture(k.Volume[Muted ? 1 : 0]->Picture());
}

void Form1::StopDVD() {
  Controls& k = c();
  Form2& video = Form2::instance();
  // The question comes while the player still plays and the loop still runs.
  video.AskAgain(0);
  video.BookmarkInfo(Form2::Bookmark::KeepOnStop);
  k.Timer2->SetEnabled(false);
  k.Timer1->SetEnabled(false);
  k.FullscreenTimer->SetEnabled(false);
  Step(Dvd().Stop());
  QString designTitle;
  SwichToStandardDesktop(designTitle);
  const QPixmap zero = k.Zahl[0]->Picture();
  for (auto* pair : {&k.VStunde, &k.VMinute, &k.VSekunde, &k.KapitelNummer, &k.TitelNummer}) {
    for (PictureBox* box : *pair) box->SetPicture(zero);
  }
  k.Language->SetCaption(QString());
  k.SubLanguage->SetCaption(QString());
  k.Progres->FillBox(0, 0, k.Progres->ScaleWidth(), 150, kBarUnplayed);
  // Hidden until it reads back hidden; a read that fails ends the wait.
  std::optional<bool> shown;
  do {
    Step(Dvd().SetVisible(false));
    shown = Dvd().Visible();
  } while (shown && *shown);
  video.c().Back->show();
  if (video.Window()) video.Window()->repaint();
}

void Form1::Image2_Click() { PlayDVD(); }

void Form1::Image3_Click() {
  if (FilmShown()) Step(Dvd().Pause());
}

void Form1::Image4_Click() {
  if (FilmShown()) StopDVD();
}

void Form1::Image7_Click() {
  StopDVD();
  Step(Dvd().Eject());
}

void Form1::Image5_Click() {
  if (!FilmShown()) return;
  Controls& k = c();
  CueStep(*k.Speed, Dvd(), CueDirection::Forward);
  // The options dialog is reachable from the panel only at normal speed.
  const bool normal = k.Speed->Caption() == QLatin1String("x1");
  k.Image12->setVisible(normal);
  k.Image15->setVisible(!normal);
}

void Form1::Image6_Click() {
  if (FilmShown()) CueStep(*c().Speed, Dvd(), CueDirection::Reverse);
}

void Form1::Image17_Click() {
  if (FilmShown()) Step(Dvd().PlayNextChapter());
}

void Form1::Image18_Click() {
  if (FilmShown()) Step(Dvd().PlayPrevChapter());
}

void Form1::Image11_Click() {
  if (FilmShown()) Step(Dvd().ShowMenu(MenuRoot));
}

void Form1::VolumeReal_Click() {
  // Follows the panel's own flag, not the player's state.
  const bool mute = !Muted;
  Step(Dvd().SetMute(mute));
  Muted = mute;
  Controls& k = c();
  k.VolumeReal->SetPicture(k.Volume[Muted ? 1 : 0]->Picture());
}

void Form1::Subs_Click() {
  // A state that cannot be read turns subtitles off.
  const bool on = Holds(Dvd().SubpictureOn(), [](bool shown) { return shown; });
  Step(Dvd().SetSubpictureOn(!on));
}

}  // namespace vvz
