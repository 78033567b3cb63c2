// Every clickable spot of the panel, clicked at its pixel on the real
// desktop while a film is shown: which handler ran, and what it did (the
// player's command, the window it opened). The points lie where the layout
// puts each control, away from the controls that lie above it, and on the
// strips where two hotspots overlap, so the hotspot map, its stacking, the
// wiring of each hotspot to its command and the delivery of the clicks are
// all under test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QStringList>
#include <set>

#include "core/addresses.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "desktop/desktop.h"
#include "platform/twips.h"

namespace vvz::desktop {
namespace {

// What a click on a spot does while a film is shown.
enum class Effect {
  Nothing,
  Calls,        // the player's commands, in order: `what`, separated by "; "
  Window,       // the window titled `what` is shown
  PanelHidden,  // the panel is hidden
  FullScreen,   // the video window fills the screen
  Homepage,     // the shell is asked to open the homepage
  ProgramEnds,  // the program ends (after its question)
  Format,       // the picture format moves on to `what`
};

struct SpotCase {
  const char* control;  // a hotspot of the map, or another control of the panel
  QPoint pixel;         // on the panel
  const char* handler;  // nullptr: a click there runs nothing
  Effect effect;
  const char* what = "";
};

// Pixels are the layout's twips / 15. The film is shown with subtitles on,
// so Subs is visible; the stored format is 16:9.
const SpotCase kSpots[] = {
    {"Image14(0)", {232, 72}, "Image14_Click(0)", Effect::Window, "Zeitsprung"},
    {"Image14(1)", {190, 100}, "Image14_Click(1)", Effect::Window, "Zeitsprung"},  // between the first two hour digits
    {"Image8(0)", {420, 72}, "Image8_Click(0)", Effect::Window, "Kapitelauswahl"},
    {"Image8(1)", {414, 100}, "Image8_Click(1)", Effect::Window, "Kapitelauswahl"},  // between the chapter digits
    {"Image19(1)", {637, 108}, "Image19_Click(1)", Effect::Window, "Sprachauswahl"},  // right of Subs
    {"Image19(0)", {600, 76}, "Image19_Click(0)", Effect::Window, "Sprachauswahl"},
    {"Image15", {108, 60}, nullptr, Effect::Nothing},
    {"Subs", {590, 108}, "Subs_Click", Effect::Calls, "SetSubpictureOn(false)"},  // over Image19(1)
    {"Image16", {760, 80}, "Image16_Click", Effect::Window, "Meine Filme"},
    {"Image11", {512, 56}, "Image11_Click", Effect::Calls, "ShowMenu(3)"},
    {"Image10", {748, 108}, "Image10_Click", Effect::PanelHidden},
    {"Image12", {764, 124}, "Image12_Click", Effect::Window, "Optionen"},
    {"Image18", {654, 31}, "Image18_Click", Effect::Calls, "PlayPrevChapter()"},
    {"Image17", {710, 31}, "Image17_Click", Effect::Calls, "PlayNextChapter()"},
    {"Image9", {756, 92}, "Image9_Click", Effect::FullScreen},
    {"Image7", {682, 50}, "Image7_Click", Effect::Calls, "Stop(); Eject()"},
    {"Image6", {654, 9}, "Image6_Click", Effect::Calls, "PlayBackwards(8)"},
    {"Image5", {708, 9}, "Image5_Click", Effect::Calls, "PlayForwards(2)"},
    {"Image4", {596, 49}, "Image4_Click", Effect::Calls, "Stop()"},
    {"Image3", {596, 32}, "Image3_Click", Effect::Calls, "Pause()"},
    {"Image2", {595, 12}, "Image2_Click", Effect::Calls, "Play()"},
    {"Image1", {787, 12}, "Image1_Click", Effect::ProgramEnds},
    {"Image13", {164, 21}, "Image13_Click", Effect::Homepage},
    // Where two hotspots overlap, the later row of the map takes the click.
    {"Image9 over Image16", {760, 88}, "Image9_Click", Effect::FullScreen},
    {"Image7 over Image18", {668, 40}, "Image7_Click", Effect::Calls, "Stop(); Eject()"},
    {"Image7 over Image17", {695, 40}, "Image7_Click", Effect::Calls, "Stop(); Eject()"},
    {"Image5 over Image6", {681, 9}, "Image5_Click", Effect::Calls, "PlayForwards(2)"},
    {"Image3 over Image4", {596, 41}, "Image3_Click", Effect::Calls, "Pause()"},
    {"Image2 over Image3", {595, 24}, "Image2_Click", Effect::Calls, "Play()"},
    // The controls that lie above the hotspots, and a free spot.
    {"VStunde(0)", {178, 100}, "TimeDigits_Click", Effect::Window, "Zeitsprung"},
    {"Doppelpunkt(1)", {273, 100}, "TimeDigits_Click", Effect::Window, "Zeitsprung"},
    {"VSekunde(1)", {314, 100}, "TimeDigits_Click", Effect::Window, "Zeitsprung"},
    {"KapitelNummer(1)", {426, 100}, "KapitelNummer_Click", Effect::Window, "Kapitelauswahl"},
    {"TitelNummer(0)", {466, 100}, nullptr, Effect::Nothing},
    {"VolumeReal", {530, 100}, "VolumeReal_Click", Effect::Calls, "SetMute(true)"},
    {"FormatBild", {33, 106}, "FormatBild_Click", Effect::Format, "4:3"},
    {"free spot", {400, 30}, nullptr, Effect::Nothing},
};

void PrintTo(const SpotCase& spot, std::ostream* os) { *os << spot.control; }

// The titles of the program's windows that the X server shows.
QStringList ShownTitles() {
  QStringList titles;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->windowTitle().isEmpty() && Viewable(window)) titles << window->windowTitle();
  }
  titles.sort();
  return titles;
}

