// Lines far longer than any other test's, against short likenesses, as the oracle is too slow
// for lines of this length.
#include <gtest/gtest.h>

#include <string>

#include "beautify.h"
#include "differential.h"
#include "test_text.h"

namespace quellin::testing {
namespace {

std::string Repeated(const std::string& piece, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the short line's code is missing from its result";
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A script line that repeats its pieces many times holds the same entries, begins and ends as
// one that repeats them a few times, so it must be indented the same and keep its text; the
// long one is read in windows, the short one whole. Pieces whose white space is even already, so
// that each line's result holds its code as it came; a literal longer than a window, and an
// unpaired quote, stand in the middle.
TEST(LongScriptLines, IndentedAsTheirShortLikenesses) {
  const std::string fillers[] = {"Next x ", "\"a b\" If ", "<(a)> Else ", "x(1) "};
  const std::string middles[] = {"", "\"" + std::string(70000, 'q') + "\" ", "a \" b "};
  const std::string ends[] = {"Then",      "End If", "Then b", "Resume Next",
                              "Case Else", "_",      "c",      "Exit Property"};
  const std::string after[] = {"", " ' note", " REM x"};
  int number = 0;
  for (const std::string& filler : fillers) {
    for (const std::string& middle : middles) {
      for (const std::string& end : ends) {
        const std::string start = number % 2 ? "If " : "Do While ";
        const std::string short_code = Repeated(filler, 3) + middle + Repeated(filler, 3);
        const std::string long_code = Repeated(filler, 40000 / filler.size()) + middle +
                                      Repeated(filler, 300000 / filler.size());
        const std::string rest = end + after[number % 3] + "\r\nx\r\nEnd If\r\nLoop\r\ny\r\n";
        const BeautifySettings settings = SettingsNumber(number++ % kSettingsCombinations);
        const std::string expected =
            Replaced(Beautify(start + short_code + rest, settings, {}), short_code, long_code);
        EXPECT_TRUE(Beautify(start + long_code + rest, settings, {}) == expected)
            << Describe(settings) << "\nline " << CLiteral(start + short_code + rest);
      }
    }
  }
}

// Page lines of megabytes whose white space changes, so that their result is handed on in
// parts: each repeats a piece that leaves HTML and script as it found them, so the whole
// line's result is the piece's result as many times, whichever delimiters a part ends before.
TEST(LongPageLines, SplitAsManyCopiesOfTheirPieceAre) {
  const std::string pieces[] = {
      "<p>a  b</p><% x  =  1 %>",
      "<td class=\"<%= c %>\">\t%</td><%  If a Then %>y<% End If %>",
      "<%= v %>  <%@ x %><% a  b %>",
      "<b>z  </b>\t<%  Dim  a  %>%<i> w </i><%b%>",
  };
  for (const std::string& piece : pieces) {
    const std::size_t count = (1 << 20) / piece.size();
    const std::string one = Beautify(piece, {}, {});
    EXPECT_TRUE(Beautify(Repeated(piece, count), {}, {}) == Repeated(one, count))
        << "piece " << CLiteral(piece);
  }
}

// A block held in an attribute value between two such lines: the line before it ends in its
// "<%", the line after begins with its "%>", and both stay with the value however the lines'
// results are handed on.
TEST(LongPageLines, KeepABlockHeldInAValueWithTheValue) {
  const std::string piece = "<p>a  b</p><% x  =  1 %>";
  const std::string one = Beautify(piece, {}, {});
  for (const std::size_t count : {std::size_t{3}, (std::size_t{1} << 20) / piece.size()}) {
    const std::string text =
        Repeated(piece, count) + "<a href=\"<%\r\ny\r\n%>\">" + Repeated(piece, count);
    const std::string expected =
        Repeated(one, count) + "<a href=\"<%\r\ny\r\n%>\">" + Repeated(one, count);
    EXPECT_TRUE(Beautify(text, {}, {}) == expected) << count << " pieces a line";
  }
}

}  // namespace
}  // namespace quellin::testing
