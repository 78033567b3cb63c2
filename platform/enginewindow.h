#pragma once
// The X window that the engine draws into and hears mouse clicks from.
//
// On X11 only one client may take the button presses of a window, and Qt
// takes them on every native window of its own, so an engine drawing into
// the host widget's window never hears a click (the buttons of a disc menu
// stay dead). The engine gets a plain child window of the host instead, one
// that Qt knows nothing about and selects nothing on. It covers only the
// part of the host that can be seen, so the engine draws no rows that the
// window cuts off or the title strip hides.
//
// The engine then has every press on the picture, and a double-click there
// would be lost to the program. The window watches the server's raw button
// presses (which reach every client that asks, whoever takes the press) and
// hands a left double-click on the engine's window to the host widget as a
// Qt double-click.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace vvz {

// The engine's window inside the host, made on first use; 0 where there is
// no X11 display.
std::uint32_t EngineWindow(QWidget* host);

// Paints the engine's window and every window the engine made inside it
// black. Once a title has ended the engine draws no more and leaves its last
// picture there; a window moved across it would uncover black in pieces.
void ClearEngineWindow(QWidget* host);

// The part of a host (its own pixels) that can be seen: the host lies at
// `host` in a parent of size `parent`, and every rectangle of `above` (the
// parent's pixels) lies over it. Only one that spans the seen part's whole
// width and reaches over its top or bottom edge cuts it, as the title strip
// does; anything else is drawn under.
QRect SeenPart(const QRect& host, const QSize& parent, const std::vector<QRect>& above);

// Where the engine's window lies in a host of that size (host pixels) when
// `seen` is what can be seen of it and the picture has that shape (width
// over height; 0 when not known): the seen part widened to be centred on the
// host's centre, and never lower than the picture fitted into the host. The
// engine centres its picture in its window, so the picture gets the place
// and size it would have in the whole host. Of a picture of unknown shape the
// whole height is kept.
QRect EngineSurface(const QSize& host, const QRect& seen, double pictureShape);

// A press of the left button, by the X server's clock (milliseconds, which
// wraps around) and where the pointer was on the screen.
struct EnginePress {
  std::uint32_t time = 0;
  QPoint global;
};

// Whether `second` makes a double-click with `first`: soon enough after it,
// within `intervalMs`, and near enough, within `distance` pixels either way.
bool MakesDoubleClick(const EnginePress& first, const EnginePress& second, int intervalMs, int distance);

// Whether a modal window keeps input from the widget's window, as Qt keeps
// its own mouse events from it: an application-modal window blocks every
// other window, a window-modal one the windows it stands over. The raw
// presses on the engine's window ask this before they make a double-click.
bool BlockedByModalWindow(const QWidget* widget);

// Lets the host have one double-click per press. Until the engine takes the
// presses on its window (its video output opens with the first picture),
// they go on to the host, and Qt reports the double-click that the raw
// presses report too; both carry the server's time of the second press.
class OneDoubleClickPerPress final : public QObject {
 public:
  explicit OneDoubleClickPerPress(QWidget* host);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<quint64> last_;
};

}  // namespace vvz
