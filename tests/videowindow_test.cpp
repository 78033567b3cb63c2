// The video window: its load, layout, picture formats, mouse handling and
// format detection.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>

#include "core/store/layout.h"
#include "core/store/registry.h"
#include "platform/twips.h"
#include "support/windowtest.h"

namespace vvz {
namespace {

QString Stored(const QString& name) { return GetRegString(HKEY_CURRENT_USER, reg::kSettings, name, QString()); }
void Store(const QString& name, const QString& text) { SaveRegString(HKEY_CURRENT_USER, reg::kSettings, name, text); }

// Twips as the window manager's pixels give them back.
double OnScreen(double twips) { return ToTwips(ToPixels(twips)); }

class VideoWindowTest : public WindowTest {
 protected:
  Form2& Video() { return Form2::instance(); }
  Form2::Controls& K() { return Form2::instance().c(); }
  QWidget* Window() { return Form2::instance().Window(); }
  double W() { return ToTwips(Window()->width()); }
  double H() { return ToTwips(Window()->height()); }
  QPointF Place() { return {ToTwips(Window()->x()), ToTwips(Window()->y())}; }
  double VideoTop() { return *Disc().Top(); }
  double VideoWidth() { return *Disc().Width(); }
  double VideoHeight() { return *Disc().Height(); }
  qint64 BackPicture() { return K().Back->Picture().cacheKey(); }

  // The video window as the panel's start shows it.
  void ShowVideo() { Video().Show(); }
  // A start of the whole program with a user name stored.
  void StartWithName() {
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
    StartProgram();
  }
  void SetWidth(double twips) { Window()->resize(ToPixels(twips), Window()->height()); }
};

TEST_F(VideoWindowTest, LoadRestoresThePlaceWhenEitherValueIsStored) {
  struct Case {
    const char* left;  // nullptr: not stored
    const char* top;
    QPointF place;
  };
  const Case cases[] = {
      {nullptr, nullptr, {1470, 645}},  // the designed place
      {"2880", nullptr, {2880, 0}},
      {nullptr, "1950", {0, 1950}},
      {"2880", "1950", {2880, 1950}},
      {"", "1950", {0, 1950}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.left ? c.left : "-") << " " << (c.top ? c.top : "-"));
    if (c.left) Store(reg::kFensterpositionLeft, c.left);
    if (c.top) Store(reg::kFensterpositionTop, c.top);
    ShowVideo();
    EXPECT_EQ(Place(), c.place);
    Forms::DestroyAll();
    DeleteRegValue(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft);
    DeleteRegValue(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop);
  }
}

TEST_F(VideoWindowTest, LoadTakesTheStoredWidthAndNeverLessThanTheMinimum) {
  struct Case {
    const char* stored;  // nullptr: not stored
    double width;
  };
  const Case cases[] = {{nullptr, 3000}, {"", 3000}, {"2000", 3000}, {"abc", 3000}, {"3000", 3000}, {"9825", 9825}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    if (c.stored) Store(reg::kFensterhoehe, c.stored);
    ShowVideo();
    EXPECT_EQ(W(), c.width);
    EXPECT_EQ(Stored(reg::kFensterhoehe), QString::number(c.width));
    EXPECT_EQ(VideoWidth(), c.width);
    EXPECT_EQ(K().Head2->width(), Window()->width());
    Forms::DestroyAll();
    DeleteRegValue(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterhoehe);
  }
}

// A stored width past the desktop, however large, gives a window that fits
// the desktop, and the layout writes that width back, so the next start
// begins from a number that fits.
TEST_F(VideoWindowTest, AStoredWidthPastTheDesktopIsBoundedAndWrittenBackBounded) {
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  const QString pastTheDesktop = QString::number(ToTwips(desktop.width() + 1));
  struct Case {
    const char* stored;
    const char* format;
  };
  const Case cases[] = {{"99999999", "4:3"}, {"99999999", "16:9"}, {"99999999", ""},
                        {"1e400", "2.35:1"}, {nullptr, "4:3"}};
  for (const auto& c : cases) {
    const QString stored = c.stored ? QString::fromUtf8(c.stored) : pastTheDesktop;
    SCOPED_TRACE(::testing::Message() << stored.toStdString() << " " << c.format);
    Store(reg::kFensterhoehe, stored == "1e400" ? QString(400, '9') : stored);
    Store(reg::kFormat, c.format);
    for (int start = 0; start < 2; ++start) {
      ShowVideo();
      EXPECT_LE(Window()->width(), desktop.width());
      EXPECT_LE(Window()->height(), desktop.height());
      EXPECT_GE(W(), 3000);
      EXPECT_EQ(Stored(reg::kFensterhoehe), QString::number(W()));
      EXPECT_EQ(VideoWidth(), W());
      Forms::DestroyAll();
    }
  }
}

// A stored place that no screen has, however far out, brings the window back
// to the nearest place where its title strip can be reached.
TEST_F(VideoWindowTest, StoredPlacesPastAnyScreenBringTheTitleStripBackOnTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* left;
    const char* top;
    bool right;  // the window comes back at the right edge, else at the left
    bool bottom;  // the strip comes back at the bottom edge, else at the top
  };
  const Case cases[] = {
      {"99999999999999999999", "99999999999999999999", true, true},
      {"-99999999999999999999", "-99999999999999999999", false, false},
      {"99999999", "-99999999", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.left << " " << c.top);
    Store(reg::kFensterpositionLeft, c.left);
    Store(reg::kFensterpositionTop, c.top);
    Store(reg::kFensterhoehe, c.left);
    Video().Load();
    EXPECT_GE(W(), 3000);
    const QRect strip(Window()->pos(), QSize(Window()->width(), ToPixels(255)));
    EXPECT_EQ(strip.x(), c.right ? area.right() + 1 - kReachablePixels : area.left() + kReachablePixels - strip.width());
    EXPECT_EQ(strip.y(), c.bottom ? area.bottom() + 1 - strip.height() : area.top());
    Forms::DestroyAll();
  }
}

