// The baseline of scripts/bench-startup.sh: a bare Qt window of the panel's
// size and kind, shown as soon as the application exists.
//
// With a size (barewindow WIDTHxHEIGHT) it is a plain window of that size
// instead, whose X window id it writes to stdout: scripts/bench-playback.sh
// has cvlc draw into it, as the player has libvlc draw into its window.
#include <QApplication>
#include <QRegularExpression>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  const QRegularExpressionMatch size =
      QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
  if (size.hasMatch()) {
    window.setFixedSize(size.captured(1).toInt(), size.captured(2).toInt());
    window.show();
    std::printf("%llu\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
  } else {
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window.setFixedSize(800, 135);
    window.show();
  }
  return QApplication::exec();
}
