#pragma once
// The start of a disc as the player's video engine will play it.

#include <QByteArray>

namespace vvz {

// Runs the disc's navigation with libdvdnav, which libvlc's DVD module uses
// in the program's own process, from the disc's first-play program to the
// first picture data of a title, for at most a bounded number of blocks. A
// disc on which libdvdnav crashes or hangs there does so here, in the
// helper, before libvlc is given it. Whether the walk ends well is not
// asked: libvlc has other ways to play a disc that libdvdnav refuses. Each
// block read is reported as one '.' on stderr: progress on a slow medium.
void WalkDiscStart(const QByteArray& source);

}  // namespace vvz