TEST_F(VideoWindowTest, AfterTheFirstRunTheWindowKeepsItsDesignedHeightUntilAFormatIsApplied) {
  Store(reg::kFensterpositionLeft, "2880");
  Store(reg::kFensterpositionTop, "1950");
  Store(reg::kFensterhoehe, "9825");
  ShowVideo();
  EXPECT_EQ(Place(), QPointF(2880, 1950));
  EXPECT_EQ(W(), 9825);
  EXPECT_EQ(H(), 5955);
  EXPECT_EQ(Video().PictureFormat, "");
  EXPECT_TRUE(windowManager.IsTopmost(Window()));
  EXPECT_TRUE(K().Back->isVisible());
  EXPECT_FALSE(K().DVD1Host->isVisible());
}

TEST_F(VideoWindowTest, TheLoadLaysTheWindowOutBeforeItIsShown) {
  Store(reg::kFormat, "16:9");
  Video().Load();
  ASSERT_FALSE(Window()->isVisible());
  EXPECT_EQ(W(), 3000);
  EXPECT_EQ(H(), OnScreen(2013));
  EXPECT_EQ(VideoWidth(), 3000);
  EXPECT_EQ(VideoTop(), OnScreen(-32.727));
  EXPECT_EQ(Stored(reg::kFensterhoehe), "3000");
}

