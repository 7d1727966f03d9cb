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
    if (watched == &window_ && (type == QEvent::Move || type == QEvent::Resize) && Framed()) {
      window_.removeEventFilter(this);
      place_();
      deleteLater();
    }
    return false;
  }

 private:
  // A window manager may first wrap the window in a frame of no size and size it later; only a
  // frame around the whole window tells its margins.
  bool Framed() const {
    const QRect frame = window_.frameGeometry();
    return frame.size() != window_.size() && frame.contains(window_.geometry());
  }

  QWidget& window_;
  std::function<void()> place_;
};

}  // namespace

void PlaceAgainWhenFramed(QWidget& window, std::function<void()> place) {
  new FrameWatch(window, std::move(place));
}

}  // namespace quellin
