// A watcher process that removes the hidden temporary names this process leaves behind
// when it is killed by a signal it cannot catch (SIGKILL), since no handler runs then.
//
// The watcher is forked once, before any thread starts, and reads the names from a pipe:
// each one is announced before it is created and withdrawn once it is renamed or removed.
// When the pipe closes (this process ended, however it ended), the watcher removes the
// names still announced and exits. It keeps standard error open until then, so a caller
// that reads the tool's standard error to its end knows the clean-up is over.
#pragma once

#include <string>

namespace quellin::cli {

class LeftoverWatch {
 public:
  // Starts the watcher unless it runs; without one (fork refused) nothing is watched.
  static void Start();
  static void Announce(const std::string& name);
  static void Withdraw(const std::string& name);
};

}  // namespace quellin::cli
