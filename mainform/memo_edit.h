// The editor Memo1: a plain text control that speaks CR LF text.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <QTextCursor>

namespace quellin {

inline const QString kMemoCapacityMessage = QStringLiteral("Text überschreitet Memo-Kapazität");

// The size of text once every line break in it is a CR LF.
qsizetype CrLfSize(QStringView text);

class MemoEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  // Characters (UTF-16 units) of CR LF text, CR LF counting two: 64 Mi.
  static constexpr qsizetype kDefaultCapacity = qsizetype{64} * 1024 * 1024;

  explicit MemoEdit(QWidget* parent = nullptr);

  qsizetype Capacity() const { return capacity_; }
  void SetCapacity(qsizetype characters) { capacity_ = characters; }

  // The whole text, every line break as CR LF.
  QString ReadText() const;
  // Replaces the whole text by text up to its first NUL, line breaks made CR LF.
  // Throws CommandError(kMemoCapacityMessage) and keeps the text when it does not fit.
  void SetText(const QString& text);
  // Puts line and CR LF before the first character.
  void InsertFirstLine(const QString& line);
  // Empties the editor; unlike clear(), the user can undo it.
  void ClearText();
  // What the control's own paste does with text: it goes in at the caret, in place of
  // the selection. Throws like SetText when the result would not fit.
  void PasteText(const QString& text);
  // Throws CommandError(kMemoCapacityMessage) when a text of crlf_size characters
  // would not fit.
  void CheckFits(qsizetype crlf_size) const;

  // Makes every edit while it lives one step of the undo history.
  class UndoStep {
   public:
    explicit UndoStep(MemoEdit& memo);
    ~UndoStep();
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

   private:
    QTextCursor cursor_;
  };

 protected:
  // Files dragged from a file manager belong to the window, not into the text.
  void dragEnterEvent(QDragEnterEvent* event) override;

 private:
  // The text with LF line breaks: the form the document takes fastest.
  QString DocumentText() const;
  qsizetype CrLfSizeOfText() const;

  qsizetype capacity_ = kDefaultCapacity;
};

}  // namespace quellin
