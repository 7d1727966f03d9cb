#include "coloured_document.h"

#include <algorithm>

namespace quellin::testing {

namespace {

constexpr auto kNoStyle = static_cast<PageStyle>(0xFF);

std::vector<std::size_t> LineStarts(std::string_view text) {
  std::vector<std::size_t> starts = {0};
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool crlf = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
    if (text[at] == '\n' || (text[at] == '\r' && !crlf)) starts.push_back(at + 1);
  }
  return starts;
}

}  // namespace

std::vector<PageStyle> ColourWhole(std::string_view text, std::vector<LineState>* line_states) {
  std::vector<PageStyle> styles(text.size(), kNoStyle);
  std::vector<LineState> next_lines;
  ColourText(text, ReadingOfContent(text), LineState{}, styles.data(), next_lines);
  if (line_states) {
    *line_states = {LineState{}};
    line_states->insert(line_states->end(), next_lines.begin(), next_lines.end());
  }
  return styles;
}

ColouredDocument::ColouredDocument(std::string text) : text_(std::move(text)) {
  reading_ = ReadingOfContent(text_);
  line_starts_ = LineStarts(text_);
  line_states_.assign(line_starts_.size(), LineState{});
  styles_.assign(text_.size(), kNoStyle);
  ColourFrom(0);
}

std::size_t ColouredDocument::LineOf(std::size_t at) const {
  return static_cast<std::size_t>(std::upper_bound(line_starts_.begin(), line_starts_.end(), at) -
                                  line_starts_.begin() - 1);
}

// The lines before the edit keep their bytes, styles and states; as the editor does, the
// colouring starts again at the line the edit begins on, one line earlier where the edit
// touches a line break that might join a CR with an LF.
void ColouredDocument::Edit(std::size_t at, std::size_t length, std::string_view inserted) {
  at = std::min(at, text_.size());
  length = std::min(length, text_.size() - at);
  const std::size_t line = LineOf(at == 0 ? 0 : at - 1);
  text_.replace(at, length, inserted);
  styles_.resize(text_.size(), kNoStyle);
  line_starts_ = LineStarts(text_);
  line_states_.resize(line_starts_.size());
  const Reading reading = ReadingOfContent(text_);
  const bool reading_changed = reading != reading_;
  reading_ = reading;
  ColourFrom(reading_changed ? 0 : line);
}

void ColouredDocument::ColourFrom(std::size_t line) {
  const std::size_t from = line_starts_[line];
  std::vector<LineState> next_lines;
  std::fill(styles_.begin() + static_cast<std::ptrdiff_t>(from), styles_.end(), kNoStyle);
  ColourText(std::string_view(text_).substr(from), reading_, line_states_[line],
             styles_.data() + from, next_lines);
  std::copy(next_lines.begin(), next_lines.end(),
            line_states_.begin() + static_cast<std::ptrdiff_t>(line) + 1);
}

std::string ColouredDocument::Fault() const {
  for (std::size_t at = 0; at < styles_.size(); ++at) {
    if (static_cast<int>(styles_[at]) >= kPageStyleCount) {
      return "byte " + std::to_string(at) + " has no style";
    }
  }
  std::vector<LineState> whole_states;
  const std::vector<PageStyle> whole = ColourWhole(text_, &whole_states);
  const auto differ = std::mismatch(whole.begin(), whole.end(), styles_.begin());
  if (differ.first != whole.end()) {
    return "byte " + std::to_string(differ.first - whole.begin()) +
           " is coloured otherwise than when the whole text is coloured";
  }
  if (whole_states != line_states_) return "a line's state differs from the whole colouring's";
  return {};
}

}  // namespace quellin::testing
