#include "language_server.h"

#include <ext/stdio_filebuf.h>
#include <unistd.h>

#include <istream>
#include <map>
#include <ostream>

#include "document_format.h"
#include "file_settings.h"
#include "json_rpc.h"
#include "line_ranges.h"
#include "lint_report.h"
#include "message_text.h"
#include "text_positions.h"

namespace quellin::cli {

namespace {

using nlohmann::json;

// The error codes of JSON-RPC and of the protocol.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;

constexpr int kSyncIncremental = 2;
constexpr int kMessageError = 1;
constexpr int kSeverityWarning = 2;

enum SymbolKind { kClassSymbol = 5, kMethodSymbol = 6, kPropertySymbol = 7, kFunctionSymbol = 12 };

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a file: URI; empty for any other scheme (an unsaved buffer).
std::string PathOfUri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (!uri.starts_with(kScheme)) return {};
  uri.remove_prefix(kScheme.size());
  std::string path;
  for (std::size_t at = 0; at < uri.size(); ++at) {
    if (uri[at] == '%' && at + 2 < uri.size() && HexDigit(uri[at + 1]) >= 0 &&
        HexDigit(uri[at + 2]) >= 0) {
      path += static_cast<char>(HexDigit(uri[at + 1]) * 16 + HexDigit(uri[at + 2]));
      at += 2;
    } else {
      path += uri[at];
    }
  }
  return path;
}

json Position(std::size_t line, std::size_t character) {
  return {{"line", line}, {"character", character}};
}

json Range(const json& start, const json& end) { return {{"start", start}, {"end", end}}; }

// A block's place in protocol units.
json PlaceAt(const TextPositions& positions, TextPlace place, std::size_t length = 0) {
  return Position(place.line, positions.CharacterOf(place.line, place.column + length));
}

json EndOfLine(const TextPositions& positions, std::size_t line) {
  return Position(line, Utf16Length(positions.LineText(line)));
}

json EndOfText(const TextPositions& positions) {
  return EndOfLine(positions, positions.LineCount() - 1);
}

// The indentation a client asks for in a formatting request, as the engine can write it.
IndentStyle ClientIndent(const json& options) {
  IndentStyle indent;
  const bool spaces = options.value("insertSpaces", true);
  const int size = options.value("tabSize", 2);
  indent.unit = spaces ? IndentUnit::Blank : IndentUnit::Tab;
  indent.width = spaces ? std::clamp(size, 1, IndentStyle::kMaxBlanks) : 1;
  return indent;
}

bool SetByDefault(const SettingLayer& layer, std::string_view name) {
  const auto origin = layer.origins.find(name);
  return origin == layer.origins.end() || origin->second.where == "default";
}

// What one version of a document comes to: its lines beautified, or why they could not be.
struct Analysis {
  std::optional<FormattedLines> lines;
  std::string error;  // one message for the user; empty when lines are there
};

struct OpenDocument {
  std::string text;
  std::string language_id;
  std::optional<IndentStyle> client_indent;  // from the last formatting request
  Analysis analysis;
  std::optional<IndentStyle> analysed_with;  // the client indentation the analysis had
};

class LanguageServer {
 public:
  LanguageServer(std::ostream& out, const CliOptions& options) : out_(out), options_(options) {
    options_.mode = Mode::Write;  // documents are rewritten in place: no stamp, line ends kept
  }

  // Handles one message; false once "exit" came.
  bool Handle(const std::string& body) {
    json message;
    try {
      message = json::parse(body);
    } catch (const json::parse_error& error) {
      Reply(nullptr, Error(kParseError, error.what()));
      return true;
    }
    const std::string method = message.value("method", "");
    const bool request = message.contains("id");
    const json id = request ? message["id"] : json();
    const json params = message.value("params", json::object());
    if (method == "exit") {
      exited_ = true;
      return false;
    }
    if (!request) {
      if (initialized_ && !shut_down_) Notification(method, params);
      return true;
    }
    try {
      Reply(id, Request(method, params));
    } catch (const std::exception& error) {
      Reply(id, Error(kInternalError, error.what()));
    }
    return true;
  }

