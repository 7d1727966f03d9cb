#include "json_rpc.h"

#include <cctype>
#include <charconv>
#include <istream>
#include <ostream>
#include <string_view>

namespace quellin::cli {

namespace {

constexpr std::string_view kLengthHeader = "content-length:";

bool StartsCaseBlind(std::string_view text, std::string_view lower_prefix) {
  if (text.size() < lower_prefix.size()) return false;
  for (std::size_t i = 0; i < lower_prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != lower_prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ReadMessage(std::istream& in, std::string& error) {
  std::optional<std::size_t> length;
  std::string header;
  bool any_header = false;
  while (std::getline(in, header)) {
    if (!header.empty() && header.back() == '\r') header.pop_back();
    if (header.empty()) {
      if (!any_header) continue;  // blank lines between messages
      break;
    }
    any_header = true;
    if (!StartsCaseBlind(header, kLengthHeader)) continue;  // Content-Type and the like
    std::string_view value = std::string_view(header).substr(kLengthHeader.size());
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    std::size_t parsed = 0;
    const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (fault != std::errc() || end != value.data() + value.size()) {
      error = "bad Content-Length header: " + header;
      return std::nullopt;
    }
    length = parsed;
  }
  if (!any_header) return std::nullopt;
  if (!length) {
    error = "a message without a Content-Length header";
    return std::nullopt;
  }
  std::string body(*length, '\0');
  in.read(body.data(), static_cast<std::streamsize>(body.size()));
  if (static_cast<std::size_t>(in.gcount()) != body.size()) {
    error = "the input ended inside a message";
    return std::nullopt;
  }
  return body;
}

void WriteMessage(std::ostream& out, const nlohmann::json& message) {
  const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}

}  // namespace quellin::cli
