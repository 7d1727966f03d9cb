// How a document is to be read, judged by its file name.
#pragma once

#include <string_view>

#include "beautify.h"

namespace quellin {

// .asp .asa .inc .htm .html .aspx (in any letter case) are pages, .vbs is VBScript; any
// other name, and no name at all, leaves it to the document's content.
DocumentKind DocumentKindOfName(std::string_view file_name);

// Whether the engine reads text of this kind as VBScript throughout: so it is asked, or it
// is left to the content and the text holds no "<%".
bool IsReadAsVBScript(DocumentKind kind, std::string_view text);

}  // namespace quellin
