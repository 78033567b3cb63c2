// Vevizevi RAR Avarud: a DVD-Video player.

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Q_INIT_RESOURCE(resources);
  return 0;
}
