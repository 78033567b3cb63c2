#pragma once
// The DVD playback component as the windows use it. One interface, two
// engines: the real one on libvlc and a scriptable simulated disc for tests.
//
// Every query returns std::optional: no answer when the player cannot give one
// (no disc, a stream past the last, after Stop, ...). Every command and setter
// returns bool; a call that fails changes nothing. Events reach the windows
// from the event loop on the UI thread, whichever engine raises them.
//
// The container properties (Visible, Top, Width, Height) belong to the widget
// that hosts the component in the video window; they are kept here, as the
// windows address them through the component, and act on that widget.

#include <QAtomicInt>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace vvz {

struct VideoRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

// Menu numbers that ShowMenu takes.
enum DvdMenu : int { MenuRoot = 3, MenuSubtitle = 4, MenuAudio = 5, MenuChapter = 7 };

class DvdPlayer : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~DvdPlayer() override = default;

  // --- Methods ---
  virtual bool Play() = 0;
  virtual bool Pause() = 0;
  virtual bool Stop() = 0;
  virtual bool Eject() = 0;
  virtual bool PlayForwards(double speed) = 0;
  virtual bool PlayBackwards(double speed) = 0;
  virtual bool PlayNextChapter() = 0;
  virtual bool PlayPrevChapter() = 0;
  virtual bool PlayChapter(int chapter) = 0;  // from 1, in the current title
  virtual bool PlayAtTime(const QString& timeCode) = 0;
  virtual bool PlayAtTimeInTitle(int title, const QString& timeCode) = 0;
  virtual bool ShowMenu(int menu) = 0;  // DvdMenu; fails when the disc has none

  // --- Queries ---
  virtual std::optional<int> GetNumberOfChapters(int title) = 0;
  virtual std::optional<QString> GetAudioLanguage(int stream) = 0;       // from 0; German name
  virtual std::optional<QString> GetSubpictureLanguage(int stream) = 0;  // from 0; German name
  virtual std::optional<VideoRect> AspectRatio() = 0;  // Width:Height is 16:9 or 4:3

  // --- Properties ---
  virtual std::optional<QString> CurrentTime() = 0;     // hh:mm:ss:ff
  virtual std::optional<QString> TotalTitleTime() = 0;  // hh:mm:ss:ff
  virtual std::optional<int> CurrentTitle() = 0;        // from 1
  virtual std::optional<int> CurrentChapter() = 0;      // from 1
  virtual std::optional<double> FramesPerSecond() = 0;
  virtual std::optional<int> AudioStreamsAvailable() = 0;
  virtual std::optional<int> SubpictureStreamsAvailable() = 0;
  virtual std::optional<int> CurrentAudioStream() = 0;  // from 0
  virtual bool SetCurrentAudioStream(int stream) = 0;
  virtual std::optional<int> CurrentSubpictureStream() = 0;  // from 0
  virtual bool SetCurrentSubpictureStream(int stream) = 0;
  virtual std::optional<bool> SubpictureOn() = 0;
  virtual bool SetSubpictureOn(bool on) = 0;
  virtual std::optional<bool> Mute() = 0;
  virtual bool SetMute(bool mute) = 0;
  virtual std::optional<bool> FullScreenMode() = 0;
  virtual std::optional<QString> DVDUniqueID() = 0;  // begins with a decimal digit

  // --- Container properties, in twips ---
  // The widget that hosts the component; a real engine draws into its native
  // window. Without a host every container property fails.
  void AttachHost(QWidget* host);
  QWidget* Host() const { return host_; }
  // The host's property that holds the shape of the picture shown, its width
  // over its height (a double), once the video window has told it; a real
  // engine draws no rows of the host that a picture of that shape leaves out
  // of sight.
  static constexpr const char* kPictureShapeProperty = "vvzPictureShape";

  std::optional<bool> Visible() const;
  bool SetVisible(bool visible);
  std::optional<double> Top() const;
  bool SetTop(double twips);
  std::optional<double> Width() const;
  bool SetWidth(double twips);
  std::optional<double> Height() const;
  bool SetHeight(double twips);

 signals:
  // Emitted on the UI thread, from the event loop: never inside the call
  // that caused them. The parameters are never read by the windows.
  void DVDNotify(long eventCode, QVariant param1, QVariant param2);
  void PauseOn(bool enabled);
  void Stopped(bool enabled);  // the component's Stop event

 protected:
  // Called when the host widget changes, so an engine can (re)attach its
  // video output to the host's native window.
  virtual void HostChanged(QWidget* /*host*/) {}

  // The engines raise the component's events through these, from any
  // thread. Each event is queued and emitted from the event loop, in the
  // order raised, after the call that raised it has returned; a window that
  // arms itself right after a command sees that command's events.
  void RaiseDVDNotify(long eventCode, const QVariant& param1, const QVariant& param2);
  void RaisePauseOn(bool enabled);
  void RaiseStopped(bool enabled);
  // Events raised and not yet emitted.
  int EventsPending() const { return pending_.loadRelaxed(); }

 private:
  template <typename Emit>
  void Queue(Emit emitEvent);

  QPointer<QWidget> host_;
  QAtomicInt pending_;
};

// DVD event codes that the engines raise with DVDNotify; the windows treat
// every code alike.
enum DvdEventCode : long {
  EventDomainChange = 0x0102,
  EventTitleChange = 0x0103,
  EventChapterStart = 0x0104,
  EventAudioStreamChange = 0x0105,
  EventSubpictureStreamChange = 0x0106,
  EventPlaybackStarted = 0x0119,
  EventCurrentTime = 0x011B,
};

}  // namespace vvz
