#include "page_colouring.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "vbscript_colouring.h"

namespace quellin {

namespace {

constexpr std::size_t kLongestEntity = 32;  // "&CounterClockwiseContourIntegral;"

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAlphanumeric(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9');
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

bool IsLineBreak(char c) {
  return c == '\n' || c == '\r';
}

// Whether text at `at` begins with the lower-case word, in any letter case.
bool StartsWithWord(std::string_view text, std::size_t at, std::string_view lower) {
  if (text.size() - at < lower.size()) return false;
  for (std::size_t k = 0; k < lower.size(); ++k) {
    if ((text[at + k] | 0x20) != lower[k]) return false;
  }
  return true;
}

bool ContainsWord(std::string_view text, std::string_view lower) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (StartsWithWord(text, at, lower)) return true;
  }
  return false;
}

// A table of the bytes a stretch of one kind ends at, so that the long stretches of text,
// comments and bodies are passed a byte per step with no further test.
class StopBytes {
 public:
  constexpr explicit StopBytes(std::string_view bytes) {
    for (const char c : bytes) stops_[static_cast<unsigned char>(c)] = true;
  }
  // The first stop at or after `at`, or end.
  std::size_t Next(std::string_view text, std::size_t at, std::size_t end) const {
    while (at < end && !stops_[static_cast<unsigned char>(text[at])]) ++at;
    return at;
  }

 private:
  std::array<bool, 256> stops_{};
};

constexpr StopBytes kTextStops("<&");
constexpr StopBytes kCommentStops("<-");
constexpr StopBytes kBodyStops("<");
constexpr StopBytes kScriptStops("%");
constexpr StopBytes kNameEnds(" \t\f\v>/=\"'<");

class PageReader {
 public:
  PageReader(std::string_view text, LineState state, PageStyle* styles)
      : text_(text), state_(state), styles_(styles) {}

  // Colours the line from begin to end, its line break not included.
  void Line(std::size_t begin, std::size_t end) {
    end_ = end;
    value_quote_ = 0;  // a value ends at the line end; an "=" before it still awaits one
    for (std::size_t at = begin; at < end;) at = Step(at);
  }

  PageStyle LineBreakStyle() const {
    if (state_.in_script) return PageStyle::VBScriptDefault;
    switch (state_.place) {
      case HtmlPlace::Tag:
        return PageStyle::Tag;
      case HtmlPlace::Comment:
        return PageStyle::HtmlComment;
      case HtmlPlace::Body:
        return BodyStyle();
      case HtmlPlace::Text:
        break;
    }
    return PageStyle::Text;
  }

  const LineState& State() const { return state_; }

 private:
  std::size_t Step(std::size_t at) {
    if (state_.in_script) return Script(at);
    switch (state_.place) {
      case HtmlPlace::Tag:
        return InTag(at);
      case HtmlPlace::Comment:
        return InComment(at);
      case HtmlPlace::Body:
        return InBody(at);
      case HtmlPlace::Text:
        break;
    }
    return InText(at);
  }

  char At(std::size_t at) const { return at < end_ ? text_[at] : '\0'; }

  bool OpensScript(std::size_t at) const { return text_[at] == '<' && At(at + 1) == '%'; }

  std::size_t Paint(std::size_t from, std::size_t to, PageStyle style) {
    std::fill(styles_ + from, styles_ + to, style);
    return to;
  }

  // "<%", "<%=" or "<%@": the delimiter, then script. HTML goes on where it stands.
  std::size_t OpenScript(std::size_t at) {
    const char kind = At(at + 2);
    state_.in_script = true;
    return Paint(at, at + (kind == '=' || kind == '@' ? 3 : 2), PageStyle::Delimiter);
  }

  // Script up to the next "%>" that is no "<%>", all of it VBScript.
  std::size_t Script(std::size_t at) {
    std::size_t close = kScriptStops.Next(text_, at, end_);
    while (close < end_ && (At(close + 1) != '>' || (close > at && text_[close - 1] == '<'))) {
      close = kScriptStops.Next(text_, close + 1, end_);
    }
    ColourVBScript(text_.substr(at, close - at), styles_ + at);
    if (close == end_) return end_;
    state_.in_script = false;
    return Paint(close, close + 2, PageStyle::Delimiter);
  }

