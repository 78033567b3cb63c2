// The baseline of scripts/bench-startup.sh: a bare Qt window of the panel's
// size and kind, shown as soon as the application exists.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  window.setFixedSize(800, 135);
  window.show();
  return QApplication::exec();
}
