// vevizevi-discinfo SOURCE
//
// Reads the structure of the disc at SOURCE (a drive, an ISO image or a folder
// holding VIDEO_TS; as platform/pathbytes.h writes a path into an argument,
// so that any bytes pass) and writes it to stdout as text (platform/disc/discinfotext.h), then
// ends with 0. Without a readable disc it writes nothing and ends with 1.
//
// The program runs it once per disc it opens (discinforeader.h): libdvdread
// reads the disc here, where a damaged disc that crashes or hangs it ends
// this process only. Then libdvdnav plays the disc's start here as libvlc
// will in the program (discstart.h).

#include <QFile>
#include <cstdio>

#include "helpers/discinfo/discstart.h"
#include "platform/disc/discinfotext.h"
#include "platform/disc/ifo.h"
#include "platform/pathbytes.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vevizevi-discinfo SOURCE\n");
    return 2;
  }
  const QString source = vvz::PathFromArgument(argv[1]);
  const auto disc = vvz::ReadDiscInfo(source);
  if (!disc) return 1;
  vvz::WalkDiscStart(vvz::PathBytes(source));
  const QByteArray text = vvz::DiscInfoText(*disc);
  const bool written = std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout) ==
                       static_cast<size_t>(text.size());
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}
