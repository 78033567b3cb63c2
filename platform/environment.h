#pragma once
// The services of the platform that this process uses. main() installs the
// real ones; tests and benchmarks install fakes of those they need. Everything
// is used from the UI thread only.
//
// Any member but makeDvdPlayer may be missing (a null pointer, an empty
// function), and every use checks first: a step that needs a missing service
// fails and is skipped, as a failing command is (core/steps.h); a question
// that cannot be put is not asked. makeDvdPlayer is installed before the video
// window first loads.

#include <functional>
#include <memory>

#include "platform/dvdplayer.h"
#include "platform/registrystore.h"
#include "platform/services.h"
#include "platform/webview.h"

namespace vvz {

struct Environment {
  RegistryStore* hkcu = nullptr;  // HKEY_CURRENT_USER
  MessageBoxes* messageBoxes = nullptr;
  Shell* shell = nullptr;
  Clock* clock = nullptr;
  WindowManager* windowManager = nullptr;
  ProgramFolder* programFolder = nullptr;
  // Makes the DVD component that the video window hosts.
  std::function<std::unique_ptr<DvdPlayer>()> makeDvdPlayer;
  // Makes the embedded web browser inside a window; when empty, windows get
  // the plain view that shows no pages.
  std::function<std::unique_ptr<WebView>(QWidget* parent)> makeWebView;
  // Whether another instance of the program already runs.
  std::function<bool()> previousInstance;
};

Environment& Env();

}  // namespace vvz
