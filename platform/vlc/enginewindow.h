#pragma once
// The X window that the engine draws into and hears mouse clicks from.
//
// On X11 only one client may take the button presses of a window, and Qt
// takes them on every native window of its own, so an engine drawing into
// the host widget's window never hears a click (the buttons of a disc menu
// stay dead). The engine gets a plain child window of the host instead, one
// that Qt knows nothing about and selects nothing on; it keeps the host's
// size.
//
// The engine then has every press on the picture, and a double-click there
// would be lost to the program. The window watches the server's raw button
// presses (which reach every client that asks, whoever takes the press) and
// hands a left double-click on the engine's window to the host widget as a
// Qt double-click.

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <optional>

class QWidget;

namespace vvz {

// The engine's window inside the host, made on first use; 0 where there is
// no X11 display.
std::uint32_t EngineWindow(QWidget* host);

// Paints the engine's window and every window the engine made inside it
// black. Once a title has ended the engine draws no more and leaves its last
// picture there; a window moved across it would uncover black in pieces.
void ClearEngineWindow(QWidget* host);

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
