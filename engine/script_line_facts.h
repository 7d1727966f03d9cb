// What the indentation needs to know of a script line, read from the line's bytes alone:
// where its code ends and its comment begins, whether it is a one-line If to close (and what
// the closed line then says), and what each of its statements closes before it and opens after
// it. The layout of the line, its prefix and the levels after it, is made from these facts
// elsewhere (see IndentLevels); how the facts are read fast is this file's business alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine_tuning.h"
#include "indent_keywords.h"
#include "long_form.h"
#include "script_line_memo.h"
#include "script_line_form.h"
#include "text_primitives.h"

namespace quellin {

// What closes a one-line If: the words that `appended` begins with.
inline constexpr std::string_view kOneLineIfClosing = " end if";

struct ScriptLineFacts {
  // The line as read, which the offsets below count in: the line itself, or a copy with each
  // "endif" that the restoring writes "end if" so written.
  std::string_view text;
  std::size_t code_end;  // where the code ends: the blanks and TABs before a comment are not code
  std::size_t comment;   // where the comment starts; the line's length when it has none
  // What is written of the line: `code` and then `appended`. For a one-line If, code is the
  // line up to code_end and appended is " end if" followed by the rest of the line; for any
  // other line, code is the whole line and appended is empty.
  std::string_view code;
  std::string_view appended;
  // What each statement closes and opens, in line order: one entry for a line of one
  // statement, one for each statement between ":" outside literals. A one-line If, closed or
  // not, is one statement that moves nothing.
  std::span<const LevelMoves> statements;
  // The code ends in a continuation "_": the statement goes on on the next line.
  bool continues;
};

class ScriptLineReader {
 public:
  // end_if: what the restoring writes for an "endif" ("end if" in the keywords' case).
  ScriptLineReader(const IndentKeywords& keywords, const EngineTuning& tuning,
                   std::string_view end_if);

  // The facts of one script line; their views hold until the next Read.
  ScriptLineFacts Read(std::string_view line);
  // The same for a line of a statement continued over lines, whose own moves count for
  // nothing: they may be left unread. further: a statement is open, and the line goes on with
  // it; else the line may begin one.
  ScriptLineFacts ReadInStatement(std::string_view line, bool further);
  // The same, for a line whose "endif"s are written "end if" already (one made of lines read
  // before, which need not be readable past its end).
  ScriptLineFacts ReadRestored(std::string_view line);

 private:
  // What both ways of reading a line's form know of its signature: its first bytes, its end
  // (the end of the code's form, the form of the blanks before the comment, the closing mark)
  // and the entries held in what lies before where the end is matched from.
  struct SignatureView {
    std::string_view head;   // the whole signature, when `whole`
    std::string_view end;    // the whole signature too, when `whole`
    std::size_t code_part;   // of end, the bytes up to the code's closing mark
    std::size_t match_from;  // where in end the entries are matched from
    std::uint64_t held_before;
    std::uint64_t marks;     // of end, when whole and matched from its start (see MarksOf)
    bool whole;
  };

  enum class Outcome { Done, NeedsWholeSignature, EndifToRestore };

  ScriptLineFacts Remembered(std::string_view line);
  ScriptLineFacts ReadAnew(std::string_view line);
  Outcome ReadLine(std::string_view line, ScriptLineFacts& facts);
  Outcome ReadWhole(std::string_view line, const ScriptLineForm& form, ScriptLineFacts& facts);
  Outcome ReadWindowed(std::string_view line, ScriptLineFacts& facts);
  static bool MayHoldEndif(const SignatureView& view, std::string_view code_signature,
                           std::string_view code);
  Outcome ReadSignature(std::string_view line, std::size_t comment, const SignatureView& view,
                        ScriptLineFacts& facts, bool may_split);
  void CloseOneLineIf(std::string_view line, std::size_t code_end);
  bool SplitStatements(std::string_view code);
  void ReadStatements();

  const IndentKeywords& keywords_;
  EngineTuning tuning_;
  std::string_view end_if_;
  SignatureBuffer signature_buffer_;
  // The If test of each statement while the split is tried: the line's own signature, in the
  // buffer above, is still read when the line turns out to hold one statement.
  SignatureBuffer statement_signature_buffer_;
  LongFormReader long_form_;
  ScriptLineMemo memo_;
  std::string closing_;         // what closes a one-line If, with the rest of its line
  std::string code_signature_;  // the code's, where the line's goes on with a TAB
  std::string closed_;          // a closed one-line If whole, when its statements are split
  std::string restored_;        // a line with its "endif"s written "end if"
  bool reading_restored_ = false;
  std::vector<std::string_view> statement_texts_;
  std::vector<LevelMoves> statement_moves_;
  LevelMoves one_statement_{};  // what a line of one statement moves
};

}  // namespace quellin
