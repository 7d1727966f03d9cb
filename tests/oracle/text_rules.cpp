#include "text_rules.h"

namespace quellin::oracle {

Units U(std::string_view bytes) {
  return FromBytes(bytes);
}

namespace {

const Units kQuote = U("\"");
const Units kMark = U("\xB3");

bool WholeWordAt(const Units& text, int p, int length) {
  bool before_free = p == 1 || !IsWordUnit(text[p - 2]);
  bool after_free = p + length > Length(text) || !IsWordUnit(text[p + length - 1]);
  return before_free && after_free;
}

// The first match at or after position from, honouring the mode; 0 when there is none.
int FindMatch(const Units& text, const Units& find, ReplaceMode mode, int from) {
  Units hay = mode.case_blind ? Upper(text) : text;
  for (int p = Pos(find, hay, from); p > 0; p = Pos(find, hay, p + 1)) {
    if (!mode.whole_word || WholeWordAt(text, p, Length(find))) return p;
  }
  return 0;
}

Units Splice(const Units& text, int p, int length, const Units& replacement) {
  return Copy(text, 1, p - 1) + replacement + Rest(text, p + length);
}

}  // namespace

Units ReplaceAll(Units text, const Units& find, const Units& replacement, ReplaceMode mode) {
  Units f = mode.case_blind ? Upper(find) : find;
  if (f.empty()) return text;
  if (Pos(f, replacement) > 0) {
    // The replacement holds what is searched for: replace each occurrence once, left to
    // right, so the loop ends.
    int from = 1;
    for (int p = FindMatch(text, f, mode, from); p > 0; p = FindMatch(text, f, mode, from)) {
      text = Splice(text, p, Length(f), replacement);
      from = p + Length(replacement);
    }
    return text;
  }
  for (int p = FindMatch(text, f, mode, 1); p > 0; p = FindMatch(text, f, mode, 1)) {
    text = Splice(text, p, Length(f), replacement);
  }
  return text;
}

Units ReplaceOutsideQuotes(const Units& text, const Units& find, const Units& replacement,
                           ReplaceMode mode) {
  if (Pos(kQuote, text) == 0) return ReplaceAll(text, find, replacement, mode);
  Units result;
  bool outside = true;
  for (int p = 1; p <= Length(text);) {
    int quote = Pos(kQuote, text, p);
    int end = quote > 0 ? quote : Length(text);
    Units segment = Copy(text, p, end - p + 1);
    result += outside ? ReplaceAll(segment, find, replacement, mode) : segment;
    outside = !outside;
    p = end + 1;
  }
  return result;
}

int CommentStart(const Units& line) {
  bool quoted = false;
  for (int p = 1; p <= Length(line); ++p) {
    Unit u = line[p - 1];
    if (u == '"') {
      quoted = !quoted;
    } else if (!quoted) {
      if (u == '\'') return p - 1;
      if (Upper(Copy(line, p, 3)) == U("REM") && WholeWordAt(line, p, 3)) return p - 1;
    }
  }
  return Length(line);
}

Units KeywordForm(Units line) {
  line = Copy(line, 1, CommentStart(line));
  while (Pos(kQuote, line) > 0) {
    int p = Pos(kQuote, line);
    line = Copy(line, 1, p - 1) + Rest(line, p + 1);
    int q = Pos(kQuote, line);
    line = Copy(line, 1, p - 1) + Rest(line, q + 1);
  }
  line = ReplaceAll(line, U(" "), kMark);
  return Upper(line);
}

Units LineSignature(Units line) {
  line = Copy(line, 1, CommentStart(line));
  line = ReplaceAll(line, U(">"), U(">\xB3"));
  line = ReplaceAll(line, U("<"), U("\xB3<"));
  line = ReplaceAll(line, U("("), U("\xB3("));
  return kMark + KeywordForm(line) + kMark;
}

Units KeywordsInCase(const Units& code, KeywordCase keyword_case) {
  static const char* const kPascal[] = {
      "If",     "Then",   "Else",     "ElseIf",   "End",     "Select", "Case",   "For",
      "Each",   "In",     "To",       "Step",     "Next",    "Do",     "Loop",   "While",
      "Until",  "Wend",   "Sub",      "Function", "Property", "Get",   "Let",    "Set",
      "Class",  "With",   "Dim",      "ReDim",    "Preserve", "Const", "Public", "Private",
      "Call",   "Exit",   "Not",      "And",      "Or",      "Xor",    "Mod",    "Is",
      "New",    "Nothing", "Empty",   "Null",     "True",    "False",  "On",     "Error",
      "Resume", "GoTo",   "Option",   "Explicit"};
  auto upper = [](Unit u) { return u >= 'a' && u <= 'z' ? static_cast<Unit>(u - 32) : u; };
  auto lower = [](Unit u) { return u >= 'A' && u <= 'Z' ? static_cast<Unit>(u + 32) : u; };
  Units result;
  Unit closing = 0;
  int n = Length(code);
  for (int p = 1; p <= n;) {
    Unit u = code[p - 1];
    if (closing != 0) {
      result += u;
      if (u == closing) closing = 0;
      ++p;
      continue;
    }
    if (u == '"' || u == '#' || u == '[') {
      closing = u == '[' ? Unit(']') : u;
      result += u;
      ++p;
      continue;
    }
    if (!IsWordUnit(u)) {
      result += u;
      ++p;
      continue;
    }
    int end = p;
    while (end <= n && IsWordUnit(code[end - 1])) ++end;
    Units word = Copy(code, p, end - p);
    Units written = word;
    if (p == 1 || code[p - 2] != '.') {
      for (const char* keyword : kPascal) {
        Units pascal = U(keyword);
        if (Length(pascal) != Length(word)) continue;
        bool same = true;
        for (int k = 0; k < Length(word); ++k) same = same && upper(word[k]) == upper(pascal[k]);
        if (!same) continue;
        written = pascal;
        for (Unit& w : written) {
          if (keyword_case == KeywordCase::Upper) w = upper(w);
          if (keyword_case == KeywordCase::Lower) w = lower(w);
        }
        break;
      }
    }
    result += written;
    p = end;
  }
  return result;
}

}  // namespace quellin::oracle
