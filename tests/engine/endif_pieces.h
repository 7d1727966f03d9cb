// Pieces that texts for the restoring's searches are made of: "endif" whole and broken, in both
// cases and in the two bytes the code page folds like letters, shields, plain delimiters and
// runs of filler, so that random joins put whole and broken words at every edge of a block.
#pragma once

#include <string>
#include <vector>

#include "stand_ins.h"

namespace quellin {

inline std::vector<std::string> EndifPieces() {
  return {"x",
          "xxxxxxx",
          "xxxxxxxxxxx",
          "e",
          "E",
          "f",
          "endif",
          "ENDIF",
          "EnDiF",
          "end",
          "ndif",
          "en",
          "\xC5",
          "\xE5",
          std::string(1, kShield),
          std::string(1, kPlainPercent)};
}

}  // namespace quellin
