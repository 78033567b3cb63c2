/*
 * Simulates a DVD player over a SimDiscDescription for tests. The test inserts, removes or ejects
 * a disc, moves time on with Advance, and makes chosen members fail. The program drives the player
 * through the DvdPlayer members. Most members that change state first log the call and check
 * Allowed. They then take a Snapshot, change the state, and hand the Snapshot to RaiseChanges,
 * which raises the notifications that the difference calls for. Refused queries and properties
 * answer nullopt, and refused commands answer false.
 */
#include "support/simulateddisc.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vvz {

namespace {

QString Bool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Uses the member pointer to pick the title's own stream list when the title number is in range
// and that list is set. Otherwise it uses the disc-wide list. For FilmDisc, title 2 gives its one
// audio language and title 1 gives the disc's three.
const QStringList& Streams(const SimDiscDescription& disc, int title,
                           std::optional<QStringList> SimTitle::*own, const QStringList& discs) {
  if (title >= 1 && static_cast<std::size_t>(title) <= disc.titles.size()) {
    const auto& titleStreams = disc.titles[static_cast<std::size_t>(title - 1)].*own;
    if (titleStreams) return *titleStreams;
  }
  return discs;
}

}  // namespace

// Splits the length evenly in milliseconds. 01:40:00:00 in 4 chapters is 6,000,000 ms, so the
// starts are 6,000,000·i/4 = 0, 1,500,000, 3,000,000 and 4,500,000 ms. A count below 1 is taken as
// 1, so the first chapter always starts at 0.
SimTitle EvenChapters(TimeCode length, int chapters, double framesPerSecond) {
  SimTitle title;
  title.length = length;
  title.framesPerSecond = framesPerSecond;
  chapters = std::max(1, chapters);
  const std::int64_t ms = length.Milliseconds(framesPerSecond);
  for (int i = 0; i < chapters; ++i) {
    title.chapterStarts.push_back(TimeCode::FromMilliseconds(ms * i / chapters, framesPerSecond));
  }
  return title;
}

SimulatedDisc::SimulatedDisc(QObject* parent) : DvdPlayer(parent) {}

SimulatedDisc::SimulatedDisc(SimDiscDescription disc, QObject* parent) : DvdPlayer(parent) {
  Insert(std::move(disc));
}

// --- The test's hands ---

void SimulatedDisc::Insert(SimDiscDescription disc) {
  // Inserting restarts the player with the tray shut. It is stopped at title 1, position 0, normal
  // speed, first streams, subtitles off and no menu return point. No event is raised.
  disc_ = std::move(disc);
  trayOpen_ = false;
  state_ = State::Stopped;
  rate_ = 1.0;
  title_ = 1;
  positionMs_ = 0;
  menu_ = 0;
  menuReturn_.reset();
  audio_ = 0;
  subpicture_ = 0;
  subpictureOn_ = false;
}

// Clears the disc, position, speed and menu return point. Title, menu and stream numbers keep
// their values. Remove raises nothing itself, so Eject snapshots around it.
void SimulatedDisc::Remove() {
  disc_.reset();
  state_ = State::Stopped;
  rate_ = 1.0;
  positionMs_ = 0;
  menuReturn_.reset();
}

