// The block layout of HTML lines. Block tags nest the way a browser closes them: an opening
// tag first ends the tags it implies the end of (a new cell ends the open cell, a new row
// the open row and cell), a closing tag ends everything down to its own opening tag, and a
// closing tag with no opening tag is passed over. Inline and void tags nest nothing. Inside
// a comment nothing counts, and the body of <script> or <style> is text in which only its
// own closing tag counts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quellin {

class HtmlBlocks {
 public:
  struct Reading {
    int stands_at = 0;            // the depth before the line, less what it ends before it opens
    bool starts_in_body = false;  // the line starts inside a <script> or <style> body
    bool begins_with_closing = false;  // ... and begins with that body's closing tag
    bool opens_body = false;           // a body opens on the line and is still open at its end
  };

  // Reads one line and moves the open blocks by what it opens and closes.
  Reading Read(std::string_view line);

  // The number of open blocks.
  int Depth() const { return static_cast<int>(open_.size()); }

  static constexpr std::size_t kBlockCount = 34;  // the tags that hold blocks

 private:
  enum class Mode { Tags, Comment, Body };

  std::size_t InTags(std::string_view line, std::size_t at, Reading& reading, bool& pushed);
  std::size_t InComment(std::string_view line, std::size_t at);
  std::size_t InBody(std::string_view line, std::size_t at, Reading& reading, bool pushed);
  void Open(int block, Reading& reading, bool pushed);
  void Close(int block, Reading& reading, bool pushed);
  void Pop(Reading& reading, bool pushed);

  std::vector<std::uint8_t> open_;                      // the open blocks, innermost last
  std::array<std::size_t, kBlockCount> open_counts_{};  // how many of each kind are open
  Mode mode_ = Mode::Tags;
  int body_ = 0;  // in a body: the block, script or style, whose closing tag ends it
};

}  // namespace quellin