  int ExitCode() const { return exited_ && shut_down_ ? 0 : 1; }

 private:
  struct Response {
    json result;
    std::optional<json> error;
  };

  static Response Error(int code, std::string message) {
    return {nullptr, json{{"code", code}, {"message", std::move(message)}}};
  }

  Response Request(const std::string& method, const json& params) {
    if (method == "initialize") {
      initialized_ = true;
      return {Capabilities(), std::nullopt};
    }
    if (!initialized_) return Error(kServerNotInitialized, "initialize comes first");
    if (shut_down_) return Error(kInvalidRequest, "the server is shut down");
    if (method == "shutdown") {
      shut_down_ = true;
      return {nullptr, std::nullopt};
    }
    if (method == "textDocument/formatting") return {Formatting(params, {kEveryLine}), std::nullopt};
    if (method == "textDocument/rangeFormatting") {
      return {Formatting(params, {LinesOf(params.at("range"))}), std::nullopt};
    }
    if (method == "textDocument/documentSymbol") return {Symbols(params), std::nullopt};
    if (method == "textDocument/foldingRange") return {Folds(params), std::nullopt};
    return Error(kMethodNotFound, "no such method: " + method);
  }

  void Notification(const std::string& method, const json& params) {
    if (method == "textDocument/didOpen") {
      const json& item = params.at("textDocument");
      const std::string uri = item.at("uri");
      OpenDocument& document = documents_[uri];
      document = {};
      document.text = item.at("text");
      document.language_id = item.value("languageId", "");
      Changed(uri, document);
    } else if (method == "textDocument/didChange") {
      const std::string uri = params.at("textDocument").at("uri");
      const auto found = documents_.find(uri);
      if (found == documents_.end()) return;
      for (const json& change : params.at("contentChanges")) Apply(found->second.text, change);
      Changed(uri, found->second);
    } else if (method == "textDocument/didClose") {
      const std::string uri = params.at("textDocument").at("uri");
      documents_.erase(uri);
      PublishDiagnostics(uri, json::array());
    }
  }

