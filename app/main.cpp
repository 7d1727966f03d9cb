// Quellin, the desktop program: the splash, then the main window until it closes.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "splash.h"
#include "tform1.h"
#include "user_dialogs.h"

namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// Qt would abort without a display; a chosen platform (such as offscreen) needs none.
bool HasDisplay(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) return true;
  }
  return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay(argc, argv)) {
    std::fputs(
        "quellin: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); "
        "use quellin-cli to beautify files in a terminal\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(quellin::kApplicationTitle);
  quellin::ShowStartupSplash();
  quellin::TForm1 form;
  form.show();
  return QApplication::exec();
}
