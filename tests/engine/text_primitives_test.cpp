// The text routines, each row checked against the engine and the oracle.
#include "text_primitives.h"

#include <gtest/gtest.h>

#include <string>

#include "keyword_lists.h"
#include "oracle.h"
#include "test_text.h"

namespace quellin {
namespace {

using testing::CLiteral;
using testing::Marked;

struct ReplaceRow {
  std::string text;
  std::string find;
  std::string replacement;
  std::string expected;
  Match match = Match::Anywhere;
};

TEST(ReplaceAll, Rows) {
  const ReplaceRow rows[] = {
      {"a  b   c", "  ", " ", "a b c"},
      {"x<% y", "<% ", "\r\n<% \r\n", "x\r\n<% \r\ny"},
      {"<% a <% ", "<% ", "\r\n<% \r\n", "\r\n<% \r\na \r\n<% \r\n"},
      {"x<%<%\r\n", "<%\r\n", "\r\n<% \r\n", "x\r\n<% \r\n<% \r\n"},
      {"a%>%>", "%>", "\r\n%>\r\n", "a\r\n%>\r\n\r\n%>\r\n"},
      {"\r\n\r\n\r\n\r\n", "\r\n\r\n", "\r\n", "\r\n"},
      {"EndIf x", "endif", "end if", "end if x"},
      {"a>b>", ">", Marked(">³"), Marked("a>³b>³")},
      {"@\xC4\xD6\xDC@ @\xE4\xF6\xFC@ >", ">", ">\xB3", "@\xC4\xD6\xDC@ @\xE4\xF6\xFC@ >\xB3"},
      {"abc", "", "x", "abc"},
      {"\xC0\x62\x63 \xE0\x42\x43", "\xE0\x62\x63", "x", "x x"},
      {"\x9F\xFF\x8A\x9A", "\xFF\x9A", "y", "\x9Fy\x9A"},
      {"\xD7\xF7", "\xF7", "x", "\xD7x"},
      {"Sendif endif EndIf_ (ENDIF)", "endif", "end if", "Sendif end if EndIf_ (end if)",
       Match::WholeWord},
      {"endifendif endif", "endif", "end if", "endifendif end if", Match::WholeWord},
  };
  for (const ReplaceRow& row : rows) {
    SCOPED_TRACE(CLiteral(row.text) + " " + CLiteral(row.find));
    bool whole_word = row.match == Match::WholeWord;
    EXPECT_EQ(CLiteral(ReplaceAll(row.text, row.find, row.replacement, row.match)),
              CLiteral(row.expected));
    EXPECT_EQ(CLiteral(oracle::ReplaceAllBytes(row.text, row.find, row.replacement, whole_word)),
              CLiteral(row.expected));
  }
}

TEST(ReplaceOutsideQuotes, Rows) {
  const ReplaceRow rows[] = {
      {"a\"b  c\"d  e", "  ", " ", "a\"b  c\"d e"},
      {"a\"b  c", "  ", " ", "a\"b  c"},
      {"a  \"b  c", "  ", " ", "a \"b  c"},
      {"\"a\r\n  b\"  c\r\n  d", "  ", " ", "\"a\r\n  b\" c\r\n d"},
      {"x \"\" y  z", "  ", " ", "x \"\" y z"},
      {"endif \"endif\" xendif Endif", "endif", "end if", "end if \"endif\" xendif end if",
       Match::WholeWord},
      {"\"a\"endif", "endif", "end if", "\"a\"end if", Match::WholeWord},
  };
  for (const ReplaceRow& row : rows) {
    SCOPED_TRACE(CLiteral(row.text));
    bool whole_word = row.match == Match::WholeWord;
    EXPECT_EQ(CLiteral(ReplaceOutsideQuotes(row.text, row.find, row.replacement, row.match)),
              CLiteral(row.expected));
    EXPECT_EQ(CLiteral(oracle::ReplaceOutsideQuotesBytes(row.text, row.find, row.replacement,
                                                         whole_word)),
              CLiteral(row.expected));
  }
}

TEST(CommentStart, Rows) {
  const std::pair<std::string, std::size_t> rows[] = {
      {"a ' b", 2},
      {"x = 1 REM c", 6},
      {"rem x", 0},
      {"Rem", 0},
      {"x:REM", 2},
      {"'", 0},
      {"", 0},
      {"a = \"b\" ' c", 8},
      {"If bRemember Then", 17},
      {"Premium = 2", 11},
      {"REM_x", 5},
      {"If x = \"it's\" Then", 18},
      {"If x = \"rem\" Then", 17},
      {"a = \"unclosed ' rem", 19},
      {"a = \"\" 'c", 7},
      {"\xB3REM\xB3", 1},
  };
  for (const auto& [line, start] : rows) {
    SCOPED_TRACE(CLiteral(line));
    EXPECT_EQ(CommentStart(line), start);
    EXPECT_EQ(oracle::CommentStartBytes(line), start);
  }
}

TEST(KeywordForm, Rows) {
  const std::pair<std::string, std::string> rows[] = {
      {"x = 1 REM c", "X³=³1³"},
      {"Response.Write \"a b\" ' note", "RESPONSE.WRITE³³"},
      {"Remark", "REMARK"},
      {"", ""},
      {"End If", "END³IF"},
      {"If \"a", "IF³IF³A"},
      {"If x = \"a Then", "IF³X³=³IF³X³=³A³THEN"},
      {"If bRemember Then", "IF³BREMEMBER³THEN"},
      {"a\"b\"c\"d\"e", "ACE"},
      {"x = \"it's\" & y ' c", "X³=³³&³Y³"},
  };
  for (const auto& [line, form] : rows) {
    SCOPED_TRACE(CLiteral(line));
    EXPECT_EQ(CLiteral(KeywordForm(line)), CLiteral(Marked(form)));
    EXPECT_EQ(CLiteral(oracle::KeywordFormBytes(line)), CLiteral(Marked(form)));
  }
  const std::string latin = "\xE0\xFF\xDF\xB5";
  EXPECT_EQ(CLiteral(KeywordForm(latin)), CLiteral("\xC0\x9F\xDF\xB5"));
}

TEST(LineSignature, Rows) {
  const std::pair<std::string, std::string> rows[] = {
      {"End If", "³END³IF³"},
      {"if a<b then", "³IF³A³<B³THEN³"},
      {"<TABLE border=1>", "³³<TABLE³BORDER=1>³³"},
      {"", "³³"},
      {"<td>Don't</td>", "³³<TD>³DON³"},
      {"If x = \"rem\" Then", "³IF³X³=³³THEN³"},
      {"a>>b", "³A>³>³B³"},
      {"x = 1 rem <td>", "³X³=³1³³"},
  };
  for (const auto& [line, signature] : rows) {
    SCOPED_TRACE(CLiteral(line));
    EXPECT_EQ(CLiteral(LineSignature(line)), CLiteral(Marked(signature)));
    EXPECT_EQ(CLiteral(oracle::LineSignatureBytes(line)), CLiteral(Marked(signature)));
  }
}

TEST(UpperCase, FollowsTheWindows1252Table) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string upper = UpperCase(all);
  EXPECT_EQ(CLiteral(upper), CLiteral(oracle::UpperCaseBytes(all)));
  const std::pair<unsigned char, unsigned char> samples[] = {
      {'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'{', '{'},   {0xE0, 0xC0},
      {0xFE, 0xDE}, {0xF7, 0xF7}, {0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E},
      {0xFF, 0x9F}, {0xDF, 0xDF}, {0xB5, 0xB5}, {0xB3, 0xB3}, {0xE2, 0xC2},
  };
  for (const auto& [from, to] : samples) {
    EXPECT_EQ(UpperByte(from), to) << int{from};
    EXPECT_EQ(static_cast<unsigned char>(upper[from]), to) << int{from};
  }
}

KeywordLists Framed(std::initializer_list<const char*> indent,
                    std::initializer_list<const char*> outdent) {
  KeywordLists lists;
  for (const char* word : indent) lists.indent.push_back(std::string("\xB3") + word + "\xB3");
  for (const char* word : outdent) lists.outdent.push_back(std::string("\xB3") + word + "\xB3");
  for (const char* tag : {"HTML", "BODY", "TABLE", "TR", "TD", "FONT"}) {
    lists.indent2.push_back(std::string("\xB3<") + tag);
    lists.outdent2.push_back(std::string("\xB3</") + tag);
  }
  return lists;
}

void ExpectSameLists(const KeywordLists& actual, const KeywordLists& expected) {
  EXPECT_EQ(actual.indent, expected.indent);
  EXPECT_EQ(actual.outdent, expected.outdent);
  EXPECT_EQ(actual.indent2, expected.indent2);
  EXPECT_EQ(actual.outdent2, expected.outdent2);
}

TEST(KeywordLists, NormaliseToUpperCaseEntries) {
  const KeywordLists expected =
      Framed({"FOR", "IF", "ELSE", "REPEAT", "DO", "FUNCTION", "SELECT", "SUB", "WHILE", "WITH",
              "CLASS", "PROPERTY", "ELSEIF"},
             {"NEXT", "ELSE", "WEND", "UNTIL", "LOOP", "END", "LOOP\xB3WHILE", "ELSEIF"});
  ExpectSameLists(NormalisedKeywordLists(), expected);
  ExpectSameLists(oracle::NormaliseKeywordListsSlowly(StoredKeywordLists()), expected);
  KeywordLists stored = StoredKeywordLists();
  NormaliseKeywordLists(stored);
  ExpectSameLists(stored, expected);
}

TEST(KeywordLists, NormaliseTrimsAndTurnsBlanksIntoMarks) {
  KeywordLists lists;
  lists.indent = {Marked("³loop³while³"), Marked(" ³end if³\t"), Marked("³REMOVE³"),
                  Marked("³if³")};
  const std::vector<std::string> expected = {Marked("³LOOP³WHILE³"), Marked("³END³IF³"),
                                             Marked("³REMOVE³"), Marked("³IF³")};
  EXPECT_EQ(oracle::NormaliseKeywordListsSlowly(lists).indent, expected);
  NormaliseKeywordLists(lists);
  EXPECT_EQ(lists.indent, expected);
}

}  // namespace
}  // namespace quellin
