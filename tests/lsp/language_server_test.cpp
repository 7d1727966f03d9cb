// The server driven through its streams as an editor drives it: what its edits make of a
// buffer is what an in-place run makes of the file, byte for byte.
#include "language_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "json_rpc.h"
#include "rewritten_document.h"
#include "text_positions.h"

namespace quellin::cli {
namespace {

using nlohmann::json;

json Request(int id, const std::string& method, json params = json::object()) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

json Notification(const std::string& method, json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json Open(const std::string& uri, const std::string& text, const std::string& language = "asp") {
  return Notification("textDocument/didOpen",
                      {{"textDocument",
                        {{"uri", uri}, {"languageId", language}, {"version", 1}, {"text", text}}}});
}

json Formatting(int id, const std::string& uri, int tab_size = 2) {
  return Request(id, "textDocument/formatting",
                 {{"textDocument", {{"uri", uri}}},
                  {"options", {{"tabSize", tab_size}, {"insertSpaces", true}}}});
}

struct Session {
  std::vector<json> messages;  // what the server sent, in order
  int exit_code = 0;

  json Reply(int id) const {
    for (const json& message : messages) {
      if (message.contains("id") && message["id"] == id) return message;
    }
    ADD_FAILURE() << "no reply to " << id;
    return {};
  }
  std::vector<json> Sent(const std::string& method) const {
    std::vector<json> sent;
    for (const json& message : messages) {
      if (message.value("method", "") == method) sent.push_back(message["params"]);
    }
    return sent;
  }
};

// Runs the messages between an initialize and a shutdown and exit of their own.
Session Serve(const std::vector<json>& messages, bool handshake = true) {
  std::stringstream in;
  std::stringstream out;
  if (handshake) WriteMessage(in, Request(1000, "initialize", {{"capabilities", json::object()}}));
  for (const json& message : messages) WriteMessage(in, message);
  if (handshake) {
    WriteMessage(in, Request(1001, "shutdown"));
    WriteMessage(in, Notification("exit", json::object()));
  }
  Session session;
  session.exit_code = RunLanguageServer(in, out, CliOptions{});
  std::string error;
  while (const std::optional<std::string> body = ReadMessage(out, error)) {
    session.messages.push_back(json::parse(*body));
  }
  EXPECT_EQ(error, "");
  return session;
}

// The text after the edits, applied last first as an editor applies them.
std::string Edited(std::string text, const json& edits) {
  std::vector<json> ordered(edits.begin(), edits.end());
  std::reverse(ordered.begin(), ordered.end());
  for (const json& edit : ordered) {
    const TextPositions positions(text);
    const auto offset = [&](const json& at) {
      return positions.OffsetOf(at["line"], at["character"]);
    };
    const std::size_t begin = offset(edit["range"]["start"]);
    text.replace(begin, offset(edit["range"]["end"]) - begin, edit["newText"].get<std::string>());
  }
  return text;
}

// What --write makes of the same text.
std::string InPlace(const std::string& text) {
  DocumentFormat format;
  format.encoding = EncodingChoice::Utf8;
  format.line_ends = LineEndPolicy::Keep;
  const RewrittenDocument rewritten = RewriteDocument(text, {}, format, true);
  return rewritten.changed ? rewritten.bytes : text;
}

TEST(LanguageServer, FormattingEditsMakeWhatAnInPlaceRunMakes) {
  const char* texts[] = {
      "<p>\n<% If a Then %>\n<b>x</b>\n<% End If %>",           // no final line break
      "<p>é 😀 ü</p>\r\n<%\r\nFor i = 1 To 2\r\nx = \"😀\"\r\nNext\r\n%>\r\n",
      "<!--'Code beautified 1/2/2027 by Quellin V1.0-->\nIf a Then\nb\nEnd If\n",
      "If a Then\n  b\nEnd If\n",                                // formatted already
      "",
  };
  for (const char* text : texts) {
    const Session session = Serve({Open("untitled:a", text), Formatting(1, "untitled:a")});
    const json edits = session.Reply(1)["result"];
    EXPECT_EQ(Edited(text, edits), InPlace(text)) << text;
    EXPECT_LE(edits.size(), 2u) << text;
  }
  const Session formatted = Serve({Open("untitled:a", "x = 1\n"), Formatting(1, "untitled:a")});
  EXPECT_EQ(formatted.Reply(1)["result"], json::array());
}

TEST(LanguageServer, IncrementalChangesCountUtf16Units) {
  const std::string uri = "file:///nowhere/a.vbs";
  // "😀" is two units: the change starts after it, at character 7 of line 0.
  json range = {{"start", {{"line", 0}, {"character", 7}}}, {"end", {{"line", 2}, {"character", 1}}}};
  json edit = {{"range", range}, {"text", "2\"\nIf b Then\nc"}};
  const json change = Notification("textDocument/didChange",
                                   {{"textDocument", {{"uri", uri}, {"version", 2}}},
                                    {"contentChanges", json::array({edit})}});
  const Session session =
      Serve({Open(uri, "x = \"😀1\"\nIf a Then\nb\nEnd If\n", "vbscript"), change, Formatting(1, uri)});
  EXPECT_EQ(Edited("x = \"😀2\"\nIf b Then\nc\nEnd If\n", session.Reply(1)["result"]),
            "x = \"😀2\"\nIf b Then\n  c\nEnd If\n");
}

TEST(LanguageServer, RangeFormattingTouchesItsLinesOnly) {
  const std::string text = "<%\nIf a Then\nb\nc\nEnd If\n%>\n";
  const Session session = Serve(
      {Open("untitled:a", text),
       Request(1, "textDocument/rangeFormatting",
               {{"textDocument", {{"uri", "untitled:a"}}},
                {"range", {{"start", {{"line", 3}, {"character", 0}}}, {"end", {{"line", 4}, {"character", 0}}}}},
                {"options", {{"tabSize", 2}, {"insertSpaces", true}}}})});
  EXPECT_EQ(Edited(text, session.Reply(1)["result"]), "<%\nIf a Then\nb\n  c\nEnd If\n%>\n");
}

TEST(LanguageServer, DiagnosticsFollowEveryChange) {
  const std::string uri = "untitled:a";
  const Session session = Serve(
      {Open(uri, "x = \"é\": End If\n", "vbscript"),
       Notification("textDocument/didChange",
                    {{"textDocument", {{"uri", uri}, {"version", 2}}},
                     {"contentChanges", json::array({json{{"text", "x = 1\n"}}})}})});
  const std::vector<json> published = session.Sent("textDocument/publishDiagnostics");
  ASSERT_EQ(published.size(), 2u);
  ASSERT_EQ(published[0]["diagnostics"].size(), 1u);
  const json& diagnostic = published[0]["diagnostics"][0];
  EXPECT_EQ(diagnostic["message"], "'End If' closes no block");
  EXPECT_EQ(diagnostic["range"]["start"], (json{{"line", 0}, {"character", 9}}));
  EXPECT_EQ(diagnostic["range"]["end"], (json{{"line", 0}, {"character", 15}}));
  EXPECT_EQ(published[1]["diagnostics"], json::array());
}

TEST(LanguageServer, TheProjectsIndentationComesBeforeTheClients) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "lsp_project";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / ".editorconfig") << "root = true\n[*.asp]\nindent_size = 3\n";
  const std::string text = "<%\nIf a Then\nb\nEnd If\n%>\n";
  const std::string in_project = "file://" + (folder / "a.asp").string();
  const Session session = Serve({Open(in_project, text), Formatting(1, in_project, 4),
                                 Open("untitled:b", text), Formatting(2, "untitled:b", 4)});
  EXPECT_EQ(Edited(text, session.Reply(1)["result"]), "<%\nIf a Then\n   b\nEnd If\n%>\n");
  EXPECT_EQ(Edited(text, session.Reply(2)["result"]), "<%\nIf a Then\n    b\nEnd If\n%>\n");
}

TEST(LanguageServer, ANulByteGivesNoEditAndAMessage) {
  const Session session = Serve({Open("untitled:a", std::string("If a Then\n\0b\n", 13)),
                                 Formatting(1, "untitled:a")});
  EXPECT_TRUE(session.Reply(1)["result"].is_null());
  const std::vector<json> shown = session.Sent("window/showMessage");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0]["message"].get<std::string>().find("NUL byte at offset 10"), std::string::npos);
}