void SimulatedDisc::DeliverEvents() {
  // Each round delivers the events queued before it; a handler may raise
  // more (a jump it asks for), which the next round delivers. A bound keeps
  // handlers that answer every event with another from looping.
  for (int round = 0; round < 100 && EventsPending() > 0; ++round) {
    // Only queued calls posted to this object are sent; other posted events stay for the event
    // loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
}

void SimulatedDisc::SetDrivePresent(bool present) { drivePresent_ = present; }

void SimulatedDisc::Advance(std::int64_t ms) {
  // Time only moves while a disc is playing, so paused, stopped or menu states ignore Advance.
  if (!disc_ || state_ != State::Playing || ms <= 0) return;
  const std::int64_t before = positionMs_;
  // The step is scaled by the rate, so a backward scan moves back. Clamping keeps the position
  // between 0 and the title length.
  const auto moved = before + static_cast<std::int64_t>(std::llround(static_cast<double>(ms) * rate_));
  positionMs_ = std::clamp<std::int64_t>(moved, 0, LengthMs());

  const auto chapterBefore = ChapterAt(before);
  const auto chapterNow = ChapterAt(positionMs_);
  // Each chapter crossed gets its own ChapterStart, in the order of travel. At rate 1, 1,499,500
  // plus 1,000 reaches 1,500,500 and raises chapter 2. A backward scan from chapter 4 into chapter
  // 2 raises 3, then 2. Nothing is raised if either side lies before the first start.
  if (chapterBefore && chapterNow && *chapterBefore != *chapterNow) {
    const int step = *chapterNow > *chapterBefore ? 1 : -1;
    for (int chapter = *chapterBefore + step;; chapter += step) {
      RaiseDVDNotify(EventChapterStart, chapter, title_);
      if (chapter == *chapterNow) break;
    }
  }
  // Raised once when a whole-second boundary is crossed, carrying the new whole seconds. For
  // example, 1,499,500 to 1,500,500 sends 1500.
  if (before / 1000 != positionMs_ / 1000) {
    RaiseDVDNotify(EventCurrentTime, QVariant::fromValue(positionMs_ / 1000), QVariant());
  }
}

// A member stays failing until healed. Allowed turns it down, while Eject checks the set directly.
void SimulatedDisc::Fail(Member member) { failing_.insert(member); }
void SimulatedDisc::Heal(Member member) { failing_.erase(member); }
void SimulatedDisc::HealAll() { failing_.clear(); }

std::optional<int> SimulatedDisc::ShownMenu() const {
  if (!disc_ || state_ != State::Menu) return std::nullopt;
  return menu_;
}

// --- Helpers ---

bool SimulatedDisc::Allowed(Member member) const { return disc_ && !failing_.contains(member); }

// Streams follow the current title. A disc must be in, because disc_ is dereferenced.
const QStringList& SimulatedDisc::AudioLanguages() const {
  return Streams(*disc_, title_, &SimTitle::audioLanguages, disc_->audioLanguages);
}

const QStringList& SimulatedDisc::SubtitleLanguages() const {
  return Streams(*disc_, title_, &SimTitle::subtitleLanguages, disc_->subtitleLanguages);
}

// Uses the current title's own frame rate.
std::int64_t SimulatedDisc::LengthMs() const {
  const SimTitle& title = Title();
  return title.length.Milliseconds(title.framesPerSecond);
}

std::int64_t SimulatedDisc::ChapterStartMs(int chapter) const {
  const SimTitle& title = Title();
  return title.chapterStarts[static_cast<std::size_t>(chapter - 1)].Milliseconds(title.framesPerSecond);
}

// Counts the chapter starts at or before ms. With starts 0 and 1,500,000, ms 1,500,000 is chapter
// 2 and 1,499,999 is chapter 1. nullopt means the time lies before the first start or the title
// has no chapters.
std::optional<int> SimulatedDisc::ChapterAt(std::int64_t ms) const {
  const int count = static_cast<int>(Title().chapterStarts.size());
  int chapter = 0;
  while (chapter < count && ChapterStartMs(chapter + 1) <= ms) ++chapter;
  if (chapter == 0) return std::nullopt;
  return chapter;
}

std::optional<QString> SimulatedDisc::TimeText(std::int64_t ms) const {
  return TimeCode::FromMilliseconds(ms, Title().framesPerSecond).Text();
}

SimulatedDisc::Snapshot SimulatedDisc::Take() const {
  Snapshot snapshot{state_, title_, std::nullopt, audio_, subpicture_, subpictureOn_};
  // The chapter is only filled in when TitleCurrent agrees, so RaiseChanges compares no chapter
  // otherwise.
  if (disc_ && TitleCurrent()) snapshot.chapter = ChapterAt(positionMs_);
  return snapshot;
}

void SimulatedDisc::RaiseChanges(const Snapshot& before) {
  const Snapshot now = Take();
  const auto titleCurrent = [](State state) { return state == State::Playing || state == State::Paused; };

  // PlaybackStarted is raised only when leaving Stopped for playing or paused, not when coming out
  // of a menu.
  if (before.state == State::Stopped && titleCurrent(now.state)) {
    RaiseDVDNotify(EventPlaybackStarted, 0, 0);
  }
  // DomainChange is raised on entering a menu, with its number, or on leaving one for a title,
  // with 0. Going to Stopped raises none, and switching between menus raises none either.
  if ((before.state == State::Menu) != (now.state == State::Menu) && now.state != State::Stopped) {
    RaiseDVDNotify(EventDomainChange, now.state == State::Menu ? menu_ : 0, 0);
  }
  // Title and chapter events are raised only between two title-playing states. A title change
  // always brings a ChapterStart, even if the chapter number stays the same.
  if (titleCurrent(before.state) && titleCurrent(now.state)) {
    if (before.title != now.title) RaiseDVDNotify(EventTitleChange, now.title, 0);
    if ((before.title != now.title || before.chapter != now.chapter) && now.chapter) {
      RaiseDVDNotify(EventChapterStart, *now.chapter, now.title);
    }
  }
  if (before.audio != now.audio) RaiseDVDNotify(EventAudioStreamChange, now.audio, 0);
  if (before.subpicture != now.subpicture || before.subpictureOn != now.subpictureOn) {
    RaiseDVDNotify(EventSubpictureStreamChange, now.subpicture, now.subpictureOn);
  }
  if (before.state == State::Playing && now.state == State::Paused) RaisePauseOn(true);
  // Stopped is raised from any other state, including a menu and paused.
  if (before.state != State::Stopped && now.state == State::Stopped) RaiseStopped(true);
}

// Every jump into a title passes through here. It resets to normal speed, drops the menu return
// point, and falls back to stream 0 for choices the new title lacks.
void SimulatedDisc::PlayFrom(int title, std::int64_t ms) {
  state_ = State::Playing;
  rate_ = 1.0;
  title_ = title;
  positionMs_ = ms;
  menuReturn_.reset();
  KeepStreamsInTitle();
}

// For example, audio 2 in FilmDisc's title 1 followed by a jump to title 2, which has one
// language, becomes audio 0. RaiseChanges then reports AudioStreamChange.
void SimulatedDisc::KeepStreamsInTitle() {
  if (audio_ >= AudioLanguages().size()) audio_ = 0;
  if (subpicture_ >= SubtitleLanguages().size()) subpicture_ = 0;
}

// --- Methods ---

bool SimulatedDisc::Play() {
  Log(QStringLiteral("Play()"));
  // A disc without titles refuses.
  if (!Allowed(Member::Play) || disc_->titles.empty()) return false;
  const Snapshot before = Take();
  switch (state_) {
    case State::Stopped:
      PlayFrom(1, 0);
      break;
    // From a menu, Play returns to where ShowMenu interrupted a title; without a saved point it
    // starts title 1 at 0.
    case State::Menu:
      if (menuReturn_) {
        const auto [title, ms] = *menuReturn_;
        PlayFrom(title, ms);
      } else {
        PlayFrom(1, 0);
      }
      break;
    case State::Paused:
    // Resumes in place at normal speed, which also ends a scan.
    case State::Playing:
      state_ = State::Playing;
      rate_ = 1.0;
      break;
  }
  RaiseChanges(before);
  return true;
}

bool SimulatedDisc::Pause() {
  Log(QStringLiteral("Pause()"));
  if (!Allowed(Member::Pause) || !TitleCurrent()) return false;
  const Snapshot before = Take();
  state_ = State::Paused;
  // Pausing while already paused succeeds but raises nothing, since PauseOn only follows Playing
  // to Paused.
  RaiseChanges(before);
  return true;
}

bool SimulatedDisc::Stop() {
  Log(QStringLiteral("Stop()"));
  // Stop works in any state while a disc is in. It puts the position to 0 and raises Stopped only
  // if the player was not already stopped.
  if (!Allowed(Member::Stop)) return false;
  const Snapshot before = Take();
  state_ = State::Stopped;
  rate_ = 1.0;
  positionMs_ = 0;
  menuReturn_.reset();
  RaiseChanges(before);
  return true;
}

bool SimulatedDisc::Eject() {
  Log(QStringLiteral("Eject()"));
  // Refused only when made to fail, or when there is neither a disc nor a drive. With a drive but
  // no disc, Eject just opens the tray.
  if (failing_.contains(Member::Eject) || (!disc_ && !drivePresent_)) return false;
  if (disc_) {
    // The snapshot is taken before Remove, so the change to Stopped is reported.
    const Snapshot before = Take();
    Remove();
    RaiseChanges(before);
  }
  trayOpen_ = true;
  return true;
}

bool SimulatedDisc::PlayForwards(double speed) {
  Log(QStringLiteral("PlayForwards(%1)").arg(speed));
  // A scan only changes the rate while playing and raises no event; Advance applies the rate.
  // Speed must be above 0, which also refuses NaN.
  if (!Allowed(Member::PlayForwards) || !disc_->scanAllowed || state_ != State::Playing || !(speed > 0)) {
    return false;
  }
  rate_ = speed;
  return true;
}

bool SimulatedDisc::PlayBackwards(double speed) {
  Log(QStringLiteral("PlayBackwards(%1)").arg(speed));
  if (!Allowed(Member::PlayBackwards) || !disc_->scanAllowed || state_ != State::Playing || !(speed > 0)) {
    return false;
  }
  rate_ = -speed;
  return true;
}

bool SimulatedDisc::PlayNextChapter() {
  Log(QStringLiteral("PlayNextChapter()"));
  if (!Allowed(Member::PlayNextChapter) || !TitleCurrent()) return false;
  const auto chapter = ChapterAt(positionMs_);
  // Refused on the last chapter and before the first start. Otherwise it jumps to the next
  // chapter's start through PlayFrom, which ends a scan.
  if (!chapter || *chapter >= static_cast<int>(Title().chapterStarts.size())) return false;
  const Snapshot before = Take();
  PlayFrom(title_, ChapterStartMs(*chapter + 1));
  RaiseChanges(before);
  return true;
}

bool SimulatedDisc::PlayPrevChapter() {
  Log(QStringLiteral("PlayPrevChapter()"));
  if (!Allowed(Member::PlayPrevChapter) || !TitleCurrent()) return false;
  const auto chapter = ChapterAt(positionMs_);
  // Chapter 1 has no previous chapter, so the call refuses rather than restarting it.
  if (!chapter || *chapter <= 1) return false;
  const Snapshot before = Take();
  PlayFrom(title_, ChapterStartMs(*chapter - 1));
  RaiseChanges(before);
  return true;
}

bool SimulatedDisc::PlayChapter(int chapter) {
  Log(QStringLiteral("PlayChapter(%1)").arg(chapter));
  if (!Allowed(Member::PlayChapter) || !TitleCurrent()) return false;
  // Chapter numbers run from 1 to the title's chapter count.
  if (chapter < 1 || chapter > static_cast<int>(Title().chapterStarts.size())) return false;
  const Snapshot before = Take();
  PlayFrom(title_, ChapterStartMs(chapter));
  RaiseChanges(before);
  return true;
}

bool SimulatedDisc::PlayAtTime(const QString& timeCode) {
  Log(QStringLiteral("PlayAtTime(%1)").arg(timeCode));
  if (!Allowed(Member::PlayAtTime) || !TitleCurrent()) return false;
  const auto code = TimeCode::Parse(timeCode);
  if (!code) return false;
  // The code is read at the current title's frame rate.
  const std::int64_t ms = code->Milliseconds(Title().framesPerSecond);
  // A time equal to the title length is accepted; a later one is refused.
  if (ms > LengthMs()) return false;
  const Snapshot before = Take();
  PlayFrom(title_, ms);
  RaiseChanges(before);
  return true;
}

bool SimulatedDisc::PlayAtTimeInTitle(int title, const QString& timeCode) {
  Log(QStringLiteral("PlayAtTimeInTitle(%1, %2)").arg(title).arg(timeCode));
  // Unlike PlayAtTime, this call works from any state, including stopped or in a menu. It reads
  // the code at the target title's frame rate.
  if (!Allowed(Member::PlayAtTimeInTitle)) return false;
  if (title < 1 || static_cast<std::size_t>(title) > disc_->titles.size()) return false;
  const auto code = TimeCode::Parse(timeCode);
  if (!code) return false;
  const SimTitle& target = disc_->titles[static_cast<std::size_t>(title - 1)];
  const std::int64_t ms = code->Milliseconds(target.framesPerSecond);
  if (ms > target.length.Milliseconds(target.framesPerSecond)) return false;
  const Snapshot before = Take();
  PlayFrom(title, ms);
  RaiseChanges(before);
  return true;
}

bool SimulatedDisc::ShowMenu(int menu) {
  Log(QStringLiteral("ShowMenu(%1)").arg(menu));
  // Only menus that the disc lists can be shown.
  if (!Allowed(Member::ShowMenu) || !disc_->menus.contains(menu)) return false;
  const Snapshot before = Take();
  // The return point is saved only when coming from outside a menu, so moving between menus keeps
  // the first point. Coming from Stopped saves none, so Play starts title 1.
  if (state_ != State::Menu) {
    menuReturn_.reset();
    if (TitleCurrent()) menuReturn_ = std::pair{title_, positionMs_};
  }
  state_ = State::Menu;
  rate_ = 1.0;
  menu_ = menu;
  RaiseChanges(before);
  return true;
}

// --- Queries ---

std::optional<int> SimulatedDisc::GetNumberOfChapters(int title) {
  if (!Allowed(Member::GetNumberOfChapters)) return std::nullopt;
  // Works for any title, not only the current one. Numbers out of range give nullopt.
  if (title < 1 || static_cast<std::size_t>(title) > disc_->titles.size()) return std::nullopt;
  return static_cast<int>(disc_->titles[static_cast<std::size_t>(title - 1)].chapterStarts.size());
}

std::optional<QString> SimulatedDisc::GetAudioLanguage(int stream) {
  if (!Allowed(Member::GetAudioLanguage)) return std::nullopt;
  const QStringList& names = AudioLanguages();
  // A language that is a null string counts as no language.
  if (stream < 0 || stream >= names.size() || names[stream].isNull()) return std::nullopt;
  return names[stream];
}

std::optional<QString> SimulatedDisc::GetSubpictureLanguage(int stream) {
  if (!Allowed(Member::GetSubpictureLanguage)) return std::nullopt;
  const QStringList& names = SubtitleLanguages();
  if (stream < 0 || stream >= names.size() || names[stream].isNull()) return std::nullopt;
  return names[stream];
}

std::optional<VideoRect> SimulatedDisc::AspectRatio() {
  if (!Allowed(Member::AspectRatio) || !TitleCurrent()) return std::nullopt;
  // The title's aspect numbers, placed at 0,0; PlainDisc gives 4 by 3.
  return VideoRect{0, 0, Title().aspectWidth, Title().aspectHeight};
}

// --- Properties ---

std::optional<QString> SimulatedDisc::CurrentTime() {
  if (!Allowed(Member::CurrentTime) || !TitleCurrent()) return std::nullopt;
  // The text uses the title's frame rate; 1,500,000 ms at 25 fps is 00:25:00:00.
  return TimeText(positionMs_);
}

std::optional<QString> SimulatedDisc::TotalTitleTime() {
  if (!Allowed(Member::TotalTitleTime) || !TitleCurrent()) return std::nullopt;
  return TimeText(LengthMs());
}

std::optional<int> SimulatedDisc::CurrentTitle() {
  if (!Allowed(Member::CurrentTitle) || !TitleCurrent()) return std::nullopt;
  return title_;
}

std::optional<int> SimulatedDisc::CurrentChapter() {
  if (!Allowed(Member::CurrentChapter) || !TitleCurrent()) return std::nullopt;
  return ChapterAt(positionMs_);
}

std::optional<double> SimulatedDisc::FramesPerSecond() {
  if (!Allowed(Member::FramesPerSecond) || !TitleCurrent()) return std::nullopt;
  return Title().framesPerSecond;
}

std::optional<int> SimulatedDisc::AudioStreamsAvailable() {
  if (!Allowed(Member::AudioStreamsAvailable)) return std::nullopt;
  return static_cast<int>(AudioLanguages().size());
}

std::optional<int> SimulatedDisc::SubpictureStreamsAvailable() {
  if (!Allowed(Member::SubpictureStreamsAvailable)) return std::nullopt;
  return static_cast<int>(SubtitleLanguages().size());
}

std::optional<int> SimulatedDisc::CurrentAudioStream() {
  // With no audio streams there is no current stream, though audio_ keeps its value.
  if (!Allowed(Member::CurrentAudioStream) || AudioLanguages().isEmpty()) return std::nullopt;
  return audio_;
}

bool SimulatedDisc::SetCurrentAudioStream(int stream) {
  Log(QStringLiteral("SetCurrentAudioStream(%1)").arg(stream));
  // Stream choices are refused while a menu shows. AudioStreamChange is raised only when the
  // chosen stream differs from the current one.
  if (!Allowed(Member::SetCurrentAudioStream) || state_ == State::Menu) return false;
  if (stream < 0 || stream >= AudioLanguages().size()) return false;
  const Snapshot before = Take();
  audio_ = stream;
  RaiseChanges(before);
  return true;
}

std::optional<int> SimulatedDisc::CurrentSubpictureStream() {
  if (!Allowed(Member::CurrentSubpictureStream) || SubtitleLanguages().isEmpty()) return std::nullopt;
  return subpicture_;
}

bool SimulatedDisc::SetCurrentSubpictureStream(int stream) {
  Log(QStringLiteral("SetCurrentSubpictureStream(%1)").arg(stream));
  // Same rules as the audio stream. SubpictureStreamChange carries the stream number and whether
  // subtitles are on.
  if (!Allowed(Member::SetCurrentSubpictureStream) || state_ == State::Menu) return false;
  if (stream < 0 || stream >= SubtitleLanguages().size()) return false;
  const Snapshot before = Take();
  subpicture_ = stream;
  RaiseChanges(before);
  return true;
}

std::optional<bool> SimulatedDisc::SubpictureOn() {
  if (!Allowed(Member::SubpictureOn)) return std::nullopt;
  return subpictureOn_;
}

bool SimulatedDisc::SetSubpictureOn(bool on) {
  Log(QStringLiteral("SetSubpictureOn(%1)").arg(Bool(on)));
  if (!Allowed(Member::SetSubpictureOn)) return false;
  // Only a change of the on flag raises SubpictureStreamChange.
  const Snapshot before = Take();
  subpictureOn_ = on;
  RaiseChanges(before);
  return true;
}

std::optional<bool> SimulatedDisc::Mute() {
  if (!Allowed(Member::Mute)) return std::nullopt;
  return mute_;
}

bool SimulatedDisc::SetMute(bool mute) {
  Log(QStringLiteral("SetMute(%1)").arg(Bool(mute)));
  if (!Allowed(Member::SetMute)) return false;
  // The mute flag is only kept, and no event is raised.
  mute_ = mute;
  return true;
}

std::optional<bool> SimulatedDisc::FullScreenMode() {
  if (!Allowed(Member::FullScreenMode)) return std::nullopt;
  // Always reports windowed play.
  return false;
}

std::optional<QString> SimulatedDisc::DVDUniqueID() {
  if (!Allowed(Member::DVDUniqueID)) return std::nullopt;
  // Allowed has already required a disc, so disc_ holds one here.
  return disc_->uniqueId;
}

}  // namespace vvz
