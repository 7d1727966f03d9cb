// The start-up splash and the About window share one window class, Tmysplash.
#pragma once

#include <chrono>
#include <functional>

class QUrl;
class QWidget;

namespace quellin {

// How long the splash stays up unless a click closes it first.
inline constexpr std::chrono::milliseconds kSplashInterval{1500};

// Opens a web address; the About window's "Homepage" goes through one of these.
using UrlOpener = std::function<void(const QUrl&)>;

// Hands the address to the desktop's web browser. Whether that worked is not looked at.
void OpenInBrowser(const QUrl& url);

// Shows the splash modally until its timer or a click closes it.
void ShowStartupSplash(std::chrono::milliseconds interval = kSplashInterval);

// Shows the About window modally over parent until OK or a click closes it.
void ShowAboutWindow(QWidget* parent, UrlOpener open_url = OpenInBrowser);

}  // namespace quellin
