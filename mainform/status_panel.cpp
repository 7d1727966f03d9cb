#include "status_panel.h"

#include <QPainter>

namespace quellin {

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
}

void StatusPanel::ShowCaption(const QString& caption) {
  caption_ = caption;
  repaint();
}

void StatusPanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(contentsRect(), Qt::AlignCenter, caption_);
}

}  // namespace quellin
