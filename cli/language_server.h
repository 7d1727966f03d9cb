// quellin-cli --lsp: a Language Server Protocol server on a pair of streams. It formats whole
// documents and ranges of lines with edits of the changed lines only, reports the nesting
// faults as diagnostics after every change, and gives the outline (Sub, Function, Class,
// Property) and the folds (every block, every "<% %>" region). Documents are beautified
// with the settings their path finds (quellin.toml, .editorconfig), as `--write` would.
#pragma once

#include <iosfwd>

#include "cli_options.h"

namespace quellin::cli {

// Serves until "exit" or the end of the input. Returns 0 after "shutdown" then "exit", 1
// otherwise, as the protocol asks. options: the command line the server was started with;
// its settings come before a project's own.
int RunLanguageServer(std::istream& in, std::ostream& out, const CliOptions& options);

// The same on file descriptors (standard input and output).
int RunLanguageServer(int in, int out, const CliOptions& options);

}  // namespace quellin::cli
