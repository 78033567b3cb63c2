// The embedded browser on the real web engine, on a real X server: pages
// come from a small HTTP server of the test's own on the loopback address.
//
// The engine never runs as root, so as root (CI) run-as-user.sh runs the
// root test as root and the rest as an ordinary user.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

#include "core/addresses.h"
#include "desktop/desktop.h"
#include "library/dvddatenbank.h"
#include "platform/environment.h"
#include "platform/webview.h"

namespace vvz::desktop {
namespace {

// A small HTTP server for one test: it answers the paths it was given, notes
// every request, and stops with the test. Bodies marked slow go out in small
// pieces over a few seconds, so that a client that gives up is seen.
class PageServer final : public QObject {
 public:
  struct Reply {
    QByteArray type;
    QByteArray body;
    QByteArray headers;  // extra header lines, each ending in \r\n
    bool slow = false;
  };

  PageServer() {
    EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) Serve(socket);
    });
  }

  void Add(const QString& path, Reply reply) { replies_[path] = std::move(reply); }
  QString Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
  }
  bool Requested(const QString& pathAndQuery) const { return requests.contains(pathAndQuery); }

  QStringList requests;    // path and query of every request, in order
  int abortedReplies = 0;  // slow replies the client closed before their end

 private:
  static constexpr int kMaxConnections = 100;
  static constexpr int kPieceBytes = 64 * 1024;
  static constexpr int kPieceIntervalMs = 20;

  void Serve(QTcpSocket* socket) {
    socket->setParent(this);
    if (++connections_ > kMaxConnections) {
      socket->abort();
      return;
    }
    auto* request = new QByteArray;
    connect(socket, &QObject::destroyed, this, [request] { delete request; });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
      if (request->contains("\r\n\r\n")) return;  // answered already
      request->append(socket->readAll());
      if (!request->contains("\r\n\r\n")) return;
      const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
      const QString target = line.size() >= 2 ? QString::fromLatin1(line[1]) : QString();
      requests.push_back(target);
      const auto found = replies_.find(QUrl(target).path());
      if (found == replies_.end()) {
        socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
      }
      const Reply& reply = found->second;
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + reply.type + "\r\nContent-Length: " +
                    QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n" + reply.headers + "\r\n");
      if (!reply.slow) {
        socket->write(reply.body);
        socket->disconnectFromHost();
        return;
      }
      SendSlowly(socket, reply.body);
    });
  }

  void SendSlowly(QTcpSocket* socket, const QByteArray& body) {
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(socket, &QTcpSocket::disconnected, this, [this, sent, size = body.size()] {
      if (*sent < size) ++abortedReplies;
    });
    connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
      if (socket->state() != QAbstractSocket::ConnectedState) return;
      socket->write(body.mid(*sent, kPieceBytes));
      *sent = std::min(body.size(), *sent + kPieceBytes);
      if (*sent == body.size()) {
        timer->stop();
        socket->disconnectFromHost();
      }
    });
    timer->start(kPieceIntervalMs);
  }

  QTcpServer server_;
  std::map<QString, Reply> replies_;
  int connections_ = 0;
};

// The folder the web engine plugin was built into, or the one that
// run-as-user.sh copied it to.
class BuildFolder final : public ProgramFolder {
 public:
  QString Path() override { return qEnvironmentVariable("VVZ_PLUGIN_DIR", QStringLiteral(VVZ_BINARY_DIR)); }
};

bool Near(const QColor& color, QRgb wanted) {
  return std::abs(color.red() - qRed(wanted)) < 40 && std::abs(color.green() - qGreen(wanted)) < 40 &&
         std::abs(color.blue() - qBlue(wanted)) < 40;
}

// The colour the X server shows at a pixel of a widget.
QColor ShownAt(const QWidget* widget, QPoint local) {
  const QPoint global = GlobalOf(widget, local);
  return QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
}

// The page's blocks, 300 x 50 pixels each from the top left, in this order.
enum Block { kRed, kRedLower, kNewWindowLink, kPopupButton, kFileLink, kDownloadLink, kProbeButton };
QPoint CentreOf(Block block) { return QPoint(150, 25 + 50 * block); }

