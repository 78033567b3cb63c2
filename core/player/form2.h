#pragma once
// Form2: the video window. Hosts the DVD component DVD1, shows an idle
// picture while no film is shown, and lays the picture out in one of three
// formats. Split over form2.cpp (layout and formats), startcheck.cpp (disc
// start check and bookmark questions) and fullscreen.cpp (full screen and its
// control bar).

#include <QPoint>
#include <QRect>
#include <QSizeF>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/dvdplayer.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class QSizeGrip;

namespace vvz {

// The native child window that the DVD component draws into.
class DvdHost final : public QWidget {
  Q_OBJECT

 public:
  explicit DvdHost(QWidget* parent);

 protected:
  // Black wherever the engine draws no picture: before its first frame,
  // after a title has ended, and under the window's size grip.
  void paintEvent(QPaintEvent* event) override;
  // The picture belongs to the player: presses on it never reach the window
  // and start no drag. A double-click goes on to the window, which leaves
  // full screen with it.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The video window's controls: built at every load.
struct Form2Controls {
  std::array<PictureBox*, 2> Controlls{};
  Timer* Size = nullptr;
  PictureBox* Head2 = nullptr;
  Image* Head = nullptr;
  DvdHost* DVD1Host = nullptr;
  Image* Back2351 = nullptr;
  Image* Back43 = nullptr;
  Image* Back169 = nullptr;
  Image* Back = nullptr;
  // The control bar's hotspots, inside Controlls(1).
  Image* Image1 = nullptr;
  Image* Image2 = nullptr;
  Image* Image3 = nullptr;
  Image* Image4 = nullptr;
  Image* Image5 = nullptr;
  Image* Image6 = nullptr;
  Image* Image7 = nullptr;
  Image* Image8 = nullptr;
  Image* Image9 = nullptr;
  Image* Image10 = nullptr;
  Image* Image11 = nullptr;
  // Lets the user size the caption-less window; hides itself while maximised.
  QSizeGrip* SizeGrip = nullptr;
};

class Form2 final : public FormWith<Form2, Form2Controls> {
 public:
  using FormWith::FormWith;

  // The DVD component. It lives as long as the window's variables; its host
  // widget is part of the controls.
  DvdPlayer& DVD1();

  // ---- Public operations ----
  void AskAgain(std::int16_t DoIt);          // 0: the next bookmark question is put (startcheck.cpp)
  void ChangeCheckUp(std::int16_t TorF);     // false: arms the disc start check for the next event
  // The bookmark questions that BookmarkInfo puts.
  enum class Bookmark : std::int16_t {
    Resume = 1,      // a known disc starts: offer its stored place
    KeepOnStop = 2,  // the panel's stop: keep the place?
    KeepOnQuit = 3,  // the panel's quit: keep the place?, then the program ends
  };
  void BookmarkInfo(Bookmark BookmarkTyp);
  void LoadFormat(QString& BildFormatÜbergabe);  // applies a picture format; empty: the stored one
  void HeadMouseDown();       // the window follows the mouse; its place is stored
  void HeadDblClick();        // leaves full screen, or shows or hides the panel
  void FullScreen();          // leaves full screen by double-click: the panel's format; the strip stays
  void GoBackToNormalMode();  // leaves full screen from the bar: strip hidden, normal window, laid out

  // ---- Window variables ----
  QString PictureFormat;
  std::int16_t Height43 = 0;
  int BookmarkAnswer = 0;
  bool CheckUpDone = false;
  bool SkipBookmarkQuestion = false;
  double DiscPlayingCount = 0;  // the stored count goes on growing past 16 bits

  // ---- The bookmark as stored before this Play (start check) ----
  // The status loop rewrites the bookmark from the first tick on; the start
  // check and its resume offer work on the place stored before, which the
  // loop hands over here before its first write after an arming.
  struct StoredBookmark {
    QString id;
    QString time;
    QString title;
    QString dateTime;
  };
  std::optional<StoredBookmark> BookmarkBeforePlay;
  void KeepBookmarkBeforePlay(const QString& id);

