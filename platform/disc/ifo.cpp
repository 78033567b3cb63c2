#include "platform/disc/ifo.h"

#include <sys/stat.h>

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <algorithm>
#include <cstdarg>
#include <memory>

#include "platform/pathbytes.h"

namespace vvz {

namespace {

struct DvdCloser {
  void operator()(dvd_reader_t* dvd) const { DVDClose(dvd); }
};
struct IfoCloser {
  void operator()(ifo_handle_t* ifo) const { ifoClose(ifo); }
};
using Dvd = std::unique_ptr<dvd_reader_t, DvdCloser>;
using Ifo = std::unique_ptr<ifo_handle_t, IfoCloser>;

// libdvdread reports every file it misses on stderr; an empty drive or a
// plain folder is an ordinary case here and answered by the result.
void Quiet(void*, dvd_logger_level_t, const char*, va_list) {}

int FromBcd(std::uint8_t bcd) { return (bcd >> 4) * 10 + (bcd & 0x0f); }

// DVD time: BCD fields; the two high bits of the frame byte give the rate.
double FramesPerSecondOf(const dvd_time_t& time) { return (time.frame_u >> 6) == 3 ? 30.0 : 25.0; }

std::int64_t FramesOf(const dvd_time_t& time) {
  const auto fps = static_cast<std::int64_t>(FramesPerSecondOf(time));
  const std::int64_t seconds = FromBcd(time.hour) * 3600LL + FromBcd(time.minute) * 60LL + FromBcd(time.second);
  return seconds * fps + FromBcd(time.frame_u & 0x3f);
}

TimeCode TimeCodeOfFrames(std::int64_t frames, int fps) {
  TimeCode code;
  const std::int64_t seconds = frames / fps;
  code.hours = static_cast<int>(seconds / 3600);
  code.minutes = static_cast<int>(seconds / 60 % 60);
  code.seconds = static_cast<int>(seconds % 60);
  code.frames = static_cast<int>(frames % fps);
  return code;
}

// Two letters, high byte first; anything else means no language is given.
QString LanguageOf(std::uint16_t code) {
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const char text[] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xff)};
  if (!letter(text[0]) || !letter(text[1])) return {};
  return QString::fromLatin1(text, 2).toLower();
}

int AudioStreamId(const audio_attr_t& attr, int physical) {
  switch (attr.audio_format) {
    case 0: return 0xbd80 + physical;  // AC-3
    case 2:
    case 3: return 0xc0 + physical;    // MPEG-1 / MPEG-2 audio
    case 4: return 0xbda0 + physical;  // LPCM
    case 6: return 0xbd88 + physical;  // DTS
    default: return 0xbd80 + physical;
  }
}

std::vector<DiscStream> AudioStreams(const vtsi_mat_t& vts, const pgc_t& pgc) {
  std::vector<DiscStream> streams;
  const int count = std::min<int>(vts.nr_of_vts_audio_streams, 8);
  for (int i = 0; i < count; ++i) {
    const std::uint16_t control = pgc.audio_control[i];
    const int physical = (control & 0x8000) ? (control >> 8) & 0x07 : i;
    const audio_attr_t& attr = vts.vts_audio_attr[i];
    streams.push_back({attr.lang_type == 1 ? LanguageOf(attr.lang_code) : QString(), AudioStreamId(attr, physical)});
  }
  return streams;
}

// A subpicture stream exists in up to four shapes; a player shows the one
// that fits the picture: the 4:3 one, or on a 16:9 title the wide one.
std::vector<DiscStream> SubpictureStreams(const vtsi_mat_t& vts, const pgc_t& pgc, bool wide) {
  std::vector<DiscStream> streams;
  const int count = std::min<int>(vts.nr_of_vts_subp_streams, 32);
  for (int i = 0; i < count; ++i) {
    const std::uint32_t control = pgc.subp_control[i];
    int physical = i;
    if (control & 0x80000000u) physical = static_cast<int>((control >> (wide ? 16 : 24)) & 0x1f);
    const subp_attr_t& attr = vts.vts_subp_attr[i];
    streams.push_back({attr.type == 1 ? LanguageOf(attr.lang_code) : QString(), 0xbd20 + physical});
  }
  return streams;
}

// A menu's entry program chain that shows nothing and only links to the
// entry of another menu is that other menu under a second name (dvdauthor,
// for one, adds such a chapter menu that leads to the root menu). Calling it
// would jump elsewhere, so it does not count as a menu of its own.
bool IsAliasOfAnotherMenu(const pgcit_t& pgcit, int index) {
  const pgc_t* pgc = pgcit.pgci_srp[index].pgc;
  if (!pgc || pgc->nr_of_cells > 0 || !pgc->command_tbl || pgc->command_tbl->nr_of_pre != 1) return false;
  const std::uint8_t* command = pgc->command_tbl->pre_cmds[0].bytes;
  const bool linkPgcn = command[0] == 0x20 && (command[1] & 0x0f) == 0x04;
  const int target = ((command[6] << 8) | command[7]) & 0x7fff;
  if (!linkPgcn || target < 1 || target > pgcit.nr_of_pgci_srp || target == index + 1) return false;
  const std::uint8_t own = pgcit.pgci_srp[index].entry_id;
  const std::uint8_t other = pgcit.pgci_srp[target - 1].entry_id;
  return (other & 0x80) && (other & 0x0f) != (own & 0x0f);
}

