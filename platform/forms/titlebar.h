#pragma once
// The buttons a dialog's title bar offers.
//
// Window managers choose the buttons by the window's type rather than by the
// function and decoration hints: openbox offers minimise and maximise on
// every dialog and utility window and takes them away only from toolbars and
// menus, and it offers close on every window with a title bar. A dialog that
// is to offer no more than close is therefore announced as a toolbar window
// (which keeps its title bar and its close button). Where a window manager
// minimises such a window all the same, it comes back at once: a window
// without a taskbar entry could never be found again.

class QWidget;

namespace vvz {

// The title bar of this top-level window offers neither minimise nor
// maximise, from its first show on.
void OfferNoMinimiseOrMaximise(QWidget* window);

// The toolkit announces a window's type anew whenever its native window takes
// new flags: whoever hands flags to a shown window calls this afterwards.
void KeepTitleBarButtons(QWidget* window);

}  // namespace vvz
