#pragma once
// A disc's structure (ifo.h) as text, the form in which the disc reader's
// helper process (discinforeader.h) hands it to the program:
//
//   vevizevi-discinfo 1
//   id 1234567890                     DiscInfo::uniqueId
//   titlesets 2                       title sets on the disc
//   menus 00000000                    one per title set from 0 (the VMG):
//   menus 00010100                      menu 0..7 there (1) or not (0)
//   menus 00000000
//   titles 2
//   title 1 4 00:00:40:00 25 1 3 1    title set, chapters, length, frames per
//   audio de 48512                      second, wide, audio and subpicture
//   ...                                 streams; then one line per stream:
//   subpicture de 48416                 language ("-" unknown), stream id
//   title 2 2 00:00:12:00 25 0 1 0
//   audio en 48512
//   end
//
// The program reads the text as outside input. There is one form for a disc:
// decimal numbers without leading zeros, single spaces, "\n" after every line,
// nothing after "end". Counts, numbers and stream ids keep within what a
// DVD-Video holds and what ReadDiscInfo gives; a text outside that is refused
// whole.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

#include "platform/disc/ifo.h"

namespace vvz {

// The longest text the program reads; a disc at every bound above fits.
inline constexpr qsizetype kMaxDiscInfoTextSize = 256 * 1024;

QByteArray DiscInfoText(const DiscInfo& disc);

// The disc in the text; nothing unless the text is exactly DiscInfoText of a
// disc within the bounds.
std::optional<DiscInfo> ParseDiscInfoText(QByteArrayView text);

}  // namespace vvz
