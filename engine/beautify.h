// The beautify run: white space, script delimiters, indentation.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "keyword_lists.h"
#include "line_list.h"

namespace quellin {

enum class Encoding { Windows1252, Utf8 };

// Everything a run reads from its host. The defaults are the program's start-up
// settings: two blanks per level, VBScript indentation on, HTML indentation off.
struct BeautifySettings {
  bool sp2 = true;    // "2 Spaces Per Level"
  bool sp3 = false;   // "3 Spaces Per Level"
  bool tab1 = false;  // "1 Tab Per Level"
  bool tab2 = false;  // "2 Tabs Per Level"
  bool dohtml = false;
  bool doscript = true;
  KeywordLists keywords = NormalisedKeywordLists();  // in comparison form
  Encoding encoding = Encoding::Windows1252;
};

// Receives "Working: Step 1", "Working: Step 2", "Working: Step 3", "Working: Step 6".
using StatusSink = std::function<void(const std::string&)>;

// The whole run on a document's bytes; the result is in CR LF text form.
std::string Beautify(std::string_view text, const BeautifySettings& settings,
                     const StatusSink& status = {});

// The same, replacing the content of result. A caller that keeps the string from run to run
// keeps its memory too, and one that reserves it may choose how that memory is provided.
void Beautify(std::string_view text, const BeautifySettings& settings, const StatusSink& status,
              std::string& result);

// What a window (or any other caller) offers a run.
class BeautifyHost {
 public:
  virtual ~BeautifyHost() = default;
  virtual BeautifySettings RunSettings() const = 0;
  virtual void ShowStatus(const std::string& text) = 0;
};

// Rewrites the list in place with the host's settings, reporting to the host.
void BeautifyLines(BeautifyHost& host, LineList& lines);

}  // namespace quellin
