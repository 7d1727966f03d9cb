#include "user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quellin {

namespace {

class QtDialogs : public UserDialogs {
 public:
  QStringList ChooseFiles(QWidget* parent) override {
    QFileDialog dialog(parent, QStringLiteral("Select one or more files to beautify"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(QStringLiteral("asp"));
    dialog.setNameFilters({QStringLiteral("Active Server Pages (*.asp)"),
                           QStringLiteral("HTML-Files (*.htm *.html)"),
                           QStringLiteral("All Files (*)")});
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
  }

  bool Confirm(QWidget* parent, const QString& caption, const QString& text,
               AnswerSet answers) override {
    const bool yes_no = answers == AnswerSet::YesNo;
    const QMessageBox::StandardButton accept = yes_no ? QMessageBox::Yes : QMessageBox::Ok;
    const QMessageBox::StandardButton reject = yes_no ? QMessageBox::No : QMessageBox::Cancel;
    // The questions set themselves apart with CRs, which a Qt label would not break at.
    QString shown = text;
    shown.replace(u'\r', u'\n');
    QMessageBox box(QMessageBox::NoIcon, caption, shown, accept | reject, parent);
    box.setDefaultButton(accept);
    box.setEscapeButton(reject);
    return box.exec() == accept;
  }

  void ShowError(QWidget* parent, const QString& text) override {
    QMessageBox::critical(parent, kApplicationTitle, text);
  }
};

}  // namespace

std::unique_ptr<UserDialogs> MakeQtDialogs() {
  return std::make_unique<QtDialogs>();
}

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
  return message;
}

}  // namespace quellin
