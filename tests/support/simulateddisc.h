#pragma once
// A scriptable DVD engine without a drive: a disc described by a small value,
// a clock that the caller advances, and a log of every command it was given.
// Tests drive the windows against it; nothing in it runs on its own.
//
// How it behaves, where a real player leaves room:
// - States: stopped (after Insert and after Stop), playing (at a rate: 1 is
//   normal play, 2 is scanning forwards at x2, -4 backwards at x4), paused,
//   and in a disc menu (after ShowMenu).
// - No disc: every query fails and every command fails, except Eject, which
//   opens the tray while there is a drive. Eject stops the disc and takes it
//   out: it counts as absent until the next Insert.
// - While no title plays (stopped, in a menu) the title-bound queries fail:
//   CurrentTime, TotalTitleTime, CurrentTitle, CurrentChapter,
//   FramesPerSecond and AspectRatio. The disc-bound ones still answer:
//   DVDUniqueID, GetNumberOfChapters, the stream counts, numbers and language
//   names, SubpictureOn, Mute, FullScreenMode. Streams are those of the title
//   played last (title 1 after Insert).
// - Play from stopped starts title 1 at 0; from pause it resumes; from a menu
//   it returns to where the menu was called (title 1 at 0 if none); while
//   playing it returns to normal speed. Every jump leaves pause and scanning
//   behind and plays its target at normal speed.
// - PlayForwards/PlayBackwards need a playing title and a disc that allows
//   scanning. PlayChapter, PlayNextChapter, PlayPrevChapter and PlayAtTime
//   need a current title (playing or paused); PlayAtTimeInTitle also works
//   from stopped and from a menu. A time code may reach the title's length
//   but not pass it; frames are counted at the title's frame rate.
// - The stream setters are refused while a menu shows, as DVD players do.
// - At the end of a title the position holds at the title's length
//   (CurrentTime equals TotalTitleTime) and the player stays playing; it
//   does not go on to the next title. Backwards it holds at 0.
// - Events are raised inside the call that causes them, and only for a
//   change; like every engine's, they are emitted from the event loop, after
//   the call has returned (DeliverEvents lets the test's event loop run):
//     DVDNotify(EventPlaybackStarted)  stopped -> a title plays
//     DVDNotify(EventDomainChange)     a menu is entered or left
//     DVDNotify(EventTitleChange)      another title while one was current
//     DVDNotify(EventChapterStart)     another chapter while a title was
//                                      current: by a jump, or once for each
//                                      chapter start the clock passes
//     DVDNotify(EventAudioStreamChange), DVDNotify(EventSubpictureStreamChange)
//                                      another stream number; subtitles on
//                                      or off also raise the latter
//     DVDNotify(EventCurrentTime)      the clock moved the position into
//                                      another whole second (at most once
//                                      per Advance), as a real player
//                                      reports its time every second
//     PauseOn(true)                    playing -> paused
//     Stopped(true)                    playing, paused or menu -> stopped
// - Insert and Remove are the test's hands, not commands: they raise nothing
//   and are not logged.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "platform/dvdplayer.h"
#include "platform/timecode.h"

namespace vvz {

struct SimTitle {
  TimeCode length;
  double framesPerSecond = 25;
  std::vector<TimeCode> chapterStarts;  // rising; the first is 00:00:00:00; none: no chapters
  int aspectWidth = 16;
  int aspectHeight = 9;
  // The title's own streams when set, else the disc's.
  std::optional<QStringList> audioLanguages;
  std::optional<QStringList> subtitleLanguages;
};

struct SimDiscDescription {
  QString uniqueId;
  std::vector<SimTitle> titles;
  // German names. A null QString() makes the name of that stream unreadable:
  // its language query fails although the stream exists.
  QStringList audioLanguages;
  QStringList subtitleLanguages;
  std::set<int> menus;  // DvdMenu numbers that ShowMenu accepts
  bool scanAllowed = true;
};

// A title of the given length cut into equal chapters (at least one).
SimTitle EvenChapters(TimeCode length, int chapters, double framesPerSecond = 25);

class SimulatedDisc final : public DvdPlayer {
  Q_OBJECT

