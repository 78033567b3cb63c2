#include "platform/webview.h"

#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QPointer>
#include <cstdio>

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

// The plugin's factory, loaded once per folder; null when it cannot be.
MakeWebViewFunction PluginFactory(const QString& folder) {
  static QString triedFolder;
  static MakeWebViewFunction factory = nullptr;
  if (folder == triedFolder) return factory;
  triedFolder = folder;
  factory = nullptr;
  // The library stays loaded after the QLibrary goes: the engine keeps
  // threads and a helper process running.
  QLibrary library(QDir(folder).filePath(QString::fromLatin1(kWebViewPluginFile)));
  if (library.load()) factory = reinterpret_cast<MakeWebViewFunction>(library.resolve(kWebViewPluginFactory));
  if (!factory) {
    std::fprintf(stderr, "vevizevi: no web browser, pages are not shown: %s\n", qPrintable(library.errorString()));
  }
  return factory;
}

}  // namespace

std::unique_ptr<WebView> MakePlainWebView(QWidget* parent) { return std::make_unique<PlainWebView>(parent); }

std::unique_ptr<WebView> MakeWebView(QWidget* parent) {
  if (ProgramFolder* folder = Env().programFolder) {
    if (MakeWebViewFunction make = PluginFactory(folder->Path())) {
      if (WebView* view = make(parent)) return std::unique_ptr<WebView>(view);
    }
  }
  return MakePlainWebView(parent);
}

}  // namespace vvz
