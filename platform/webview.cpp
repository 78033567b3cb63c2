/*
 * Chooses the browser a window gets. MakeWebView uses the plugin's view only when the program
 * folder's plugin exports both functions and the host shows no obstacle; otherwise the window gets
 * a label that names the address. Plugin caches its result per folder, failures included, and the
 * obstacle is probed once per run by forking a child to test user namespaces. Both view classes
 * hold their widget through QPointer, so deleting one after its parent has already taken the
 * widget deletes nothing.
 */
#include "platform/webview.h"

#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QPointer>
#include <cerrno>
#include <cstdio>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/environment.h"

namespace vvz {
namespace {

class PlainWebView final : public WebView {
 public:
  explicit PlainWebView(QWidget* parent) : label_(new QLabel(parent)) {
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    label_->setAutoFillBackground(true);
    label_->setBackgroundRole(QPalette::Base);
  }
  ~PlainWebView() override { delete label_; }

  QWidget* Widget() override { return label_; }
  void Navigate(const QString& address) override {
    label_->setText(QStringLiteral("Die Seite kann hier nicht angezeigt werden:\n") + address);
  }

 private:
  QPointer<QLabel> label_;
};

// A browser from the plugin, which makes the view and loads its pages.
class PluginWebView final : public WebView {
 public:
  PluginWebView(QWidget* view, NavigateWebViewFunction navigate) : view_(view), navigate_(navigate) {}
  ~PluginWebView() override { delete view_; }

  QWidget* Widget() override { return view_; }
  void Navigate(const QString& address) override {
    // view_ turns null once the parent has deleted the browser, so nothing is loaded after that.
    if (view_) navigate_(view_, address);
  }

 private:
  QPointer<QWidget> view_;
  NavigateWebViewFunction navigate_;
};

struct PluginFunctions {
  MakeWebViewFunction make = nullptr;
  NavigateWebViewFunction navigate = nullptr;
};

// The plugin's functions, loaded once per folder; null when they cannot be.
const PluginFunctions& Plugin(const QString& folder) {
  static QString triedFolder;
  static PluginFunctions functions;
  // A repeat call for the same folder returns the cached outcome, a failed load included, without
  // trying the library again.
  if (folder == triedFolder) return functions;
  triedFolder = folder;
  functions = {};
  // The library stays loaded after the QLibrary goes: the engine keeps
  // threads and a helper process running.
  QLibrary library(QDir(folder).filePath(QString::fromLatin1(kWebViewPluginFile)));
  if (library.load()) {
    functions.make = reinterpret_cast<MakeWebViewFunction>(library.resolve(kWebViewPluginFactory));
    functions.navigate = reinterpret_cast<NavigateWebViewFunction>(library.resolve(kWebViewPluginNavigate));
  }
  // A plugin that lacks either function is treated as no plugin, so the pair is never half set.
  if (!functions.make || !functions.navigate) {
    functions = {};
    std::fprintf(stderr, "vevizevi: no web browser, pages are not shown: %s\n", qPrintable(library.errorString()));
  }
  return functions;
}

bool UserNamespacesWork() {
  // Tried in a child, which ends at once: the namespaces are the child's.
  const pid_t child = fork();
  if (child < 0) return false;
  // The child exits 0 only if it could enter new user, PID and network namespaces in one call.
  if (child == 0) _exit(unshare(CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET) == 0 ? 0 : 1);
  int status = 0;
  // A wait interrupted by a signal is retried; any other failure counts as no namespaces.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

WebEngineHost ThisWebEngineHost() {
  WebEngineHost host;
  host.root = getuid() == 0 || geteuid() == 0;
  const QByteArray disable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  // Any non-empty value but "0" turns the sandbox off; the flags are split at single spaces, so
  // only an exact "--no-sandbox" token counts.
  host.sandboxTurnedOff = (!disable.isEmpty() && disable != "0") ||
                          qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ').contains("--no-sandbox");
  host.userNamespaces = UserNamespacesWork();
  return host;
}

std::optional<QString> WebEngineObstacle(const WebEngineHost& host) {
  // Root is refused before the sandbox is looked at, so turning the sandbox off does not help
  // there.
  if (host.root) return QStringLiteral("the browser does not run as root");
  if (!host.sandboxTurnedOff && !host.userNamespaces) {
    return QStringLiteral("the browser's sandbox cannot start (no user namespaces)");
  }
  return std::nullopt;
}

std::unique_ptr<WebView> MakePlainWebView(QWidget* parent) { return std::make_unique<PlainWebView>(parent); }

std::unique_ptr<WebView> MakeWebView(QWidget* parent) {
  ProgramFolder* folder = Env().programFolder;
  const PluginFunctions plugin = folder ? Plugin(folder->Path()) : PluginFunctions{};
  if (!plugin.make) return MakePlainWebView(parent);
  // Asked once a run, and said once.
  static const std::optional<QString> obstacle = WebEngineObstacle(ThisWebEngineHost());
  if (obstacle) {
    static const bool told = std::fprintf(stderr, "vevizevi: pages are not shown: %s\n", qPrintable(*obstacle)) >= 0;
    Q_UNUSED(told);
    return MakePlainWebView(parent);
  }
  if (QWidget* view = plugin.make(parent)) return std::make_unique<PluginWebView>(view, plugin.navigate);
  return MakePlainWebView(parent);
}

}  // namespace vvz
