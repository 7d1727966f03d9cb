// The delimiters of a line that open or close script, in line order, as the page scan finds
// them. A long line of glued blocks ("<% x %><% x %>...") holds one at nearly every "%": a
// list of them would take several times the line's size in fresh memory, and touching that
// memory costs more than reading the line. So on a long line without shields they are only
// counted, for as long as each one found is the next delimiter "%" of the line; the first that
// is not, or a delimiter "%" left over at the end, turns the count into a list.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "delimiter_bits.h"
#include "stand_ins.h"

namespace quellin {

class LineDelimiters {
 public:
  // A new line. With may_count, its delimiters are counted while they can be; expected is how
  // many a list of them may need room for.
  void Start(std::string_view line, bool may_count, std::size_t expected) {
    listed_.clear();
    counting_ = may_count;
    if (may_count) {
      line_ = line;
      counted_ = 0;
      next_from_ = 0;
      expected_ = expected;
    } else if (expected != 0) {
      listed_.reserve(expected);
    }
  }

  // The "%" at line[at] opens or closes script; places come in line order.
  void Add(std::string_view line, std::size_t at) {
    if (!counting_) {
      listed_.push_back({line.data() + at, 1, '%'});
    } else if (NextDelimiterPercent(line_, next_from_) == at) {
      ++counted_;
      next_from_ = at + 1;
    } else {
      ListFrom(at);
    }
  }

  // Whether the line's delimiters are exactly its delimiter "%" (see NextDelimiterPercent),
  // so that they need no list; else List() holds them. Called once the line is read.
  bool EveryDelimiterPercent() { return counting_ && NoneLeftOver(); }

  std::size_t size() const { return counting_ ? counted_ : listed_.size(); }
  std::vector<StandInPiece>& List() { return listed_; }

 private:
  void ListFrom(std::size_t at);
  bool NoneLeftOver();
  void ListCounted();

  std::string_view line_;
  std::vector<StandInPiece> listed_;
  std::size_t counted_ = 0;
  std::size_t next_from_ = 0;  // where the delimiter "%" after the last counted one is looked for
  std::size_t expected_ = 0;
  bool counting_ = false;
};

}  // namespace quellin
