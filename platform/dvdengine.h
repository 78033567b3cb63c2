#pragma once
// The DVD component as the program makes it. The engine on libvlc lives in a
// module of its own next to the program (plugins/vlcengine), and the program
// links no libvlc: the module, and with it libvlc and its many libraries, is
// loaded when the first Play needs it, so the windows come up without them.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "platform/dvdplayer.h"

namespace vvz {

inline constexpr char kDvdEnginePluginFile[] = "vevizevi_vlc.so";
inline constexpr char kDvdEngineFactory[] = "vvz_make_dvd_engine";
// The module's factory: an engine for the source with libvlc's extra
// arguments (as VlcDvdPlayer takes them); null when none can be made.
using MakeDvdEngineFunction = DvdPlayer* (*)(const QString& source, const QStringList& extraVlcArgs);

// Stands in for the engine until the first Play, then loads it and hands
// every call on to it. Until then it answers as the engine does before its
// first Play, with no disc read: every query has no answer, every command
// fails, and the sound's mute is kept here and given to the engine when it
// comes. The host and the engine's events go through as with the engine.
//
// When the engine cannot be loaded, Play fails as it does without a readable
// disc, and everything keeps answering as before the first Play.
class DvdPlayerOnDemand final : public DvdPlayer {
  Q_OBJECT

 public:
  using LoadEngine = std::function<std::unique_ptr<DvdPlayer>()>;
  explicit DvdPlayerOnDemand(LoadEngine load);

  // Whether the engine has been loaded.
  bool EngineLoaded() const { return engine_ != nullptr; }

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

 protected:
  void HostChanged(QWidget* host) override;

 private:
  DvdPlayer* LoadedEngine();  // loads it at the first call; null when it cannot be

  LoadEngine load_;
  bool loadTried_ = false;
  std::unique_ptr<DvdPlayer> engine_;
  bool muted_ = false;
};

// Loads the engine's module from the folder and makes an engine for the
// source; null when the module is missing or broken, which it says on stderr.
std::unique_ptr<DvdPlayer> LoadDvdEngine(const QString& folder, const QString& source,
                                         const QStringList& extraVlcArgs = {});

// The program's DVD component: the engine from the module in the folder,
// loaded at the first Play.
std::unique_ptr<DvdPlayer> MakeDvdPlayerOnDemand(const QString& folder, const QString& source,
                                                 const QStringList& extraVlcArgs = {});

}  // namespace vvz
