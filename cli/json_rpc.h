// JSON-RPC 2.0 messages framed as the Language Server Protocol frames them on a byte stream:
// headers ("Content-Length: N"), a blank line, then N bytes of JSON.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quellin::cli {

// The next message's body; none at the end of the stream. A frame that cannot be read sets
// error (and ends the stream: its end is unknown).
std::optional<std::string> ReadMessage(std::istream& in, std::string& error);

// Writes one message and flushes it, so that the client sees it at once.
void WriteMessage(std::ostream& out, const nlohmann::json& message);

}  // namespace quellin::cli