TEST(LanguageServer, OutlineAndFolds) {
  const std::string text =
      "<%\nClass Shop\n  Function Total(a)\n    If a Then\n      b\n    End If\n  End Function\n"
      "End Class\nSub Main\nEnd Sub\n%>\n";
  const Session session = Serve({Open("untitled:a", text),
                                 Request(1, "textDocument/documentSymbol", {{"textDocument", {{"uri", "untitled:a"}}}}),
                                 Request(2, "textDocument/foldingRange", {{"textDocument", {{"uri", "untitled:a"}}}})});
  const json symbols = session.Reply(1)["result"];
  ASSERT_EQ(symbols.size(), 2u);
  EXPECT_EQ(symbols[0]["name"], "Shop");
  EXPECT_EQ(symbols[0]["kind"], 5);
  EXPECT_EQ(symbols[0]["range"]["end"]["line"], 7);
  ASSERT_EQ(symbols[0]["children"].size(), 1u);
  EXPECT_EQ(symbols[0]["children"][0]["name"], "Total");
  EXPECT_EQ(symbols[0]["children"][0]["kind"], 6);
  EXPECT_EQ(symbols[0]["children"][0]["selectionRange"]["start"], (json{{"line", 2}, {"character", 11}}));
  EXPECT_EQ(symbols[1]["name"], "Main");
  EXPECT_EQ(symbols[1]["kind"], 12);
  const json folds = session.Reply(2)["result"];
  const json expected = {{{"startLine", 1}, {"endLine", 6}},
                         {{"startLine", 2}, {"endLine", 5}},
                         {{"startLine", 3}, {"endLine", 4}},
                         {{"startLine", 0}, {"endLine", 9}, {"kind", "region"}}};
  EXPECT_EQ(folds, expected);
}

TEST(LanguageServer, TheLifecycleAndItsErrors) {
  const Session session = Serve({Request(1, "textDocument/hover"), Notification("$/setTrace", {})});
  EXPECT_EQ(session.Reply(1)["error"]["code"], -32601);
  EXPECT_EQ(session.Reply(1000)["result"]["capabilities"]["textDocumentSync"]["change"], 2);
  EXPECT_EQ(session.Reply(1001)["result"], nullptr);
  EXPECT_EQ(session.exit_code, 0);

  const Session early = Serve({Request(1, "textDocument/formatting", {}),
                               Notification("exit", json::object())},
                              false);
  EXPECT_EQ(early.Reply(1)["error"]["code"], -32002);
  EXPECT_EQ(early.exit_code, 1);  // exit without shutdown
}

}  // namespace
}  // namespace quellin::cli