// The layout of each format, at load and after the user sizes the window.
TEST_F(VideoWindowTest, EachFormatSetsTheWindowHeightTheVideoTopAndTheVideoSize) {
  struct Case {
    const char* format;
    double width;
    double height;  // the table's height in twips, before the pixel grid
    double videoTop;
    std::int16_t height43;
    qint64 (*picture)(Form2::Controls&);
  };
  const Case cases[] = {
      // nearest(1687.5) + 325; 240 - 3000 x 500 / 5500 = -32.73
      {"16:9", 3000, 2013, -32.727, 2575, [](Form2::Controls& k) { return k.Back169->Picture().cacheKey(); }},
      // nearest(2272.5) + 325: the half goes up
      {"4:3", 3030, 2598, 240, 2598, [](Form2::Controls& k) { return k.Back43->Picture().cacheKey(); }},
      {"2.35:1", 9825, 4506, -1344.677, 7694, [](Form2::Controls& k) { return k.Back2351->Picture().cacheKey(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Store(reg::kFormat, c.format);
    Store(reg::kFensterhoehe, QString::number(c.width));
    for (const bool userSized : {false, true}) {
      SCOPED_TRACE(userSized ? "sized by the user" : "at load");
      if (!userSized) {
        ShowVideo();
      } else {
        // Wider, then back: the layout runs on the shown window, nested.
        SetWidth(c.width + 1500);
        EXPECT_NE(H(), OnScreen(c.height));
        SetWidth(c.width);
      }
      EXPECT_EQ(Video().PictureFormat, c.format);
      EXPECT_EQ(W(), c.width);
      EXPECT_EQ(H(), OnScreen(c.height));
      EXPECT_EQ(VideoTop(), OnScreen(c.videoTop));
      EXPECT_EQ(VideoWidth(), c.width);
      EXPECT_EQ(Video().Height43, c.height43);
      EXPECT_EQ(VideoHeight(), OnScreen(c.height43 - 355));
      EXPECT_EQ(K().Back->height(), ToPixels(H() - 355));
      EXPECT_EQ(K().Back->width(), Window()->width());
      EXPECT_EQ(BackPicture(), c.picture(K()));
      EXPECT_EQ(Stored(reg::kFensterhoehe), QString::number(c.width));
    }
    Forms::DestroyAll();
  }
}

TEST_F(VideoWindowTest, SizingBelowTheMinimumWidthGivesTheMinimum) {
  Store(reg::kFormat, "4:3");
  ShowVideo();
  SetWidth(9825);
  EXPECT_EQ(Stored(reg::kFensterhoehe), "9825");
  SetWidth(450);
  EXPECT_EQ(W(), 3000);
  EXPECT_EQ(H(), OnScreen(2575));
  EXPECT_EQ(Stored(reg::kFensterhoehe), "3000");
  // The grip that sizes the window sits in its bottom right corner.
  const QSizeGrip* grip = K().SizeGrip;
  ASSERT_NE(grip, nullptr);
  EXPECT_TRUE(grip->isVisible());
  EXPECT_EQ(grip->geometry().bottomRight(), Window()->rect().bottomRight());
}

TEST_F(VideoWindowTest, AHeightThatOverflowsSixteenBitsKeepsThePreviousHeight43) {
  Store(reg::kFormat, "4:3");
  Store(reg::kFensterhoehe, "9825");
  ShowVideo();
  ASSERT_EQ(Video().Height43, 7694);
  // 45000 x 3 / 4 + 325 = 34075 does not fit.
  SetWidth(45000);
  EXPECT_EQ(W(), 45000);
  EXPECT_EQ(Video().Height43, 7694);
  EXPECT_EQ(VideoHeight(), OnScreen(7694 - 355));
  EXPECT_EQ(VideoWidth(), 45000);
  EXPECT_EQ(H(), OnScreen(34075));
}

// A window manager that answers every height the layout sets with another.
class StubbornHeight : public QObject {
 public:
  explicit StubbornHeight(QWidget* window, int refused) : window_(window), refused_(refused) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize && window_->height() == refused_ && answers < 200) {
      ++answers;
      window_->resize(window_->width(), refused_ + 1);
    }
    return false;
  }
  int answers = 0;

 private:
  QWidget* window_;
  int refused_;
};

TEST_F(VideoWindowTest, TheLayoutDoesNotReEnterItselfWithoutEnd) {
  Store(reg::kFormat, "4:3");
  ShowVideo();
  SetWidth(6000);
  const int formatHeight = ToPixels(4825);  // nearest(4500) + 325
  ASSERT_EQ(Window()->height(), formatHeight);
  StubbornHeight windowManagerAnswers(Window(), formatHeight);
  Window()->resize(Window()->width(), formatHeight + 30);
  EXPECT_GT(windowManagerAnswers.answers, 0);
  EXPECT_LT(windowManagerAnswers.answers, 20);
}

TEST_F(VideoWindowTest, MaximisedTheVideoFillsTheWindowAndTheWidthIsNotStored) {
  Store(reg::kFormat, "16:9");
  ShowVideo();
  Video().HeadMouseDown();  // a drag whose end would store the place
  ASSERT_EQ(Stored(reg::kFensterpositionLeft), "1470");
  Store(reg::kFensterhoehe, "1234");
  Window()->setWindowState(Qt::WindowMaximized);
  ASSERT_TRUE(Video().IsMaximized());
  ASSERT_TRUE(QTest::qWaitFor([&] { return W() > 3000; }));
  EXPECT_EQ(VideoWidth(), W());
  EXPECT_EQ(VideoHeight(), H());
  EXPECT_EQ(K().Head2->width(), Window()->width());
  EXPECT_EQ(Stored(reg::kFensterhoehe), "1234");
  EXPECT_FALSE(K().SizeGrip->isVisible());

  // A format applied while maximised changes the picture and the video top,
  // never the window's height.
  const double height = H();
  QString format = QStringLiteral("2.35:1");
  Video().LoadFormat(format);
  EXPECT_EQ(H(), height);
  EXPECT_EQ(BackPicture(), K().Back2351->Picture().cacheKey());
  EXPECT_EQ(VideoTop(), OnScreen(240 - W() * 500 / 3100));
  // Maximising moved the window; that is no place to store.
  EXPECT_EQ(Stored(reg::kFensterpositionLeft), "1470");
  EXPECT_EQ(Stored(reg::kFensterpositionTop), "645");
}

TEST_F(VideoWindowTest, LoadFormatWithAnEmptyTextAppliesTheStoredFormat) {
  ShowVideo();
  ASSERT_EQ(Video().PictureFormat, "");
  const double designHeight = H();

  QString empty;
  Video().LoadFormat(empty);  // nothing stored: no format rule
  EXPECT_EQ(Video().PictureFormat, "");
  EXPECT_EQ(H(), designHeight);

  Store(reg::kFormat, "16:9");
  Video().LoadFormat(empty);
  EXPECT_EQ(Video().PictureFormat, "16:9");
  EXPECT_EQ(H(), OnScreen(2013));

  // An argument wins over the stored value, and is not stored.
  QString given = QStringLiteral("4:3");
  Video().LoadFormat(given);
  EXPECT_EQ(Video().PictureFormat, "4:3");
  EXPECT_EQ(H(), OnScreen(2575));
  EXPECT_EQ(VideoTop(), 240);
  EXPECT_EQ(Stored(reg::kFormat), "16:9");
}

TEST_F(VideoWindowTest, ThePanelsIndicatorCyclesTheFormats) {
  Store(reg::kFormat, "16:9");
  StartWithName();
  Form1::Controls& panel = Form1::instance().c();
  struct Step {
    const char* caption;
    Image* Form1::Controls::*picture;
    double height;
  };
  const Step steps[] = {
      {"4:3", &Form1::Controls::Format43, 2575},
      {"2.35:1", &Form1::Controls::Format2351, 1602},
      {"16:9", &Form1::Controls::Format169, 2013},
      {"4:3", &Form1::Controls::Format43, 2575},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.caption);
    panel.FormatBild->onClick();
    EXPECT_EQ(panel.BildFormat->Caption(), s.caption);
    EXPECT_EQ(panel.FormatBild->Picture().cacheKey(), (panel.*s.picture)->Picture().cacheKey());
    EXPECT_EQ(Video().PictureFormat, s.caption);
    EXPECT_EQ(H(), OnScreen(s.height));
  }
  // The cycle stores nothing.
  EXPECT_EQ(Stored(reg::kFormat), "16:9");
}

