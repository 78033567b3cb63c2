#include "platform/vlc/vlcdvdplayer.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <vlc/vlc.h>

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "platform/discsource.h"
#include "platform/enginewindow.h"
#include "platform/pathbytes.h"
#include "platform/vlc/discinforeader.h"
#include "platform/vlc/languagenames.h"
#include "platform/vlc/vlclog.h"

namespace vvz {

namespace {

// Options every player gets:
// - the disc starts with its own first-play program, as on a DVD player,
//   rather than libvlc's jump into the title menu;
// - no file name shown over the picture.
const char* const kPlayerOptions[] = {"--no-dvdnav-menu", "--no-video-title-show"};

const libvlc_event_e kEvents[] = {
    libvlc_MediaPlayerPlaying,         libvlc_MediaPlayerPaused,        libvlc_MediaPlayerStopped,
    libvlc_MediaPlayerEndReached,      libvlc_MediaPlayerEncounteredError, libvlc_MediaPlayerTitleChanged,
    libvlc_MediaPlayerChapterChanged,  libvlc_MediaPlayerLengthChanged, libvlc_MediaPlayerESSelected,
    libvlc_MediaPlayerTimeChanged,
};

// libvlc's DVD module offers the disc menus as the entries of its menu title,
// named like this.
struct MenuEntry {
  int menu;
  const char* name;
};
const MenuEntry kMenuEntries[] = {
    {MenuRoot, "Root"}, {MenuSubtitle, "Subtitle"}, {MenuAudio, "Audio"}, {MenuChapter, "Chapter"}};

// How far libvlc's reported time may step back without a jump.
constexpr libvlc_time_t kTimeWaverMs = 300;

// libdvdnav's seek by time lands at the start of the cell when the time lies
// in the cell's last video object unit (0.4 to 1 s): a jump to 00:00:19:24
// plays from 00:00:10. A jump that close to the next chapter goes this far
// before it instead, which is still in the chapter asked for.
constexpr std::int64_t kChapterEndMarginMs = 1500;

// Times this close are one (chapter starts in ms against a time code's).
constexpr std::int64_t kSameTimeMs = 5;

// A title left by itself this close to its end has played to its end.
constexpr std::int64_t kEndOfTitleMs = 5000;

// How often a held second's report looks whether the place is known.
constexpr int kHeldReportPollMs = 40;

// How far from where it was sent a jump lands.
constexpr std::int64_t kJumpLandsWithinMs = 1000;

// A jump that libvlc has not begun after this long is over all the same.
constexpr qint64 kJumpHoldMs = 3000;

// Backwards scan: one jump back per step, the picture shows in between.
constexpr int kBackwardsStepMs = 500;

QString LanguageNameOf(const DiscStream& stream) {
  return GermanLanguageName(stream.languageCode).value_or(QStringLiteral("Unbekannt"));
}

int IndexOfStream(const std::vector<DiscStream>& streams, int streamId) {
  for (size_t i = 0; i < streams.size(); ++i) {
    if (streams[i].streamId == streamId) return static_cast<int>(i);
  }
  return -1;
}

bool InRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

VideoRect Shape(bool wide) { return wide ? VideoRect{0, 0, 16, 9} : VideoRect{0, 0, 4, 3}; }

}  // namespace

VlcDvdPlayer::VlcDvdPlayer(QString source, const QStringList& vlcArgs)
    : source_(std::move(source)), discInfoHelper_(DefaultDiscInfoHelper()) {
  for (const char* option : kPlayerOptions) vlcArgs_.emplace_back(option);
  if (auto audio = AudioOutputOption(QStringLiteral("/dev/snd"))) vlcArgs_.push_back(*audio);
  for (const QString& arg : vlcArgs) vlcArgs_.push_back(arg.toLocal8Bit());
  backwardsTimer_.setInterval(kBackwardsStepMs);
  settleTimer_.setSingleShot(true);
  settleTimer_.setInterval(0);
  // A report held with the place goes out as the place is known.
  heldReportTimer_.setInterval(kHeldReportPollMs);
  connect(&heldReportTimer_, &QTimer::timeout, this, [this] {
    ReportedPlace();
    if (!timeReportHeld_ || hold_ == Hold::None) heldReportTimer_.stop();
  });
  connect(&backwardsTimer_, &QTimer::timeout, this, &VlcDvdPlayer::ScanBackwardsStep);
}

bool VlcDvdPlayer::EnsurePlayer() {
  // libvlc loads its plug-ins when made; that waits for the first Play, so
  // the windows come up without it.
  if (player_) return true;
  if (!vlc_) {
    std::vector<const char*> argv;
    for (const QByteArray& arg : vlcArgs_) argv.push_back(arg.constData());
    vlc_ = libvlc_new(static_cast<int>(argv.size()), argv.data());
    if (vlc_) RouteVlcLog(vlc_);
  }
  if (!vlc_) return false;
  player_ = libvlc_media_player_new(vlc_);
  if (!player_) return false;
  // Keys belong to the windows; the mouse stays with the picture so that
  // the buttons of a disc menu can be clicked.
  libvlc_video_set_key_input(player_, 0);
  libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
  for (libvlc_event_e type : kEvents) libvlc_event_attach(events, type, &VlcDvdPlayer::OnVlcEvent, this);
  if (muted_) libvlc_audio_set_mute(player_, 1);
  return true;
}

VlcDvdPlayer::~VlcDvdPlayer() {
  heldReportTimer_.stop();
  backwardsTimer_.stop();
  if (player_) {
    // Detaching waits for a callback that runs; none comes after it.
    libvlc_event_manager_t* events = libvlc_media_player_event_manager(player_);
    for (libvlc_event_e type : kEvents) libvlc_event_detach(events, type, &VlcDvdPlayer::OnVlcEvent, this);
    libvlc_media_player_stop(player_);
    libvlc_media_player_release(player_);
  }
  if (vlc_) libvlc_release(vlc_);
}

// --- Events ---

void VlcDvdPlayer::OnVlcEvent(const libvlc_event_t* event, void* self) {
  // A libvlc thread, with libvlc's lock held: copy what is needed and queue.
  auto* player = static_cast<VlcDvdPlayer*>(self);
  const int type = event->type;
  int value = 0;
  if (type == libvlc_MediaPlayerTimeChanged) {
    // libvlc reports the time many times a second, and now and then steps
    // back by some tens of ms: a new second is queued, but not for such a
    // step. A larger step back is a jump.
    const libvlc_time_t now = event->u.media_player_time_changed.new_time;
    const libvlc_time_t high = player->seenTime_;
    if (now < high && high - now < kTimeWaverMs) return;
    player->seenTime_ = now;
    const auto second = static_cast<int>(now / 1000);
    if (second == player->queuedSecond_) return;
    player->queuedSecond_ = second;
    value = second;
  }
  if (type == libvlc_MediaPlayerTitleChanged) value = event->u.media_player_title_changed.new_title;
  if (type == libvlc_MediaPlayerChapterChanged) value = event->u.media_player_chapter_changed.new_chapter;
  if (type == libvlc_MediaPlayerESSelected) value = event->u.media_player_es_changed.i_type;
  QMetaObject::invokeMethod(
      player, [player, type, value] { player->HandleVlcEvent(type, value); }, Qt::QueuedConnection);
}

void VlcDvdPlayer::HandleVlcEvent(int type, int value) {
  // The place follows libvlc also while nobody asks for it, so that no
  // boundary passes unseen.
  if (type == libvlc_MediaPlayerTimeChanged || type == libvlc_MediaPlayerTitleChanged ||
      type == libvlc_MediaPlayerLengthChanged) {
    if (type == libvlc_MediaPlayerTimeChanged && VlcTitle() >= 0) chainStarted_ = true;
    if (pendingSeek_ && chainStarted_ && VlcTitle() >= 0) {
      const auto [title, ms] = *pendingSeek_;
      pendingSeek_.reset();
      SeekInTitle(title, ms);
    }
    ReportedPlace();
  }
  switch (type) {
    case libvlc_MediaPlayerPlaying:
      stopRaised_ = false;
      if (player_) libvlc_audio_set_mute(player_, muted_ ? 1 : 0);
      RaiseDVDNotify(EventPlaybackStarted, 0, 0);
      break;
    case libvlc_MediaPlayerPaused:
      RaisePauseOn(true);
      break;
    case libvlc_MediaPlayerEndReached:
      endedTitle_ = lastTitle_;
      [[fallthrough]];
    case libvlc_MediaPlayerStopped:
    case libvlc_MediaPlayerEncounteredError:
      // At the end libvlc reports both the end and a stop; the component
      // stops once.
      StopScanningBackwards();
      ClearEngineWindow(Host());
      if (!stopRaised_) RaiseStopped(true);
      stopRaised_ = true;
      break;
    case libvlc_MediaPlayerTitleChanged:
      if (value > 0) lastTitle_ = value;
      RaiseDVDNotify(value == 0 ? EventDomainChange : EventTitleChange, value, 0);
      break;
    case libvlc_MediaPlayerChapterChanged:
      RaiseDVDNotify(EventChapterStart, value + 1, 0);
      break;
    case libvlc_MediaPlayerLengthChanged:
      // A new program chain has begun: a title or a menu.
      RaiseDVDNotify(EventTitleChange, VlcTitle(), 0);
      break;
    case libvlc_MediaPlayerESSelected:
      if (value == libvlc_track_audio) RaiseDVDNotify(EventAudioStreamChange, 0, 0);
      if (value == libvlc_track_text) RaiseDVDNotify(EventSubpictureStreamChange, 0, 0);
      break;
    case libvlc_MediaPlayerTimeChanged:
      // As a DVD navigator does: every second while a title plays. While the
      // place is held the report waits for the place.
      if (!PlayingTitle()) break;
      if (hold_ != Hold::None) {
        timeReportHeld_ = true;
        heldReportTimer_.start();
        break;
      }
      RaiseDVDNotify(EventCurrentTime, value, 0);
      break;
    default:
      break;
  }
}

// --- State ---

bool VlcDvdPlayer::OpenDisc() {
  CloseDisc();
  // libvlc reads the same files in this process: it gets the disc only after
  // the helper has read them without fault.
  disc_ = ReadDiscInfoInHelper(source_, discInfoHelper_);
  if (!disc_) return false;
  const QByteArray path = PathBytes(QFileInfo(source_).absoluteFilePath()).toPercentEncoding("/");
  libvlc_media_t* media = libvlc_media_new_location(vlc_, ("dvd://" + path).constData());
  if (!media) {
    disc_.reset();
    return false;
  }
  libvlc_media_player_set_media(player_, media);
  libvlc_media_release(media);
  subpictureStream_ = 0;
  return true;
}

void VlcDvdPlayer::CloseDisc() {
  StopScanningBackwards();
  if (player_) {
    // Stopping raises libvlc's Stopped event, which a player that never
    // played or has played to the end must not.
    if (Running()) libvlc_media_player_stop(player_);
    libvlc_media_player_set_media(player_, nullptr);
  }
  disc_.reset();
  lastTitle_ = 0;
  endedTitle_ = 0;
  chapterStarts_.clear();
  ForgetPlace();
  timeReportHeld_ = false;
  pendingSeek_.reset();
}

bool VlcDvdPlayer::Running() const {
  if (!player_) return false;
  switch (libvlc_media_player_get_state(player_)) {
    case libvlc_Opening:
    case libvlc_Buffering:
    case libvlc_Playing:
    case libvlc_Paused:
      return true;
    default:
      return false;
  }
}

bool VlcDvdPlayer::Active() const { return disc_ && Running(); }

const DiscTitle* VlcDvdPlayer::EndedTitle() const {
  if (!disc_ || !player_ || libvlc_media_player_get_state(player_) != libvlc_Ended) return nullptr;
  return disc_->Title(endedTitle_);
}

void VlcDvdPlayer::Resume() {
  StopScanningBackwards();
  if (libvlc_media_player_get_state(player_) == libvlc_Paused) libvlc_media_player_set_pause(player_, 0);
}

int VlcDvdPlayer::VlcTitle() {
  // Until the disc is open libvlc has no titles and reads title 0.
  if (!Active() || libvlc_media_player_get_title_count(player_) <= 0) return -1;
  const int title = libvlc_media_player_get_title(player_);
  if (title > 0) lastTitle_ = title;
  return title;
}

const DiscTitle* VlcDvdPlayer::PlayingTitle() {
  const int title = VlcTitle();
  return title > 0 ? disc_->Title(title) : nullptr;
}

const DiscTitle* VlcDvdPlayer::StreamTitle() {
  if (const DiscTitle* playing = PlayingTitle()) return playing;
  return disc_ ? disc_->Title(lastTitle_) : nullptr;
}

std::optional<std::int64_t> VlcDvdPlayer::TitleOffset(const DiscTitle& title, const QString& timeCode) const {
  // A frame count equal to the rate is the next second's start.
  const auto code = TimeCode::Parse(timeCode);
  if (!code || code->frames > title.framesPerSecond) return std::nullopt;
  const std::int64_t ms = code->Milliseconds(title.framesPerSecond);
  if (ms > title.length.Milliseconds(title.framesPerSecond)) return std::nullopt;
  return ms;
}

// --- Methods ---

bool VlcDvdPlayer::Play() {
  if (!EnsurePlayer()) return false;
  if (Running()) {
    if (!disc_) return false;
    libvlc_media_player_set_rate(player_, 1.0f);
    Resume();
    return true;
  }
  // From a stop or the end: read the disc anew, it may have been changed.
  if (!OpenDisc()) {
    SayNoDisc(source_);
    return false;
  }
  libvlc_media_player_set_rate(player_, 1.0f);
  UseHostWindow();
  queuedSecond_ = -1;
  seenTime_ = 0;
  chainStarted_ = false;
  ForgetPlace();
  timeReportHeld_ = false;
  pendingSeek_.reset();
  return libvlc_media_player_play(player_) == 0;
}

bool VlcDvdPlayer::Pause() {
  if (!Active()) return false;
  StopScanningBackwards();
  libvlc_media_player_set_pause(player_, 1);
  return true;
}

bool VlcDvdPlayer::Stop() {
  if (!player_ || !disc_) return false;
  StopScanningBackwards();
  if (Running()) libvlc_media_player_stop(player_);
  endedTitle_ = 0;
  ForgetPlace();
  timeReportHeld_ = false;
  pendingSeek_.reset();
  return true;
}

bool VlcDvdPlayer::Eject() {
  if (!player_ || source_.isEmpty()) return false;
  CloseDisc();
  if (!IsDiscDrive(source_)) return true;  // an image or a folder: nothing to open
  const int fd = ::open(PathBytes(source_).constData(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool opened = ::ioctl(fd, CDROMEJECT, 0) == 0;
  ::close(fd);
  return opened;
}

bool VlcDvdPlayer::PlayForwards(double speed) {
  if (!Active() || !(speed > 0)) return false;
  if (libvlc_media_player_set_rate(player_, static_cast<float>(speed)) != 0) return false;
  Resume();
  return true;
}

bool VlcDvdPlayer::PlayBackwards(double speed) {
  // libvlc plays forwards only: play on at normal speed and jump back a
  // step's worth of scan on every step.
  if (!PlayingTitle() || !(speed > 0)) return false;
  const libvlc_time_t now = libvlc_media_player_get_time(player_);
  if (now < 0) return false;
  libvlc_media_player_set_rate(player_, 1.0f);
  Resume();
  backwardsSpeed_ = speed;
  backwardsPosition_ = now;
  backwardsClock_.start();
  backwardsTimer_.start();
  return true;
}

void VlcDvdPlayer::ScanBackwardsStep() {
  if (!PlayingTitle()) {
    StopScanningBackwards();
    return;
  }
  backwardsPosition_ -= static_cast<std::int64_t>(backwardsSpeed_ * static_cast<double>(backwardsClock_.restart()));
  if (backwardsPosition_ <= 0) {
    // At the start of the title the scan ends and normal play goes on.
    StopScanningBackwards();
    libvlc_media_player_set_time(player_, 0);
    HoldPlace(VlcTitle(), -1, 0);
    return;
  }
  libvlc_media_player_set_time(player_, backwardsPosition_);
  HoldPlace(VlcTitle(), -1, backwardsPosition_);
}

void VlcDvdPlayer::StopScanningBackwards() { backwardsTimer_.stop(); }

bool VlcDvdPlayer::PlayNextChapter() {
  const DiscTitle* title = PlayingTitle();
  if (!title) return false;
  const int chapter = libvlc_media_player_get_chapter(player_);  // from 0
  if (chapter < 0 || chapter + 1 >= title->chapters) return false;
  Resume();
  libvlc_media_player_set_chapter(player_, chapter + 1);
  HoldPlace(VlcTitle(), chapter + 1);
  return true;
}

bool VlcDvdPlayer::PlayPrevChapter() {
  if (!PlayingTitle()) return false;
  const int chapter = libvlc_media_player_get_chapter(player_);
  if (chapter < 1) return false;
  Resume();
  libvlc_media_player_set_chapter(player_, chapter - 1);
  HoldPlace(VlcTitle(), chapter - 1);
  return true;
}

bool VlcDvdPlayer::PlayChapter(int chapter) {
  const DiscTitle* title = PlayingTitle();
  if (!title || chapter < 1 || chapter > title->chapters) return false;
  Resume();
  libvlc_media_player_set_chapter(player_, chapter - 1);
  HoldPlace(VlcTitle(), chapter - 1);
  return true;
}

bool VlcDvdPlayer::PlayAtTime(const QString& timeCode) {
  const DiscTitle* title = PlayingTitle();
  if (!title) return false;
  const auto ms = TitleOffset(*title, timeCode);
  if (!ms) return false;
  Resume();
  SeekInTitle(VlcTitle(), *ms);
  return true;
}

bool VlcDvdPlayer::PlayAtTimeInTitle(int title, const QString& timeCode) {
  // Right after Play libvlc may not have begun yet; the jump then waits.
  if (!disc_ || !(Running() || !chainStarted_)) return false;
  const DiscTitle* target = disc_->Title(title);
  if (!target) return false;
  const auto ms = TitleOffset(*target, timeCode);
  if (!ms) return false;
  Resume();
  SeekInTitle(title, *ms);
  return true;
}

void VlcDvdPlayer::SeekInTitle(int title, std::int64_t ms) {
  // Until the disc's first-play program has led to a title or a menu that
  // plays, a jump would be undone by it: the jump waits for that.
  pendingSeek_.reset();
  if (!chainStarted_ || VlcTitle() < 0) {
    pendingSeek_ = std::pair(title, ms);
    return;
  }
  // libvlc carries out the calls in this order on its input thread. A time
  // at a chapter's start is that chapter's start: libdvdnav finds it
  // exactly, while its seek by time lands a chapter early.
  const std::vector<std::int64_t>& starts = ChapterStarts(title);
  int chapter = -1;  // from 0, the one the time lies in
  while (chapter + 1 < static_cast<int>(starts.size()) && starts[chapter + 1] <= ms) ++chapter;
  std::int64_t target = ms;
  if (chapter >= 0 && chapter + 1 < static_cast<int>(starts.size())) {
    target = std::min(ms, starts[chapter + 1] - kChapterEndMarginMs);
  }
  if (VlcTitle() != title) libvlc_media_player_set_title(player_, title);
  if (chapter >= 0 && target - starts[chapter] < kSameTimeMs) {
    libvlc_media_player_set_chapter(player_, chapter);
    HoldPlace(title, chapter);
  } else {
    libvlc_media_player_set_time(player_, target);
    HoldPlace(title, -1, target);
  }
}

bool VlcDvdPlayer::ShowMenu(int menu) {
  const int current = VlcTitle();
  if (current < 0) return false;
  // The menus belong to a title set: the one of the title that plays or
  // played last. Before any title libdvdnav has no title set to take them
  // from, and calls them in vain.
  const DiscTitle* last = disc_->Title(lastTitle_);
  const auto hasMenu = [&](int which) { return last && disc_->HasMenu(last->titleSet, which); };
  if (!hasMenu(menu)) return false;
  // From a title, libvlc enters its menu title through the root menu.
  if (current != 0 && !hasMenu(MenuRoot)) return false;
  return SelectMenu(menu);
}

bool VlcDvdPlayer::SelectMenu(int menu) {
  const char* entryName = nullptr;
  for (const MenuEntry& entry : kMenuEntries) {
    if (entry.menu == menu) entryName = entry.name;
  }
  if (!entryName) return false;

  int menuTitle = -1;
  libvlc_title_description_t** titles = nullptr;
  const int titleCount = libvlc_media_player_get_full_title_descriptions(player_, &titles);
  for (int i = 0; i < titleCount && menuTitle < 0; ++i) {
    if (titles[i]->i_flags & libvlc_title_menu) menuTitle = i;
  }
  if (titleCount > 0) libvlc_title_descriptions_release(titles, static_cast<unsigned>(titleCount));
  if (menuTitle < 0) return false;

  int entryIndex = -1;
  libvlc_chapter_description_t** entries = nullptr;
  const int entryCount = libvlc_media_player_get_full_chapter_descriptions(player_, menuTitle, &entries);
  for (int i = 0; i < entryCount && entryIndex < 0; ++i) {
    if (entries[i]->psz_name && qstrcmp(entries[i]->psz_name, entryName) == 0) entryIndex = i;
  }
  if (entryCount > 0) libvlc_chapter_descriptions_release(entries, static_cast<unsigned>(entryCount));
  if (entryIndex < 0) return false;

  libvlc_media_player_set_rate(player_, 1.0f);
  Resume();
  const bool inMenus = VlcTitle() == menuTitle;
  if (!inMenus) libvlc_media_player_set_title(player_, menuTitle);  // shows the root menu
  if (inMenus || menu != MenuRoot) libvlc_media_player_set_chapter(player_, entryIndex);
  HoldPlace(menuTitle);
  return true;
}

// --- Queries ---

std::optional<int> VlcDvdPlayer::GetNumberOfChapters(int title) {
  if (!disc_ || !disc_->Title(title)) return std::nullopt;
  return disc_->Title(title)->chapters;
}

std::optional<QString> VlcDvdPlayer::GetAudioLanguage(int stream) {
  const DiscTitle* title = StreamTitle();
  if (!title || !InRange(stream, title->audio.size())) return std::nullopt;
  return LanguageNameOf(title->audio[stream]);
}

std::optional<QString> VlcDvdPlayer::GetSubpictureLanguage(int stream) {
  const DiscTitle* title = StreamTitle();
  if (!title || !InRange(stream, title->subpictures.size())) return std::nullopt;
  return LanguageNameOf(title->subpictures[stream]);
}

std::optional<VideoRect> VlcDvdPlayer::AspectRatio() {
  if (const DiscTitle* title = PlayingTitle()) return Shape(title->wide);
  if (VlcTitle() != 0) return std::nullopt;
  // A menu: the shape of the decoded picture.
  libvlc_media_t* media = libvlc_media_player_get_media(player_);
  if (!media) return std::nullopt;
  const int videoTrack = libvlc_video_get_track(player_);
  std::optional<VideoRect> shape;
  libvlc_media_track_t** tracks = nullptr;
  const unsigned count = libvlc_media_tracks_get(media, &tracks);
  for (unsigned i = 0; i < count; ++i) {
    const libvlc_media_track_t* track = tracks[i];
    if (track->i_type != libvlc_track_video || track->i_id != videoTrack) continue;
    const libvlc_video_track_t* video = track->video;
    if (video->i_width == 0 || video->i_height == 0) continue;
    const double sar = video->i_sar_num && video->i_sar_den ? double(video->i_sar_num) / video->i_sar_den : 1.0;
    const double ratio = video->i_width * sar / video->i_height;
    shape = Shape(ratio > (16.0 / 9.0 + 4.0 / 3.0) / 2);
  }
  if (count > 0) libvlc_media_tracks_release(tracks, count);
  libvlc_media_release(media);
  return shape;
}

std::optional<QString> VlcDvdPlayer::CurrentTime() {
  if (const DiscTitle* ended = EndedTitle()) return ended->length.Text();
  const auto place = ReportedPlace();
  const DiscTitle* title = place ? disc_->Title(place->title) : nullptr;
  if (!title) return std::nullopt;
  if (hold_ == Hold::Ended) endReported_ = true;
  // Past the last frame libvlc may report the time of what follows.
  if (place->ms >= title->length.Milliseconds(title->framesPerSecond)) return title->length.Text();
  return TimeCode::FromMilliseconds(place->ms, title->framesPerSecond).Text();
}

std::optional<QString> VlcDvdPlayer::TotalTitleTime() {
  const DiscTitle* title = EndedTitle() ? EndedTitle() : ReportedTitle();
  if (!title) return std::nullopt;
  return title->length.Text();
}

std::optional<int> VlcDvdPlayer::CurrentTitle() {
  if (EndedTitle()) return endedTitle_;
  if (!ReportedTitle()) return std::nullopt;
  return shown_->title;
}

std::optional<int> VlcDvdPlayer::CurrentChapter() {
  if (const DiscTitle* ended = EndedTitle()) return ended->chapters;
  if (!ReportedTitle()) return std::nullopt;
  return shown_->chapter;
}

std::optional<int> VlcDvdPlayer::CurrentMenu() {
  if (VlcTitle() != 0) return std::nullopt;
  // In its menu title libvlc reports the DVD menu number less one.
  const int entry = libvlc_media_player_get_chapter(player_);
  if (entry < 0) return std::nullopt;
  return entry + 1;
}

std::optional<double> VlcDvdPlayer::FramesPerSecond() {
  const DiscTitle* title = StreamTitle();
  if (!title) return std::nullopt;
  return title->framesPerSecond;
}

std::optional<int> VlcDvdPlayer::AudioStreamsAvailable() {
  const DiscTitle* title = StreamTitle();
  if (!title) return std::nullopt;
  return static_cast<int>(title->audio.size());
}

std::optional<int> VlcDvdPlayer::SubpictureStreamsAvailable() {
  const DiscTitle* title = StreamTitle();
  if (!title) return std::nullopt;
  return static_cast<int>(title->subpictures.size());
}

std::optional<int> VlcDvdPlayer::CurrentAudioStream() {
  const DiscTitle* title = PlayingTitle();
  if (!title) return std::nullopt;
  const int stream = IndexOfStream(title->audio, libvlc_audio_get_track(player_));
  if (stream < 0) return std::nullopt;
  return stream;
}

bool VlcDvdPlayer::SetCurrentAudioStream(int stream) {
  const DiscTitle* title = PlayingTitle();
  if (!title || !InRange(stream, title->audio.size())) return false;
  // Fails while libvlc has not yet met the stream on the disc.
  return libvlc_audio_set_track(player_, title->audio[stream].streamId) == 0;
}

std::optional<int> VlcDvdPlayer::CurrentSubpictureStream() {
  const DiscTitle* title = PlayingTitle();
  if (!title) return std::nullopt;
  const int shown = IndexOfStream(title->subpictures, libvlc_video_get_spu(player_));
  if (shown >= 0) return shown;
  if (!InRange(subpictureStream_, title->subpictures.size())) return std::nullopt;
  return subpictureStream_;
}

bool VlcDvdPlayer::SetCurrentSubpictureStream(int stream) {
  const DiscTitle* title = PlayingTitle();
  if (!title || !InRange(stream, title->subpictures.size())) return false;
  if (libvlc_video_get_spu(player_) != -1 &&
      libvlc_video_set_spu(player_, title->subpictures[stream].streamId) != 0) {
    return false;
  }
  subpictureStream_ = stream;
  return true;
}

std::optional<bool> VlcDvdPlayer::SubpictureOn() {
  if (!PlayingTitle()) return std::nullopt;
  return libvlc_video_get_spu(player_) != -1;
}

bool VlcDvdPlayer::SetSubpictureOn(bool on) {
  const DiscTitle* title = PlayingTitle();
  if (!title) return false;
  if (!on) return libvlc_video_set_spu(player_, -1) == 0;
  if (!InRange(subpictureStream_, title->subpictures.size())) return false;
  return libvlc_video_set_spu(player_, title->subpictures[subpictureStream_].streamId) == 0;
}

std::optional<bool> VlcDvdPlayer::Mute() { return muted_; }

bool VlcDvdPlayer::SetMute(bool mute) {
  // Kept here: libvlc forgets it with its audio output, and the start of
  // playback applies it again.
  muted_ = mute;
  if (player_) libvlc_audio_set_mute(player_, mute ? 1 : 0);
  return true;
}

std::optional<bool> VlcDvdPlayer::FullScreenMode() {
  if (!player_) return std::nullopt;
  return libvlc_get_fullscreen(player_) != 0;
}

std::optional<QString> VlcDvdPlayer::DVDUniqueID() {
  if (!disc_) return std::nullopt;
  return disc_->uniqueId;
}

// --- Places ---

const std::vector<std::int64_t>& VlcDvdPlayer::ChapterStarts(int title) {
  static const std::vector<std::int64_t> none;
  if (title <= 0 || !player_) return none;
  if (auto known = chapterStarts_.find(title); known != chapterStarts_.end()) return known->second;
  libvlc_chapter_description_t** chapters = nullptr;
  const int count = libvlc_media_player_get_full_chapter_descriptions(player_, title, &chapters);
  if (count <= 0) return none;  // not known yet: asked again next time
  std::vector<std::int64_t> starts;
  for (int i = 0; i < count; ++i) starts.push_back(chapters[i]->i_time_offset);
  libvlc_chapter_descriptions_release(chapters, static_cast<unsigned>(count));
  return chapterStarts_[title] = std::move(starts);
}

int VlcDvdPlayer::ChapterAt(int title, std::int64_t ms) {
  const std::vector<std::int64_t>& starts = ChapterStarts(title);
  if (starts.empty()) return std::max(libvlc_media_player_get_chapter(player_), 0) + 1;
  int chapter = 1;
  while (chapter < static_cast<int>(starts.size()) && starts[chapter] <= ms) ++chapter;
  return chapter;
}

void VlcDvdPlayer::HoldPlace(int expectedTitle, int chapter, std::int64_t targetMs) {
  // libvlc shows the jump's target as its time at once, before it has gone
  // there: the hold ends when its time has left that.
  ReportedPlace();
  StartHold(expectedTitle, VlcTitle(), libvlc_media_player_get_time(player_));
  reachedTitle_ = 0;
  // Gone to a chapter's start, libvlc's time runs up to half a second
  // behind it, in the chapter before: the place is not before the start.
  const std::vector<std::int64_t>& starts = ChapterStarts(expectedTitle);
  floorMs_ = chapter >= 0 && chapter < static_cast<int>(starts.size()) ? starts[chapter] : -1;
  // Until libvlc's time is near where the jump goes, it is still the time
  // before the jump (or the target it shows at once).
  if (floorMs_ >= 0) targetMs = floorMs_;
  holdLowMs_ = targetMs >= 0 ? targetMs - kJumpLandsWithinMs : -1;
  holdHighMs_ = targetMs >= 0 ? targetMs + kJumpLandsWithinMs : -1;
}

void VlcDvdPlayer::StartHold(int expectedTitle, int title, std::int64_t now) {
  hold_ = Hold::Jump;
  holdLowMs_ = holdHighMs_ = -1;
  holdTitle_ = expectedTitle;
  holdSeen_ = title;
  holdMark_ = now;
  holdClock_.start();
}

void VlcDvdPlayer::ForgetPlace() {
  settleTimer_.stop();
  shown_.reset();
  hold_ = Hold::None;
  floorMs_ = -1;
  reachedTitle_ = 0;
}

const DiscTitle* VlcDvdPlayer::ReportedTitle() {
  const auto place = ReportedPlace();
  return place ? disc_->Title(place->title) : nullptr;
}

std::optional<VlcDvdPlayer::Place> VlcDvdPlayer::ReportedPlace() {
  // One place for everything that asks before the event loop runs again, so
  // that the queries of one status tick agree with each other.
  if (settleTimer_.isActive()) return shown_;
  settleTimer_.start();
  const int title = VlcTitle();
  if (title < 0) {
    ForgetPlace();
    settleTimer_.start();
    return std::nullopt;
  }
  const libvlc_time_t now = libvlc_media_player_get_time(player_);
  if (hold_ != Hold::None && title != holdSeen_) {
    // As libvlc's title changes its time is still the old one's: a time of
    // the new title is one that has moved since.
    holdSeen_ = title;
    holdMark_ = now;
  }

  // A title left without a jump of ours, after it had played close to its
  // end, has played to its end. libvlc's time may have stepped back before
  // its title changed, so the furthest place played counts.
  const bool jumpedAway = hold_ == Hold::Jump && holdTitle_ != reachedTitle_;
  if (hold_ != Hold::Ended && !jumpedAway && reachedTitle_ > 0 && title != reachedTitle_) {
    const DiscTitle* left = disc_->Title(reachedTitle_);
    const std::int64_t length = left ? left->length.Milliseconds(left->framesPerSecond) : 0;
    if (left && reachedMs_ >= length - kEndOfTitleMs) {
      hold_ = Hold::Ended;
      holdSeen_ = title;
      holdMark_ = now;
      endReported_ = false;
      shown_ = Place{reachedTitle_, length, left->chapters};
      reachedTitle_ = 0;
      floorMs_ = -1;
      return shown_;
    }
  }
  if (hold_ == Hold::Jump) {
    const bool there = holdLowMs_ < 0 || (now >= holdLowMs_ && now <= holdHighMs_);
    const bool arrived = title == holdTitle_ && (title == 0 || (now != holdMark_ && there));
    if (!arrived && !holdClock_.hasExpired(kJumpHoldMs)) return shown_;
    hold_ = Hold::None;
    shown_.reset();  // the time after a jump may lie before the one shown
  }
  if (hold_ == Hold::Ended) {
    // At the end until another title's own time has come and the end has
    // been told.
    if (title == 0 || now == holdMark_ || !endReported_) return shown_;
    hold_ = Hold::None;
    shown_.reset();
  }

  if (shown_ && shown_->title != title && title > 0) {
    // Another title began (from a menu, or by the disc's own commands).
    StartHold(title, title, now);
    floorMs_ = -1;
    reachedTitle_ = 0;
    return shown_;
  }
  if (title == 0 || now < 0) {
    shown_ = Place{title, 0, 0};
    reachedTitle_ = 0;
    return shown_;
  }
  const std::int64_t ms = std::max<std::int64_t>(now, floorMs_);
  if (shown_ && shown_->title == title && ms < shown_->ms) {
    // libvlc's time now and then steps back by some tens of ms. A larger
    // step without a jump of ours is as likely the time of what comes next:
    // the place holds until the time moves on from there.
    if (shown_->ms - ms >= kTimeWaverMs) StartHold(title, title, now);
    return shown_;
  }
  shown_ = Place{title, ms, ChapterAt(title, ms)};
  if (timeReportHeld_) {
    timeReportHeld_ = false;
    RaiseDVDNotify(EventCurrentTime, static_cast<int>(ms / 1000), 0);
  }
  if (reachedTitle_ != title) reachedMs_ = ms;
  reachedTitle_ = title;
  reachedMs_ = std::max(reachedMs_, ms);
  return shown_;
}

// --- Host ---

void VlcDvdPlayer::HostChanged(QWidget*) {
  // Playback keeps the window it started with; the next start takes the new one.
  if (!Running()) UseHostWindow();
}

void VlcDvdPlayer::UseHostWindow() {
  // libvlc draws into an X window; elsewhere (offscreen tests) it keeps to
  // the outputs it was given. The window is asked for only now, as playback
  // starts: asking earlier would create it before its top-level window.
  if (player_ && videoWindow_) {
    libvlc_media_player_set_xwindow(player_, videoWindow_);
    return;
  }
  QWidget* host = Host();
  if (!player_ || !host || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  libvlc_media_player_set_xwindow(player_, EngineWindow(host));
}

std::unique_ptr<DvdPlayer> MakeVlcDvdPlayer(const QString& source, const QStringList& extraVlcArgs) {
  return std::make_unique<VlcDvdPlayer>(source, extraVlcArgs);
}

}  // namespace vvz
