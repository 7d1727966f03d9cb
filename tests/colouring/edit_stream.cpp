#include "edit_stream.h"

#include <array>
#include <string_view>

namespace quellin::testing {

namespace {

using namespace std::string_view_literals;

constexpr std::array kPieces = {"<%"sv,
                                "%>"sv,
                                "<%="sv,
                                "<%@"sv,
                                "<%>"sv,
                                "\""sv,
                                "'"sv,
                                "<!"sv,
                                "<!--"sv,
                                "-->"sv,
                                "<"sv,
                                ">"sv,
                                "="sv,
                                "&"sv,
                                ";"sv,
                                "#"sv,
                                "["sv,
                                "]"sv,
                                " "sv,
                                "\t"sv,
                                "\r\n"sv,
                                "\n"sv,
                                "\r"sv,
                                "REM "sv,
                                "If"sv,
                                "&H1F"sv,
                                "1.5e3"sv,
                                "#1/2/2003#"sv,
                                "&amp;"sv,
                                "<p class=\""sv,
                                "<script language=\"vbscript\">"sv,
                                "<script runat=server>"sv,
                                "<script>"sv,
                                "</script>"sv,
                                "<style>"sv,
                                "</style>"sv,
                                "<script />"sv,
                                "\xC3\xA4"sv,
                                "\xE2\x82\xAC"sv};

std::string Shown(std::string_view bytes) {
  std::string shown;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '\\') {
      shown += c;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

}  // namespace

// A known piece, or one to four bytes of any value but NUL.
std::string EditStream::Piece() {
  if (Below(3) != 0) return std::string(kPieces[Below(kPieces.size())]);
  std::string bytes(1 + Below(4), ' ');
  for (char& c : bytes) c = static_cast<char>(1 + Below(255));
  return bytes;
}

std::string EditStream::Run(ColouredDocument& document, int edits) {
  for (int k = 0; k < edits; ++k) {
    const std::size_t at = Below(document.Text().size() + 1);
    const std::size_t removed = Below(3) == 0 ? Below(8) : 0;
    const std::string inserted = Below(4) == 0 ? std::string() : Piece();
    const std::string before = document.Text();
    document.Edit(at, removed, inserted);
    if (std::string fault = document.Fault(); !fault.empty()) {
      return fault + " after replacing " + std::to_string(removed) + " bytes at " +
             std::to_string(at) + " by \"" + Shown(inserted) + "\" in \"" + Shown(before) + "\"";
    }
  }
  return {};
}

}  // namespace quellin::testing
