#include "differential.h"

#include <exception>
#include <vector>

#include "engine_tunings.h"
#include "oracle.h"
#include "test_text.h"

namespace quellin::testing {

BeautifySettings SettingsNumber(int number) {
  BeautifySettings settings;
  // The indent styles: 1 to 8 blanks, 1 or 2 TABs.
  const int style = number % 10;
  settings.indent = style < 8 ? IndentStyle{IndentUnit::Blank, style + 1}
                              : IndentStyle{IndentUnit::Tab, style - 7};
  number /= 10;
  constexpr HtmlLayout kLayouts[] = {HtmlLayout::Flat, HtmlLayout::Tags, HtmlLayout::Blocks,
                                     HtmlLayout::Keep};
  settings.html = kLayouts[number % 4];
  number /= 4;
  settings.doscript = !(number & 1);
  settings.encoding = (number & 2) ? Encoding::Utf8 : Encoding::Windows1252;
  number /= 4;
  constexpr DocumentKind kKinds[] = {DocumentKind::Auto, DocumentKind::Asp, DocumentKind::VBScript};
  settings.kind = kKinds[number % 3];
  number /= 3;
  settings.blank_lines = (number & 1) ? BlankLines::Keep : BlankLines::Remove;
  settings.close_one_line_ifs = !(number & 2);
  settings.one_line_blocks = (number & 4) ? OneLineBlocks::Keep : OneLineBlocks::Split;
  constexpr KeywordCase kCases[] = {KeywordCase::Keep, KeywordCase::Pascal, KeywordCase::Upper,
                                    KeywordCase::Lower};
  settings.keyword_case = kCases[(number >> 3) & 3];
  return settings;
}

std::string Describe(const BeautifySettings& s) {
  constexpr const char* kLayoutNames[] = {"flat", "tags", "blocks", "keep"};
  auto flag = [](const char* name, bool on) { return std::string(name) + (on ? "=1 " : "=0 "); };
  return (s.indent.unit == IndentUnit::Tab ? "tabs=" : "blanks=") + std::to_string(s.indent.width) +
         " html=" + kLayoutNames[static_cast<int>(s.html)] + " " + flag("doscript", s.doscript) +
         (s.encoding == Encoding::Utf8 ? "utf-8 " : "windows-1252 ") +
         (s.kind == DocumentKind::Auto  ? "auto "
          : s.kind == DocumentKind::Asp ? "asp "
                                        : "vbscript ") +
         (s.blank_lines == BlankLines::Keep ? "blank-lines=keep " : "blank-lines=remove ") +
         flag("close-one-line-ifs", s.close_one_line_ifs) +
         (s.one_line_blocks == OneLineBlocks::Keep ? "one-line-blocks=keep " : "one-line-blocks=split ") +
         "keyword-case=" + std::to_string(static_cast<int>(s.keyword_case));
}

namespace {

template <typename Run>
std::string Outcome(Run run) {
  try {
    return CLiteral(run());
  } catch (const std::exception& error) {
    return std::string("exception: ") + error.what();
  }
}

std::vector<std::string> LinesWithBreaks(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      pieces.push_back(text.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

std::string Concat(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  return text;
}

}  // namespace

std::optional<std::string> Difference(std::string_view document, const BeautifySettings& settings) {
  const std::string oracle = Outcome([&] { return OracleBeautify(document, settings); });
  for (const NamedTuning& tuning : EngineTunings()) {
    const std::string engine =
        Outcome([&] { return Beautify(document, settings, tuning.tuning); });
    if (engine == oracle) continue;
    return "settings: " + Describe(settings) + ", speed settings: " + tuning.name +
           "\ninput:  " + CLiteral(document) + "\nengine: " + engine + "\noracle: " + oracle;
  }
  return std::nullopt;
}

std::optional<std::string> SecondRunChange(std::string_view document,
                                           const BeautifySettings& settings) {
  const std::string once = Beautify(document, settings);
  const std::string twice = Beautify(once, settings);
  if (once == twice) return std::nullopt;
  return "settings: " + Describe(settings) + "\ninput:  " + CLiteral(document) +
         "\nonce:   " + CLiteral(once) + "\ntwice:  " + CLiteral(twice);
}

std::string Shrink(std::string document, const BeautifySettings& settings, Finding found) {
  auto differs = [&](const std::string& text) { return found(text, settings).has_value(); };
  std::vector<std::string> lines = LinesWithBreaks(document);
  for (std::size_t i = 0; i < lines.size();) {
    std::vector<std::string> fewer = lines;
    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
    if (differs(Concat(fewer))) {
      lines = std::move(fewer);
    } else {
      ++i;
    }
  }
  document = Concat(lines);
  for (std::size_t chunk = document.size() / 2; chunk >= 1; chunk /= 2) {
    for (std::size_t at = 0; at + chunk <= document.size();) {
      std::string smaller = document.substr(0, at) + document.substr(at + chunk);
      if (differs(smaller)) {
        document = std::move(smaller);
      } else {
        at += chunk;
      }
    }
  }
  return document;
}

}  // namespace quellin::testing
