// The editor's colouring of ASP pages and VBScript: the page colouring of colouring/, handed
// to the editor a changed line at a time.
#pragma once

#include <Qsci/qscilexercustom.h>

#include <optional>
#include <vector>

#include "beautify.h"
#include "line_state.h"
#include "page_colouring.h"
#include "page_style.h"

namespace quellin {

class PageLexer : public QsciLexerCustom {
  Q_OBJECT
 public:
  explicit PageLexer(QObject* parent = nullptr);

  const char* language() const override { return "ASP"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QColor defaultPaper(int style) const override;
  QFont defaultFont(int style) const override;
  bool defaultEolFill(int style) const override;

  // How the text is read: a page, VBScript, or as its content says. The editor colours
  // again from the top.
  void SetDocumentKind(DocumentKind kind);
  DocumentKind Kind() const { return kind_; }

  // Colours from the start of the line that holds start to end, from the state that the line
  // before left; the editor asks from its first unstyled line on.
  void styleText(int start, int end) override;

 private:
  Reading ReadingNow() const;

  DocumentKind kind_ = DocumentKind::Auto;
  std::optional<Reading> reading_;  // how the styled lines were read
  std::vector<PageStyle> styles_;
  // The state at the start of each line, as far as the lines have been coloured. An edit
  // neither changes nor moves the lines before it, so their states hold. (The editor's own
  // per-line store would notify the whole widget of each line's change.)
  std::vector<LineState> line_states_ = {LineState{}};
};

}  // namespace quellin
