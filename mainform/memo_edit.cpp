#include "memo_edit.h"

#include <QDragEnterEvent>
#include <QFontDatabase>
#include <QTextDocument>

#include "command_error.h"
#include "file_batch.h"

namespace quellin {

namespace {

constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';

QStringView UpToFirstNul(QStringView text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return nul < 0 ? text : text.first(nul);
}

// Every CR LF, lone CR and lone LF made a single LF.
QString WithLfBreaks(QStringView text) {
  QString result(text.size(), Qt::Uninitialized);
  QChar* out = result.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != kCr) {
      *out++ = text[i];
      continue;
    }
    *out++ = kLf;
    if (i + 1 < text.size() && text[i + 1] == kLf) ++i;
  }
  result.truncate(out - result.data());
  return result;
}

}  // namespace

qsizetype CrLfSize(QStringView text) {
  qsizetype size = text.size();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == kLf && (i == 0 || text[i - 1] != kCr)) ++size;
    if (text[i] == kCr && (i + 1 == text.size() || text[i + 1] != kLf)) ++size;
  }
  return size;
}

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  setFont(font);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString MemoEdit::DocumentText() const {
  // toPlainText() would turn no-break spaces into blanks; the raw text keeps every
  // character and separates the lines by paragraph separators.
  QString text = document()->toRawText();
  return text.replace(QChar::ParagraphSeparator, kLf);
}

QString MemoEdit::ReadText() const {
  const QString text = document()->toRawText();
  QString result(CrLfSizeOfText(), Qt::Uninitialized);
  QChar* out = result.data();
  for (const QChar c : text) {
    if (c == QChar::ParagraphSeparator) {
      *out++ = kCr;
      *out++ = kLf;
    } else {
      *out++ = c;
    }
  }
  return result;
}

qsizetype MemoEdit::CrLfSizeOfText() const {
  // Every block but the last ends in a line break, which the CR LF text holds twice.
  const QTextDocument* doc = document();
  return doc->characterCount() - 1 + doc->blockCount() - 1;
}

void MemoEdit::CheckFits(qsizetype crlf_size) const {
  if (crlf_size > capacity_) throw CommandError(kMemoCapacityMessage);
}

void MemoEdit::SetText(const QString& text) {
  const QString lines = WithLfBreaks(UpToFirstNul(text));
  if (lines.size() == document()->characterCount() - 1 && lines == DocumentText()) return;
  CheckFits(lines.size() + lines.count(kLf));
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  // A cursor edit rather than setPlainText(), which would wipe the undo history.
  cursor.insertText(lines);
}

void MemoEdit::InsertFirstLine(const QString& line) {
  const QString inserted = line + kLf;
  CheckFits(CrLfSizeOfText() + CrLfSize(inserted));
  QTextCursor cursor(document());
  cursor.insertText(inserted);
}

void MemoEdit::ClearText() {
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void MemoEdit::PasteText(const QString& text) {
  QTextCursor cursor = textCursor();
  const QString selected = cursor.selectedText();
  CheckFits(CrLfSizeOfText() - selected.size() - selected.count(QChar::ParagraphSeparator) +
            CrLfSize(text));
  cursor.insertText(WithLfBreaks(text));
  setTextCursor(cursor);
  ensureCursorVisible();
}

MemoEdit::UndoStep::UndoStep(MemoEdit& memo) : cursor_(memo.document()) {
  cursor_.beginEditBlock();
}

MemoEdit::UndoStep::~UndoStep() {
  cursor_.endEditBlock();
}

void MemoEdit::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(*event->mimeData()).isEmpty()) {
    event->ignore();
    return;
  }
  QPlainTextEdit::dragEnterEvent(event);
}

}  // namespace quellin
