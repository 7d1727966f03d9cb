// "Beautify File(s)": each picked file loaded, beautified, stamped and, when the user
// agrees, saved beside it as "beautified NAME".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "document_format.h"

class QMimeData;

namespace quellin {

class TForm1;
class UserDialogs;

class FileBatch {
 public:
  FileBatch(TForm1& form, UserDialogs& dialogs) : form_(form), dialogs_(dialogs) {}

  // Asks whether to save, then beautifies the files in turn. An error ends the batch
  // where it arises: the files before it are done, the ones after it untouched.
  void Run(const QStringList& files);

 private:
  // Whether to save the results; nothing when the user called the batch off.
  std::optional<bool> AskAutosave(const QStringList& files);
  void BeautifyFile(const QString& path, bool autosave);
  // Bytes and stamp as the document layer lays them out for the window.
  DocumentFormat Format() const;

  TForm1& form_;
  UserDialogs& dialogs_;
};

// The input's folder, then "beautified ", then its name.
QString OutputPathOf(const QString& input);

// The file's bytes; throws CommandError when it cannot be read.
QByteArray ReadFileBytes(const QString& path);

// Replaces path by bytes all at once: the bytes go to a temporary file in the same
// folder, which then takes path's place. On an error the earlier file stays as it was. A
// symbolic link at path is replaced itself; what it points to is never written.
void SaveFileAtomically(const QString& path, const QByteArray& bytes);

// The local files among the URLs of a drag from a file manager.
QStringList DroppedFiles(const QMimeData& data);

}  // namespace quellin
