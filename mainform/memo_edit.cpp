#include "memo_edit.h"

#include <QDragEnterEvent>
#include <QFontDatabase>

#include "command_error.h"
#include "file_batch.h"
#include "page_lexer.h"

namespace quellin {

namespace {

constexpr int kLineNumberMargin = 0;
constexpr int kSymbolMargin = 1;
constexpr int kFewestLineNumberDigits = 3;

QFont EditorFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  return font;
}

QStringView UpToFirstNul(QStringView text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return nul < 0 ? text : text.first(nul);
}

// The line breaks that are not CR LF: every lone CR and every lone LF.
template <typename Text>
qsizetype LoneBreaks(const Text& text) {
  qsizetype lone = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++lone;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++lone;
  }
  return lone;
}

// The text in UTF-8, every lone CR and lone LF made CR LF.
QByteArray CrLfUtf8(QStringView text) {
  const QByteArray utf8 = text.toUtf8();
  const qsizetype lone = LoneBreaks(utf8);
  if (lone == 0) return utf8;
  QByteArray result(utf8.size() + lone, Qt::Uninitialized);
  char* out = result.data();
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\n' && (i == 0 || utf8[i - 1] != '\r')) *out++ = '\r';
    *out++ = c;
    if (c == '\r' && (i + 1 == utf8.size() || utf8[i + 1] != '\n')) *out++ = '\n';
  }
  return result;
}

std::string_view View(const QByteArray& bytes) {
  return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

qsizetype CrLfSize(QStringView text) {
  return text.size() + LoneBreaks(text);
}

qsizetype Utf16Size(std::string_view utf8) {
  qsizetype size = 0;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Every character starts with a byte outside 0x80-0xBF; four-byte ones take two units.
    size += ((byte & 0xC0) != 0x80) + (byte >= 0xF0);
  }
  return size;
}

MemoEdit::MemoEdit(QWidget* parent) : QsciScintilla(parent) {
  setUtf8(true);
  setEolMode(EolWindows);  // Enter and the control's own paste give CR LF too
  setWrapMode(WrapNone);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  SetUpLexer();
  setMarginLineNumbers(kLineNumberMargin, true);
  setMarginsFont(EditorFont());
  setMarginWidth(kSymbolMargin, 0);
  connect(this, &QsciScintilla::linesChanged, this, &MemoEdit::FitLineNumberMargin);
  FitLineNumberMargin();
}

void MemoEdit::SetUpLexer() {
  lexer_ = new PageLexer(this);
  lexer_->setDefaultFont(EditorFont());
  setLexer(lexer_);
}

void MemoEdit::SetDocumentKind(DocumentKind kind) {
  lexer_->SetDocumentKind(kind);
}

DocumentKind MemoEdit::Kind() const {
  return lexer_->Kind();
}

void MemoEdit::FitLineNumberMargin() {
  const int digits = std::max(kFewestLineNumberDigits, int(QString::number(lines()).size()));
  if (digits == line_number_digits_) return;
  line_number_digits_ = digits;
  // One digit more than the numbers need, as room on either side.
  setMarginWidth(kLineNumberMargin, QString(digits + 1, u'9'));
}

std::string_view MemoEdit::Utf8Text() const {
  const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
  return {text, static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH))};
}

QString MemoEdit::ReadText() const {
  const std::string_view text = Utf8Text();
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

qsizetype MemoEdit::TextSize() const {
  return Utf16Size(Utf8Text());
}

void MemoEdit::CheckFits(qsizetype crlf_size) const {
  if (crlf_size > capacity_) throw CommandError(kMemoCapacityMessage);
}

void MemoEdit::Replace(qsizetype start, qsizetype end, std::string_view crlf_text) {
  SendScintilla(SCI_SETTARGETRANGE, static_cast<unsigned long>(start), static_cast<long>(end));
  // Scintilla insists on a text address, even for no text.
  const char* text = crlf_text.empty() ? "" : crlf_text.data();
  SendScintilla(SCI_REPLACETARGET, static_cast<uintptr_t>(crlf_text.size()), text);
}

void MemoEdit::SetText(const QString& text) {
  const QStringView kept = UpToFirstNul(text);
  const QByteArray lines = CrLfUtf8(kept);
  if (View(lines) == Utf8Text()) return;
  CheckFits(CrLfSize(kept));
  Replace(0, SendScintilla(SCI_GETLENGTH), View(lines));
}

void MemoEdit::SetUtf8Text(std::string_view crlf_text) {
  if (crlf_text == Utf8Text()) return;
  CheckFits(Utf16Size(crlf_text));
  Replace(0, SendScintilla(SCI_GETLENGTH), crlf_text);
}

void MemoEdit::InsertFirstLine(const QString& line) {
  CheckFits(TextSize() + CrLfSize(line) + 2);
  Replace(0, 0, View(CrLfUtf8(line + QStringLiteral("\r\n"))));
}

void MemoEdit::ClearText() {
  Replace(0, SendScintilla(SCI_GETLENGTH), {});
}

void MemoEdit::PasteText(const QString& text) {
  const qsizetype start = SendScintilla(SCI_GETSELECTIONSTART);
  const qsizetype end = SendScintilla(SCI_GETSELECTIONEND);
  const qsizetype selected = Utf16Size(Utf8Text().substr(start, end - start));
  CheckFits(TextSize() - selected + CrLfSize(text));
  const QByteArray inserted = CrLfUtf8(text);
  Replace(start, end, View(inserted));
  SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(start + inserted.size()));
}

void MemoEdit::CollapseSelectionToStart() {
  SendScintilla(SCI_SETEMPTYSELECTION, SendScintilla(SCI_GETSELECTIONSTART));
  SendScintilla(SCI_SCROLLCARET);
}

void MemoEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(*event->mimeData()).isEmpty()) {
    event->ignore();
    return;
  }
  QsciScintilla::dragEnterEvent(event);
}

}  // namespace quellin
