/*
 * DvdEngineClient runs the video engine as a child process and talks to it over a Unix socket
 * pair, in frames that engine::Frame builds and engine::TakeFrames splits. StartEngine spawns the
 * engine and wires the socket notifiers. Request sends a numbered command through Send and Flush
 * and waits briefly for its Reply; without one it returns the caller's guess. ReadFrames drains
 * the socket, and Handle dispatches each frame: Hello first, then Snapshots replace state_,
 * Replies advance answered_, and Events are raised. Queries answer from state_ alone, and every
 * failure ends in EngineLost.
 */
#include "platform/dvdengine.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/discsource.h"
#include "platform/enginewindow.h"
#include "platform/pathbytes.h"

namespace vvz {

namespace {

using engine::Command;
using engine::Kind;

bool InRange(int index, qsizetype size) { return index >= 0 && index < size; }

// A crash has no meaningful exit code, so only a normal exit reports its status.
QString Describe(int exitCode, QProcess::ExitStatus status) {
  if (status == QProcess::CrashExit) return QStringLiteral("crashed");
  return QStringLiteral("ended with status %1").arg(exitCode);
}

// A process that was killed goes when it has ended; a killed engine stuck in
// a read from a drive may take a while. It goes from the event loop, as this
// may run inside its own signal that it has ended.
void KillAndLetGo(std::unique_ptr<QProcess> process) {
  if (!process) return;
  // Disconnecting every slot keeps the dying process's finished signal from reaching the client,
  // for example a second EngineLost.
  QObject::disconnect(process.get(), nullptr, nullptr, nullptr);
  process->kill();
  QProcess* left = process.release();
  // waitForFinished(0) only checks whether the process has already ended; deleteLater then frees
  // it from the event loop.
  if (left->state() == QProcess::NotRunning || left->waitForFinished(0)) {
    left->deleteLater();
    return;
  }
  // The process still running deletes itself once it ends, so nothing here blocks on a drive.
  QObject::connect(left, &QProcess::finished, left, &QObject::deleteLater);
}

}  // namespace

DvdEngineClient::DvdEngineClient(QString engineProgram, QString source, QStringList extraVlcArgs)
    : program_(std::move(engineProgram)), source_(std::move(source)), extraVlcArgs_(std::move(extraVlcArgs)) {
  // The watchdog fires once per heartbeat interval to check how long the engine has been silent.
  watchdog_.setInterval(engine::kHeartbeatMs);
  connect(&watchdog_, &QTimer::timeout, this, &DvdEngineClient::CheckSilence);
}

DvdEngineClient::~DvdEngineClient() {
  watchdog_.stop();
  // The notifiers go before the socket is closed, so they never watch a closed descriptor.
  readable_.reset();
  writable_.reset();
  // The engine reads the end of its input and ends.
  if (socket_ >= 0) ::close(socket_);
  if (process_) {
    // Disconnecting keeps finished from calling EngineLost on a client that is being destroyed.
    process_->disconnect(this);
    // It stops libvlc before it ends; one that does not is killed.
    if (!process_->waitForFinished(1000)) {
      process_->kill();
      process_->waitForFinished(1000);
    }
  }
}

// Both are needed: DropEngine clears the socket and the process together, but during StartEngine
// one exists before the other.
bool DvdEngineClient::EngineRunning() const { return process_ && socket_ >= 0; }

qint64 DvdEngineClient::EngineProcessId() const { return process_ ? process_->processId() : 0; }

bool DvdEngineClient::StartEngine() {
  int ends[2];
  // SOCK_CLOEXEC keeps both ends out of any other child; the engine's end is kept across exec only
  // by the child modifier below.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const int theirs = ends[1];
  auto process = std::make_unique<QProcess>();
  process->setProgram(program_);
  // The source as bytes: a folder's name need not be valid UTF-8.
  process->setArguments(QStringList{PathArgument(source_)} + extraVlcArgs_);
  process->setStandardInputFile(QProcess::nullDevice());
  // The engine's output goes straight to the player's own stdout and stderr.
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  process->setChildProcessModifier([theirs] {
    // Between fork and exec: the socket where the engine looks for it, and
    // the engine ends when the player's process ends, however it ends.
    if (theirs == engine::kEngineSocketFd) {
      ::fcntl(theirs, F_SETFD, 0);
    } else {
      ::dup2(theirs, engine::kEngineSocketFd);
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  });
  process->start();
  const bool started = process->waitForStarted(2000);
  ::close(theirs);
  if (!started) {
    std::fprintf(stderr, "vevizevi: no video engine, nothing can be played: %s\n", qPrintable(process->errorString()));
    ::close(ends[0]);
    KillAndLetGo(std::move(process));
    return false;
  }
  ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
  process_ = std::move(process);
  socket_ = ends[0];
  // These are per engine: sequence numbers start again at 1, and the new engine must send Hello
  // again.
  unsent_.clear();
  received_.clear();
  greeted_ = false;
  sent_ = 0;
  answered_ = 0;
  state_ = {};
  readable_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Read);
  connect(readable_.get(), &QSocketNotifier::activated, this, &DvdEngineClient::ReadFrames);
  writable_ = std::make_unique<QSocketNotifier>(socket_, QSocketNotifier::Write);
  // Write readiness is watched only while unsent_ holds bytes; Flush switches it on and off.
  writable_->setEnabled(false);
  connect(writable_.get(), &QSocketNotifier::activated, this, &DvdEngineClient::Flush);
  connect(process_.get(), &QProcess::finished, this,
          [this](int code, QProcess::ExitStatus status) { EngineLost(Describe(code, status)); });
  lastHeard_.start();
  watchdog_.start();
  // The new engine gets the player's mute state, which is kept across engines.
  Request(Command::SetMute, {muted_}, true);
  return true;
}

bool DvdEngineClient::Send(const QByteArray& body) {
  if (socket_ < 0) return false;
  unsent_ += engine::Frame(body);
  Flush();
  // Flush may have lost the engine, which leaves socket_ at -1.
  return socket_ >= 0;
}

void DvdEngineClient::Flush() {
  // What the socket does not take now goes when it can take more.
  while (socket_ >= 0 && !unsent_.isEmpty()) {
    // A partial write removes only the bytes that were sent. MSG_NOSIGNAL turns a gone reader into
    // an error instead of SIGPIPE.
    const ssize_t written = ::send(socket_, unsent_.constData(), static_cast<size_t>(unsent_.size()), MSG_NOSIGNAL);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (written < 0) {
      EngineLost(QStringLiteral("closed its connection"));
      return;
    }
    unsent_.remove(0, written);
  }
  // writable_ is null once EngineLost has dropped the engine.
  if (writable_) writable_->setEnabled(!unsent_.isEmpty());
}

bool DvdEngineClient::WaitForInput(int timeoutMs) {
  if (socket_ < 0) return false;
  pollfd wanted{socket_, POLLIN, 0};
  int ready = 0;
  do {
    // A negative timeout becomes 0, an immediate check, because poll would wait forever on -1.
    ready = ::poll(&wanted, 1, std::max(0, timeoutMs));
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

bool DvdEngineClient::Request(engine::Command command, const QVariantList& args, bool guess) {
  if (!EngineRunning()) return false;
  QByteArray body;
  QDataStream out(&body, QIODevice::WriteOnly);
  out.setVersion(engine::kStreamVersion);
  // Each command gets the next number, and the Reply carrying that number answers it.
  const quint64 sequence = ++sent_;
  out << qint32(Kind::Request) << sequence << qint32(command) << args;
  if (!Send(body)) return false;
  // The engine answers most commands within a millisecond or two.
  QElapsedTimer waited;
  waited.start();
  // Frames are read until a reply with this number or a later one arrives, or kAnswerWaitMs runs
  // out. For example, with sent_ at 5 and no reply in time, the guess is returned; reply 5 is
  // handled later through the notifier.
  while (socket_ >= 0 && answered_ < sequence) {
    const qint64 left = kAnswerWaitMs - waited.elapsed();
    if (left <= 0 || !WaitForInput(static_cast<int>(left))) break;
    ReadFrames();
  }
  if (socket_ < 0) return false;
  // A lost engine returns false rather than the guess, since it can carry out nothing.
  return answered_ >= sequence ? lastResult_ : guess;
}

void DvdEngineClient::ReadFrames() {
  if (socket_ < 0) return;
  for (;;) {
    char chunk[16384];
    // recv returning 0 means the engine's end is closed.
    const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got <= 0) {
      // What came before the end is read first: the engine's last words.
      QList<QByteArray> bodies;
      engine::TakeFrames(received_, bodies);
      for (const QByteArray& body : bodies) {
        // Handle may drop the engine, which sets socket_ to -1; the remaining frames are then
        // discarded.
        if (socket_ < 0) return;
        Handle(body);
      }
      // An engine that ends closes its socket a moment before its end is
      // seen; that moment, within a frame, tells how it ended.
      if (process_ && process_->waitForFinished(kAnswerWaitMs)) return;
      EngineLost(QStringLiteral("closed its connection"));
      return;
    }
    received_.append(chunk, got);
  }
  QList<QByteArray> bodies;
  // TakeFrames leaves partial frames in received_ for the next read; whole is false when a frame's
  // bounds make no sense.
  const bool whole = engine::TakeFrames(received_, bodies);
  for (const QByteArray& body : bodies) {
    if (socket_ < 0) return;
    Handle(body);
  }
  if (!whole && socket_ >= 0) EngineLost(QStringLiteral("sent a message out of bounds"));
}

void DvdEngineClient::Handle(const QByteArray& body) {
  QDataStream in(body);
  in.setVersion(engine::kStreamVersion);
  qint32 kind = 0;
  in >> kind;
  // Every frame counts as a sign of life for the watchdog, even one that turns out to be
  // malformed.
  lastHeard_.restart();
  // The first frame must be Hello carrying this build's protocol version; anything else ends the
  // engine.
  if (!greeted_) {
    qint32 version = 0;
    in >> version;
    if (kind != qint32(Kind::Hello) || version != engine::kProtocolVersion) {
      EngineLost(QStringLiteral("speaks another protocol (%1, not %2)").arg(version).arg(engine::kProtocolVersion));
      return;
    }
    greeted_ = true;
    return;
  }
  switch (static_cast<Kind>(kind)) {
    case Kind::Snapshot: {
      engine::EngineState state;
      in >> state;
      // A snapshot that does not decode falls through to EngineLost.
      if (in.status() != QDataStream::Ok) break;
      // A state from before the last command does not show its effect yet.
      if (state.handled >= sent_) state_ = state;
      return;
    }
    case Kind::Reply: {
      quint64 sequence = 0;
      bool result = false;
      in >> sequence >> result;
      if (in.status() != QDataStream::Ok) break;
      // Only a newer number moves answered_ forward; an old or repeated reply changes nothing.
      if (sequence > answered_) {
        answered_ = sequence;
        lastResult_ = result;
      }
      return;
    }
    case Kind::Event: {
      qint32 event = 0;
      qint64 code = 0;
      QVariant param1;
      QVariant param2;
      in >> event >> code >> param1 >> param2;
      if (in.status() != QDataStream::Ok) break;
      switch (static_cast<engine::EventKind>(event)) {
        case engine::EventKind::DVDNotify:
          RaiseDVDNotify(static_cast<long>(code), param1, param2);
          return;
        case engine::EventKind::PauseOn:
          RaisePauseOn(param1.toBool());
          return;
        case engine::EventKind::Stopped:
          // The engine draws no more; its last picture would stay.
          filmStarted_ = false;
          ClearEngineWindow(Host());
          RaiseStopped(param1.toBool());
          return;
      }
      // An unknown event kind falls through to EngineLost, as does any unknown frame kind.
      break;
    }
    case Kind::Heartbeat:
      return;
    default:
      break;
  }
  EngineLost(QStringLiteral("sent a message that makes no sense"));
}

void DvdEngineClient::CheckSilence() {
  // Once the engine is gone the watchdog stops itself; StartEngine starts it again.
  if (!EngineRunning()) {
    watchdog_.stop();
    return;
  }
  // Heartbeat frames refresh lastHeard_ in Handle, so only an engine that sends nothing for
  // kEngineSilenceMs is dropped.
  if (lastHeard_.elapsed() > kEngineSilenceMs) {
    EngineLost(QStringLiteral("did not answer for %1 s").arg(kEngineSilenceMs / 1000));
  }
}

void DvdEngineClient::DropEngine() {
  watchdog_.stop();
  // The notifiers go before the socket closes, and socket_ at -1 then marks that there is no
  // engine.
  readable_.reset();
  writable_.reset();
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  unsent_.clear();
  received_.clear();
  // This leaves process_ null, so EngineRunning is false from here on.
  KillAndLetGo(std::move(process_));
}

void DvdEngineClient::EngineLost(const QString& why) {
  // A second report, such as finished after ReadFrames already lost the engine, does nothing.
  if (!process_ && socket_ < 0) return;
  std::fprintf(stderr, "vevizevi: the video engine %s; the film stopped, Play starts it again\n", qPrintable(why));
  DropEngine();
  state_ = {};
  // Marking every command as answered ends WaitForEngine, and Request returns false with no
  // engine.
  answered_ = sent_;
  lastResult_ = false;
  // The video area goes black at once, as at the end of a title.
  ClearEngineWindow(Host());
  // A stop is raised only for a film that had started, and only once.
  if (filmStarted_) {
    filmStarted_ = false;
    RaiseStopped(true);
  }
}

bool DvdEngineClient::WaitForEngine(int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  // This waits until every command sent so far has a reply, reading frames as they arrive.
  while (socket_ >= 0 && answered_ < sent_) {
    const qint64 left = timeoutMs - waited.elapsed();
    if (left <= 0) return false;
    if (WaitForInput(static_cast<int>(left))) ReadFrames();
  }
  // This is true after EngineLost as well, since that sets answered_ to sent_.
  return answered_ >= sent_;
}

// --- Methods ---

bool DvdEngineClient::Play() {
  // Without a source the engine would find no disc either.
  if (source_.isEmpty()) {
    SayNoDisc(source_);
    return false;
  }
  // The engine is started on demand, so a Play after a loss starts a new one.
  if (!EngineRunning() && !StartEngine()) return false;
  // libvlc draws into a window of the player's, asked for only now, as
  // playback starts: asking earlier would make it before its top-level window.
  if (Host() && QGuiApplication::platformName() == QLatin1String("xcb")) {
    // The window is handed over only on the xcb platform, and only when EngineWindow gives a
    // nonzero id.
    if (const std::uint32_t window = EngineWindow(Host())) Request(Command::SetVideoWindow, {window}, true);
  }
  filmStarted_ = true;
  // A Play from a stop reads the disc first, which takes longer than the
  // wait: it is taken as started, and a disc that cannot be read leaves
  // every answer empty, as without a disc.
  const bool result = Request(Command::Play, {}, true);
  // If the engine refused Play or was lost, no film counts as started, and no later stop is raised
  // for it.
  if (!result) filmStarted_ = false;
  return result;
}

namespace {

bool InTitle(const engine::EngineState& s) { return s.currentTitle.has_value(); }
// The guesses below assume success only when a disc is known and a title or menu is showing.
bool Showing(const engine::EngineState& s) { return s.uniqueId && (s.currentTitle || s.menu); }

}  // namespace

bool DvdEngineClient::Pause() { return Request(Command::Pause, {}, Showing(state_)); }

bool DvdEngineClient::Stop() {
  // Without an answer, Stop is assumed to work whenever a disc is known.
  const bool guess = state_.uniqueId.has_value();
  const bool result = Request(Command::Stop, {}, guess);
  // If the engine did not answer in time, state_ forgets the position at once rather than waiting
  // for a snapshot.
  if (answered_ < sent_) state_.ForgetPosition();
  return result;
}

bool DvdEngineClient::Eject() {
  const bool result = Request(Command::Eject, {}, true);
  if (answered_ < sent_) {
    // Without an answer, the state is emptied, but its handled count is kept.
    const quint64 handled = state_.handled;
    state_ = {};
    state_.handled = handled;
  }
  return result;
}

bool DvdEngineClient::PlayForwards(double speed) {
  // A speed of 0 or below is never guessed to work.
  return Request(Command::PlayForwards, {speed}, Showing(state_) && speed > 0);
}

bool DvdEngineClient::PlayBackwards(double speed) {
  return Request(Command::PlayBackwards, {speed}, InTitle(state_) && speed > 0);
}

bool DvdEngineClient::PlayNextChapter() {
  const auto chapters = state_.currentTitle ? GetNumberOfChapters(*state_.currentTitle) : std::nullopt;
  // For example, in chapter 3 of 4 the guess is true; in chapter 4 of 4 it is false.
  return Request(Command::PlayNextChapter, {},
                 chapters && state_.currentChapter && *state_.currentChapter < *chapters);
}

bool DvdEngineClient::PlayPrevChapter() {
  return Request(Command::PlayPrevChapter, {}, state_.currentChapter && *state_.currentChapter > 1);
}

bool DvdEngineClient::PlayChapter(int chapter) {
  const auto chapters = state_.currentTitle ? GetNumberOfChapters(*state_.currentTitle) : std::nullopt;
  // The guess holds only for a chapter from 1 to the current title's count.
  return Request(Command::PlayChapter, {chapter}, chapters && chapter >= 1 && chapter <= *chapters);
}

bool DvdEngineClient::PlayAtTime(const QString& timeCode) {
  return Request(Command::PlayAtTime, {timeCode}, InTitle(state_));
}

bool DvdEngineClient::PlayAtTimeInTitle(int title, const QString& timeCode) {
  // A title counts as existing when the state lists a chapter count for it.
  return Request(Command::PlayAtTimeInTitle, {title, timeCode},
                 Showing(state_) && GetNumberOfChapters(title).has_value());
}

bool DvdEngineClient::ShowMenu(int menu) { return Request(Command::ShowMenu, {menu}, Showing(state_)); }

// --- Queries: the latest state ---

std::optional<int> DvdEngineClient::GetNumberOfChapters(int title) {
  // Titles count from 1, while state_.chapters[0] belongs to title 1.
  if (!InRange(title - 1, state_.chapters.size())) return std::nullopt;
  return state_.chapters[title - 1];
}

std::optional<QString> DvdEngineClient::GetAudioLanguage(int stream) {
  // Streams count from 0, as the engine reports them.
  if (!InRange(stream, state_.audioLanguages.size())) return std::nullopt;
  return state_.audioLanguages[stream];
}

std::optional<QString> DvdEngineClient::GetSubpictureLanguage(int stream) {
  if (!InRange(stream, state_.subpictureLanguages.size())) return std::nullopt;
  return state_.subpictureLanguages[stream];
}

std::optional<VideoRect> DvdEngineClient::AspectRatio() { return state_.aspect; }
std::optional<QString> DvdEngineClient::CurrentTime() { return state_.currentTime; }
std::optional<QString> DvdEngineClient::TotalTitleTime() { return state_.totalTitleTime; }
std::optional<int> DvdEngineClient::CurrentTitle() { return state_.currentTitle; }
std::optional<int> DvdEngineClient::CurrentChapter() { return state_.currentChapter; }
std::optional<double> DvdEngineClient::FramesPerSecond() { return state_.framesPerSecond; }
std::optional<int> DvdEngineClient::AudioStreamsAvailable() { return state_.audioStreams; }
std::optional<int> DvdEngineClient::SubpictureStreamsAvailable() { return state_.subpictureStreams; }
std::optional<int> DvdEngineClient::CurrentAudioStream() { return state_.currentAudioStream; }

bool DvdEngineClient::SetCurrentAudioStream(int stream) {
  // The guess needs a title showing and a stream from 0 to one below the count.
  return Request(Command::SetCurrentAudioStream, {stream},
                 InTitle(state_) && state_.audioStreams && InRange(stream, *state_.audioStreams));
}

std::optional<int> DvdEngineClient::CurrentSubpictureStream() { return state_.currentSubpictureStream; }

bool DvdEngineClient::SetCurrentSubpictureStream(int stream) {
  return Request(Command::SetCurrentSubpictureStream, {stream},
                 InTitle(state_) && state_.subpictureStreams && InRange(stream, *state_.subpictureStreams));
}

std::optional<bool> DvdEngineClient::SubpictureOn() { return state_.subpictureOn; }

bool DvdEngineClient::SetSubpictureOn(bool on) { return Request(Command::SetSubpictureOn, {on}, InTitle(state_)); }

// The sound's state is the player's: an engine started later gets it.
std::optional<bool> DvdEngineClient::Mute() { return muted_; }

bool DvdEngineClient::SetMute(bool mute) {
  // The mute state is kept even without an engine, and StartEngine sends it to the next one, so
  // this always returns true.
  muted_ = mute;
  if (EngineRunning()) Request(Command::SetMute, {mute}, true);
  return true;
}

std::optional<bool> DvdEngineClient::FullScreenMode() { return state_.fullScreen; }
std::optional<QString> DvdEngineClient::DVDUniqueID() { return state_.uniqueId; }

std::unique_ptr<DvdPlayer> MakeDvdEngineClient(const QString& folder, const QString& source,
                                               const QStringList& extraVlcArgs) {
  // The engine program lies in the given folder, under the name engine::kEngineProgram.
  return std::make_unique<DvdEngineClient>(QDir(folder).filePath(QString::fromLatin1(engine::kEngineProgram)),
                                           source, extraVlcArgs);
}

}  // namespace vvz
