// How a file's bytes become the editor's text and back, byte for byte.
#pragma once

#include <QByteArray>
#include <QString>

namespace quellin {

enum class FileEncoding { Utf8, Windows1252 };

struct DecodedText {
  QString text;
  FileEncoding encoding = FileEncoding::Utf8;
  bool byte_order_mark = false;  // a UTF-8 byte-order mark stood first
};

// UTF-8 when the bytes are valid UTF-8, else Windows-1252. Encoding the text again
// in the same way gives the same bytes.
DecodedText DecodeFileText(const QByteArray& bytes);

// The text in the given encoding, a byte-order mark first if asked for. Characters
// that Windows-1252 lacks become "?".
QByteArray EncodeFileText(const QString& text, FileEncoding encoding, bool byte_order_mark);

}  // namespace quellin