TEST_F(VideoWindowTest, AnIndicatorWithoutFormatStaysAndAppliesTheStoredFormatAgain) {
  StartWithName();
  Form1::Controls& panel = Form1::instance().c();
  ASSERT_EQ(panel.BildFormat->Caption(), "");
  const qint64 indicator = panel.FormatBild->Picture().cacheKey();
  const double designHeight = H();

  panel.FormatBild->onClick();
  EXPECT_EQ(panel.BildFormat->Caption(), "");
  EXPECT_EQ(panel.FormatBild->Picture().cacheKey(), indicator);
  EXPECT_EQ(H(), designHeight);

  Store(reg::kFormat, "16:9");
  panel.FormatBild->onClick();
  EXPECT_EQ(panel.BildFormat->Caption(), "");
  EXPECT_EQ(Video().PictureFormat, "16:9");
  EXPECT_EQ(H(), OnScreen(2013));
}

TEST_F(VideoWindowTest, TheSizeTimerDetectsTheDiscsFormatForTheNextLayout) {
  Store(reg::kFormat, "2.35:1");
  Store(reg::kFensterhoehe, "6000");
  ShowVideo();
  const double cinemaHeight = H();
  ASSERT_EQ(cinemaHeight, OnScreen(nearbyint(6000 / 2.35) + 325));

  // A 16:9 disc: the format and the idle picture change, the geometry waits.
  // The engine's window is told the picture's shape at once.
  EXPECT_FALSE(K().DVD1Host->property(DvdPlayer::kPictureShapeProperty).isValid());
  Disc().Insert(FilmDisc());
  ASSERT_TRUE(Disc().Play());
  K().Size->SetEnabled(true);
  K().Size->Tick();
  EXPECT_EQ(Video().PictureFormat, "16:9");
  EXPECT_EQ(BackPicture(), K().Back169->Picture().cacheKey());
  EXPECT_EQ(K().DVD1Host->property(DvdPlayer::kPictureShapeProperty).toDouble(), 16.0 / 9.0);
  EXPECT_EQ(H(), cinemaHeight);
  SetWidth(6015);
  EXPECT_EQ(H(), OnScreen(nearbyint(6015 * 9 / 16.0) + 325));

  // A 4:3 disc.
  Disc().Insert(PlainDisc());
  ASSERT_TRUE(Disc().Play());
  K().Size->Tick();
  EXPECT_EQ(Video().PictureFormat, "4:3");
  EXPECT_EQ(BackPicture(), K().Back43->Picture().cacheKey());
  EXPECT_EQ(K().DVD1Host->property(DvdPlayer::kPictureShapeProperty).toDouble(), 4.0 / 3.0);
}