  static json Capabilities() {
    return {{"capabilities",
             {{"positionEncoding", "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", kSyncIncremental}}},
              {"documentFormattingProvider", true},
              {"documentRangeFormattingProvider", true},
              {"documentSymbolProvider", true},
              {"foldingRangeProvider", true}}},
            {"serverInfo", {{"name", "quellin-cli"}, {"version", QUELLIN_VERSION}}}};
  }

  // A change with a range replaces that range; one without replaces the whole text.
  static void Apply(std::string& text, const json& change) {
    const std::string& replacement = change.at("text").get_ref<const std::string&>();
    if (!change.contains("range")) {
      text = replacement;
      return;
    }
    const TextPositions positions(text);
    const json& range = change.at("range");
    const auto offset = [&](const json& position) {
      return positions.OffsetOf(position.at("line"), position.at("character"));
    };
    const std::size_t begin = offset(range.at("start"));
    const std::size_t end = std::max(begin, offset(range.at("end")));
    text.replace(begin, end - begin, replacement);
  }

  // The lines a range touches; an end at the start of a line leaves that line out.
  static LineRange LinesOf(const json& range) {
    const std::size_t first = range.at("start").at("line");
    std::size_t last = range.at("end").at("line");
    if (last > first && range.at("end").at("character") == 0) --last;
    return {first + 1, std::max(first, last) + 1};
  }

  void Changed(const std::string& uri, OpenDocument& document) {
    Analyse(uri, document);
    json diagnostics = json::array();
    if (document.analysis.lines) {
      const TextPositions positions(document.text);
      for (const StructureProblem& problem : document.analysis.lines->structure.problems) {
        diagnostics.push_back({{"range", Range(PlaceAt(positions, problem.at),
                                               PlaceAt(positions, problem.at, problem.length))},
                               {"severity", kSeverityWarning},
                               {"source", "quellin"},
                               {"code", ProblemKindName(problem.kind)},
                               {"message", problem.message}});
      }
    }
    PublishDiagnostics(uri, diagnostics);
  }

  void Analyse(const std::string& uri, OpenDocument& document) {
    document.analysis = {};
    document.analysed_with = document.client_indent;
    const std::string path = PathOfUri(uri);
    // Looked up afresh for every version: a config file edited meanwhile counts at once.
    SettingsResolver resolver(options_);
    FileSettings settings = *SettingsMemo(resolver).For(path);
    if (!settings.error.empty()) {
      document.analysis.error = settings.error;
      return;
    }
    FileRun& run = settings.run;
    // The buffer is the editor's text: UTF-8, whatever the file's bytes were.
    run.format.encoding = EncodingChoice::Utf8;
    if (document.client_indent && SetByDefault(settings.layer, "indent-style") &&
        SetByDefault(settings.layer, "indent-width")) {
      run.settings.indent = *document.client_indent;
    }
    if (path.empty() && document.language_id == "vbscript") run.settings.kind = DocumentKind::VBScript;
    try {
      const SourceDocument source = ReadSource(document.text, run.format);
      document.analysis.lines =
          FormatLines(source.text, SettingsFor(source, run.settings), source.line_end);
    } catch (const NotTextError& error) {
      document.analysis.error =
          Quoted(path.empty() ? uri : path) + " " + error.what() + "; it is left as it is";
    }
  }

  OpenDocument* Find(const json& params) {
    const auto found = documents_.find(params.at("textDocument").at("uri").get<std::string>());
    return found == documents_.end() ? nullptr : &found->second;
  }

  json Formatting(const json& params, const std::vector<LineRange>& ranges) {
    OpenDocument* document = Find(params);
    if (!document) return nullptr;
    if (params.contains("options")) document->client_indent = ClientIndent(params["options"]);
    if (document->analysed_with != document->client_indent) {
      Analyse(params["textDocument"]["uri"], *document);
    }
    if (!document->analysis.lines) {
      ShowMessage(kMessageError, "quellin-cli: " + document->analysis.error);
      return nullptr;
    }
    json edits = json::array();
    for (const LineEdit& edit : ChangedLines(*document->analysis.lines, ranges)) {
      // An edit through the last line ends at the start of the line after it, even when the
      // text has no final break and so no such line: clients take that for the end of the
      // text, and Neovim, which keeps the final break apart from the lines, then knows that
      // the edit's own break is the final one instead of adding an empty line.
      edits.push_back({{"range", Range(Position(edit.first_line, 0), Position(edit.end_line, 0))},
                       {"newText", edit.text}});
    }
    return edits;
  }

  json Symbols(const json& params) {
    OpenDocument* document = Find(params);
    if (!document || !document->analysis.lines) return nullptr;
    const TextPositions positions(document->text);
    const std::vector<StructureBlock>& blocks = document->analysis.lines->structure.blocks;
    // Each declaring block goes under the nearest declaring block around it.
    std::vector<json> symbols(blocks.size());
    std::vector<std::optional<std::size_t>> owner(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      std::optional<std::size_t> around = blocks[i].parent;
      while (around && symbols[*around].is_null()) around = blocks[*around].parent;
      if (!IsDeclaration(blocks[i].kind)) continue;
      owner[i] = around;
      const bool in_class = around && blocks[*around].kind == BlockKind::Class;
      symbols[i] = Symbol(positions, blocks[i], in_class);
    }
    // Children are complete before their owner takes them: owners come first in the list.
    json top = json::array();
    for (std::size_t i = blocks.size(); i-- > 0;) {
      if (symbols[i].is_null()) continue;
      json& into = owner[i] ? symbols[*owner[i]]["children"] : top;
      into.insert(into.begin(), std::move(symbols[i]));
    }
    return top;
  }

  static json Symbol(const TextPositions& positions, const StructureBlock& block, bool in_class) {
    int kind = kFunctionSymbol;
    if (block.kind == BlockKind::Class) kind = kClassSymbol;
    if (block.kind == BlockKind::Property) kind = kPropertySymbol;
    if (block.kind != BlockKind::Class && block.kind != BlockKind::Property && in_class) {
      kind = kMethodSymbol;
    }
    const json start = PlaceAt(positions, block.open);
    const json end = block.close ? EndOfLine(positions, block.close->line) : EndOfText(positions);
    const json selection =
        block.name.empty()
            ? Range(start, PlaceAt(positions, block.open, block.open_length))
            : Range(PlaceAt(positions, block.name_at), PlaceAt(positions, block.name_at, block.name.size()));
    return {{"name", block.name.empty() ? block.keyword : block.name},
            {"detail", block.keyword},
            {"kind", kind},
            {"range", Range(start, end)},
            {"selectionRange", selection},
            {"children", json::array()}};
  }

  // A fold hides the lines after its first up to the one before its closer, so that the
  // closer stays in sight; a block of no inner line has none.
  json Folds(const json& params) {
    OpenDocument* document = Find(params);
    if (!document || !document->analysis.lines) return nullptr;
    const StructureReport& structure = document->analysis.lines->structure;
    json folds = json::array();
    const auto fold = [&](std::size_t open_line, std::size_t close_line, const char* kind) {
      if (close_line < open_line + 2) return;
      json range = {{"startLine", open_line}, {"endLine", close_line - 1}};
      if (kind) range["kind"] = kind;
      folds.push_back(std::move(range));
    };
    for (const StructureBlock& block : structure.blocks) {
      if (block.close) fold(block.open.line, block.close->line, nullptr);
    }
    for (const ScriptRegion& region : structure.regions) {
      if (region.close) fold(region.open.line, region.close->line, "region");
    }
    return folds;
  }

  void PublishDiagnostics(const std::string& uri, const json& diagnostics) {
    Send({{"jsonrpc", "2.0"},
          {"method", "textDocument/publishDiagnostics"},
          {"params", {{"uri", uri}, {"diagnostics", diagnostics}}}});
  }

  void ShowMessage(int type, const std::string& message) {
    Send({{"jsonrpc", "2.0"},
          {"method", "window/showMessage"},
          {"params", {{"type", type}, {"message", message}}}});
  }

  void Reply(const json& id, const Response& response) {
    json message = {{"jsonrpc", "2.0"}, {"id", id}};
    if (response.error) {
      message["error"] = *response.error;
    } else {
      message["result"] = response.result;
    }
    Send(message);
  }

  void Send(const json& message) { WriteMessage(out_, message); }

  std::ostream& out_;
  CliOptions options_;
  std::map<std::string, OpenDocument> documents_;
  bool initialized_ = false;
  bool shut_down_ = false;
  bool exited_ = false;
};

}  // namespace

int RunLanguageServer(std::istream& in, std::ostream& out, const CliOptions& options) {
  LanguageServer server(out, options);
  std::string error;
  while (const std::optional<std::string> body = ReadMessage(in, error)) {
    if (!server.Handle(*body)) break;
  }
  return server.ExitCode();
}

int RunLanguageServer(int in, int out, const CliOptions& options) {
  // The buffers close what they are given: copies, so that the caller's stay open.
  __gnu_cxx::stdio_filebuf<char> in_buffer(::dup(in), std::ios::in);
  __gnu_cxx::stdio_filebuf<char> out_buffer(::dup(out), std::ios::out);
  std::istream input(&in_buffer);
  std::ostream output(&out_buffer);
  return RunLanguageServer(input, output, options);
}

}  // namespace quellin::cli
