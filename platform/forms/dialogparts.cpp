/*
 * Builds the program's dialog pieces on Qt widgets. SetUpDialog sets a window's flags, caption,
 * icon and font, fixes its client size (converted from twips) and centres it. Caption,
 * OptionButton and TextBox create controls placed in twips and forward Qt signals to their handler
 * members. SelectedText and SelectEntry read and set a list's current entry by its text.
 */
#include "platform/forms/dialogparts.h"

#include <QApplication>
#include <QKeyEvent>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/titlebar.h"
#include "platform/twips.h"

namespace vvz {

void SetUpDialog(FormWindow* window, const QString& caption, double clientWidth, double clientHeight, bool closeBox) {
  // Tool keeps the window off the taskbar, and CustomizeWindowHint with only the title hint leaves
  // out the minimise and maximise buttons.
  Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
  if (closeBox) flags |= Qt::WindowCloseButtonHint;
  window->setWindowFlags(flags);
  window->setWindowTitle(caption);
  window->setWindowIcon(QApplication::windowIcon());
  window->setFont(ClassicFont(QStringLiteral("MS Sans Serif"), 8));
  // The size is fixed before centring, because CentreOnScreen places the window from its size.
  window->setFixedSize(ToPixels(clientWidth), ToPixels(clientHeight));
  OfferNoMinimiseOrMaximise(window);
  CentreOnScreen(window);
}

Label* Caption(QWidget* parent, double left, double top, double width, double height, const QString& text) {
  auto* label = new Label(parent, left, top, width, height, text);
  label->SetAutoSize(true);
  return label;
}

OptionButton::OptionButton(QWidget* frame, const QString& caption, double left, double top, double width, double height)
    : QRadioButton(caption, frame) {
  PlaceTwips(this, left, top, width, height);
  // toggled fires for both gaining and losing the choice; only gaining runs onClick.
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    if (on && onClick) onClick();
  });
}

TextBox::TextBox(QWidget* parent, double left, double top, double width, double height) : QLineEdit(parent) {
  PlaceTwips(this, left, top, width, height);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (onChange) onChange();
  });
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  // Keys with no text, such as the arrows, are skipped; the handler gets the first UTF-16 unit of
  // the key's text.
  if (onKeyPress && !event->text().isEmpty() && event->key() != Qt::Key_Delete) {
    int keyAscii = event->text().front().unicode();
    onKeyPress(keyAscii);
  }
  QLineEdit::keyPressEvent(event);
}

QString SelectedText(const QListWidget* list) {
  // The current entry: a click makes an entry current before it selects it,
  // and the click handler runs at that moment.
  const QListWidgetItem* item = list ? list->currentItem() : nullptr;
  return item ? item->text() : QString();
}

bool SelectEntry(QListWidget* list, const QString& text) {
  // The first match wins; with no match, the current row stays as it was.
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->text() == text) {
      list->setCurrentRow(row);
      return true;
    }
  }
  return false;
}

}  // namespace vvz
