#include "tform1.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "command_error.h"
#include "file_batch.h"
#include "memo_edit.h"
#include "splash.h"
#include "stamp_text.h"
#include "status_panel.h"
#include "window_placement.h"

namespace quellin {

namespace {

constexpr int kButtonRowHeight = 29;
constexpr QSize kOuterSize(637, 645);

QPushButton* AddButton(QFrame* row, const char* name, const QString& caption, int min_width) {
  auto* button = new QPushButton(caption, row);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumWidth(min_width);
  row->layout()->addWidget(button);
  return button;
}

}  // namespace

TForm1::TForm1(std::unique_ptr<UserDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs ? std::move(dialogs) : MakeQtDialogs()) {
  setObjectName(QStringLiteral("Form1"));
  BuildButtonRow();
  BuildEditor();
  BuildFileMenu();
  BuildEditMenu();
  BuildSettingsMenu();
  BuildAboutItem();
  setAcceptDrops(true);
  PlaceOnScreen();
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::BuildButtonRow() {
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(central);

  Panel1 = new QFrame(central);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* row = new QHBoxLayout(Panel1);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(7);
  BitBtn1 = AddButton(Panel1, "BitBtn1", QStringLiteral("Beautify Clipboard"), 105);
  BitBtn3 = AddButton(Panel1, "BitBtn3", QStringLiteral("Beautify File(s)"), 81);
  row->addStretch();
  Panel1->setFixedHeight(std::max(kButtonRowHeight, Panel1->sizeHint().height()));
  column->addWidget(Panel1);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
}

void TForm1::BuildEditor() {
  info = new StatusPanel(centralWidget());
  info->setObjectName(QStringLiteral("info"));
  auto* inside = new QVBoxLayout(info);
  inside->setContentsMargins(1, 1, 1, 1);
  Memo1 = new MemoEdit(info);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  inside->addWidget(Memo1);
  centralWidget()->layout()->addWidget(info);
}

QAction* TForm1::AddItem(QMenu* menu, const char* name, const QString& caption,
                         void (TForm1::*handler)()) {
  QAction* item = menu->addAction(caption);
  item->setObjectName(QString::fromLatin1(name));
  if (handler) connect(item, &QAction::triggered, this, handler);
  return item;
}

QAction* TForm1::AddSetting(QMenu* menu, const char* name, const QString& caption, bool checked,
                            void (TForm1::*handler)()) {
  QAction* item = AddItem(menu, name, caption, handler);
  item->setCheckable(true);
  item->setChecked(checked);
  return item;
}

void TForm1::BuildFileMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&File"));
  menu->setObjectName(QStringLiteral("File1"));
  AddItem(menu, "BeautifyFiles1", QStringLiteral("Beautify File(s)..."), &TForm1::BitBtn3Click);
  menu->addSeparator()->setObjectName(QStringLiteral("N2"));
  QAction* exit = AddItem(menu, "N1", QStringLiteral("E&xit"));
  connect(exit, &QAction::triggered, this, &QWidget::close);
}

void TForm1::BuildEditMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Edit"));
  menu->setObjectName(QStringLiteral("Edit1"));
  AddItem(menu, "PasteandBeautify1", QStringLiteral("&Paste, Beautify, Copy"),
          &TForm1::BitBtn1Click);
  AddItem(menu, "paste1", QStringLiteral("P&aste"), &TForm1::paste);
  AddItem(menu, "Beautify1", QStringLiteral("&Beautify"), &TForm1::dobeautify);
  AddItem(menu, "Copy1", QStringLiteral("&Copy All"), &TForm1::copyit);
}

void TForm1::BuildSettingsMenu() {
  // The toggles flip their own check mark, as every checkable QAction does.
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Settings"));
  menu->setObjectName(QStringLiteral("Settings1"));
  dohtml =
      AddSetting(menu, "dohtml", QStringLiteral("HTML Indention"), false, &TForm1::dohtmlClick);
  htmlblocks = AddSetting(menu, "htmlblocks", QStringLiteral("HTML Block Layout"), false,
                          &TForm1::htmlblocksClick);
  htmlkeep = AddSetting(menu, "htmlkeep", QStringLiteral("Keep HTML Indentation"), false,
                        &TForm1::htmlkeepClick);
  doscript = AddSetting(menu, "doscript", QStringLiteral("VBScript Indention"), true);
  menu->addSeparator()->setObjectName(QStringLiteral("N5"));
  BuildKeepItems(menu);
  BuildKeywordCaseMenu(menu);
  menu->addSeparator()->setObjectName(QStringLiteral("N3"));

  QMenu* units = menu->addMenu(QStringLiteral("Indent Using"));
  units->setObjectName(QStringLiteral("IndentusingSpaces1"));
  units->menuAction()->setObjectName(QStringLiteral("IndentusingSpaces1"));
  sp1 = AddSetting(units, "sp1", QStringLiteral("1 Space Per Level"), false, &TForm1::sp1Click);
  sp2 = AddSetting(units, "sp2", QStringLiteral("2 Spaces Per Level"), true, &TForm1::sp2Click);
  sp3 = AddSetting(units, "sp3", QStringLiteral("3 Spaces Per Level"), false, &TForm1::sp3Click);
  units->addSeparator()->setObjectName(QStringLiteral("N4"));
  tab1 = AddSetting(units, "tab1", QStringLiteral("1 Tab Per Level"), false, &TForm1::tab1Click);
  tab2 = AddSetting(units, "tab2", QStringLiteral("2 Tabs Per Level"), false, &TForm1::tab2Click);
}

