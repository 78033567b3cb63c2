/*
 * Builds the pieces the dialogs share, each call standing alone with no shared state: SetUpDialog
 * turns a FormWindow into a fixed-size tool window from a client size given in twips, OptionButton
 * places a radio button on a frame in twips, and SelectedText and SelectEntry read and set a
 * list's current entry by its text.
 */
#include "core/dialogparts.h"

#include <QListWidget>
#include <QRadioButton>

#include "core/pictures.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/twips.h"

namespace vvz {

void SetUpDialog(FormWindow* window, const QString& caption, double clientWidth, double clientHeight,
                 bool closeBox) {
  // CustomizeWindowHint makes only the listed title-bar hints apply, so there are no minimise or
  // maximise buttons; the close button is added only when closeBox is set.
  Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint;
  if (closeBox) flags |= Qt::WindowCloseButtonHint;
  window->setWindowFlags(flags);
  window->setWindowTitle(caption);
  window->setWindowIcon(QIcon(pictures::Load(pictures::kIcon)));
  window->setFont(ClassicFont(QStringLiteral("MS Sans Serif"), 8));
  // Both twips sizes become pixels, and the size is fixed before centring so the window is centred
  // at its final size.
  window->setFixedSize(ToPixels(clientWidth), ToPixels(clientHeight));
  CentreOnScreen(window);
}

QRadioButton* OptionButton(QWidget* frame, const QString& caption, double left, double top, double width,
                           double height) {
  auto* button = new QRadioButton(caption, frame);
  PlaceTwips(button, left, top, width, height);
  return button;
}

QString SelectedText(const QListWidget* list) {
  // The current entry: a click makes an entry current before it selects it,
  // and the click handler runs at that moment.
  const QListWidgetItem* item = list ? list->currentItem() : nullptr;
  return item ? item->text() : QString();
}

bool SelectEntry(QListWidget* list, const QString& text) {
  // Compares whole texts exactly, case included, and stops at the first match; unlike
  // SelectedText, the list must not be null.
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->text() == text) {
      list->setCurrentRow(row);
      return true;
    }
  }
  return false;
}

}  // namespace vvz
