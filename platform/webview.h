#pragma once
// The embedded web browser. Its engine is large, so the program does not link
// it: a plugin in the program's folder brings it, loaded when a window first
// asks for a browser. Without the plugin, without the engine the plugin
// needs, or where the engine cannot start, the window gets a plain view that
// names the page it cannot show.

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace vvz {

class WebView {
 public:
  virtual ~WebView() = default;
  // The view to place: a child of the parent it was made for. Whichever goes
  // first, the parent or this object, takes the view with it.
  virtual QWidget* Widget() = 0;
  // Starts loading the address; the view follows links by itself.
  virtual void Navigate(const QString& address) = 0;
};

// The plugin's file and the plain C functions it exports: the first makes a
// browser as a child of the parent and returns it (null when it cannot), the
// second starts loading an address in a browser that the first made. The
// plugin holds only the browser's code, none of the program's: a class of
// the program built into it would be a second copy beside the program's.
inline constexpr char kWebViewPluginFile[] = "vevizevi_webengine.so";
inline constexpr char kWebViewPluginFactory[] = "vvz_make_web_view";
inline constexpr char kWebViewPluginNavigate[] = "vvz_web_view_navigate";
using MakeWebViewFunction = QWidget* (*)(QWidget* parent);
using NavigateWebViewFunction = void (*)(QWidget* view, const QString& address);

// The engine is Chromium's. Where it cannot start it ends the whole process
// rather than fail: run as root, and without its sandbox, which needs user
// namespaces. The browser shows pages from anywhere, so it never runs as
// root, not even with the sandbox turned off; an ordinary user who turned
// the sandbox off (QTWEBENGINE_DISABLE_SANDBOX, or --no-sandbox in
// QTWEBENGINE_CHROMIUM_FLAGS) gets the browser without it.
struct WebEngineHost {
  bool root = false;  // the real or the effective user is root
  bool sandboxTurnedOff = false;
  bool userNamespaces = false;  // a new user namespace with its own PID and network namespaces can be made
};
WebEngineHost ThisWebEngineHost();
// Why the engine cannot start on the host, in words for the log; nothing
// when it can.
std::optional<QString> WebEngineObstacle(const WebEngineHost& host);

// A browser from the plugin in the program's folder (Env().programFolder),
// or the plain view when it cannot be loaded or the engine cannot start
// here. The plugin stays loaded.
std::unique_ptr<WebView> MakeWebView(QWidget* parent);
// The view without a browser.
std::unique_ptr<WebView> MakePlainWebView(QWidget* parent);

}  // namespace vvz
