#pragma once
// The embedded web browser. Its engine is large, so the program does not link
// it: a plugin in the program's folder brings it, loaded when a window first
// asks for a browser. Without the plugin, or without the engine the plugin
// needs, the window gets a plain view that names the page it cannot show.

#include <QString>
#include <memory>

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

// The plugin's file and the plain C function it exports, which returns a new
// view owned by the caller.
inline constexpr char kWebViewPluginFile[] = "vevizevi_webengine.so";
inline constexpr char kWebViewPluginFactory[] = "vvz_make_web_view";
using MakeWebViewFunction = WebView* (*)(QWidget* parent);

// A browser from the plugin in the program's folder (Env().programFolder),
// or the plain view when it cannot be loaded. The plugin stays loaded.
std::unique_ptr<WebView> MakeWebView(QWidget* parent);
// The view without a browser.
std::unique_ptr<WebView> MakePlainWebView(QWidget* parent);

}  // namespace vvz
