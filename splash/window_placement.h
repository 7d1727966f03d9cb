// Where the program's windows go on the screen.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace quellin {

// The frame of a window of outer size outer: centred in the screen's available area, and shrunk
// to that area where the screen is smaller, so that its caption and menu bar stay on the screen.
QRect PlacedFrame(QSize outer, const QRect& available);

// The client size that gives window the outer size outer, with the frame it has now.
QSize ClientSizeFor(const QWidget& window, QSize outer);

}  // namespace quellin
