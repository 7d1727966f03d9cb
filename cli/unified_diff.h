// How a file would change, as a unified diff that patch -p1 and git apply both apply.
#pragma once

#include <string>
#include <string_view>

namespace quellin::cli {

// "--- a/NAME<TAB>", "+++ b/NAME<TAB>" (a name with control characters, quotes or
// backslashes in C quotes) and hunks with three lines of context; empty when before and
// after are the same. Lines are split at LF only, as diff and patch split them, so a CR
// stays part of its line.
std::string UnifiedDiff(std::string_view name, std::string_view before, std::string_view after);

}  // namespace quellin::cli
