// The engine against the oracle on many generated documents under every combination of
// settings. A difference is reported with a shrunken input to paste into a test.
#include "differential.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <numeric>
#include <random>
#include <string>

#include "document_maker.h"
#include "oracle.h"
#include "test_text.h"
#include "text_primitives.h"

namespace quellin::testing {
namespace {

constexpr int kSettingsCount = kSettingsCombinations;
constexpr int kReportLimit = 3;

// Consecutive documents take settings this far apart, so that the options, which vary slowest
// by number, change from document to document too; it shares no factor with the count.
constexpr int kSettingsStride = 1921;
static_assert(std::gcd(kSettingsStride, kSettingsCount) == 1);

template <typename Make>
void CompareDocuments(int count, Make make) {
  int reported = 0;
  for (int i = 0; i < count && reported < kReportLimit; ++i) {
    const std::string document = make();
    const BeautifySettings settings =
        SettingsNumber(static_cast<int>((std::int64_t{i} * kSettingsStride) % kSettingsCount));
    if (!Difference(document, settings)) continue;
    ++reported;
    ADD_FAILURE() << "document " << i << " differs; shrunken:\n"
                  << *Difference(Shrink(document, settings), settings);
  }
}

// A second run over the engine's result changes nothing, on pages like real ones and on
// damaged and tricky ones, under every combination of settings.
TEST(Differential, SecondRunChangesNothing) {
  DocumentMaker maker(31);
  int reported = 0;
  for (int i = 0; i < 3000 && reported < kReportLimit; ++i) {
    const std::string document =
        i % 3 == 0 ? maker.TypicalPage() : i % 3 == 1 ? maker.DamagedPage() : maker.Tricky(60);
    const BeautifySettings settings =
        SettingsNumber(static_cast<int>((std::int64_t{i} * kSettingsStride) % kSettingsCount));
    if (!SecondRunChange(document, settings)) continue;
    ++reported;
    ADD_FAILURE() << "document " << i << " changes again; shrunken:\n"
                  << *SecondRunChange(Shrink(document, settings, SecondRunChange), settings);
  }
}

TEST(Differential, TrickyDocumentsMatchTheOracle) {
  DocumentMaker maker(20240611);
  CompareDocuments(6000, [&] { return maker.Tricky(60); });
}

TEST(Differential, DamagedPagesMatchTheOracle) {
  DocumentMaker maker(7);
  CompareDocuments(512, [&] { return maker.DamagedPage(); });
}

// Script lines longer than a kilobyte, whose keywords stand at every distance from the end of
// the code: one-line Ifs, block Ifs and other lines, with comments, literals and trailing blanks.
TEST(Differential, LongScriptLinesMatchTheOracle) {
  const std::string fillers[] = {"a ", "x(1) ", "\"s\" ", "b\t"};
  const std::string ends[] = {"", "Then", "Next", "End If", "Then b", "Else c", "End", "_"};
  const std::string after[] = {"", " ' note", "  REM x", "   ", "\t'c"};
  int number = 0;
  for (const std::string& filler : fillers) {
    for (const std::string& end : ends) {
      for (const std::string& tail : after) {
        std::string code = number % 2 ? "If " : "Do While ";
        while (code.size() < 1100 + 3 * std::size_t(number % 7)) code += filler;
        const std::string document = code + end + tail + "\r\nx\r\nEnd If\r\n";
        const BeautifySettings settings = SettingsNumber(number++ % kSettingsCount);
        EXPECT_FALSE(Difference(document, settings)) << "line " << CLiteral(code + end + tail);
      }
    }
  }
}

// Lines long enough that a script line's form is read in windows and a changed line is handed
// on in parts: script lines of keywords, literals and brackets with one-line and block Ifs,
// and page lines where script blocks, output expressions and HTML follow one another.
TEST(Differential, VeryLongLinesMatchTheOracle) {
  const std::string script_pieces[] = {"a = b(1) & \"s  t\" ", "Next  x ", "<(c)> Else\t",
                                       "Exit Property ",       "\"",       "Then "};
  const std::string page_pieces[] = {"<td  class=\"<%= c %>\">",
                                     "<%  If a Then  %>",
                                     "x  %  y ",
                                     "<% End  If %>",
                                     "<%@ b %>",
                                     "</td>\t<b>",
                                     "<% Loop %>"};
  std::mt19937 random(11);
  for (int number = 0; number < 32; ++number) {
    const bool script = number % 2 == 0;
    std::string line = script ? (number % 4 ? "If " : "Do While ") : "<p>";
    while (line.size() < 20000) {
      line += script ? script_pieces[random() % std::size(script_pieces)]
                     : page_pieces[random() % std::size(page_pieces)];
    }
    const std::string document = line + (number % 3 ? " ' note" : "") + "\r\nx\r\nEnd If\r\n";
    const BeautifySettings settings = SettingsNumber(number % kSettingsCount);
    EXPECT_FALSE(Difference(document, settings)) << "line " << CLiteral(line.substr(0, 200));
  }
}

// Long page lines of glued script blocks without output expressions, whose delimiters the page
// scan only counts while each is the line's next delimiter "%": with none of them plain text,
// and with a plain one (a "%>" in HTML, a "<%" in script, a block inline in a tag, a "<%>")
// first, in the middle or last on the line. Each line is indented in blocks, where a plain
// "%>" taken for a delimiter would keep the tag after it from moving the level, and under
// settings that change from line to line.
TEST(Differential, GluedBlockLinesMatchTheOracle) {
  const std::string blocks[] = {"<% x %>", "<%a%><%  b  %>", "<p><% If c Then %>y<% End If %></p>",
                                "<b title='a  b'><% x %>"};
  const std::string plains[] = {"", "%><div>", "<% d <% e %>", "<i title=\"<% f %>\">", "<%>"};
  int number = 0;
  for (const std::string& block : blocks) {
    std::string half;
    while (half.size() < 2500) half += block;
    for (const std::string& plain : plains) {
      for (const std::string& line :
           {plain + half + half, half + plain + half, half + half + plain}) {
        BeautifySettings in_blocks = SettingsNumber(number % 10);
        in_blocks.html = HtmlLayout::Blocks;
        for (const BeautifySettings& settings :
             {in_blocks, SettingsNumber(11 * number++ % kSettingsCount)}) {
          EXPECT_FALSE(Difference(line + "\r\nx\r\n", settings))
              << "block " << CLiteral(block) << ", plain " << CLiteral(plain) << " at "
              << line.find(plain) << ", " << Describe(settings);
        }
        if (plain.empty()) break;
      }
    }
  }
}

TEST(Differential, LineRoutinesMatchTheOracle) {
  DocumentMaker maker(99);
  int reported = 0;
  for (int i = 0; i < 20000 && reported < kReportLimit; ++i) {
    const std::string line = maker.TrickyLine(12);
    const bool same = KeywordForm(line) == oracle::KeywordFormBytes(line) &&
                      LineSignature(line) == oracle::LineSignatureBytes(line) &&
                      CommentStart(line) == oracle::CommentStartBytes(line);
    if (!same) {
      ++reported;
      ADD_FAILURE() << "line routines differ on " << CLiteral(line)
                    << "\nengine: " << CLiteral(LineSignature(line))
                    << "\noracle: " << CLiteral(oracle::LineSignatureBytes(line));
    }
  }
}

TEST(Differential, ReplacementsMatchTheOracle) {
  struct Pair {
    const char* find;
    const char* replacement;
    Match match;
  };
  const Pair pairs[] = {
      {"  ", " ", Match::Anywhere},
      {"<% ", "\r\n<% \r\n", Match::Anywhere},
      {"<%\r\n", "\r\n<% \r\n", Match::Anywhere},
      {"%>", "\r\n%>\r\n", Match::Anywhere},
      {"\r\n\r\n", "\r\n", Match::Anywhere},
      {"endif", "end if", Match::WholeWord},
      {"\xB3\xB3", "\xB3", Match::Anywhere},
  };
  DocumentMaker maker(5);
  int reported = 0;
  for (int i = 0; i < 3000 && reported < kReportLimit; ++i) {
    const std::string text = maker.Tricky(30);
    for (const Pair& pair : pairs) {
      bool whole = pair.match == Match::WholeWord;
      std::string engine = ReplaceOutsideQuotes(text, pair.find, pair.replacement, pair.match);
      std::string oracle =
          oracle::ReplaceOutsideQuotesBytes(text, pair.find, pair.replacement, whole);
      std::string engine_all = ReplaceAll(text, pair.find, pair.replacement, pair.match);
      std::string oracle_all = oracle::ReplaceAllBytes(text, pair.find, pair.replacement, whole);
      if (engine != oracle || engine_all != oracle_all) {
        ++reported;
        ADD_FAILURE() << "replacing " << CLiteral(pair.find) << " in " << CLiteral(text)
                      << "\noutside quotes: engine " << CLiteral(engine) << " oracle "
                      << CLiteral(oracle) << "\neverywhere: engine " << CLiteral(engine_all)
                      << " oracle " << CLiteral(oracle_all);
      }
    }
  }
}

}  // namespace
}  // namespace quellin::testing