// What of the input's own layout the run keeps; at start, the layout the engine makes.
void TForm1::BuildKeepItems(QMenu* menu) {
  keepblanks = AddSetting(menu, "keepblanks", QStringLiteral("Keep Blank Lines"), false);
  keepblocks = AddSetting(menu, "keepblocks", QStringLiteral("Keep One-Line Blocks"), false);
  closeifs = AddSetting(menu, "closeifs", QStringLiteral("Close One-Line Ifs"), true);
}

// Exactly one case is checked: choosing one clears the one before.
void TForm1::BuildKeywordCaseMenu(QMenu* menu) {
  QMenu* cases = menu->addMenu(QStringLiteral("Keyword Case"));
  cases->setObjectName(QStringLiteral("KeywordCase1"));
  cases->menuAction()->setObjectName(QStringLiteral("KeywordCase1"));
  auto* group = new QActionGroup(cases);
  group->setExclusive(true);
  keyword_cases_ = {AddSetting(cases, "casekeep", QStringLiteral("Keep"), true),
                    AddSetting(cases, "casepascal", QStringLiteral("Pascal"), false),
                    AddSetting(cases, "caseupper", QStringLiteral("Upper"), false),
                    AddSetting(cases, "caselower", QStringLiteral("Lower"), false)};
  for (QAction* item : keyword_cases_) group->addAction(item);
}

void TForm1::BuildAboutItem() {
  QAction* about = menuBar()->addAction(QStringLiteral("&About"));
  about->setObjectName(QStringLiteral("About1"));
  connect(about, &QAction::triggered, this, &TForm1::BitBtn4Click);
}

void TForm1::PlaceOnScreen() {
  const QRect frame = PlacedFrame(kOuterSize, screen()->availableGeometry());
  resize(ClientSizeFor(*this, frame.size()));
  move(frame.topLeft());
}

// The frame is known only once the window system has made the window, so the first showing
// places the window again, and so does the window manager's framing after it.
void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (placed_on_show_) return;
  placed_on_show_ = true;
  PlaceOnScreen();
  PlaceAgainWhenFramed(*this, [this] { PlaceOnScreen(); });
}

void TForm1::FormCreate() {
  setWindowTitle(QStringLiteral("Quellin V1.0"));
  keywords_ = StoredKeywordLists();
  NormaliseKeywordLists(keywords_);
}

BeautifySettings TForm1::RunSettings() const {
  BeautifySettings settings;
  settings.indent = IndentStyleOfMenu();
  settings.html = HtmlLayoutOfMenu();
  settings.doscript = doscript->isChecked();
  settings.blank_lines = keepblanks->isChecked() ? BlankLines::Keep : BlankLines::Remove;
  settings.one_line_blocks = keepblocks->isChecked() ? OneLineBlocks::Keep : OneLineBlocks::Split;
  settings.close_one_line_ifs = closeifs->isChecked();
  settings.keyword_case = KeywordCaseOfMenu();
  settings.keywords = keywords_;
  // The editor holds Unicode; the run gets it as UTF-8 so that no character is lost.
  settings.encoding = Encoding::Utf8;
  return settings;
}

// The checked one of the five indent items; one blank per level where none is checked.
IndentStyle TForm1::IndentStyleOfMenu() const {
  if (tab1->isChecked()) return {IndentUnit::Tab, 1};
  if (tab2->isChecked()) return {IndentUnit::Tab, 2};
  if (sp2->isChecked()) return {IndentUnit::Blank, 2};
  if (sp3->isChecked()) return {IndentUnit::Blank, 3};
  return {IndentUnit::Blank, 1};
}

// The checked one of the three HTML items; the flat layout where none is checked.
HtmlLayout TForm1::HtmlLayoutOfMenu() const {
  if (dohtml->isChecked()) return HtmlLayout::Tags;
  if (htmlblocks->isChecked()) return HtmlLayout::Blocks;
  if (htmlkeep->isChecked()) return HtmlLayout::Keep;
  return HtmlLayout::Flat;
}

// The checked item of the "Keyword Case" submenu, which always has one.
KeywordCase TForm1::KeywordCaseOfMenu() const {
  const auto checked = std::find_if(keyword_cases_.begin(), keyword_cases_.end(),
                                    [](const QAction* item) { return item->isChecked(); });
  return static_cast<KeywordCase>(checked - keyword_cases_.begin());
}