constexpr QRgb kRedColour = qRgb(255, 0, 0);
constexpr QRgb kBlueColour = qRgb(0, 0, 255);

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(geteuid(), 0u) << "the web engine never runs as root: run this through run-as-user.sh";
    ASSERT_TRUE(files.isValid());
    Env().programFolder = &buildFolder;

    // A local page the web page must not reach: it would paint the view blue.
    secret = files.filePath(QStringLiteral("secret.html"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body style='margin:0;background:#0000ff'>local</body></html>");
    file.close();
    const QByteArray fileUrl = QUrl::fromLocalFile(secret).toEncoded();

    // The links cannot be dragged: a click that the engine took for the start
    // of a drag would hold the test in the drag.
    server.Add(QStringLiteral("/dvdfilme.shtml"),
               {"text/html; charset=utf-8",
                "<!doctype html><html><head><title>Filme</title><style>"
                "body{margin:0;background:#fff} .b{position:absolute;left:0;width:300px;height:50px;"
                "display:block;border:0;padding:0;margin:0}</style></head><body>"
                "<div class=b style='top:0;height:100px;background:#ff0000'></div>"
                "<a class=b draggable=false href='/other' target='_blank' style='top:100px;background:#00ff00'></a>"
                "<button class=b onclick=\"window.open('/popup')\" style='top:150px;background:#00ffff'></button>"
                "<a class=b draggable=false href='" + fileUrl + "' style='top:200px;background:#ffff00'></a>"
                "<a class=b draggable=false href='/film.bin' style='top:250px;background:#ff00ff'></a>"
                "<button class=b onclick=\"fetch('/probe?'+(++n))\" style='top:300px;background:#808080'></button>"
                "<script>var n=0; fetch('" + fileUrl + "').then(function(){fetch('/report?file=reached')},"
                "function(){fetch('/report?file=blocked')});</script></body></html>",
                {}});
    // 16 MiB over about five seconds.
    server.Add(QStringLiteral("/film.bin"), {"application/octet-stream", QByteArray(16 << 20, 'x'),
                                             "Content-Disposition: attachment; filename=film.bin\r\n", true});

    // As the database window places it: 729 x 377 pixels.
    window.resize(729, 377);
    view = MakeWebView(&window);
    view->Widget()->setGeometry(window.rect());
    window.show();
    ASSERT_FALSE(WaitShown(&window).isEmpty());
    ASSERT_EQ(qobject_cast<QLabel*>(view->Widget()), nullptr) << "the plain view: the web engine did not start";
    view->Navigate(server.Url(QStringLiteral("/dvdfilme.shtml")));
    ASSERT_TRUE(WaitFor([&] { return Near(ShownAt(view->Widget(), CentreOf(kRed)), kRedColour); }))
        << "the page never showed";
  }

  void TearDown() override {
    ReleaseAllButtons();
    view.reset();
    Env() = Environment{};
  }

  // Clicks the probe button and waits for its request: the page is still the
  // one loaded, in this window, and has handled every click before.
  bool Probe() {
    const QString request = QStringLiteral("/probe?%1").arg(++probes);
    Click(view->Widget(), CentreOf(kProbeButton));
    return WaitFor([&] { return server.Requested(request); });
  }

  QTemporaryDir files;
  QString secret;
  BuildFolder buildFolder;
  PageServer server;
  QWidget window;
  std::unique_ptr<WebView> view;
  int probes = 0;
};

TEST_F(WebViewTest, ShowsThePageItIsSentTo) {
  EXPECT_EQ(server.requests.value(0), "/dvdfilme.shtml");
  EXPECT_TRUE(Near(ShownAt(view->Widget(), CentreOf(kRedLower)), kRedColour));
  EXPECT_TRUE(Probe());
}

TEST_F(WebViewTest, OpensNoNewWindow) {
  const int windowsBefore = static_cast<int>(QApplication::topLevelWidgets().size());
  Click(view->Widget(), CentreOf(kNewWindowLink));
  Click(view->Widget(), CentreOf(kPopupButton));
  // Middle button: a new tab.
  Click(view->Widget(), CentreOf(kNewWindowLink), Qt::MiddleButton);
  ASSERT_TRUE(Probe());
  EXPECT_FALSE(server.Requested(QStringLiteral("/other")));
  EXPECT_FALSE(server.Requested(QStringLiteral("/popup")));
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
  EXPECT_TRUE(Near(ShownAt(view->Widget(), CentreOf(kRed)), kRedColour));
}

TEST_F(WebViewTest, CancelsADownload) {
  Click(view->Widget(), CentreOf(kDownloadLink));
  ASSERT_TRUE(WaitFor([&] { return server.Requested(QStringLiteral("/film.bin")); }));
  EXPECT_TRUE(WaitFor([&] { return server.abortedReplies == 1; })) << "the download was not given up";
  // Nothing of it is kept anywhere in the user's folders.
  QDirIterator files(QDir::homePath(), {QStringLiteral("*film*")}, QDir::Files | QDir::Hidden,
                     QDirIterator::Subdirectories);
  EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
  EXPECT_TRUE(Probe());
}

TEST_F(WebViewTest, ReachesNoLocalFile) {
  // The page's script asks for the file as it loads.
  ASSERT_TRUE(WaitFor([&] {
    return server.Requested(QStringLiteral("/report?file=blocked")) ||
           server.Requested(QStringLiteral("/report?file=reached"));
  }));
  EXPECT_TRUE(server.Requested(QStringLiteral("/report?file=blocked")));
  // A link to it leads nowhere: the page stays.
  Click(view->Widget(), CentreOf(kFileLink));
  ASSERT_TRUE(Probe());
  EXPECT_FALSE(Near(ShownAt(view->Widget(), CentreOf(kRed)), kBlueColour));
  EXPECT_TRUE(Near(ShownAt(view->Widget(), CentreOf(kRed)), kRedColour));
}

// As root the engine would end the whole program: the database window shows
// its plain view, and the program goes on.
class WebViewAsRootTest : public DesktopTest {};

TEST_F(WebViewAsRootTest, TheDatabaseWindowShowsItsPlainView) {
  if (geteuid() != 0) GTEST_SKIP() << "only as root";
  BuildFolder buildFolder;
  Env().programFolder = &buildFolder;
  Env().makeWebView = MakeWebView;
  DVDDatenbank::instance().Show();
  ASSERT_FALSE(WaitShown(DVDDatenbank::instance().Window()).isEmpty());
  auto* plain = qobject_cast<QLabel*>(DVDDatenbank::instance().c().Web->Widget());
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->text().contains(addresses::kPortalFilmDatabasePage));
  // Opened again, as the film library would.
  DVDDatenbank::instance().c().Beenden->click();
  DVDDatenbank::instance().Show();
  EXPECT_TRUE(qobject_cast<QLabel*>(DVDDatenbank::instance().c().Web->Widget()));
  EXPECT_TRUE(Settle());
}

}  // namespace
}  // namespace vvz::desktop
