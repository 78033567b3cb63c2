#include "platform/forms/controls.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QPainter>
#include <cmath>

#include "platform/forms/form.h"
#include "platform/forms/showntext.h"
#include "platform/twips.h"

namespace vvz {

// ---- MouseSource ----

void MouseSource::Press(QWidget* self, QMouseEvent* event) {
  pressed_ = true;
  doubleClicked_ = false;
  if (onMouseDown) onMouseDown(MouseArgsOf(self, event, false));
}

void MouseSource::Move(QWidget* self, QMouseEvent* event) {
  if (onMouseMove) onMouseMove(MouseArgsOf(self, event, true));
}

void MouseSource::Release(QWidget* self, QMouseEvent* event) {
  const bool click = pressed_ && !doubleClicked_ && self->rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click && onClick) onClick();
}

void MouseSource::DoubleClick(QWidget*, QMouseEvent*) {
  doubleClicked_ = true;
  if (onDblClick) onDblClick();
}

// ---- Image ----

Image::Image(QWidget* parent, double left, double top, double width, double height) : QWidget(parent) {
  PlaceTwips(this, left, top, width, height);
  setAttribute(Qt::WA_NoSystemBackground);
}

void Image::SetPicture(const QPixmap& picture) {
  // The picture it already shows (the video window's format detection hands
  // it over at every tick): nothing to redraw.
  if (!picture.isNull() && picture.cacheKey() == picture_.cacheKey() && (stretch_ || size() == picture.size())) {
    return;
  }
  picture_ = picture;
  if (!stretch_ && !picture.isNull()) resize(picture.size());
  update();
}

void Image::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter painter(this);
  if (stretch_) {
    painter.drawPixmap(rect(), picture_);
  } else {
    painter.drawPixmap(0, 0, picture_);
  }
}

// ---- PictureBox ----

PictureBox::PictureBox(QWidget* parent, double left, double top, double width, double height)
    : QWidget(parent), scaleWidth_(width) {
  PlaceTwips(this, left, top, width, height);
  canvas_ = QImage(size(), QImage::Format_RGB32);
  canvas_.fill(backColor_);
}

void PictureBox::SetPicture(const QPixmap& picture) {
  // The status loop hands most boxes the picture they already show, ten
  // times a second: nothing to redraw while nothing was drawn over it.
  if (!drawnOver_ && !picture.isNull() && picture.cacheKey() == picture_.cacheKey() && canvas_.size() == size()) {
    return;
  }
  drawnOver_ = false;
  picture_ = picture;
  if (autoSize_ && !picture.isNull()) resize(picture.size());
  canvas_ = QImage(size(), QImage::Format_RGB32);
  canvas_.fill(backColor_);
  if (!picture.isNull()) {
    QPainter painter(&canvas_);
    painter.drawPixmap(0, 0, picture);
  }
  update();
}

void PictureBox::SetBackColor(const QColor& color) {
  backColor_ = color;
  if (picture_.isNull()) canvas_.fill(color);
  update();
}

bool PictureBox::SetScaleWidth(double units) {
  if (units == 0 || !std::isfinite(units)) return false;
  scaleWidth_ = units;
  return true;
}

void PictureBox::FillBox(double x1, double y1, double x2, double y2, const QColor& color) {
  const double perUnit = canvas_.width() / scaleWidth_;
  auto column = [&](double x) { return RoundToPixel(x * perUnit); };
  auto row = [](double y) { return ToPixels(y); };
  const int left = std::min(column(x1), column(x2));
  const int right = std::max(column(x1), column(x2));
  const int top = std::min(row(y1), row(y2));
  const int bottom = std::max(row(y1), row(y2));
  // Both corners belong to the box, as the toolkit draws it.
  QPainter painter(&canvas_);
  painter.fillRect(QRect(QPoint(left, top), QPoint(right, bottom)), color);
  drawnOver_ = true;
  update();
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, canvas_);
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (canvas_.size() == size()) return;
  QImage grown(size(), QImage::Format_RGB32);
  grown.fill(backColor_);
  QPainter painter(&grown);
  painter.drawImage(0, 0, canvas_);
  canvas_ = grown;
}

// ---- Label ----

