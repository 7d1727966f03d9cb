// The main window Form1: the editor, its commands and the settings menu.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "beautify.h"
#include "editor_result.h"
#include "keyword_lists.h"
#include "user_dialogs.h"

class QAction;
class QFrame;
class QMenu;
class QPushButton;

namespace quellin {

class MemoEdit;
class StatusPanel;

class TForm1 : public QMainWindow, public BeautifyHost {
  Q_OBJECT
 public:
  // Without dialogs the window asks and reports through the Qt dialogs.
  explicit TForm1(std::unique_ptr<UserDialogs> dialogs = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  BeautifySettings RunSettings() const override;
  IndentStyle IndentStyleOfMenu() const;
  HtmlLayout HtmlLayoutOfMenu() const;
  KeywordCase KeywordCaseOfMenu() const;
  void ShowStatus(const std::string& text) override;

  MemoEdit& Editor() const { return *Memo1; }
  // The stamp comment for this moment.
  QString StampLine() const;
  // Where the stamp takes its time and its locale from; the system's by default.
  void SetStampClock(std::function<QDateTime()> now) { now_ = std::move(now); }
  void SetStampLocale(const QLocale& locale) { stamp_locale_ = locale; }
  // "Beautify File(s)" on these files once the event loop next turns: for files dropped onto
  // the window or named on the command line.
  void BeautifyFilesSoon(const QStringList& files);

 public slots:
  void paste();
  void dobeautify();
  void copyit();
  void BitBtn1Click();
  void BitBtn3Click();
  void BitBtn4Click();
  void dohtmlClick();
  void htmlblocksClick();
  void htmlkeepClick();
  void sp1Click();
  void sp2Click();
  void sp3Click();
  void tab1Click();
  void tab2Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildButtonRow();
  void BuildEditor();
  void BuildFileMenu();
  void BuildEditMenu();
  void BuildSettingsMenu();
  void BuildKeepItems(QMenu* menu);
  void BuildKeywordCaseMenu(QMenu* menu);
  void BuildAboutItem();
  void PlaceOnScreen();
  void FormCreate();

  QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                   void (TForm1::*handler)() = nullptr);
  QAction* AddSetting(QMenu* menu, const char* name, const QString& caption, bool checked,
                      void (TForm1::*handler)() = nullptr);

  // Runs one command; an error ends it and is shown in the error box.
  void RunCommand(const std::function<void()>& command);
  void PasteClipboard();
  // The clipboard's plain text; throws CommandError when it holds a NUL character.
  QString ClipboardText();
  // Beautifies the editor's text in place, stamped, as one undo step.
  void BeautifyEditor();
  // The run's result on text; throws the editor's capacity error as soon as it outgrows it.
  EditorResult BeautifyForEditor(std::string_view text);
  void CopyEditor();
  void BeautifyFiles(const QStringList& files);
  void SelectIndentItem(QAction* item);
  void ChooseHtmlItem(QAction* item);

  std::unique_ptr<UserDialogs> dialogs_;
  KeywordLists keywords_;
  std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
  std::optional<QLocale> stamp_locale_;
  bool placed_on_show_ = false;

  QFrame* Panel1 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  StatusPanel* info = nullptr;
  MemoEdit* Memo1 = nullptr;
  QAction* dohtml = nullptr;
  QAction* htmlblocks = nullptr;
  QAction* htmlkeep = nullptr;
  QAction* doscript = nullptr;
  QAction* keepblanks = nullptr;
  QAction* keepblocks = nullptr;
  QAction* closeifs = nullptr;
  // In the order of KeywordCase: Keep, Pascal, Upper, Lower.
  std::array<QAction*, 4> keyword_cases_ = {};
  QAction* sp1 = nullptr;
  QAction* sp2 = nullptr;
  QAction* sp3 = nullptr;
  QAction* tab1 = nullptr;
  QAction* tab2 = nullptr;
};

}  // namespace quellin