  std::size_t InText(std::size_t at) {
    const std::size_t stop = kTextStops.Next(text_, at, end_);
    Paint(at, stop, PageStyle::Text);
    if (stop == end_) return end_;
    if (text_[stop] == '&') return Entity(stop);
    if (OpensScript(stop)) return OpenScript(stop);
    if (text_.compare(stop, 4, "<!--") == 0 && stop + 4 <= end_) {
      state_.place = HtmlPlace::Comment;
      return Paint(stop, stop + 4, PageStyle::HtmlComment);
    }
    const char next = At(stop + 1);
    if (IsLetter(next) || next == '/' || next == '!') return TagStart(stop);
    return Paint(stop, stop + 1, PageStyle::Text);
  }

  // "&name;", "&#digits;" or "&#xhex;"; any other "&" is text.
  std::size_t Entity(std::size_t at) {
    std::size_t end = at + 1;
    if (At(end) == '#') ++end;
    const std::size_t name = end;
    while (end < end_ && end - at < kLongestEntity && IsAlphanumeric(text_[end])) ++end;
    if (end == name || At(end) != ';') return Paint(at, at + 1, PageStyle::Text);
    return Paint(at, end + 1, PageStyle::Entity);
  }

  // "<", an optional "/" and the tag's name.
  std::size_t TagStart(std::size_t at) {
    const bool closing = At(at + 1) == '/';
    const std::size_t name = at + 1 + (closing || At(at + 1) == '!');
    const std::size_t end = kNameEnds.Next(text_, name, end_);
    const std::string_view tag_name = text_.substr(name, end - name);
    state_.place = HtmlPlace::Tag;
    state_.tag = TagKind::Other;
    if (!closing && tag_name.size() == 6 && StartsWithWord(tag_name, 0, "script")) {
      state_.tag = TagKind::Script;
    } else if (!closing && tag_name.size() == 5 && StartsWithWord(tag_name, 0, "style")) {
      state_.tag = TagKind::Style;
    }
    state_.language = ScriptLanguage::Unnamed;
    state_.runs_at_server = false;
    state_.attribute = AttributeKind::Other;
    state_.value_next = false;
    return Paint(at, end, PageStyle::Tag);
  }

  std::size_t InTag(std::size_t at) {
    if (OpensScript(at)) return OpenScript(at);
    if (value_quote_ != 0) return QuotedValue(at);
    const char c = text_[at];
    if (c == '>') return EndTag(at);
    if (c == '"' || c == '\'') {
      value_quote_ = c;
      value_start_ = at + 1;
      state_.value_next = false;
      return Paint(at, at + 1, PageStyle::AttributeValue);
    }
    if (IsBlank(c) || c == '/') return Paint(at, at + 1, PageStyle::Tag);
    if (c == '=') {
      state_.value_next = true;
      return Paint(at, at + 1, PageStyle::Tag);
    }
    // A name or an unquoted value: up to a blank, the tag's end or a script opening.
    std::size_t end = at + 1;
    while (end < end_ && !IsBlank(text_[end]) && text_[end] != '>' && !OpensScript(end) &&
           (state_.value_next || kNameEnds.Next(text_, end, end + 1) == end + 1)) {
      ++end;
    }
    if (state_.value_next) {
      TakeValue(text_.substr(at, end - at));
      return Paint(at, end, PageStyle::AttributeValue);
    }
    state_.attribute = AttributeOf(text_.substr(at, end - at));
    return Paint(at, end, PageStyle::AttributeName);
  }

  static AttributeKind AttributeOf(std::string_view name) {
    const auto is = [&](std::string_view lower) {
      return name.size() == lower.size() && StartsWithWord(name, 0, lower);
    };
    if (is("language")) return AttributeKind::Language;
    if (is("type")) return AttributeKind::Type;
    if (is("runat")) return AttributeKind::RunAt;
    return AttributeKind::Other;
  }

  // Up to the closing quote, a script opening or the line end.
  std::size_t QuotedValue(std::size_t at) {
    std::size_t end = at;
    while (end < end_ && text_[end] != value_quote_ && !OpensScript(end)) ++end;
    if (end < end_ && text_[end] == value_quote_) {
      TakeValue(text_.substr(value_start_, end - value_start_));
      value_quote_ = 0;
      ++end;
    }
    return Paint(at, end, PageStyle::AttributeValue);
  }

  // What a value says about the body of a <script> tag.
  void TakeValue(std::string_view value) {
    state_.value_next = false;
    if (state_.tag != TagKind::Script) return;
    if (state_.attribute == AttributeKind::Language || state_.attribute == AttributeKind::Type) {
      state_.language =
          ContainsWord(value, "vbscript") ? ScriptLanguage::VBScript : ScriptLanguage::Other;
    } else if (state_.attribute == AttributeKind::RunAt) {
      state_.runs_at_server = ContainsWord(value, "server");
    }
  }

