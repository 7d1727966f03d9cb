// "Beautify File(s)" on real files in a temporary folder, answered through the fake dialogs.
#include <unistd.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <clocale>

#include "beautify.h"
#include "document_format.h"
#include "file_batch.h"
#include "line_list.h"
#include "page_style.h"
#include "stamp_text.h"
#include "text_encoding.h"
#include "window_fixture.h"

namespace quellin::testing {
namespace {

const QByteArray kScript = "<%\nif a then\nb = 1\nend if\n%>\n<p>text</p>\n";
const QByteArray kUtf8Mark = "\xEF\xBB\xBF";
const QByteArray kUtf16LeMark = "\xFF\xFE";

// The UTF-16 little-endian bytes of text, without a mark.
QByteArray Utf16Le(const QString& text) {
  QByteArray bytes;
  for (const QChar unit : text) {
    bytes += static_cast<char>(unit.unicode() & 0xFF);
    bytes += static_cast<char>(unit.unicode() >> 8);
  }
  return bytes;
}

struct FixedHost : BeautifyHost {
  BeautifySettings RunSettings() const override {
    BeautifySettings settings;
    settings.encoding = Encoding::Utf8;
    return settings;
  }
  void ShowStatus(const std::string&) override {}
};

// The editor's text after the batch has beautified a file holding text.
QString ExpectedEditor(const QString& text) {
  FixedHost host;
  LineList lines;
  lines.SetText(text.toStdString());
  BeautifyLines(host, lines);
  return ExpectedStamp() + "\r\n" + QString::fromStdString(lines.Text());
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList FilesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QString OpenError(const QString& path) {
  return QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(path);
}

// A file's bytes read as the file batch reads them.
struct Decoded {
  QString text;
  Encoding encoding;
  bool byte_order_mark;
};
Decoded DecodeFile(const QByteArray& bytes) {
  const SourceDocument source =
      ReadSource(std::string_view(bytes.constData(), bytes.size()), DocumentFormat{});
  return {DecodeText(source.text, source.encoding), source.encoding, !source.bom.empty()};
}

QString CreateError(const QString& path) {
  return QStringLiteral("Datei %1 kann nicht erstellt werden.").arg(path);
}

}  // namespace

class FileBatchTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  QString Folder() const { return folder_->path(); }
  QString In(const QString& name) const { return folder_->filePath(name); }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
  }

