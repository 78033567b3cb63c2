// The DVD component that loads its engine at the first Play: what it answers
// before, how it hands over, and a module that is missing or broken.

#include "platform/dvdengine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>

#include "support/sampledisc.h"
#include "support/simdisc_fixtures.h"
#include "support/simulateddisc.h"

namespace vvz {
namespace {

// An engine loader that counts its calls and hands out a simulated film disc.
struct CountingLoader {
  int calls = 0;
  SimulatedDisc* engine = nullptr;  // the last one handed out

  DvdPlayerOnDemand::LoadEngine Load() {
    return [this] {
      ++calls;
      auto disc = std::make_unique<SimulatedDisc>(FilmDisc());
      engine = disc.get();
      return std::unique_ptr<DvdPlayer>(std::move(disc));
    };
  }
};

// Every call that the windows make, with the answer an engine gives before
// its first Play: no answer, or a failed command.
struct IdleCall {
  const char* name;
  std::function<bool(DvdPlayer&)> answersNothing;
};

template <typename T>
std::function<bool(DvdPlayer&)> NoAnswer(std::optional<T> (DvdPlayer::*query)()) {
  return [query](DvdPlayer& dvd) { return !(dvd.*query)().has_value(); };
}

const IdleCall kIdleCalls[] = {
    {"Pause", [](DvdPlayer& d) { return !d.Pause(); }},
    {"Stop", [](DvdPlayer& d) { return !d.Stop(); }},
    {"Eject", [](DvdPlayer& d) { return !d.Eject(); }},
    {"PlayForwards", [](DvdPlayer& d) { return !d.PlayForwards(2); }},
    {"PlayBackwards", [](DvdPlayer& d) { return !d.PlayBackwards(2); }},
    {"PlayNextChapter", [](DvdPlayer& d) { return !d.PlayNextChapter(); }},
    {"PlayPrevChapter", [](DvdPlayer& d) { return !d.PlayPrevChapter(); }},
    {"PlayChapter", [](DvdPlayer& d) { return !d.PlayChapter(1); }},
    {"PlayAtTime", [](DvdPlayer& d) { return !d.PlayAtTime(QStringLiteral("00:00:01:00")); }},
    {"PlayAtTimeInTitle", [](DvdPlayer& d) { return !d.PlayAtTimeInTitle(1, QStringLiteral("00:00:01:00")); }},
    {"ShowMenu", [](DvdPlayer& d) { return !d.ShowMenu(MenuRoot); }},
    {"GetNumberOfChapters", [](DvdPlayer& d) { return !d.GetNumberOfChapters(1); }},
    {"GetAudioLanguage", [](DvdPlayer& d) { return !d.GetAudioLanguage(0); }},
    {"GetSubpictureLanguage", [](DvdPlayer& d) { return !d.GetSubpictureLanguage(0); }},
    {"AspectRatio", NoAnswer(&DvdPlayer::AspectRatio)},
    {"CurrentTime", NoAnswer(&DvdPlayer::CurrentTime)},
    {"TotalTitleTime", NoAnswer(&DvdPlayer::TotalTitleTime)},
    {"CurrentTitle", NoAnswer(&DvdPlayer::CurrentTitle)},
    {"CurrentChapter", NoAnswer(&DvdPlayer::CurrentChapter)},
    {"FramesPerSecond", NoAnswer(&DvdPlayer::FramesPerSecond)},
    {"AudioStreamsAvailable", NoAnswer(&DvdPlayer::AudioStreamsAvailable)},
    {"SubpictureStreamsAvailable", NoAnswer(&DvdPlayer::SubpictureStreamsAvailable)},
    {"CurrentAudioStream", NoAnswer(&DvdPlayer::CurrentAudioStream)},
    {"SetCurrentAudioStream", [](DvdPlayer& d) { return !d.SetCurrentAudioStream(0); }},
    {"CurrentSubpictureStream", NoAnswer(&DvdPlayer::CurrentSubpictureStream)},
    {"SetCurrentSubpictureStream", [](DvdPlayer& d) { return !d.SetCurrentSubpictureStream(0); }},
    {"SubpictureOn", NoAnswer(&DvdPlayer::SubpictureOn)},
    {"SetSubpictureOn", [](DvdPlayer& d) { return !d.SetSubpictureOn(true); }},
    {"FullScreenMode", NoAnswer(&DvdPlayer::FullScreenMode)},
    {"DVDUniqueID", NoAnswer(&DvdPlayer::DVDUniqueID)},
};

TEST(DvdPlayerOnDemandTest, BeforeTheFirstPlayItAnswersAsAnEngineWithoutADiscAndLoadsNothing) {
  CountingLoader loader;
  DvdPlayerOnDemand dvd(loader.Load());
  QWidget host;
  dvd.AttachHost(&host);
  for (const IdleCall& call : kIdleCalls) EXPECT_TRUE(call.answersNothing(dvd)) << call.name;
  // The container properties are the host's, with or without an engine.
  EXPECT_TRUE(dvd.SetWidth(3000));
  EXPECT_EQ(dvd.Width(), 3000);
  EXPECT_EQ(loader.calls, 0);
  EXPECT_FALSE(dvd.EngineLoaded());
}

TEST(DvdPlayerOnDemandTest, PlayLoadsTheEngineOnceAndHandsItTheHostTheMuteAndTheCalls) {
  CountingLoader loader;
  DvdPlayerOnDemand dvd(loader.Load());
  QWidget host;
  dvd.AttachHost(&host);
  ASSERT_TRUE(dvd.SetMute(true));
  EXPECT_EQ(dvd.Mute(), true);

  ASSERT_TRUE(dvd.Play());
  ASSERT_EQ(loader.calls, 1);
  SimulatedDisc& engine = *loader.engine;
  EXPECT_EQ(engine.Host(), &host);
  EXPECT_EQ(engine.Mute(), true);
  EXPECT_EQ(engine.CurrentState(), SimulatedDisc::State::Playing);
  EXPECT_EQ(dvd.CurrentTitle(), 1);
  EXPECT_EQ(dvd.DVDUniqueID(), engine.DVDUniqueID());

  // Later calls go to the same engine; a new host follows it there.
  ASSERT_TRUE(dvd.Pause());
  EXPECT_EQ(engine.CurrentState(), SimulatedDisc::State::Paused);
  ASSERT_TRUE(dvd.SetMute(false));
  EXPECT_EQ(engine.Mute(), false);
  QWidget otherHost;
  dvd.AttachHost(&otherHost);
  EXPECT_EQ(engine.Host(), &otherHost);
  ASSERT_TRUE(dvd.Stop());
  ASSERT_TRUE(dvd.Play());
  EXPECT_EQ(loader.calls, 1);
}

TEST(DvdPlayerOnDemandTest, TheEnginesEventsLeaveTheComponentFromTheEventLoop) {
  CountingLoader loader;
  DvdPlayerOnDemand dvd(loader.Load());
  QSignalSpy notified(&dvd, &DvdPlayer::DVDNotify);
  QSignalSpy paused(&dvd, &DvdPlayer::PauseOn);
  QSignalSpy stopped(&dvd, &DvdPlayer::Stopped);

  ASSERT_TRUE(dvd.Play());
  ASSERT_TRUE(dvd.Pause());
  ASSERT_TRUE(dvd.Stop());
  // Raised inside the calls, not yet emitted.
  EXPECT_EQ(notified.count() + paused.count() + stopped.count(), 0);
  loader.engine->DeliverEvents();
  ASSERT_FALSE(notified.isEmpty());
  EXPECT_EQ(notified.first().first().value<long>(), EventPlaybackStarted);
  EXPECT_EQ(paused.count(), 1);
  EXPECT_EQ(stopped.count(), 1);
}

// A module that cannot give an engine: Play fails as without a readable
// disc, every later call answers as before, and nothing crashes.
struct BrokenModule {
  const char* name;
  std::function<void(const QString& path)> put;  // puts the module file at path, or nothing
};

const BrokenModule kBrokenModules[] = {
    {"missing", [](const QString&) {}},
    {"empty", [](const QString& path) { QFile(path).open(QIODevice::WriteOnly); }},
    {"not a library",
     [](const QString& path) {
       QFile file(path);
       if (file.open(QIODevice::WriteOnly)) file.write("\x7f" "ELF but nothing more");
     }},
    {"a library without the engine",
     [](const QString& path) {
       // A Qt plug-in that no test loads otherwise.
       QFile::copy(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqminimal.so"), path);
     }},
};

TEST(DvdPlayerOnDemandTest, AMissingOrBrokenModuleMakesPlayFailAndNothingElse) {
  for (const BrokenModule& module : kBrokenModules) {
    SCOPED_TRACE(module.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    module.put(folder.filePath(QString::fromLatin1(kDvdEnginePluginFile)));
    EXPECT_EQ(LoadDvdEngine(folder.path(), test::SampleDisc()), nullptr);

    std::unique_ptr<DvdPlayer> dvd = MakeDvdPlayerOnDemand(folder.path(), test::SampleDisc());
    QSignalSpy stopped(dvd.get(), &DvdPlayer::Stopped);
    EXPECT_FALSE(dvd->Play());
    EXPECT_FALSE(dvd->Play());
    for (const IdleCall& call : kIdleCalls) EXPECT_TRUE(call.answersNothing(*dvd)) << call.name;
    EXPECT_TRUE(dvd->SetMute(true));
    EXPECT_EQ(dvd->Mute(), true);
    QCoreApplication::processEvents();
    EXPECT_EQ(stopped.count(), 0);
  }
}

// The real module, built next to the tests' program folder, plays the sample
// disc and its events come through.
TEST(DvdPlayerOnDemandTest, TheEngineModulePlaysTheSampleDisc) {
  std::unique_ptr<DvdPlayer> dvd = MakeDvdPlayerOnDemand(
      QStringLiteral(VVZ_BINARY_DIR), test::SampleDisc(), {"--vout=dummy", "--aout=dummy", "--quiet"});
  QSignalSpy notified(dvd.get(), &DvdPlayer::DVDNotify);
  ASSERT_TRUE(dvd->Play());
  EXPECT_TRUE(QTest::qWaitFor([&] { return dvd->CurrentTitle() == 1; }, 20000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        for (const QList<QVariant>& event : notified) {
          if (event.first().value<long>() == EventPlaybackStarted) return true;
        }
        return false;
      },
      20000));
  EXPECT_TRUE(dvd->DVDUniqueID().has_value());
  EXPECT_TRUE(dvd->Stop());
}

}  // namespace
}  // namespace vvz