  // A <script> or <style> tag that does not close itself opens its body.
  std::size_t EndTag(std::size_t at) {
    const bool self_closing = at > 0 && text_[at - 1] == '/';
    state_.place = HtmlPlace::Text;
    if (state_.tag != TagKind::Other && !self_closing) {
      state_.place = HtmlPlace::Body;
      state_.body = BodyLanguageOfTag();
    }
    state_.tag = TagKind::Other;
    state_.value_next = false;
    return Paint(at, at + 1, PageStyle::Tag);
  }

  // A server script that names no language is in the page's language, VBScript.
  BodyLanguage BodyLanguageOfTag() const {
    if (state_.tag == TagKind::Style) return BodyLanguage::Css;
    if (state_.language == ScriptLanguage::VBScript) return BodyLanguage::VBScript;
    if (state_.language == ScriptLanguage::Unnamed && state_.runs_at_server) {
      return BodyLanguage::VBScript;
    }
    return BodyLanguage::JavaScript;
  }

  std::size_t InComment(std::size_t at) {
    std::size_t stop = kCommentStops.Next(text_, at, end_);
    while (stop < end_ && !OpensScript(stop) && text_.compare(stop, 3, "-->") != 0) {
      stop = kCommentStops.Next(text_, stop + 1, end_);
    }
    if (stop + 3 <= end_ && text_.compare(stop, 3, "-->") == 0) {
      state_.place = HtmlPlace::Text;
      return Paint(at, stop + 3, PageStyle::HtmlComment);
    }
    Paint(at, stop, PageStyle::HtmlComment);
    return stop < end_ ? OpenScript(stop) : end_;
  }

  PageStyle BodyStyle() const {
    switch (state_.body) {
      case BodyLanguage::Css:
        return PageStyle::Css;
      case BodyLanguage::VBScript:
        return PageStyle::VBScriptDefault;
      case BodyLanguage::JavaScript:
        break;
    }
    return PageStyle::JavaScript;
  }

  // A body runs to its closing tag, which ends it even inside a string, as a browser reads it.
  std::size_t InBody(std::size_t at) {
    const std::string_view closing = state_.body == BodyLanguage::Css ? "</style" : "</script";
    std::size_t stop = kBodyStops.Next(text_, at, end_);
    while (stop < end_ && !OpensScript(stop) && !ClosesBody(stop, closing)) {
      stop = kBodyStops.Next(text_, stop + 1, end_);
    }
    if (state_.body == BodyLanguage::VBScript) {
      ColourVBScript(text_.substr(at, stop - at), styles_ + at);
    } else {
      Paint(at, stop, BodyStyle());
    }
    if (stop == end_) return end_;
    if (OpensScript(stop)) return OpenScript(stop);
    return TagStart(stop);
  }

  bool ClosesBody(std::size_t at, std::string_view closing) const {
    return at + closing.size() <= end_ && StartsWithWord(text_, at, closing) &&
           !IsAlphanumeric(At(at + closing.size()));
  }

  std::string_view text_;
  LineState state_;
  PageStyle* styles_;
  std::size_t end_ = 0;
  char value_quote_ = 0;  // the quote that closes the value being read, or 0
  std::size_t value_start_ = 0;
};

// The end of the line that starts at `at`, its line break not included.
std::size_t LineEnd(std::string_view text, std::size_t at) {
  while (at < text.size() && !IsLineBreak(text[at])) ++at;
  return at;
}

// Where the next line starts after the line break at `at`.
std::size_t AfterLineBreak(std::string_view text, std::size_t at) {
  if (at == text.size()) return at;
  return at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
}

}  // namespace

Reading ReadingOfContent(std::string_view document) {
  for (std::size_t at = document.find('<'); at != std::string_view::npos;
       at = document.find('<', at + 1)) {
    if (at + 1 < document.size() && document[at + 1] == '%') return Reading::Page;
  }
  return Reading::VBScript;
}

void ColourText(std::string_view text, Reading reading, LineState start, PageStyle* styles,
                std::vector<LineState>& next_lines) {
  PageReader page(text, start, styles);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = LineEnd(text, at);
    if (reading == Reading::VBScript) {
      ColourVBScript(text.substr(at, end - at), styles + at);
    } else {
      page.Line(at, end);
    }
    const std::size_t next = AfterLineBreak(text, end);
    if (next == end) break;
    std::fill(styles + end, styles + next,
              reading == Reading::VBScript ? PageStyle::VBScriptDefault : page.LineBreakStyle());
    next_lines.push_back(reading == Reading::VBScript ? LineState{} : page.State());
    at = next;
  }
}

}  // namespace quellin
