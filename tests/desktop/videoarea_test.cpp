// The video area with the real engine on the sample disc: what shows there
// after a title has ended and another window was dragged across it, and the
// size grip over the playing picture.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSizeGrip>
#include <QWidget>

#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "desktop/desktop.h"
#include "platform/dvdengine.h"
#include "support/sampledisc.h"

namespace vvz::desktop {
namespace {

// A colour that neither the player nor the sample disc shows.
const QRgb kStranger = qRgb(13, 201, 77);

class VideoAreaTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    UseDvdPlayer([] {
      return MakeDvdEngineClient(QStringLiteral(VVZ_BINARY_DIR), test::SampleDisc(), {QStringLiteral("--aout=dummy")});
    });
  }

  // A 16:9 window, 300 pixels wide, in the top left corner: the picture
  // reaches its bottom edge, under the size grip, and the question about the
  // new disc in the middle of the screen stays off it.
  void Start() {
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
    for (const auto& [name, value] : {std::pair(reg::kFormat, "16:9"), std::pair(reg::kFensterhoehe, "4500"),
                                      std::pair(reg::kFensterpositionLeft, "0"),
                                      std::pair(reg::kFensterpositionTop, "0")}) {
      SaveRegString(HKEY_CURRENT_USER, reg::kSettings, name, QString::fromLatin1(value));
    }
    StartProgram();
    ASSERT_FALSE(WaitShown(Video().Window()).isEmpty());
    ASSERT_TRUE(Settle());
  }

  // The screen's pixels where the widget lies.
  static QImage OnScreen(const QWidget* widget) {
    const QRect area(GlobalOf(widget, QPoint(0, 0)), widget->size());
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area);
  }
  static int Count(const QImage& image, const std::function<bool(QRgb)>& test) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
  }
  static bool Black(QRgb pixel) { return (pixel & 0xffffff) == 0; }
};

TEST_F(VideoAreaTest, TheGripOverThePictureShowsOnlyItselfAndAWindowDraggedAcrossLeavesNoTraceAfterTheEnd) {
  Start();
  DvdPlayer& dvd = Video().DVD1();
  bool ended = false;
  QObject watch;
  QObject::connect(&dvd, &DvdPlayer::Stopped, &watch, [&] { ended = true; });
  Panel().PlayDVD();
  QWidget* area = Video().c().DVD1Host;
  ASSERT_TRUE(WaitFor([&] { return Viewable(area); }));
  // The last seconds of the last title.
  ASSERT_TRUE(WaitFor([&] { return dvd.CurrentTitle() == 1; }));
  ASSERT_TRUE(dvd.PlayAtTimeInTitle(2, QStringLiteral("00:00:10:00")));
  ASSERT_TRUE(WaitFor([&] { return dvd.CurrentTime() >= QStringLiteral("00:00:11:00"); }));
  Screenshot(QStringLiteral("video-area-playing"));
  // Over the picture the grip shows itself alone: its black ground and marks.
  QSizeGrip* grip = Video().c().SizeGrip;
  ASSERT_TRUE(area->geometry().contains(grip->geometry()));
  EXPECT_EQ(OnScreen(grip), grip->grab().toImage().convertToFormat(QImage::Format_RGB32));
  ASSERT_TRUE(WaitFor([&] { return ended; }));
  ASSERT_TRUE(Settle());
  Screenshot(QStringLiteral("video-area-ended"));
  // The engine takes its picture away: black wherever the host shows
  // itself, that is, apart from the title strip and the grip above it.
  const QRect shownByHost = area->geometry() & Video().Window()->rect();
  auto pictureLeft = [&] {
    const QImage window = OnScreen(Video().Window());
    int shown = 0;
    for (int y = shownByHost.top(); y <= shownByHost.bottom(); ++y) {
      for (int x = shownByHost.left(); x <= shownByHost.right(); ++x) {
        const bool covered = Video().c().Head2->geometry().contains(x, y) || grip->geometry().contains(x, y);
        shown += !covered && !Black(window.pixel(x, y));
      }
    }
    return shown;
  };
  EXPECT_TRUE(WaitFor([&] { return pictureLeft() == 0; })) << pictureLeft() << " pixels of the picture stayed";
  const QImage before = OnScreen(area);

  // Another window, dragged across the area in steps and away again.
  QWidget other(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  other.setAutoFillBackground(true);
  QPalette palette = other.palette();
  palette.setColor(QPalette::Window, QColor(kStranger));
  other.setPalette(palette);
  other.resize(area->width() / 2, area->height() / 2);
  const QPoint start = GlobalOf(area, QPoint(0, 0));
  other.move(start);
  other.show();
  ASSERT_FALSE(WaitShown(&other).isEmpty());
  for (int step = 1; step <= 6; ++step) {
    MoveByOtherProgram(&other, start + QPoint(step * area->width() / 12, step * area->height() / 12));
    ASSERT_TRUE(Settle());
  }
  Screenshot(QStringLiteral("video-area-window-over"));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  MoveByOtherProgram(&other, QPoint(screen.right() - other.width(), 0));
  ASSERT_TRUE(Settle());
  auto traces = [&] { return Count(OnScreen(area), [](QRgb p) { return (p & 0xffffff) == (kStranger & 0xffffff); }); };
  // Repainting follows the uncovering; the area must come back whole.
  EXPECT_TRUE(WaitFor([&] { return traces() == 0; })) << traces() << " pixels of the window stayed";
  Screenshot(QStringLiteral("video-area-window-gone"));
  // As it was before the window came.
  EXPECT_EQ(OnScreen(area), before);
}

}  // namespace
}  // namespace vvz::desktop