Label::Label(QWidget* parent, double left, double top, double width, double height, const QString& caption)
    : QLabel(parent) {
  // Captions show stored and disc texts: plain, whatever they look like.
  setTextFormat(Qt::PlainText);
  setText(ShownText(caption));
  PlaceTwips(this, left, top, width, height);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::SetCaption(const QString& caption) {
  setText(ShownText(caption));
  if (autoSize_) adjustSize();
}

void Label::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  if (autoSize_) adjustSize();
}

void Label::SetForeColor(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, color);
  setPalette(palette);
}

void Label::SetBackColor(const QColor& color) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, color);
  setPalette(palette);
  setAutoFillBackground(true);
}

QFont ClassicFont(const QString& family, double points, bool bold) {
  // The classic Windows faces resolve to their metric-compatible twin.
  const bool classic = family == QLatin1String("Arial") || family == QLatin1String("MS Sans Serif");
  QFont font(classic ? QStringLiteral("Liberation Sans") : family);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

void Label::SetFontSpec(const QString& family, double points, bool bold) {
  setFont(ClassicFont(family, points, bold));
  if (autoSize_) adjustSize();
}

// ---- CommandButton ----

CommandButton::CommandButton(QWidget* parent, const QString& caption, double left, double top, double width,
                             double height)
    : QPushButton(caption, parent) {
  PlaceTwips(this, left, top, width, height);
  connect(this, &QPushButton::clicked, this, [this] {
    if (onClick) onClick();
  });
}

void CommandButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::ButtonText));
  const int shift = isDown() ? 1 : 0;
  painter.drawText(rect().adjusted(4 + shift, 2 + shift, -4 + shift, -2 + shift), Qt::AlignCenter | Qt::TextWordWrap,
                   text());
}

// ---- CheckBox ----

CheckBox::CheckBox(QWidget* parent, const QString& caption, double left, double top, double width, double height)
    : QCheckBox(caption, parent) {
  PlaceTwips(this, left, top, width, height);
  connect(this, &QCheckBox::toggled, this, [this] {
    if (onClick) onClick();
  });
}

void CheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  option.rect = indicator.translated(0, (height() - indicator.height()) / 2 - indicator.top());
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
  const int textLeft = option.rect.right() + 1 + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
  const QRect textArea(textLeft, 0, width() - textLeft, height());
  const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
  // Our fonts run wider than the classic ones: shrink the caption until it
  // fits the box instead of cutting it.
  QFont font = this->font();
  while (font.pointSizeF() > 6 && QFontMetrics(font).boundingRect(textArea, flags, caption).height() > height()) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
  }
  painter.setFont(font);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(textArea, flags, caption);
}

// ---- Frame ----

FrameParts FrameLayout(const QSize& size, const QSize& caption) {
  // The caption begins a little in from the left edge, with a small margin
  // of the frame's colour either side of the text.
  constexpr int kIndent = 8;
  constexpr int kMargin = 2;
  FrameParts parts;
  const int top = caption.height() / 2;
  parts.border = QRect(0, top, size.width(), std::max(0, size.height() - top));
  parts.captionAt = QPoint(kIndent, 0);
  if (caption.width() > 0 && size.width() > kIndent) {
    const int right = std::min(kIndent + caption.width() + kMargin, size.width() - kMargin);
    parts.captionGap = QRect(QPoint(kIndent - kMargin, 0), QPoint(right - 1, caption.height() - 1));
  }
  return parts;
}

Frame::Frame(QWidget* parent, const QString& caption, double left, double top, double width, double height)
    : QGroupBox(caption, parent) {
  PlaceTwips(this, left, top, width, height);
  // Opaque in its back colour, as the classic frame is.
  setAutoFillBackground(true);
}

FrameParts Frame::Parts() const {
  const QFontMetrics metrics(font());
  return FrameLayout(size(), {title().isEmpty() ? 0 : metrics.horizontalAdvance(title()), metrics.height()});
}

void Frame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QString caption = title();
  const FrameParts parts = Parts();
  // The etched border: a shadow line with a light line inside and below it.
  const QRect& b = parts.border;
  if (b.width() >= 2 && b.height() >= 2) {
    painter.setPen(Qt::white);
    painter.drawRect(b.x() + 1, b.y() + 1, b.width() - 2, b.height() - 2);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(b.x(), b.y(), b.width() - 2, b.height() - 2);
  }
  if (parts.captionGap.isEmpty()) return;
  painter.fillRect(parts.captionGap, palette().color(backgroundRole()));
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.setClipRect(parts.captionGap);
  // Plain text: no mnemonic, no markup.
  const QRect text(parts.captionAt, parts.captionGap.bottomRight());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}

