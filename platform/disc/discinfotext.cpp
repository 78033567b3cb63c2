/*
 * Writes a DiscInfo as line-based text and reads such text back. DiscInfoText writes, in order,
 * the header, the id, the title set count, one menus line per entry of menusOfTitleSet, the title
 * count and, for each title, a title line followed by its audio and subpicture lines, then "end".
 * ParseDiscInfoText walks the same order with a Reader that consumes one line per call. Each step
 * therefore asks for the next keyword in exactly that order. A wrong keyword, an out-of-range
 * number or any byte left after "end" makes the whole text yield nothing.
 */
#include "platform/disc/discinfotext.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vvz {

namespace {

// The first line must equal this exactly, followed by '\n'.
constexpr std::string_view kHeader = "vevizevi-discinfo 1";
constexpr std::string_view kEnd = "end";

// What a DVD-Video can hold.
constexpr int kMaxTitles = 99;
// Bounds both the "titlesets" count and the title set number on every title line.
constexpr int kMaxTitleSets = 99;
constexpr int kMaxChapters = 999;
// These two stream bounds match the per-title limits of 8 and 32 that ReadDiscInfo applies.
constexpr int kMaxAudioStreams = 8;
constexpr int kMaxSubpictureStreams = 32;
// Bounds the hours of a title's length; the other time fields are held to their ranges by
// TimeCode::Parse and the round trip through Text.
constexpr int kMaxHours = 999;

// The stream ids ReadDiscInfo gives: a format's base plus a physical stream.
bool IsAudioStreamId(std::uint64_t id) {
  // Each format's base admits 8 physical streams. 0xbd80 (48512) is AC-3 stream 0, and 0xbd83 is
  // AC-3 stream 3. 0xbd88 is DTS, 0xbda0 is LPCM and 0xc0 is MPEG audio.
  for (std::uint64_t base : {0xbd80u, 0xbd88u, 0xbda0u, 0xc0u}) {
    if (id >= base && id < base + 8) return true;
  }
  return false;
}
// Subpicture ids run from 0xbd20 (48416) through 0xbd3f, one for each of the 32 physical streams.
bool IsSubpictureStreamId(std::uint64_t id) { return id >= 0xbd20 && id < 0xbd20 + 32; }

// Plain decimal without leading zeros, the only form ParseNumber accepts.
QByteArray Number(std::uint64_t n) { return QByteArray::number(static_cast<qulonglong>(n)); }

// An unknown language is written as "-", which ParseLanguage turns back into an empty code.
QByteArray LanguageText(const QString& code) { return code.isEmpty() ? QByteArray("-") : code.toLatin1(); }

// The text cut into lines and the lines into words, strictly.
class Reader {
 public:
  // The Reader holds a view into the caller's text, so that text must outlive it.
  explicit Reader(std::string_view text) : rest_(text) {}

  bool AtEnd() const { return rest_.empty(); }

  // The next line's words, when its first word is the keyword and it has
  // exactly `count` more.
  std::optional<std::vector<std::string_view>> Line(std::string_view keyword, size_t count) {
    // A line counts only when a '\n' ends it, so a last line without one is refused.
    const size_t end = rest_.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = rest_.substr(0, end);
    // The line is consumed even when it is then refused; callers give up on the whole text at the
    // first refusal.
    rest_.remove_prefix(end + 1);
    std::vector<std::string_view> words;
    for (;;) {
      const size_t space = line.find(' ');
      words.push_back(line.substr(0, space));
      // An empty word comes from a double, leading or trailing space or an empty line, and is
      // refused. Splitting also stops once there is a word beyond count + 1. For example, "title 1
      // 4 00:00:40:00 25 1 3 1" with count 7 yields 8 words.
      if (words.back().empty() || words.size() > count + 1) return std::nullopt;
      if (space == std::string_view::npos) break;
      line.remove_prefix(space + 1);
    }
    if (words.size() != count + 1 || words.front() != keyword) return std::nullopt;
    // The keyword is dropped, so callers index the values from 0.
    words.erase(words.begin());
    return words;
  }

  bool Exact(std::string_view line) {
    // When the rest is shorter than the line, the first test already fails, so the second substr
    // never starts past the end.
    if (rest_.substr(0, line.size()) != line || rest_.substr(line.size(), 1) != "\n") return false;
    rest_.remove_prefix(line.size() + 1);
    return true;
  }