class HotspotTest : public DesktopTest, public ::testing::WithParamInterface<SpotCase> {
 protected:
  // The commands the player was given since the click. The automatic audio
  // language sets the audio stream on a timer of its own, whenever it comes
  // to it; no hotspot chooses a stream.
  QString Calls() {
    QStringList calls;
    for (const QString& call : Disc().Calls()) {
      if (!call.startsWith(QLatin1String("SetCurrentAudioStream("))) calls << call;
    }
    return calls.join(QStringLiteral("; "));
  }
};

TEST_P(HotspotTest, AClickRunsTheHandlerOfTheControlOnTopAndDoesItsWork) {
  const SpotCase& spot = GetParam();
  SaveRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kFormat, QStringLiteral("16:9"));
  QStringList ran;
  Form1::instance().handlerWatch = [&ran](const QString& handler) { ran.append(handler); };
  PlayFilm();
  QWidget* panel = Panel().Window();
  QWidget* video = Video().Window();
  ASSERT_FALSE(WaitShown(video).isEmpty());
  ASSERT_FALSE(WaitShown(panel).isEmpty());
  // Subtitles on: the status loop shows Subs over the subtitle line.
  ASSERT_TRUE(Disc().SetSubpictureOn(true));
  ASSERT_TRUE(WaitFor([&] { return P().Subs->isVisible(); })) << "the status loop never showed Subs";
  ASSERT_TRUE(Settle());
  Disc().ClearCalls();
  ran.clear();
  const QStringList titlesBefore = ShownTitles();

  Click(panel, spot.pixel);
  ASSERT_TRUE(Settle());
  Screenshot(QStringLiteral("hotspot-") + QString::fromLatin1(spot.control));

  // The handler of the control on top ran, once.
  if (spot.handler) {
    const QWidget* onTop = panel->childAt(spot.pixel);
    EXPECT_TRUE(WaitFor([&] { return !ran.isEmpty(); }))
        << "on top: " << (onTop ? onTop->metaObject()->className() : "the panel") << " at "
        << (onTop ? onTop->geometry().x() : 0) << ", " << (onTop ? onTop->geometry().y() : 0) << ", "
        << (onTop ? onTop->width() : 0) << " x " << (onTop ? onTop->height() : 0);
    EXPECT_EQ(ran, QStringList{QString::fromLatin1(spot.handler)});
  } else {
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QStringLiteral(", ")).toStdString();
  }

  // And did its work.
  const QString what = QString::fromUtf8(spot.what);
  switch (spot.effect) {
    case Effect::Nothing:
      EXPECT_EQ(Calls(), QString());
      EXPECT_EQ(ShownTitles(), titlesBefore);
      EXPECT_EQ(programEnds, 0);
      break;
    case Effect::Calls:
      EXPECT_TRUE(WaitFor([&] { return Calls() == what; })) << "the player was told: " << Calls().toStdString();
      break;
    case Effect::Window:
      EXPECT_TRUE(WaitFor([&] { return ShownTitles().contains(what); }))
          << "shown: " << ShownTitles().join(QStringLiteral(", ")).toStdString();
      EXPECT_EQ(Calls(), QString());
      break;
    case Effect::PanelHidden:
      EXPECT_TRUE(WaitHidden(panel));
      EXPECT_EQ(Calls(), QString());
      break;
    case Effect::FullScreen:
      EXPECT_TRUE(WaitFor([&] { return XGeometry(video).size() == video->screen()->geometry().size(); }))
          << "the video window is at " << XGeometry(video).width() << " x " << XGeometry(video).height();
      EXPECT_EQ(Calls(), QString());
      break;
    case Effect::Homepage:
      EXPECT_EQ(shell.opened, std::vector<QString>{addresses::kProductHomepage});
      EXPECT_EQ(Calls(), QString());
      break;
    case Effect::ProgramEnds:
      EXPECT_TRUE(WaitFor([&] { return programEnds == 1; }));
      break;
    case Effect::Format:
      EXPECT_EQ(P().BildFormat->Caption(), what);
      break;
  }
  if (spot.effect != Effect::Homepage) {
    EXPECT_TRUE(shell.opened.empty());
  }
  if (spot.effect != Effect::ProgramEnds) {
    EXPECT_EQ(programEnds, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EverySpot, HotspotTest, ::testing::ValuesIn(kSpots),
                         [](const ::testing::TestParamInfo<SpotCase>& info) {
                           std::string name;
                           for (const char* c = info.param.control; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// Every hotspot of the map is clicked above, at a pixel inside its place.
TEST(HotspotMap, EveryHotspotHasACaseInsideItsPlace) {
  for (const Form1::HotspotEntry& entry : Form1::HotspotMap()) {
    SCOPED_TRACE(entry.name);
    const SpotCase* found = nullptr;
    for (const SpotCase& spot : kSpots) {
      if (QString::fromLatin1(spot.control) == QString::fromLatin1(entry.name)) found = &spot;
    }
    ASSERT_NE(found, nullptr);
    const QRect place(ToPixels(entry.left), ToPixels(entry.top), ToPixels(entry.width), ToPixels(entry.height));
    EXPECT_TRUE(place.contains(found->pixel));
    EXPECT_STREQ(entry.handler, found->handler);
  }
}

}  // namespace
}  // namespace vvz::desktop
