#pragma once
// The DVD component as the program makes it: libvlc and the disc libraries
// run in a process of their own, vevizevi-engine next to the program, and
// this is the player's side of it. The program links no libvlc; a disc that
// crashes or hangs the disc libraries, or libvlc's own faults, end the
// engine and never the player.
//
// The engine starts at the first Play, so the windows come up without it.
// It draws into an X window that the player makes inside the host widget
// (enginewindow.h); X lets another client draw there, and the disc menu's
// clicks reach the engine there. The player keeps watching that window for
// double-clicks.
//
// Messages (engineprotocol.h) go over a socket pair. The UI thread never
// waits for the engine longer than a frame:
// - every query is answered from the latest state that the engine pushed,
//   which it does after every command and every event;
// - a command is sent at once and its result waited for at most
//   kAnswerWaitMs; an answer that takes longer (the disc read at a Play from
//   a stop, a slow stop inside libvlc) leaves the result to what the last
//   state tells. Until the engine has answered, the state shows what the
//   command does at once: Stop forgets the position, Eject the disc.
// - the engine's events are raised here as they arrive, so they reach the
//   windows from the event loop, after the call that caused them.
//
// The engine ends by a crash, a fault, or a hang (no message for
// kEngineSilenceMs): then the player kills what is left of it, writes one
// line on stderr, blacks the video area, answers as without a disc, and
// raises Stopped if a film had been started. The next Play starts another
// engine. The engine ends with the player: its socket closes and the kernel
// kills it when the player's process ends.

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "platform/dvdplayer.h"
#include "platform/engineprotocol.h"

class QProcess;
class QSocketNotifier;

namespace vvz {

class DvdEngineClient final : public DvdPlayer {
  Q_OBJECT

 public:
  // engineProgram: the engine's executable; source: the disc as
  // DefaultDiscSource() gives it; extraVlcArgs: libvlc's extra arguments,
  // as VlcDvdPlayer takes them.
  DvdEngineClient(QString engineProgram, QString source, QStringList extraVlcArgs = {});
  ~DvdEngineClient() override;

  // How long a command waits for the engine's answer, and how long the
  // engine may stay silent before it counts as hung.
  static constexpr int kAnswerWaitMs = 15;
#if defined(__SANITIZE_ADDRESS__)
  // A sanitized engine runs several times slower, and its event loop may
  // stall for seconds while libvlc starts or stops its outputs.
  static constexpr int kEngineSilenceMs = 20000;
#else
  static constexpr int kEngineSilenceMs = 5000;
#endif

  // Whether an engine process runs, and its process id (0 when none).
  bool EngineRunning() const;
  qint64 EngineProcessId() const;
  // Waits at most timeoutMs for the engine's answer to every command sent
  // so far; for tests, which check results that arrive late.
  bool WaitForEngine(int timeoutMs);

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

  // The disc menu on screen, by ShowMenu's numbers (VlcDvdPlayer::CurrentMenu).
  std::optional<int> CurrentMenu() const { return state_.menu; }

 private:
  bool StartEngine();
  // Sends a command; its result, or `guess` when the engine does not answer
  // within kAnswerWaitMs.
  bool Request(engine::Command command, const QVariantList& args, bool guess);
  bool Send(const QByteArray& body);
  void Flush();
  bool WaitForInput(int timeoutMs);
  void ReadFrames();
  void Handle(const QByteArray& body);
  void CheckSilence();
  void EngineLost(const QString& why);
  void DropEngine();

  QString program_;
  QString source_;
  QStringList extraVlcArgs_;
  std::unique_ptr<QProcess> process_;
  int socket_ = -1;  // the player's end of the socket pair
  std::unique_ptr<QSocketNotifier> readable_;
  std::unique_ptr<QSocketNotifier> writable_;
  QByteArray received_;
  QByteArray unsent_;
  bool greeted_ = false;
  quint64 sent_ = 0;      // the last request's sequence number
  quint64 answered_ = 0;  // the last reply's
  bool lastResult_ = false;
  engine::EngineState state_;
  bool muted_ = false;
  bool filmStarted_ = false;  // Play sent and no Stopped since
  QElapsedTimer lastHeard_;
  QTimer watchdog_;
};

// The program's DVD component: the engine next to the program in `folder`.
std::unique_ptr<DvdPlayer> MakeDvdEngineClient(const QString& folder, const QString& source,
                                               const QStringList& extraVlcArgs = {});

}  // namespace vvz
