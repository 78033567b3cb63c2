// The DVD component with its engine in a process of its own: what it answers
// before the first Play, an engine that is missing or broken, the real
// engine playing the sample disc, and an engine that dies or hangs mid-film.

#include "platform/dvdengine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QWidget>
#include <QtCore/qtestsupport_core.h>

#include <signal.h>
#include <unistd.h>

#include "platform/pathbytes.h"
#include "support/sampledisc.h"

namespace vvz {
namespace {

const QStringList kHeadless = {"--vout=dummy", "--aout=dummy", "--quiet"};
constexpr int kTimeoutMs = 20000;

QString EngineProgram() { return QStringLiteral(VVZ_BINARY_DIR "/") + QString::fromLatin1(engine::kEngineProgram); }

bool WaitFor(const std::function<bool()>& done, int timeoutMs = kTimeoutMs) {
  return QTest::qWaitFor(done, timeoutMs);
}

bool ProcessGone(qint64 pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0; }

// Every call that the windows make, with the answer of a component without
// a disc: no answer, or a failed command.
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

void ExpectAnswersNothing(DvdPlayer& dvd) {
  for (const IdleCall& call : kIdleCalls) EXPECT_TRUE(call.answersNothing(dvd)) << call.name;
}

// What the process writes to stderr meanwhile, its children included.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    file_.open();
    ::dup2(file_.handle(), STDERR_FILENO);
  }
  ~StderrCapture() { Restore(); }
  QByteArray Text() {
    std::fflush(stderr);
    QFile read(file_.fileName());
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
  }
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    // Shown as well, for the test's log.
    const QByteArray text = Text();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
  }

 private:
  int saved_ = -1;
  QTemporaryFile file_;
};

TEST(DvdEngineClientTest, BeforeTheFirstPlayItAnswersAsWithoutADiscAndStartsNothing) {
  DvdEngineClient dvd(EngineProgram(), test::SampleDisc(), kHeadless);
  QWidget host;
  dvd.AttachHost(&host);
  ExpectAnswersNothing(dvd);
  // The container properties are the host's, with or without an engine.
  EXPECT_TRUE(dvd.SetWidth(3000));
  EXPECT_EQ(dvd.Width(), 3000);
  EXPECT_TRUE(dvd.SetMute(true));
  EXPECT_EQ(dvd.Mute(), true);
  EXPECT_FALSE(dvd.EngineRunning());
}

// An engine that cannot play: Play fails as without a readable disc, or the
// engine ends at once, which is a stop; every later call answers as before,
// and the player goes on.
struct BrokenEngine {
  const char* name;
  std::function<void(const QString& path)> put;  // puts the engine's file at path, or nothing
  bool ends;                                      // starts, then ends
};

void PutScript(const QString& path, const QByteArray& text) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text);
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

const BrokenEngine kBrokenEngines[] = {
    {"missing", [](const QString&) {}, false},
    {"not a program",
     [](const QString& path) {
       QFile file(path);
       if (file.open(QIODevice::WriteOnly)) file.write("\x7f" "ELF but nothing more");
     },
     false},
    {"ends at once", [](const QString& path) { PutScript(path, "#!/bin/sh\nexit 3\n"); }, true},
    {"speaks another protocol",
     [](const QString& path) { PutScript(path, "#!/bin/sh\nprintf '\\0\\0\\0\\10\\0\\0\\0\\1\\0\\0\\0\\77' >&3\nsleep 30\n"); },
     true},
    {"says nothing", [](const QString& path) { PutScript(path, "#!/bin/sh\nexec sleep 30\n"); }, true},
};

TEST(DvdEngineClientTest, AMissingOrBrokenEngineLeavesThePlayerAsWithoutADisc) {
  for (const BrokenEngine& broken : kBrokenEngines) {
    SCOPED_TRACE(broken.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QString::fromLatin1(engine::kEngineProgram));
    broken.put(program);
    StderrCapture errors;
    DvdEngineClient dvd(program, test::SampleDisc(), kHeadless);
    QSignalSpy stopped(&dvd, &DvdPlayer::Stopped);
    const bool played = dvd.Play();
    if (!broken.ends) {
      EXPECT_FALSE(played);
      EXPECT_FALSE(dvd.EngineRunning());
    } else {
      // The engine is given up: at its end, or when it stays silent.
      EXPECT_TRUE(WaitFor([&] { return !dvd.EngineRunning(); }, DvdEngineClient::kEngineSilenceMs + kTimeoutMs));
      EXPECT_TRUE(WaitFor([&] { return stopped.count() == (played ? 1 : 0); }));
    }
    ExpectAnswersNothing(dvd);
    EXPECT_EQ(dvd.Mute(), false);
    errors.Restore();
    EXPECT_TRUE(errors.Text().contains("vevizevi: ")) << "one line says why";
    EXPECT_LE(errors.Text().count('\n'), 1);
  }
}

class DvdEngineClientPlayingTest : public ::testing::Test {
 private:
  QTemporaryDir folder_;
  QString link_;

 protected:
  std::unique_ptr<DvdEngineClient> dvd = std::make_unique<DvdEngineClient>(EngineProgram(), SampleDiscLink(), kHeadless);

  // The disc as a link, which a test can point at another disc: a disc
  // changed in the drive.
  QString SampleDiscLink() {
    link_ = folder_.filePath(QStringLiteral("disc"));
    QFile::link(test::SampleDisc(), link_);
    return link_;
  }
  void ChangeDisc(const QString& disc) {
    QFile::remove(link_);
    ASSERT_TRUE(QFile::link(disc, link_));
  }

  void StartPlaying() {
    ASSERT_TRUE(dvd->Play());
    ASSERT_TRUE(WaitFor([&] { return dvd->CurrentTitle() == 1 && dvd->CurrentTime() > QStringLiteral("00:00:00:10"); }));
  }
};

