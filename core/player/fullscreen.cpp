// Full screen: the video window maximised with the video over the whole
// window, a black strip along its top edge carrying the control bar, the
// panel's timer that restores the window order after the entry, and the two
// ways back to the normal window.

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/player/layout.h"
#include "core/player/speedcycle.h"
#include "core/steps.h"
#include "core/windoworder/windoworder.h"

namespace vvz {

// ---- The panel's side ----

void Form1::Image9_Click() {
  Form2& video = Form2::instance();
  Form2::Controls& k = video.c();
  DvdPlayer& dvd = video.DVD1();
  if (!video.FilmShown()) return;
  WindowNotOnTop(Window());
  FullscreenActive = true;
  Step(video.SetMaximized(true));
  Step(dvd.SetTop(0));
  k.Controlls[0]->show();
  k.Controlls[0]->resize(video.Window()->width(), k.Controlls[0]->height());
  // Also when the bar was hidden in an earlier full screen.
  k.Controlls[1]->show();
}

void Form1::FullscreenTimer_Timer() {
  // The component's own full-screen mode is never switched on, so the first
  // tick after an entry puts both windows back on top, the video window last
  // so that it lies above the panel.
  const auto componentFullScreen = Form2::instance().DVD1().FullScreenMode();
  if (!Holds(componentFullScreen, [this](bool on) { return !on && FullscreenActive; })) return;
  FullscreenActive = false;
  WindowOnTop(Window());
  WindowOnTop(Form2::instance().Window());
}

// ---- The video window's side ----

bool Form2::SetMaximized(bool maximized) {
  if (!Window()) return false;
  QWidget* window = Window();
  if (maximized) {
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
  } else {
    const QRect normal = window->normalGeometry();
    window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
    // The window manager restores the size only after this call returns;
    // the place stored next and the layout need the normal place now.
    if (normal.isValid() && window->geometry() != normal) window->setGeometry(normal);
  }
  // A change of state lays the window out at once; the size the window
  // manager gives it later raises the layout again.
  Form_Resize();
  return true;
}

void Form2::GoBackToNormalMode() {
  if (!Window()) return;
  Controls& k = c();
  k.Controlls[0]->hide();
  Step(DVD1().SetTop(videolayout::kVideoTop));
  Step(SetMaximized(false));
  // Back in the normal window, laid out in the room of its screen.
  KeepReachable();
  StorePlace();
  const BoundToRoom bound(this);
  Form_Resize();
}

void Form2::FullScreen() {
  if (!Window()) return;
  Step(SetMaximized(false));
  // The panel's format, with its height, idle picture and video top. The
  // strip stays as it is until the bar's own way back hides it.
  QString format = Form1::instance().c().BildFormat->Caption();
  LoadFormat(format);
  StorePlace();
}

void Form2::Controlls_Click(int Index) {
  if (Index == 0) c().Controlls[1]->show();
}

// The bar's hotspots act whether or not a film is shown.

void Form2::Image1_Click() { c().Controlls[1]->hide(); }

void Form2::Image2_Click() { Step(DVD1().Play()); }

void Form2::Image4_Click() { Step(DVD1().Pause()); }

void Form2::Image3_Click() {
  // The window is normal again before the stop asks its question.
  GoBackToNormalMode();
  Form1::instance().StopDVD();
}

void Form2::Image9_Click() { CueStep(*Form1::instance().c().Speed, DVD1(), CueDirection::Reverse); }

// Unlike the panel's cue forward, this leaves the panel's options hotspot alone.
void Form2::Image11_Click() { CueStep(*Form1::instance().c().Speed, DVD1(), CueDirection::Forward); }

void Form2::Image6_Click() { Step(DVD1().PlayPrevChapter()); }

void Form2::Image8_Click() { Step(DVD1().PlayNextChapter()); }

void Form2::Image5_Click() { Step(DVD1().ShowMenu(MenuRoot)); }

void Form2::Image7_Click() {
  // The player's sound only: the panel's flag and speaker stay as they are.
  if (auto muted = DVD1().Mute()) Step(DVD1().SetMute(!*muted));
}

void Form2::Image10_Click() { GoBackToNormalMode(); }

}  // namespace vvz
