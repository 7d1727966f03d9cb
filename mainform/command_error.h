// The errors a command of the main window ends with, shown in the error box.
#pragma once

#include <QString>
#include <stdexcept>

namespace quellin {

// Carries a message for the user; what() is UTF-8.
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

}  // namespace quellin
