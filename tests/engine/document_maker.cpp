#include "document_maker.h"

#include <string_view>
#include <vector>

namespace quellin::testing {

namespace {

using namespace std::string_literals;

const std::vector<std::string> kFragments = {"If",
                                             "if",
                                             "Then",
                                             "THEN",
                                             "then",
                                             "End",
                                             "End If",
                                             "Else",
                                             "ElseIf",
                                             "Else If",
                                             "Do",
                                             "Loop",
                                             "While",
                                             "Until",
                                             "Wend",
                                             "Exit",
                                             "For",
                                             "Next",
                                             "Function",
                                             "Sub",
                                             "Select",
                                             "Case",
                                             "With",
                                             "Class",
                                             "Property",
                                             "REM",
                                             "rem",
                                             "Rem",
                                             "bRemember",
                                             "'",
                                             "'",
                                             "\"",
                                             "\"",
                                             "\"\"",
                                             "\"a b\"",
                                             "<%",
                                             "<%",
                                             "%>",
                                             "%>",
                                             "<%=",
                                             "<%=",
                                             "<% ",
                                             "<%%>",
                                             "%%<<<<=",
                                             ">>>>%%",
                                             "<",
                                             ">",
                                             "<table>",
                                             "</table>",
                                             "<tr>",
                                             "</tr>",
                                             "<td>",
                                             "</td>",
                                             "<b>",
                                             "endif",
                                             "EndIf",
                                             "Sendif",
                                             "_",
                                             " _",
                                             "a",
                                             "x = 1",
                                             ":",
                                             "(",
                                             ")",
                                             "=",
                                             "(a)Then",
                                             "x(1)REM",
                                             ":rem",
                                             "\xB3",
                                             "\xB3\xB3",
                                             "\xC2\xB3",
                                             "\xC2\xB3\xC2\xB3",
                                             "\xEA\xB3\xB3",
                                             "\xE2\xB3\xB3",
                                             "\xE2\xB3\xC2\xB3",
                                             "\xE0\xFF",
                                             "@\xC4\xD6\xDC@",
                                             "@\xE4\xF6\xFC@",
                                             "\t",
                                             " ",
                                             "  ",
                                             "        "};

const std::vector<std::string> kBreaks = {"\r\n", "\r\n", "\r\n", "\n", "\n", "\r", "\n\r"};

const std::vector<std::string> kPage = {
    "<%@ Language=\"VBScript\" %>",
    "<!--#include file=\"inc/conn.asp\"-->",
    "<%",
    " Option Explicit",
    "    Dim rs, sql, i, total",
    "      Function FormatPrice(v)",
    "      If IsNull(v) Then",
    "      FormatPrice = \"n/a\"",
    "ElseIf v < 0 Then",
    "  FormatPrice = \"-\" & FormatNumber(Abs(v), 2)",
    "Else",
    "\tFormatPrice = FormatNumber(v, 2)   ' two decimals",
    "      End If",
    "\tEnd Function",
    "%>",
    "",
    "<html>",
    "\t<body>",
    "\t\t<table border=\"1\"  class=\"list\">",
    "\t<tr><th>Name</th><th>Price</th></tr>",
    "<%",
    "      sql = \"SELECT name, price FROM items WHERE cat = 3\"",
    " Set rs = conn.Execute(sql)",
    "Do While Not rs.EOF",
    "\ti = i + 1",
    "If rs(\"price\") > 100 Then total = total + 1",
    "%>",
    "      <tr class=\"<%= iif(i mod 2, \"odd\", \"even\") %>\">",
    "\t<td><%= Server.HTMLEncode(rs(\"name\")) %></td>",
    "\t<td align=\"right\"><%= FormatPrice(rs(\"price\")) %></td>",
    "    </tr>",
    "<%",
    "      rs.MoveNext",
    "      Loop",
    "Select Case total",
    "\t\tCase 0",
    "\tResponse.Write \"<p>none   over 100</p>\"",
    "  Case Else",
    "\t\tResponse.Write \"<p>\" & total & \" over 100</p>\"",
    "      End Select",
    " For i = 1 To 3",
    "    If i = 2 Then Exit For",
    "Next",
    "If bRemember Then ' keep",
    "x = \"it's\" : EndIf",
    "%>",
    "  </table>",
    "</body>",
    "</html>",
};

}  // namespace

std::string DocumentMaker::Separator(bool breaks) {
  int roll = Below(100);
  if (breaks && roll < 25) return kBreaks[Below(static_cast<int>(kBreaks.size()))];
  if (roll < 55) return " ";
  if (roll < 60) return "\t";
  if (roll < 63) return std::string(1 + Below(40), ' ');
  if (breaks && roll < 64) return "\0"s;
  return "";
}

std::string DocumentMaker::TrickyLine(int max_pieces) {
  std::string line;
  for (int n = Below(max_pieces + 1); n > 0; --n) {
    line += kFragments[Below(static_cast<int>(kFragments.size()))] + Separator(false);
  }
  return line;
}

std::string DocumentMaker::Tricky(int max_pieces) {
  std::string document;
  for (int n = Below(max_pieces + 1); n > 0; --n) {
    document += kFragments[Below(static_cast<int>(kFragments.size()))] + Separator(true);
  }
  return document;
}

std::string DocumentMaker::DamagedPage() {
  std::string document;
  for (const std::string& line : kPage) {
    int roll = Below(100);
    if (roll < 8) continue;
    std::string text = line;
    if (roll < 14) text = std::string(Below(6), Below(2) ? '\t' : ' ') + text;
    if (roll < 18 && !text.empty()) text = text.substr(0, Below(static_cast<int>(text.size())));
    if (roll >= 95) text += TrickyLine(3);
    int copies = roll >= 92 && roll < 95 ? 2 : 1;
    for (int c = 0; c < copies; ++c) document += text + kBreaks[Below(3)];
  }
  return document;
}

}  // namespace quellin::testing
