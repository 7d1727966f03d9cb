// Quellin, the desktop program: the splash, then the main window until it closes.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "splash.h"
#include "tform1.h"
#include "user_dialogs.h"

namespace {

constexpr char kUsage[] =
    "Usage: quellin [Qt-OPTION...] [FILE...]\n"
    "Beautifies Classic ASP pages and VBScript in a desktop window. FILEs are beautified\n"
    "as by \"Beautify File(s)\". For files in a terminal, use quellin-cli.\n"
    "\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "  Qt-OPTION   the options of every Qt program, such as -platform NAME\n";

constexpr int kUsageError = 2;

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

bool HasArgument(int argc, char** argv, const char* wanted) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], wanted) == 0) return true;
  }
  return false;
}

// Qt would abort without a display; a chosen platform (such as offscreen) needs none.
bool HasDisplay(int argc, char** argv) {
  return HasArgument(argc, argv, "-platform") || IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") ||
         IsSet("WAYLAND_DISPLAY");
}

QIcon ApplicationIcon() {
  QIcon icon;
  for (const QFileInfo& size : QDir(QStringLiteral(":/icons")).entryInfoList()) {
    icon.addFile(size.filePath());
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (HasArgument(argc, argv, "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (HasArgument(argc, argv, "--version")) {
    std::puts("quellin " QUELLIN_VERSION);
    return 0;
  }
  if (!HasDisplay(argc, argv)) {
    std::fputs(
        "quellin: no graphical display (DISPLAY and WAYLAND_DISPLAY are unset); "
        "use quellin-cli to beautify files in a terminal\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  // What is left after Qt took its own options are the files to beautify.
  QStringList files;
  for (const QString& argument : QApplication::arguments().mid(1)) {
    if (argument.startsWith(u'-')) {
      std::fprintf(stderr, "quellin: unknown option '%s'\n%s", qPrintable(argument), kUsage);
      return kUsageError;
    }
    files << QFileInfo(argument).absoluteFilePath();
  }
  QApplication::setApplicationName(quellin::kApplicationTitle);
  QApplication::setDesktopFileName(QStringLiteral("quellin"));
  QApplication::setWindowIcon(ApplicationIcon());
  quellin::ShowStartupSplash();
  quellin::TForm1 form;
  form.show();
  if (!files.isEmpty()) form.BeautifyFilesSoon(files);
  return QApplication::exec();
}
