#pragma once
// What the program's dialogs share: the dialog window itself, option buttons
// and the choice of a list box's entry by its text.

#include <QColor>
#include <QString>

class QListWidget;
class QRadioButton;
class QWidget;

namespace vvz {

class FormWindow;

inline const QColor kDialogGrey(192, 192, 192);

// A dialog window: fixed client area (twips), no taskbar entry, centred on
// the screen, with or without a close box.
void SetUpDialog(FormWindow* window, const QString& caption, double clientWidth, double clientHeight,
                 bool closeBox);

QRadioButton* OptionButton(QWidget* frame, const QString& caption, double left, double top, double width,
                           double height);
// The text of the list's selected entry; empty when none is selected.
QString SelectedText(const QListWidget* list);
// Selects the first entry with exactly this text; false when there is none.
bool SelectEntry(QListWidget* list, const QString& text);

}  // namespace vvz
