#include "realistic_mix.h"

#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

namespace quellin::bench {
namespace {

// splitmix64: its output for a key is fixed by its definition, where the standard library's
// distributions differ between implementations.
class Rng {
 public:
  explicit Rng(std::uint64_t key) : state_(key) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Percent(int percent) { return Below(100) < percent; }
  template <class T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(static_cast<int>(N))];
  }

 private:
  std::uint64_t state_;
};

// A table of the page's database.
struct Entity {
  const char* table;
  const char* noun;
  const char* key;
};

constexpr Entity kEntities[] = {
    {"Customers", "customer", "CustomerID"}, {"Orders", "order", "OrderID"},
    {"Products", "product", "ProductID"},    {"Employees", "employee", "EmployeeID"},
    {"News", "article", "NewsID"},           {"Users", "user", "UserID"},
    {"Invoices", "invoice", "InvoiceID"},    {"Events", "event", "EventID"},
    {"Documents", "document", "DocID"},      {"Suppliers", "supplier", "SupplierID"},
    {"Bookings", "booking", "BookingID"},    {"Tickets", "ticket", "TicketID"},
    {"Members", "member", "MemberID"},       {"Courses", "course", "CourseID"},
    {"Projects", "project", "ProjectID"},    {"Shipments", "shipment", "ShipmentID"},
};

// The fields a page's table has: six of these, picked for each page.
constexpr const char* kFields[] = {
    "CompanyName", "ContactName", "City", "Country", "Phone", "Email", "OrderDate", "ShipName",
    "ShipCity", "Freight", "RequiredDate", "Status", "ProductName", "UnitPrice", "UnitsInStock",
    "QuantityPerUnit", "ReorderLevel", "Discontinued", "LastName", "FirstName", "Title",
    "HireDate", "Extension", "Notes", "Headline", "Teaser", "PublishDate", "Author", "Hits",
    "Visible", "UserName", "LastLogin", "FullName", "Department", "IsAdmin", "InvoiceNo",
    "Amount", "DueDate", "PaidDate", "Currency", "Remarks", "StartDate", "Location", "Seats",
    "Price", "Organizer", "FileName", "FileSize", "Uploaded", "Owner", "Category", "Version",
    "Address", "PostalCode", "Fax", "HomePage", "Arrival", "Departure", "RoomNo", "Nights",
    "Deposit", "Subject", "Priority", "OpenedBy", "OpenedOn", "AssignedTo", "Region", "Discount",
    "Weight", "Description", "Keywords", "SortOrder", "Created", "Modified", "Mobile", "Website"};

constexpr const char* kAuthors[] = {"jm", "K. Meyer", "tb", "Admin", "R.S.", "mwe", "P. Novak", "dh"};
constexpr const char* kIncludes[] = {
    R"(<!--#include file="inc/conn.asp"-->)", R"(<!--#include file="../includes/functions.asp"-->)",
    R"(<!-- #include virtual="/common/adovbs.inc" -->)", R"(<!--#include file="security.asp"-->)",
    R"(<!--#include virtual="/inc/config.asp"-->)", R"(<!--#INCLUDE FILE="_utils.asp"-->)",
    R"(<!-- #include file="lib/db.asp" -->)"};
constexpr const char* kColors[] = {"#FFFFFF", "#EEEEEE", "#F0F0F0", "#336699", "#CCCCCC", "#FFFFCC"};
constexpr const char* kWords[] = {
    "the", "list", "record", "check", "value", "first", "page", "new", "old", "fix", "user",
    "again", "here", "later", "all", "empty", "total", "date", "if", "not", "found", "open",
    "close", "save", "before", "after", "only", "admin", "rights", "missing", "wrong", "default",
    "show", "hide", "next", "last", "report", "search", "result", "count", "number", "field",
    "form", "button", "link", "table", "row", "column", "header", "footer", "menu", "login",
    "session", "cookie", "error", "message", "mail", "send", "print", "export", "import", "file",
    "upload", "size", "name", "price", "order", "stock", "status", "filter", "sort", "week",
    "month", "year", "today", "please", "enter", "select", "valid", "changed", "deleted"};

