// Plays a disc through the program's DVD component in a window of its own,
// as the video window will: for measuring playback against VLC
// (scripts/bench-playback.sh) and for a look at the picture.
//
//   dvdplay [seconds]   the disc is DefaultDiscSource(); without seconds it
//                       plays until the window is closed

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "platform/discsource.h"
#include "platform/vlc/vlcdvdplayer.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("dvdplay"));
  window.resize(1024, 576);  // the sample disc's 16:9 picture at its size
  auto* video = new QWidget(&window);
  video->setGeometry(window.rect());

  auto player = vvz::MakeVlcDvdPlayer(vvz::DefaultDiscSource());
  player->AttachHost(video);
  window.show();
  if (!player->Play()) return 1;

  if (argc > 1) QTimer::singleShot(QString::fromLocal8Bit(argv[1]).toInt() * 1000, &app, &QApplication::quit);
  return app.exec();
}
