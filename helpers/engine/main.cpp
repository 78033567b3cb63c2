// vevizevi-engine SOURCE [LIBVLC-ARGS...]
//
// The player's video engine (platform/dvdengine.h): the DVD component on
// libvlc, in a process of its own, so that a fault of libvlc or of the disc
// libraries ends this process and not the player. The player starts it at
// its first Play and talks to it over the socket on fd 3
// (platform/engineprotocol.h). It ends when the socket closes, and the
// kernel ends it with the player.
//
// libvlc's messages go to stderr, shared with the player, as VVZ_VLC_LOG
// asks (platform/vlc/vlclog.h).

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "platform/engineprotocol.h"
#include "platform/pathbytes.h"
#include "platform/vlc/vlcdvdplayer.h"

namespace vvz::engine {

namespace {

// How often the state goes out while a disc is open: the moving time.
constexpr int kStateIntervalMs = 40;
// The main thread counts as stuck when it has not turned for this long.
constexpr int kStuckMs = 2000;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class EngineServer final : public QObject {
 public:
  EngineServer(int fd, const QString& source, const QStringList& vlcArgs) : fd_(fd), player_(source, vlcArgs) {
    connect(&player_, &DvdPlayer::DVDNotify, this, [this](long code, const QVariant& p1, const QVariant& p2) {
      SendEvent(EventKind::DVDNotify, code, p1, p2);
    });
    connect(&player_, &DvdPlayer::PauseOn, this,
            [this](bool enabled) { SendEvent(EventKind::PauseOn, 0, enabled, {}); });
    connect(&player_, &DvdPlayer::Stopped, this,
            [this](bool enabled) { SendEvent(EventKind::Stopped, 0, enabled, {}); });

    QByteArray hello;
    QDataStream out(&hello, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << qint32(Kind::Hello) << kProtocolVersion;
    Write(hello);

    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadRequests(); });
    connect(&stateTimer_, &QTimer::timeout, this, [this] {
      turned_ = NowMs();
      if (player_.DVDUniqueID() || ++idleTicks_ * kStateIntervalMs >= kHeartbeatMs) SendState();
    });
    stateTimer_.start(kStateIntervalMs);
    turned_ = NowMs();
    heartbeat_ = std::thread([this] { Beat(); });
  }

  ~EngineServer() override {
    {
      std::lock_guard lock(beatMutex_);
      ending_ = true;
    }
    beatWake_.notify_all();
    heartbeat_.join();
  }

 private:
  // Writes a whole frame; from the main thread and the heartbeat's.
  void Write(const QByteArray& body) {
    const QByteArray frame = Frame(body);
    std::lock_guard lock(writeMutex_);
    qsizetype done = 0;
    while (done < frame.size()) {
      const ssize_t written = ::write(fd_, frame.constData() + done, static_cast<size_t>(frame.size() - done));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;  // the player is gone; the read side ends the engine
      done += written;
    }
  }

  // Tells the player the engine lives while its main thread turns, or while
  // it carries out a Play, which reads the disc (bounded by the reader's own
  // limit) before it returns.
  void Beat() {
    std::unique_lock lock(beatMutex_);
    while (!beatWake_.wait_for(lock, std::chrono::milliseconds(kHeartbeatMs), [this] { return ending_; })) {
      if (!inPlay_ && NowMs() - turned_ > kStuckMs) continue;
      QByteArray body;
      QDataStream out(&body, QIODevice::WriteOnly);
      out.setVersion(kStreamVersion);
      out << qint32(Kind::Heartbeat);
      Write(body);
    }
  }

