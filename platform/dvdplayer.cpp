/*
 * Queues the component's events onto the event loop and runs the container properties on the host
 * widget, converting between twips and pixels. Each raised event counts as pending from the moment
 * it is queued until just before its signal is emitted. Every container getter and setter fails
 * while there is no host.
 */
#include "platform/dvdplayer.h"

#include "platform/twips.h"

#include <algorithm>

namespace vvz {

template <typename Emit>
void DvdPlayer::Queue(Emit emitEvent) {
  // The count goes up before the event is posted, so EventsPending never misses an event that is
  // already on its way.
  pending_.ref();
  QMetaObject::invokeMethod(
      this,
      [this, emitEvent] {
        // Lowered before the emit, so slots running on this signal no longer count their own event
        // as pending.
        pending_.deref();
        emitEvent();
      },
      Qt::QueuedConnection);
}

void DvdPlayer::RaiseDVDNotify(long eventCode, const QVariant& param1, const QVariant& param2) {
  Queue([this, eventCode, param1, param2] { emit DVDNotify(eventCode, param1, param2); });
}

void DvdPlayer::RaisePauseOn(bool enabled) {
  Queue([this, enabled] { emit PauseOn(enabled); });
}

void DvdPlayer::RaiseStopped(bool enabled) {
  Queue([this, enabled] { emit Stopped(enabled); });
}

void DvdPlayer::AttachHost(QWidget* host) {
  host_ = host;
  HostChanged(host);
}

std::optional<bool> DvdPlayer::Visible() const {
  if (!host_) return std::nullopt;
  // isHidden is true only for a widget hidden outright; a shown host inside a hidden parent still
  // reports visible.
  return !host_->isHidden();
}

bool DvdPlayer::SetVisible(bool visible) {
  if (!host_) return false;
  host_->setVisible(visible);
  return true;
}

std::optional<double> DvdPlayer::Top() const {
  if (!host_) return std::nullopt;
  return ToTwips(host_->y());
}

bool DvdPlayer::SetTop(double twips) {
  if (!host_) return false;
  host_->move(host_->x(), ToPixels(twips));
  return true;
}

std::optional<double> DvdPlayer::Width() const {
  if (!host_) return std::nullopt;
  return ToTwips(host_->width());
}

bool DvdPlayer::SetWidth(double twips) {
  if (!host_) return false;
  // A negative twips value would give a negative size, so it is clamped to 0.
  host_->resize(std::max(0, ToPixels(twips)), host_->height());
  return true;
}

std::optional<double> DvdPlayer::Height() const {
  if (!host_) return std::nullopt;
  return ToTwips(host_->height());
}

bool DvdPlayer::SetHeight(double twips) {
  if (!host_) return false;
  host_->resize(host_->width(), std::max(0, ToPixels(twips)));
  return true;
}

}  // namespace vvz
