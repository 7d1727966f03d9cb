#include "document_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace quellin {

namespace {

constexpr std::array<std::string_view, 6> kPageExtensions = {".asp", ".asa",  ".inc",
                                                             ".htm", ".html", ".aspx"};
constexpr std::string_view kScriptExtension = ".vbs";

std::string LowerExtension(std::string_view file_name) {
  const std::size_t name_start = file_name.find_last_of('/') + 1;
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot < name_start) return {};
  std::string extension(file_name.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

DocumentKind DocumentKindOfName(std::string_view file_name) {
  const std::string extension = LowerExtension(file_name);
  if (extension == kScriptExtension) return DocumentKind::VBScript;
  const bool page =
      std::find(kPageExtensions.begin(), kPageExtensions.end(), extension) != kPageExtensions.end();
  return page ? DocumentKind::Asp : DocumentKind::Auto;
}

bool IsReadAsVBScript(DocumentKind kind, std::string_view text) {
  return kind == DocumentKind::VBScript ||
         (kind == DocumentKind::Auto && text.find("<%") == std::string_view::npos);
}

}  // namespace quellin
