#include "platform/dvdengine.h"

#include <QDir>
#include <QLibrary>

#include <cstdio>
#include <utility>

namespace vvz {

namespace {

// An engine's call, or before the engine the answer it gives then: no answer
// to a query, false from a command.
template <typename R, typename... Params, typename... Args>
R Forward(DvdPlayer* engine, R (DvdPlayer::*call)(Params...), Args&&... args) {
  if (!engine) return R{};
  return (engine->*call)(std::forward<Args>(args)...);
}

}  // namespace

DvdPlayerOnDemand::DvdPlayerOnDemand(LoadEngine load) : load_(std::move(load)) {}

DvdPlayer* DvdPlayerOnDemand::LoadedEngine() {
  if (engine_ || loadTried_) return engine_.get();
  loadTried_ = true;
  if (load_) engine_ = load_();
  if (!engine_) return nullptr;
  // The engine raises its events from the event loop; they leave this
  // component as they come.
  connect(engine_.get(), &DvdPlayer::DVDNotify, this, &DvdPlayer::DVDNotify);
  connect(engine_.get(), &DvdPlayer::PauseOn, this, &DvdPlayer::PauseOn);
  connect(engine_.get(), &DvdPlayer::Stopped, this, &DvdPlayer::Stopped);
  engine_->SetMute(muted_);
  if (Host()) engine_->AttachHost(Host());
  return engine_.get();
}

void DvdPlayerOnDemand::HostChanged(QWidget* host) {
  if (engine_) engine_->AttachHost(host);
}

bool DvdPlayerOnDemand::Play() { return Forward(LoadedEngine(), &DvdPlayer::Play); }
bool DvdPlayerOnDemand::Pause() { return Forward(engine_.get(), &DvdPlayer::Pause); }
bool DvdPlayerOnDemand::Stop() { return Forward(engine_.get(), &DvdPlayer::Stop); }
bool DvdPlayerOnDemand::Eject() { return Forward(engine_.get(), &DvdPlayer::Eject); }
bool DvdPlayerOnDemand::PlayForwards(double speed) { return Forward(engine_.get(), &DvdPlayer::PlayForwards, speed); }
bool DvdPlayerOnDemand::PlayBackwards(double speed) { return Forward(engine_.get(), &DvdPlayer::PlayBackwards, speed); }
bool DvdPlayerOnDemand::PlayNextChapter() { return Forward(engine_.get(), &DvdPlayer::PlayNextChapter); }
bool DvdPlayerOnDemand::PlayPrevChapter() { return Forward(engine_.get(), &DvdPlayer::PlayPrevChapter); }
bool DvdPlayerOnDemand::PlayChapter(int chapter) { return Forward(engine_.get(), &DvdPlayer::PlayChapter, chapter); }
bool DvdPlayerOnDemand::PlayAtTime(const QString& timeCode) {
  return Forward(engine_.get(), &DvdPlayer::PlayAtTime, timeCode);
}
bool DvdPlayerOnDemand::PlayAtTimeInTitle(int title, const QString& timeCode) {
  return Forward(engine_.get(), &DvdPlayer::PlayAtTimeInTitle, title, timeCode);
}
bool DvdPlayerOnDemand::ShowMenu(int menu) { return Forward(engine_.get(), &DvdPlayer::ShowMenu, menu); }

std::optional<int> DvdPlayerOnDemand::GetNumberOfChapters(int title) {
  return Forward(engine_.get(), &DvdPlayer::GetNumberOfChapters, title);
}
std::optional<QString> DvdPlayerOnDemand::GetAudioLanguage(int stream) {
  return Forward(engine_.get(), &DvdPlayer::GetAudioLanguage, stream);
}
std::optional<QString> DvdPlayerOnDemand::GetSubpictureLanguage(int stream) {
  return Forward(engine_.get(), &DvdPlayer::GetSubpictureLanguage, stream);
}
std::optional<VideoRect> DvdPlayerOnDemand::AspectRatio() { return Forward(engine_.get(), &DvdPlayer::AspectRatio); }

std::optional<QString> DvdPlayerOnDemand::CurrentTime() { return Forward(engine_.get(), &DvdPlayer::CurrentTime); }
std::optional<QString> DvdPlayerOnDemand::TotalTitleTime() {
  return Forward(engine_.get(), &DvdPlayer::TotalTitleTime);
}
std::optional<int> DvdPlayerOnDemand::CurrentTitle() { return Forward(engine_.get(), &DvdPlayer::CurrentTitle); }
std::optional<int> DvdPlayerOnDemand::CurrentChapter() { return Forward(engine_.get(), &DvdPlayer::CurrentChapter); }
std::optional<double> DvdPlayerOnDemand::FramesPerSecond() {
  return Forward(engine_.get(), &DvdPlayer::FramesPerSecond);
}
std::optional<int> DvdPlayerOnDemand::AudioStreamsAvailable() {
  return Forward(engine_.get(), &DvdPlayer::AudioStreamsAvailable);
}
std::optional<int> DvdPlayerOnDemand::SubpictureStreamsAvailable() {
  return Forward(engine_.get(), &DvdPlayer::SubpictureStreamsAvailable);
}
std::optional<int> DvdPlayerOnDemand::CurrentAudioStream() {
  return Forward(engine_.get(), &DvdPlayer::CurrentAudioStream);
}
bool DvdPlayerOnDemand::SetCurrentAudioStream(int stream) {
  return Forward(engine_.get(), &DvdPlayer::SetCurrentAudioStream, stream);
}
std::optional<int> DvdPlayerOnDemand::CurrentSubpictureStream() {
  return Forward(engine_.get(), &DvdPlayer::CurrentSubpictureStream);
}
bool DvdPlayerOnDemand::SetCurrentSubpictureStream(int stream) {
  return Forward(engine_.get(), &DvdPlayer::SetCurrentSubpictureStream, stream);
}
std::optional<bool> DvdPlayerOnDemand::SubpictureOn() { return Forward(engine_.get(), &DvdPlayer::SubpictureOn); }
bool DvdPlayerOnDemand::SetSubpictureOn(bool on) { return Forward(engine_.get(), &DvdPlayer::SetSubpictureOn, on); }

std::optional<bool> DvdPlayerOnDemand::Mute() {
  if (!engine_) return muted_;
  return engine_->Mute();
}

bool DvdPlayerOnDemand::SetMute(bool mute) {
  if (!engine_) {
    muted_ = mute;
    return true;
  }
  return engine_->SetMute(mute);
}

std::optional<bool> DvdPlayerOnDemand::FullScreenMode() { return Forward(engine_.get(), &DvdPlayer::FullScreenMode); }
std::optional<QString> DvdPlayerOnDemand::DVDUniqueID() { return Forward(engine_.get(), &DvdPlayer::DVDUniqueID); }

std::unique_ptr<DvdPlayer> LoadDvdEngine(const QString& folder, const QString& source,
                                         const QStringList& extraVlcArgs) {
  // The module stays loaded after the QLibrary goes: the engine's code and
  // libvlc's threads live in it.
  QLibrary library(QDir(folder).filePath(QString::fromLatin1(kDvdEnginePluginFile)));
  if (!library.load()) {
    std::fprintf(stderr, "vevizevi: no video engine, nothing can be played: %s\n",
                 qPrintable(library.errorString()));
    return nullptr;
  }
  const auto make = reinterpret_cast<MakeDvdEngineFunction>(library.resolve(kDvdEngineFactory));
  if (!make) {
    std::fprintf(stderr, "vevizevi: no video engine, nothing can be played: %s holds none\n",
                 qPrintable(library.fileName()));
    return nullptr;
  }
  return std::unique_ptr<DvdPlayer>(make(source, extraVlcArgs));
}

std::unique_ptr<DvdPlayer> MakeDvdPlayerOnDemand(const QString& folder, const QString& source,
                                                 const QStringList& extraVlcArgs) {
  return std::make_unique<DvdPlayerOnDemand>(
      [folder, source, extraVlcArgs] { return LoadDvdEngine(folder, source, extraVlcArgs); });
}

}  // namespace vvz