  void oneFileAsksYesOrNo_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes saves") << true;
    QTest::newRow("No only shows") << false;
  }

  void oneFileAsksYesOrNo() {
    QFETCH(bool, yes);
    WriteFile(In("default.asp"), kScript);
    Window window;
    window.dialogs().files_to_choose = {In("default.asp")};
    window.dialogs().answer = yes;
    window.Click("BitBtn3");

    QCOMPARE(window.dialogs().questions.size(), 1);
    const FakeDialogs::Question& question = window.dialogs().questions.front();
    QCOMPARE(question.caption, QString("Autosave feature"));
    QCOMPARE(question.text,
             "\rAutosave file as \"" + In("beautified default.asp") + "\" when done?!\r ");
    QCOMPARE(question.answers, AnswerSet::YesNo);

    const QString result = ExpectedEditor(kScript);
    QCOMPARE(window.memo().ReadText(), result);
    QCOMPARE(window.form().windowTitle(), QString("Quellin: beautified default.asp"));
    QCOMPARE(window.info().Caption(), QString());
    QCOMPARE(ReadFile(In("default.asp")), kScript);
    const QStringList expected_files =
        yes ? QStringList{"beautified default.asp", "default.asp"} : QStringList{"default.asp"};
    QCOMPARE(FilesIn(Folder()), expected_files);
    if (yes) QCOMPARE(ReadFile(In("beautified default.asp")), result.toUtf8());
    QVERIFY(window.dialogs().errors.isEmpty());
  }

  void severalFilesAskOkOrCancel_data() {
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK saves all") << true;
    QTest::newRow("Cancel touches nothing") << false;
  }

  void severalFilesAskOkOrCancel() {
    QFETCH(bool, ok);
    const QStringList names = {"a.asp", "b.htm", "c.txt"};
    QStringList paths;
    for (const QString& name : names) {
      WriteFile(In(name), "<%x = \"" + name.toUtf8() + "\"%>");
      paths << In(name);
    }
    Window window;
    window.memo().SetText("earlier text");
    window.dialogs().files_to_choose = paths;
    window.dialogs().answer = ok;
    window.Trigger("BeautifyFiles1");

    QCOMPARE(window.dialogs().questions.size(), 1);
    QCOMPARE(window.dialogs().questions.front().text,
             QString("\rBeautify and save all files as \"beautified (filename)\" when done?!\r "));
    QCOMPARE(window.dialogs().questions.front().answers, AnswerSet::OkCancel);
    if (!ok) {
      QCOMPARE(window.memo().ReadText(), QString("earlier text"));
      QCOMPARE(window.form().windowTitle(), QString("Quellin V1.0"));
      QCOMPARE(FilesIn(Folder()), names);
      return;
    }
    for (const QString& name : names) {
      QCOMPARE(ReadFile(In("beautified " + name)),
               ExpectedEditor(QString::fromUtf8(ReadFile(In(name)))).toUtf8());
    }
    QCOMPARE(window.memo().ReadText(), ExpectedEditor("<%x = \"c.txt\"%>"));
    QCOMPARE(window.form().windowTitle(), QString("Quellin: beautified c.txt"));
  }

  void cancelledDialogChangesNothing() {
    Window window;
    window.memo().SetText("earlier text");
    window.Click("BitBtn3");
    QVERIFY(window.dialogs().questions.isEmpty());
    QCOMPARE(window.memo().ReadText(), QString("earlier text"));
    QCOMPARE(window.form().windowTitle(), QString("Quellin V1.0"));
  }

  void outputNames_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("earlier_output");
    QTest::newRow("new output") << "default.asp"
                                << "beautified default.asp" << QByteArray();
    QTest::newRow("existing output overwritten")
        << "default.asp"
        << "beautified default.asp" << QByteArray("old result\r\n");
    QTest::newRow("an output beautified again")
        << "beautified default.asp"
        << "beautified beautified default.asp" << QByteArray();
  }

  void outputNames() {
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QByteArray, earlier_output);
    WriteFile(In(input), kScript);
    if (!earlier_output.isEmpty()) WriteFile(In(output), earlier_output);
    Window window;
    window.dialogs().files_to_choose = {In(input)};
    window.Click("BitBtn3");
    QCOMPARE(ReadFile(In(output)), ExpectedEditor(kScript).toUtf8());
    QCOMPARE(ReadFile(In(input)), kScript);
    QCOMPARE(FilesIn(Folder()).size(), 2);  // no temporary file left behind
    QCOMPARE(window.form().windowTitle(), "Quellin: " + output);
  }

  void outputIsTheInputsTextBeautified_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    const QByteArray stamp = ExpectedStamp().toUtf8() + "\r\n";
    QTest::newRow("empty file") << QByteArray() << stamp;
    QTest::newRow("LF only") << kScript << ExpectedEditor(kScript).toUtf8();
    QByteArray cr_only = kScript;
    cr_only.replace('\n', '\r');
    QTest::newRow("CR only") << cr_only << ExpectedEditor(kScript).toUtf8();
    const QByteArray utf8 = "<p>\xC3\xA4\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80</p>\r\n";
    const QByteArray utf8_out = ExpectedEditor(QString::fromUtf8(utf8)).toUtf8();
    QTest::newRow("UTF-8") << utf8 << utf8_out;
    QTest::newRow("UTF-8 with BOM") << kUtf8Mark + utf8 << kUtf8Mark + utf8_out;
  }

  void outputIsTheInputsTextBeautified() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    WriteFile(In("page.asp"), input);
    Window window;
    window.dialogs().files_to_choose = {In("page.asp")};
    window.Click("BitBtn3");
    QCOMPARE(ReadFile(In("beautified page.asp")), output);
    QVERIFY(window.dialogs().errors.isEmpty());
  }

  // A .vbs file is VBScript throughout, in the editor as in the run, until other text is pasted.
  void vbsFileIsColouredAsVBScript() {
    WriteFile(In("tool.vbs"), "x = \"<p>\" <% If a Then b %>\n");
    Window window;
    window.dialogs().files_to_choose = {In("tool.vbs")};
    window.dialogs().answer = false;
    window.Click("BitBtn3");
    MemoEdit& memo = window.memo();
    QCOMPARE(memo.Kind(), DocumentKind::VBScript);
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const auto style_at = [&](const char* text) {
      const long at = long(memo.Utf8Text().find(text));
      return static_cast<PageStyle>(memo.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at));
    };
    QCOMPARE(style_at("<%"), PageStyle::VBScriptDefault);
    QCOMPARE(style_at("If"), PageStyle::VBScriptKeyword);
    window.Trigger("paste1");
    QCOMPARE(memo.Kind(), DocumentKind::Auto);
  }

  void windows1252FileComesBackByteForByte() {
    QByteArray high_bytes;
    for (int byte = 0x80; byte <= 0xFF; ++byte) high_bytes += static_cast<char>(byte);
    high_bytes.replace('\xA0', 'x');  // a no-break space is white space to the run
    const QByteArray input = "<%\nif a then\ns = \"" + high_bytes + "\"\nend if\n%>\n";
    WriteFile(In("page.asp"), input);
    Window window;
    window.dialogs().files_to_choose = {In("page.asp")};
    window.Click("BitBtn3");

    const QByteArray output = ReadFile(In("beautified page.asp"));
    QVERIFY(output.startsWith(ExpectedStamp().toLatin1() + "\r\n"));
    QVERIFY(output.contains("  s = \"" + high_bytes + "\"\r\n"));
    QVERIFY(window.memo().ReadText().contains(QString("\u20ac\u0081\u201a")));
  }

  void savedFileIsTheCommandLineToolsOutput_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("items");  // Settings items triggered first
    QTest::addColumn<QStringList>("flags");  // the tool's options for the same
    QByteArray high;
    for (int byte = 0x80; byte <= 0x9F; ++byte) high += static_cast<char>(byte);
    QTest::newRow("UTF-8") << QByteArray(
                                  "<%\nIf a Then\ns = \"\xC3\xA4\xE2\x82\xAC\"\nEnd If\n%>\n")
                           << QStringList{} << QStringList{};
    QTest::newRow("UTF-8 with BOM") << kUtf8Mark + "<%\nIf a Then\ns = \"\xC3\xA4\"\nEnd If\n%>\n"
                                    << QStringList{} << QStringList{};
    // In Windows-1252, 0xF3 is a letter: "d\xF3Next" is one word, not a loop's end.
    QTest::newRow("Windows-1252") << "<%\nFor i = 1 To 2\nd\xF3Next\nx\ns = \"" + high +
                                         "\"\nNext\n%>\n"
                                  << QStringList{} << QStringList{};
    const QByteArray page = "<% If a Then %>\n<p>x</p>\n\n<% End If %>\n<%\nif b then c\n%>\n";
    QTest::newRow("blank lines kept")
        << page << QStringList{"keepblanks"} << QStringList{"--blank-lines", "keep"};
    QTest::newRow("one-line blocks kept")
        << page << QStringList{"keepblocks"} << QStringList{"--one-line-blocks", "keep"};
    QTest::newRow("one-line Ifs left open")
        << page << QStringList{"closeifs"} << QStringList{"--no-end-if"};
    QTest::newRow("keywords in upper case")
        << page << QStringList{"caseupper"} << QStringList{"--keyword-case", "upper"};
    QTest::newRow("all four") << page
                              << QStringList{"keepblanks", "keepblocks", "closeifs", "casepascal"}
                              << QStringList{"--blank-lines", "keep",        "--one-line-blocks",
                                             "keep",          "--no-end-if", "--keyword-case",
                                             "pascal"};
  }

  void savedFileIsTheCommandLineToolsOutput() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, items);
    QFETCH(QStringList, flags);
    WriteFile(In("page.asp"), input);
    Window window;
    for (const QString& item : items) window.Trigger(item.toLatin1());
    window.dialogs().files_to_choose = {In("page.asp")};
    window.Click("BitBtn3");
    QByteArray saved = ReadFile(In("beautified page.asp"));
    // The stamp line (after any byte-order mark) is the one thing allowed to differ.
    const qsizetype stamp_start = saved.startsWith(kUtf8Mark) ? kUtf8Mark.size() : 0;
    QVERIFY(saved.mid(stamp_start).startsWith(ExpectedStamp().toUtf8() + "\r\n"));
    saved.remove(stamp_start, saved.indexOf("\r\n", stamp_start) + 2 - stamp_start);

    QProcess cli;
    // The window saves beside the input in CR LF, as the tool's --save does.
    cli.start(QUELLIN_CLI_BINARY, QStringList{"--no-stamp", "--no-config", "--eol", "crlf"} +
                                      flags + QStringList{In("page.asp")});
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 0);
    QCOMPARE(saved, cli.readAllStandardOutput());
  }

  void utf16FileComesBackInUtf16WithItsMark() {
    const QString text = QString::fromUtf8(
        "<%\nif a then\ns = \"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\"\nend if\n%>\n");
    WriteFile(In("page.asp"), kUtf16LeMark + Utf16Le(text));
    Window window;
    window.dialogs().files_to_choose = {In("page.asp")};
    window.Click("BitBtn3");
    QVERIFY(window.dialogs().errors.isEmpty());
    QCOMPARE(window.memo().ReadText(), ExpectedEditor(text));
    QCOMPARE(ReadFile(In("beautified page.asp")), kUtf16LeMark + Utf16Le(ExpectedEditor(text)));
  }

  // An earlier "beautified NAME" that is a symbolic link gives way to the new file; what it
  // points to, existing or not, is left as it was.
  void outputLinkIsReplacedNotWrittenThrough_data() {
    QTest::addColumn<bool>("target_exists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("dangling link") << false;
  }

  void outputLinkIsReplacedNotWrittenThrough() {
    QFETCH(bool, target_exists);
    QVERIFY(QDir(Folder()).mkdir("elsewhere"));
    const QString target = In("elsewhere/target.asp");
    if (target_exists) WriteFile(target, "the link's target\r\n");
    WriteFile(In("default.asp"), kScript);
    QVERIFY(QFile::link(target, In("beautified default.asp")));
    Window window;
    window.dialogs().files_to_choose = {In("default.asp")};
    window.Click("BitBtn3");

    QVERIFY(window.dialogs().errors.isEmpty());
    QVERIFY(!QFileInfo(In("beautified default.asp")).isSymLink());
    QCOMPARE(ReadFile(In("beautified default.asp")), ExpectedEditor(kScript).toUtf8());
    QCOMPARE(QFile::exists(target), target_exists);
    if (target_exists) QCOMPARE(ReadFile(target), QByteArray("the link's target\r\n"));
    // No hidden temporary file is left beside it.
    QCOMPARE(QDir(Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{"beautified default.asp", "default.asp"}));
  }

  void stampWithoutALocaleIsTheCommandLineTools() {
    // The tool and the window write the date and time from the C library's locale.
    const char* earlier = std::setlocale(LC_TIME, nullptr);
    const std::string restore = earlier ? earlier : "C";
    std::setlocale(LC_TIME, "C");
    const QString stamp = StampLine(std::nullopt, QDateTime(QDate(2024, 3, 5), QTime(15, 4, 5)));
    std::setlocale(LC_TIME, restore.c_str());
    QCOMPARE(stamp, ExpectedStamp("03/05/24 15:04:05"));
  }

  void everyWindows1252ByteSurvivesDecoding() {
    QByteArray bytes;
    for (int byte = 1; byte <= 0xFF; ++byte) bytes += static_cast<char>(byte);
    const Decoded decoded = DecodeFile(bytes);
    QCOMPARE(decoded.encoding, Encoding::Windows1252);
    QCOMPARE(EncodeFileText(decoded.text, decoded.encoding, false), bytes);
    QCOMPARE(decoded.text.at(0x80 - 1), QChar(0x20AC));
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
      QCOMPARE(decoded.text.at(undefined - 1), QChar(undefined));
    }
    QCOMPARE(EncodeFileText(QString("\u4e00"), Encoding::Windows1252, false), QByteArray("?"));
  }

  void invalidUtf8IsReadAsWindows1252_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("overlong") << QByteArray("a\xC0\x80");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("cut short") << QByteArray("\xE2\x82");
    QTest::newRow("BOM, then Latin-1") << kUtf8Mark + "\xE4";
  }

  void invalidUtf8IsReadAsWindows1252() {
    QFETCH(QByteArray, bytes);
    const Decoded decoded = DecodeFile(bytes);
    QCOMPARE(decoded.encoding, Encoding::Windows1252);
    QCOMPARE(EncodeFileText(decoded.text, decoded.encoding, decoded.byte_order_mark), bytes);
  }

  void nulFileIsRefused() {
    WriteFile(In("binary.asp"), QByteArray("<%a%>\0rest", 10));
    Window window;
    window.memo().SetText("earlier text");
    window.dialogs().files_to_choose = {In("binary.asp")};
    window.Click("BitBtn3");
    QCOMPARE(window.dialogs().errors,
             QStringList{In("binary.asp") + " is not a text file: NUL byte at offset 5."});
    QCOMPARE(FilesIn(Folder()), QStringList{"binary.asp"});
    QCOMPARE(window.memo().ReadText(), QString("earlier text"));
  }

  void unreadableFileEndsTheBatch_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("missing file") << false;
    QTest::newRow("a folder") << true;
  }

  void unreadableFileEndsTheBatch() {
    QFETCH(bool, folder);
    WriteFile(In("1.asp"), "<%one%>");
    if (folder) QVERIFY(QDir(Folder()).mkdir("2.asp"));
    WriteFile(In("3.asp"), "<%three%>");
    Window window;
    window.dialogs().files_to_choose = {In("1.asp"), In("2.asp"), In("3.asp")};
    window.Click("BitBtn3");
    QCOMPARE(window.dialogs().errors, QStringList{OpenError(In("2.asp"))});
    QCOMPARE(ReadFile(In("beautified 1.asp")), ExpectedEditor("<%one%>").toUtf8());
    QVERIFY(!QFile::exists(In("beautified 2.asp")));
    QVERIFY(!QFile::exists(In("beautified 3.asp")));
    QCOMPARE(window.memo().ReadText(), ExpectedEditor("<%one%>"));
    QCOMPARE(window.form().windowTitle(), QString("Quellin: beautified 1.asp"));
    QVERIFY(window.memo().isVisibleTo(&window.form()));
  }

  void outputThatCannotBeCreatedEndsTheBatch() {
    WriteFile(In("default.asp"), kScript);
    QVERIFY(QDir(Folder()).mkdir("beautified default.asp"));
    Window window;
    window.dialogs().files_to_choose = {In("default.asp")};
    window.Click("BitBtn3");
    QCOMPARE(window.dialogs().errors, QStringList{CreateError(In("beautified default.asp"))});
    QCOMPARE(window.memo().ReadText(), ExpectedEditor(kScript));
    QCOMPARE(window.form().windowTitle(), QString("Quellin: default.asp"));
    QCOMPARE(FilesIn(Folder()), (QStringList{"beautified default.asp", "default.asp"}));
  }

  void unwritableFolderKeepsTheEarlierOutput() {
    WriteFile(In("default.asp"), kScript);
    WriteFile(In("beautified default.asp"), "earlier result\r\n");
    QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner);
    const auto restore = qScopeGuard([this] {
      QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (access(Folder().toLocal8Bit(), W_OK) == 0) {
      QSKIP("this user writes into read-only folders (root)");
    }
    Window window;
    window.dialogs().files_to_choose = {In("default.asp")};
    window.Click("BitBtn3");
    QCOMPARE(window.dialogs().errors, QStringList{CreateError(In("beautified default.asp"))});
    QCOMPARE(ReadFile(In("beautified default.asp")), QByteArray("earlier result\r\n"));
    QCOMPARE(window.memo().ReadText(), ExpectedEditor(kScript));
  }

  void droppedFilesGoThroughTheBatch() {
    WriteFile(In("dropped.asp"), kScript);
    Window window;
    QVERIFY(window.Show());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(In("dropped.asp"))});
    data.setText(In("dropped.asp"));
    QWidget* target = window.memo().viewport();
    const QPoint where = target->rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);

    QTRY_VERIFY(QFile::exists(In("beautified dropped.asp")));
    QCOMPARE(window.dialogs().questions.size(), 1);
    QCOMPARE(window.memo().ReadText(), ExpectedEditor(kScript));
  }
};

}  // namespace quellin::testing

QTEST_MAIN(quellin::testing::FileBatchTest)
#include "tst_file_batch.moc"
