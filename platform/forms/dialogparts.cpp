#include "platform/forms/dialogparts.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/twips.h"

namespace vvz {

void SetUpDialog(FormWindow* window, const QString& caption, double clientWidth, double clientHeight, bool closeBox) {
  Qt::WindowFlags flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
  if (closeBox) flags |= Qt::WindowCloseButtonHint;
  window->setWindowFlags(flags);
  window->setWindowTitle(caption);
  window->setWindowIcon(QApplication::windowIcon());
  window->setFont(ClassicFont(QStringLiteral("MS Sans Serif"), 8));
  window->setFixedSize(ToPixels(clientWidth), ToPixels(clientHeight));
  CentreOnScreen(window);
}

Label* Caption(QWidget* parent, double left, double top, double width, double height, const QString& text) {
  auto* label = new Label(parent, left, top, width, height, text);
  label->SetAutoSize(true);
  return label;
}

QGroupBox* Frame(QWidget* parent, const QString& caption, double left, double top, double width, double height) {
  auto* frame = new QGroupBox(caption, parent);
  PlaceTwips(frame, left, top, width, height);
  return frame;
}

OptionButton::OptionButton(QWidget* frame, const QString& caption, double left, double top, double width, double height)
    : QRadioButton(caption, frame) {
  PlaceTwips(this, left, top, width, height);
  connect(this, &QRadioButton::toggled, this, [this](bool on) {
    if (on && onClick) onClick();
  });
}

ListBox::ListBox(QWidget* parent, double left, double top, double width, double height) : QListWidget(parent) {
  PlaceTwips(this, left, top, width, height);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && onClick) onClick();
  });
}

// The entry changes only by a click, a key or code: the view's habit of making
// the first entry current when it gains focus would run the click handler
// without any choice by the user.
void ListBox::focusInEvent(QFocusEvent* event) {
  if (currentRow() >= 0) {
    QListWidget::focusInEvent(event);
  } else {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
  }
}

TextBox::TextBox(QWidget* parent, double left, double top, double width, double height) : QLineEdit(parent) {
  PlaceTwips(this, left, top, width, height);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (onChange) onChange();
  });
}

void TextBox::keyPressEvent(QKeyEvent* event) {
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
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->text() == text) {
      list->setCurrentRow(row);
      return true;
    }
  }
  return false;
}

}  // namespace vvz
