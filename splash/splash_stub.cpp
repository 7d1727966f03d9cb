// Placeholder until the splash window is built.
#include "splash.h"

namespace quellin {
void ShowStartupSplash() {}
void ShowAboutWindow(QWidget*) {}
}  // namespace quellin
