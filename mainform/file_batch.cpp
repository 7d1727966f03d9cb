#include "file_batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>

#include "command_error.h"
#include "document_kind.h"
#include "memo_edit.h"
#include "output_name.h"
#include "text_encoding.h"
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

// The permission bits a newly created file gets from the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A symbolic link at path gives way to a new file with the bytes, its target left alone, as
// the command-line tool's --save does: QSaveFile would write through the link. The bytes go to
// a hidden file in the same folder first, which rename(2) puts in the link's place at once.
void ReplaceLink(const QString& path, const QByteArray& bytes) {
  QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.quellin-XXXXXX"));
  if (!file.open() || ::fchmod(file.handle(), NewFileMode()) != 0) FailToCreate(path);
  if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
    FailToWrite();
  }
  if (::rename(QFile::encodeName(file.fileName()).constData(),
               QFile::encodeName(path).constData()) != 0) {
    FailToCreate(path);
  }
  file.setAutoRemove(false);
}

}  // namespace

QString OutputPathOf(const QString& input) {
  return QFile::decodeName(quellin::OutputPathOf(QFile::encodeName(input).toStdString()).c_str());
}

QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) FailToOpen(path);
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) FailToOpen(path);
  return bytes;
}

void SaveFileAtomically(const QString& path, const QByteArray& bytes) {
  if (QFileInfo(path).isSymLink()) {
    ReplaceLink(path, bytes);
    return;
  }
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

DocumentFormat FileBatch::Format() const {
  DocumentFormat format;
  format.stamp = [this](Encoding encoding) {
    return EncodeFileText(form_.StampLine(), encoding, false).toStdString();
  };
  return format;
}

void FileBatch::BeautifyFile(const QString& path, bool autosave) {
  MemoEdit& memo = form_.Editor();
  form_.ShowStatus("Working: Loading from file");
  const QByteArray bytes = ReadFileBytes(path);
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const DocumentFormat format = Format();
  SourceDocument source;
  try {
    source = ReadSource(view, format);
  } catch (const NotTextError& error) {
    throw CommandError(Shown(path) + " " + QString::fromUtf8(error.what()));
  }
  // The run works on the file's own bytes in the file's own encoding, as the command-line
  // tool does; the editor only shows the result, read by the same kind.
  BeautifySettings settings = form_.RunSettings();
  settings.kind = DocumentKindOfName(QFile::encodeName(path).toStdString());
  memo.SetDocumentKind(settings.kind);
  memo.SetText(DecodeText(source.text, source.encoding));
  form_.setWindowTitle(QStringLiteral("Quellin: ") + NamePart(path));

  memo.hide();
  std::string result;
  {
    const auto show_again = qScopeGuard([&memo] { memo.show(); });
    result = FormatDocument(view, settings, format,
                            [this](const std::string& status) { form_.ShowStatus(status); });
    memo.SetText(DecodeText(ResultText(source, result), source.encoding));
  }

  const QString output = OutputPathOf(path);
  if (autosave) SaveFileAtomically(output, QByteArray::fromStdString(result));
  form_.setWindowTitle(QStringLiteral("Quellin: ") + NamePart(output));
  memo.setFocus();
  form_.ShowStatus("");
}

}  // namespace quellin
