// The online database window: the portal's film database in a browser, a
// button to the portal's homepage, and Beenden, which gives the panel and the
// video window their topmost state back.

#include "library/dvddatenbank.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QUrl>

#include "core/addresses.h"
#include "core/windoworder/windoworder.h"
#include "platform/forms/controls.h"
#include "platform/twips.h"
#include "platform/webview.h"
#include "support/filmtest.h"

namespace vvz {
namespace {

// A browser that records where it was sent.
class FakeWebView final : public WebView {
 public:
  // The view's widget is a plain child of parent, and each Navigate only appends its address to
  // the test's vector, which must outlive the view.
  FakeWebView(QWidget* parent, std::vector<QString>* navigations)
      : widget_(new QWidget(parent)), navigations_(navigations) {}
  // QPointer turns null if the parent has already destroyed the widget, so this delete then does
  // nothing instead of deleting twice.
  ~FakeWebView() override { delete widget_; }
  QWidget* Widget() override { return widget_; }
  void Navigate(const QString& address) override { navigations_->push_back(address); }

 private:
  QPointer<QWidget> widget_;
  std::vector<QString>* navigations_;
};

class DVDDatenbankTest : public FilmTest {
 protected:
  void SetUp() override {
    FilmTest::SetUp();
    // Every load calls this factory, so viewsMade counts how many views were built and navigations
    // collects where each one was sent.
    Env().makeWebView = [this](QWidget* parent) {
      ++viewsMade;
      return std::make_unique<FakeWebView>(parent, &navigations);
    };
  }

  // As the film library opens it: the panel and the video window have given
  // up their topmost state.
  void Open() {
    // The calls are cleared after the windows leave the top, so a test sees only what the database
    // window causes.
    StartWith();
    WindowNotOnTop(Panel().Window());
    WindowNotOnTop(Video().Window());
    windowManager.calls.clear();
    Datenbank().Show();
  }
  DVDDatenbank& Datenbank() { return DVDDatenbank::instance(); }
  DVDDatenbank::Controls& D() { return DVDDatenbank::instance().c(); }

  std::vector<QString> navigations;
  int viewsMade = 0;
};

// Converts each twips field on its own, as the layout checks expect.
QRect Pixels(QRect twips) {
  return QRect(ToPixels(twips.x()), ToPixels(twips.y()), ToPixels(twips.width()), ToPixels(twips.height()));
}

TEST_F(DVDDatenbankTest, LayoutWithoutTitleBarAndNotTopmost) {
  Open();
  FormWindow* window = Datenbank().Window();
  ASSERT_TRUE(Datenbank().Visible());
  EXPECT_EQ(window->size(), QSize(729, 569));
  EXPECT_EQ(window->windowTitle(), "");
  const Qt::WindowFlags flags = window->windowFlags();
  // A tool window with a customized frame and neither title nor close hint; it is not frameless,
  // so it keeps a border.
  EXPECT_TRUE(flags.testFlag(Qt::Tool));
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));

  EXPECT_EQ(D().LOGO->Picture().size(), QSize(729, 196));
  struct Place {
    QWidget* control;
    QRect twips;
  };
  const Place places[] = {
      {D().LOGO, {0, 0, 10935, 2940}},
      {D().Beenden, {120, 2280, 1335, 495}},
      {D().VisitDVDOrvanoHomepage, {1440, 2280, 2175, 495}},
      {D().Web->Widget(), {0, 2880, 10935, 5655}},
  };
  for (const auto& p : places) {
    EXPECT_EQ(p.control->geometry(), Pixels(p.twips)) << p.control->metaObject()->className();
  }
  EXPECT_EQ(D().Beenden->text(), "Beenden");
  EXPECT_EQ(D().VisitDVDOrvanoHomepage->text(), "DVD Orvano Homepage im Browser öffnen");
  // The buttons and the browser lie above the logo.
  EXPECT_EQ(window->childAt(Pixels({120, 2280, 1335, 495}).center()), D().Beenden);
  EXPECT_EQ(window->childAt(Pixels({1440, 2280, 2175, 495}).center()), D().VisitDVDOrvanoHomepage);
  // Row 194 lies inside the 196-row logo picture and inside the browser area that starts at 2880
  // twips, so the browser must be stacked above the logo.
  EXPECT_EQ(window->childAt(QPoint(400, 194)), D().Web->Widget());
  EXPECT_EQ(window->childAt(QPoint(400, 100)), D().LOGO);

  // Showing makes no window-manager call, so the window is not made topmost.
  EXPECT_TRUE(windowManager.calls.empty());
  // It has no close box; a close from the window manager leaves it open.
  window->close();
  EXPECT_TRUE(Datenbank().Visible());
}

