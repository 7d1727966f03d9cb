// The page colouring, by what each part of a page is coloured as.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "coloured_document.h"
#include "line_state.h"
#include "page_colouring.h"

namespace quellin {
namespace {

using P = PageStyle;
using testing::ColourWhole;

struct Part {
  std::string text;  // found after the part before it
  PageStyle style;   // of each of its bytes
};

struct Case {
  const char* name;
  std::string page;
  std::vector<Part> parts;
  std::optional<Reading> reading = std::nullopt;  // by default, as the content says
};

// A "<%" that opens nothing visible, so that a page without script is read as a page.
const std::string kPageMark = "<%%>";

const Case kCases[] = {
    {"OpeningInAStringOpensNothing",
     "<% s = \"<%\" %>\r\n<!DOCTYPE html>\r\n",
     {{"<%", P::Delimiter},
      {"s", P::VBScriptIdentifier},
      {"\"<%\"", P::VBScriptString},
      {"%>", P::Delimiter},
      {"<!DOCTYPE", P::Tag},
      {"html", P::AttributeName},
      {">", P::Tag}}},
    {"OpeningInACommentOpensNothing",
     "<% ' see <% here\r\nx = 1 %>",
     {{"' see <% here", P::VBScriptComment},
      {"x", P::VBScriptIdentifier},
      {"1", P::VBScriptNumber},
      {"%>", P::Delimiter}}},
    {"ClosingEndsACommentAndAString",
     "<% a ' note %><p><% b = \"x %>y",
     {{"' note ", P::VBScriptComment},
      {"%>", P::Delimiter},
      {"<p>", P::Tag},
      {"\"x ", P::VBScriptString},
      {"%>", P::Delimiter},
      {"y", P::Text}}},
    {"ClosingOutsideScriptIsText",
     "<p>a %> b</p><% x %>",
     {{"a %> b", P::Text}, {"</p>", P::Tag}, {"<%", P::Delimiter}}},
    {"PercentOfAnOpeningInScriptClosesNothing",
     "<% a <%> b %>c",
     {{"<%> ", P::VBScriptDefault},
      {"b", P::VBScriptIdentifier},
      {"%>", P::Delimiter},
      {"c", P::Text}}},
    {"DelimiterKinds",
     "<%@ Language=\"VBScript\" %><%= a %><%\r\nIf b Then\r\n%>",
     {{"<%@", P::Delimiter},
      {"\"VBScript\"", P::VBScriptString},
      {"%>", P::Delimiter},
      {"<%=", P::Delimiter},
      {"a", P::VBScriptIdentifier},
      {"If", P::VBScriptKeyword},
      {"Then", P::VBScriptKeyword}, {"\r\n", P::VBScriptDefault},
      {"%>", P::Delimiter}}},
    {"ScriptInsideATagAndItsValue",
     "<option <% If s Then %>selected<% End If %> value=\"<%= v %>\">x</option>",
     {{"<option", P::Tag},
      {"If", P::VBScriptKeyword},
      {"selected", P::AttributeName},
      {"End", P::VBScriptKeyword},
      {"value", P::AttributeName},
      {"\"", P::AttributeValue},
      {"<%=", P::Delimiter},
      {"v", P::VBScriptIdentifier},
      {"\"", P::AttributeValue},
      {">", P::Tag},
      {"x", P::Text}}},
    {"TagsCarryOverLinesAndValuesDoNot",
     "<table\r\n border=\"1\" title=\"open\r\nwidth=2>t" + kPageMark,
     {{"<table", P::Tag},
      {"border", P::AttributeName},
      {"\"1\"", P::AttributeValue},
      {"\"open", P::AttributeValue},
      {"width", P::AttributeName},
      {"2", P::AttributeValue},
      {">", P::Tag},
      {"t", P::Text}}},
    {"CommentsAndEntities",
     "<!-- a <% x %> b\r\n-->&amp; &#160; &#x20AC; & c" + kPageMark,
     {{"<!-- a ", P::HtmlComment},
      {"x", P::VBScriptIdentifier},
      {" b\r\n-->", P::HtmlComment},
      {"&amp;", P::Entity},
      {"&#160;", P::Entity},
      {"&#x20AC;", P::Entity},
      {"& c", P::Text}}},
    {"VBScriptElementBody",
     "<script language=\"VBScript\">\r\nSub Go() ' go\r\nEnd Sub\r\n</script>\r\n<p>" + kPageMark,
     {{"Sub", P::VBScriptKeyword},
      {"Go", P::VBScriptIdentifier},
      {"' go", P::VBScriptComment},
      {"End", P::VBScriptKeyword},
      {"</script>", P::Tag},
      {"<p>", P::Tag}}},
    {"ServerScriptWithoutLanguageIsVBScript",
     "<script runat=\"server\">Dim a</script><script type=\"text/vbscript\">Go</script>" + kPageMark,
     {{"Dim", P::VBScriptKeyword}, {"a", P::VBScriptIdentifier}, {"Go", P::VBScriptIdentifier}}},
    {"JavaScriptBodyEndsAtItsClosingTag",
     "<script>var s = \"<b>\"; n = <%= n %>;</script><script src=\"a.js\" />x" + kPageMark,
     {{"var s = \"<b>\"; n = ", P::JavaScript},
      {"<%=", P::Delimiter},
      {"n", P::VBScriptIdentifier},
      {";", P::JavaScript},
      {"</script>", P::Tag},
      {"/>", P::Tag},
      {"x", P::Text}}},
    {"CssBody",
     "<STYLE>\r\np { color: red }\r\n</STYLE>" + kPageMark,
     {{"\r\np { color: red }\r\n", P::Css}, {"</STYLE>", P::Tag}}},
    {"VBScriptTokens",
     "x = \"a \"\"b\"\" c\" & #1/2/2003# + &HFF& + 1.5E3 + .5: bRemember rem done",
     {{"\"a \"\"b\"\" c\"", P::VBScriptString},
      {"&", P::VBScriptDefault},
      {"#1/2/2003#", P::VBScriptDate},
      {"&HFF&", P::VBScriptNumber},
      {"1.5E3", P::VBScriptNumber},
      {".5", P::VBScriptNumber},
      {"bRemember", P::VBScriptIdentifier},
      {"rem done", P::VBScriptComment}}},
    {"VBScriptDocumentHasNoDelimiters",
     "Dim s ' a <% in a comment\r\n<% x %>\r\n",
     {{"Dim", P::VBScriptKeyword},
      {"' a <% in a comment", P::VBScriptComment},
      {"<%", P::VBScriptDefault},
      {"x", P::VBScriptIdentifier},
      {"%>", P::VBScriptDefault}},
     Reading::VBScript},
    {"UnclosedStringAndDateEndWithTheLine",
     "a = \"open\r\nb = #1/2\r\n",
     {{"\"open", P::VBScriptString},
      {"b", P::VBScriptIdentifier},
      {"#", P::VBScriptDefault},
      {"1", P::VBScriptNumber}},
     Reading::VBScript},
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class Colouring : public ::testing::TestWithParam<Case> {};

TEST_P(Colouring, GivesEachPartItsStyle) {
  const Case& c = GetParam();
  const Reading reading = c.reading.value_or(ReadingOfContent(c.page));
  std::vector<PageStyle> styles(c.page.size());
  std::vector<LineState> next_lines;
  ColourText(c.page, reading, {}, styles.data(), next_lines);
  std::size_t from = 0;
  for (const Part& part : c.parts) {
    const std::size_t at = c.page.find(part.text, from);
    ASSERT_NE(at, std::string::npos) << part.text;
    for (std::size_t k = at; k < at + part.text.size(); ++k) {
      EXPECT_EQ(int(styles[k]), int(part.style))
          << "byte " << k - at << " of '" << part.text << "'";
    }
    from = at + part.text.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, Colouring, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingOfContent, IsAPageOnlyWithAnOpening) {
  EXPECT_EQ(ReadingOfContent("<p>x</p>\r\nDim a"), Reading::VBScript);
  EXPECT_EQ(ReadingOfContent("a %> b <"), Reading::VBScript);
  EXPECT_EQ(ReadingOfContent("<p><%= a %></p>"), Reading::Page);
  EXPECT_EQ(ReadingOfContent("x <%"), Reading::Page);
}

// Every kind of line break ends a line, and the state after each is the next line's.
TEST(ColourText, KeepsAStateForEveryLineBreak) {
  const std::string page = "<%\r\na\rb\nc %>\r\n<!--\n-->";
  std::vector<LineState> states;
  ColourWhole(page, &states);
  ASSERT_EQ(states.size(), 6u);
  EXPECT_TRUE(states[1].in_script && states[2].in_script && states[3].in_script);
  EXPECT_FALSE(states[4].in_script);
  EXPECT_EQ(states[5].place, HtmlPlace::Comment);
}

}  // namespace
}  // namespace quellin