 private:
  std::string_view rest_;
};

// A decimal number without sign or leading zeros, at most max.
std::optional<std::uint64_t> ParseNumber(std::string_view word, std::uint64_t max) {
  // More than 20 digits can never fit a uint64. "0" is allowed, but "007" is refused.
  if (word.empty() || word.size() > 20 || (word.size() > 1 && word.front() == '0')) return std::nullopt;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::uint64_t value = 0;
  // from_chars reports overflow for 20-digit values above UINT64_MAX.
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value > max) return std::nullopt;
  return value;
}

std::optional<int> ParseInt(std::string_view word, int min, int max) {
  // Callers pass a min of 0 or more, so both casts keep the bounds' values.
  const auto value = ParseNumber(word, static_cast<std::uint64_t>(max));
  if (!value || *value < static_cast<std::uint64_t>(min)) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<bool> ParseFlag(std::string_view word) {
  if (word == "0") return false;
  if (word == "1") return true;
  return std::nullopt;
}

std::optional<QString> ParseLanguage(std::string_view word) {
  if (word == "-") return QString();
  // Besides "-", only two lowercase ASCII letters are accepted, the form LanguageOf in ifo.cpp
  // gives.
  if (word.size() != 2) return std::nullopt;
  for (char c : word) {
    if (c < 'a' || c > 'z') return std::nullopt;
  }
  return QString::fromLatin1(word.data(), 2);
}

// "hh:mm:ss:ff" as TimeCode::Text writes it, frames below the rate.
std::optional<TimeCode> ParseLength(std::string_view word, int framesPerSecond) {
  // The size cap keeps the conversion small before any parsing is done.
  if (word.size() > 32) return std::nullopt;
  const QString text = QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
  const auto code = TimeCode::Parse(text);
  // Only text that Text writes back identically is accepted, so every spelling of a length but the
  // canonical one is refused. Frames must also stay below the rate: at 25 fps, "00:00:40:25" is
  // refused.
  if (!code || code->hours > kMaxHours || code->frames >= framesPerSecond || code->Text() != text) {
    return std::nullopt;
  }
  return code;
}

std::optional<DiscStream> ParseStream(Reader& reader, std::string_view keyword, bool (*validId)(std::uint64_t)) {
  const auto words = reader.Line(keyword, 2);
  if (!words) return std::nullopt;
  const auto language = ParseLanguage((*words)[0]);
  // Any id up to 0xffff is read first, then validId keeps only the ids that ReadDiscInfo can give
  // for this kind of stream.
  const auto id = ParseNumber((*words)[1], 0xffff);
  if (!language || !id || !validId(*id)) return std::nullopt;
  return DiscStream{*language, static_cast<int>(*id)};
}

std::optional<DiscTitle> ParseTitle(Reader& reader, int titleSets) {
  const auto words = reader.Line("title", 7);
  if (!words) return std::nullopt;
  const auto& w = *words;
  // A title set runs from 1 to the count the "titlesets" line gave, since the VMG holds no titles.
  const auto titleSet = ParseInt(w[0], 1, titleSets);
  const auto chapters = ParseInt(w[1], 0, kMaxChapters);
  // The rate is read before the length, because the length's frame field is checked against it.
  // Any rate but 25 or 30 leaves the length empty, and the title is refused.
  const int fps = w[3] == "25" ? 25 : w[3] == "30" ? 30 : 0;
  const auto length = fps ? ParseLength(w[2], fps) : std::nullopt;
  const auto wide = ParseFlag(w[4]);
  const auto audio = ParseInt(w[5], 0, kMaxAudioStreams);
  const auto subpictures = ParseInt(w[6], 0, kMaxSubpictureStreams);
  if (!titleSet || !chapters || !length || !wide || !audio || !subpictures) return std::nullopt;

  DiscTitle title;
  title.titleSet = *titleSet;
  title.chapters = *chapters;
  title.length = *length;
  title.framesPerSecond = fps;
  title.wide = *wide;
  // Exactly as many audio lines must follow as the title line announced, and then the subpicture
  // lines.
  for (int i = 0; i < *audio; ++i) {
    auto stream = ParseStream(reader, "audio", IsAudioStreamId);
    if (!stream) return std::nullopt;
    title.audio.push_back(std::move(*stream));
  }
  for (int i = 0; i < *subpictures; ++i) {
    auto stream = ParseStream(reader, "subpicture", IsSubpictureStreamId);
    if (!stream) return std::nullopt;
    title.subpictures.push_back(std::move(*stream));
  }
  return title;
}

std::optional<std::array<bool, 8>> ParseMenus(Reader& reader) {
  const auto words = reader.Line("menus", 1);
  // The one word holds 8 characters, and character i tells whether menu i exists.
  if (!words || (*words)[0].size() != 8) return std::nullopt;
  std::array<bool, 8> menus{};
  for (size_t i = 0; i < menus.size(); ++i) {
    const auto flag = ParseFlag((*words)[0].substr(i, 1));
    if (!flag) return std::nullopt;
    menus[i] = *flag;
  }
  return menus;
}

}  // namespace