// A few words of kWords, as in labels, messages and comments.
std::string Phrase(Rng& rng, int fewest, int most) {
  std::string text;
  for (int i = rng.Between(fewest, most); i > 0; --i) {
    if (!text.empty()) text += ' ';
    text += rng.Pick(kWords);
  }
  if (!text.empty()) text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// Six different fields of kFields.
std::vector<std::string> PickFields(Rng& rng) {
  std::vector<std::string> fields;
  while (fields.size() < 6) {
    std::string field = rng.Pick(kFields);
    bool taken = false;
    for (const std::string& other : fields) taken = taken || other == field;
    if (!taken) fields.push_back(std::move(field));
  }
  return fields;
}

// The field's Hungarian prefix, as the authors of such pages wrote it.
std::string Variable(std::string_view field) {
  std::string name;
  if (field.ends_with("Date") || field.ends_with("On") || field == "Arrival" ||
      field == "Departure" || field == "Uploaded" || field == "LastLogin") {
    name = "dt";
  } else if (field.ends_with("ID") || field.ends_with("No") || field == "Seats" || field == "Hits" ||
             field == "Nights" || field.starts_with("Units") || field == "ReorderLevel") {
    name = "int";
  } else if (field == "Amount" || field.ends_with("Price") || field == "Freight" ||
             field == "Deposit") {
    name = "cur";
  } else if (field.starts_with("Is") || field == "Visible" || field == "Discontinued") {
    name = "b";
  } else {
    name = "str";
  }
  return name + std::string(field);
}

// How a file's author indented: a unit per level (or none), with slips now and then, or
// anyhow. The careless one also mixes TABs and blanks.
struct IndentStyle {
  std::string unit;
  int slip_percent;
  bool careless;
};

IndentStyle PickIndentStyle(Rng& rng) {
  static constexpr const char* kUnits[] = {"\t", "  ", "    ", "    ", "\t", "   ", "    "};
  const int kind = rng.Below(10);
  if (kind < 4) return {rng.Pick(kUnits), 0, false};
  if (kind < 7) return {rng.Pick(kUnits), 15, false};
  if (kind < 8) return {"", 5, false};
  return {"", 0, true};
}

// The lines of one file, each indented by the author's style at the current level.
class SourceWriter {
 public:
  // `names` replace the placeholders "$rs", "$conn" and "$sql" of the lines written.
  SourceWriter(Rng& rng, IndentStyle style, std::vector<std::pair<std::string, std::string>> names)
      : rng_(rng), style_(std::move(style)), names_(std::move(names)),
        spacing_percent_(rng.Between(4, 14)),
        indented_delimiters_(rng.Percent(35)) {}

  // Some authors leave a blank line between statements more often than others.
  void Line(std::string_view text) {
    if (rng_.Percent(spacing_percent_)) Blank();
    Add(Indent(), text);
  }
  // Where most authors put a line whatever the level: delimiters, directives.
  void Flat(std::string_view text) { Add(indented_delimiters_ ? Indent() : "", text); }
  void Open(std::string_view text) {
    Line(text);
    ++level_;
  }
  void Close(std::string_view text) {
    if (level_ > 0) --level_;
    Line(text);
  }
  void Middle(std::string_view text) {
    if (level_ > 0) --level_;
    Line(text);
    ++level_;
  }
  void Blank() {
    text_ += rng_.Percent(15) ? Indent() + "\r\n" : "\r\n";
  }
  void MaybeBlank(int percent) {
    if (rng_.Percent(percent)) Blank();
  }
  std::string Text() && { return std::move(text_); }

 private:
  std::string Indent() {
    if (style_.careless) {
      static constexpr const char* kAnyhow[] = {"", " ", "  ", "\t", "    ", "\t\t", "      ",
                                                "\t ", "   ", "        ", "\t\t\t", "     "};
      return rng_.Pick(kAnyhow);
    }
    int level = level_;
    if (rng_.Percent(style_.slip_percent)) level = level + rng_.Between(-1, 1);
    std::string indent;
    const std::string& unit = style_.unit.empty() ? std::string(level > level_ ? " " : "")
                                                  : style_.unit;
    for (int i = 0; i < level; ++i) indent += unit;
    return indent;
  }
  void Add(std::string_view indent, std::string_view text) {
    text_ += indent;
    std::string line(text);
    for (const auto& [placeholder, name] : names_) {
      for (std::size_t at = line.find(placeholder); at != std::string::npos;
           at = line.find(placeholder, at + name.size())) {
        line.replace(at, placeholder.size(), name);
      }
    }
    text_ += line;
    // Trailing blanks, left by editors and by deleted comments.
    if (rng_.Percent(4)) text_ += rng_.Percent(70) ? " " : "\t";
    text_ += "\r\n";
  }

  Rng& rng_;
  IndentStyle style_;
  std::vector<std::pair<std::string, std::string>> names_;
  int spacing_percent_;
  bool indented_delimiters_;
  int level_ = 0;
  std::string text_;
};

// The author's names for the recordset, the connection and the SQL text.
std::vector<std::pair<std::string, std::string>> PickNames(Rng& rng) {
  static constexpr const char* kRecordsets[] = {"rs", "objRS", "oRs", "rsData", "RS", "rsList"};
  static constexpr const char* kConnections[] = {"conn", "objConn", "cn", "oConn", "Conn", "adoCon"};
  static constexpr const char* kQueries[] = {"sql", "strSQL", "sSQL", "SQL", "strSql"};
  return {{"$rs", rng.Pick(kRecordsets)}, {"$conn", rng.Pick(kConnections)},
          {"$sql", rng.Pick(kQueries)}};
}

std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

// What a page and a script file share: the table they are about, its fields, and the
// author's indentation and comments.
class SourceFile {
 protected:
  // `write` is how the file writes out text: "Response.Write" or "WScript.Echo".
  SourceFile(std::uint64_t key, std::string_view write)
      : write_(write), rng_(key), out_(rng_, PickIndentStyle(rng_), PickNames(rng_)),
        entity_(rng_.Pick(kEntities)), fields_(PickFields(rng_)), number_(rng_.Between(1, 999)),
        keyword_case_(rng_.Below(100)) {}

  // A block keyword as the author writes it: most as "End If", some "end if", a few "END IF".
  std::string Kw(std::string_view keyword) const {
    std::string text(keyword);
    if (keyword_case_ < 75) return text;
    for (char& c : text) {
      c = static_cast<char>(keyword_case_ < 93 ? std::tolower(static_cast<unsigned char>(c))
                                               : std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
  }
  std::string AnyVariable() { return Variable(Field(rng_.Below(6))); }
  std::string Number() { return std::to_string(rng_.Between(2, 250)); }

  // The lines that make each file unlike the next: its own rules, messages and conversions.
  void Statements(int fewest, int most) {
    for (int n = rng_.Between(fewest, most); n > 0; --n) {
      MaybeComment(14);
      Statement(RandomStatement());
    }
  }
  std::string RandomStatement() {
    const std::string field = Field(rng_.Below(6));
    const std::string variable = Variable(field);
    switch (rng_.Below(21)) {
      case 0: return variable + " = Trim($rs(" + Quoted(field) + ") & \"\")";
      case 1: return "If " + variable + " = \"\" Then " + variable + " = " + Quoted(Phrase(rng_, 1, 3));
      case 2: return "intTotal = intTotal + CDbl(" + variable + ")";
      case 3: return write_ + " \"" + Phrase(rng_, 2, 7) + ": \" & " + variable;
      case 4: return "strMessage = strMessage & \"" + Phrase(rng_, 2, 6) + ".<br>\"";
      case 5: {
        const std::string length = Number();
        return "If Len(" + variable + ") > " + length + " Then " + variable + " = Left(" +
               variable + ", " + length + ") & \"...\"";
      }
      case 6: return variable + " = Replace(" + variable + ", vbCrLf, \"<br>\")";
      case 7: return "Call LogAction(" + Quoted(Phrase(rng_, 1, 3)) + ", " + variable + ")";
      case 8: return variable + " = FormatDateTime($rs(" + Quoted(field) + "), vbShortDate)";
      case 9: return "If Not IsNull($rs(" + Quoted(field) + ")) Then " + variable + " = CStr($rs(" +
                     Quoted(field) + "))";
      case 10:
        out_.Line("strMessage = \"" + Phrase(rng_, 2, 5) + " \" & " + variable + " & _");
        return "    \" " + Phrase(rng_, 2, 6) + ".\"";
      case 11:
        out_.Line("If " + variable + " > " + Number() + " And _");
        return "   " + AnyVariable() + " <> \"\" Then bChanged = True";
      case 12:
        out_.Line("Call Save" + field + "(" + variable + ", _");
        return "    " + AnyVariable() + ", " + Quoted(Phrase(rng_, 1, 3)) + ")";
      case 13: return Comment();
      case 14: return "'" + write_ + " \"" + field + " = \" & " + variable;
      case 15: return "cur" + field + "Sum = cur" + field + "Sum + " + variable + " * (1 - curDiscount)";
      case 16: return variable + " = (CLng(" + variable + ") Mod " + Number() + ") + " + Number();
      default: return OwnStatement(field, variable);
    }
  }
  // A statement only this kind of file has.
  virtual std::string OwnStatement(const std::string& field, const std::string& variable) = 0;

  const std::string write_;

  std::string Field(int i) const { return fields_[i % 6]; }
  std::string Comment() {
    static constexpr const char* kMarkers[] = {"' ", "' ", "' ", "'", "'-- ", "Rem ", "'' "};
    std::string text = rng_.Pick(kMarkers) + Phrase(rng_, 3, 11);
    if (rng_.Percent(30)) text += std::string(" ") + entity_.noun;
    if (rng_.Percent(15)) text += std::string(" (") + rng_.Pick(kAuthors) + ")";
    return text;
  }
  void MaybeComment(int percent) {
    if (rng_.Percent(percent)) out_.Line(Comment());
  }
  // A statement with, now and then, a comment after it.
  void Statement(const std::string& text) {
    out_.Line(rng_.Percent(14) ? text + "   " + Comment() : text);
  }

  Rng rng_;
  SourceWriter out_;
  const Entity& entity_;
  std::vector<std::string> fields_;
  int number_;
  int keyword_case_;
};

// One Classic ASP page about one table: its script prologue, then HTML with script between.
class AspPage : SourceFile {
 public:
  explicit AspPage(std::uint64_t key) : SourceFile(key, "Response.Write") {}

  std::string Write() && {
    Directives();
    Prologue();
    out_.MaybeBlank(70);
    Head();
    Body();
    return std::move(out_).Text();
  }

 private:
  std::string OwnStatement(const std::string& field, const std::string& variable) override {
    switch (rng_.Below(5)) {
      case 0: return "Session(" + Quoted(field) + ") = " + variable;
      case 1: return "Response.Cookies(" + Quoted(field) + ").Expires = Date + " + Number();
      case 2: return variable + " = Request(" + Quoted(field) + ")";
      case 3: return "If Session(\"UserID\") = \"\" Then Response.Redirect \"login.asp?back=" +
                     std::string(entity_.noun) + "\"";
      default: return R"(Response.Write "<option value=""" & )" + variable + R"( & """>" & )" +
                      variable + R"( & "</option>")";
    }
  }

  std::string PageName() const { return std::string(entity_.noun) + "_" + Suffix() + ".asp"; }
  std::string Suffix() const {
    static constexpr const char* kSuffixes[] = {"list", "edit", "detail", "admin", "search", "report"};
    return kSuffixes[number_ % 6];
  }

  void HtmlLines(int fewest, int most) {
    for (int n = rng_.Between(fewest, most); n > 0; --n) out_.Line(RandomHtml());
  }
  std::string RandomHtml() {
    switch (rng_.Below(11)) {
      case 0: return "<p>" + Phrase(rng_, 3, 12) + ".</p>";
      case 1: return R"(<td class="label" width=")" + Number() + R"(%">)" + Phrase(rng_, 1, 3) + ":</td>";
      case 2: return R"(<a href=")" + std::string(entity_.noun) + "_" + rng_.Pick(kWords) +
                     R"(.asp?id=<%= )" + Variable(entity_.key) + R"( %>" class="link">)" +
                     Phrase(rng_, 1, 3) + "</a>";
      case 3: return R"(<img src="images/)" + std::string(rng_.Pick(kWords)) + R"(.gif" width=")" +
                     Number() + R"(" height=")" + Number() + R"(" border="0" alt=")" +
                     Phrase(rng_, 1, 3) + "\">";
      case 4: return R"(<li><a href=")" + std::string(rng_.Pick(kWords)) + "_" + rng_.Pick(kWords) +
                     R"(.asp">)" + Phrase(rng_, 1, 3) + "</a></li>";
      case 5: return R"(<div class=")" + std::string(rng_.Pick(kWords)) + R"(">)" +
                     Phrase(rng_, 2, 8) + "</div>";
      case 6: return "<td colspan=\"" + std::to_string(rng_.Between(2, 6)) + "\">&nbsp;</td>";
      case 7: return R"(<font face="Verdana, Arial" size=")" + std::to_string(rng_.Between(1, 3)) +
                     R"(">)" + Phrase(rng_, 2, 7) + "</font>";
      case 8: return "<!-- " + Phrase(rng_, 2, 7) + " -->";
      case 9: return R"(<input type="checkbox" name=")" + Field(rng_.Below(6)) +
                     R"(" value="1"> )" + Phrase(rng_, 1, 4);
      default: return "<b>" + Phrase(rng_, 1, 4) + "</b>&nbsp;";
    }
  }

  void Directives() {
    out_.Flat(rng_.Percent(50) ? R"(<%@ Language="VBScript" %>)"
                               : R"(<%@LANGUAGE="VBSCRIPT" CODEPAGE="1252"%>)");
    if (rng_.Percent(60)) out_.Flat("<% Option Explicit %>");
    for (int i = rng_.Between(1, 3); i > 0; --i) out_.Flat(rng_.Pick(kIncludes));
    out_.MaybeBlank(50);
  }

  void Prologue() {
    out_.Flat("<%");
    if (rng_.Percent(50)) {
      out_.Line("'*****************************************************");
      out_.Line("' " + PageName() + " - " + Suffix() + " of " + entity_.table);
      out_.Line("' Author: " + std::string(rng_.Pick(kAuthors)) + "   Date: " +
                std::to_string(1999 + number_ % 8) + "-0" + std::to_string(1 + number_ % 9) + "-" +
                std::to_string(10 + number_ % 18));
      out_.Line("'*****************************************************");
      out_.MaybeBlank(60);
    }
    Declarations();
    out_.MaybeBlank(60);
    if (rng_.Percent(70)) RequestValues();
    Statements(5, 14);
    out_.MaybeBlank(50);
    if (rng_.Percent(60)) ActionCase();
    out_.MaybeBlank(60);
    for (int i = rng_.Between(1, 3); i > 0; --i) {
      Routine();
      out_.MaybeBlank(70);
    }
    Query();
    Statements(1, 6);
    out_.Flat("%>");
  }

  void Declarations() {
    out_.Line("Dim $conn, $rs, $sql, i");
    std::string names = "Dim ";
    for (int i = 0; i < 4; ++i) names += (i ? ", " : "") + Variable(Field(i + number_));
    out_.Line(names);
    out_.Line("Dim strAction, strMessage, intPage, intPageCount");
    if (rng_.Percent(50)) {
      out_.Line("Const PAGE_SIZE = " + std::to_string(10 + 5 * (number_ % 5)));
      out_.Line("Const PAGE_TITLE = " + Quoted(std::string(entity_.table) + " " + Suffix()));
    }
  }

  void RequestValues() {
    MaybeComment(40);
    out_.Line("strAction = Trim(Request.Form(\"action\") & \"\")");
    out_.Line("intPage = Request.QueryString(\"page\")");
    out_.Open("If Not IsNumeric(intPage) Or intPage = \"\" Then");
    out_.Line("intPage = 1");
    out_.Close(Kw("End If"));
    for (int i = 0; i < 3; ++i) {
      const std::string field = Field(i + number_);
      Statement(Variable(field) + " = Trim(Request.Form(" + Quoted(field) + "))");
    }
    if (rng_.Percent(60)) {
      out_.Open("If Len(" + Variable(Field(number_)) + ") > " + std::to_string(20 + number_ % 80) +
                " Then");
      out_.Line("strMessage = \"The " + Field(number_) + " is too long.\"");
      out_.Close(Kw("End If"));
    }
  }

  void ActionCase() {
    out_.Open("Select Case LCase(strAction)");
    out_.Open("Case \"save\"");
    SaveRecord();
    out_.Middle("Case \"delete\"");
    out_.Line("$conn.Execute \"DELETE FROM " + std::string(entity_.table) + " WHERE " + entity_.key +
              " = \" & CLng(Request.Form(\"id\"))");
    out_.Line("Response.Redirect \"" + std::string(entity_.noun) + "_list.asp?msg=deleted\"");
    if (rng_.Percent(50)) {
      out_.Middle("Case \"cancel\", \"back\"");
      out_.Line("Response.Redirect Request.ServerVariables(\"HTTP_REFERER\")");
    }
    out_.Middle(Kw("Case Else"));
    MaybeComment(50);
    out_.Line("strMessage = \"\"");
    out_.Close(Kw("End Select"));
  }

  void SaveRecord() {
    out_.Line("$sql = \"UPDATE " + std::string(entity_.table) + " SET \" & _");
    for (int i = 0; i < 3; ++i) {
      const std::string field = Field(i + number_ + 1);
      out_.Line("      \"" + field + " = '\" & Replace(" + Variable(field) + ", \"'\", \"''\") & \"'" +
                (i < 2 ? ", \" & _" : " \" & _"));
    }
    out_.Line("      \"WHERE " + std::string(entity_.key) + " = \" & CLng(Request.Form(\"id\"))");
    out_.Line("$conn.Execute $sql");
    out_.Line("strMessage = \"Saved.\"");
  }

  void Routine() {
    Statements(2, 7);
    const std::string field = Field(number_ + rng_.Below(6));
    switch (rng_.Below(4)) {
      case 0:
        MaybeComment(70);
        out_.Open("Function Format" + field + "(value)");
        out_.Open("If IsNull(value) Or value = \"\" Then");
        out_.Line("Format" + field + " = \"&nbsp;\"");
        out_.Middle(Kw("ElseIf IsNumeric(value) Then"));
        out_.Line("Format" + field + " = FormatNumber(value, " + std::to_string(number_ % 3) + ")");
        out_.Middle(Kw("Else"));
        out_.Line("Format" + field + " = Server.HTMLEncode(value)");
        out_.Close(Kw("End If"));
        out_.Close(Kw("End Function"));
        break;
      case 1:
        MaybeComment(70);
        out_.Open("Sub Write" + field + "Options(selected)");
        out_.Line("Dim rsOpt");
        out_.Line("Set rsOpt = $conn.Execute(\"SELECT DISTINCT " + field + " FROM " + entity_.table +
                  " ORDER BY " + field + "\")");
        out_.Open("Do While Not rsOpt.EOF");
        out_.Line("Response.Write \"<option value=\"\"\" & rsOpt(0) & \"\"\"\"");
        out_.Line("If CStr(rsOpt(0)) = CStr(selected) Then Response.Write \" selected\"");
        out_.Line("Response.Write \">\" & Server.HTMLEncode(rsOpt(0)) & \"</option>\" & vbCrLf");
        out_.Line("rsOpt.MoveNext");
        out_.Close(Kw("Loop"));
        out_.Line("rsOpt.Close: Set rsOpt = Nothing");
        out_.Close(Kw("End Sub"));
        break;
      case 2:
        out_.Open("Function IsValid" + field + "(value)");
        out_.Line("IsValid" + field + " = False");
        out_.Line("If IsEmpty(value) Then Exit Function");
        out_.Open("If Len(Trim(value)) < " + std::to_string(1 + number_ % 4) + " Then");
        MaybeComment(50);
        out_.Line("Exit Function");
        out_.Close(Kw("End If"));
        out_.Line("IsValid" + field + " = True");
        out_.Close(Kw("End Function"));
        break;
      default:
        out_.Open("Sub ShowError(text)");
        out_.Line("Response.Write \"<p class=\"\"error\"\">\" & _");
        out_.Line("    Server.HTMLEncode(text) & \"</p>\"");
        out_.Line("Response.End");
        out_.Close(Kw("End Sub"));
        break;
    }
  }

  void Query() {
    MaybeComment(60);
    out_.Line("Set $rs = Server.CreateObject(\"ADODB.Recordset\")");
    out_.Line("$sql = \"SELECT " + std::string(entity_.key) + ", " + Field(0) + ", " + Field(1) +
              ", \" & _");
    out_.Line("      \"" + Field(2) + ", " + Field(3) + " FROM " + entity_.table + " \" & _");
    out_.Line("      \"WHERE " + Field(number_ + 2) + " LIKE '%\" & Replace(" +
              Variable(Field(number_ + 2)) + ", \"'\", \"''\") & \"%' \" & _");
    out_.Line("      \"ORDER BY " + Field(number_ % 2) + (rng_.Percent(50) ? " DESC\"" : "\""));
    if (rng_.Percent(30)) out_.Line("'Response.Write $sql: Response.End");
    out_.Line("$rs.Open $sql, $conn, adOpenStatic, adLockReadOnly");
    out_.Line("$rs.PageSize = " + std::string(rng_.Percent(50) ? "PAGE_SIZE" : "20"));
  }

  void Head() {
    out_.Flat(rng_.Percent(50) ? "<html>" : R"(<html xmlns="http://www.w3.org/1999/xhtml">)");
    out_.Open("<head>");
    out_.Line("<title>" + std::string(entity_.table) + " - <%= PAGE_TITLE %></title>");
    out_.Line(R"(<meta http-equiv="Content-Type" content="text/html; charset=windows-1252">)");
    out_.Line(R"(<link rel="stylesheet" type="text/css" href="css/)" + Suffix() + R"(.css">)");
    if (rng_.Percent(40)) Script();
    out_.Close("</head>");
  }

  void Script() {
    const std::string field = Field(number_);
    out_.Open(R"(<script type="text/javascript" language="JavaScript">)");
    out_.Line("<!--");
    out_.Open("function check" + std::string(entity_.noun) + "(f) {");
    out_.Open("if (f." + field + ".value == \"\") {");
    out_.Line("alert(\"Please enter the " + field + ".\");");
    out_.Line("f." + field + ".focus();");
    out_.Line("return false;");
    out_.Close("}");
    out_.Line("return true;");
    out_.Close("}");
    out_.Line("//-->");
    out_.Close("</script>");
  }

  void Body() {
    out_.Open(R"(<body bgcolor=")" + std::string(rng_.Pick(kColors)) +
              R"(" leftmargin="0" topmargin="0">)");
    if (rng_.Percent(40)) out_.Flat(R"(<!--#include file="inc/menu.asp"-->)");
    // The layout table of its time, around everything.
    const bool layout = rng_.Percent(70);
    if (layout) {
      out_.Open(R"(<table width="780" border="0" cellspacing="0" cellpadding="0" align="center">)");
      out_.Open("<tr>");
      out_.Open(R"(<td valign="top" class="content">)");
    }
    out_.Line("<h1>" + std::string(entity_.table) + "</h1>");
    out_.MaybeBlank(40);
    if (rng_.Percent(60)) Message();
    HtmlLines(1, 6);
    for (int i = rng_.Between(1, 3); i > 0; --i) {
      switch (rng_.Below(3)) {
        case 0: Table(); break;
        case 1: Form(); break;
        default: WrittenTable(); break;
      }
      out_.MaybeBlank(60);
      HtmlLines(0, 5);
    }
    if (rng_.Percent(50)) Paging();
    if (layout) {
      out_.Close("</td>");
      out_.Close("</tr>");
      out_.Close("</table>");
    }
    if (rng_.Percent(40)) out_.Line("<!-- " + std::string(rng_.Pick(kWords)) + " " + entity_.noun + " -->");
    out_.Flat("<%");
    out_.Line("$rs.Close");
    out_.Line("Set $rs = Nothing");
    if (rng_.Percent(50)) out_.Line("$conn.Close: Set $conn = Nothing");
    out_.Flat("%>");
    out_.Close("</body>");
    out_.Flat("</html>");
    out_.Blank();
  }

  void Message() {
    out_.Flat("<% If strMessage <> \"\" Then %>");
    out_.Line(R"(<p class="message"><font color="red"><%= strMessage %></font></p>)");
    out_.Flat("<% End If %>");
  }

  void Table() {
    out_.Open(R"(<table width="100%" border="0" cellpadding=")" + std::to_string(number_ % 4) +
              R"(" cellspacing="1" class="grid">)");
    out_.Open(R"(<tr bgcolor=")" + std::string(rng_.Pick(kColors)) + "\">");
    for (int i = 0; i < 4; ++i) out_.Line("<th>" + Field(i) + "</th>");
    out_.Close("</tr>");
    out_.Flat("<%");
    out_.Line("i = 0");
    out_.Open("Do While Not $rs.EOF And i < $rs.PageSize");
    out_.Line("i = i + 1");
    out_.Flat("%>");
    out_.Open(R"(<tr class="<% If i Mod 2 = 0 Then Response.Write "even" Else Response.Write "odd" %>">)");
    out_.Line("<td><a href=\"" + std::string(entity_.noun) + "_edit.asp?id=<%= $rs(\"" + entity_.key +
              "\") %>\"><%= $rs(\"" + Field(0) + "\") %></a></td>");
    for (int i = 1; i < 4; ++i) {
      out_.Line(R"(<td align="right"><%= Server.HTMLEncode($rs(")" + Field(i) + R"(") & "") %></td>)");
    }
    out_.Close("</tr>");
    out_.Flat("<%");
    out_.Line("$rs.MoveNext");
    out_.Close(Kw("Loop"));
    out_.Flat("%>");
    out_.Close("</table>");
  }

  void Form() {
    out_.Open(R"(<form method="post" action=")" + PageName() + R"(" name="frm)" + entity_.noun +
              R"(" onsubmit="return check)" + entity_.noun + R"((this);">)");
    out_.Line(R"(<input type="hidden" name="id" value="<%= $rs(")" + std::string(entity_.key) +
              R"(") %>">)");
    out_.Open(R"(<table border="0" cellpadding="2">)");
    for (int i = 0; i < 3; ++i) {
      const std::string field = Field(i + number_);
      out_.Open("<tr>");
      out_.Line("<td class=\"label\">" + field + ":</td>");
      out_.Line(R"(<td><input type="text" name=")" + field + R"(" size=")" +
                std::to_string(10 + 5 * i) + R"(" value="<%= Server.HTMLEncode()" +
                Variable(field) + R"( & "") %>"></td>)");
      out_.Close("</tr>");
    }
    out_.Open("<tr>");
    out_.Open("<td>Status:</td><td><select name=\"" + Field(number_ + 5) + "\">");
    out_.Line(R"(<option value="">-- choose --</option>)");
    out_.Line("<option value=\"1\"<% If " + Variable(Field(number_ + 5)) +
              R"( = "1" Then Response.Write " selected" %>>active</option>)");
    out_.Line("<option value=\"0\"<% If " + Variable(Field(number_ + 5)) +
              R"( = "0" Then Response.Write " selected" %>>inactive</option>)");
    out_.Close("</select></td>");
    out_.Close("</tr>");
    out_.Close("</table>");
    out_.Line(R"(<input type="submit" name="action" value="save" class="button">)");
    out_.Line(R"(<input type="submit" name="action" value="delete" onclick="return confirm('Delete?');">)");
    out_.Close("</form>");
  }

  void WrittenTable() {
    out_.Flat("<%");
    MaybeComment(50);
    out_.Line(R"(Response.Write "<table class=""list"" width=""95%"">" & vbCrLf)");
    out_.Open("Do Until $rs.EOF");
    Statements(0, 3);
    out_.Line(R"(Response.Write "<tr>")");
    for (int i = 0; i < 3; ++i) {
      out_.Line(R"(Response.Write "<td>" & $rs(")" + Field(i + number_) + R"(") & "</td>")");
    }
    if (rng_.Percent(50)) {
      out_.Line(R"(Response.Write "<td><a href=""" & Request.ServerVariables("SCRIPT_NAME") & _)");
      out_.Line(R"(    "?id=" & $rs(")" + std::string(entity_.key) + R"(") & """>edit</a></td>")");
    }
    out_.Line(R"(Response.Write "</tr>" & vbCrLf)");
    out_.Line("$rs.MoveNext");
    out_.Close(Kw("Loop"));
    out_.Line(R"(Response.Write "</table>")");
    out_.Flat("%>");
  }

  void Paging() {
    out_.Open(R"(<p class="paging">)");
    out_.Flat("<%");
    out_.Open("For i = 1 To $rs.PageCount");
    out_.Open("If i = CInt(intPage) Then");
    out_.Line(R"(Response.Write "<b>" & i & "</b> ")");
    out_.Middle(Kw("Else"));
    out_.Line(R"(Response.Write "<a href=""?page=" & i & """>" & i & "</a> ")");
    out_.Close(Kw("End If"));
    out_.Close(Kw("Next"));
    out_.Flat("%>");
    out_.Close("</p>");
  }

};

