// A main window whose dialogs, clock and locale the test controls.
#pragma once

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "memo_edit.h"
#include "stamp_comment.h"
#include "status_panel.h"
#include "tform1.h"
#include "user_dialogs.h"

namespace quellin::testing {

// Answers the window's dialogs and remembers what it was asked and told.
class FakeDialogs : public UserDialogs {
 public:
  struct Question {
    QString caption;
    QString text;
    AnswerSet answers;
  };

  QStringList files_to_choose;  // empty: the user cancels the file dialog
  bool answer = true;           // Yes or OK
  QList<Question> questions;
  QStringList errors;
  std::function<void()> on_error;  // looks at the window while the error box is up

  QStringList ChooseFiles(QWidget*) override { return files_to_choose; }
  bool Confirm(QWidget*, const QString& caption, const QString& text, AnswerSet answers) override {
    questions.append({caption, text, answers});
    return answer;
  }
  void ShowError(QWidget*, const QString& text) override {
    errors << text;
    if (on_error) on_error();
  }
};

inline const QDateTime kStampTime(QDate(2024, 3, 5), QTime(14, 7, 9));
inline const QString kStampDateTime = QStringLiteral("05.03.24 14:07:09");

inline QString ExpectedStamp(const QString& date_time = kStampDateTime) {
  return QString::fromStdString(StampComment(date_time.toStdString()));
}

// Owns a fresh window per test; the window owns the fake dialogs.
template <typename Form = TForm1>
class Window {
 public:
  Window() {
    auto dialogs = std::make_unique<FakeDialogs>();
    dialogs_ = dialogs.get();
    form_ = std::make_unique<Form>(std::move(dialogs));
    form_->SetStampClock([] { return kStampTime; });
    form_->SetStampLocale(QLocale(QLocale::German, QLocale::Germany));
  }

  // Shows the window and waits until it can be painted.
  bool Show() {
    form_->show();
    return QTest::qWaitForWindowExposed(form_.get());
  }

  Form& form() { return *form_; }
  FakeDialogs& dialogs() { return *dialogs_; }
  MemoEdit& memo() { return *Find<MemoEdit>("Memo1"); }
  StatusPanel& info() { return *Find<StatusPanel>("info"); }
  void Trigger(const char* item) { Find<QAction>(item)->trigger(); }
  void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  bool Checked(const char* item) { return Find<QAction>(item)->isChecked(); }

  template <typename T>
  T* Find(const char* name) {
    T* found = form_->template findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
  }

 private:
  FakeDialogs* dialogs_ = nullptr;
  std::unique_ptr<Form> form_;
};

}  // namespace quellin::testing