void TForm1::ShowStatus(const std::string& text) {
  info->ShowCaption(QString::fromStdString(text));
}

QString TForm1::StampLine() const {
  return quellin::StampLine(stamp_locale_, now_());
}

void TForm1::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    dialogs_->ShowError(this, ErrorBoxText(QString::fromUtf8(error.what())));
  }
}

void TForm1::paste() {
  RunCommand([this] { PasteClipboard(); });
}

void TForm1::dobeautify() {
  RunCommand([this] { BeautifyEditor(); });
}

void TForm1::copyit() {
  RunCommand([this] { CopyEditor(); });
}

void TForm1::BitBtn1Click() {
  RunCommand([this] {
    PasteClipboard();
    BeautifyEditor();
    CopyEditor();
  });
}

void TForm1::BitBtn3Click() {
  RunCommand([this] { BeautifyFiles(dialogs_->ChooseFiles(this)); });
}

void TForm1::BitBtn4Click() {
  ShowAboutWindow(this);
}

void TForm1::dohtmlClick() {
  ChooseHtmlItem(dohtml);
}
void TForm1::htmlblocksClick() {
  ChooseHtmlItem(htmlblocks);
}
void TForm1::htmlkeepClick() {
  ChooseHtmlItem(htmlkeep);
}

void TForm1::sp1Click() {
  SelectIndentItem(sp1);
}
void TForm1::sp2Click() {
  SelectIndentItem(sp2);
}
void TForm1::sp3Click() {
  SelectIndentItem(sp3);
}
void TForm1::tab1Click() {
  SelectIndentItem(tab1);
}
void TForm1::tab2Click() {
  SelectIndentItem(tab2);
}

void TForm1::SelectIndentItem(QAction* item) {
  for (QAction* unit : {sp1, sp2, sp3, tab1, tab2}) unit->setChecked(unit == item);
}

// An HTML item flips its own check mark; checked, it clears the other two, so at most one
// layout is chosen and none means flat.
void TForm1::ChooseHtmlItem(QAction* item) {
  if (!item->isChecked()) return;
  for (QAction* layout : {dohtml, htmlblocks, htmlkeep}) {
    if (layout != item) layout->setChecked(false);
  }
}

void TForm1::PasteClipboard() {
  const QString text = ClipboardText();
  // Clearing and pasting are one undo step, as a paste over the whole text would be.
  const MemoEdit::UndoStep step(*Memo1);
  Memo1->ClearText();
  Memo1->SetDocumentKind(DocumentKind::Auto);
  ShowStatus("Working: Getting data from clipboard");
  Memo1->PasteText(text);
  ShowStatus("");
}

QString TForm1::ClipboardText() {
  const QString text = QGuiApplication::clipboard()->text();
  if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0) {
    throw CommandError(
        QStringLiteral("The clipboard holds no plain text: a NUL character at offset %1").arg(nul));
  }
  return text;
}

void TForm1::BeautifyEditor() {
  ShowStatus("Working: starting...");
  const std::string_view text = Memo1->Utf8Text();
  Memo1->hide();
  {
    const auto show_again = qScopeGuard([this] { Memo1->show(); });
    const EditorResult result = BeautifyForEditor(text);
    const QString stamp = StampLine();
    Memo1->CheckFits(result.Size() + CrLfSize(stamp) + 2);
    // One undo step takes the editor back to the text before the command.
    const MemoEdit::UndoStep step(*Memo1);
    Memo1->SetUtf8Text(result.Text());
    Memo1->InsertFirstLine(stamp);
  }
  Memo1->setFocus();
}

EditorResult TForm1::BeautifyForEditor(std::string_view text) {
  EditorResult result(Memo1->Capacity());
  // The text is read as the editor colours it: a loaded .vbs file stays VBScript.
  BeautifySettings settings = RunSettings();
  settings.kind = Memo1->Kind();
  Beautify(
      text, settings, [this](const std::string& status) { ShowStatus(status); },
      [&result](std::string_view piece) { result.Add(piece); });
  return result;
}

void TForm1::CopyEditor() {
  Memo1->selectAll();
  QGuiApplication::clipboard()->setText(Memo1->ReadText());
  Memo1->CollapseSelectionToStart();
  ShowStatus("");
  setWindowTitle(QStringLiteral("Quellin"));
  Memo1->setFocus();
}

void TForm1::BeautifyFiles(const QStringList& files) {
  if (files.isEmpty()) return;
  FileBatch(*this, *dialogs_).Run(files);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(*event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(*event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  // The batch asks a question; the file manager should not wait for the answer.
  BeautifyFilesSoon(files);
}

void TForm1::BeautifyFilesSoon(const QStringList& files) {
  QMetaObject::invokeMethod(
      this, [this, files] { RunCommand([this, files] { BeautifyFiles(files); }); },
      Qt::QueuedConnection);
}

}  // namespace quellin
