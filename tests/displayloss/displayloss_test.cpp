// The display goes away under the running program (a logout, a lost remote
// display): the toolkit ends the process through exit(). It must end with an
// exit status, not with a crash while tearing its windows down.
//
// Starts an X server of its own, the program on it, plays the sample disc,
// then kills the server, a few times over: the program, and with it its
// video engine's process, end every time.

#include <gtest/gtest.h>
#include <signal.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>

#include "core/store/layout.h"
#include "platform/registrystore.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace vvz {
namespace {

// Polls the condition until it holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(50);
  }
  return true;
}

// An X server of its own. It picks a free display and writes its number to
// its standard output once it accepts clients. It never resets: by default a
// server resets when its last client leaves, and drops the connections that
// arrive meanwhile; the test's own look at the screen is such a client, so
// the program, connecting just then, would be turned away.
class XServer {
 public:
  bool Start() {
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.setStandardErrorFile(QProcess::nullDevice());
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1024x768x24")});
    if (!server_.waitForStarted(10000)) return false;
    QByteArray number;
    const bool ready = WaitFor(
        [&] {
          server_.waitForReadyRead(50);
          number += server_.readAllStandardOutput();
          return number.endsWith('\n') || server_.state() == QProcess::NotRunning;
        },
        60000);
    if (!ready || server_.state() != QProcess::Running) return false;
    display_ = QStringLiteral(":%1").arg(QString::fromLatin1(number.trimmed()));
    return true;
  }

  void Kill() {
    ::kill(static_cast<pid_t>(server_.processId()), SIGKILL);
    server_.waitForFinished(10000);
  }

  QString Display() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

// Whether the display shows a top-level window with that name.
bool ShowsWindowNamed(const QString& display, const QByteArray& name) {
  xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
  bool found = false;
  if (!xcb_connection_has_error(connection)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
    if (tree) {
      const xcb_window_t* children = xcb_query_tree_children(tree);
      for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable) continue;
        xcb_get_property_reply_t* title = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        if (title) {
          found = QByteArray(static_cast<const char*>(xcb_get_property_value(title)),
                             xcb_get_property_value_length(title)) == name;
        }
        std::free(title);
      }
    }
    std::free(tree);
  }
  xcb_disconnect(connection);
  return found;
}

// Clicks the panel's play button through XTest. The panel (800 x 135
// pixels) sits at the bottom centre of the 1024 x 768 screen, its play button
// at (568, 0), 54 x 25 pixels.
bool ClickPlay(const QString& display) {
  ::Display* x = XOpenDisplay(display.toLocal8Bit().constData());
  if (!x) return false;
  XTestFakeMotionEvent(x, -1, 112 + 568 + 27, 633 + 12, 0);
  XTestFakeButtonEvent(x, 1, True, 0);
  XTestFakeButtonEvent(x, 1, False, 0);
  XFlush(x);
  XCloseDisplay(x);
  return true;
}

// The program's engine process, once it runs: 0 until then.
pid_t EngineOf(qint64 program) {
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0 || !text.contains("(vevizevi-engine)")) continue;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() > 1 && fields[1].toLongLong() == program) return entry.toInt();
  }
  return 0;
}

// How much the process has read, files and the disc included.
qint64 BytesRead(pid_t pid) {
  QFile io(QStringLiteral("/proc/%1/io").arg(pid));
  if (!io.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : io.readAll().split('\n')) {
    if (line.startsWith("rchar: ")) return line.mid(7).toLongLong();
  }
  return -1;
}

TEST(DisplayLoss, TheProgramEndsWithAnExitStatusWhenItsDisplayGoesAway) {
 for (int round = 0; round < 3; ++round) {
  SCOPED_TRACE(round);
  QTemporaryDir config;
  QTemporaryDir runtime;
  ASSERT_TRUE(config.isValid() && runtime.isValid());
  {
    // A user is stored: the start opens the panel and the video window.
    auto store = RegistryStore::Open(config.filePath(QStringLiteral("vevizevi/hkcu.sqlite3")));
    ASSERT_TRUE(store);
    const auto key = store->CreateKey(reg::kUserInformation);
    ASSERT_TRUE(key);
    ASSERT_TRUE(store->SetValue(*key, reg::kName, {RegType::Sz, QByteArray("Anna Muster")}));
  }

  XServer server;
  ASSERT_TRUE(server.Start());
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), server.Display());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  environment.insert(QStringLiteral("DVD_DEVICE"), QStringLiteral(VVZ_BINARY_DIR "/sample-disc"));
  // In the sanitizer build a report ends the program with a signal, so it
  // cannot pass for an ordinary exit. The windows left at exit() are no leak
  // worth a report.
  environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                         QStringLiteral(":abort_on_error=1:detect_leaks=0"));
  program.setProcessEnvironment(environment);
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QStringLiteral(VVZ_PROGRAM), {});
  ASSERT_TRUE(program.waitForStarted(10000));

  bool shown = false;
  ASSERT_TRUE(WaitFor(
      [&] {
        // Waiting on the process is what notices that it ended.
        if (program.waitForFinished(0) || program.state() != QProcess::Running) return true;
        shown = ShowsWindowNamed(server.Display(), "Vevizevi RAR Avarud");
        return shown;
      },
      120000))
      << "the program neither showed its panel nor ended";
  ASSERT_TRUE(shown) << "the program ended before it showed its panel";

  // A film plays: the engine runs and has read well into the disc's video.
  ASSERT_TRUE(ClickPlay(server.Display()));
  pid_t engine = 0;
  ASSERT_TRUE(WaitFor([&] { return (engine = EngineOf(program.processId())) != 0; }, 60000)) << "no engine started";
  ASSERT_TRUE(WaitFor([&] { return BytesRead(engine) > (2 << 20); }, 60000)) << "the engine plays nothing";

  server.Kill();
  ASSERT_TRUE(program.waitForFinished(60000)) << "the program kept running without its display";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by a signal";
  // The engine goes with it, and is no orphan left running.
  EXPECT_TRUE(WaitFor([&] { return ::kill(engine, 0) != 0 || BytesRead(engine) < 0; }, 10000));
 }
}

}  // namespace
}  // namespace vvz

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