std::array<bool, 8> MenusOf(const ifo_handle_t& ifo) {
  std::array<bool, 8> menus{};
  if (!ifo.pgci_ut) return menus;
  for (int lu = 0; lu < ifo.pgci_ut->nr_of_lus; ++lu) {
    const pgcit_t* pgcit = ifo.pgci_ut->lu[lu].pgcit;
    if (!pgcit) continue;
    for (int i = 0; i < pgcit->nr_of_pgci_srp; ++i) {
      const std::uint8_t entry = pgcit->pgci_srp[i].entry_id;  // bit 7: an entry; low bits: the menu
      if ((entry & 0x80) && (entry & 0x0f) < 8 && !IsAliasOfAnotherMenu(*pgcit, i)) menus[entry & 0x0f] = true;
    }
  }
  return menus;
}

std::optional<DiscTitle> ReadTitle(const title_info_t& info, const ifo_handle_t& vts) {
  const int ttn = info.vts_ttn;
  if (!vts.vtsi_mat || !vts.vts_ptt_srpt || !vts.vts_pgcit) return std::nullopt;
  if (ttn < 1 || ttn > vts.vts_ptt_srpt->nr_of_srpts) return std::nullopt;
  const ttu_t& parts = vts.vts_ptt_srpt->title[ttn - 1];
  if (parts.nr_of_ptts < 1) return std::nullopt;

  // A title is one program chain, or several played one after another.
  std::vector<const pgc_t*> chains;
  int lastPgcn = 0;
  for (int i = 0; i < parts.nr_of_ptts; ++i) {
    const int pgcn = parts.ptt[i].pgcn;
    if (pgcn == lastPgcn) continue;
    if (pgcn < 1 || pgcn > vts.vts_pgcit->nr_of_pgci_srp || !vts.vts_pgcit->pgci_srp[pgcn - 1].pgc) return std::nullopt;
    chains.push_back(vts.vts_pgcit->pgci_srp[pgcn - 1].pgc);
    lastPgcn = pgcn;
  }

  DiscTitle title;
  title.titleSet = info.title_set_nr;
  title.chapters = info.nr_of_ptts;
  title.framesPerSecond = FramesPerSecondOf(chains.front()->playback_time);
  std::int64_t frames = 0;
  for (const pgc_t* pgc : chains) frames += FramesOf(pgc->playback_time);
  title.length = TimeCodeOfFrames(frames, static_cast<int>(title.framesPerSecond));
  title.wide = vts.vtsi_mat->vts_video_attr.display_aspect_ratio == 3;
  title.audio = AudioStreams(*vts.vtsi_mat, *chains.front());
  title.subpictures = SubpictureStreams(*vts.vtsi_mat, *chains.front(), title.wide);
  return title;
}

}  // namespace

const DiscTitle* DiscInfo::Title(int title) const {
  if (title < 1 || title > static_cast<int>(titles.size())) return nullptr;
  return &titles[title - 1];
}

bool DiscInfo::HasMenu(int titleSet, int menu) const {
  if (titleSet < 0 || titleSet >= static_cast<int>(menusOfTitleSet.size()) || menu < 0 || menu >= 8) return false;
  return menusOfTitleSet[titleSet][menu];
}

std::optional<DiscInfo> ReadDiscInfo(const QString& source) {
  const QByteArray path = PathBytes(source);
  struct stat status {};
  if (source.isEmpty() || ::stat(path.constData(), &status) != 0) return std::nullopt;
  static const dvd_logger_cb quiet = {Quiet};
  Dvd dvd(DVDOpen2(nullptr, &quiet, path.constData()));
  if (!dvd) return std::nullopt;
  Ifo vmg(ifoOpen(dvd.get(), 0));
  if (!vmg || !vmg->tt_srpt || !vmg->vmgi_mat) return std::nullopt;

  DiscInfo disc;
  unsigned char digest[16];
  if (DVDDiscID(dvd.get(), digest) != 0) return std::nullopt;
  quint64 id = 0;
  for (int i = 0; i < 8; ++i) id = id << 8 | digest[i];
  disc.uniqueId = QString::number(id);

  const int titleSets = vmg->vmgi_mat->vmg_nr_of_title_sets;
  std::vector<Ifo> sets(titleSets + 1);
  disc.menusOfTitleSet.resize(titleSets + 1);
  disc.menusOfTitleSet[0] = MenusOf(*vmg);
  for (int vts = 1; vts <= titleSets; ++vts) {
    sets[vts].reset(ifoOpen(dvd.get(), vts));
    if (sets[vts]) disc.menusOfTitleSet[vts] = MenusOf(*sets[vts]);
  }

  for (int t = 0; t < vmg->tt_srpt->nr_of_srpts; ++t) {
    const title_info_t& info = vmg->tt_srpt->title[t];
    if (info.title_set_nr < 1 || info.title_set_nr > titleSets || !sets[info.title_set_nr]) return std::nullopt;
    auto title = ReadTitle(info, *sets[info.title_set_nr]);
    if (!title) return std::nullopt;
    disc.titles.push_back(std::move(*title));
  }
  if (disc.titles.empty()) return std::nullopt;
  return disc;
}

}  // namespace vvz