QByteArray DiscInfoText(const DiscInfo& disc) {
  QByteArray text;
  text += QByteArray(kHeader.data(), kHeader.size()) + '\n';
  text += "id " + disc.uniqueId.toLatin1() + '\n';
  // One menus line is written for the VMG, then one for each title set. Three entries give
  // "titlesets 2".
  const size_t titleSets = disc.menusOfTitleSet.empty() ? 0 : disc.menusOfTitleSet.size() - 1;
  text += "titlesets " + Number(titleSets) + '\n';
  for (const auto& menus : disc.menusOfTitleSet) {
    text += "menus ";
    for (bool menu : menus) text += menu ? '1' : '0';
    text += '\n';
  }
  text += "titles " + Number(disc.titles.size()) + '\n';
  for (const DiscTitle& title : disc.titles) {
    // The fields are written in the order ParseTitle reads them: set, chapters, length, rate,
    // wide, audio count, subpicture count.
    text += "title " + Number(title.titleSet) + ' ' + Number(title.chapters) + ' ' + title.length.Text().toLatin1() +
            ' ' + Number(static_cast<std::uint64_t>(title.framesPerSecond)) + ' ' + (title.wide ? '1' : '0') + ' ' +
            Number(title.audio.size()) + ' ' + Number(title.subpictures.size()) + '\n';
    for (const DiscStream& stream : title.audio) {
      text += "audio " + LanguageText(stream.languageCode) + ' ' + Number(stream.streamId) + '\n';
    }
    for (const DiscStream& stream : title.subpictures) {
      text += "subpicture " + LanguageText(stream.languageCode) + ' ' + Number(stream.streamId) + '\n';
    }
  }
  text += QByteArray(kEnd.data(), kEnd.size()) + '\n';
  return text;
}

std::optional<DiscInfo> ParseDiscInfoText(QByteArrayView text) {
  // Oversized input is refused before any parsing.
  if (text.size() > kMaxDiscInfoTextSize) return std::nullopt;
  Reader reader(std::string_view(text.data(), static_cast<size_t>(text.size())));
  if (!reader.Exact(kHeader)) return std::nullopt;

  DiscInfo disc;
  const auto id = reader.Line("id", 1);
  // The id must be a decimal that fits a uint64, and it is kept as exactly that text.
  if (!id || !ParseNumber((*id)[0], UINT64_MAX)) return std::nullopt;
  disc.uniqueId = QString::fromLatin1((*id)[0].data(), static_cast<qsizetype>((*id)[0].size()));

  const auto titleSetsLine = reader.Line("titlesets", 1);
  const auto titleSets = titleSetsLine ? ParseInt((*titleSetsLine)[0], 1, kMaxTitleSets) : std::nullopt;
  if (!titleSets) return std::nullopt;
  // The bound is inclusive, so titleSets + 1 menus lines are read, entry 0 being the VMG.
  for (int vts = 0; vts <= *titleSets; ++vts) {
    const auto menus = ParseMenus(reader);
    if (!menus) return std::nullopt;
    disc.menusOfTitleSet.push_back(*menus);
  }

  const auto titlesLine = reader.Line("titles", 1);
  // A disc needs at least one title, as ReadDiscInfo demands too.
  const auto titles = titlesLine ? ParseInt((*titlesLine)[0], 1, kMaxTitles) : std::nullopt;
  if (!titles) return std::nullopt;
  for (int t = 0; t < *titles; ++t) {
    auto title = ParseTitle(reader, *titleSets);
    if (!title) return std::nullopt;
    disc.titles.push_back(std::move(*title));
  }

  // After "end" and its '\n' nothing may follow.
  if (!reader.Exact(kEnd) || !reader.AtEnd()) return std::nullopt;
  return disc;
}

}  // namespace vvz
