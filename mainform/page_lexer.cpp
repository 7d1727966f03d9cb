#include "page_lexer.h"

#include <Qsci/qsciscintilla.h>

#include <QFontDatabase>
#include <array>
#include <string_view>

namespace quellin {

namespace {

constexpr int kFontPointSize = 9;
const QColor kWhite(0xff, 0xff, 0xff);
// The server script's background, as the window has always shown it.
const QColor kScriptPaper(0xcf, 0xcf, 0xef);

struct StyleLook {
  const char* description;
  QColor colour;
  QColor paper;
  bool bold = false;
  bool italic = false;
};

// In the order of PageStyle.
const std::array<StyleLook, kPageStyleCount> kLooks = {{
    {"HTML text", QColor(0x00, 0x00, 0x00), kWhite},
    {"Tag", QColor(0x00, 0x00, 0x80), kWhite},
    {"Attribute name", QColor(0x00, 0x80, 0x80), kWhite},
    {"Attribute value", QColor(0x7f, 0x00, 0x7f), kWhite},
    {"HTML comment", QColor(0x80, 0x80, 0x00), kWhite},
    {"Entity", QColor(0x80, 0x00, 0x80), kWhite},
    {"Script delimiter", QColor(0x00, 0x00, 0x00), QColor(0xff, 0xdf, 0x00)},
    {"JavaScript", QColor(0x00, 0x00, 0x00), QColor(0xf0, 0xf0, 0xff)},
    {"CSS", QColor(0x00, 0x00, 0x00), QColor(0xf0, 0xff, 0xf0)},
    {"VBScript default", QColor(0x00, 0x00, 0x00), kScriptPaper},
    {"VBScript keyword", QColor(0x00, 0x00, 0x80), kScriptPaper, true},
    {"VBScript string", QColor(0x80, 0x00, 0x80), kScriptPaper},
    {"VBScript comment", QColor(0x00, 0x80, 0x00), kScriptPaper, false, true},
    {"VBScript number", QColor(0x00, 0x80, 0x80), kScriptPaper},
    {"VBScript date", QColor(0x80, 0x40, 0x00), kScriptPaper},
    {"VBScript identifier", QColor(0x00, 0x00, 0x80), kScriptPaper},
}};

const StyleLook* LookOf(int style) {
  return style >= 0 && style < kPageStyleCount ? &kLooks[static_cast<std::size_t>(style)] : nullptr;
}

bool IsScriptStyle(int style) {
  return style >= static_cast<int>(PageStyle::VBScriptDefault) && style < kPageStyleCount;
}

}  // namespace

PageLexer::PageLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString PageLexer::description(int style) const {
  const StyleLook* look = LookOf(style);
  return look ? QString::fromLatin1(look->description) : QString();
}

QColor PageLexer::defaultColor(int style) const {
  const StyleLook* look = LookOf(style);
  return look ? look->colour : QsciLexerCustom::defaultColor(style);
}

QColor PageLexer::defaultPaper(int style) const {
  const StyleLook* look = LookOf(style);
  return look ? look->paper : QsciLexerCustom::defaultPaper(style);
}

// One monospace font for every style, so that columns line up whatever the colouring.
QFont PageLexer::defaultFont(int style) const {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(kFontPointSize);
  if (const StyleLook* look = LookOf(style)) {
    font.setBold(look->bold);
    font.setItalic(look->italic);
  }
  return font;
}

// Script lines are painted to the window's edge, so a block of script stands out as one.
bool PageLexer::defaultEolFill(int style) const {
  return IsScriptStyle(style) || style == static_cast<int>(PageStyle::JavaScript) ||
         style == static_cast<int>(PageStyle::Css);
}

void PageLexer::SetDocumentKind(DocumentKind kind) {
  kind_ = kind;
  reading_.reset();
  line_states_.resize(1);
  if (QsciScintilla* text = editor()) {
    text->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL);
    text->viewport()->update();
  }
}

Reading PageLexer::ReadingNow() const {
  switch (kind_) {
    case DocumentKind::Asp:
      return Reading::Page;
    case DocumentKind::VBScript:
      return Reading::VBScript;
    case DocumentKind::Auto:
      break;
  }
  const QsciScintilla& text = *editor();
  const auto* characters = static_cast<const char*>(
      text.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  const auto length =
      static_cast<std::size_t>(text.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  return ReadingOfContent(std::string_view(characters, length));
}

void PageLexer::styleText(int start, int end) {
  QsciScintilla* text = editor();
  if (text == nullptr) return;
  // A "<%" typed into VBScript, or the last one deleted, changes how every line reads.
  const Reading reading = ReadingNow();
  if (reading_ != reading) line_states_.resize(1);
  reading_ = reading;

  // The states of the lines before the first one to colour hold: nothing before it changed.
  long first_line = text->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, long(start));
  if (static_cast<std::size_t>(first_line) >= line_states_.size()) first_line = 0;
  const long from = text->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first_line);
  if (end <= from) return;
  const auto length = static_cast<std::size_t>(end - from);
  const auto* bytes = reinterpret_cast<const char*>(
      text->SendScintilla(QsciScintillaBase::SCI_GETRANGEPOINTER, from, long(length)));
  styles_.resize(length);
  line_states_.resize(static_cast<std::size_t>(first_line) + 1);
  ColourText(std::string_view(bytes, length), reading, line_states_.back(), styles_.data(),
             line_states_);

  text->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, static_cast<unsigned long>(from));
  text->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<uintptr_t>(length),
                      reinterpret_cast<const char*>(styles_.data()));
}

}  // namespace quellin
