// The dialogs on the real desktop: minimised by the window manager and
// brought back by their launchers, centred with their frame, their list
// boxes clicked with real input, tool tips of the panel while a dialog is
// active, and pictures of the frames.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTimer>
#include <QToolTip>

#include "core/dialogs/chapter.h"
#include "core/dialogs/languageopt.h"
#include "core/dialogs/timejump.h"
#include "core/player/form1.h"
#include "core/player/form2.h"
#include "core/store/layout.h"
#include "core/store/registry.h"
#include "designs/optionen.h"
#include "designs/wellcome.h"
#include "desktop/desktop.h"
#include "library/dvdanpassung.h"
#include "library/filme.h"
#include "platform/forms/controls.h"
#include "platform/qtservices.h"

// Xlib last: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace vvz::desktop {
namespace {

Display* X() {
  static Display* display = XOpenDisplay(nullptr);
  return display;
}

Window XWindowOf(const QWidget* window) { return static_cast<Window>(window->internalWinId()); }

// Asks the window manager to minimise the window, as a taskbar or the
// window's menu does (ICCCM's WM_CHANGE_STATE).
void Minimise(const QWidget* window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = XWindowOf(window);
  event.xclient.message_type = XInternAtom(X(), "WM_CHANGE_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = IconicState;
  XSendEvent(X(), DefaultRootWindow(X()), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(X());
}

// The actions the window manager offers on the window (_NET_WM_ALLOWED_ACTIONS).
QStringList AllowedActions(const QWidget* window) {
  const Atom property = XInternAtom(X(), "_NET_WM_ALLOWED_ACTIONS", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  QStringList names;
  if (XGetWindowProperty(X(), XWindowOf(window), property, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(X(), atoms[i]);
      if (name) names << QString::fromLatin1(name);
      if (name) XFree(name);
    }
  }
  if (data) XFree(data);
  return names;
}

// The window manager offers the window neither minimise nor maximise; its
// title bar shows their buttons only where it offers them.
void ExpectNoMinimiseOrMaximise(const QWidget* window) {
  QStringList actions;
  ASSERT_TRUE(WaitFor([&] {
    actions = AllowedActions(window);
    return actions.contains(QStringLiteral("_NET_WM_ACTION_MOVE"));
  })) << "the window manager never told its actions";
  for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                             "_NET_WM_ACTION_FULLSCREEN"}) {
    EXPECT_FALSE(actions.contains(QString::fromLatin1(action))) << action << " in " << actions.join(' ').toStdString();
  }
}

void Key(KeySym symbol, bool down) {
  XTestFakeKeyEvent(X(), XKeysymToKeycode(X(), symbol), down ? True : False, CurrentTime);
  XFlush(X());
}

// Types lower-case letters and blanks on the real keyboard.
void Type(const char* text) {
  for (const char* c = text; *c; ++c) {
    const KeySym symbol = *c == ' ' ? XK_space : XStringToKeysym(std::string(1, *c).c_str());
    Key(symbol, true);
    Key(symbol, false);
  }
}

bool Active(const QWidget* window) { return window && QApplication::activeWindow() == window; }

QPoint CentreOfRow(const QListWidget* list, int row) { return list->visualItemRect(list->item(row)).center(); }

class DialogsDesktopTest : public DesktopTest {
 public:
  static inline const QString kFilmId = QStringLiteral("4711000000000001");

  void StartWithName() {
    SaveRegString(HKEY_CURRENT_USER, reg::kUserInformation, reg::kName, QStringLiteral("Anna Muster"));
    StartProgram();
    ASSERT_FALSE(WaitShown(Form1::instance().Window()).isEmpty());
  }
  // A first start: no user name yet.
  void StartFirstRun() { StartProgram(); }
  void NextSecond() {
    Disc().Advance(1000);
    Disc().DeliverEvents();
  }
  // A known film plays.
  void PlayFilm() {
    SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(kFilmId), reg::kFilmTitle, QStringLiteral("Der Film"));
    StartWithName();
    Disc().Insert(FilmDisc(kFilmId));
    Form1::instance().PlayDVD();
    NextSecond();
    Disc().ClearCalls();
  }
  // A new disc: its start check opens the new-disc dialog, at every Play.
  void PlayNewDisc() {
    StartWithName();
    Disc().Insert(FilmDisc(kFilmId));
    PlayAgain();
  }
  void PlayAgain() {
    Form1::instance().PlayDVD();
    NextSecond();
  }
  // Waits until the form's window is shown, active and centred with its
  // frame on the screen.
  QRect WaitOpen(Form& form) {
    QWidget* window = form.Window();
    const QRect frame = WaitShown(window);
    EXPECT_FALSE(frame.isEmpty());
    EXPECT_TRUE(WaitFor([window] { return Active(window); }));
    return frame;
  }
};

// ---- Minimised and recalled ----

struct DialogCase {
  const char* caption;
  std::function<Form&()> form;
  std::function<void(DialogsDesktopTest&)> start;  // the program's state
  std::function<void(DialogsDesktopTest&)> open;   // the launcher
};

class MinimisedDialogTest : public DialogsDesktopTest, public ::testing::WithParamInterface<DialogCase> {
 protected:
  // The case's dialog opened by its launcher, shown and active; null when it
  // did not load.
  QWidget* OpenDialog() {
    const DialogCase& c = GetParam();
    c.start(*this);
    if (c.open) c.open(*this);
    Form& form = c.form();
    if (!form.IsLoaded()) return nullptr;
    EXPECT_EQ(form.Window()->windowTitle(), QString::fromUtf8(c.caption));
    WaitOpen(form);
    return form.Window();
  }
};

TEST_P(MinimisedDialogTest, ItOffersNoMinimiseOrMaximiseComesBackWhenMinimisedAndItsLauncherBringsItForward) {
  const DialogCase& c = GetParam();
  QWidget* window = OpenDialog();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Settle());
  Screenshot(QStringLiteral("titlebar-") + QString::fromUtf8(c.caption));

