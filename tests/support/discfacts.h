#pragma once
// What the tests rely on of the two sample discs, as their scripts make them
// (scripts/make-sample-disc.sh, scripts/make-menu-disc.sh), and time codes at
// a disc's frame rate.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/timecode.h"
#include "support/sampledisc.h"

namespace vvz::test {

struct DiscFacts {
  const char* name;
  QString path;
  int fps;
  std::vector<QString> chapters1;  // title 1's chapter starts
  QString length1;
  std::vector<QString> chapters2;  // title 2's
  QString length2;
  bool title1RunsOn;    // into title 2; else the disc ends with it
  bool startsInMenu;    // the disc's main menu before any title

  const std::vector<QString>& Chapters(int title) const { return title == 1 ? chapters1 : chapters2; }
  QString Length(int title) const { return title == 1 ? length1 : length2; }

  std::int64_t Ms(const std::optional<QString>& code) const {
    const auto parsed = code ? TimeCode::Parse(*code) : std::nullopt;
    return parsed ? parsed->Milliseconds(fps) : -1;
  }
  // The time code a number of frames from a time code away.
  QString FramesFrom(const QString& code, int frames) const {
    const auto start = TimeCode::Parse(code);
    const std::int64_t total = start ? start->WholeSeconds() * fps + start->frames + frames : 0;
    TimeCode result;
    result.hours = static_cast<int>(total / fps / 3600);
    result.minutes = static_cast<int>(total / fps / 60 % 60);
    result.seconds = static_cast<int>(total / fps % 60);
    result.frames = static_cast<int>(total % fps);
    return result.Text();
  }
  // The chapter a time of the title lies in.
  int ChapterOf(int title, std::int64_t ms) const {
    const auto& starts = Chapters(title);
    int chapter = 1;
    while (chapter < static_cast<int>(starts.size()) && Ms(starts[chapter]) <= ms) ++chapter;
    return chapter;
  }
};

inline DiscFacts PalDisc() {
  return {"pal", SampleDisc(), 25, {"00:00:00:00", "00:00:10:00", "00:00:20:00", "00:00:30:00"}, "00:00:40:00",
          {"00:00:00:00", "00:00:06:00"}, "00:00:12:00", false, false};
}
inline DiscFacts NtscDisc() {
  return {"ntsc",
          MenuDisc(),
          30,
          {"00:00:00:00", "00:00:12:00", "00:00:24:00", "00:00:36:00", "00:00:48:00"},
          "00:00:59:29",
          {"00:00:00:00", "00:00:07:00"},
          "00:00:15:00",
          true,
          true};
}

}  // namespace vvz::test
