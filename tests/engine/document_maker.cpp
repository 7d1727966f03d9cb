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
                                             "        ",
                                             "On Error Resume Next",
                                             "Resume",
                                             "Resume Next",
                                             "Case Else",
                                             "If(a) Then",
                                             "ElseIf(b) Then",
                                             "While(x)",
                                             "IIf(a,1,2)",
                                             "If a Then b Else c",
                                             "<%next%>",
                                             "<%If x Then%>",
                                             "<%End If%>",
                                             "<% %>",
                                             "<%'c %>",
                                             "<%@LANGUAGE=VBSCRIPT%>",
                                             "<option <% If s Then %>selected<% End If %>>",
                                             "<a href=\"x.asp?id=<% =id %>\">",
                                             "<input value='<% =x %>'>",
                                             "m('a','x.asp?p=<%Response.Write p%>')",
                                             "' see <% here",
                                             "<td width=100%>",
                                             "<pre>",
                                             "</pre>",
                                             "<PRE class=x>",
                                             "<textarea>",
                                             "</TEXTAREA>",
                                             "<prefix>",
                                             "it's",
                                             "'a'",
                                             "\"a\"",
                                             "rs.MoveNext: Loop",
                                             "For i = 1 To n : c = c & s : Next",
                                             "Do: x = 1: Loop",
                                             "z = 1: Do While a",
                                             "Sub S : With t",
                                             "End With : End Sub",
                                             "#10:00#",
                                             "x = \"a:b\": If t > #1:00# Then",
                                             "If a Then Exit Do: b = 1",
                                             "Case 1: If a Then b",
                                             "::",
                                             "<div>",
                                             "</div>",
                                             "<DIV class=a>",
                                             "<ul>",
                                             "<li>",
                                             "</li>",
                                             "</ul>",
                                             "<dt>",
                                             "<dd>",
                                             "<tbody>",
                                             "<th>",
                                             "<tr><td>a",
                                             "<div/>",
                                             "<br/>",
                                             "<track>",
                                             "<input>",
                                             "<script>",
                                             "</script>",
                                             "<SCRIPT type=x>",
                                             "<style>",
                                             "</style>",
                                             "</Style >",
                                             "<script src=x/>",
                                             "document.write('<div>')",
                                             "<!--",
                                             "-->",
                                             "<!-- <div> -->",
                                             "\t\t",
                                             "   \t",
                                             "<script language=vbscript>",
                                             "<SCRIPT TYPE = 'text/VBScript'>",
                                             "<script type=\"text/javascript\">",
                                             "</SCRIPT >",
                                             "value='a  b'",
                                             "t = '<span  style=\"x\">';",
                                             "\\'",
                                             "\\",
                                             "='",
                                             "=\"",
                                             "= \"",
                                             "<td style=\"a: 1;",
                                             "<div title='a",
                                             "  b: 2\">",
                                             "'  note   here",
                                             "<a href=\"<%",
                                             "%>\">",
                                             "<td width=100%><pre>",
                                             "' was <%= x",
                                             "<%= a <%= b %>"};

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
    "<%If total > 0 Then%>",
    "  <p>Don't miss <% Response.Write total %>   offers</p>",
    "<select><option value=\"1\" <% If s = 1 Then %>selected<% End If %>>One</option></select>",
    "\t<a href=\"item.asp?id=<% =rs(\"id\") %>\">item</a>",
    "<script>m('a',  'x.asp?p=<%Response.Write p%>');</script>",
    "<%End If%>",
    "<table width=100%><tr><td>x</td></tr></table>",
    "<pre>",
    "  keep   this    <% =x %>",
    "",
    "</pre>",
    "<textarea name=\"t\">  a   b",
    "</textarea>",
    "  <div class=\"box\"  style=\"margin: 0;",
    "      padding:  2px\"  title='two  words'>",
    "    <ul>",
    "<% For i = 1 To 3 %>",
    "      <li><%= i %>",
    "<% Next %>",
    "    </ul>",
    "\t<script type=\"text/javascript\">",
    "\t\tfunction go(id) {",
    "\t\t\tif (id < 0) { document.write('<div  class=\"a\">'); }",
    "\t\t\tvar t = 'it\\'s  here',  u = \"a  b\";",
    "<% If a Then %>",
    "\t\t  var s = \"<% =s %>\";",
    "<% End If %>",
    "\t\t}",
    "\t</script>",
    "  <style>",
    "    td { padding: 0 }",
    "  </style>",
    "  <!-- <div>",
    "  </div> -->",
    "  </div>",
    "<script language=\"VBScript\">",
    "  Sub Check_OnClick",
    "    If document.f.q.value = \"\" Then",
    "      MsgBox \"Empty   field\"",
    "    End If",
    "  End Sub",
    "</script>",
    "<a href=\"<%",
    "If admin Then",
    "  Response.Write \"edit.asp\"",
    "Else",
    "  Response.Write \"view.asp\"",
    "End If",
    "%>\">open</a>",
    "<td width=100%><pre>  a   b</pre></td>",
    "<%",
    "' was <%= total",
    "On Error Resume Next",
    "If(total > 1) Then",
    "Response.Write \"many   \"",
    "  ElseIf(total = 1) Then",
    "Response.Write \"one\"",
    "End If",
    "x = 1 ' see <% here",
    "y = 2   '   aligned    note   endif",
    "If a Then b Else c",
    "Do While Not rs.EOF: n = n + 1",
    "  t = #10:00#: rs.MoveNext: Loop",
    "Sub S : With t",
    ".a = \"x: y\"",
    "End With : End Sub",
    "%>",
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
  // A quarter of the documents hold no "<%", which makes them VBScript when read
  // automatically, though a "<" and a "%" may still meet across pieces.
  const bool without_openings = Below(4) == 0;
  std::string document;
  for (int n = Below(max_pieces + 1); n > 0; --n) {
    const std::string& fragment = kFragments[Below(static_cast<int>(kFragments.size()))];
    if (without_openings && fragment.find("<%") != std::string::npos) continue;
    document += fragment + Separator(true);
  }
  return document;
}

std::string DocumentMaker::TypicalPage() {
  static const std::vector<std::string> kIndents = {"", " ", "  ", "\t", "    ", "\t\t", "      "};
  std::string document;
  for (const std::string& line : kPage) {
    document += kIndents[Below(static_cast<int>(kIndents.size()))];
    document.append(line, std::min(line.find_first_not_of(" \t"), line.size()));
    document += "\r\n";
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