TEST_F(VideoWindowTest, WithoutAnAnswerTheSizeTimerEndsWithFourToThree) {
  Store(reg::kFormat, "16:9");
  ShowVideo();
  // After Stop the player cannot answer the aspect query.
  Disc().Insert(FilmDisc());
  ASSERT_TRUE(Disc().Play());
  ASSERT_TRUE(Disc().Stop());
  K().Size->SetEnabled(true);
  K().Size->Tick();
  EXPECT_EQ(Video().PictureFormat, "4:3");
  EXPECT_EQ(BackPicture(), K().Back43->Picture().cacheKey());
  // The next size change lays the window out as 4:3.
  SetWidth(4500);
  EXPECT_EQ(H(), OnScreen(3375 + 325));

  // A ratio that is neither leaves the format alone.
  SimDiscDescription wide = FilmDisc();
  wide.titles[0].aspectWidth = 2;
  wide.titles[0].aspectHeight = 1;
  Disc().Insert(wide);
  ASSERT_TRUE(Disc().Play());
  QString cinema = QStringLiteral("2.35:1");
  Video().LoadFormat(cinema);
  K().Size->Tick();
  EXPECT_EQ(Video().PictureFormat, "2.35:1");
}

TEST_F(VideoWindowTest, DragsFromTheStripThePictureAndTheSurfaceMoveTheWindowAndStoreItsPlace) {
  ShowVideo();
  QWidget* spots[] = {K().Head2, K().Head, K().Back, Window()};
  for (QWidget* spot : spots) {
    SCOPED_TRACE(spot->metaObject()->className());
    Window()->move(150, 300);
    DeleteRegValue(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionLeft);
    DeleteRegValue(HKEY_CURRENT_USER, reg::kSettings, reg::kFensterpositionTop);
    const QPoint at = spot == Window() ? QPoint(5, Window()->height() - 3) : QPoint(2, 2);
    const QPoint grab = spot->mapToGlobal(at);
    auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
      QMouseEvent event(type, spot->mapFromGlobal(QPointF(global)), QPointF(global), button, held, Qt::NoModifier);
      QCoreApplication::sendEvent(spot, &event);
    };
    // A press alone stores the place where the window is and moves nothing.
    send(QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(Stored(reg::kFensterpositionLeft), "2250");
    EXPECT_EQ(Stored(reg::kFensterpositionTop), "4500");
    send(QEvent::MouseMove, grab + QPoint(50, -100), Qt::NoButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, grab + QPoint(50, -100), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(Window()->pos(), QPoint(200, 200));
    EXPECT_EQ(Stored(reg::kFensterpositionLeft), "3000");
    EXPECT_EQ(Stored(reg::kFensterpositionTop), "3000");
  }
  EXPECT_TRUE(windowManager.moves.empty());

  // A move that no drag made is not stored.
  Window()->move(20, 40);
  EXPECT_EQ(Stored(reg::kFensterpositionLeft), "3000");
  EXPECT_EQ(Stored(reg::kFensterpositionTop), "3000");
}

TEST_F(VideoWindowTest, AClickOnTheWindowsSurfaceStoresThePlace) {
  ShowVideo();
  Window()->move(40, 60);
  Video().Form_Click();
  EXPECT_EQ(Stored(reg::kFensterpositionLeft), "600");
  EXPECT_EQ(Stored(reg::kFensterpositionTop), "900");
  EXPECT_TRUE(windowManager.moves.empty());
}

TEST_F(VideoWindowTest, ADoubleClickShowsOrHidesThePanel) {
  StartWithName();
  Form1& panel = Form1::instance();
  ASSERT_TRUE(panel.Visible());
  QTest::mouseDClick(K().Head2, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_FALSE(panel.Visible());
  QTest::mouseDClick(K().Head, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(panel.Visible());
  Video().Form_DblClick();
  EXPECT_FALSE(panel.Visible());
  EXPECT_TRUE(panel.IsLoaded());
  // The idle picture has no double-click of its own.
  QTest::mouseDClick(K().Back, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_FALSE(panel.Visible());
}

}  // namespace
}  // namespace vvz
