#include "core/pictures.h"

#include <QImage>

namespace vvz::pictures {

QPixmap Load(const QString& name) {
  // Through QImage, so no two loads share a pixmap: the panel tells its
  // built-in look by the identity of the picture object.
  return QPixmap::fromImage(QImage(name));
}

QCursor HandCursor() { return QCursor(Load(kHandCursor), 6, 0); }

}  // namespace vvz::pictures