TEST_F(DvdEngineClientPlayingTest, PlaysTheSampleDiscAndHandsOnMuteAndEvents) {
  QWidget host;
  dvd->AttachHost(&host);
  ASSERT_TRUE(dvd->SetMute(true));
  QSignalSpy notified(dvd.get(), &DvdPlayer::DVDNotify);
  QSignalSpy paused(dvd.get(), &DvdPlayer::PauseOn);
  QSignalSpy stopped(dvd.get(), &DvdPlayer::Stopped);
  StartPlaying();
  ASSERT_TRUE(dvd->EngineRunning());
  const qint64 pid = dvd->EngineProcessId();
  EXPECT_NE(pid, ::getpid());
  ASSERT_TRUE(dvd->DVDUniqueID().has_value());
  EXPECT_EQ(dvd->GetNumberOfChapters(1), 4);
  EXPECT_EQ(dvd->GetAudioLanguage(2), "Arabisch");
  EXPECT_EQ(dvd->Mute(), true);
  EXPECT_TRUE(WaitFor([&] {
    for (const QList<QVariant>& event : notified) {
      if (event.first().value<long>() == EventPlaybackStarted) return true;
    }
    return false;
  }));
  // Raised from the event loop, never inside the call.
  const qsizetype before = paused.count();
  ASSERT_TRUE(dvd->Pause());
  EXPECT_EQ(paused.count(), before);
  EXPECT_TRUE(WaitFor([&] { return paused.count() > before; }));
  ASSERT_TRUE(dvd->Stop());
  EXPECT_EQ(dvd->CurrentTime(), std::nullopt);
  EXPECT_TRUE(WaitFor([&] { return stopped.count() == 1; }));
  // A Play from a stop goes to the same engine.
  StartPlaying();
  EXPECT_EQ(dvd->EngineProcessId(), pid);

  // The engine ends with its player, and is no zombie of it.
  dvd.reset();
  EXPECT_TRUE(ProcessGone(pid));
}

// The engine dies mid-film (killed, or a fault in libvlc): the player
// reports a stop, answers as without a disc, says why, and the next Play
// starts another engine, which plays.
TEST_F(DvdEngineClientPlayingTest, AnEngineKilledMidFilmIsAStopAndTheNextPlayStartsAnother) {
  QSignalSpy stopped(dvd.get(), &DvdPlayer::Stopped);
  StartPlaying();
  const qint64 first = dvd->EngineProcessId();
  StderrCapture errors;
  ASSERT_EQ(::kill(static_cast<pid_t>(first), SIGKILL), 0);
  ASSERT_TRUE(WaitFor([&] { return stopped.count() == 1; }));
  EXPECT_FALSE(dvd->EngineRunning());
  ExpectAnswersNothing(*dvd);
  errors.Restore();
  EXPECT_TRUE(errors.Text().contains("vevizevi: the video engine crashed")) << errors.Text().constData();
  StartPlaying();
  EXPECT_NE(dvd->EngineProcessId(), first);
  EXPECT_EQ(stopped.count(), 1);
}

// The disc's path reaches the engine as bytes: a folder named on another
// system, not valid UTF-8, plays.
TEST_F(DvdEngineClientPlayingTest, PlaysADiscFolderWhoseNameIsNotValidUtf8) {
  QTemporaryDir dir;
  const QByteArray folder = QFile::encodeName(dir.path()) + "/Film-\xff\xfe-\xc3(";
  ASSERT_EQ(::symlink(QFile::encodeName(test::SampleDisc()).constData(), folder.constData()), 0);
  dvd = std::make_unique<DvdEngineClient>(EngineProgram(), PathFromBytes(folder), kHeadless);
  StartPlaying();
  EXPECT_EQ(dvd->TotalTitleTime(), "00:00:40:00");
}

// A slow medium: the disc's start takes its reader over 4 s, a block at a
// time; the engine keeps answering meanwhile and the disc plays.
TEST_F(DvdEngineClientPlayingTest, ASlowReadThatMakesProgressPlays) {
  qputenv("VVZ_DISCINFO_BLOCK_DELAY_MS", "600");
  QSignalSpy stopped(dvd.get(), &DvdPlayer::Stopped);
  const bool played = dvd->Play();
  qunsetenv("VVZ_DISCINFO_BLOCK_DELAY_MS");  // the engine and its reader have it
  ASSERT_TRUE(played);
  EXPECT_EQ(dvd->CurrentTitle(), std::nullopt) << "still reading";
  ASSERT_TRUE(WaitFor([&] { return dvd->CurrentTitle() == 1 && dvd->CurrentTime().has_value(); }));
  EXPECT_TRUE(dvd->EngineRunning());
  EXPECT_EQ(stopped.count(), 0);
}

TEST_F(DvdEngineClientPlayingTest, AnEngineThatHangsIsGivenUpAndKilled) {
  QSignalSpy stopped(dvd.get(), &DvdPlayer::Stopped);
  StartPlaying();
  const qint64 first = dvd->EngineProcessId();
  StderrCapture errors;
  ASSERT_EQ(::kill(static_cast<pid_t>(first), SIGSTOP), 0);
  ASSERT_TRUE(WaitFor([&] { return stopped.count() == 1; }, DvdEngineClient::kEngineSilenceMs + kTimeoutMs));
  ExpectAnswersNothing(*dvd);
  EXPECT_TRUE(WaitFor([&] { return ProcessGone(first); }));
  errors.Restore();
  EXPECT_TRUE(errors.Text().contains("did not answer")) << errors.Text().constData();
  StartPlaying();
}

}  // namespace
}  // namespace vvz