// One VBScript file run by the Windows Script Host: an administrator's or a build's script.
class VbsFile : SourceFile {
 public:
  explicit VbsFile(std::uint64_t key) : SourceFile(key, "WScript.Echo") {}

  std::string Write() && {
    Header();
    out_.Line("Option Explicit");
    out_.MaybeBlank(60);
    Declarations();
    Statements(4, 12);
    out_.MaybeBlank(50);
    // Some authors keep the main line of the script in a Sub of its own.
    const bool in_sub = rng_.Percent(50);
    if (in_sub) {
      out_.Line("Main");
      out_.MaybeBlank(50);
      out_.Open("Sub Main()");
    }
    Main();
    if (in_sub) out_.Close(Kw("End Sub"));
    out_.MaybeBlank(60);
    for (int i = rng_.Between(2, 4); i > 0; --i) {
      Routine();
      out_.MaybeBlank(70);
    }
    if (rng_.Percent(35)) Class();
    return std::move(out_).Text();
  }

 private:
  std::string OwnStatement(const std::string& field, const std::string& variable) override {
    switch (rng_.Below(5)) {
      case 0: return variable + " = shell.RegRead(\"HKCU\\Software\\" + entity_.table + "\\" + field + "\")";
      case 1: return "If fso.FileExists(folder & \"\\" + field + ".txt\") Then LogLine \"" +
                     Phrase(rng_, 3, 8) + "\"";
      case 2: return "LogLine \"" + Phrase(rng_, 3, 8) + ": \" & " + variable;
      case 3: return "shell.Run \"cmd /c copy \"\"\" & " + variable + " & \"\"\" \\\\backup\\" +
                     entity_.table + "\", 0, True";
      default: return variable + " = InputBox(\"" + Phrase(rng_, 2, 5) + ":\", \"" + entity_.table + "\")";
    }
  }


