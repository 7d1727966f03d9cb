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

class PageReader {
 public:
  Units ReadLine(Units line) {
    bool verbatim_line = verbatim_;
    // Per line: outside any tag, no value and no string open.
    bool in_tag = false;
    Unit value_quote = 0;
    Unit string_quote = 0;
    for (int p = 1; p <= Length(line);) {
      if (script_) {
        // Script runs to the next "%>"; a further "<%" in it is plain text.
        if (At(line, p, "%>")) {
          script_ = false;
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
      if (At(line, p, "<%")) {
        int close = Pos(U("%>"), line, p + 2);
        if ((in_tag || string_quote != 0) && close > 0) {
          // Inline: the block and every "<%" inside it are plain text.
          for (int q = p; q > 0 && q + 1 < close; q = Pos(U("<%"), line, q + 2)) {
            MakePlain(line, q + 1);
          }
          MakePlain(line, close);
          p = close + 2;
        } else {
          script_ = true;
          p += 2;
        }
      } else if (At(line, p, "%>")) {
        MakePlain(line, p);  // closes nothing in HTML
        p += 2;
      } else if (u == '<' && !in_tag && p < Length(line) &&
                 (IsAsciiLetter(line[p]) || line[p] == '/')) {
        int tag = VerbatimTag(line, p);
        if (tag != 0) {
          verbatim_line = true;
          verbatim_ = tag > 0;
        }
        in_tag = true;
        ++p;
      } else if (u == '>' && in_tag && value_quote == 0) {
        in_tag = false;
        ++p;
      } else if (u == '"' || u == '\'') {
        Unit& open = in_tag ? value_quote : string_quote;
        if (open == 0) {
          open = u;
        } else if (open == u) {
          open = 0;
        }
        ++p;
      } else {
        ++p;
      }
    }
    return verbatim_line ? Verbatim(line) : line;
  }

 private:
  Units Verbatim(const Units& line) const {
    Units marked(1, script_ ? kVerbatimThenScript : kVerbatimThenHtml);
    for (Unit u : line) marked.push_back(u <= 0xFF ? u + kPlain : u);
    return marked;
  }

  bool script_ = false;
  bool verbatim_ = false;
};

}  // namespace

void ReadPage(UnitLineList& list) {
  PageReader reader;
  int count = list.Count();
  for (int i = 0; i < count; ++i) list.Put(i, reader.ReadLine(list.Get(i)));
}

Units Unmarked(const Units& text) {
  Units bytes;
  for (Unit u : text) {
    if (u == kVerbatimThenHtml || u == kVerbatimThenScript) continue;
    bytes.push_back(u >= kPlain && u < kPlain + 0x100 ? u - kPlain : u);
  }
  return bytes;
}

}  // namespace quellin::oracle
