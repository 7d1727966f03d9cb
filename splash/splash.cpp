#include "splash.h"

#include "tmysplash.h"

namespace quellin {

void ShowStartupSplash(std::chrono::milliseconds interval) {
  Tmysplash mysplash;
  mysplash.ConfigureAsSplash(interval);
  mysplash.exec();
}

void ShowAboutWindow(QWidget* parent, UrlOpener open_url) {
  Tmysplash mysplash(parent, std::move(open_url));
  mysplash.ConfigureAsAbout();
  mysplash.exec();
}

}  // namespace quellin
