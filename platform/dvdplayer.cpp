#include "platform/dvdplayer.h"

#include "platform/twips.h"

#include <algorithm>

namespace vvz {

void DvdPlayer::AttachHost(QWidget* host) {
  host_ = host;
  HostChanged(host);
}

std::optional<bool> DvdPlayer::Visible() const {
  if (!host_) return std::nullopt;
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
