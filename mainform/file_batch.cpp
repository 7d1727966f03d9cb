#include "file_batch.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSaveFile>
#include <QScopeGuard>
#include <QUrl>
#include <exception>

#include "command_error.h"
#include "line_list.h"
#include "memo_edit.h"
#include "tform1.h"
#include "user_dialogs.h"

namespace quellin {

namespace {

const QString kAutosaveCaption = QStringLiteral("Autosave feature");

QString Shown(const QString& path) {
  return QDir::toNativeSeparators(path);
}

QString NamePart(const QString& path) {
  return path.sliced(path.lastIndexOf(u'/') + 1);
}

[[noreturn]] void FailToOpen(const QString& path) {
  throw CommandError(QStringLiteral("Datei %1 kann nicht geöffnet werden").arg(Shown(path)));
}

[[noreturn]] void FailToCreate(const QString& path) {
  throw CommandError(QStringLiteral("Datei %1 kann nicht erstellt werden").arg(Shown(path)));
}

[[noreturn]] void FailToWrite() {
  throw CommandError(QStringLiteral("Stream-Write-Fehler"));
}

}  // namespace

QString OutputPathOf(const QString& input) {
  const qsizetype name_start = input.lastIndexOf(u'/') + 1;
  return input.first(name_start) + QStringLiteral("beautified ") + input.sliced(name_start);
}

DecodedText LoadTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) FailToOpen(path);
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) FailToOpen(path);
  if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0) {
    throw CommandError(QStringLiteral("%1 is not a text file: it holds a NUL byte at offset %2")
                           .arg(Shown(path))
                           .arg(nul));
  }
  return DecodeFileText(bytes);
}

void SaveFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) FailToCreate(path);
  if (file.write(bytes) != bytes.size()) FailToWrite();
  if (!file.commit()) {
    if (file.error() == QFileDevice::WriteError) FailToWrite();
    FailToCreate(path);
  }
}

QStringList DroppedFiles(const QMimeData& data) {
  QStringList files;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  return files;
}

void FileBatch::Run(const QStringList& files) {
  const std::optional<bool> autosave = AskAutosave(files);
  if (!autosave) return;
  for (const QString& file : files) BeautifyFile(file, *autosave);
}

std::optional<bool> FileBatch::AskAutosave(const QStringList& files) {
  if (files.size() == 1) {
    const QString question = QStringLiteral("\rAutosave file as \"%1\" when done?!\r ")
                                 .arg(Shown(OutputPathOf(files.front())));
    return dialogs_.Confirm(&form_, kAutosaveCaption, question, AnswerSet::YesNo);
  }
  const QString question =
      QStringLiteral("\rBeautify and save all files as \"beautified (filename)\" when done?!\r ");
  if (!dialogs_.Confirm(&form_, kAutosaveCaption, question, AnswerSet::OkCancel)) return {};
  return true;
}

void FileBatch::BeautifyFile(const QString& path, bool autosave) {
  MemoEdit& memo = form_.Editor();
  form_.ShowStatus("Working: Loading from file");
  const DecodedText loaded = LoadTextFile(path);
  memo.SetText(loaded.text);
  form_.setWindowTitle(QStringLiteral("Quellin: ") + NamePart(path));

  LineList lines;
  lines.SetText(memo.ReadText().toStdString());
  memo.hide();
  std::exception_ptr run_error;
  try {
    BeautifyLines(form_, lines);
  } catch (...) {
    run_error = std::current_exception();
  }
  {
    const auto show_again = qScopeGuard([&memo] { memo.show(); });
    memo.SetText(QString::fromStdString(lines.Text()));
    memo.InsertFirstLine(form_.StampLine());
  }
  // A run that failed may have left its work half done: that is never saved.
  if (run_error) std::rethrow_exception(run_error);

  const QString output = OutputPathOf(path);
  if (autosave) {
    SaveFileAtomically(output,
                       EncodeFileText(memo.ReadText(), loaded.encoding, loaded.byte_order_mark));
  }
  form_.setWindowTitle(QStringLiteral("Quellin: ") + NamePart(output));
  memo.setFocus();
  form_.ShowStatus("");
}

}  // namespace quellin
