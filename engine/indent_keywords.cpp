#include "indent_keywords.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "few_bits.h"

namespace quellin {

namespace {

// "\263" is the boundary mark, byte 0xB3.
constexpr std::string_view kIf = "\263IF\263";
constexpr std::string_view kDo = "\263DO\263";
constexpr std::string_view kLoop = "\263LOOP\263";
constexpr std::string_view kNext = "\263NEXT\263";
constexpr std::string_view kElse = "\263ELSE\263";
constexpr std::string_view kEndIf = "\263END\263IF";
constexpr std::string_view kResume = "\263RESUME";
constexpr std::string_view kCase = "\263CASE";

// On a Do or Loop line, While and Until belong to the loop and move no level on their own.
bool IsLoopCondition(std::string_view entry) {
  return entry == "\263WHILE\263" || entry == "\263UNTIL\263" || entry == "\263LOOP\263WHILE\263";
}

std::vector<std::string> ScriptEntries(const KeywordLists& lists) {
  std::vector<std::string> entries = lists.outdent;
  entries.insert(entries.end(), lists.indent.begin(), lists.indent.end());
  for (const std::string& entry : lists.indent) entries.push_back("\263END" + entry);
  for (const std::string& entry : lists.indent) entries.push_back("\263EXIT" + entry);
  entries.emplace_back(kEndIf);
  entries.push_back(std::string(kResume) + std::string(kNext));
  entries.push_back(std::string(kCase) + std::string(kElse));
  return entries;
}

std::uint64_t LowBits(std::size_t count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// Whether entry occurs somewhere in the signature other than right after `after`.
bool HoldsOtherThanAfter(std::string_view signature, std::string_view entry,
                         std::string_view after) {
  for (std::size_t at = signature.find(entry); at != std::string_view::npos;
       at = signature.find(entry, at + 1)) {
    if (at < after.size() || signature.substr(at - after.size(), after.size()) != after) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::shared_ptr<const IndentKeywords> IndentKeywords::For(const KeywordLists& lists) {
  // A process uses one set of lists, or very few: a short list searched under a lock does.
  static std::mutex lock;
  static std::vector<std::pair<KeywordLists, std::shared_ptr<const IndentKeywords>>> built;
  constexpr std::size_t kKept = 8;
  const std::lock_guard<std::mutex> guard(lock);
  for (const auto& [kept_lists, keywords] : built) {
    if (kept_lists.indent == lists.indent && kept_lists.outdent == lists.outdent &&
        kept_lists.indent2 == lists.indent2 && kept_lists.outdent2 == lists.outdent2) {
      return keywords;
    }
  }
  auto keywords = std::make_shared<const IndentKeywords>(lists);
  if (built.size() == kKept) built.erase(built.begin());
  built.emplace_back(lists, keywords);
  return keywords;
}

IndentKeywords::IndentKeywords(const KeywordLists& lists)
    : script_(ScriptEntries(lists)),
      outdent_count_(lists.outdent.size()),
      indent_count_(lists.indent.size()),
      outdents_(LowBits(outdent_count_)),
      end_if_(outdent_count_ + 3 * indent_count_),
      resume_next_(end_if_ + 1),
      case_else_(end_if_ + 2),
      html_closing_(lists.outdent2),
      html_opening_(lists.indent2) {
  std::size_t index = 0;
  for (const auto* list : {&lists.outdent, &lists.indent}) {
    for (const std::string& entry : *list) {
      const std::uint64_t bit = std::uint64_t{1} << index++;
      if (IsLoopCondition(entry)) loop_conditions_ |= bit;
      if (entry == kNext) nexts_ |= bit;
      if (entry == kElse) elses_ |= bit;
    }
  }
}

LevelMoves IndentKeywords::MovesOf(std::string_view signature, std::uint64_t held) const {
  if (held == 0) return {0, 0};
  held = Counted(signature, held);
  int closes = CountFewBits(held & outdents_);
  if (HoldsEndIf(held) && signature.starts_with(kIf)) --closes;
  return {closes, CountFewBits(Openings(held))};
}

bool IndentKeywords::NeedsWholeSignature(std::uint64_t held) const {
  return ((held & nexts_) != 0 && Bit(held, resume_next_)) ||
         ((held & elses_) != 0 && Bit(held, case_else_));
}

LevelMoves IndentKeywords::TagMoves(std::string_view signature) const {
  return {CountFewBits(html_closing_.Find(signature)), CountFewBits(html_opening_.Find(signature))};
}

// The entries held that count on this line.
std::uint64_t IndentKeywords::Counted(std::string_view signature, std::uint64_t held) const {
  if ((held & (loop_conditions_ | nexts_ | elses_)) == 0) return held;
  if (signature.starts_with(kDo) || signature.starts_with(kLoop)) held &= ~loop_conditions_;
  if ((held & nexts_) && Bit(held, resume_next_) &&
      !HoldsOtherThanAfter(signature, kNext, kResume)) {
    held &= ~nexts_;
  }
  if (held & elses_) {
    const bool closed_if = signature.starts_with(kIf) && HoldsEndIf(held);
    if (closed_if || (Bit(held, case_else_) && !HoldsOtherThanAfter(signature, kElse, kCase))) {
      held &= ~elses_;
    }
  }
  return held;
}

// The indent entries held, but for those held as "End X" or "Exit X".
std::uint64_t IndentKeywords::Openings(std::uint64_t held) const {
  const std::size_t first = outdent_count_;
  const std::size_t n = indent_count_;
  return (held >> first) & ~(held >> (first + n)) & ~(held >> (first + 2 * n)) & LowBits(n);
}

}  // namespace quellin
