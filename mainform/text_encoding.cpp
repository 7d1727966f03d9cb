#include "text_encoding.h"

#include <array>

namespace quellin {

namespace {

const QByteArray kUtf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

// Windows-1252 for the bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined stand for the control characters of the same number, as Windows reads them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Windows1252ToUnicode(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t{byte};
}

char UnicodeToWindows1252(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

QString FromWindows1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[static_cast<qsizetype>(i)] =
        QChar(Windows1252ToUnicode(static_cast<unsigned char>(bytes[i])));
  }
  return text;
}

QByteArray ToWindows1252(const QString& text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) bytes[i] = UnicodeToWindows1252(text[i].unicode());
  return bytes;
}

}  // namespace

QString DecodeText(std::string_view bytes, Encoding encoding) {
  if (encoding == Encoding::Windows1252) return FromWindows1252(bytes);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QByteArray EncodeFileText(const QString& text, Encoding encoding, bool byte_order_mark) {
  const QByteArray mark = byte_order_mark ? kUtf8Mark : QByteArray();
  return mark + (encoding == Encoding::Windows1252 ? ToWindows1252(text) : text.toUtf8());
}

}  // namespace quellin
