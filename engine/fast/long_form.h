// Reading the keyword form of long code a window at a time. A line of megabytes would
// otherwise need a signature of its own size in fresh memory, and the first touch of that
// memory costs more than everything the reading does; a window stays in the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "keyword_matcher.h"

namespace quellin {

// What the matcher needs of the boundary mark and the form of some code (the signature of the
// code, CodeSignature, less its closing mark).
struct LongFormEnds {
  std::uint64_t held;     // the entries found in the mark and the form
  std::size_t size;       // their length
  std::string_view head;  // their first bytes, up to LongFormReader::kHeadBytes
  std::string_view end;   // their last bytes, up to the count asked for
  bool whole;             // end holds all of them: held is not needed
};

class LongFormReader {
 public:
  // Enough for every test on a signature's first words.
  static constexpr std::size_t kHeadBytes = 8;

  // The code written into a window at a time: its form, at most twice as long, and the window
  // stay in the cache.
  explicit LongFormReader(std::size_t piece_of_code) : piece_of_code_(piece_of_code) {}

  // Reads code through windows that overlap by `keep` bytes, so that every entry of
  // matcher up to keep + 1 bytes long is found whole in one of them. The views it returns
  // hold until the next Read.
  LongFormEnds Read(std::string_view code, const KeywordMatcher& matcher, std::size_t keep);

 private:
  void Grow(std::size_t keep);
  std::size_t WriteSegment(std::string_view segment, const KeywordMatcher& matcher,
                           std::size_t keep);
  void Flush(const KeywordMatcher& matcher, std::size_t keep);

  std::size_t piece_of_code_;
  std::unique_ptr<char[]> window_;
  std::size_t room_ = 0;
  std::size_t filled_ = 0;
  std::size_t total_ = 0;  // of the mark and the form so far
  std::uint64_t held_ = 0;
  char head_[kHeadBytes] = {};
  std::size_t head_size_ = 0;
};

}  // namespace quellin