  // What the window manager offers: a close button at most.
  ExpectNoMinimiseOrMaximise(window);

  // Asked to minimise all the same (by a taskbar, say), it stays or comes back.
  Minimise(window);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(WaitFor([window] { return Viewable(window) && !window->isMinimized(); }));

  // Its launcher brings it forward.
  if (c.open) {
    c.open(*this);
    EXPECT_TRUE(WaitFor([window] { return Active(window); }));
    EXPECT_EQ(c.form().Window(), window);  // the same window, not a new load
  }
}

TEST_P(MinimisedDialogTest, OpensWithItsFrameCentredOnTheScreen) {
  QWidget* window = OpenDialog();
  ASSERT_NE(window, nullptr);
  const QPoint middle = QGuiApplication::primaryScreen()->geometry().center();
  QRect frame;
  EXPECT_TRUE(WaitFor([&] {
    frame = FrameGeometry(window);
    return std::abs(frame.center().x() - middle.x()) <= 1 && std::abs(frame.center().y() - middle.y()) <= 1;
  })) << "frame at " << frame.x() << ", " << frame.y() << " size " << frame.width() << " x " << frame.height();
  // The window manager did frame it: the client area lies inside, below its title bar.
  EXPECT_GT(XGeometry(window).top(), frame.top());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, MinimisedDialogTest,
    ::testing::Values(
        DialogCase{"Sprachauswahl", []() -> Form& { return LanguageOpt::instance(); },
                   [](DialogsDesktopTest& t) { t.PlayFilm(); },
                   [](DialogsDesktopTest&) { Form1::instance().Language_Click(); }},
        DialogCase{"Kapitelauswahl", []() -> Form& { return Chapter::instance(); },
                   [](DialogsDesktopTest& t) { t.PlayFilm(); },
                   [](DialogsDesktopTest&) { Form1::instance().Image8_Click(0); }},
        DialogCase{"Zeitsprung", []() -> Form& { return TimeJump::instance(); },
                   [](DialogsDesktopTest& t) { t.PlayFilm(); },
                   [](DialogsDesktopTest&) { Form1::instance().Image14_Click(0); }},
        DialogCase{"DVD Titel und Themen", []() -> Form& { return DVDAnpassung::instance(); },
                   [](DialogsDesktopTest& t) { t.PlayNewDisc(); },
                   [](DialogsDesktopTest& t) { t.PlayAgain(); }},
        DialogCase{"Optionen", []() -> Form& { return Optionen::instance(); },
                   [](DialogsDesktopTest& t) { t.StartWithName(); },
                   [](DialogsDesktopTest&) { Form1::instance().Image12_Click(); }},
        DialogCase{"Meine Filme", []() -> Form& { return Filme::instance(); },
                   [](DialogsDesktopTest& t) { t.PlayFilm(); },
                   [](DialogsDesktopTest&) { Form1::instance().Image16_Click(); }},
        // Shown by the start; nothing else in the program brings it back.
        DialogCase{"Willkommen bei Vevizevi RAR Avarud", []() -> Form& { return Wellcome::instance(); },
                   [](DialogsDesktopTest& t) { t.StartFirstRun(); }, nullptr}),
    [](const ::testing::TestParamInfo<DialogCase>& info) {
      std::string name;
      for (const char* c = info.param.caption; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

// The question boxes of the start check and the stop, with the longest
// caption a disc's identity gives.
TEST_F(DialogsDesktopTest, AQuestionOffersNoMinimiseOrMaximiseAndStaysWhenMinimised) {
  StartWithName();
  QtMessageBoxes boxes;
  bool looked = false;
  QTimer::singleShot(0, [&] {
    QMessageBox* box = nullptr;
    // Answered whatever the checks find, so that the question never stays open.
    const auto answer = qScopeGuard([&] {
      if (box) box->button(QMessageBox::No)->click();
    });
    ASSERT_TRUE(WaitFor([&] {
      box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      return box && Viewable(box);
    }));
    ExpectNoMinimiseOrMaximise(box);
    Minimise(box);
    ASSERT_TRUE(WaitFor([box] {
      return QApplication::activeModalWidget() == box;
    }));
    EXPECT_TRUE(WaitFor([box] { return Viewable(box) && !box->isMinimized(); }));
    Screenshot(QStringLiteral("titlebar-question"));
    looked = true;
  });
  const int answer = boxes.Show(Form2::instance().Window(),
                                QStringLiteral("Diese DVD ist markiert vom 14.12.2026 20:15:00.\nBei 00:12:34 im Titel 1\n"
                                               "Möchten sie an der Markierten Stelle fortfahren?"),
                                MessageBoxes::Buttons::YesNo, MessageBoxes::Icon::Question,
                                QStringLiteral("DVD: 1639276288593188593 markiert"));
  EXPECT_TRUE(looked);
  EXPECT_EQ(answer, MessageBoxes::AnswerNo);
}

// ---- Clicks on list boxes ----

TEST_F(DialogsDesktopTest, AClickOnTheChosenChapterPlaysItFromItsStartAgain) {
  PlayFilm();
  Form1::instance().Image8_Click(0);
  Chapter& dialog = Chapter::instance();
  WaitOpen(dialog);
  QListWidget* list = dialog.c().List2;
  ASSERT_EQ(list->count(), 4);

  // The row of chapter 3, near its left and its right end: two clicks far
  // enough apart are two single clicks, two on one pixel a double click.
  const QRect row = list->visualItemRect(list->item(2));
  const QPoint left(row.left() + 4, row.center().y());
  const QPoint right(row.right() - 4, row.center().y());
  const struct {
    const char* what;
    QPoint at;
  } clicks[] = {
      {"a click on chapter 3", left},
      {"a single click on it again", right},
      {"the second click of a double click", right},
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.what);
    Disc().ClearCalls();
    Click(list->viewport(), click.at);
    // The automatic audio language may call the player meanwhile.
    EXPECT_TRUE(WaitFor([&] { return Disc().Calls().count(QStringLiteral("PlayChapter(3)")) == 1; }))
        << Disc().Calls().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(list->currentRow(), 2);
  }
}

TEST_F(DialogsDesktopTest, ARenamedFilmShowsItsNewNameAtTheNextClickOnItsRowWithNoRowLeftHighlighted) {
  const QString otherId = QStringLiteral("4711000000000002");
  SaveRegString(HKEY_CURRENT_USER, reg::DVDRecord(otherId), reg::kFilmTitle, QStringLiteral("Zweiter Film"));
  PlayFilm();
  Form1::instance().Image16_Click();
  Filme& filme = Filme::instance();
  WaitOpen(filme);
  Filme::Controls& k = filme.c();
  ASSERT_EQ(k.FilmTitel->count(), 2);
  ASSERT_EQ(k.FilmTitel->item(0)->text(), "Der Film");

  Click(k.FilmTitel->viewport(), CentreOfRow(k.FilmTitel, 0));
  ASSERT_TRUE(WaitFor([&] { return k.FilmTitelText->text() == "Der Film" && k.FilmTitelText->isEnabled(); }));
  // Typed at the end of the title.
  Click(k.FilmTitelText, QPoint(k.FilmTitelText->width() - 4, k.FilmTitelText->height() / 2));
  ASSERT_TRUE(WaitFor([&] { return k.FilmTitelText->hasFocus(); }));
  Type(" zwei");
  ASSERT_TRUE(WaitFor([&] { return k.FilmTitelText->text() == "Der Film zwei"; }));
  EXPECT_EQ(k.FilmTitel->item(0)->text(), "Der Film");  // the list waits for the next click

  // The same row again: the list is built afresh with the new name.
  Click(k.FilmTitel->viewport(), CentreOfRow(k.FilmTitel, 0));
  EXPECT_TRUE(WaitFor([&] { return k.FilmTitel->count() == 2 && k.FilmTitel->item(0)->text() == "Der Film zwei"; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(k.FilmTitel->currentRow(), -1);
  EXPECT_TRUE(k.FilmTitel->selectedItems().isEmpty()) << "highlighted: "
                                                      << k.FilmTitel->selectedItems().front()->text().toStdString();
  EXPECT_EQ(k.FilmIDText->Caption(), "ID: " + kFilmId);
}

// ---- Ctrl+click on the chosen design ----

struct DesignListCase {
  const char* caption;
  std::function<void(DialogsDesktopTest&)> open;
  std::function<QListWidget*()> designs;
  std::function<QPushButton*()> ok;
};

class CtrlClickTest : public DialogsDesktopTest, public ::testing::WithParamInterface<DesignListCase> {};

TEST_P(CtrlClickTest, LeavesTheChosenDesignChosenAndOkStoresWhatIsShown) {
  const DesignListCase& c = GetParam();
  c.open(*this);
  QListWidget* list = c.designs();
  ASSERT_TRUE(WaitFor([&] { return !XGeometry(list->window()).isEmpty() && Active(list->window()); }));
  ASSERT_EQ(list->currentRow(), 0);  // "Normal"

  Key(XK_Control_L, true);
  Click(list->viewport(), CentreOfRow(list, 0));
  Key(XK_Control_L, false);
  ASSERT_TRUE(Settle());
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems().front()->text(), "Normal");
  EXPECT_EQ(list->currentRow(), 0);

  QPushButton* ok = c.ok();
  Click(ok, ok->rect().center());
  EXPECT_TRUE(WaitFor([&] {
    return GetRegString(HKEY_CURRENT_USER, reg::kSettings, reg::kStandardDesign, QString()) == "Normal";
  }));
}

INSTANTIATE_TEST_SUITE_P(
    DesignLists, CtrlClickTest,
    ::testing::Values(
        DesignListCase{"Optionen",
                       [](DialogsDesktopTest& t) {
                         t.StartWithName();
                         Form1::instance().Image12_Click();
                       },
                       [] { return Optionen::instance().c().Designs; }, [] { return Optionen::instance().c().OK; }},
        DesignListCase{"Wellcome",
                       [](DialogsDesktopTest& t) {
                         t.StartFirstRun();
                         Wellcome::Controls& k = Wellcome::instance().c();
                         k.Vorname->setText(QStringLiteral("Anna"));
                         k.Nachname->setText(QStringLiteral("Muster"));
                       },
                       [] { return Wellcome::instance().c().Designs; }, [] { return Wellcome::instance().c().OK; }}),
    [](const ::testing::TestParamInfo<DesignListCase>& info) { return std::string(info.param.caption); });

// ---- Tool tips ----

TEST_F(DialogsDesktopTest, ThePanelsToolTipsShowWhileADialogIsActive) {
  StartWithName();
  Form1::instance().Image12_Click();
  WaitOpen(Optionen::instance());

  const Image* play = Form1::instance().c().Image2;
  MovePointer(GlobalOf(play, play->rect().center()));
  MovePointer(GlobalOf(play, play->rect().center() + QPoint(1, 0)));
  EXPECT_TRUE(WaitFor([] { return QToolTip::isVisible(); }));
  EXPECT_EQ(QToolTip::text(), "Abspielen starten/fortsetzen");
  EXPECT_TRUE(Active(Optionen::instance().Window()));
}

// ---- Frames ----

// Every control inside a frame of the window lies below the frame's caption
// and its top line.
void ExpectControlsInsideTheirFrames(const QWidget* window) {
  const QList<Frame*> frames = window->findChildren<Frame*>();
  EXPECT_FALSE(frames.isEmpty());
  for (const Frame* frame : frames) {
    const FrameParts parts = frame->Parts();
    for (const QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (control->isHidden()) continue;
      SCOPED_TRACE((frame->title() + QStringLiteral(": ") + control->metaObject()->className()).toStdString());
      EXPECT_GT(control->y(), parts.border.top() + 1);
      EXPECT_GT(control->y(), parts.captionGap.bottom());
      EXPECT_LE(control->geometry().bottom(), parts.border.bottom());
    }
  }
}

TEST_F(DialogsDesktopTest, TheFramesOfTheDialogsHoldTheirControls) {
  PlayFilm();
  struct Shot {
    const char* name;
    std::function<void()> open;
    std::function<Form&()> form;
  };
  const Shot shots[] = {
      {"optionen", [] { Form1::instance().Image12_Click(); }, []() -> Form& { return Optionen::instance(); }},
      {"zeitsprung", [] { Form1::instance().Image14_Click(0); }, []() -> Form& { return TimeJump::instance(); }},
      {"sprachauswahl", [] { Form1::instance().Language_Click(); }, []() -> Form& { return LanguageOpt::instance(); }},
      {"meine-filme",
       [] {
         Form1::instance().Image16_Click();
         Filme::instance().c().FilmTitel->setCurrentRow(0);
       },
       []() -> Form& { return Filme::instance(); }},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    shot.open();
    Form& form = shot.form();
    WaitOpen(form);
    ExpectControlsInsideTheirFrames(form.Window());
    ASSERT_TRUE(Settle());
    Screenshot(QStringLiteral("dialog-") + QString::fromLatin1(shot.name));
    form.Unload();
    WaitFor([&] { return !form.IsLoaded(); });
  }
}

TEST_F(DialogsDesktopTest, TheFramesOfTheFirstRunDialogHoldTheirControls) {
  StartProgram();
  WaitOpen(Wellcome::instance());
  // The panel shown after it leaves the keyboard with the dialog.
  EXPECT_TRUE(WaitFor([] { return Active(Wellcome::instance().Window()); }));
  ExpectControlsInsideTheirFrames(Wellcome::instance().Window());
  ASSERT_TRUE(Settle());
  Screenshot(QStringLiteral("dialog-wellcome"));
}

}  // namespace
}  // namespace vvz::desktop