  void Header() {
    out_.Line("'==========================================================");
    out_.Line("' export_" + std::string(entity_.noun) + ".vbs - writes the " + entity_.table +
              " to a text file");
    out_.Line("' usage: cscript //nologo export_" + std::string(entity_.noun) + ".vbs [folder]");
    out_.Line("' " + std::string(rng_.Pick(kAuthors)) + ", " + std::to_string(2001 + number_ % 10));
    out_.Line("'==========================================================");
  }

  void Declarations() {
    out_.Line("Const ForReading = 1, ForWriting = 2, ForAppending = 8");
    out_.Line("Const LOG_FILE = \"C:\\Logs\\" + std::string(entity_.noun) + "_" +
              std::to_string(number_) + ".log\"");
    out_.Line("Dim fso, shell, $conn, $rs, ts, folder, count   ' the usual objects");
    std::string names = "Dim ";
    for (int i = 0; i < 3; ++i) names += (i ? ", " : "") + Variable(Field(i + number_));
    out_.Line(names);
    out_.Blank();
    out_.Line("Set fso = CreateObject(\"Scripting.FileSystemObject\")");
    out_.Line("Set shell = CreateObject(\"WScript.Shell\")");
  }

  void Main() {
    MaybeComment(60);
    out_.Open("If WScript.Arguments.Count > 0 Then");
    out_.Line("folder = WScript.Arguments(0)");
    out_.Middle(Kw("Else"));
    out_.Line("folder = shell.ExpandEnvironmentStrings(\"%TEMP%\")");
    out_.Close(Kw("End If"));
    out_.Open("If Not fso.FolderExists(folder) Then");
    out_.Line("WScript.Echo \"No such folder: \" & folder");
    out_.Line("WScript.Quit 1");
    out_.Close(Kw("End If"));
    out_.MaybeBlank(70);
    out_.Line("On Error Resume Next");
    out_.Line("Set $conn = CreateObject(\"ADODB.Connection\")");
    out_.Line("$conn.Open \"Provider=SQLOLEDB;Data Source=" + std::string(entity_.noun) +
              "db;\" & _");
    out_.Line("    \"Initial Catalog=" + std::string(entity_.table) + ";Integrated Security=SSPI\"");
    out_.Open("If Err.Number <> 0 Then");
    out_.Line("LogLine \"cannot connect: \" & Err.Description");
    out_.Line("WScript.Quit 2");
    out_.Close(Kw("End If"));
    out_.Line("On Error GoTo 0");
    out_.MaybeBlank(70);
    out_.Line("Set $rs = $conn.Execute(\"SELECT " + std::string(entity_.key) + ", " + Field(0) +
              ", \" & _");
    out_.Line("    \"" + Field(1) + ", " + Field(2) + " FROM " + entity_.table + " \" & _");
    out_.Line("    \"WHERE " + Field(number_) + " IS NOT NULL\")");
    out_.Line("Set ts = fso.OpenTextFile(fso.BuildPath(folder, \"" + std::string(entity_.table) +
              ".csv\"), ForWriting, True)");
    out_.Line("count = 0");
    out_.Open("Do Until $rs.EOF");
    Statements(1, 4);
    for (int i = 0; i < 3; ++i) {
      const std::string field = Field(i + number_);
      Statement(Variable(field) + " = Trim($rs(\"" + field + "\") & \"\")");
    }
    out_.Line("ts.WriteLine Quote(" + Variable(Field(number_)) + ") & \";\" & Quote(" +
              Variable(Field(number_ + 1)) + ") & \";\" & _");
    out_.Line("    Quote(" + Variable(Field(number_ + 2)) + ")");
    out_.Line("count = count + 1");
    out_.Line("$rs.MoveNext");
    out_.Close(Kw("Loop"));
    out_.Line("ts.Close");
    out_.Line("LogLine count & \" " + std::string(entity_.table) + " written to \" & folder");
    Statements(3, 8);
    out_.Line("CleanUp folder, " + std::to_string(7 + number_ % 30));
    out_.Line("WScript.Echo \"Done: \" & count & \" rows.\"");
  }

