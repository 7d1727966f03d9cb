#include "window_placement.h"

#include <QEvent>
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

namespace {

// Watches the window's moves and resizes, which the window manager's framing brings, until
// the frame is there.
class FrameWatch : public QObject {
 public:
  FrameWatch(QWidget& window, std::function<void()> place)
      : QObject(&window), window_(window), place_(std::move(place)) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (watched == &window_ && (type == QEvent::Move || type == QEvent::Resize) &&
        window_.frameGeometry().size() != window_.size()) {
      window_.removeEventFilter(this);
      place_();
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& window_;
  std::function<void()> place_;
};

}  // namespace

void PlaceAgainWhenFramed(QWidget& window, std::function<void()> place) {
  new FrameWatch(window, std::move(place));
}

}  // namespace quellin