TEST_F(DVDDatenbankTest, EveryLoadNavigatesToTheFilmDatabasePage) {
  Open();
  EXPECT_EQ(navigations, std::vector<QString>{addresses::kPortalFilmDatabasePage});
  EXPECT_EQ(Datenbank().DatenbankURL(), addresses::kPortalFilmDatabasePage);
  // StrictMode parsing rejects a malformed address, so the scheme, path and host checks run on a
  // valid URL.
  const QUrl page(addresses::kPortalFilmDatabasePage, QUrl::StrictMode);
  const QUrl home(addresses::kPortalHomepage, QUrl::StrictMode);
  EXPECT_EQ(page.scheme(), "https");
  EXPECT_EQ(page.path(), "/dvdfilme.shtml");
  EXPECT_EQ(page.host(), home.host());

  D().Beenden->click();
  // Beenden unloads, so this Show builds a second view, which navigates to the same page again.
  Datenbank().Show();
  EXPECT_EQ(viewsMade, 2);
  EXPECT_EQ(navigations,
            (std::vector<QString>{addresses::kPortalFilmDatabasePage, addresses::kPortalFilmDatabasePage}));
}

TEST_F(DVDDatenbankTest, TheHomepageButtonOpensTheHomepageAtEveryClickAndTheWindowStays) {
  Open();
  D().VisitDVDOrvanoHomepage->click();
  // The shell open now fails, but no message box is shown and every click still reaches the shell.
  shell.result = false;  // no default browser: nothing is reported
  D().VisitDVDOrvanoHomepage->click();
  D().VisitDVDOrvanoHomepage->click();
  EXPECT_EQ(shell.opened, std::vector<QString>(3, addresses::kPortalHomepage));
  EXPECT_TRUE(messageBoxes.shown.empty());
  EXPECT_TRUE(Datenbank().Visible());
  // The homepage goes to the outside browser; the embedded view keeps its single navigation.
  EXPECT_EQ(navigations.size(), 1u);
  EXPECT_TRUE(windowManager.calls.empty());
}

TEST_F(DVDDatenbankTest, BeendenMakesPanelAndVideoWindowTopmostAgainAndUnloads) {
  Open();
  QWidget* window = Datenbank().Window();
  D().Beenden->click();
  // Beenden makes two calls, the panel first and then the video window.
  ASSERT_EQ(windowManager.calls.size(), 2u);
  EXPECT_EQ(windowManager.calls[0].window, Panel().Window());
  EXPECT_EQ(windowManager.calls[1].window, Video().Window());
  EXPECT_TRUE(windowManager.IsTopmost(Panel().Window()));
  EXPECT_TRUE(windowManager.IsTopmost(Video().Window()));
  EXPECT_TRUE(windowManager.CallsFor(window).empty());
  EXPECT_FALSE(Datenbank().IsLoaded());
  EXPECT_TRUE(Panel().Visible());
  EXPECT_TRUE(Video().Visible());
}

TEST_F(DVDDatenbankTest, BeendenGoesOnPastAFailingWindowManager) {
  Open();
  // Each window-manager call now fails with this text.
  windowManager.failure = QStringLiteral("Zugriff verweigert");
  D().Beenden->click();
  // The helper reports each failure itself; the window closes all the same.
  ASSERT_EQ(messageBoxes.shown.size(), 2u);
  EXPECT_EQ(messageBoxes.Last().text, "Zugriff verweigert");
  EXPECT_EQ(windowManager.calls.size(), 2u);
  EXPECT_FALSE(Datenbank().IsLoaded());
}

// ---- Without a browser ----

class PlainViewTest : public DVDDatenbankTest {};

TEST_F(PlainViewTest, WithoutABrowserTheWindowNamesThePageItCannotShow) {
  // With an empty factory, the window falls back to a label in the browser's place.
  Env().makeWebView = {};
  Open();
  auto* label = qobject_cast<QLabel*>(D().Web->Widget());
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->geometry(), Pixels({0, 2880, 10935, 5655}));
  EXPECT_TRUE(label->text().contains(addresses::kPortalFilmDatabasePage));
  D().Beenden->click();
  EXPECT_FALSE(Datenbank().IsLoaded());
}

TEST_F(PlainViewTest, AMissingOrBrokenPluginGivesThePlainView) {
  // The real factory loads the plugin from the program folder; an empty folder and a file that is
  // no library both give the label, and each pass unloads and restores the folder.
  Env().makeWebView = MakeWebView;
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "not a library" : "no plugin");
    FakeProgramFolder folder;
    if (broken) {
      QFile file(folder.dir.filePath(QString::fromLatin1(kWebViewPluginFile)));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("not a shared object");
    }
    Env().programFolder = &folder;
    Open();
    auto* label = qobject_cast<QLabel*>(D().Web->Widget());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(addresses::kPortalFilmDatabasePage));
    Forms::DestroyAll();
    Env().programFolder = &programFolder;
  }
}

}  // namespace
}  // namespace vvz