  void Routine() {
    Statements(2, 7);
    const std::string field = Field(number_ + rng_.Below(6));
    switch (rng_.Below(4)) {
      case 0:
        MaybeComment(80);
        out_.Open("Function Quote(text)");
        out_.Line("Quote = \"\"\"\" & Replace(text, \"\"\"\", \"\"\"\"\"\") & \"\"\"\"");
        out_.Close(Kw("End Function"));
        break;
      case 1:
        MaybeComment(80);
        out_.Open("Sub LogLine(text)");
        out_.Line("Dim logFile");
        out_.Line("Set logFile = fso.OpenTextFile(LOG_FILE, ForAppending, True)");
        out_.Line("logFile.WriteLine Now & vbTab & text");
        out_.Line("logFile.Close");
        out_.Close(Kw("End Sub"));
        break;
      case 2:
        MaybeComment(80);
        out_.Open("Sub CleanUp(path, days)");
        out_.Line("Dim file");
        out_.Open("For Each file In fso.GetFolder(path).Files");
        out_.Open("Select Case LCase(fso.GetExtensionName(file.Name))");
        out_.Open("Case \"tmp\", \"bak\"");
        out_.Open("If DateDiff(\"d\", file.DateLastModified, Now) > days Then");
        Statement("file.Delete True");
        out_.Close(Kw("End If"));
        out_.Middle("Case \"log\"");
        out_.Line("If file.Size > " + std::to_string(1024 * (100 + number_)) + " Then file.Delete");
        out_.Middle(Kw("Case Else"));
        MaybeComment(60);
        out_.Close(Kw("End Select"));
        out_.Close(Kw("Next"));
        out_.Close(Kw("End Sub"));
        break;
      default:
        out_.Open("Function Read" + field + "Setting(name)");
        out_.Line("On Error Resume Next");
        out_.Line("Read" + field + "Setting = shell.RegRead(\"HKLM\\Software\\" + entity_.table +
                  "\\\" & name)");
        out_.Open("If Err.Number <> 0 Then");
        out_.Line("Read" + field + "Setting = \"\"");
        out_.Line("Err.Clear");
        out_.Close(Kw("End If"));
        out_.Close(Kw("End Function"));
        break;
    }
  }

