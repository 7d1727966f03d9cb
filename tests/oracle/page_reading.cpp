#include "page_reading.h"

#include "text_rules.h"

namespace quellin::oracle {

namespace {

bool At(const Units& line, int p, std::string_view bytes) {
  return Copy(line, p, static_cast<int>(bytes.size())) == U(bytes);
}

bool IsAsciiLetter(Unit u) {
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsAsciiAlphanumeric(Unit u) {
  return IsAsciiLetter(u) || (u >= '0' && u <= '9');
}

// For "<" at p: +1 when "<" is followed by the tag name PRE or TEXTAREA, -1 when "</" is,
// 0 otherwise. The name ends at a byte that is no letter or digit, or at the line's end.
int VerbatimTag(const Units& line, int p) {
  int name = p + 1;
  bool closing = At(line, name, "/");
  if (closing) ++name;
  for (std::string_view tag : {"PRE", "TEXTAREA"}) {
    int end = name + static_cast<int>(tag.size());
    bool named = Upper(Copy(line, name, static_cast<int>(tag.size()))) == U(tag);
    if (named && (end > Length(line) || !IsAsciiAlphanumeric(line[end - 1]))) {
      return closing ? -1 : 1;
    }
  }
  return 0;
}

void MakePlain(Units& line, int p) {
  line[p - 1] += kPlain;
}

bool IsBlankUnit(Unit u) {
  return u == ' ' || u == '\t';
}

// Whether the quote at p follows an "=", blanks and TABs between; the "=" of a "<%=" that is
// plain text is none either.
bool FollowsEquals(const Units& line, int p) {
  int q = p - 1;
  while (q >= 1 && IsBlankUnit(line[q - 1])) --q;
  if (q < 1 || line[q - 1] != '=') return false;
  return !(q >= 3 && line[q - 3] == '<' && (line[q - 2] == '%' || line[q - 2] == '%' + kPlain));
}

// For "<" at p: +1 for a <script> tag, -1 for a </script> tag, 0 otherwise.
int ScriptTag(const Units& line, int p) {
  bool closing = At(line, p + 1, "/");
  int name = p + 1 + (closing ? 1 : 0);
  int end = name + 6;
  bool named = Upper(Copy(line, name, 6)) == U("SCRIPT");
  if (!named || (end <= Length(line) && IsAsciiAlphanumeric(line[end - 1]))) return 0;
  return closing ? -1 : 1;
}

enum class Body { None, Script, VBScript };

class PageReader {
 public:
  LineReading reading;

  Units ReadLine(Units line) {
    reading = {};
    bool verbatim_line = verbatim_;
    bool starts_in_script = script_;
    bool delimiter = false;
    // Per line: outside any tag, no value and no string open; but a value left open by the
    // line before goes on.
    bool in_tag = false;
    Unit value_quote = 0;
    Unit string_quote = 0;
    bool after_equals = false;
    int script_tag = 0;  // in a <script> tag: where its "<" stands
    int kept_from = 0;   // in a literal that keeps its bytes: where its inside starts
    bool kept_to_quote = false;  // the kept literal ends after the open value's closing quote
    if (open_value_ != 0) {
      in_tag = true;
      value_quote = open_value_;
      after_equals = true;
      verbatim_line = true;
      open_value_ = 0;
    }
    auto end_kept = [&](int end) {  // the kept literal ends before position end
      if (kept_from > 0 && end > kept_from) reading.kept.push_back({kept_from, end - 1});
      kept_from = 0;
    };
    for (int p = 1; p <= Length(line);) {
      if (script_) {
        // Script runs to the next "%>"; a further "<%" in it is plain text. A block held in a
        // literal ends inside it: the reading goes on in the literal.
        if (At(line, p, "%>")) {
          script_ = false;
          delimiter = true;
          if (held_quote_ != 0) {
            line[p - 1] = kPercentInLiteral;
            if (held_in_tag_) {
              in_tag = true;
              value_quote = held_quote_;
              after_equals = held_after_equals_;
            } else {
              string_quote = held_quote_;
            }
            // The rest of the literal keeps its bytes, its closing quote with it.
            if (body_ != Body::VBScript) {
              kept_from = p + 2;
              kept_to_quote = true;
            }
            held_quote_ = 0;
          }
          p += 2;
        } else if (At(line, p, "<%")) {
          MakePlain(line, p + 1);
          p += 2;
        } else {
          ++p;
        }
        continue;
      }
      Unit u = line[p - 1];
      bool escapes = body_ == Body::Script && (value_quote != 0 || string_quote != 0);
      if (escapes && u == '\\' && p < Length(line) &&
          (line[p] == '\\' || line[p] == '"' || line[p] == '\'')) {
        p += 2;
      } else if (At(line, p, "<%")) {
        int close = Pos(U("%>"), line, p + 2);
        while (close > 0 && line[close - 2] == '<') close = Pos(U("%>"), line, close + 1);
        if ((in_tag || string_quote != 0) && close > 0) {
          // Inline: the block and every "<%" inside it are plain text.
          for (int q = p; q > 0 && q + 1 < close; q = Pos(U("<%"), line, q + 2)) {
            MakePlain(line, q + 1);
          }
          MakePlain(line, close);
          p = close + 2;
        } else {
          end_kept(p);
          script_ = true;
          delimiter = true;
          // Held in an attribute value, or in a string of a body that is not VBScript.
          bool in_value = in_tag && value_quote != 0;
          if (in_value || (body_ == Body::Script && string_quote != 0)) {
            // "<%=" and "<%@" keep what follows them anyway; their "%>" is held all the same.
            if (Pos(Copy(line, p + 2, 1), U("=@")) == 0) line[p] = kPercentInLiteral;
            held_quote_ = in_value ? value_quote : string_quote;
            held_in_tag_ = in_value;
            held_after_equals_ = after_equals;
          }
          p += 2;
        }
      } else if (At(line, p, "%>")) {
        MakePlain(line, p);  // closes nothing in HTML, but its ">" ends the tag it stands in
        p += 1;
      } else if (u == '<' && body_ != Body::None && ScriptTag(line, p) < 0) {
        // The body ends here, wherever the reading stands; the closing tag is a tag.
        end_kept(p);
        body_ = Body::None;
        in_tag = true;
        value_quote = 0;
        string_quote = 0;
        after_equals = false;
        script_tag = 0;
        ++p;
      } else if (u == '<' && !in_tag && !(body_ == Body::Script && string_quote != 0) &&
                 p < Length(line) && (IsAsciiLetter(line[p]) || line[p] == '/')) {
        int tag = VerbatimTag(line, p);
        if (tag != 0) {
          verbatim_line = true;
          verbatim_ = tag > 0;
        }
        if (body_ == Body::None && ScriptTag(line, p) > 0) script_tag = p;
        in_tag = true;
        ++p;
      } else if (u == '>' && in_tag && value_quote == 0) {
        if (script_tag > 0) {
          // Read up to this ">", where the tag ends, whatever the attributes' quotes say.
          body_ = AttributesNameVBScript(Copy(line, 1, p), script_tag + 7) ? Body::VBScript
                                                                           : Body::Script;
          script_tag = 0;
        }
        in_tag = false;
        ++p;
      } else if (u == '"' || u == '\'') {
        Unit& open = in_tag ? value_quote : string_quote;
        if (open == 0) {
          open = u;
          if (in_tag) after_equals = FollowsEquals(line, p);
          if (u == '\'' && (body_ == Body::Script || (body_ == Body::None && in_tag))) {
            kept_from = p + 1;
          }
        } else if (open == u) {
          open = 0;
          if (kept_to_quote) {
            end_kept(p + 1);
            kept_to_quote = false;
          } else if (u == '\'') {
            end_kept(p);
          }
        }
        ++p;
      } else {
        ++p;
      }
    }
    end_kept(Length(line) + 1);
    if (!script_ && body_ == Body::None && in_tag && value_quote != 0 && after_equals) {
      open_value_ = value_quote;
    }
    reading.wholly_script = starts_in_script && !delimiter && !verbatim_line;
    return verbatim_line ? Verbatim(line) : line;
  }

 private:
  Units Verbatim(const Units& line) const {
    Units marked(1, script_ ? kVerbatimThenScript : kVerbatimThenHtml);
    for (Unit u : line) {
      if (u == kPercentInLiteral) u = '%';
      marked.push_back(u <= 0xFF ? u + kPlain : u);
    }
    return marked;
  }

  bool script_ = false;
  bool verbatim_ = false;
  Body body_ = Body::None;
  Unit open_value_ = 0;
  // The literal the script block the reading is in was opened in: its quote (0 for none),
  // whether it is an attribute value, and whether that value's quote follows its "=".
  Unit held_quote_ = 0;
  bool held_in_tag_ = false;
  bool held_after_equals_ = false;
};

}  // namespace

std::vector<LineReading> ReadPage(UnitLineList& list) {
  PageReader reader;
  std::vector<LineReading> readings;
  int count = list.Count();
  for (int i = 0; i < count; ++i) {
    list.Put(i, reader.ReadLine(list.Get(i)));
    readings.push_back(reader.reading);
  }
  return readings;
}

Units Unmarked(const Units& text) {
  Units bytes;
  for (Unit u : text) {
    if (u == kVerbatimThenHtml || u == kVerbatimThenScript) continue;
    bytes.push_back(u >= kPlain && u < kPlain + 0x100 ? u - kPlain : u);
  }
  return bytes;
}

// The attributes from p up to the tag's ">", each a name, then maybe "=" and a value, blanks
// around the "=" allowed; a value is quoted with '"' or "'", or runs to a blank or ">".
bool AttributesNameVBScript(const Units& line, int p) {
  int n = Length(line);
  bool vbscript = false;
  while (true) {
    while (p <= n && (line[p - 1] == ' ' || line[p - 1] == '\t' || line[p - 1] == '/')) ++p;
    if (p > n) return false;
    if (line[p - 1] == '>') return vbscript;
    Units name;
    while (p <= n && Pos(Copy(line, p, 1), U(" \t=>/")) == 0) name += line[p++ - 1];
    while (p <= n && (line[p - 1] == ' ' || line[p - 1] == '\t')) ++p;
    if (p > n || line[p - 1] != '=') continue;
    ++p;
    while (p <= n && (line[p - 1] == ' ' || line[p - 1] == '\t')) ++p;
    Units value;
    if (p <= n && (line[p - 1] == '"' || line[p - 1] == '\'')) {
      int close = Pos(Copy(line, p, 1), line, p + 1);
      if (close == 0) return false;
      value = Copy(line, p + 1, close - p - 1);
      p = close + 1;
    } else {
      while (p <= n && line[p - 1] != ' ' && line[p - 1] != '\t' && line[p - 1] != '>') {
        value += line[p++ - 1];
      }
    }
    vbscript = vbscript || (Upper(name) == U("LANGUAGE") && Upper(value) == U("VBSCRIPT")) ||
               (Upper(name) == U("TYPE") && Upper(value) == U("TEXT/VBSCRIPT"));
  }
}

}  // namespace quellin::oracle
