#pragma once
// What a DVD-Video disc says about itself in its IFO files, read once per
// disc with libdvdread. The player takes from here what libvlc reports badly
// or not at all: stream counts and languages, the way from a logical stream
// number to the stream that is really in the VOBs, chapter counts, exact
// title lengths, frame rate, picture shape, which menus exist, and the disc's
// identity.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/timecode.h"

namespace vvz {

// A stream as a title offers it under a logical number (its index).
struct DiscStream {
  QString languageCode;  // ISO 639-1 as on the disc ("de"); empty when unknown
  // The MPEG program-stream id the stream travels under in the VOBs:
  // 0xbd00 + substream for private stream 1 (AC-3 0x80.., DTS 0x88..,
  // LPCM 0xa0.., subpictures 0x20..), 0xc0.. for MPEG audio. libvlc uses
  // these ids as its track ids.
  int streamId = 0;
};

struct DiscTitle {
  int titleSet = 0;  // the VTS that holds the title
  int chapters = 0;
  TimeCode length;   // exact, frames counted at framesPerSecond
  double framesPerSecond = 25.0;
  bool wide = false;  // 16:9, else 4:3
  std::vector<DiscStream> audio;
  std::vector<DiscStream> subpictures;
};

struct DiscInfo {
  // The first 8 bytes of libdvdread's digest of the IFO files, as an
  // unsigned decimal number: the same for the same disc in any drive.
  QString uniqueId;
  std::vector<DiscTitle> titles;  // titles[0] is title 1
  // menusOfTitleSet[vts][menu]: the title set's menus (vts from 1; index 0 is
  // the VMG) by menu number (3 root, 4 subpicture, 5 audio, 6 angle, 7 chapter).
  std::vector<std::array<bool, 8>> menusOfTitleSet;

  const DiscTitle* Title(int title) const;  // from 1; null when there is none
  bool HasMenu(int titleSet, int menu) const;
};

// Reads a device, an ISO image or a folder holding VIDEO_TS. Nothing when it
// is not a readable DVD-Video (no disc in the drive, a missing path, ...).
// libdvdread crashes or hangs on some damaged discs: the program calls this
// only in its helper process (discinforeader.h), never in its own.
std::optional<DiscInfo> ReadDiscInfo(const QString& source);

}  // namespace vvz
