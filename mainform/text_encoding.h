// How a document's bytes become the editor's text and back, byte for byte. Which encoding
// a document has is the document layer's choice; this only converts.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

#include "beautify.h"

namespace quellin {

// The text of bytes in the given encoding. Encoding it again gives the same bytes.
QString DecodeText(std::string_view bytes, Encoding encoding);

// The text in the given encoding, a byte-order mark first if asked for. Characters
// that Windows-1252 lacks become "?".
QByteArray EncodeFileText(const QString& text, Encoding encoding, bool byte_order_mark);

}  // namespace quellin
