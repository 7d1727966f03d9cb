// Where the program's windows go on the screen.
#pragma once

#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

namespace quellin {

// The frame of a window of outer size outer: centred in the screen's available area, and shrunk
// to that area where the screen is smaller, so that its caption and menu bar stay on the screen.
QRect PlacedFrame(QSize outer, const QRect& available);

// The client size that gives window the outer size outer, with the frame it has now.
QSize ClientSizeFor(const QWidget& window, QSize outer);

// Calls place once, as soon as window has a frame. A window manager frames a window only
// after it was first shown, so a window placed before that would stand out of the screen by
// the frame's height, its bottom edge (and scroll bar) off screen.
void PlaceAgainWhenFramed(QWidget& window, std::function<void()> place);

}  // namespace quellin