  void ReadRequests() {
    char chunk[4096];
    const ssize_t got = ::read(fd_, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (got <= 0) {
      // The player closed its end or is gone.
      notifier_->setEnabled(false);
      QCoreApplication::quit();
      return;
    }
    received_.append(chunk, got);
    QList<QByteArray> bodies;
    if (!TakeFrames(received_, bodies)) {
      std::fprintf(stderr, "vevizevi-engine: a message out of bounds; ending\n");
      QCoreApplication::exit(1);
      return;
    }
    for (const QByteArray& body : bodies) Carry(body);
  }

  void Carry(const QByteArray& body) {
    QDataStream in(body);
    in.setVersion(kStreamVersion);
    qint32 kind = 0;
    quint64 sequence = 0;
    qint32 command = 0;
    QVariantList args;
    in >> kind >> sequence >> command >> args;
    if (in.status() != QDataStream::Ok || kind != qint32(Kind::Request)) {
      std::fprintf(stderr, "vevizevi-engine: a message that makes no sense; ending\n");
      QCoreApplication::exit(1);
      return;
    }
    const auto arg = [&args](int i) { return i < args.size() ? args[i] : QVariant(); };
    bool result = false;
    switch (static_cast<Command>(command)) {
      case Command::Play:
        inPlay_ = true;
        result = player_.Play();
        inPlay_ = false;
        turned_ = NowMs();
        break;
      case Command::Pause: result = player_.Pause(); break;
      case Command::Stop: result = player_.Stop(); break;
      case Command::Eject: result = player_.Eject(); break;
      case Command::PlayForwards: result = player_.PlayForwards(arg(0).toDouble()); break;
      case Command::PlayBackwards: result = player_.PlayBackwards(arg(0).toDouble()); break;
      case Command::PlayNextChapter: result = player_.PlayNextChapter(); break;
      case Command::PlayPrevChapter: result = player_.PlayPrevChapter(); break;
      case Command::PlayChapter: result = player_.PlayChapter(arg(0).toInt()); break;
      case Command::PlayAtTime: result = player_.PlayAtTime(arg(0).toString()); break;
      case Command::PlayAtTimeInTitle: result = player_.PlayAtTimeInTitle(arg(0).toInt(), arg(1).toString()); break;
      case Command::ShowMenu: result = player_.ShowMenu(arg(0).toInt()); break;
      case Command::SetCurrentAudioStream: result = player_.SetCurrentAudioStream(arg(0).toInt()); break;
      case Command::SetCurrentSubpictureStream: result = player_.SetCurrentSubpictureStream(arg(0).toInt()); break;
      case Command::SetSubpictureOn: result = player_.SetSubpictureOn(arg(0).toBool()); break;
      case Command::SetMute: result = player_.SetMute(arg(0).toBool()); break;
      case Command::SetVideoWindow:
        player_.SetVideoWindow(arg(0).toUInt());
        result = true;
        break;
    }
    handled_ = sequence;
    SendState();
    QByteArray reply;
    QDataStream out(&reply, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << qint32(Kind::Reply) << sequence << result;
    Write(reply);
  }

  EngineState State() {
    EngineState s;
    s.handled = handled_;
    s.uniqueId = player_.DVDUniqueID();
    // Titles are numbered without gaps; a disc has at most 99.
    for (int title = 1; title <= 99; ++title) {
      const auto chapters = player_.GetNumberOfChapters(title);
      if (!chapters) break;
      s.chapters.append(*chapters);
    }
    for (int stream = 0; stream < 8; ++stream) {
      const auto name = player_.GetAudioLanguage(stream);
      if (!name) break;
      s.audioLanguages.append(*name);
    }
    for (int stream = 0; stream < 32; ++stream) {
      const auto name = player_.GetSubpictureLanguage(stream);
      if (!name) break;
      s.subpictureLanguages.append(*name);
    }
    s.aspect = player_.AspectRatio();
    s.currentTime = player_.CurrentTime();
    s.totalTitleTime = player_.TotalTitleTime();
    s.currentTitle = player_.CurrentTitle();
    s.currentChapter = player_.CurrentChapter();
    s.menu = player_.CurrentMenu();
    s.framesPerSecond = player_.FramesPerSecond();
    s.audioStreams = player_.AudioStreamsAvailable();
    s.subpictureStreams = player_.SubpictureStreamsAvailable();
    s.currentAudioStream = player_.CurrentAudioStream();
    s.currentSubpictureStream = player_.CurrentSubpictureStream();
    s.subpictureOn = player_.SubpictureOn();
    s.mute = player_.Mute();
    s.fullScreen = player_.FullScreenMode();
    return s;
  }

  void SendState() {
    idleTicks_ = 0;
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << qint32(Kind::Snapshot) << State();
    Write(body);
  }

  void SendEvent(EventKind event, long code, const QVariant& param1, const QVariant& param2) {
    // The state first: the player answers from it when the event arrives.
    SendState();
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << qint32(Kind::Event) << qint32(event) << qint64(code) << param1 << param2;
    Write(body);
  }

  const int fd_;
  VlcDvdPlayer player_;
  QSocketNotifier* notifier_ = nullptr;
  QByteArray received_;
  quint64 handled_ = 0;
  QTimer stateTimer_;
  int idleTicks_ = 0;

  std::mutex writeMutex_;
  std::mutex beatMutex_;
  std::condition_variable beatWake_;
  bool ending_ = false;
  std::atomic<bool> inPlay_ = false;
  std::atomic<std::int64_t> turned_ = 0;
  std::thread heartbeat_;
};

}  // namespace

}  // namespace vvz::engine

int main(int argc, char** argv) {
  // Started by anything but the player, or after the player has gone.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (argc < 2 || ::getppid() == 1 || ::fcntl(vvz::engine::kEngineSocketFd, F_GETFD) < 0) {
    std::fprintf(stderr, "usage: vevizevi-engine SOURCE [LIBVLC-ARGS...], started by the player\n");
    return 2;
  }
  // A player gone mid-write is seen on the socket, not as a signal.
  ::signal(SIGPIPE, SIG_IGN);
  QCoreApplication app(argc, argv);
  QStringList vlcArgs;
  for (int i = 2; i < argc; ++i) vlcArgs << QString::fromLocal8Bit(argv[i]);
  vvz::engine::EngineServer server(vvz::engine::kEngineSocketFd, vvz::PathFromArgument(argv[1]), vlcArgs);
  return QCoreApplication::exec();
}
