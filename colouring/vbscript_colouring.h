// The colouring of a stretch of VBScript that no line break or script delimiter interrupts:
// a line of a VBScript file, or the part of a line between "<%" and "%>".
#pragma once

#include <string_view>

#include "page_style.h"

namespace quellin {

// Writes one style per byte of code into styles. Strings and comments end where code ends,
// as they end at a line end or at the "%>" that closes the script.
void ColourVBScript(std::string_view code, PageStyle* styles);

}  // namespace quellin
