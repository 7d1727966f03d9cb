#include "window_placement.h"

#include <QWidget>

namespace quellin {

QRect PlacedFrame(QSize outer, const QRect& available) {
  QRect frame(QPoint(), outer.boundedTo(available.size()));
  frame.moveCenter(available.center());
  return frame;
}

QSize ClientSizeFor(const QWidget& window, QSize outer) {
  return outer - (window.frameGeometry().size() - window.size());
}

}  // namespace quellin
