// The dialogs through which the main window asks the user and reports errors.
// The program uses the Qt dialogs; tests answer through their own implementation.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

namespace quellin {

inline const QString kApplicationTitle = QStringLiteral("Quellin");

enum class AnswerSet { YesNo, OkCancel };

class UserDialogs {
 public:
  virtual ~UserDialogs() = default;
  // The files picked in the file dialog, in its order; empty when the user cancels.
  virtual QStringList ChooseFiles(QWidget* parent) = 0;
  // True for Yes or OK; false for No, Cancel or a closed box.
  virtual bool Confirm(QWidget* parent, const QString& caption, const QString& text,
                       AnswerSet answers) = 0;
  // The application's error box, captioned with the application title.
  virtual void ShowError(QWidget* parent, const QString& text) = 0;
};

std::unique_ptr<UserDialogs> MakeQtDialogs();

// The error box's text for an error message: a full stop is added when the message
// ends in a character that sorts after it, such as a letter or a digit.
QString ErrorBoxText(const QString& message);

}  // namespace quellin
