// Restoring: "endif" becomes "end if" outside string literals (quotes counted from the start
// of each line) but in the comment of a line wholly in script, and every stand-in gives back
// the text it stood for. Writes the result text:
// the result grows in large steps and each line is written through a pointer, so its size is
// right only once the run is finished (see Finish). The result's old bytes are room to write
// over: a caller that keeps its string from run to run has it cleared only where it grows.
#pragma once

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "line_sink.h"
#include "short_copy.h"

namespace quellin {

using PieceSink = std::function<void(std::string_view piece)>;

// The line with each "endif" of its code that the restoring writes as end_if (any letter
// case, a word of its own, outside string literals) written so already, into out; false, with
// out as it was, for a code that holds none. The indentation reads a script line so, so that
// the restored words close what a written "End If" would; its comment is left to the
// restoring, which keeps it as it is on a line wholly in script.
bool WithEndIfsRestored(std::string_view line, std::string_view end_if, std::string& out);

class Restoring final : public IndentedLineSink {
 public:
  // shield_kinds grows while the run goes on, true for a closing bracket; a shield's kind is
  // known before its line arrives here.
  Restoring(const std::vector<bool>& shield_kinds, std::string& out)
      : shield_kinds_(shield_kinds), out_(out) {}

  // Hands out to sink and empties it whenever a finished line makes it hold piece_size bytes
  // or more: a long line then grows no result beyond itself, and the result's memory stays
  // warm from piece to piece.
  Restoring(const std::vector<bool>& shield_kinds, std::string& out, const PieceSink& sink,
            std::size_t piece_size)
      : shield_kinds_(shield_kinds), out_(out), sink_(&sink), piece_size_(piece_size) {}

  // What an "endif" becomes: "end if" in the keywords' case (6 bytes).
  void WriteEndIfAs(std::string_view words) { end_if_ = words; }

  void Line(std::string_view prefix, std::string_view line) override;
  void Line(std::string_view prefix, std::string_view head, std::string_view tail) override;
  void VerbatimLine(std::string_view line) override;
  // The next line is a script line whose comment keeps its bytes: the line lay wholly in
  // script (see LinePieces). Holds for that line alone.
  void KeepComment(bool keep) { keeps_comment_ = keep; }
  // A call on the way would make it save registers first: the rare line whose prefix needs a
  // library copy, or that needs the result to grow, goes another way.
  void DelimiterLine(std::string_view prefix, bool opening) override {
    if (prefix.size() > kShortPrefix || out_.size() - written_ < prefix.size() + 4) {
      GrowThenDelimiterLine(prefix, opening);
      return;
    }
    char* const start = out_.data() + written_;
    CopyShort(start, prefix.data(), prefix.size());
    std::memcpy(start + prefix.size(), opening ? "<%\r\n" : "%>\r\n", 4);
    written_ += prefix.size() + 4;
    LineDone();
  }

  // Gives the result its final size: what was written and not yet handed to the sink. Called
  // once the last line has arrived.
  void Finish() { out_.resize(written_); }

 private:
  // Where `length` more bytes may be written: the result grows by a large step when the room
  // runs out, so that its clearing happens once a step and not once a line.
  char* Room(std::size_t length) {
    if (out_.size() - written_ < length) GrowResult(length);
    return out_.data() + written_;
  }
  void GrowResult(std::size_t length);
  static constexpr std::size_t kShortPrefix = 32;
  [[gnu::noinline]] void GrowThenDelimiterLine(std::string_view prefix, bool opening);
  [[gnu::noinline]] void AnyLine(std::string_view prefix, std::string_view line);
  [[gnu::noinline]] void RestoreLine(std::size_t prefix_size, std::string_view line,
                                     std::size_t first);
  // Ends a line of `length` bytes in all, written at the result's end up to `end` with
  // nothing to restore.
  void EndPlainLine(char* end, std::size_t length) {
    end[0] = '\r';
    end[1] = '\n';
    written_ += length;
    LineDone();
  }
  void Put(const char* bytes, std::size_t length) {
    CopyShort(Room(length), bytes, length);
    written_ += length;
  }
  void Restore(std::string_view line, std::size_t first);
  // Writes bytes; percent tells whether they may hold plain delimiters, which get their "%"
  // back.
  void Copy(std::string_view bytes, bool& percent) {
    Put(bytes.data(), bytes.size());
    if (percent) {
      PutBackPercents(bytes.size());
      percent = false;
    }
  }
  void PutBackPercents(std::size_t length);
  std::size_t Special(std::string_view line, std::size_t at);
  bool InQuotes(std::string_view line, std::size_t at);
  bool InKeptComment(std::string_view line, std::size_t at);
  void LineDone() {
    keeps_comment_ = false;
    if (written_ >= piece_size_) HandPiece();
  }
  [[gnu::noinline]] void HandPiece();

  const std::vector<bool>& shield_kinds_;
  std::size_t next_shield_ = 0;
  bool quoted_ = false;  // at quotes_counted_ in the line being written
  std::size_t quotes_counted_ = 0;
  bool keeps_comment_ = false;
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
  std::size_t comment_ = kNotFound;  // where the comment that keeps its bytes starts, once found
  std::string& out_;
  std::size_t written_ = 0;  // the bytes of out_ that hold the result; the rest is room
  const PieceSink* sink_ = nullptr;
  // Without a sink the result is never handed on.
  std::size_t piece_size_ = std::numeric_limits<std::size_t>::max();
  std::string joined_;  // a line given in two parts that holds something to restore
  std::string_view end_if_ = "end if";
};

}  // namespace quellin
