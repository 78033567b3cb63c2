/*
 * Checks SimulatedDisc, a DVD player whose clock moves only when a test calls Advance, against
 * disc descriptions from FilmDisc and PlainDisc. Commands answer true or false, queries answer
 * with optionals that stay empty where the player's state gives nothing to tell, and PlayerEvents
 * collects the events, which come from the event loop and are drained with Take. Most tests run a
 * table of steps or cases under SCOPED_TRACE. Some steps share one player, so each step starts
 * where the last ended. Others build a fresh Playing fixture per case, and Fail and Heal make
 * single members refuse so the tests can show that a refusal changes nothing.
 */
#include "support/simulateddisc.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>

#include "support/simdisc_fixtures.h"

#include <ostream>

// Readable texts in failure messages.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace vvz {
namespace {

using State = SimulatedDisc::State;
using Member = SimulatedDisc::Member;
using Action = std::function<bool(SimulatedDisc&)>;

// Everything a command could change, in one comparable text.
QString Describe(SimulatedDisc& dvd) {
  // Absent optionals print as -1 or false, so two states compare as plain texts. The failure test
  // relies on this to prove that a refused command left every field as it was. A missing
  // SubpictureOn or Mute prints the same as false.
  return QStringLiteral("disc=%1 tray=%2 state=%3 rate=%4 title=%5 pos=%6 menu=%7 audio=%8 sub=%9 subOn=%10 mute=%11")
      .arg(dvd.HasDisc())
      .arg(dvd.TrayOpen())
      .arg(static_cast<int>(dvd.CurrentState()))
      .arg(dvd.Rate())
      .arg(dvd.TitleNumber())
      .arg(dvd.PositionMs())
      .arg(dvd.ShownMenu().value_or(-1))
      .arg(dvd.CurrentAudioStream().value_or(-1))
      .arg(dvd.CurrentSubpictureStream().value_or(-1))
      .arg(dvd.SubpictureOn().value_or(false))
      .arg(dvd.Mute().value_or(false));
}

// A film playing title 1 at the given place, with its events so far taken.
struct Playing {
  // The default place 00:30:00:00 lies in chapter 2 of title 1, whose chapters start at 00:00,
  // 00:25, 00:50 and 01:15. Play must come first, because PlayAtTime is refused without a current
  // title.
  explicit Playing(const QString& at = QStringLiteral("00:30:00:00"), SimDiscDescription disc = FilmDisc())
      : dvd(std::move(disc)), events(dvd) {
    // A failed start is reported here but does not stop the test, so a later check shows the
    // cause.
    EXPECT_TRUE(dvd.Play());
    EXPECT_TRUE(dvd.PlayAtTime(at));
    // Taking the events and clearing the call log leave each test with only what its own commands
    // raise and send.
    events.Take();
    dvd.ClearCalls();
  }
  // dvd is declared before events, so it is built before PlayerEvents is attached to it. Swapping
  // the two fields would hand events a player that does not exist yet.
  SimulatedDisc dvd;
  PlayerEvents events;
};

// The events of a call are emitted from the event loop after the call has
// returned, in the order raised; a player destroyed before the event loop
// runs leaves nothing behind to emit.
TEST(SimulatedDisc, EventsArriveFromTheEventLoopAfterTheCall) {
  SimulatedDisc dvd(FilmDisc());
  PlayerEvents events(dvd);
  ASSERT_TRUE(dvd.Play());
  ASSERT_TRUE(dvd.PlayNextChapter());
  ASSERT_TRUE(dvd.Pause());
  // Nothing has arrived yet, because the events are still queued for the event loop. Take lets
  // them through and returns all three in the order raised.
  EXPECT_TRUE(events.events.isEmpty());
  EXPECT_EQ(events.Take(), (QStringList{"PlaybackStarted", "ChapterStart", "PauseOn"}));
  {
    // This player and its listener are destroyed with a PlaybackStarted still queued. Running the
    // posted events afterwards must then pass without anything being emitted.
    SimulatedDisc gone(FilmDisc());
    PlayerEvents goneEvents(gone);
    ASSERT_TRUE(gone.Play());
  }
  QCoreApplication::sendPostedEvents();
}

// The steps share one player, so each time and chapter follows from the step before. FilmDisc runs
// at 25 frames per second.
TEST(SimulatedDisc, ClockMovesThePositionAndRaisesChapterStarts) {
  SimulatedDisc dvd(FilmDisc());
  PlayerEvents events(dvd);
  ASSERT_TRUE(dvd.Play());
  EXPECT_EQ(events.Take(), QStringList{"PlaybackStarted"});
  EXPECT_EQ(dvd.CurrentTime(), "00:00:00:00");

  struct Step {
    const char* what;
    Action act;
    const char* time;
    int chapter;
    QStringList events;
  };
  // 999 ms at 25 fps makes 24.975 frames, shown as frame 24 with no event. One more millisecond
  // reaches 00:00:01:00 and raises CurrentTime. From 00:24:59, two seconds cross the chapter 2
  // start at 00:25:00. Fifty-five minutes from 00:25:01 cross 00:50 and 01:15, which gives two
  // ChapterStart events and then a single CurrentTime. After the resume, 500 ms makes 12.5 frames,
  // shown as 12, and since the second does not change no CurrentTime is raised.
  const Step steps[] = {
      {"within the first second", [](auto& d) { d.Advance(999); return true; }, "00:00:00:24", 1, {}},
      {"into the next second", [](auto& d) { d.Advance(1); return true; }, "00:00:01:00", 1, {"CurrentTime"}},
      {"jump within the chapter", [](auto& d) { return d.PlayAtTime("00:24:59:00"); }, "00:24:59:00", 1, {}},
      {"across a chapter start", [](auto& d) { d.Advance(2000); return true; }, "00:25:01:00", 2,
       {"ChapterStart", "CurrentTime"}},
      {"across two chapter starts", [](auto& d) { d.Advance(55 * 60'000); return true; }, "01:20:01:00", 4,
       {"ChapterStart", "ChapterStart", "CurrentTime"}},
      {"paused, the clock does not move it",
       [](auto& d) { bool ok = d.Pause(); d.Advance(5000); return ok; }, "01:20:01:00", 4, {"PauseOn"}},
      {"resumed", [](auto& d) { bool ok = d.Play(); d.Advance(500); return ok; }, "01:20:01:12", 4, {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_TRUE(step.act(dvd));
    EXPECT_EQ(dvd.CurrentTime(), step.time);
    EXPECT_EQ(dvd.CurrentChapter(), step.chapter);
    EXPECT_EQ(dvd.CurrentTitle(), 1);
    // Take is called after each step, so a step's events never spill into the next step's list.
    EXPECT_EQ(events.Take(), step.events);
  }
}

// Title 1 ends at 01:40:00:00. Five seconds from 01:39:58 stop there after two seconds, and the
// state remains Playing.
TEST(SimulatedDisc, HoldsAtTheEndOfTheTitleAndAtZeroBackwards) {
  Playing p(QStringLiteral("01:39:58:00"));
  p.dvd.Advance(5000);
  EXPECT_EQ(p.dvd.CurrentTime(), "01:40:00:00");
  EXPECT_EQ(p.dvd.CurrentTime(), p.dvd.TotalTitleTime());
  EXPECT_EQ(p.dvd.CurrentState(), State::Playing);
  EXPECT_EQ(p.dvd.CurrentTitle(), 1);
  EXPECT_EQ(p.events.Take(), QStringList{"CurrentTime"});
  // At the end the clock changes nothing, and so it raises no event.
  p.dvd.Advance(60'000);
  EXPECT_EQ(p.dvd.CurrentTime(), "01:40:00:00");
  EXPECT_EQ(p.events.Take(), QStringList{});

  // From the end a backward scan leaves it again, and stops short at zero.
  ASSERT_TRUE(p.dvd.PlayBackwards(8));
  // Scanning backwards at 8x for one second moves eight seconds back, from 01:40:00 to 01:39:52.
  p.dvd.Advance(1000);
  EXPECT_EQ(p.dvd.CurrentTime(), "01:39:52:00");
  ASSERT_TRUE(p.dvd.PlayAtTime("00:00:02:00"));
  ASSERT_TRUE(p.dvd.PlayBackwards(4));
  // The events of the jump and of the scan are drained, so only the clock's event is checked.
  p.events.Take();
  // Scanning at 4x from 00:00:02 would reach minus two seconds, so the position stops at zero with
  // one CurrentTime. A further second leaves it there and raises nothing.
  p.dvd.Advance(1000);
  EXPECT_EQ(p.dvd.CurrentTime(), "00:00:00:00");
  EXPECT_EQ(p.events.Take(), QStringList{"CurrentTime"});
  p.dvd.Advance(1000);
  EXPECT_EQ(p.dvd.CurrentTime(), "00:00:00:00");
  EXPECT_EQ(p.dvd.CurrentChapter(), 1);
  EXPECT_EQ(p.events.Take(), QStringList{});
}

// Each case gets a fresh player at 00:10:00:00, so the cases share nothing. A refused scan leaves
// normal play running, so one second reaches 00:10:01:00. A paused player does not move, and in a
// menu there is no time at all.
TEST(SimulatedDisc, ScansAtTheAskedSpeedOrRefuses) {
  struct Case {
    const char* what;
    std::function<void(SimulatedDisc&)> before;
    bool forwards;
    double speed;
    bool ok;
    const char* afterOneSecond;  // from 00:10:00:00
  };
  const auto nothing = [](SimulatedDisc&) {};
  // Half speed moves 500 ms in one second, which is 12.5 frames at 25 fps, shown as frame 12. A
  // speed of zero is refused like any other bad request.
  const Case cases[] = {
      {"forwards x2", nothing, true, 2, true, "00:10:02:00"},
      {"forwards x8", nothing, true, 8, true, "00:10:08:00"},
      {"forwards x1 is normal play", nothing, true, 1, true, "00:10:01:00"},
      {"forwards at half speed", nothing, true, 0.5, true, "00:10:00:12"},
      {"backwards x1", nothing, false, 1, true, "00:09:59:00"},
      {"backwards x4", nothing, false, 4, true, "00:09:56:00"},
      {"speed zero", nothing, true, 0, false, "00:10:01:00"},
      {"refused member", [](auto& d) { d.Fail(Member::PlayBackwards); }, false, 2, false, "00:10:01:00"},
      {"paused", [](auto& d) { d.Pause(); }, true, 2, false, "00:10:00:00"},
      {"in a menu", [](auto& d) { d.ShowMenu(MenuRoot); }, true, 2, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Playing p(QStringLiteral("00:10:00:00"));
    c.before(p.dvd);
    EXPECT_EQ(c.forwards ? p.dvd.PlayForwards(c.speed) : p.dvd.PlayBackwards(c.speed), c.ok);
    p.dvd.Advance(1000);
    // A null expectation stands for the menu case, where CurrentTime has no value.
    EXPECT_EQ(p.dvd.CurrentTime(), c.afterOneSecond ? std::optional<QString>(c.afterOneSecond) : std::nullopt);
  }

  // A disc that forbids scanning refuses both ways; a stopped player too.
  SimulatedDisc plain(PlainDisc());
  // PlainDisc refuses a scan both while stopped and while playing, and the rate stays 1.0.
  EXPECT_FALSE(plain.PlayForwards(2));
  ASSERT_TRUE(plain.Play());
  EXPECT_FALSE(plain.PlayForwards(2));
  EXPECT_FALSE(plain.PlayBackwards(2));
  EXPECT_EQ(plain.Rate(), 1.0);

  // Play, and a pause with its resume, return to normal speed.
  Playing p(QStringLiteral("00:10:00:00"));
  // Play after a scan goes back to rate 1.0. So does a pause followed by a resume after a forward
  // scan.
  ASSERT_TRUE(p.dvd.PlayBackwards(8));
  ASSERT_TRUE(p.dvd.Play());
  EXPECT_EQ(p.dvd.Rate(), 1.0);
  ASSERT_TRUE(p.dvd.PlayForwards(4));
  ASSERT_TRUE(p.dvd.Pause());
  ASSERT_TRUE(p.dvd.Play());
  EXPECT_EQ(p.dvd.Rate(), 1.0);
}

// Each case starts a fresh player at its own place in title 1. A failed jump must leave title,
// time and chapter exactly as they were, with no events.
TEST(SimulatedDisc, JumpsToChaptersAndTimesWithinTheDisc) {
  struct Case {
    const char* what;
    const char* from;  // in title 1 (chapters at 00:00, 00:25, 00:50, 01:15)
    Action jump;
    bool ok;
    int title;
    const char* time;
    int chapter;
    QStringList events;
  };
  // Title 1 has four chapters, so 5 and 0 are refused. Previous from 00:30 goes to chapter 1, not
  // back to the start of chapter 2. The end time 01:40:00:00 is accepted, but one frame past it is
  // not. A one-digit hour field and minute 61 are refused as time codes. Title 2 ends at
  // 00:10:00:00 and has two chapters, so its 00:06:00:00 lies in chapter 2. Jumping there raises
  // TitleChange and then ChapterStart. A jump within the same title and chapter raises nothing.
  const Case cases[] = {
      {"chapter 3", "00:30:00:00", [](auto& d) { return d.PlayChapter(3); }, true, 1, "00:50:00:00", 3,
       {"ChapterStart"}},
      {"chapter 5 past the last", "00:30:00:00", [](auto& d) { return d.PlayChapter(5); }, false, 1,
       "00:30:00:00", 2, {}},
      {"chapter 0", "00:30:00:00", [](auto& d) { return d.PlayChapter(0); }, false, 1, "00:30:00:00", 2, {}},
      {"next chapter", "00:30:00:00", [](auto& d) { return d.PlayNextChapter(); }, true, 1, "00:50:00:00", 3,
       {"ChapterStart"}},
      {"previous chapter", "00:30:00:00", [](auto& d) { return d.PlayPrevChapter(); }, true, 1, "00:00:00:00",
       1, {"ChapterStart"}},
      {"next after the last", "01:20:00:00", [](auto& d) { return d.PlayNextChapter(); }, false, 1,
       "01:20:00:00", 4, {}},
      {"previous before the first", "00:10:00:00", [](auto& d) { return d.PlayPrevChapter(); }, false, 1,
       "00:10:00:00", 1, {}},
      {"time in the same chapter", "00:30:00:00", [](auto& d) { return d.PlayAtTime("00:40:00:12"); }, true, 1,
       "00:40:00:12", 2, {}},
      {"time exactly at the end", "00:30:00:00", [](auto& d) { return d.PlayAtTime("01:40:00:00"); }, true, 1,
       "01:40:00:00", 4, {"ChapterStart"}},
      {"time one frame past the end", "00:30:00:00", [](auto& d) { return d.PlayAtTime("01:40:00:01"); },
       false, 1, "00:30:00:00", 2, {}},
      {"time that is no time code", "00:30:00:00", [](auto& d) { return d.PlayAtTime("0:10:00:00"); }, false,
       1, "00:30:00:00", 2, {}},
      {"title 2 at a time", "00:30:00:00", [](auto& d) { return d.PlayAtTimeInTitle(2, "00:06:00:00"); }, true,
       2, "00:06:00:00", 2, {"TitleChange", "ChapterStart"}},
      {"title 1 again, same chapter", "00:30:00:00",
       [](auto& d) { return d.PlayAtTimeInTitle(1, "00:26:00:00"); }, true, 1, "00:26:00:00", 2, {}},
      {"title 3 that is not there", "00:30:00:00",
       [](auto& d) { return d.PlayAtTimeInTitle(3, "00:00:00:00"); }, false, 1, "00:30:00:00", 2, {}},
      {"title 0", "00:30:00:00", [](auto& d) { return d.PlayAtTimeInTitle(0, "00:00:00:00"); }, false, 1,
       "00:30:00:00", 2, {}},
      {"past the end of title 2", "00:30:00:00",
       [](auto& d) { return d.PlayAtTimeInTitle(2, "00:10:00:01"); }, false, 1, "00:30:00:00", 2, {}},
      {"bad time in title 2", "00:30:00:00", [](auto& d) { return d.PlayAtTimeInTitle(2, "00:61:00:00"); },
       false, 1, "00:30:00:00", 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The table holds C strings, and Latin-1 turns them into the QString the fixture takes.
    Playing p(QString::fromLatin1(c.from));
    EXPECT_EQ(c.jump(p.dvd), c.ok);
    EXPECT_EQ(p.dvd.CurrentTitle(), c.title);
    EXPECT_EQ(p.dvd.CurrentTime(), c.time);
    EXPECT_EQ(p.dvd.CurrentChapter(), c.chapter);
    EXPECT_EQ(p.events.Take(), c.events);
    // Failed jumps, too, leave the player in Playing.
    EXPECT_EQ(p.dvd.CurrentState(), State::Playing);
  }

  // A jump leaves pause and scanning behind; PlayAtTime needs a current title.
  Playing paused;
  // The player is scanning and then paused when the chapter jump comes, and the jump clears both.
  ASSERT_TRUE(paused.dvd.PlayForwards(8));
  ASSERT_TRUE(paused.dvd.Pause());
  ASSERT_TRUE(paused.dvd.PlayChapter(1));
  EXPECT_EQ(paused.dvd.CurrentState(), State::Playing);
  EXPECT_EQ(paused.dvd.Rate(), 1.0);
  // Once stopped there is no current title, so jumps within a title are refused. PlayAtTimeInTitle
  // names its title, so it starts playback and raises only PlaybackStarted.
  ASSERT_TRUE(paused.dvd.Stop());
  EXPECT_FALSE(paused.dvd.PlayAtTime("00:01:00:00"));
  EXPECT_FALSE(paused.dvd.PlayChapter(2));
  EXPECT_FALSE(paused.dvd.PlayNextChapter());
  paused.events.Take();
  ASSERT_TRUE(paused.dvd.PlayAtTimeInTitle(2, "00:01:00:00"));
  EXPECT_EQ(paused.events.Take(), QStringList{"PlaybackStarted"});
  EXPECT_EQ(paused.dvd.CurrentTitle(), 2);

  // Chapter counts per title; an unknown title has none to tell.
  EXPECT_EQ(paused.dvd.GetNumberOfChapters(1), 4);
  EXPECT_EQ(paused.dvd.GetNumberOfChapters(2), 2);
  // Titles 3 and 0 do not exist, so GetNumberOfChapters gives no count for them.
  EXPECT_EQ(paused.dvd.GetNumberOfChapters(3), std::nullopt);
  EXPECT_EQ(paused.dvd.GetNumberOfChapters(0), std::nullopt);
}

TEST(SimulatedDisc, ShowsTheDiscMenusAndReturnsFromThem) {
  Playing p;
  // Showing a menu raises DomainChange, and time and title stop answering. While in the menu the
  // clock raises nothing.
  ASSERT_TRUE(p.dvd.ShowMenu(MenuRoot));
  EXPECT_EQ(p.dvd.ShownMenu(), MenuRoot);
  EXPECT_EQ(p.events.Take(), QStringList{"DomainChange"});
  EXPECT_EQ(p.dvd.CurrentTime(), std::nullopt);
  EXPECT_EQ(p.dvd.CurrentTitle(), std::nullopt);
  p.dvd.Advance(10'000);
  EXPECT_EQ(p.events.Take(), QStringList{});

  // Moving from one menu to another raises no event, as the empty Take below shows.
  ASSERT_TRUE(p.dvd.ShowMenu(MenuChapter));  // from one menu to another
  EXPECT_EQ(p.dvd.ShownMenu(), MenuChapter);
  // Menu number 6 is refused, and the chapter menu stays shown.
  EXPECT_FALSE(p.dvd.ShowMenu(6));
  EXPECT_EQ(p.dvd.ShownMenu(), MenuChapter);
  // While a menu shows, stream changes and Pause are refused, and audio stream 0 is kept.
  EXPECT_FALSE(p.dvd.SetCurrentAudioStream(1));  // refused while a menu shows
  EXPECT_FALSE(p.dvd.SetCurrentSubpictureStream(0));
  EXPECT_FALSE(p.dvd.Pause());
  EXPECT_EQ(p.dvd.CurrentAudioStream(), 0);
  EXPECT_EQ(p.events.Take(), QStringList{});

  // Play returns to 00:30:00:00, where the first menu was called, not to a place tied to the
  // second menu.
  ASSERT_TRUE(p.dvd.Play());  // back where the first menu was called
  EXPECT_EQ(p.dvd.CurrentTime(), "00:30:00:00");
  EXPECT_EQ(p.dvd.CurrentChapter(), 2);
  EXPECT_EQ(p.events.Take(), QStringList{"DomainChange"});

  ASSERT_TRUE(p.dvd.ShowMenu(MenuAudio));
  // A title jump from inside a menu leaves the menu. Together with the next menu and the Stop,
  // this sequence raises the four events checked below.
  ASSERT_TRUE(p.dvd.PlayAtTimeInTitle(2, "00:00:10:00"));
  EXPECT_EQ(p.dvd.ShownMenu(), std::nullopt);
  EXPECT_EQ(p.dvd.CurrentTitle(), 2);
  ASSERT_TRUE(p.dvd.ShowMenu(MenuSubtitle));
  ASSERT_TRUE(p.dvd.Stop());
  EXPECT_EQ(p.events.Take(), (QStringList{"DomainChange", "DomainChange", "DomainChange", "Stopped"}));

  // From stopped, a menu leads back to title 1 at the start.
  ASSERT_TRUE(p.dvd.ShowMenu(MenuRoot));
  ASSERT_TRUE(p.dvd.Play());
  EXPECT_EQ(p.dvd.CurrentTitle(), 1);
  EXPECT_EQ(p.dvd.CurrentTime(), "00:00:00:00");

  // A disc without menus refuses them and plays on.
  Playing plain(QStringLiteral("00:10:00:00"), PlainDisc());
  // PlainDisc has no menus, so each request is refused while playback goes on, and no event is
  // raised.
  for (int menu : {MenuRoot, MenuSubtitle, MenuAudio, MenuChapter}) EXPECT_FALSE(plain.dvd.ShowMenu(menu));
  EXPECT_EQ(plain.dvd.CurrentState(), State::Playing);
  EXPECT_EQ(plain.events.Take(), QStringList{});
}

// FilmDisc has three audio languages and one subtitle language. Indexes 3 and -1 are outside
// these, so they have no name.
TEST(SimulatedDisc, ReportsStreamsAndTheirLanguageNames) {
  Playing p;
  struct Name {
    bool audio;
    int stream;
    std::optional<QString> name;
  };
  const Name names[] = {
      {true, 0, "Deutsch"},  {true, 1, "Englisch"},  {true, 2, "Arabisch"},     {true, 3, std::nullopt},
      {true, -1, std::nullopt}, {false, 0, "Deutsch"}, {false, 1, std::nullopt},
  };
  for (const auto& n : names) {
    SCOPED_TRACE(n.stream);
    EXPECT_EQ(n.audio ? p.dvd.GetAudioLanguage(n.stream) : p.dvd.GetSubpictureLanguage(n.stream), n.name);
  }
  EXPECT_EQ(p.dvd.AudioStreamsAvailable(), 3);
  EXPECT_EQ(p.dvd.SubpictureStreamsAvailable(), 1);

  struct Change {
    const char* what;
    Action set;
    bool ok;
    int audio, subpicture;
    bool subtitlesOn;
    QStringList events;
  };
  // The steps share one player. Setting a stream to the value it already has succeeds without an
  // event. Switching subtitles on raises SubpictureStreamChange, but muting raises nothing.
  const Change changes[] = {
      {"audio 2", [](auto& d) { return d.SetCurrentAudioStream(2); }, true, 2, 0, false, {"AudioStreamChange"}},
      {"audio 2 again", [](auto& d) { return d.SetCurrentAudioStream(2); }, true, 2, 0, false, {}},
      {"audio 3 past the last", [](auto& d) { return d.SetCurrentAudioStream(3); }, false, 2, 0, false, {}},
      {"audio -1", [](auto& d) { return d.SetCurrentAudioStream(-1); }, false, 2, 0, false, {}},
      {"subtitle 1 past the last", [](auto& d) { return d.SetCurrentSubpictureStream(1); }, false, 2, 0, false,
       {}},
      {"subtitle 0 unchanged", [](auto& d) { return d.SetCurrentSubpictureStream(0); }, true, 2, 0, false, {}},
      {"subtitles on", [](auto& d) { return d.SetSubpictureOn(true); }, true, 2, 0, true,
       {"SubpictureStreamChange"}},
      {"subtitles on again", [](auto& d) { return d.SetSubpictureOn(true); }, true, 2, 0, true, {}},
      {"mute", [](auto& d) { return d.SetMute(true); }, true, 2, 0, true, {}},
      // Title 2 has the German sound only: stream 2 is gone there.
      {"title with fewer streams", [](auto& d) { return d.PlayAtTimeInTitle(2, "00:00:00:00"); }, true, 0, 0,
       true, {"TitleChange", "ChapterStart", "AudioStreamChange"}},
  };
  // Moving to title 2, which has one audio stream, pulls audio stream 2 back to 0 and raises
  // AudioStreamChange. The subtitle choice and its on state are kept.
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.set(p.dvd), c.ok);
    EXPECT_EQ(p.dvd.CurrentAudioStream(), c.audio);
    EXPECT_EQ(p.dvd.CurrentSubpictureStream(), c.subpicture);
    EXPECT_EQ(p.dvd.SubpictureOn(), c.subtitlesOn);
    EXPECT_EQ(p.events.Take(), c.events);
  }
  EXPECT_EQ(p.dvd.Mute(), true);
  EXPECT_EQ(p.dvd.AudioStreamsAvailable(), 1);
  EXPECT_EQ(p.dvd.GetAudioLanguage(1), std::nullopt);

  // No subtitles at all: no current stream either. An unreadable name fails
  // although its stream counts.
  SimDiscDescription disc = PlainDisc();
  // The null name in slot 1 gets no answer. The empty name in slot 2 is answered, and all three
  // slots count as streams.
  disc.audioLanguages = {QStringLiteral("Englisch"), QString(), QStringLiteral("")};
  SimulatedDisc plain(disc);
  // With no subtitle languages there is neither a subtitle count above zero nor a current subtitle
  // stream.
  EXPECT_EQ(plain.SubpictureStreamsAvailable(), 0);
  EXPECT_EQ(plain.CurrentSubpictureStream(), std::nullopt);
  EXPECT_EQ(plain.GetSubpictureLanguage(0), std::nullopt);
  EXPECT_EQ(plain.AudioStreamsAvailable(), 3);
  EXPECT_EQ(plain.GetAudioLanguage(1), std::nullopt);
  EXPECT_EQ(plain.GetAudioLanguage(2), QString());
}

TEST(SimulatedDisc, AnswersOnlyWhatItsStateAllows) {
  struct Query {
    const char* name;
    std::function<bool(SimulatedDisc&)> answers;
    // A player with a disc that was never started answers like a stopped one. Without a disc, or
    // after an eject, no query answers. Times, titles, chapters, frame rate and aspect ratio
    // answer only while a title plays, and the rest also answer when stopped or in a menu.
    bool stopped, playing, menu;  // no disc: never
  };
  const Query queries[] = {
      {"CurrentTime", [](auto& d) { return d.CurrentTime().has_value(); }, false, true, false},
      {"TotalTitleTime", [](auto& d) { return d.TotalTitleTime().has_value(); }, false, true, false},
      {"CurrentTitle", [](auto& d) { return d.CurrentTitle().has_value(); }, false, true, false},
      {"CurrentChapter", [](auto& d) { return d.CurrentChapter().has_value(); }, false, true, false},
      {"FramesPerSecond", [](auto& d) { return d.FramesPerSecond().has_value(); }, false, true, false},
      {"AspectRatio", [](auto& d) { return d.AspectRatio().has_value(); }, false, true, false},
      {"DVDUniqueID", [](auto& d) { return d.DVDUniqueID().has_value(); }, true, true, true},
      {"GetNumberOfChapters", [](auto& d) { return d.GetNumberOfChapters(1).has_value(); }, true, true, true},
      {"AudioStreamsAvailable", [](auto& d) { return d.AudioStreamsAvailable().has_value(); }, true, true,
       true},
      {"SubpictureStreamsAvailable", [](auto& d) { return d.SubpictureStreamsAvailable().has_value(); }, true,
       true, true},
      {"GetAudioLanguage", [](auto& d) { return d.GetAudioLanguage(0).has_value(); }, true, true, true},
      {"GetSubpictureLanguage", [](auto& d) { return d.GetSubpictureLanguage(0).has_value(); }, true, true,
       true},
      {"CurrentAudioStream", [](auto& d) { return d.CurrentAudioStream().has_value(); }, true, true, true},
      {"CurrentSubpictureStream", [](auto& d) { return d.CurrentSubpictureStream().has_value(); }, true, true,
       true},
      {"SubpictureOn", [](auto& d) { return d.SubpictureOn().has_value(); }, true, true, true},
      {"Mute", [](auto& d) { return d.Mute().has_value(); }, true, true, true},
      {"FullScreenMode", [](auto& d) { return d.FullScreenMode().has_value(); }, true, true, true},
  };
  SimulatedDisc noDisc;
  SimulatedDisc inserted(FilmDisc());
  Playing playing;
  Playing stopped;
  ASSERT_TRUE(stopped.dvd.Stop());
  Playing menu;
  ASSERT_TRUE(menu.dvd.ShowMenu(MenuRoot));
  Playing ejected;
  ASSERT_TRUE(ejected.dvd.Eject());
  for (const auto& q : queries) {
    SCOPED_TRACE(q.name);
    EXPECT_FALSE(q.answers(noDisc));
    EXPECT_EQ(q.answers(inserted), q.stopped);
    EXPECT_EQ(q.answers(stopped.dvd), q.stopped);
    EXPECT_EQ(q.answers(playing.dvd), q.playing);
    EXPECT_EQ(q.answers(menu.dvd), q.menu);
    EXPECT_FALSE(q.answers(ejected.dvd));
  }

  // What a playing title reports.
  EXPECT_EQ(playing.dvd.TotalTitleTime(), "01:40:00:00");
  EXPECT_EQ(playing.dvd.FramesPerSecond(), 25.0);
  EXPECT_EQ(playing.dvd.DVDUniqueID(), "4711000000000001");
  EXPECT_EQ(playing.dvd.FullScreenMode(), false);
  // The ratio is checked by cross-multiplying, so any scaling of 16:9 passes. PlainDisc is checked
  // the same way for 4:3.
  const auto wide = playing.dvd.AspectRatio();
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->Width * 9, wide->Height * 16);
  Playing plain(QStringLiteral("00:00:00:15"), PlainDisc());
  const auto narrow = plain.dvd.AspectRatio();
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->Width * 3, narrow->Height * 4);
  // PlainDisc runs at 30 fps, and frame 15 is kept as set.
  EXPECT_EQ(plain.dvd.CurrentTime(), "00:00:00:15");
  EXPECT_EQ(plain.dvd.FramesPerSecond(), 30.0);

  // Without a disc every command fails; Eject still opens the drive's tray.
  EXPECT_FALSE(noDisc.Play());
  EXPECT_FALSE(noDisc.Stop());
  EXPECT_FALSE(noDisc.PlayAtTimeInTitle(1, "00:00:00:00"));
  EXPECT_FALSE(noDisc.ShowMenu(MenuRoot));
  EXPECT_FALSE(noDisc.SetMute(true));
  EXPECT_FALSE(noDisc.SetSubpictureOn(true));
  // Even without a disc, Eject opens the tray while a drive is present. With the drive removed,
  // Eject fails.
  EXPECT_TRUE(noDisc.Eject());
  EXPECT_TRUE(noDisc.TrayOpen());
  noDisc.SetDrivePresent(false);
  EXPECT_FALSE(noDisc.Eject());

  // After an eject the disc is gone until one is inserted again.
  EXPECT_TRUE(ejected.dvd.TrayOpen());
  EXPECT_FALSE(ejected.dvd.Play());
  // Insert closes the tray and leaves the player stopped with the new disc's identity. Play then
  // starts from zero.
  ejected.dvd.Insert(FilmDisc(QStringLiteral("4711000000000002")));
  EXPECT_FALSE(ejected.dvd.TrayOpen());
  EXPECT_EQ(ejected.dvd.CurrentState(), State::Stopped);
  EXPECT_EQ(ejected.dvd.DVDUniqueID(), "4711000000000002");
  ASSERT_TRUE(ejected.dvd.Play());
  EXPECT_EQ(ejected.dvd.CurrentTime(), "00:00:00:00");
}

// Each member is made to fail, called twice, then healed and called again. A refused call must
// leave Describe unchanged and raise no event, while the healed call must change Describe.
TEST(SimulatedDisc, InjectedFailuresRefuseAndChangeNothing) {
  struct Command {
    Member member;
    Action call;
  };
  const Command commands[] = {
      {Member::Play, [](auto& d) { return d.Play(); }},
      {Member::Pause, [](auto& d) { return d.Pause(); }},
      {Member::Stop, [](auto& d) { return d.Stop(); }},
      {Member::Eject, [](auto& d) { return d.Eject(); }},
      {Member::PlayForwards, [](auto& d) { return d.PlayForwards(2); }},
      {Member::PlayBackwards, [](auto& d) { return d.PlayBackwards(2); }},
      {Member::PlayNextChapter, [](auto& d) { return d.PlayNextChapter(); }},
      {Member::PlayPrevChapter, [](auto& d) { return d.PlayPrevChapter(); }},
      {Member::PlayChapter, [](auto& d) { return d.PlayChapter(4); }},
      {Member::PlayAtTime, [](auto& d) { return d.PlayAtTime("00:05:00:00"); }},
      {Member::PlayAtTimeInTitle, [](auto& d) { return d.PlayAtTimeInTitle(2, "00:05:00:00"); }},
      {Member::ShowMenu, [](auto& d) { return d.ShowMenu(MenuRoot); }},
      {Member::SetCurrentAudioStream, [](auto& d) { return d.SetCurrentAudioStream(1); }},
      {Member::SetCurrentSubpictureStream, [](auto& d) { return d.SetCurrentSubpictureStream(1); }},
      {Member::SetSubpictureOn, [](auto& d) { return d.SetSubpictureOn(true); }},
      {Member::SetMute, [](auto& d) { return d.SetMute(true); }},
  };
  // A second subtitle language gives SetCurrentSubpictureStream(1) a valid target. Without it, the
  // healed call would be refused too.
  SimDiscDescription twoSubtitles = FilmDisc();
  twoSubtitles.subtitleLanguages.append(QStringLiteral("Englisch"));
  for (const auto& c : commands) {
    SCOPED_TRACE(static_cast<int>(c.member));
    Playing p(QStringLiteral("00:30:00:00"), twoSubtitles);
    // Paused at first, so that Play and Pause both have something to change.
    if (c.member == Member::Play) {
      ASSERT_TRUE(p.dvd.Pause());
    }
    p.events.Take();
    // The snapshot is taken after the fixture's events are drained and any pause has been set, so
    // it shows the state the failing call must keep.
    const QString before = Describe(p.dvd);
    p.dvd.Fail(c.member);
    EXPECT_FALSE(c.call(p.dvd));
    EXPECT_FALSE(c.call(p.dvd));  // and it goes on failing
    EXPECT_EQ(Describe(p.dvd), before);
    EXPECT_EQ(p.events.Take(), QStringList{});
    p.dvd.Heal(c.member);
    EXPECT_TRUE(c.call(p.dvd));
    // Each chosen argument has to change something from 00:30 in chapter 2. Examples are chapter
    // 4, title 2, audio 1 and mute on.
    EXPECT_NE(Describe(p.dvd), before);
  }

  struct Query {
    Member member;
    std::function<bool(SimulatedDisc&)> answers;
  };
  const Query queries[] = {
      {Member::GetNumberOfChapters, [](auto& d) { return d.GetNumberOfChapters(1).has_value(); }},
      {Member::GetAudioLanguage, [](auto& d) { return d.GetAudioLanguage(0).has_value(); }},
      {Member::GetSubpictureLanguage, [](auto& d) { return d.GetSubpictureLanguage(0).has_value(); }},
      {Member::AspectRatio, [](auto& d) { return d.AspectRatio().has_value(); }},
      {Member::CurrentTime, [](auto& d) { return d.CurrentTime().has_value(); }},
      {Member::TotalTitleTime, [](auto& d) { return d.TotalTitleTime().has_value(); }},
      {Member::CurrentTitle, [](auto& d) { return d.CurrentTitle().has_value(); }},
      {Member::CurrentChapter, [](auto& d) { return d.CurrentChapter().has_value(); }},
      {Member::FramesPerSecond, [](auto& d) { return d.FramesPerSecond().has_value(); }},
      {Member::AudioStreamsAvailable, [](auto& d) { return d.AudioStreamsAvailable().has_value(); }},
      {Member::SubpictureStreamsAvailable, [](auto& d) { return d.SubpictureStreamsAvailable().has_value(); }},
      {Member::CurrentAudioStream, [](auto& d) { return d.CurrentAudioStream().has_value(); }},
      {Member::CurrentSubpictureStream, [](auto& d) { return d.CurrentSubpictureStream().has_value(); }},
      {Member::SubpictureOn, [](auto& d) { return d.SubpictureOn().has_value(); }},
      {Member::Mute, [](auto& d) { return d.Mute().has_value(); }},
      {Member::FullScreenMode, [](auto& d) { return d.FullScreenMode().has_value(); }},
      {Member::DVDUniqueID, [](auto& d) { return d.DVDUniqueID().has_value(); }},
  };
  // One playing player serves every query. Only the failed member goes silent, and every other
  // query keeps answering.
  Playing p;
  for (const auto& q : queries) {
    SCOPED_TRACE(static_cast<int>(q.member));
    p.dvd.Fail(q.member);
    EXPECT_FALSE(q.answers(p.dvd));
    for (const auto& other : queries) {
      if (other.member != q.member) {
        EXPECT_TRUE(other.answers(p.dvd)) << static_cast<int>(other.member);
      }
    }
    // Healing the member brings its answer back before the next member is failed.
    p.dvd.Heal(q.member);
    EXPECT_TRUE(q.answers(p.dvd));
  }
  p.dvd.Fail(Member::CurrentTime);
  p.dvd.Fail(Member::Play);
  // HealAll clears every injected failure, both queries and commands, at once.
  p.dvd.HealAll();
  EXPECT_TRUE(p.dvd.CurrentTime());
  EXPECT_TRUE(p.dvd.Play());
}

// The steps share one player. A state event is raised only when the state changes, so repeated
// Stop, Play or Pause raise nothing. Pause from stopped is refused. The resume from pause raises
// no event of its own.
TEST(SimulatedDisc, RaisesStateEventsOnlyOnAChange) {
  SimulatedDisc dvd(FilmDisc());
  PlayerEvents events(dvd);
  struct Step {
    const char* what;
    Action act;
    bool ok;
    QStringList events;
  };
  const Step steps[] = {
      {"stop while stopped", [](auto& d) { return d.Stop(); }, true, {}},
      {"pause while stopped", [](auto& d) { return d.Pause(); }, false, {}},
      {"play", [](auto& d) { return d.Play(); }, true, {"PlaybackStarted"}},
      {"play again", [](auto& d) { return d.Play(); }, true, {}},
      {"pause", [](auto& d) { return d.Pause(); }, true, {"PauseOn"}},
      {"pause again", [](auto& d) { return d.Pause(); }, true, {}},
      {"resume", [](auto& d) { return d.Play(); }, true, {}},
      {"mute", [](auto& d) { return d.SetMute(true); }, true, {}},
      {"stop", [](auto& d) { return d.Stop(); }, true, {"Stopped"}},
      {"stop again", [](auto& d) { return d.Stop(); }, true, {}},
      {"play from stopped starts title 1 at 0", [](auto& d) { return d.Play() && d.CurrentTime() == "00:00:00:00"; },
       true, {"PlaybackStarted"}},
      {"pause, then stop", [](auto& d) { return d.Pause() && d.Stop(); }, true, {"PauseOn", "Stopped"}},
      {"eject while stopped", [](auto& d) { return d.Eject(); }, true, {}},
      {"eject again with the tray open", [](auto& d) { return d.Eject(); }, true, {}},
      {"insert and play", [](auto& d) { d.Insert(FilmDisc()); return d.Play(); }, true, {"PlaybackStarted"}},
      {"eject while playing", [](auto& d) { return d.Eject(); }, true, {"Stopped"}},
  };
  // Every step must give the expected result and exactly the listed events.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(step.act(dvd), step.ok);
    EXPECT_EQ(events.Take(), step.events);
  }
  // After the last eject there is no disc, so Mute gives no answer.
  EXPECT_EQ(dvd.Mute(), std::nullopt);
  // The mute set earlier in the steps returns with the new disc, because it belongs to the player
  // and not to the disc.
  dvd.Insert(FilmDisc());
  EXPECT_EQ(dvd.Mute(), true);  // the player's, not the disc's
}

// On PlainDisc several of these commands are refused, yet each one still appears in the log with
// its arguments.
TEST(SimulatedDisc, LogsEveryCommandEvenWhenRefused) {
  Playing p(QStringLiteral("00:30:00:00"), PlainDisc());
  EXPECT_FALSE(p.dvd.PlayForwards(2));
  EXPECT_FALSE(p.dvd.PlayBackwards(0.5));
  EXPECT_TRUE(p.dvd.PlayChapter(2));
  EXPECT_FALSE(p.dvd.PlayAtTimeInTitle(2, "00:10:00:00"));
  EXPECT_FALSE(p.dvd.PlayAtTime("kaputt"));
  EXPECT_FALSE(p.dvd.ShowMenu(MenuRoot));
  EXPECT_TRUE(p.dvd.SetCurrentAudioStream(0));
  EXPECT_TRUE(p.dvd.SetSubpictureOn(false));
  EXPECT_TRUE(p.dvd.SetMute(true));
  EXPECT_TRUE(p.dvd.PlayNextChapter());
  // The second PlayNextChapter fails here, and it is still logged.
  EXPECT_FALSE(p.dvd.PlayNextChapter());
  EXPECT_TRUE(p.dvd.PlayPrevChapter());
  EXPECT_TRUE(p.dvd.Pause());
  EXPECT_TRUE(p.dvd.Stop());
  EXPECT_TRUE(p.dvd.Eject());
  // After the eject there is no disc, so Play and the subtitle change fail but are logged.
  EXPECT_FALSE(p.dvd.Play());
  EXPECT_FALSE(p.dvd.SetCurrentSubpictureStream(0));
  // Advance moves the clock and is not a command, so it adds nothing to the log.
  p.dvd.Advance(1000);
  // Speeds are logged as written, 2 and 0.5. Booleans are logged as true and false, and the menu
  // is logged as its number.
  EXPECT_EQ(p.dvd.Calls(), (QStringList{
                               "PlayForwards(2)",
                               "PlayBackwards(0.5)",
                               "PlayChapter(2)",
                               "PlayAtTimeInTitle(2, 00:10:00:00)",
                               "PlayAtTime(kaputt)",
                               "ShowMenu(3)",
                               "SetCurrentAudioStream(0)",
                               "SetSubpictureOn(false)",
                               "SetMute(true)",
                               "PlayNextChapter()",
                               "PlayNextChapter()",
                               "PlayPrevChapter()",
                               "Pause()",
                               "Stop()",
                               "Eject()",
                               "Play()",
                               "SetCurrentSubpictureStream(0)",
                           }));
  // ClearCalls empties the log that Playing cleared at its start, leaving nothing behind.
  p.dvd.ClearCalls();
  EXPECT_TRUE(p.dvd.Calls().isEmpty());
}

}  // namespace
}  // namespace vvz
