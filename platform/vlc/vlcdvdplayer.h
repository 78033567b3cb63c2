#pragma once
// The DVD component on libvlc 3, with the disc's IFO files (platform/disc/ifo.h) for what
// libvlc reports badly or not at all.
//
// Threads: every member runs on the UI thread. libvlc raises its events on
// its own threads while holding its own lock, so the event callback calls
// nothing of libvlc; it only queues the event to this object, and the
// component's events are raised from there.
//
// States: the disc is read when Play starts playback from a stop (or the
// first time), and forgotten at Eject. Facts of the disc (identity, titles,
// chapters, streams) answer while it is known; facts of the position (time,
// title, chapter, the selected streams) only while a title plays or pauses,
// and after the disc has played to its end, where it rests at the end of the
// last title until Play, Stop or Eject.
//
// Places: libvlc's time, title and chapter run apart at every boundary (its
// chapter runs ahead of its time, its time stays a moment with the old title
// after a jump, and a title that runs on into another ends short of its
// length). The component reports one place whose title, time and chapter
// belong together: the chapter is the one its time lies in; after a jump
// the place before it is reported until libvlc's time has left the jump's
// start; and a title that runs on by itself is reported at its end until
// the next title's own time has come (in a menu, for as long as the menu
// shows).

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/disc/ifo.h"
#include "platform/dvdplayer.h"

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_event_t;

namespace vvz {

class VlcDvdPlayer final : public DvdPlayer {
  Q_OBJECT

 public:
  // source: a device, an ISO image or a folder holding VIDEO_TS; empty for
  // no disc. vlcArgs go to libvlc after the player's own options (for
  // example "--vout=dummy" to play without a window).
  VlcDvdPlayer(QString source, const QStringList& vlcArgs);
  ~VlcDvdPlayer() override;

  bool Play() override;
  bool Pause() override;
  bool Stop() override;
  bool Eject() override;
  bool PlayForwards(double speed) override;
  bool PlayBackwards(double speed) override;
  bool PlayNextChapter() override;
  bool PlayPrevChapter() override;
  bool PlayChapter(int chapter) override;
  bool PlayAtTime(const QString& timeCode) override;
  bool PlayAtTimeInTitle(int title, const QString& timeCode) override;
  bool ShowMenu(int menu) override;

  std::optional<int> GetNumberOfChapters(int title) override;
  std::optional<QString> GetAudioLanguage(int stream) override;
  std::optional<QString> GetSubpictureLanguage(int stream) override;
  std::optional<VideoRect> AspectRatio() override;

  std::optional<QString> CurrentTime() override;
  std::optional<QString> TotalTitleTime() override;
  std::optional<int> CurrentTitle() override;
  std::optional<int> CurrentChapter() override;
  std::optional<double> FramesPerSecond() override;
  std::optional<int> AudioStreamsAvailable() override;
  std::optional<int> SubpictureStreamsAvailable() override;
  std::optional<int> CurrentAudioStream() override;
  bool SetCurrentAudioStream(int stream) override;
  std::optional<int> CurrentSubpictureStream() override;
  bool SetCurrentSubpictureStream(int stream) override;
  std::optional<bool> SubpictureOn() override;
  bool SetSubpictureOn(bool on) override;
  std::optional<bool> Mute() override;
  bool SetMute(bool mute) override;
  std::optional<bool> FullScreenMode() override;
  std::optional<QString> DVDUniqueID() override;

  // The disc menu on screen, by ShowMenu's numbers; nothing while a title
  // plays or nothing plays. Reported once the menu has started.
  std::optional<int> CurrentMenu();

  // The program that reads discs for this player (discinforeader.h); the
  // one next to the program unless another is given.
  void SetDiscInfoHelper(const QString& helper) { discInfoHelper_ = helper; }

  // An X window to draw into from the next start of playback on, in place
  // of the host's: the engine process draws into a window of the player's.
  void SetVideoWindow(std::uint32_t window) { videoWindow_ = window; }

 protected:
  void HostChanged(QWidget* host) override;
  void UseHostWindow();

 private:
  static void OnVlcEvent(const libvlc_event_t* event, void* self);
  void HandleVlcEvent(int type, int value);