  // ---- Event handlers ----
  void Form_Resize() override;   // the layout: width, height and video for the picture format
  void Form_Click() override;    // stores the window's place
  void Form_DblClick() override;  // as HeadDblClick
  void Form_MouseDown(const MouseArgs& args) override;  // as HeadMouseDown
  bool Form_QueryClose() override { return false; }  // ends only with the program

  void Size_Timer();  // format detection: 16:9 or 4:3 from the disc, in effect at the next layout
  // The DVD component's events (startcheck.cpp).
  void DVD1_DVDNotify(long lEventCode, const QVariant& lParam1, const QVariant& lParam2);  // armed: the start check
  void DVD1_PauseOn(bool bEnabled);  // paused: the next bookmark question is skipped
  void DVD1_Stop(bool bEnabled);     // stopped: bookmark questions are put again
  // The full-screen strip and its control bar (fullscreen.cpp). The bar's
  // hotspots share the panel's names, not their meanings: Image3 is stop
  // here and pause on the panel, Image4 pause here and stop on the panel.
  void Controlls_Click(int Index);  // on the strip (0): shows the bar again; on the bar (1): nothing
  void Image1_Click();   // HIDE CONTROLS: hides the bar, the black strip stays
  void Image2_Click();   // play, and nothing else (the panel's speed caption stays)
  void Image3_Click();   // stop: the normal window, then the panel's stop with its question
  void Image4_Click();   // pause
  void Image5_Click();   // HAUPTMENÜ: the disc's root menu
  void Image6_Click();   // previous chapter
  void Image7_Click();   // MUTE: the player's sound only; the panel's speaker stays
  void Image8_Click();   // next chapter
  void Image9_Click();   // fast reverse: a step of the panel's speed cycle
  void Image10_Click();  // NORMAL WINDOW: GoBackToNormalMode
  void Image11_Click();  // fast forward: a step of the speed cycle; the panel's options hotspot stays

  // A film is shown while DVD1 is visible. When that cannot be read the
  // caller acts, as every decision does whose test fails.
  bool FilmShown();

  // Deletes the bookmark of the disc in the player, value by value; the
  // disc's identity is read anew for each.
  void DeleteBookmark();

  // The window's state as the layout sees it.
  bool IsMaximized() const;
  // Full screen (fullscreen.cpp): maximises the window or makes it normal
  // again, and lays it out.
  bool SetMaximized(bool maximized);

 protected:
  void CreateControls(FormWindow* window) override;
  void Form_Load() override;

 private:
  std::unique_ptr<DvdPlayer> dvd_;

  // ---- Layout and picture formats (form2.cpp) ----
  friend class Form2WindowEvents;
  // The window's outer size in twips.
  double WidthTwips() const;
  double HeightTwips() const;
  // Sizing the window raises the layout at once, also while it is hidden; a
  // maximised window cannot be sized.
  bool SetWindowWidth(double twips);
  bool SetWindowHeight(double twips);
  bool ResizeWindow(const QSize& size);
  void StorePlace();
  void StorePlaceAt(QPoint place);
  // Stores the place a drag asked for, and then each place the window
  // reports until it got there.
  void StoreReachedPlace(QPoint asked);
  void WindowMoved();
  std::optional<QPoint> placeAsked_;
  // The title strip of the window at a place, on the screen; the nearest
  // place to it where the strip can be reached; and the move there.
  QRect StripAt(QPoint place) const;
  QPoint ReachableAt(QPoint place) const;
  void KeepReachable();
  // The room from the window's place to the right and bottom edges of its
  // screen's available area, in twips.
  QSizeF Room() const;
  // While set (the load, a format, the way back from full screen) or while
  // the user holds the size grip, the layout keeps the window inside Room.
  int boundToRoom_ = 0;
  bool sizingByGrip_ = false;
  struct BoundToRoom {
    explicit BoundToRoom(Form2* form) : form_(form) { ++form_->boundToRoom_; }
    ~BoundToRoom() { --form_->boundToRoom_; }
    BoundToRoom(const BoundToRoom&) = delete;
    BoundToRoom& operator=(const BoundToRoom&) = delete;
    Form2* form_;
  };
  int layoutDepth_ = 0;
  // The format detection rests while the engine is stopped (form2.cpp).
  void EngineEvent(bool stopped);
  bool engineStopped_ = false;
};

}  // namespace vvz
