#include "html_blocks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace quellin {

namespace {

// The tags that hold blocks, upper case. html, p, font, option, the inline tags and the void
// tags are not among them: browsers close them too loosely, or they hold nothing.
constexpr std::string_view kBlocks[] = {
    "TABLE",  "THEAD",    "TBODY",    "TFOOT",    "TR",     "TD",         "TH",
    "DIV",    "UL",       "OL",       "LI",       "DL",     "DT",         "DD",
    "FORM",   "SELECT",   "OPTGROUP", "FIELDSET", "CENTER", "BLOCKQUOTE", "HEAD",
    "BODY",   "FRAMESET", "NOSCRIPT", "MAP",      "NAV",    "SECTION",    "HEADER",
    "FOOTER", "ARTICLE",  "ASIDE",    "MAIN",     "SCRIPT", "STYLE"};
static_assert(std::size(kBlocks) <= 64, "a set of blocks is a 64-bit mask");
static_assert(std::size(kBlocks) == HtmlBlocks::kBlockCount);

constexpr int kNone = -1;

int BlockNamed(std::string_view upper) {
  const auto* found = std::find(std::begin(kBlocks), std::end(kBlocks), upper);
  return found == std::end(kBlocks) ? kNone : static_cast<int>(found - std::begin(kBlocks));
}

std::uint64_t Mask(std::initializer_list<std::string_view> names) {
  std::uint64_t mask = 0;
  for (const std::string_view name : names) mask |= std::uint64_t{1} << BlockNamed(name);
  return mask;
}

// The open blocks that an opening block ends while they are innermost.
std::uint64_t ImpliedEndsOf(int block) {
  const std::string_view name = kBlocks[block];
  if (name == "TD" || name == "TH") return Mask({"TD", "TH"});
  if (name == "TR") return Mask({"TD", "TH", "TR"});
  if (name == "LI") return Mask({"LI"});
  if (name == "DD" || name == "DT") return Mask({"DD", "DT"});
  if (name == "THEAD" || name == "TBODY" || name == "TFOOT") {
    return Mask({"TD", "TH", "TR", "THEAD", "TBODY", "TFOOT"});
  }
  return 0;
}

std::uint64_t ImpliedEnds(int block) {
  static const auto kEnds = [] {
    std::array<std::uint64_t, std::size(kBlocks)> ends{};
    for (std::size_t block = 0; block < ends.size(); ++block) {
      ends[block] = ImpliedEndsOf(static_cast<int>(block));
    }
    return ends;
  }();
  return kEnds[block];
}

bool HoldsBody(int block) {
  return kBlocks[block] == "SCRIPT" || kBlocks[block] == "STYLE";
}

bool IsAsciiAlphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The end of the tag name that starts at `at`: it runs to the first byte that is no ASCII
// letter or digit.
std::size_t NameEnd(std::string_view line, std::size_t at) {
  while (at < line.size() && IsAsciiAlphanumeric(line[at])) ++at;
  return at;
}

// The block a tag name names, compared whole and ignoring case; kNone for any other name.
int BlockOf(std::string_view name) {
  constexpr std::size_t kLongest = 10;  // BLOCKQUOTE
  if (name.empty() || name.size() > kLongest) return kNone;
  char upper[kLongest];
  for (std::size_t k = 0; k < name.size(); ++k) {
    const char c = name[k];
    upper[k] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return BlockNamed(std::string_view(upper, name.size()));
}

// Whether the opening tag whose name ends at name_end is written with "/>": the first ">"
// after the name follows a "/".
bool ClosesItself(std::string_view line, std::size_t name_end) {
  const std::size_t end = line.find('>', name_end);
  return end != std::string_view::npos && line[end - 1] == '/';
}

// Whether the closing tag of `block` starts at `at`.
bool ClosingTagAt(std::string_view line, std::size_t at, int block) {
  if (line.substr(at, 2) != "</") return false;
  const std::size_t end = NameEnd(line, at + 2);
  return BlockOf(line.substr(at + 2, end - at - 2)) == block;
}

std::size_t NextOpenBracket(std::string_view line, std::size_t at) {
  const void* found = std::memchr(line.data() + at, '<', line.size() - at);
  return found ? static_cast<const char*>(found) - line.data() : line.size();
}

}  // namespace

HtmlBlocks::Reading HtmlBlocks::Read(std::string_view line) {
  Reading reading;
  reading.stands_at = Depth();
  reading.starts_in_body = mode_ == Mode::Body;
  reading.begins_with_closing = reading.starts_in_body && ClosingTagAt(line, 0, body_);
  bool pushed = false;
  for (std::size_t at = 0; at < line.size();) {
    switch (mode_) {
      case Mode::Tags:
        at = InTags(line, at, reading, pushed);
        break;
      case Mode::Comment:
        at = InComment(line, at);
        break;
      case Mode::Body:
        at = InBody(line, at, reading, pushed);
        break;
    }
  }
  return reading;
}

// The next tag or comment, read and counted; returns where the reading goes on.
std::size_t HtmlBlocks::InTags(std::string_view line, std::size_t at, Reading& reading,
                               bool& pushed) {
  at = NextOpenBracket(line, at);
  if (at == line.size()) return at;
  if (line.substr(at, 4) == "<!--") {
    mode_ = Mode::Comment;
    return at + 4;
  }
  const bool closing = at + 1 < line.size() && line[at + 1] == '/';
  const std::size_t name = at + 1 + closing;
  const std::size_t name_end = NameEnd(line, name);
  const int block = BlockOf(line.substr(name, name_end - name));
  if (block == kNone) return at + 1;
  if (closing) {
    Close(block, reading, pushed);
  } else if (!ClosesItself(line, name_end)) {
    Open(block, reading, pushed);
    pushed = true;
  }
  return name_end;
}

std::size_t HtmlBlocks::InComment(std::string_view line, std::size_t at) {
  const std::size_t end = line.find("-->", at);
  if (end == std::string_view::npos) return line.size();
  mode_ = Mode::Tags;
  return end + 3;
}

std::size_t HtmlBlocks::InBody(std::string_view line, std::size_t at, Reading& reading,
                               bool pushed) {
  for (at = NextOpenBracket(line, at); at < line.size(); at = NextOpenBracket(line, at + 1)) {
    if (ClosingTagAt(line, at, body_)) {
      mode_ = Mode::Tags;
      reading.opens_body = false;
      Close(body_, reading, pushed);
      return NameEnd(line, at + 2);
    }
  }
  return line.size();
}

void HtmlBlocks::Open(int block, Reading& reading, bool pushed) {
  const std::uint64_t ends = ImpliedEnds(block);
  while (!open_.empty() && ((ends >> open_.back()) & 1)) Pop(reading, pushed);
  open_.push_back(static_cast<std::uint8_t>(block));
  ++open_counts_[block];
  if (HoldsBody(block)) {
    mode_ = Mode::Body;
    body_ = block;
    reading.opens_body = true;
  }
}

// The count of open blocks of each kind answers at once for a closing tag with no opening
// tag, however deep the blocks are.
void HtmlBlocks::Close(int block, Reading& reading, bool pushed) {
  if (open_counts_[block] == 0) return;
  while (open_.back() != block) Pop(reading, pushed);
  Pop(reading, pushed);
}

// Ends the innermost block; before the line's first opening this moves the line out too.
void HtmlBlocks::Pop(Reading& reading, bool pushed) {
  --open_counts_[open_.back()];
  open_.pop_back();
  if (!pushed) --reading.stands_at;
}

}  // namespace quellin
