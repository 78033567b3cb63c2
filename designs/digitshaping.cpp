// The shaping of the panel's digit boxes, shortly after start, so that the
// design shows around the digits and through their black holes.

#include "designs/digitshaping.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QScreen>

#include "core/player/form1.h"
#include "designs/realtimetimer.h"
#include "platform/forms/controls.h"

namespace vvz {

void ShapeWindow(PictureBox& Target, const QColor& TransparentColor) {
  // One pass over what the box shows: a mask of every pixel to keep.
  const QImage shown = Target.Canvas().convertToFormat(QImage::Format_RGB32);
  const QRgb cut = TransparentColor.rgb();
  QImage keep(shown.size(), QImage::Format_MonoLSB);
  keep.setColorCount(2);
  keep.setColor(0, qRgb(255, 255, 255));  // color0: a hole
  keep.setColor(1, qRgb(0, 0, 0));        // color1: kept
  for (int y = 0; y < shown.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) keep.setPixel(x, y, row[x] == cut ? 0 : 1);
  }
  QRegion region(QBitmap::fromImage(keep));
  // What the box does not show cannot be read, and stays.
  region += QRegion(Target.rect()) - Target.visibleRegion();
  // Nor can what lies outside every screen.
  QRegion onScreen;
  for (const QScreen* screen : QGuiApplication::screens()) onScreen += screen->geometry();
  onScreen.translate(-Target.mapToGlobal(QPoint(0, 0)));
  region += QRegion(Target.rect()) - onScreen;
  // An empty region would clear the shape; one pixel outside the box keeps
  // the box fully cut out instead.
  if (region.isEmpty()) region = QRegion(-1, -1, 1, 1);
  Target.setMask(region);
}

namespace {

void MakeDisplaysTransparent(Form1& panel) {
  Form1::Controls& k = panel.c();
  const QColor black(0, 0, 0);
  for (PictureBox* box : {k.VStunde[0], k.VStunde[1], k.VMinute[0], k.VMinute[1], k.VSekunde[0], k.VSekunde[1],
                          k.Doppelpunkt[0], k.Doppelpunkt[1], k.KapitelNummer[0], k.KapitelNummer[1],
                          k.TitelNummer[0], k.TitelNummer[1], k.VolumeReal}) {
    if (box) ShapeWindow(*box, black);
  }
}

}  // namespace

void MakeTransparentTick(Form1& panel) {
  // The seconds of the stopwatch's "h:m:s".
  const QString elapsed = RealTimeTimer();
  if (elapsed.section(QLatin1Char(':'), 2, 2) == QLatin1String("3")) {
    MakeDisplaysTransparent(panel);
    panel.c().MakeTransparent->SetEnabled(false);
  }
}

}  // namespace vvz
