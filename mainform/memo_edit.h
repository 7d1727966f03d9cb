// The editor Memo1: a code editor that colours ASP pages and VBScript and speaks CR LF text.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QString>
#include <QStringView>
#include <string_view>

#include "beautify.h"

namespace quellin {

class PageLexer;

inline const QString kMemoCapacityMessage = QStringLiteral("Text überschreitet Memo-Kapazität");

// The size of text once every line break in it is a CR LF.
qsizetype CrLfSize(QStringView text);

// The number of UTF-16 units the UTF-8 text takes as a QString.
qsizetype Utf16Size(std::string_view utf8);

class MemoEdit : public QsciScintilla {
  Q_OBJECT
 public:
  // Characters (UTF-16 units) of CR LF text, CR LF counting two: 64 Mi.
  static constexpr qsizetype kDefaultCapacity = qsizetype{64} * 1024 * 1024;

  explicit MemoEdit(QWidget* parent = nullptr);

  qsizetype Capacity() const { return capacity_; }
  void SetCapacity(qsizetype characters) { capacity_ = characters; }

  // The whole text, every line break as CR LF.
  QString ReadText() const;
  // The same as the control holds it, in UTF-8; valid until the text next changes.
  std::string_view Utf8Text() const;
  // Replaces the whole text by text up to its first NUL, line breaks made CR LF.
  // Throws CommandError(kMemoCapacityMessage) and keeps the text when it does not fit.
  void SetText(const QString& text);
  // The same for UTF-8 text whose line breaks are all CR LF already.
  void SetUtf8Text(std::string_view crlf_text);
  // Puts line and CR LF before the first character.
  void InsertFirstLine(const QString& line);
  // Empties the editor; the user can undo it.
  void ClearText();
  // What the control's own paste does with text: it goes in at the caret, in place of
  // the selection. Throws like SetText when the result would not fit.
  void PasteText(const QString& text);
  // Throws CommandError(kMemoCapacityMessage) when a text of crlf_size characters
  // would not fit.
  void CheckFits(qsizetype crlf_size) const;
  // How the text is read, for its colours and for "&Beautify": as a page, as VBScript, or
  // (Auto, the start) as VBScript when it holds no "<%".
  void SetDocumentKind(DocumentKind kind);
  DocumentKind Kind() const;
  // Puts the caret at the start of the selection, selecting nothing, and scrolls it into view.
  void CollapseSelectionToStart();

  // Makes every edit while it lives one step of the undo history.
  class UndoStep {
   public:
    explicit UndoStep(MemoEdit& memo) : memo_(memo) { memo_.beginUndoAction(); }
    ~UndoStep() { memo_.endUndoAction(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

   private:
    MemoEdit& memo_;
  };

 protected:
  // Files dragged from a file manager belong to the window, not into the text.
  void dragEnterEvent(QDragEnterEvent* event) override;

 private:
  void SetUpLexer();
  void FitLineNumberMargin();
  // The text's size in characters, as ReadText() would give it.
  qsizetype TextSize() const;
  // Replaces the characters from start to end by CR LF UTF-8 text.
  void Replace(qsizetype start, qsizetype end, std::string_view crlf_text);

  PageLexer* lexer_ = nullptr;
  int line_number_digits_ = 0;
  qsizetype capacity_ = kDefaultCapacity;
};

}  // namespace quellin
