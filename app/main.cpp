// Vevizevi RAR Avarud: a DVD-Video player.

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageLogContext>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/pictures.h"
#include "core/player/form1.h"
#include "designs/wiring.h"
#include "library/wiring.h"
#include "platform/discsource.h"
#include "platform/dvdengine.h"
#include "platform/environment.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/qtservices.h"
#include "platform/singleinstance.h"
#include "platform/webview.h"

namespace {

// What Qt says while the application connects to the display. Kept back until
// the connection is made, then passed on; when none can be made, Qt's abort
// gives way to one line that says why and a failing exit status.
QStringList heldMessages;

void HoldWhileConnecting(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    heldMessages.append(message);
    return;
  }
  const QByteArray display = qgetenv("DISPLAY");
  std::fprintf(stderr, "vevizevi: no display can be opened (%s); the player needs a graphical desktop.\n",
               display.isEmpty() ? "DISPLAY is not set" : ("DISPLAY=" + display).constData());
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // A second instance ends before it builds or touches anything, the store
  // included: the lock is known without the application.
  vvz::SingleInstance instance(vvz::SingleInstance::DefaultLockPath());
  if (instance.AnotherInstanceRuns()) return 0;

  // The video engine draws into an X11 window: on a Wayland desktop the
  // windows go through XWayland unless told otherwise.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  const QtMessageHandler qtHandler = qInstallMessageHandler(HoldWhileConnecting);
  QApplication app(argc, argv);
  qInstallMessageHandler(qtHandler);
  for (const QString& message : std::exchange(heldMessages, {})) qWarning("%s", qPrintable(message));
  Q_INIT_RESOURCE(resources);
  // The windows are laid out for the classic toolkit's dialog font.
  QApplication::setFont(vvz::ClassicFont(QStringLiteral("MS Sans Serif"), 8));
  // Every window shows the program's icon.
  QApplication::setWindowIcon(QIcon(vvz::pictures::Load(vvz::pictures::kIcon)));
  // The program ends only through its own commands, never by a window closing.
  QApplication::setQuitOnLastWindowClosed(false);

  // The user interface is German whatever the machine says; dates and times
  // follow the user's locale unless it has none.
  if (QLocale::system().name() == QLatin1String("C")) QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qtTranslations;
  if (qtTranslations.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTranslations);
  }

  vvz::QtMessageBoxes messageBoxes;
  vvz::DesktopShell shell;
  vvz::SystemClock clock;
  vvz::QtWindowManager windowManager;
  vvz::ApplicationFolder programFolder;

  vvz::Environment& env = vvz::Env();
  env.previousInstance = [&instance] { return instance.AnotherInstanceRuns(); };

  std::unique_ptr<vvz::RegistryStore> store = vvz::RegistryStore::Open(vvz::RegistryStore::DefaultPath());
  if (!store) std::fprintf(stderr, "vevizevi: no settings store could be opened; nothing will be remembered.\n");
  env.hkcu = store.get();
  env.messageBoxes = &messageBoxes;
  env.shell = &shell;
  env.clock = &clock;
  env.windowManager = &windowManager;
  env.programFolder = &programFolder;
  // The video engine, with libvlc, is a process of its own, started at the
  // first Play.
  const QString disc = vvz::DefaultDiscSource();
  const QString folder = programFolder.Path();
  env.makeDvdPlayer = [folder, disc] { return vvz::MakeDvdEngineClient(folder, disc); };
  env.makeWebView = vvz::MakeWebView;
  vvz::WireDesigns();
  vvz::WireLibrary();

  vvz::Form1::instance().Show();
  const int result = vvz::ProgramEnding() ? 0 : QApplication::exec();
  // Windows go before the services they use.
  vvz::Forms::DestroyAll();
  env = vvz::Environment{};
  return result;
}
