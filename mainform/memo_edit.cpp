#include "memo_edit.h"

#include <QDragEnterEvent>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextDocument>

#include "command_error.h"
#include "file_batch.h"

namespace quellin {

namespace {

constexpr QChar kCr = u'\r';
constexpr QChar kLf = u'\n';
const QString kCrLf = QStringLiteral("\r\n");

QStringView UpToFirstNul(QStringView text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return nul < 0 ? text : text.first(nul);
}

}  // namespace

QString WithCrLfBreaks(QStringView text) {
  QString result;
  result.reserve(text.size() + text.size() / 16);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == kCr) {
      result += kCrLf;
      if (i + 1 < text.size() && text[i + 1] == kLf) ++i;
    } else if (c == kLf) {
      result += kCrLf;
    } else {
      result += c;
    }
  }
  return result;
}

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  setFont(font);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString MemoEdit::ReadText() const {
  // toPlainText() would turn no-break spaces into blanks; the raw text keeps every
  // character and separates the lines by paragraph separators.
  QString text = document()->toRawText();
  return text.replace(QChar::ParagraphSeparator, kCrLf);
}

void MemoEdit::SetText(const QString& text) {
  const QString normalised = WithCrLfBreaks(UpToFirstNul(text));
  if (normalised == ReadText()) return;
  if (normalised.size() > capacity_) throw CommandError(kMemoCapacityMessage);
  // A cursor edit rather than setPlainText(), which would wipe the undo history.
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(normalised);
}

void MemoEdit::InsertFirstLine(const QString& line) {
  const QString inserted = line + kCrLf;
  CheckFits(inserted);
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(inserted);
}

void MemoEdit::ClearText() {
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void MemoEdit::CheckFits(QStringView text) const {
  // Every block but the last ends in a line break, which the CR LF text holds twice.
  const QTextDocument* doc = document();
  const qsizetype current = doc->characterCount() - 1 + doc->blockCount() - 1;
  if (current + WithCrLfBreaks(text).size() > capacity_) throw CommandError(kMemoCapacityMessage);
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
