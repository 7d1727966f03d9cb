// The keywords that move indentation levels, ready to match: the script entries (openers,
// closers and the phrases that change what those mean) and the HTML container tags. Matching
// tables take longer to build than a small page takes to beautify, and depend on the keyword
// lists alone, so they are built once per set of lists and shared by every run in the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "keyword_lists.h"
#include "keyword_matcher.h"

namespace quellin {

// What a line (or statement) closes before it and opens after it.
struct LevelMoves {
  int closes;
  int opens;
};

class IndentKeywords {
 public:
  // The tables for these lists, built on first use and kept for the rest of the process.
  static std::shared_ptr<const IndentKeywords> For(const KeywordLists& lists);

  explicit IndentKeywords(const KeywordLists& lists);

  // The script entries a signature holds, as a set that the questions below read.
  std::uint64_t FindScript(std::string_view signature) const { return script_.Find(signature); }
  std::uint64_t FindScript(std::string_view signature, std::uint64_t marks) const {
    return script_.Find(signature, marks);
  }
  std::size_t LongestScriptEntry() const { return script_.LongestEntry(); }
  // For those that match a signature in windows of their own (see LongFormReader).
  const KeywordMatcher& ScriptMatcher() const { return script_; }

  bool HoldsEndIf(std::uint64_t held) const { return Bit(held, end_if_); }

  // The levels a line closes and opens, from its signature and the entries it holds. While and
  // Until on a Do or Loop line belong to the loop; "Resume Next" closes no loop; "Case Else",
  // and the Else of an If closed on its own line, open and close nothing; "End X" and "Exit X"
  // open no X; an If closed on its line does not close itself.
  LevelMoves MovesOf(std::string_view signature, std::uint64_t held) const;

  // Whether MovesOf needs more of the signature than its first words: it reads the whole one to
  // tell "Next" from "Resume Next" and "Else" from "Case Else".
  bool NeedsWholeSignature(std::uint64_t held) const;

  // The levels an HTML line's container tags close and open.
  LevelMoves TagMoves(std::string_view signature) const;

 private:
  static bool Bit(std::uint64_t set, std::size_t index) { return (set >> index) & 1; }
  std::uint64_t Counted(std::string_view signature, std::uint64_t held) const;
  std::uint64_t Openings(std::uint64_t held) const;

  // The script entries in this order: outdent, indent, "End " + indent, "Exit " + indent,
  // "End If", "Resume Next", "Case Else".
  KeywordMatcher script_;
  std::size_t outdent_count_;
  std::size_t indent_count_;
  std::uint64_t outdents_;
  std::size_t end_if_;
  std::size_t resume_next_;
  std::size_t case_else_;
  std::uint64_t loop_conditions_ = 0;  // outdent and indent entries that belong to a loop
  std::uint64_t nexts_ = 0;            // the outdent and indent entries "Next"
  std::uint64_t elses_ = 0;            // and "Else"
  KeywordMatcher html_closing_;
  KeywordMatcher html_opening_;
};

}  // namespace quellin