  bool OpenDisc();
  void CloseDisc();
  bool Running() const;           // libvlc plays, pauses or opens a media
  bool Active() const;            // ... and it is the disc
  const DiscTitle* EndedTitle() const;  // the title played to the end, if so
  void Resume();                  // normal play after a pause or backwards scan
  int VlcTitle();                 // libvlc's title: 0 the menus, from 1 a title; -1 none
  const DiscTitle* PlayingTitle();  // the title that plays or pauses now
  const DiscTitle* StreamTitle();   // that one, or in a menu the last one played
  std::optional<std::int64_t> TitleOffset(const DiscTitle& title, const QString& timeCode) const;
  bool SelectMenu(int menu);

  // A place on the disc: title 0 is a menu, which has no time or chapter.
  struct Place {
    int title = 0;
    std::int64_t ms = 0;
    int chapter = 0;  // from 1
  };
  const std::vector<std::int64_t>& ChapterStarts(int title);  // ms, from libvlc
  int ChapterAt(int title, std::int64_t ms);
  void SeekInTitle(int title, std::int64_t ms);  // a title other than the one playing starts first
  // After a command that moves the place; chapter (from 0) when it goes to
  // that chapter's start, targetMs when it goes to that time.
  void HoldPlace(int expectedTitle, int chapter = -1, std::int64_t targetMs = -1);
  void StartHold(int expectedTitle, int title, std::int64_t now);  // libvlc's title and time now
  void ForgetPlace();
  std::optional<Place> ReportedPlace();  // follows libvlc, see Places above
  const DiscTitle* ReportedTitle();
  void StopScanningBackwards();
  void ScanBackwardsStep();

  bool EnsurePlayer();

  QString source_;
  QString discInfoHelper_;
  std::uint32_t videoWindow_ = 0;
  std::vector<QByteArray> vlcArgs_;
  libvlc_instance_t* vlc_ = nullptr;
  libvlc_media_player_t* player_ = nullptr;
  std::optional<DiscInfo> disc_;
  int lastTitle_ = 0;         // the last title seen playing, 0 before any
  int endedTitle_ = 0;        // the title that played to the end
  bool stopRaised_ = false;   // Stopped raised since playback last started
  int subpictureStream_ = 0;  // chosen while subtitles are off
  bool muted_ = false;
  // Kept by libvlc's thread: the second of the last time report queued (-1
  // until the first after Play) and the time it last moved to, in ms.
  std::atomic<int> queuedSecond_ = -1;
  std::atomic<std::int64_t> seenTime_ = 0;

  // The place reported (see Places above).
  enum class Hold { None, Jump, Ended };
  std::optional<Place> shown_;
  Hold hold_ = Hold::None;
  int holdTitle_ = 0;             // Jump: the title libvlc is to show (0 a menu)
  int holdSeen_ = 0;              // libvlc's title when holdMark_ was taken
  std::int64_t holdMark_ = 0;     // libvlc's time when the hold began
  std::int64_t holdLowMs_ = -1;   // Jump: where libvlc's time will be once it has gone there
  std::int64_t holdHighMs_ = -1;
  bool endReported_ = false;      // Ended: its place has been read once
  std::int64_t floorMs_ = -1;     // no time before this after a jump to a chapter
  bool chainStarted_ = false;  // a title or a menu has played since Play
  std::optional<std::pair<int, std::int64_t>> pendingSeek_;  // title, ms: before libvlc knows the titles
  bool timeReportHeld_ = false;   // a second's report came while the place was held
  int reachedTitle_ = 0;          // the title played since the last jump (0 none)
  std::int64_t reachedMs_ = 0;    // and the furthest time reported in it
  QElapsedTimer holdClock_;
  std::map<int, std::vector<std::int64_t>> chapterStarts_;

  QTimer settleTimer_;  // running: the place was found in this pass of the event loop
  QTimer heldReportTimer_;
  QTimer backwardsTimer_;
  QElapsedTimer backwardsClock_;
  double backwardsSpeed_ = 1.0;
  std::int64_t backwardsPosition_ = 0;  // ms in the title
};

// The DVD component of the program. extraVlcArgs as for VlcDvdPlayer.
std::unique_ptr<DvdPlayer> MakeVlcDvdPlayer(const QString& source, const QStringList& extraVlcArgs = {});

}  // namespace vvz