 public:
  enum class State { Stopped, Playing, Paused, Menu };

  // Every member of the component, for failures the test injects.
  enum class Member {
    Play, Pause, Stop, Eject, PlayForwards, PlayBackwards, PlayNextChapter, PlayPrevChapter,
    PlayChapter, PlayAtTime, PlayAtTimeInTitle, ShowMenu,
    GetNumberOfChapters, GetAudioLanguage, GetSubpictureLanguage, AspectRatio,
    CurrentTime, TotalTitleTime, CurrentTitle, CurrentChapter, FramesPerSecond,
    AudioStreamsAvailable, SubpictureStreamsAvailable,
    CurrentAudioStream, SetCurrentAudioStream, CurrentSubpictureStream, SetCurrentSubpictureStream,
    SubpictureOn, SetSubpictureOn, Mute, SetMute, FullScreenMode, DVDUniqueID,
  };

  explicit SimulatedDisc(QObject* parent = nullptr);
  explicit SimulatedDisc(SimDiscDescription disc, QObject* parent = nullptr);

  // --- The test's hands ---
  // Puts a disc in and closes the tray: stopped, title 1 at 0, streams 0,
  // subtitles off. Replaces a disc already there. Mute is the player's and
  // stays.
  void Insert(SimDiscDescription disc);
  void Remove();  // the disc is gone; the tray stays as it is
  void SetDrivePresent(bool present);  // without a drive and disc Eject fails
  // Moves the clock on; while playing the position moves by ms × rate.
  void Advance(std::int64_t ms);
  // The event loop runs: the events raised so far are emitted, and those
  // that their handlers raise in turn. Nothing else of the event loop runs.
  void DeliverEvents();

  // From now on every call of the member fails and changes nothing.
  void Fail(Member member);
  void Heal(Member member);
  void HealAll();

  // Every command and setter as it was called, refused or not, e.g.
  // "PlayForwards(2)", "PlayAtTimeInTitle(2, 00:10:00:00)", "SetMute(true)".
  const QStringList& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

  // What a test may want to look at directly.
  bool HasDisc() const { return disc_.has_value(); }
  bool TrayOpen() const { return trayOpen_; }
  State CurrentState() const { return state_; }
  double Rate() const { return rate_; }  // negative while scanning backwards
  std::int64_t PositionMs() const { return positionMs_; }
  int TitleNumber() const { return title_; }  // the current or last played title
  std::optional<int> ShownMenu() const;

  // --- DvdPlayer ---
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

 private:
  // What the events are raised from: the observable state before and after.
  struct Snapshot {
    State state;
    int title;
    std::optional<int> chapter;
    int audio;
    int subpicture;
    bool subpictureOn;
  };

  bool Allowed(Member member) const;  // disc present and not made to fail
  bool TitleCurrent() const { return state_ == State::Playing || state_ == State::Paused; }
  const SimTitle& Title() const { return disc_->titles[static_cast<std::size_t>(title_ - 1)]; }
  const QStringList& AudioLanguages() const;
  const QStringList& SubtitleLanguages() const;
  std::int64_t LengthMs() const;
  std::int64_t ChapterStartMs(int chapter) const;  // from 1
  std::optional<int> ChapterAt(std::int64_t ms) const;
  std::optional<QString> TimeText(std::int64_t ms) const;

  Snapshot Take() const;
  void RaiseChanges(const Snapshot& before);
  void Log(const QString& call) { calls_.append(call); }
  // Plays the title from the position at normal speed and raises the changes.
  void PlayFrom(int title, std::int64_t ms);
  void KeepStreamsInTitle();

  std::optional<SimDiscDescription> disc_;
  bool drivePresent_ = true;
  bool trayOpen_ = false;
  State state_ = State::Stopped;
  double rate_ = 1.0;
  int title_ = 1;
  std::int64_t positionMs_ = 0;
  int menu_ = 0;
  // Where Play returns to from a menu.
  std::optional<std::pair<int, std::int64_t>> menuReturn_;
  int audio_ = 0;
  int subpicture_ = 0;
  bool subpictureOn_ = false;
  bool mute_ = false;
  std::set<Member> failing_;
  QStringList calls_;
};

}  // namespace vvz