// ---- ListBox ----

ListBox::ListBox(QWidget* parent, double left, double top, double width, double height) : QListWidget(parent) {
  PlaceTwips(this, left, top, width, height);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSortingEnabled(false);
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    // A cleared list reports -1: no entry, no click.
    if (row >= 0) Click();
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { HighlightCurrentOnly(); });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { HighlightCurrentOnly(); });
  // Entries that come or go while a button is held end what that press may
  // still do: the pointer now stands over an entry the user never chose.
  auto rebuilt = [this] {
    if (pressed_) rebuiltInPress_ = true;
  };
  connect(model(), &QAbstractItemModel::rowsInserted, this, rebuilt);
  connect(model(), &QAbstractItemModel::rowsRemoved, this, rebuilt);
  connect(model(), &QAbstractItemModel::modelReset, this, rebuilt);
}

// The view's model and selection model are its children, emptied and deleted
// by QWidget's destructor, after this object's own part is gone: their
// signals must no longer reach the handlers above.
ListBox::~ListBox() {
  disconnect(model(), nullptr, this, nullptr);
  disconnect(selectionModel(), nullptr, this, nullptr);
  disconnect(this, nullptr, this, nullptr);
}

void ListBox::Click() {
  ++clicks_;
  if (onClick) onClick();
}

void ListBox::HighlightCurrentOnly() {
  if (highlighting_) return;
  const QListWidgetItem* current = currentItem();
  const QList<QListWidgetItem*> selected = selectedItems();
  if (current ? selected.size() == 1 && selected.front() == current : selected.isEmpty()) return;
  highlighting_ = true;
  if (current) {
    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
  } else {
    clearSelection();
  }
  highlighting_ = false;
}

void ListBox::focusInEvent(QFocusEvent* event) {
  // The view's habit of making the first entry current when it gains focus
  // would run the click handler without any choice by the user.
  if (currentRow() >= 0) {
    QListWidget::focusInEvent(event);
  } else {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
  }
}

template <class Handle>
void ListBox::Press(QMouseEvent* event, Handle handle) {
  pressed_ = true;
  rebuiltInPress_ = false;
  const int before = clicks_;
  handle(event);
  // A press that chose another entry was reported by the change itself; a
  // press on the chosen entry is a click on it as well.
  if (clicks_ != before || rebuiltInPress_ || event->button() != Qt::LeftButton) return;
  const QListWidgetItem* entry = itemAt(event->position().toPoint());
  if (entry && entry == currentItem()) Click();
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  Press(event, [this](QMouseEvent* e) { QListWidget::mousePressEvent(e); });
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click arrives as this event alone. The
  // view passes it on as a press when it landed on another entry.
  Press(event, [this](QMouseEvent* e) { QListWidget::mouseDoubleClickEvent(e); });
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ && rebuiltInPress_) return;
  QListWidget::mouseMoveEvent(event);
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (event->buttons() == Qt::NoButton) {
    pressed_ = false;
    rebuiltInPress_ = false;
  }
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const {
  QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
  // A single-selection list always keeps an entry once one is chosen: Ctrl
  // with a click or the space bar chooses the entry like a plain click.
  if (index.isValid() && command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
    command = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  }
  return command;
}

// ---- Timer ----

Timer::Timer(QObject* parent, int intervalMs, bool enabled, std::function<void()> handler)
    : QObject(parent), handler_(std::move(handler)), interval_(intervalMs), enabled_(enabled) {
  connect(&timer_, &QTimer::timeout, this, &Timer::Tick);
  Restart();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled && resting_) Wake();
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Restart();
}

void Timer::Rest() {
  if (resting_) return;
  resting_ = true;
  timer_.stop();
}

void Timer::Wake() {
  if (!resting_) return;
  resting_ = false;
  Restart();
}

void Timer::Tick() {
  if (!enabled_ || ProgramEnding()) return;
  if (handler_) handler_();
}

namespace {
bool ticksByHand = false;
}  // namespace

void Timer::SetTickedByHand(bool byHand) { ticksByHand = byHand; }

void Timer::Restart() {
  timer_.stop();
  if (enabled_ && !resting_ && interval_ > 0 && !ticksByHand) timer_.start(std::max(interval_, kFrameMs));
}

}  // namespace vvz
