// Whole runs on small documents: each row is checked with its line ends as CR LF, LF and
// CR, against the oracle, and on its own result, which must come back unchanged; the engine
// gives each result under every speed setting the tests know.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "beautify.h"
#include "engine_tunings.h"
#include "oracle.h"
#include "test_text.h"

namespace quellin {
namespace {

using namespace std::string_literals;
using testing::CLiteral;
using testing::JoinLines;

struct Row {
  const char* name;
  std::vector<std::string> in;
  std::vector<std::string> out;
  BeautifySettings settings = {};
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

const BeautifySettings kOneBlank{.indent = {IndentUnit::Blank, 1}};
const BeautifySettings kThreeBlanks{.indent = {IndentUnit::Blank, 3}};
const BeautifySettings kOneTab{.indent = {IndentUnit::Tab, 1}};
const BeautifySettings kTwoTabs{.indent = {IndentUnit::Tab, 2}};
const BeautifySettings kHtml{.html = HtmlLayout::Tags};
const BeautifySettings kNoScript{.doscript = false};
const BeautifySettings kUtf8{.encoding = Encoding::Utf8};
const BeautifySettings kAsp{.kind = DocumentKind::Asp};
const BeautifySettings kAspHtml{.html = HtmlLayout::Tags, .kind = DocumentKind::Asp};
const BeautifySettings kVBScript{.kind = DocumentKind::VBScript};
const BeautifySettings kBlocks{.html = HtmlLayout::Blocks, .kind = DocumentKind::Asp};
const BeautifySettings kBlocksOneTab{
    .indent = {IndentUnit::Tab, 1}, .html = HtmlLayout::Blocks, .kind = DocumentKind::Asp};
const BeautifySettings kKeep{.html = HtmlLayout::Keep, .kind = DocumentKind::Asp};
const BeautifySettings kNoEndIf{.close_one_line_ifs = false};
const BeautifySettings kPascal{.keyword_case = KeywordCase::Pascal};
const BeautifySettings kOneLineBlocks{.kind = DocumentKind::Asp,
                                      .one_line_blocks = OneLineBlocks::Keep};
const BeautifySettings kOneLineBlocksKeep{.html = HtmlLayout::Keep,
                                          .kind = DocumentKind::Asp,
                                          .one_line_blocks = OneLineBlocks::Keep};
const BeautifySettings kUpper{.keyword_case = KeywordCase::Upper};
const BeautifySettings kLowerAsp{.kind = DocumentKind::Asp, .keyword_case = KeywordCase::Lower};
const BeautifySettings kKeepBlank{.blank_lines = BlankLines::Keep};
const BeautifySettings kKeepBlankKeep{
    .html = HtmlLayout::Keep, .kind = DocumentKind::Asp, .blank_lines = BlankLines::Keep};

const std::vector<std::string> kBlockIf = {"<%", "If a Then", "b", "End If", "%>"};

const Row kRows[] = {
    // White space and delimiters.
    {"EmptyDocument", {}, {}},
    {"BlankLinesLeaveNothing", {"", "  ", ""}, {}},
    {"BlanksCollapseOutsideQuotes",
     {"  a   =    \"x    y\"\t\tz  ", "", "", "b"},
     {"a = \"x    y\" z", "b"}},
    {"NulEndsTheDocument", {"a\0b"s, "c"}, {"a"}},
    {"DirectiveClosingSplit", {"<%@ Language=VBScript %>"}, {"<%@ Language=VBScript", "%>"}},
    {"OutputExpressionAcrossLines", {"<p><%= a", "%></p>"}, {"<p><%= a", "%></p>"}},
    {"OutputExpressionInCell", {"<td><%= name %></td>"}, {"<td><%= name %></td>"}},
    {"LaterOutputExpressionTakesTheClosing", {"<%= a <%= b %>"}, {"<%= a <%= b %>"}},
    {"UnclosedOutputExpressionOpensScript",
     {"<%= a", "If b Then", "c"},
     {"<%= a", "If b Then", "  c"}},
    {"BlankBeforeEqualsIsNoOutputExpression", {"<% = a %>"}, {"<%", "= a", "%>"}},
    {"ScriptBlockStartsTheResult", kBlockIf, {"<%", "If a Then", "  b", "End If", "%>"}},
    {"OneLineScriptBlock", {"<% x %>"}, {"<%", "x", "%>"}},
    {"OneBlankPerLevel", kBlockIf, {"<%", "If a Then", " b", "End If", "%>"}, kOneBlank},
    {"ThreeBlanksPerLevel",
     kBlockIf,
     {"<%", "If a Then", "   b", "End If", "%>"},
     kThreeBlanks},
    {"OneTabPerLevel", kBlockIf, {"<%", "If a Then", "\tb", "End If", "%>"}, kOneTab},
    {"TwoTabsPerLevel", kBlockIf, {"<%", "If a Then", "\t\tb", "End If", "%>"}, kTwoTabs},
    // "EndIf" closes a block as "End If" does; it is written "end if" at the end.
    {"EndIfClosesTheBlock",
     {"<%", "If a Then", "b", "EndIf", "c", "%>"},
     {"<%", "If a Then", "  b", "end if", "c", "%>"}},
    {"EndIfInAnyCaseAfterStatements",
     {"If a Then", "If b Then c: ENDIF", "x = 1: endif", "y"},
     {"If a Then", "  If b Then c: end if", "  x = 1: end if", "y"}},
    {"EndIfClosesAOneLineIf", {"If a Then b EndIf", "c"}, {"If a Then b end if", "c"}},
    {"EndIfInsideWordsOrStringsClosesNothing",
     {"If a Then", "EndIfs = \"EndIf\"", "End If"},
     {"If a Then", "  EndIfs = \"EndIf\"", "End If"}},

    // Script indentation.
    {"IfElseEndIf",
     {"If a Then", "x = 1", "Else", "x = 2", "End If"},
     {"If a Then", "  x = 1", "Else", "  x = 2", "End If"}},
    {"OneLineIfClosed", {"If a Then b", "c"}, {"If a Then b end if", "c"}},
    {"SelectCase",
     {"Select Case a", "Case 1", "b", "End Select"},
     {"Select Case a", "  Case 1", "  b", "End Select"}},
    {"NestedFor",
     {"For i = 1 To 3", "For j = 1 To 2", "x", "Next", "Next"},
     {"For i = 1 To 3", "  For j = 1 To 2", "    x", "  Next", "Next"}},
    {"ElseSpaceIfOpensTwo",
     {"If a Then", "b", "Else If c Then", "d", "End If", "e"},
     {"If a Then", "  b", "Else If c Then", "    d", "  End If", "  e"}},
    {"IfAfterColonOpensNothing", {"a = 1: If b Then c", "d"}, {"a = 1: If b Then c", "d"}},
    {"KeywordsInLiteralsIgnored", {"x = \"If a Then\"", "y"}, {"x = \"If a Then\"", "y"}},
    {"WordsBeginningWithKeywords",
     {"Format x", "Ending y", "Premium = 2", "z"},
     {"Format x", "Ending y", "Premium = 2", "z"}},
    {"ScriptIndentationOff",
     {"If a Then b", "If c Then", "d", "End If"},
     {"If a Then b end if", "If c Then", "d", "End If"},
     kNoScript},
    {"HtmlIndentation",
     {"<table>", "<%", "For i = 1 To 2", "%>", "<tr>", "<td><%= i %></td>", "</tr>", "<%", "Next",
      "%>", "</table>"},
     {"<table>", "  <%", "  For i = 1 To 2", "    %>", "    <tr>", "    <td><%= i %></td>",
      "    </tr>", "    <%", "  Next", "  %>", "</table>"},
     kHtml},
    {"HtmlIndentationOffLeavesHtmlAlone",
     {"<table>", "<%", "x", "%>", "<tr>", "</tr>", "</table>"},
     {"<table>", "<%", "x", "%>", "<tr>", "</tr>", "</table>"}},

    // Each row below shows a fault of the naive rules that the run avoids.
    {"SwapPlaceholderTextKept",
     {"<% a = \"@\xC4\xD6\xDC@\" & \"@\xE4\xF6\xFC@\" %>"},
     {"<%", "a = \"@\xC4\xD6\xDC@\" & \"@\xE4\xF6\xFC@\"", "%>"}},
    {"RepeatedOpeningBeforeLineEnd", {"x<%<%", "y"}, {"x", "<%", "<%", "y"}},
    {"EndIfOnlyAsWholeWord",
     {"Sendif = blendIfNeeded", "EndIf", "x = \"endif\""},
     {"Sendif = blendIfNeeded", "end if", "x = \"endif\""}},
    {"RemInsideWordIsNoComment",
     {"If bRemember Then", "a", "End If"},
     {"If bRemember Then", "  a", "End If"}},
    {"ApostropheInLiteralIsNoComment",
     {"If x = \"it's\" Then", "a", "End If"},
     {"If x = \"it's\" Then", "  a", "End If"}},
    {"RemInLiteralIsNoComment",
     {"If x = \"rem\" Then", "a", "End If"},
     {"If x = \"rem\" Then", "  a", "End If"}},
    {"RemCommentCut", {"If a Then b REM c", "d"}, {"If a Then b end if REM c", "d"}},
    {"RemRightAfterCodeStaysAComment",
     {"If a Then x(1)REM c", "d"},
     {"If a Then x(1) end if REM c", "d"}},
    {"ContinuedIfLeftOpen",
     {"If a And _", "b Then", "c", "End If"},
     {"If a And _", "  b Then", "  c", "End If"}},
    {"OutputExpressionBeforeGreaterThan", {"<b><%= a %>></b>"}, {"<b><%= a %>></b>"}},
    {"OutputExpressionAfterLessThan", {"<<%= t %>>"}, {"<<%= t %>>"}},
    {"ShieldLookalikesKept",
     {"x = \"%%<<<<=\" & \">>>>%%\"", "<p>%%<<<<= <%= a %> >>>>%%</p>"},
     {"x = \"%%<<<<=\" & \">>>>%%\"", "<p>%%<<<<= <%= a %> >>>>%%</p>"}},
    {"SuperscriptThreeCollapsesInWindows1252",
     {"a = \xB3\xB3\xB3 b", "\xEA\xB3\xB3"},
     {"a = \xB3 b", "\xEA\xB3"}},
    {"SuperscriptThreeCollapsesInUtf8",
     {"a = \xC2\xB3\xC2\xB3\xC2\xB3 b", "x = \"\xC2\xB3\xC2\xB3\""},
     {"a = \xC2\xB3 b", "x = \"\xC2\xB3\xC2\xB3\""},
     kUtf8},
    {"OtherUtf8CharactersUntouched",
     {"\xEA\xB3\xB3 \xE2\xB3\xB3", "\xE2\xB3\xC2\xB3"},
     {"\xEA\xB3\xB3 \xE2\xB3\xB3", "\xE2\xB3\xC2\xB3"},
     kUtf8},
    {"ThenAfterParenthesisIsBlockIf",
     {"If (a)Then", "b", "End If", "If x=\"T\"then", "c", "End If", "If aThen"},
     {"If (a)Then", "  b", "End If", "If x=\"T\"then", "  c", "End If", "If aThen end if"}},
    {"ThenBeforeCommentIsBlockIf",
     {"If a Then ' note", "b", "End If"},
     {"If a Then ' note", "  b", "End If"}},
    {"EndIfGoesBeforeComment", {"If a Then b ' note", "c"}, {"If a Then b end if ' note", "c"}},
    // A line met again, at another level, comes to what it came to the first time.
    {"RepeatedLinesAgain",
     {"If a Then b ' note", "If a Then", "If a Then b ' note", "If a Then", "End If", "End If"},
     {"If a Then b end if ' note", "If a Then", "  If a Then b end if ' note", "  If a Then",
      "  End If", "End If"}},
    // A line wholly in script keeps its comment; a piece of a line split at its delimiters
    // does not, and has it restored.
    {"ClosedOneLineIfRestoredOnBothSidesOfTheAppendedWords",
     {"If a Then b = \"endif\" ' endif", "If a Then b ' endif", "c"},
     {"If a Then b = \"endif\" end if ' endif", "If a Then b end if ' endif", "c"}},
    {"PieceOfASplitLineHasItsCommentRestored",
     {"<% If a Then b ' endif %>", "<% If a Then b = \"endif\" ' endif"},
     {"<%", "If a Then b end if ' end if", "%>", "<%", "If a Then b = \"endif\" end if ' end if"}},
    {"EmptyScriptBlockSplitAtOnce", {"<%%>"}, {"<%", "%>"}},
    {"DoWhileOpensOneLevel", {"Do While a", "b", "Loop", "c"}, {"Do While a", "  b", "Loop", "c"}},
    {"LoopWhileClosesOneLevel",
     {"Do", "b", "Loop While a", "c"},
     {"Do", "  b", "Loop While a", "c"}},
    {"DoUntilAndLoopUntil",
     {"Do Until a", "b", "Loop Until c", "d"},
     {"Do Until a", "  b", "Loop Until c", "d"}},
    {"WhileWend", {"While a", "b", "Wend", "c"}, {"While a", "  b", "Wend", "c"}},
    {"ExitFunctionOpensNothing",
     {"Function F", "If a Then", "Exit Function", "End If", "End Function", "x"},
     {"Function F", "  If a Then", "    Exit Function", "  End If", "End Function", "x"}},
    {"ExitForInOneLineIf",
     {"For i = 1 To 2", "If a Then Exit For", "b", "Next", "c"},
     {"For i = 1 To 2", "  If a Then Exit For end if", "  b", "Next", "c"}},
    {"ClassPropertyWith",
     {"Class C", "Property Get P", "With x", ".a = 1", "End With", "End Property", "End Class",
      "y"},
     {"Class C", "  Property Get P", "    With x", "      .a = 1", "    End With", "  End Property",
      "End Class", "y"}},
    {"ElseIfStandsOneLevelOut",
     {"If a Then", "b", "ElseIf c Then", "d", "End If"},
     {"If a Then", "  b", "ElseIf c Then", "  d", "End If"}},
};

// "On Error Resume Next" closes no loop.
const Row kResumeNextRows[] = {
    {"OnErrorResumeNextClosesNothing",
     {"On Error Resume Next", "If a Then", "b", "End If"},
     {"On Error Resume Next", "If a Then", "  b", "End If"}},
    {"ResumeNextInOneLineIf",
     {"If e Then Resume Next", "c"},
     {"If e Then Resume Next end if", "c"}},
    {"LoopAroundResumeNextStillCloses",
     {"<%", "For Each f In fs", "On Error Resume Next", "x", "Next", "y", "%>"},
     {"<%", "For Each f In fs", "  On Error Resume Next", "  x", "Next", "y", "%>"}},
};

// No level stays below zero after a line; a line's closers and openers still meet first.
const Row kFloorRows[] = {
    {"StrayNextDoesNotFlattenWhatFollows",
     {"Next", "If a Then", "b", "End If"},
     {"Next", "If a Then", "  b", "End If"}},
    {"StrayElseStandsAtZeroAndLeavesZero",
     {"Else", "x", "If a Then", "b", "End If"},
     {"Else", "x", "If a Then", "  b", "End If"}},
    {"ManyStrayClosers",
     {"Next", "Next", "Next", "a", "Next", "b"},
     {"Next", "Next", "Next", "a", "Next", "b"}},
    {"StrayHtmlClosing",
     {"</td>", "<table>", "<tr>", "x", "</tr>", "</table>"},
     {"</td>", "<table>", "  <tr>", "    x", "  </tr>", "</table>"},
     kAspHtml},
};

// A "<%" glued to the code after it is split from it, so the code classes its own line.
const Row kGluedOpeningRows[] = {
    {"GluedKeyword", {"<%next%>"}, {"<%", "next", "%>"}},
    {"GluedComment", {"<%'c %>"}, {"<%", "'c", "%>"}},
    {"GluedStatement", {"<%Response.Write x%>"}, {"<%", "Response.Write x", "%>"}},
    {"DirectiveKeepsWhatFollows", {"<%@LANGUAGE=VBSCRIPT%>"}, {"<%@LANGUAGE=VBSCRIPT", "%>"}},
    {"GluedBlockIfOpensAndCloses",
     {"<p>", "<%If a Then%>", "<b>x</b>", "<%End If%>", "</p>"},
     {"<p>", "<%", "If a Then", "  %>", "  <b>x</b>", "  <%", "End If", "%>", "</p>"}},
};

// The Else of an If closed on its own line moves no level.
const Row kClosedIfElseRows[] = {
    {"OneLineIfElse",
     {"If a Then", "If b Then c Else d", "e", "End If"},
     {"If a Then", "  If b Then c Else d end if", "  e", "End If"}},
    {"OneLineIfElseWithEndIf",
     {"If a Then b Else c End If", "d"},
     {"If a Then b Else c End If", "d"}},
};

// "Case Else" stands like every other Case line.
const Row kCaseElseRows[] = {
    {"CaseElseLikeCase",
     {"Select Case a", "Case 1", "b", "Case Else", "c", "End Select", "d"},
     {"Select Case a", "  Case 1", "  b", "  Case Else", "  c", "End Select", "d"}},
    {"NestedSelects",
     {"Select Case a", "Case Else", "Select Case b", "Case Else", "c", "End Select", "End Select"},
     {"Select Case a", "  Case Else", "  Select Case b", "    Case Else", "    c", "  End Select",
      "End Select"}},
};

// A keyword right before "(" is a word of its own.
const Row kParenthesisRows[] = {
    {"IfWithParenthesisOpens",
     {"If(a) Then", "b", "End If", "c"},
     {"If(a) Then", "  b", "End If", "c"}},
    {"ElseIfWithParenthesis",
     {"If(a) Then", "b", "ElseIf(c) Then", "d", "End If"},
     {"If(a) Then", "  b", "ElseIf(c) Then", "  d", "End If"}},
    {"WhileWithParenthesis", {"While(x)", "y", "Wend"}, {"While(x)", "  y", "Wend"}},
    {"OneLineIfWithParenthesisAndIIf",
     {"If(a) Then e", "x = IIf(a,1,2)", "y"},
     {"If(a) Then e end if", "x = IIf(a,1,2)", "y"}},
};

// A script block inside a tag or a quoted string stays on its line.
const Row kInlineBlockRows[] = {
    {"BlockInsideTag",
     {"<option <% If a Then %>selected<% End If %>>x</option>"},
     {"<option <% If a Then %>selected<% End If %>>x</option>"}},
    {"BlockInsideAttributeValue",
     {"<a href=\"page.asp?id=<% Response.Write id %>\">"},
     {"<a href=\"page.asp?id=<% Response.Write id %>\">"}},
    {"BlockInsideScriptString",
     {"<script>m('a','x.asp?p=<%Response.Write p%>')</script>"},
     {"<script>m('a','x.asp?p=<%Response.Write p%>')</script>"}},
    {"InlineThenSplit",
     {"<input value=\"<% =x %>\"><% If b Then %>", "<p>y</p>", "<% End If %>"},
     {"<input value=\"<% =x %>\">", "<%", "If b Then", "  %>", "  <p>y</p>", "  <%", "End If",
      "%>"}},
    // A "%>" that closes no script is text: an unquoted width keeps its percent sign.
    {"ClosingWithoutScriptIsText",
     {"<table width=100%><tr><td>x</td></tr></table>"},
     {"<table width=100%><tr><td>x</td></tr></table>"},
     kAsp},
    // Its ">" still ends the tag: the tags after it are read, the block after it is no inline one.
    {"ClosingWithoutScriptEndsItsTag",
     {"<td width=100%><pre>", "  a   b", "</pre>"},
     {"<td width=100%><pre>", "  a   b", "</pre>"},
     kAsp},
    {"BlockAfterClosingWithoutScript",
     {"<table width=100%><% If a Then %>", "x", "<% End If %>"},
     {"<table width=100%>", "<%", "If a Then", "  %>", "  x", "  <%", "End If", "%>"}},
};

// Inside a script block, and inside an output expression, a further "<%" is text: an output
// expression there shields nothing, and the block ends at its own "%>".
const Row kOpeningInScriptRows[] = {
    {"OutputExpressionInComment",
     {"<%", "' was <%= x", "If a Then", "b", "End If", "%>", "<p>  c</p>"},
     {"<%", "' was <%= x", "If a Then", "  b", "End If", "%>", "<p> c</p>"}},
    {"OutputExpressionInOutputExpression",
     {"<p><%= a <%= b %>  c %>", "<%", "x", "%>"},
     {"<p><%= a <%= b %> c %>", "<%", "x", "%>"}},
    {"OpeningInOutputExpression",
     {"<p><%= \"<%\" %>  x</p>", "<%", "If a Then", "b", "End If", "%>"},
     {"<p><%= \"<%\" %> x</p>", "<%", "If a Then", "  b", "End If", "%>"}},
    {"OpeningInComment",
     {"<%", "x = 1 ' see <% here", "y = 2", "%>"},
     {"<%", "x = 1 ' see <% here", "y = 2", "%>"}},
    {"OpeningInString",
     {"<% s = \"<%\" & \"x\"", "If a Then", "b", "End If %>"},
     {"<%", "s = \"<%\" & \"x\"", "If a Then", "  b", "End If", "%>"}},
};

// <pre> and <textarea> content comes out exactly as it came in.
const Row kVerbatimRows[] = {
    {"PreKeptExactly",
     {"<pre>", "  a   b", "<% x %>", "", "</pre>", "<p>  c</p>"},
     {"<pre>", "  a   b", "<% x %>", "", "</pre>", "<p> c</p>"}},
    {"OnlyThoseTagNames",
     {"<prefix>  c", "<PRE class=x>  d", "</pre>  e", "f  g"},
     {"<prefix> c", "<PRE class=x>  d", "</pre>  e", "f g"},
     kAsp},
    {"TextareaKeptExactly",
     {"<form>", "<textarea name=\"t\">  a", "   b</TEXTAREA>", "<p>  x</p>"},
     {"<form>", "<textarea name=\"t\">  a", "   b</TEXTAREA>", "<p> x</p>"},
     kAsp},
    {"VerbatimLinesTakeNoPrefix",
     {"<%", "If a Then", "%>", "<pre>", "  x", "</pre>", "<%", "End If", "%>"},
     {"<%", "If a Then", "  %>", "<pre>", "  x", "</pre>", "  <%", "End If", "%>"}},
    {"ScriptAfterVerbatimLine",
     {"<pre>x</pre><%", "If a Then", "b", "End If", "%>"},
     {"<pre>x</pre><%", "If a Then", "  b", "End If", "%>"}},
};

// A string literal never runs over a line end.
const Row kLineQuoteRows[] = {
    {"QuoteInCommentEndsAtLineEnd",
     {"<%", "' it's \"", "y = \"c   d\"", "%>"},
     {"<%", "' it's \"", "y = \"c   d\"", "%>"}},
    {"UnpairedQuoteInScript", {"x = \"a", "EndIf  y"}, {"x = \"a", "end if y"}},
    // Quotes are counted per piece of a line that the split cuts at its delimiters: a quote
    // before the script on its line keeps no TAB after the "<%", as it would not once the
    // piece stands on a line of its own.
    {"TabBeforeCommentAfterThen",
     {"<p>5\" wide<% If a Then\t' note", "b", "End If", "%>"},
     {"<p>5\" wide", "<%", "If a Then ' note", "  b", "End If", "%>"}},
};

// Each piece of a line cut at its delimiters is evened out as the line it becomes: quotes are
// counted from its start, so a second run finds nothing to change.
const Row kPieceQuoteRows[] = {
    {"QuoteBeforeAnOpening", {"\"<%\"\"  0"}, {"\"", "<%", "\"\" 0"}},
    {"QuoteBeforeAClosing", {"<%\"%>n  :"}, {"<%", "\"", "%>", "n :"}},
    {"LiteralAfterAClosingKeepsItsBlanks",
     {"<%x = \"a%>  <p>\"b  c\"</p>"},
     {"<%", "x = \"a", "%>", "<p>\"b  c\"</p>"}},
    // "<%=" and "<%@" keep what follows them on their line: the count goes on over them.
    {"OutputExpressionThatClosesNowhereCutsNothing",
     {"\"<%= a  \"  b"},
     {"\"<%= a  \" b"}},
};

// The comment of a line wholly in script keeps its white space, from its apostrophe or REM
// on; the blanks between the code and the comment still become one, and a line end's white
// space still goes.
const Row kCommentRows[] = {
    {"CommentAloneKept", {"'  License   text", "x"}, {"'  License   text", "x"}},
    {"AlignedNoteKept",
     {"x = 1   '   aligned    note", "yy = 22 '\t\ttabbed\t "},
     {"x = 1 '   aligned    note", "yy = 22 '\t\ttabbed"}},
    {"EndIfGoesBeforeTheKeptComment",
     {"If a Then b '  note   here", "c"},
     {"If a Then b end if '  note   here", "c"}},
    {"RemCommentKeptAndNotRestored",
     {"<%", "x = 1\tREM  a   endif  \xB3\xB3", "%>"},
     {"<%", "x = 1 REM  a   endif  \xB3\xB3", "%>"},
     kAsp},
    // A line that holds a delimiter is no line wholly in script: its pieces are evened out.
    {"CommentOfALineWithADelimiterEvenedOut",
     {"<% x = 1 '  a   b %>", "<%", "'  c   d", "y '  e   f %>"},
     {"<%", "x = 1 ' a b", "%>", "<%", "'  c   d", "y ' e f", "%>"}},
    {"CommentOfAContinuedStatementKept",
     {"<%", "Sub S(a, _ '  first   endif", "b)", "End Sub", "%>"},
     {"<%", "Sub S(a, _ '  first   endif", "  b)", "End Sub", "%>"}},
};

// Single-quoted literals of HTML keep their blanks: attribute values outside <script> bodies,
// and strings of bodies in any language but VBScript, where a backslash escapes a quote.
const Row kSingleQuoteRows[] = {
    {"AttributeValue",
     {"<input value='two  spaces'  name=x>"},
     {"<input value='two  spaces' name=x>"},
     kAsp},
    {"StringOfAScriptBody",
     {"<script>", "t = '<span  style=\"x\">';  u  =  1", "</script>", "v  =  'a  b'"},
     {"<script>", "t = '<span  style=\"x\">'; u = 1", "</script>", "v = 'a b'"},
     kAsp},
    {"DoubleQuotesInASingleQuotedStringCountForNothing",
     {"<script type=\"text/javascript\">x = 'a\"b' + \"c  d\" + 'it\\'s  e';</script>"},
     {"<script type=\"text/javascript\">x = 'a\"b' + \"c  d\" + 'it\\'s  e';</script>"},
     kAsp},
    {"VBScriptBodyKeepsNoSingleQuotes",
     {"<SCRIPT LANGUAGE = \"VBScript\">", "x  =  1 '  c   d", "</SCRIPT>"},
     {"<SCRIPT LANGUAGE = \"VBScript\">", "  x = 1 ' c d", "</SCRIPT>"},
     kAsp},
    // A block in the string that closes lines later stays in it, and so do the string's bytes.
    {"ScriptBlockInsideTheStringStaysInIt",
     {"<script>", "s = 'a  b<%", "x", "%>c  d'", "</script>"},
     {"<script>", "s = 'a  b<%", "x", "%>c  d'", "</script>"},
     kAsp},
};

// The lines that go on with an attribute value left open at the end of a line come out as
// written, up to the one that closes it.
const Row kAttributeValueRows[] = {
    {"ContinuationLinesAsWritten",
     {"<%", "If a Then", "%>", "<td style=\"a:  1;", "    b:  2;", "  c: 3\">  x  y", "<p>  z",
      "<% End If %>"},
     {"<%", "If a Then", "  %>", "  <td style=\"a:  1;", "    b:  2;", "  c: 3\">  x  y", "  <p> z",
      "  <%", "End If", "%>"}},
    {"SingleQuotedValue",
     {"<div title='a", "   b'   class=x>", "c"},
     {"<div title='a", "   b'   class=x>", "c"},
     kAsp},
    {"OnlyAValueAfterItsEquals",
     {"<font size=2\">", "  x   y"},
     {"<font size=2\">", "x y"},
     kAsp},
    {"NoValueInAScriptBody",
     {"<script>", "if (a <b) s = \"x", "  y  z;", "</script>"},
     {"<script>", "if (a <b) s = \"x", "y z;", "</script>"},
     kAsp},
    // A block that a value holds and that closes lines later stays in it: no line break enters
    // the value, and the code between is indented as any.
    {"BlockInAValue",
     {"<a href=\"<%", "If a Then", "Response.Write u", "End If", "%>\">x</a>"},
     {"<a href=\"<%", "If a Then", "  Response.Write u", "End If", "%>\">x</a>"}},
    {"BlockInAValueWithCodeOnItsLines",
     {"<a href=\"<% If a Then", "Response.Write u", "End If %>\">x</a>", "<p>  y"},
     {"<a href=\"<%", "If a Then", "  Response.Write u", "End If", "%>\">x</a>", "<p> y"}},
    {"BlockInAValueGoingOn",
     {"<td style=\"a: 1;", "<%", "If x Then", "Response.Write \"b\"", "End If", "%>  c\">  d"},
     {"<td style=\"a: 1;", "<%", "If x Then", "  Response.Write \"b\"", "End If", "%>  c\"> d"}},
    {"BlockInASingleQuotedValue",
     {"<a title='<%", "x", "%>  two  spaces'>  y"},
     {"<a title='<%", "x", "%>  two  spaces'> y"}},
    {"BlockInAScriptString",
     {"<script>", "var s = \"<%", "If a Then", "Response.Write u", "End If", "%>  x\";  y",
      "</script>"},
     {"<script>", "var s = \"<%", "If a Then", "  Response.Write u", "End If", "%>  x\"; y",
      "</script>"}},
    {"ValueOpenedInsideAScriptBlockIsScript",
     {"<%", "x = \"<td title=\"\"a", "  b  c\"", "%>"},
     {"<%", "x = \"<td title=\"\"a", "b c\"", "%>"}},
};


// How a document is read: as a page, as VBScript, or chosen by whether it holds "<%".
const Row kDocumentKindRows[] = {
    {"VBScriptDelimitersAreText",
     {"f.Write \"<% x %>\"", "If a Then", "b", "End If"},
     {"f.Write \"<% x %>\"", "If a Then", "  b", "End If"},
     kVBScript},
    {"PageWithoutScript",
     {"<table>", "<tr>", "<td>x</td>", "</tr>", "</table>"},
     {"<table>", "  <tr>", "  <td>x</td>", "  </tr>", "</table>"},
     kAspHtml},
    {"JavaScriptIncludeUntouched", {"if (a) {", "b();", "}"}, {"if (a) {", "b();", "}"}, kAsp},
    {"AutoPageWithOnlyOutputExpressions",
     {"<p><%= a %></p>", "If you like it then buy it"},
     {"<p><%= a %></p>", "If you like it then buy it"}},
    {"AutoWithoutOpeningIsVBScript",
     {"s = \"50%>\"", "If a Then", "b", "End If"},
     {"s = \"50%>\"", "If a Then", "  b", "End If"}},
};

// A line of several statements moves the level by what each of them opens and closes.
// A statement continued over lines with "_": its first line stands and moves the levels as the
// statement written on one line would, its further lines one level in from it.
// Kept blank lines: a run of blank input lines between two other lines becomes one empty line.
const Row kBlankLineRows[] = {
    {"RunBecomesOneEmptyLine", {"a", "", " \t", "b"}, {"a", "", "b"}, kKeepBlank},
    {"NeverFirstOrLast", {"", "  ", "a", "", "b", "", ""}, {"a", "", "b"}, kKeepBlank},
    {"LinesEmptiedBySplittingDoNotCount",
     {"<% x %>", "", "<p>"},
     {"<%", "x", "%>", "", "<p>"},
     kKeepBlank},
    {"NoPrefixAndNoMoves",
     {"Sub S", "", "x = 1", "", "", "End Sub"},
     {"Sub S", "", "  x = 1", "", "End Sub"},
     kKeepBlank},
    {"VerbatimStaysAsItIs",
     {"<p>", "", "<pre>", "", "  a", "</pre>", "", "<%", "x = _", "", "y", "%>"},
     {"<p>", "", "<pre>", "", "  a", "</pre>", "", "<%", "x = _", "", "y", "%>"},
     kKeepBlank},
    {"KeepLayoutWritesNoIndentation",
     {"  <p>", "   ", "  <% If a Then %>", "", "  <b>"},
     {"  <p>", "", "  <%", "  If a Then", "    %>", "", "  <b>"},
     kKeepBlankKeep},
};

// Kept one-line blocks: a line that is one script block stays one line and moves the levels as
// its code would; a directive closed on its line stays whole.
const Row kOneLineBlockRows[] = {
    {"BlocksAroundHtml",
     {"<% If a Then %>", "<p>x</p>", "<% Else %>", "<% End If %>"},
     {"<% If a Then %>", "  <p>x</p>", "<% Else %>", "<% End If %>"},
     kOneLineBlocks},
    {"WrittenWithBlanksInside", {"<%next%>", "  <%x = 1   %>"}, {"<% next %>", "<% x = 1 %>"}, kOneLineBlocks},
    {"OneLineIfClosedBeforeTheDelimiter",
     {"<% If a Then b ' note %>", "<p>"},
     {"<% If a Then b end if ' note %>", "<p>"},
     kOneLineBlocks},
    {"DirectiveStaysWhole",
     {"<%@ Language=VBScript %>", "<%@ Language=VBScript %><% x %>", "<% Option Explicit %>"},
     {"<%@ Language=VBScript %>", "<%@ Language=VBScript %>", "<%", "x", "%>",
      "<% Option Explicit %>"},
     kOneLineBlocks},
    {"OtherLinesSplitAsBefore",
     {"<td><% If x Then %>y<% End If %></td>", "<%", "If a Then %>", "<%= v %>", "<% %>"},
     {"<td>", "<%", "If x Then", "  %>", "  y", "  <%", "End If", "%>", "</td>", "<%",
      "If a Then", "  %>", "  <%= v %>", "  <%", "  %>"},
     kOneLineBlocks},
    {"KeepLayoutWritesItsOwnWhiteSpace",
     {"  <% If a Then %>", "\t<p>", "    <% End If %>"},
     {"  <% If a Then %>", "\t<p>", "    <% End If %>"},
     kOneLineBlocksKeep},
};

// Keyword case: the keywords of code in one case; strings, comments, names and HTML as they came.
const Row kKeywordCaseRows[] = {
    {"PascalFormsOfCompoundWords",
     {"if a then", "elseif b then", "redim preserve x(2)", "end if", "on error goto 0"},
     {"If a Then", "ElseIf b Then", "  ReDim Preserve x(2)", "End If", "On Error GoTo 0"},
     kPascal},
    {"OnlyCodeIsTouched",
     {"if x = \"if then\" then rs.close: rs.next ' if then", "set [select] = #1/1/2024#"},
     {"IF x = \"if then\" THEN rs.close: rs.next END IF ' if then",
      "SET [select] = #1/1/2024#"},
     kUpper},
    {"HtmlAndRestoredWordsInCase",
     {"<p>If Then</p>", "<% If A Then X: EndIf %>", "<pre>", "If", "</pre>"},
     {"<p>If Then</p>", "<%", "if A then X: end if", "%>", "<pre>", "If", "</pre>"},
     kLowerAsp},
    {"ClosingWordsAndContinuedStatements",
     {"If a Then b", "x = NOT _", "c"},
     {"If a Then b End If", "x = Not _", "  c"},
     kPascal},
};

// Without closing, one-line Ifs keep their text and move the levels as if closed.
const Row kUnclosedOneLineIfRows[] = {
    {"KeepsItsText",
     {"If a Then b ' note", "If x Then", "y", "End If"},
     {"If a Then b ' note", "If x Then", "  y", "End If"},
     kNoEndIf},
    {"ElseOfAOneLineIfMovesNothing",
     {"For i = 1 To 2", "If a Then b Else c", "d", "Next"},
     {"For i = 1 To 2", "  If a Then b Else c", "  d", "Next"},
     kNoEndIf},
    {"InStatementsAndContinuedStatements",
     {"s = a & _", "b: If c Then d", "e: If f Then g", "h"},
     {"s = a & _", "  b: If c Then d", "e: If f Then g", "h"},
     kNoEndIf},
};

// The code's keywords and its end are read on the code alone.
const Row kCodeEndRows[] = {
    {"ThenAfterANumber",
     {"If n = 1Then", "a", "End If", "If x1Then", "b"},
     {"If n = 1Then", "  a", "End If", "If x1Then end if", "b"}},
    // Read in small windows, the digits reach back past the window the "Then" stands in.
    {"ThenAfterANameWithManyDigits",
     {"If o66666666666Then", "b", "If n = 66666666666Then", "c", "End If"},
     {"If o66666666666Then end if", "b", "If n = 66666666666Then", "  c", "End If"}},
    {"TabBeforeTheCommentOfAOneLineIf",
     {"<p>5\" wide<% If a Then b\t' note", "c", "%>"},
     {"<p>5\" wide", "<%", "If a Then b end if ' note", "c", "%>"}},
    {"TabBeforeTheCommentOfAnOpener",
     {"<p>5\" wide<% Do\t' note", "c", "Loop %>"},
     {"<p>5\" wide", "<%", "Do ' note", "  c", "Loop", "%>"}},
};

const Row kContinuationRows[] = {
    {"FurtherLinesOneLevelIn",
     {"Dim a, _", "b, _", "c", "x = 1"},
     {"Dim a, _", "  b, _", "  c", "x = 1"}},
    {"ContinuedOneLineIfOpensNothing",
     {"If a Then b = _", "1", "c"},
     {"If a Then b = _", "  1", "c"}},
    {"InsideABlock",
     {"For i = 1 To 2", "s = s & f(i, _", "2)", "Next"},
     {"For i = 1 To 2", "  s = s & f(i, _", "    2)", "Next"}},
    {"OpenerOnAFurtherLineActsAfterTheStatement",
     {"x = \"a\" & _", "\"b\": Do", "y", "Loop"},
     {"x = \"a\" & _", "  \"b\": Do", "  y", "Loop"}},
    {"CloserOnAFurtherLineActsAfterTheStatement",
     {"If a Then", "b = 1 _", ": End If", "c"},
     {"If a Then", "  b = 1 _", "    : End If", "c"}},
    {"UnderscoreAfterPunctuationContinues",
     {"If a Then f x,_", "y", "z = a_", "w"},
     {"If a Then f x,_", "  y", "z = a_", "w"}},
    {"DelimiterEndsTheStatement",
     {"<% x = 1 & _ %>", "<p>", "<%", "If a Then _", "%>"},
     {"<%", "x = 1 & _", "%>", "<p>", "<%", "If a Then _", "  %>"}},
    {"WithoutScriptIndentationAtTheStatementsPrefix",
     {"<%", "If a Then", "x = 1 & _", "2", "End If", "%>"},
     {"<%", "If a Then", "x = 1 & _", "2", "End If", "%>"},
     kNoScript},
    {"CommentAfterTheContinuation",
     {"Sub S(a, _ ' first", "b)", "End Sub"},
     {"Sub S(a, _ ' first", "  b)", "End Sub"}},
};

const Row kStatementRows[] = {
    {"ClosingAfterColon",
     {"Do While Not rs.EOF", "x = rs(0)", "rs.MoveNext: Loop", "y"},
     {"Do While Not rs.EOF", "  x = rs(0)", "  rs.MoveNext: Loop", "y"}},
    {"ClosingBeforeAndOpeningAfterColon",
     {"For i = 1 To 2", "x", "Next: y = 1", "z = 1: Do While a", "b", "Loop"},
     {"For i = 1 To 2", "  x", "Next: y = 1", "z = 1: Do While a", "  b", "Loop"}},
    {"CaseWithOneLineIf",
     {"Select Case x", "Case 1: If a Then b", "c", "End Select"},
     {"Select Case x", "  Case 1: If a Then b", "  c", "End Select"}},
    {"QuotedColonAndDateLiteral",
     {"x = \"a:b\": If t > #1:00# Then", "d", "End If"},
     {"x = \"a:b\": If t > #1:00# Then", "  d", "End If"}},
    {"ClosingLineMirrorsOpeningLine",
     {"Sub S : With t", ".a = 1", "End With : End Sub", "x"},
     {"Sub S : With t", "    .a = 1", "End With : End Sub", "x"}},
    {"OneLineIfKeepsItsStatements",
     {"If a Then Exit Do: b = 1", "c"},
     {"If a Then Exit Do: b = 1 end if", "c"}},
    {"WholeLoopOnOneLine",
     {"For i = 1 To 3: s = s + i: Next", "t"},
     {"For i = 1 To 3: s = s + i: Next", "t"}},
    // Without a ":" outside a string literal a line counts as before.
    {"ColonsOnlyInStringsAndComments",
     {"If a Then", "x = \"Loop: Next\" ' Wend: Loop", "y", "End If"},
     {"If a Then", "  x = \"Loop: Next\" ' Wend: Loop", "  y", "End If"}},
    // The split is tried and given up; the line is then read by the signature it had.
    {"OneLineIfWithAColonInItsString",
     {"If a Then Response.Write \"Total: \"", "x"},
     {"If a Then Response.Write \"Total: \" end if", "x"}},
};

// The block layout: block tags nest as a browser closes them, script and style bodies keep
// their own layout one level in.
const Row kBlockLayoutRows[] = {
    {"CellsWithoutClosingTags",
     {"<table>", "<tr>", "<td>a</td>", "<td>b", "<td>c", "</tr>", "</table>"},
     {"<table>", "  <tr>", "    <td>a</td>", "    <td>b", "    <td>c", "  </tr>", "</table>"},
     kBlocks},
    {"TableSectionsEndRowsAndCells",
     {"<table>", "<thead>", "<tr><th>a", "<tbody>", "<tr><td>b", "</table>", "x"},
     {"<table>", "  <thead>", "    <tr><th>a", "  <tbody>", "    <tr><td>b", "</table>", "x"},
     kBlocks},
    {"ListItemsEndEachOther",
     {"<ul>", "<li>one", "<li>two", "</ul>", "<dl>", "<dt>a", "<dd>b", "</dl>"},
     {"<ul>", "  <li>one", "  <li>two", "</ul>", "<dl>", "  <dt>a", "  <dd>b", "</dl>"},
     kBlocks},
    {"StrayClosingTagsChangeNothing",
     {"</div>", "<div>", "</td>", "x", "</DIV>", "y"},
     {"</div>", "<div>", "  </td>", "  x", "</DIV>", "y"},
     kBlocks},
    {"ClosingTagEndsWhatItHolds",
     {"<div>", "<ul>", "<li>a", "</div>", "x"},
     {"<div>", "  <ul>", "    <li>a", "</div>", "x"},
     kBlocks},
    {"InlineVoidAndUnlistedTagsNestNothing",
     {"<html>", "<div>", "<input>", "<br/>", "<track>", "<span>", "<p>", "<font>", "<divx>", "x",
      "</div>"},
     {"<html>", "<div>", "  <input>", "  <br/>", "  <track>", "  <span>", "  <p>", "  <font>",
      "  <divx>", "  x", "</div>"},
     kBlocks},
    {"SelfClosedBlockOpensNothing",
     {"<div/>", "<div class=\"a\" />", "<script src=\"x.js\"/>", "x"},
     {"<div/>", "<div class=\"a\" />", "<script src=\"x.js\"/>", "x"},
     kBlocks},
    {"CommentHidesTags",
     {"<!-- <div>", "<table> -->", "x", "<!-- a --><div>", "y", "</div>"},
     {"<!-- <div>", "<table> -->", "x", "<!-- a --><div>", "  y", "</div>"},
     kBlocks},
    {"ScriptBodyKeepsItsLayout",
     {"<script>", "\tfunction f() {", "\t\treturn 1;", "\t}", "</script>"},
     {"<script>", "  function f() {", "      return 1;", "  }", "</script>"},
     kBlocks},
    {"TagsInScriptAndStyleBodiesCountNothing",
     {"<div>", "<script>", "document.write('<div>');", "</script>", "<style>", "td {", "  x: 0;",
      "}", "</STYLE>", "y", "</div>"},
     {"<div>", "  <script>", "    document.write('<div>');", "  </script>", "  <style>", "    td {",
      "      x: 0;", "    }", "  </STYLE>", "  y", "</div>"},
     kBlocks},
    {"BodyLinesLeftOfTheFirstStayWithIt",
     {"<script>", "    a();", "b();", "c();</script>", "x"},
     {"<script>", "  a();", "  b();", "  c();</script>", "x"},
     kBlocks},
    {"BodyReopenedInABodyStandsWhereTheFirstDid",
     {"<script>", "a();", "b();</script><script>", "c();", "d();</script><script>", "e();",
      "</script>"},
     {"<script>", "  a();", "  b();</script><script>", "  c();", "  d();</script><script>",
      "  e();", "</script>"},
     kBlocks},
    {"ScriptClosedOnItsLineOpensNoBody",
     {"<div><script>a();</script>", "x", "</div>"},
     {"<div><script>a();</script>", "  x", "</div>"},
     kBlocks},
    {"BodyColumnsWrittenAsTabsThenBlanks",
     {"<div>", "<script>", "  a();", "       b();", "</script>", "</div>"},
     {"<div>", "\t<script>", "\t\ta();", "\t\t\t b();", "\t</script>", "</div>"},
     kBlocksOneTab},
    {"ScriptLevelAddsToTheBlocks",
     {"<table>", "<% For i = 1 To 2 %>", "<tr><td><%= i %></td></tr>", "<% Next %>", "</table>"},
     {"<table>", "  <%", "  For i = 1 To 2", "    %>", "    <tr><td><%= i %></td></tr>", "    <%",
      "  Next", "  %>", "</table>"},
     kBlocks},
    {"VBScriptInsideAScriptBody",
     {"<script>", "<% If a Then %>", "var x = 1;", "<% End If %>", "</script>"},
     {"<script>", "  <%", "  If a Then", "    %>", "  var x = 1;", "    <%", "  End If", "  %>",
      "</script>"},
     kBlocks},
};

// The body of a <script> element in VBScript is script to the browser (or to the server, with
// runat=server): its HTML lines move levels of their own, nested in the opening line, and get
// nothing appended. Elements in other languages, and any closed on their opening line, are
// HTML as before.
const Row kScriptElementRows[] = {
    // An output expression among the attributes: its "%>" ends no tag, and the body's string
    // is VBScript's, where a "<%" is split off as anywhere.
    // The language is read from the attributes up to the ">" where the reading ends the tag,
    // whatever their quotes say: what follows on the line does not change it.
    {"AttributesReadToTheTagsEnd",
     {"<SCRIPT LANGUAGE=VBScript \"\"\"='\"\"\">\"<C\"''<%>"},
     {"<SCRIPT LANGUAGE=VBScript \"\"\"='\"\"\">\"<C\"''", "<%", ">"},
     kKeep},
    {"OutputExpressionInTheTag",
     {"<script <%= a %> language=vbscript>'<%", "Sub S", "x", "End Sub", "%>", "</script>"},
     {"<script <%= a %> language=vbscript>'", "<%", "Sub S", "  x", "End Sub", "%>",
      "</script>"}},
    // Its "endif" is restored in the tag: the tag is read as written so.
    {"OpeningTagReadAsRestored",
     {"<SCRIPT LANGUAGE=VBScript =EndIf>", "Sub A", "x", "End Sub", "</SCRIPT>"},
     {"<SCRIPT LANGUAGE=VBScript =end if>", "  Sub A", "    x", "  End Sub", "</SCRIPT>"},
     kAsp},
    {"VBScriptBodyIndentedOtherLanguagesNot",
     {"<script language=\"VBScript\">", "Sub S", "If a Then", "b", "End If", "End Sub",
      "</script>", "<script type=\"text/javascript\">", "if (a) {", "    b();", "}", "</script>",
      "<p><script type=\"text/vbscript\">x = 1</script>", "If c Then", "d"},
     {"<script language=\"VBScript\">", "  Sub S", "    If a Then", "      b", "    End If",
      "  End Sub", "</script>", "<script type=\"text/javascript\">", "if (a) {", "b();", "}",
      "</script>", "<p><script type=\"text/vbscript\">x = 1</script>", "If c Then", "d"},
     kAsp},
    {"ServerElementsOfAnApplicationFile",
     {"<SCRIPT LANGUAGE=VBScript RUNAT=Server>", "Sub A", "x = 0", "End Sub", "</SCRIPT>",
      "<OBJECT RUNAT=Server SCOPE=Session ID=Tools PROGID=\"MSWC.Tools\">", "</OBJECT>",
      "<script runat=\"server\" type = 'text/VBScript'>", "    Sub Session_OnStart",
      "        Session(\"n\") = 0", "  End Sub", "</script>"},
     {"<SCRIPT LANGUAGE=VBScript RUNAT=Server>", "  Sub A", "    x = 0", "  End Sub", "</SCRIPT>",
      "<OBJECT RUNAT=Server SCOPE=Session ID=Tools PROGID=\"MSWC.Tools\">", "</OBJECT>",
      "<script runat=\"server\" type = 'text/VBScript'>", "  Sub Session_OnStart",
      "    Session(\"n\") = 0", "  End Sub", "</script>"},
     kAsp},
    // The tags layout reads no tags on the body's lines; server lines inside keep their levels.
    {"OneLineIfContinuationAndServerLinesInABody",
     {"<table>", "<script language=\"vbscript\">", "If a Then MsgBox \"<table>\"",
      "s = \"x\" & _", "\"y\"", "<% If b Then %>", "Sub T", "<% End If %>", "End Sub",
      "</script>", "</table>"},
     {"<table>", "  <script language=\"vbscript\">", "    If a Then MsgBox \"<table>\"",
      "    s = \"x\" & _", "      \"y\"", "  <%", "  If b Then", "    %>", "    Sub T", "    <%",
      "  End If", "  %>", "    End Sub", "  </script>", "</table>"},
     kAspHtml},
    {"BlockLayoutIndentsAVBScriptBodyByItsLevels",
     {"<div>", "<script language=\"vbscript\">", "      Sub S", "  x", "End Sub", "</script>",
      "<script>", "    a();", "  b();", "</script>", "</div>"},
     {"<div>", "  <script language=\"vbscript\">", "    Sub S", "      x", "    End Sub",
      "  </script>", "  <script>", "    a();", "    b();", "  </script>", "</div>"},
     kBlocks},
    {"KeptLayoutAnchorsTheBodyAtItsOpeningLine",
     {"<div>", "    <script language=vbscript>", "Sub S", "        x", " End Sub",
      "  </script>"},
     {"<div>", "    <script language=vbscript>", "      Sub S", "        x", "      End Sub",
      "  </script>"},
     kKeep},
    {"WithScriptIndentationOffABodyIsHtml",
     {"<script language=\"VBScript\">", "Sub S", "  x", "End Sub", "</script>"},
     {"<script language=\"VBScript\">", "Sub S", "x", "End Sub", "</script>"},
     {.doscript = false, .kind = DocumentKind::Asp}},
};

// The kept layout: every HTML line keeps the blanks and TABs its input line began with, and
// a script block stands where its opening line stood.
const Row kKeepLayoutRows[] = {
    {"HtmlIndentationKept",
     {"\t\t<td>a</td>", "  <div>", "<p>", "    x   y"},
     {"\t\t<td>a</td>", "  <div>", "<p>", "    x y"},
     kKeep},
    {"PiecesOfALineKeepItsIndentation",
     {"\t<td><% If a Then %>yes<% End If %></td>"},
     {"\t<td>", "\t<%", "\tIf a Then", "\t  %>", "\tyes", "\t<%", "\tEnd If", "\t%>", "\t</td>"},
     kKeep},
    {"LeadingOpeningKeepsItsIndentation",
     {"  <%", "If a Then", "b", "End If", "%>", "  <p>x</p>"},
     {"  <%", "  If a Then", "    b", "  End If", "  %>", "  <p>x</p>"},
     kKeep},
    {"EachOpeningLineSetsTheAnchor",
     {"<%", "If a Then", "%>", "\t\t<b>", "\t<%", "End If", "%>", "<i>"},
     {"<%", "If a Then", "  %>", "\t\t<b>", "\t<%", "\tEnd If", "\t%>", "<i>"},
     kKeep},
    {"VerbatimLinesAndVBScriptDocumentsUnchanged",
     {"  <pre>", "   a", "</pre>"},
     {"  <pre>", "   a", "</pre>"},
     kKeep},
    {"DocumentWithoutOpeningIsVBScript",
     {"  If a Then", "      b", "End If"},
     {"If a Then", "  b", "End If"},
     {.html = HtmlLayout::Keep}},
};

class BeautifyTable : public ::testing::TestWithParam<Row> {};

TEST_P(BeautifyTable, GivesExpectedBytes) {
  const Row& row = GetParam();
  const std::string expected = JoinLines(row.out);
  for (const char* eol : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE("line ends " + CLiteral(eol));
    const std::string input = JoinLines(row.in, eol);
    EXPECT_EQ(CLiteral(OracleBeautify(input, row.settings)), CLiteral(expected));
    for (const testing::NamedTuning& tuning : testing::EngineTunings()) {
      EXPECT_EQ(CLiteral(Beautify(input, row.settings, tuning.tuning)), CLiteral(expected))
          << tuning.name;
    }
  }
}

TEST_P(BeautifyTable, LeavesItsOwnResultUnchanged) {
  const Row& row = GetParam();
  const std::string result = JoinLines(row.out);
  EXPECT_EQ(CLiteral(OracleBeautify(result, row.settings)), CLiteral(result));
  for (const testing::NamedTuning& tuning : testing::EngineTunings()) {
    EXPECT_EQ(CLiteral(Beautify(result, row.settings, tuning.tuning)), CLiteral(result))
        << tuning.name;
  }
}

const auto kRowName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Rows, BeautifyTable, ::testing::ValuesIn(kRows), kRowName);
INSTANTIATE_TEST_SUITE_P(ResumeNext, BeautifyTable, ::testing::ValuesIn(kResumeNextRows), kRowName);
INSTANTIATE_TEST_SUITE_P(Floor, BeautifyTable, ::testing::ValuesIn(kFloorRows), kRowName);
INSTANTIATE_TEST_SUITE_P(GluedOpening, BeautifyTable, ::testing::ValuesIn(kGluedOpeningRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(ClosedIfElse, BeautifyTable, ::testing::ValuesIn(kClosedIfElseRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(CaseElse, BeautifyTable, ::testing::ValuesIn(kCaseElseRows), kRowName);
INSTANTIATE_TEST_SUITE_P(Parenthesis, BeautifyTable, ::testing::ValuesIn(kParenthesisRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(InlineBlock, BeautifyTable, ::testing::ValuesIn(kInlineBlockRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(OpeningInScript, BeautifyTable, ::testing::ValuesIn(kOpeningInScriptRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(Verbatim, BeautifyTable, ::testing::ValuesIn(kVerbatimRows), kRowName);
INSTANTIATE_TEST_SUITE_P(LineQuotes, BeautifyTable, ::testing::ValuesIn(kLineQuoteRows), kRowName);
INSTANTIATE_TEST_SUITE_P(PieceQuotes, BeautifyTable, ::testing::ValuesIn(kPieceQuoteRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(Comments, BeautifyTable, ::testing::ValuesIn(kCommentRows), kRowName);
INSTANTIATE_TEST_SUITE_P(SingleQuotes, BeautifyTable, ::testing::ValuesIn(kSingleQuoteRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(AttributeValues, BeautifyTable, ::testing::ValuesIn(kAttributeValueRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(Statements, BeautifyTable, ::testing::ValuesIn(kStatementRows), kRowName);
INSTANTIATE_TEST_SUITE_P(OneLineBlock, BeautifyTable, ::testing::ValuesIn(kOneLineBlockRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(KeywordCase, BeautifyTable, ::testing::ValuesIn(kKeywordCaseRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(BlankLines, BeautifyTable, ::testing::ValuesIn(kBlankLineRows), kRowName);
INSTANTIATE_TEST_SUITE_P(UnclosedOneLineIf, BeautifyTable,
                         ::testing::ValuesIn(kUnclosedOneLineIfRows), kRowName);
INSTANTIATE_TEST_SUITE_P(CodeEnd, BeautifyTable, ::testing::ValuesIn(kCodeEndRows), kRowName);
INSTANTIATE_TEST_SUITE_P(Continuation, BeautifyTable, ::testing::ValuesIn(kContinuationRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(DocumentKind, BeautifyTable, ::testing::ValuesIn(kDocumentKindRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(BlockLayout, BeautifyTable, ::testing::ValuesIn(kBlockLayoutRows),
                         kRowName);
INSTANTIATE_TEST_SUITE_P(KeepLayout, BeautifyTable, ::testing::ValuesIn(kKeepLayoutRows), kRowName);
INSTANTIATE_TEST_SUITE_P(ScriptElement, BeautifyTable, ::testing::ValuesIn(kScriptElementRows),
                         kRowName);

// Each half of a prefix is cut at the unit's length: 129 blanks, 80 TABs.
TEST(BeautifyPrefix, IsCutAtTheUnitLength) {
  std::vector<std::string> in(70, "For i = 1 To 2");
  in.push_back("x");
  for (const auto& [settings, unit] : {std::pair{kThreeBlanks, std::string(129, ' ')},
                                       std::pair{kTwoTabs, std::string(80, '\t')}}) {
    const std::string result = Beautify(JoinLines(in), settings);
    const std::string last_line = "\r\n" + unit + "x\r\n";
    EXPECT_TRUE(result.ends_with(last_line)) << CLiteral(result.substr(result.size() - 200));
    EXPECT_EQ(result, OracleBeautify(JoinLines(in), settings));
  }
}

TEST(BeautifyPrefix, HtmlAndScriptHalvesAdd) {
  std::vector<std::string> in;
  for (int i = 0; i < 45; ++i) in.push_back("<table>");
  in.push_back("<%");
  for (int i = 0; i < 45; ++i) in.push_back("For i = 1 To 2");
  in.push_back("x");
  const std::string result = Beautify(
      JoinLines(in), BeautifySettings{.indent = {IndentUnit::Blank, 3}, .html = HtmlLayout::Tags});
  EXPECT_TRUE(result.ends_with("\r\n" + std::string(258, ' ') + "x\r\n"));
}

TEST(BeautifyStatus, ReportsTheFourStepsInOrder) {
  const std::vector<std::string> steps = {"Working: Step 1", "Working: Step 2", "Working: Step 3",
                                          "Working: Step 6"};
  for (const std::string input : {"", "<% If a Then b %>"}) {
    std::vector<std::string> engine_texts;
    std::vector<std::string> oracle_texts;
    Beautify(input, {}, [&](const std::string& text) { engine_texts.push_back(text); });
    OracleBeautify(input, {}, [&](const std::string& text) { oracle_texts.push_back(text); });
    EXPECT_EQ(engine_texts, steps);
    EXPECT_EQ(oracle_texts, steps);
  }
}

TEST(BeautifyPieces, PiecesAreWholeLinesThatMakeTheResult) {
  std::string input;
  while (input.size() < 3'000'000)
    input += "<%\nFor i = 1 To 2\nx   = \"a  b\"\nNext\n%>\n<p>   t</p>\n";
  std::vector<std::string> pieces;
  Beautify(input, {}, {}, [&](std::string_view piece) { pieces.emplace_back(piece); });
  ASSERT_GT(pieces.size(), 1u);
  std::string joined;
  for (const std::string& piece : pieces) {
    EXPECT_TRUE(piece.ends_with("\r\n"));
    joined += piece;
  }
  EXPECT_EQ(joined, Beautify(input, {}));
}

TEST(BeautifyPieces, ASinkThatThrowsStopsTheRun) {
  std::string input;
  while (input.size() < 3'000'000) input += "<p>a</p>\n";
  int calls = 0;
  const auto refuse = [&](std::string_view) {
    ++calls;
    throw std::length_error("too long");
  };
  EXPECT_THROW(Beautify(input, {}, {}, refuse), std::length_error);
  EXPECT_EQ(calls, 1);
}

// A caller keeps its result string from run to run; what an earlier run left in it, longer or
// shorter than the new result, must not show through.
TEST(BeautifyKeptResult, EarlierResultsLeaveNoTrace) {
  std::string long_page;
  while (long_page.size() < 300'000) long_page += "<%\nIf a Then\nb = \"c\"\nEnd If\n%>\n";
  const std::string short_page = "<% x %>\n<p> y </p>";
  const std::string* const pages[] = {&long_page, &short_page, &long_page, &long_page};
  std::string kept;
  for (const std::string* page : pages) {
    Beautify(*page, {}, {}, kept);
    EXPECT_EQ(kept, Beautify(*page, {}));
  }
}

TEST(BeautifySettingsCheck, IndentWidthOutsideItsRangeIsRefused) {
  for (const IndentStyle style :
       {IndentStyle{IndentUnit::Blank, 0}, IndentStyle{IndentUnit::Blank, 9},
        IndentStyle{IndentUnit::Tab, 3}}) {
    EXPECT_THROW(Beautify("x", BeautifySettings{.indent = style}), std::invalid_argument);
  }
  EXPECT_EQ(Beautify("<%\nIf a Then\nb\nEnd If\n%>", {.indent = {IndentUnit::Blank, 8}}),
            JoinLines({"<%", "If a Then", "        b", "End If", "%>"}));
}

class RecordingHost : public BeautifyHost {
 public:
  explicit RecordingHost(BeautifySettings settings) : settings_(std::move(settings)) {}
  BeautifySettings RunSettings() const override { return settings_; }
  void ShowStatus(const std::string& text) override { shown.push_back(text); }
  std::vector<std::string> shown;

 private:
  BeautifySettings settings_;
};

TEST(BeautifyLines, RewritesTheListWithTheHostSettings) {
  RecordingHost host(kOneTab);
  LineList lines;
  lines.SetText(JoinLines(kBlockIf));
  BeautifyLines(host, lines);
  EXPECT_EQ(CLiteral(lines.Text()),
            CLiteral(JoinLines({"<%", "If a Then", "\tb", "End If", "%>"})));
  EXPECT_EQ(host.shown.size(), 4u);
  EXPECT_EQ(host.shown.back(), "Working: Step 6");
}

}  // namespace
}  // namespace quellin
