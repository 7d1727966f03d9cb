// The start-up splash and the About window share one window class, Tmysplash.
#pragma once

class QWidget;

namespace quellin {

// Shows the splash modally until its timer or a click closes it.
void ShowStartupSplash();

// Shows the About window modally over parent until OK or a click closes it.
void ShowAboutWindow(QWidget* parent);

}  // namespace quellin
