// The web view on Qt WebEngine. The page follows its links by itself; it
// opens no new windows (the view makes none unless asked), downloads
// nothing and reaches no local files.

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <type_traits>

#include "platform/webview.h"

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

// The engine draws through an OpenGL context shared with the application's
// windows. A program linked with the engine makes it before its application
// object; made there it would cost every run, also those that never show a
// page, so the plugin makes it when the first view is made.
void ShareOpenGLContexts() {
  if (qt_gl_global_share_context()) return;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  auto* context = new QOpenGLContext(QCoreApplication::instance());
  context->create();
  qt_gl_set_global_share_context(context);
}

// The engine already keeps a web page from opening local files; this page
// refuses them itself as well, and the program's own resources.
class Page final : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
    return !url.isLocalFile() && url.scheme() != QLatin1String("qrc");
  }
};

}  // namespace

extern "C" Q_DECL_EXPORT QWidget* vvz_make_web_view(QWidget* parent) {
  ShareOpenGLContexts();
  auto* view = new QWebEngineView(parent);
  view->setPage(new Page(QWebEngineProfile::defaultProfile(), view));
  QObject::connect(view->page()->profile(), &QWebEngineProfile::downloadRequested, view,
                   [](QWebEngineDownloadRequest* download) { download->cancel(); });
  return view;
}

extern "C" Q_DECL_EXPORT void vvz_web_view_navigate(QWidget* view, const QString& address) {
  if (auto* browser = qobject_cast<QWebEngineView*>(view)) browser->load(QUrl(address));
}

static_assert(std::is_same_v<decltype(&vvz_make_web_view), vvz::MakeWebViewFunction>);
static_assert(std::is_same_v<decltype(&vvz_web_view_navigate), vvz::NavigateWebViewFunction>);