  void Class() {
    const std::string name = "C" + std::string(entity_.noun);
    out_.Open("Class " + name);
    out_.Line("Private m_" + Field(0) + ", m_" + Field(1));
    out_.MaybeBlank(60);
    out_.Open("Private Sub Class_Initialize()");
    out_.Line("m_" + Field(0) + " = \"\"");
    out_.Close(Kw("End Sub"));
    out_.MaybeBlank(60);
    for (int i = 0; i < 2; ++i) {
      out_.Open("Public Property Get " + Field(i) + "()");
      out_.Line(Field(i) + " = m_" + Field(i));
      out_.Close(Kw("End Property"));
      out_.Open("Public Property Let " + Field(i) + "(value)");
      out_.Line("m_" + Field(i) + " = value");
      out_.Close(Kw("End Property"));
      out_.MaybeBlank(50);
    }
    out_.Open("Public Function ToString()");
    out_.Line("ToString = \"" + std::string(entity_.noun) + " \" & m_" + Field(0) +
              " & \" (\" & m_" + Field(1) + " & \")\"");
    out_.Close(Kw("End Function"));
    out_.Close(Kw("End Class"));
  }

};

template <class File>
std::string Mix(std::size_t size, std::uint64_t key) {
  std::string text;
  text.reserve(size + 64 * 1024);
  Rng keys(key);
  while (text.size() < size) text += File(keys.Next()).Write();
  return text;
}

}  // namespace

std::string RealisticAspPage(std::uint64_t key) { return AspPage(key).Write(); }
std::string RealisticVbsFile(std::uint64_t key) { return VbsFile(key).Write(); }

std::string RealisticAspMix(std::size_t size, std::uint64_t key) { return Mix<AspPage>(size, key); }
std::string RealisticVbsMix(std::size_t size, std::uint64_t key) { return Mix<VbsFile>(size, key); }

}  // namespace quellin::bench
