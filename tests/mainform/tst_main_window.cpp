// The main window's commands, settings, status line, stamp and error box, driven by objectName.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "beautify.h"
#include "line_list.h"
#include "page_colouring.h"
#include "page_lexer.h"
#include "window_fixture.h"

namespace quellin::testing {
namespace {

struct FixedHost : BeautifyHost {
  BeautifySettings settings;
  BeautifySettings RunSettings() const override { return settings; }
  void ShowStatus(const std::string&) override {}
};

// What the editor must hold after "&Beautify" on text with these settings.
QString ExpectedResult(const QString& text, BeautifySettings settings = {}) {
  settings.encoding = Encoding::Utf8;
  FixedHost host;
  host.settings = settings;
  LineList lines;
  lines.SetText(text.toStdString());
  BeautifyLines(host, lines);
  return ExpectedStamp() + "\r\n" + QString::fromStdString(lines.Text());
}

// The editor's text after "&Beautify" on text, with the Settings items chosen in turn first.
QString BeautifiedWith(const QStringList& chosen, const QString& text) {
  Window window;
  for (const QString& item : chosen) window.Trigger(item.toLatin1());
  window.memo().SetText(text);
  window.Trigger("Beautify1");
  return window.memo().ReadText();
}

bool HasOnlyCrLfBreaks(const QString& text) {
  static const QRegularExpression lone_break("\r(?!\n)|(?<!\r)\n");
  return !text.contains(lone_break);
}

QClipboard& Clipboard() {
  return *QGuiApplication::clipboard();
}

// Records every status text with whether the editor was shown and the panel painted at once.
class RecordingForm : public TForm1 {
 public:
  explicit RecordingForm(std::unique_ptr<UserDialogs> dialogs) : TForm1(std::move(dialogs)) {
    findChild<StatusPanel*>("info")->installEventFilter(this);
  }
  void ShowStatus(const std::string& text) override {
    const int paints_before = paints_;
    TForm1::ShowStatus(text);
    steps << QStringLiteral("%1|%2|%3")
                 .arg(QString::fromStdString(text))
                 .arg(Editor().isVisible() ? "editor shown" : "editor hidden")
                 .arg(paints_ > paints_before ? "painted" : "not painted");
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return TForm1::eventFilter(watched, event);
  }
  QStringList steps;

 private:
  int paints_ = 0;
};

PageStyle StyleAt(const MemoEdit& memo, long at) {
  return static_cast<PageStyle>(memo.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at));
}

// The style of the first byte of the first occurrence of text.
PageStyle StyleAt(const MemoEdit& memo, const char* text) {
  return StyleAt(memo, long(memo.Utf8Text().find(text)));
}

const QString kScript = QStringLiteral("<%\r\nif a then\r\nb = 1\r\nend if\r\n%>\r\n");

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { Clipboard().clear(); }

  void startsWithCaptionControlsAndSettings() {
    Window window;
    QCOMPARE(window.form().objectName(), QString("Form1"));
    QCOMPARE(window.form().windowTitle(), QString("Quellin V1.0"));
    for (const char* name : {"Panel1", "info"}) QVERIFY(window.Find<QWidget>(name));
    QCOMPARE(window.Find<QPushButton>("BitBtn1")->text(), QString("Beautify Clipboard"));
    QCOMPARE(window.Find<QPushButton>("BitBtn3")->text(), QString("Beautify File(s)"));
    for (const char* name : {"BeautifyFiles1", "N1", "N2", "N3", "N4", "N5", "PasteandBeautify1",
                             "paste1", "Beautify1", "Copy1", "About1", "KeywordCase1"}) {
      QVERIFY(window.Find<QAction>(name));
    }
    const QStringList checked_at_start = {"doscript", "closeifs", "casekeep", "sp2"};
    for (const char* name : {"dohtml", "htmlblocks", "htmlkeep", "doscript", "keepblanks",
                             "keepblocks", "closeifs", "casekeep", "casepascal", "caseupper",
                             "caselower", "sp1", "sp2", "sp3", "tab1", "tab2"}) {
      QCOMPARE(window.Checked(name), checked_at_start.contains(name));
    }
    QVERIFY(window.memo().Capacity() >= 64 * 1024 * 1024);
  }

  // Also run on a screen too small for the window: 853 x 600 at 1.5 times the usual font DPI.
  void windowFitsTheScreen() {
    Window window;
    QVERIFY(window.Show());
    const QRect available = window.form().screen()->availableGeometry();
    const QRect frame = window.form().frameGeometry();
    QCOMPARE(frame.size(), QSize(637, 645).boundedTo(available.size()));
    QVERIFY(available.contains(frame));
    QVERIFY((frame.center() - available.center()).manhattanLength() <= 1);
    const QWidget* menu = window.form().menuBar();
    QVERIFY(available.contains(QRect(menu->mapToGlobal(QPoint()), menu->size())));
  }

  // Under a window manager the frame arrives after the window is shown; the window is placed
  // again then, so the framed window with its menu bar and both scroll bars is on the screen.
  void framedWindowFitsTheScreen() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server with a window manager");
    Window window;
    QVERIFY(window.Show());
    TForm1& form = window.form();
    const QRect available = form.screen()->availableGeometry();
    QTRY_VERIFY(form.frameGeometry().size() != form.size());
    QTRY_VERIFY2(available.contains(form.frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                                .arg(form.frameGeometry().x())
                                .arg(form.frameGeometry().y())
                                .arg(form.frameGeometry().width())
                                .arg(form.frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
    QCOMPARE(form.frameGeometry().size(), QSize(637, 645).boundedTo(available.size()));
    const MemoEdit& memo = window.memo();
    for (const QWidget* part : {static_cast<const QWidget*>(form.menuBar()),
                                static_cast<const QWidget*>(memo.horizontalScrollBar()),
                                static_cast<const QWidget*>(memo.verticalScrollBar())}) {
      QVERIFY(part->isVisible());
      QVERIFY(available.contains(QRect(part->mapToGlobal(QPoint()), part->size())));
    }
  }

  void editorIsACodeEditor() {
    Window window;
    MemoEdit& memo = window.memo();
    QCOMPARE(memo.wrapMode(), QsciScintilla::WrapNone);
    QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo.eolMode(), QsciScintilla::EolWindows);
    QVERIFY(memo.marginLineNumbers(0));
    auto* lexer = qobject_cast<PageLexer*>(memo.lexer());
    QVERIFY(lexer);
    for (int style = 0; style < kPageStyleCount; ++style) {
      const QFont font = lexer->font(style);
      QCOMPARE(font.pointSize(), 9);
      const QFontMetrics metrics(font);
      QCOMPARE(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('W'));
    }
    QVERIFY(lexer->font(int(PageStyle::VBScriptKeyword)).bold());
  }

  // Script between the delimiters is coloured as VBScript, the page around it as HTML; a
  // "<%" in a string followed by "<!" once made the editor's colouring abort the program.
  void editorColoursAspPages() {
    Window window;
    MemoEdit& memo = window.memo();
    memo.SetText("<p>\n<%\nIf a Then\nb = \"<%\"\nEnd If\n%>\n<!DOCTYPE html>\n");
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    QCOMPARE(StyleAt(memo, "p>"), PageStyle::Tag);
    QCOMPARE(StyleAt(memo, "If"), PageStyle::VBScriptKeyword);
    QCOMPARE(StyleAt(memo, "\"<%\""), PageStyle::VBScriptString);
    QCOMPARE(StyleAt(memo, "%>"), PageStyle::Delimiter);
    QCOMPARE(StyleAt(memo, "!DOCTYPE"), PageStyle::Tag);
  }

  // Text without "<%" is VBScript throughout; a "<%" typed into it makes it a page.
  void editorColoursVBScriptUntilAnOpeningIsTyped() {
    Window window;
    MemoEdit& memo = window.memo();
    memo.SetText("Dim a\n' note\n");
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    QCOMPARE(StyleAt(memo, "Dim"), PageStyle::VBScriptKeyword);
    QCOMPARE(StyleAt(memo, "' note"), PageStyle::VBScriptComment);
    memo.insertAt("<%", 2, 0);
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, memo.length(), -1);
    QCOMPARE(StyleAt(memo, "Dim"), PageStyle::Text);
    QCOMPARE(StyleAt(memo, "<%"), PageStyle::Delimiter);
  }

  // Each edit is coloured from its line on, from the state kept for the line before; the
  // result is what colouring the whole text gives.
  void editsAreColouredFromTheChangedLine_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("comment opened") << 1 << "<!--";
    QTest::newRow("script opened") << 2 << "<%";
    QTest::newRow("script closed") << 4 << "%>";
    QTest::newRow("quote in a tag") << 0 << "\"";
    QTest::newRow("line joined") << 3 << "\b";
  }

  void editsAreColouredFromTheChangedLine() {
    QFETCH(int, line);
    QFETCH(QString, inserted);
    Window window;
    MemoEdit& memo = window.memo();
    memo.SetText("<p class=x>\n<b>t</b>\n<script>x</script>\n<%\nIf a Then\n%>\n<i>u</i>\n");
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    if (inserted == "\b") {
      memo.setSelection(line - 1, memo.text(line - 1).size() - 2, line, 0);
      memo.removeSelectedText();
    } else {
      memo.insertAt(inserted, line, 1);
    }
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, memo.length(), -1);
    const std::string_view text = memo.Utf8Text();
    std::vector<PageStyle> whole(text.size());
    std::vector<LineState> next_lines;
    ColourText(text, ReadingOfContent(text), {}, whole.data(), next_lines);
    for (std::size_t at = 0; at < text.size(); ++at) {
      QCOMPARE(StyleAt(memo, long(at)), whole[at]);
    }
  }

  void lineNumberMarginGrowsWithTheText() {
    Window window;
    MemoEdit& memo = window.memo();
    memo.SetText("one line");
    const int narrow = memo.marginWidth(0);
    QVERIFY(narrow > 0);
    memo.SetText(QString("x\n").repeated(123456));
    QVERIFY(memo.marginWidth(0) > narrow);
  }

  void beautifyClipboard_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("from_menu");
    QTest::newRow("CR LF") << kScript << false;
    QTest::newRow("LF only") << QString(kScript).remove('\r') << false;
    QTest::newRow("CR only") << QString(kScript).remove('\n') << true;
    QTest::newRow("Unicode, no-break space")
        << QString("<p>\u00e4\u00a0\u20ac \U0001F600</p>\n") << false;
  }

  void beautifyClipboard() {
    QFETCH(QString, clipboard);
    QFETCH(bool, from_menu);
    Window window;
    Clipboard().setText(clipboard);
    if (from_menu) {
      window.Trigger("PasteandBeautify1");
    } else {
      window.Click("BitBtn1");
    }
    const QString editor = window.memo().ReadText();
    QCOMPARE(editor, ExpectedResult(clipboard));
    QVERIFY(HasOnlyCrLfBreaks(editor));
    QVERIFY(editor.endsWith("\r\n"));
    QCOMPARE(Clipboard().text(), editor);
    QCOMPARE(window.form().windowTitle(), QString("Quellin"));
    QVERIFY(!window.memo().hasSelectedText());
    int line = -1, index = -1;
    window.memo().getCursorPosition(&line, &index);
    QCOMPARE(line, 0);
    QCOMPARE(index, 0);
    QVERIFY(window.dialogs().errors.isEmpty());
  }

  void unicodeSurvivesTheRun() {
    Window window;
    Clipboard().setText(QString("<p>\u00e4\u00a0\u20ac\U0001F600\u00b3</p>"));
    window.Click("BitBtn1");
    QVERIFY(Clipboard().text().contains(QString("\u00e4\u00a0\u20ac\U0001F600\u00b3")));
  }

  void clipboardWithoutTextGivesTheStampAlone_data() {
    QTest::addColumn<bool>("image_only");
    QTest::newRow("empty clipboard") << false;
    QTest::newRow("clipboard without text") << true;
  }

  void clipboardWithoutTextGivesTheStampAlone() {
    QFETCH(bool, image_only);
    Window window;
    window.memo().SetText("earlier text");
    if (image_only) {
      auto* data = new QMimeData;
      data->setData("image/png", QByteArray("\x89PNG", 4));
      Clipboard().setMimeData(data);
    }
    window.Click("BitBtn1");
    QCOMPARE(window.memo().ReadText(), ExpectedStamp() + "\r\n");
    QCOMPARE(Clipboard().text(), ExpectedStamp() + "\r\n");
  }

  void pasteReplacesTheWholeText() {
    Window window;
    window.memo().SetText("first\nsecond\n");
    window.memo().setSelection(0, 3, 1, 3);
    Clipboard().setText("new\nlines");
    window.Trigger("paste1");
    QCOMPARE(window.memo().ReadText(), QString("new\r\nlines"));
    QCOMPARE(window.info().Caption(), QString());
  }

  void copyAllPutsTheCrLfText() {
    Window window;
    window.memo().SetText("a\nb\n");
    window.Trigger("Copy1");
    QCOMPARE(Clipboard().text(), QString("a\r\nb\r\n"));
    QCOMPARE(window.form().windowTitle(), QString("Quellin"));
  }

  void beautifyingTwiceAddsASecondStamp() {
    Window window;
    window.memo().SetText(kScript);
    window.Trigger("Beautify1");
    window.Trigger("Beautify1");
    const QStringList lines = window.memo().ReadText().split("\r\n");
    QCOMPARE(lines.at(0), ExpectedStamp());
    QCOMPARE(lines.at(1), ExpectedStamp());
    QVERIFY(!lines.at(2).startsWith("<!--"));
  }

  // The indent units and the keyword cases: always exactly one checked.
  void choiceItemsAreExclusive_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("checked");
    const QStringList units = {"sp1", "sp2", "sp3", "tab1", "tab2"};
    const QStringList cases = {"casekeep", "casepascal", "caseupper", "caselower"};
    QTest::newRow("units at start") << units << QStringList{} << "sp2";
    for (const QString& item : units)
      QTest::newRow(qPrintable(item)) << units << QStringList{item} << item;
    QTest::newRow("2 tabs, then 1 space") << units << QStringList{"tab2", "sp1"} << "sp1";
    QTest::newRow("1 space twice") << units << QStringList{"sp1", "sp1"} << "sp1";
    QTest::newRow("cases at start") << cases << QStringList{} << "casekeep";
    for (const QString& item : cases)
      QTest::newRow(qPrintable(item)) << cases << QStringList{item} << item;
    QTest::newRow("upper, then lower")
        << cases << QStringList{"caseupper", "caselower"} << "caselower";
    QTest::newRow("pascal twice") << cases << QStringList{"casepascal", "casepascal"}
                                  << "casepascal";
  }

  void choiceItemsAreExclusive() {
    QFETCH(QStringList, items);
    QFETCH(QStringList, chosen);
    QFETCH(QString, checked);
    Window window;
    for (const QString& item : chosen) window.Trigger(item.toLatin1());
    for (const QString& item : items) QCOMPARE(window.Checked(item.toLatin1()), checked == item);
  }

  void htmlItemsAreExclusive_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("checked");  // empty: none, the flat layout
    QTest::newRow("at start") << QStringList{} << "";
    for (const char* item : {"dohtml", "htmlblocks", "htmlkeep"}) {
      QTest::newRow(item) << QStringList{item} << item;
      QTest::newRow(QByteArray(item) + " twice") << QStringList{item, item} << "";
    }
    QTest::newRow("tags, then blocks") << QStringList{"dohtml", "htmlblocks"} << "htmlblocks";
    QTest::newRow("keep, then tags") << QStringList{"htmlkeep", "dohtml"} << "dohtml";
    QTest::newRow("blocks, keep, keep") << QStringList{"htmlblocks", "htmlkeep", "htmlkeep"} << "";
  }

  void htmlItemsAreExclusive() {
    QFETCH(QStringList, chosen);
    QFETCH(QString, checked);
    Window window;
    for (const QString& item : chosen) window.Trigger(item.toLatin1());
    for (const char* item : {"dohtml", "htmlblocks", "htmlkeep"}) {
      QCOMPARE(window.Checked(item), checked == item);
    }
  }

  void htmlItemsStandBelowHtmlIndention() {
    Window window;
    const QList<QAction*> items = window.Find<QMenu>("Settings1")->actions();
    const qsizetype tags = items.indexOf(window.Find<QAction>("dohtml"));
    QVERIFY(tags >= 0);
    QCOMPARE(items.value(tags + 1)->text(), QString("HTML Block Layout"));
    QCOMPARE(items.value(tags + 1)->objectName(), QString("htmlblocks"));
    QCOMPARE(items.value(tags + 2)->text(), QString("Keep HTML Indentation"));
    QCOMPARE(items.value(tags + 2)->objectName(), QString("htmlkeep"));
  }

  void togglesFlip() {
    Window window;
    window.Trigger("dohtml");
    QVERIFY(window.Checked("dohtml"));
    window.Trigger("dohtml");
    QVERIFY(!window.Checked("dohtml"));
    window.Trigger("doscript");
    QVERIFY(!window.Checked("doscript"));
    for (const char* item : {"keepblanks", "keepblocks", "closeifs"}) {
      const bool at_start = window.Checked(item);
      window.Trigger(item);
      QCOMPARE(window.Checked(item), !at_start);
      window.Trigger(item);
      QCOMPARE(window.Checked(item), at_start);
    }
  }

  void keepItemsStandInTheSettingsMenu() {
    Window window;
    const QList<QAction*> items = window.Find<QMenu>("Settings1")->actions();
    QStringList texts;
    for (const QAction* item : items) texts << item->text();
    const qsizetype first = texts.indexOf("Keep Blank Lines");
    QVERIFY(first > texts.indexOf("VBScript Indention"));
    QCOMPARE(texts.mid(first, 4), (QStringList{"Keep Blank Lines", "Keep One-Line Blocks",
                                               "Close One-Line Ifs", "Keyword Case"}));
    QStringList cases;
    for (const QAction* item : window.Find<QMenu>("KeywordCase1")->actions()) cases << item->text();
    QCOMPARE(cases, (QStringList{"Keep", "Pascal", "Upper", "Lower"}));
  }

  void settingsReachTheRun_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("inner_line");
    QTest::addColumn<QString>("html_line");
    QTest::addColumn<int>("layout");  // 0 flat, 1 tags, 2 blocks, 3 keep
    QTest::addColumn<bool>("doscript");
    QTest::addColumn<int>("unit");  // 0 sp1, 1 sp2, 2 sp3, 3 tab1, 4 tab2
    QTest::newRow("1 space") << QStringList{"sp1"} << " b = 1"
                             << "<tr>" << 0 << true << 0;
    QTest::newRow("2 spaces") << QStringList{} << "  b = 1"
                              << "<tr>" << 0 << true << 1;
    QTest::newRow("3 spaces") << QStringList{"sp3"} << "   b = 1"
                              << "<tr>" << 0 << true << 2;
    QTest::newRow("1 tab") << QStringList{"tab1"} << "\tb = 1"
                           << "<tr>" << 0 << true << 3;
    QTest::newRow("2 tabs") << QStringList{"tab2"} << "\t\tb = 1"
                            << "<tr>" << 0 << true << 4;
    QTest::newRow("HTML tags") << QStringList{"dohtml"} << "  b = 1"
                               << "  <tr>" << 1 << true << 1;
    QTest::newRow("HTML blocks") << QStringList{"htmlblocks"} << "  b = 1"
                                 << "    <tr>" << 2 << true << 1;
    QTest::newRow("HTML kept") << QStringList{"htmlkeep"} << "  b = 1"
                               << "     <tr>" << 3 << true << 1;
    QTest::newRow("blocks after tags") << QStringList{"dohtml", "htmlblocks"} << "  b = 1"
                                       << "    <tr>" << 2 << true << 1;
    QTest::newRow("VBScript off") << QStringList{"doscript"} << "b = 1"
                                  << "<tr>" << 0 << false << 1;
  }

  void settingsReachTheRun() {
    QFETCH(QStringList, chosen);
    QFETCH(QString, inner_line);
    QFETCH(QString, html_line);
    QFETCH(int, layout);
    QFETCH(bool, doscript);
    QFETCH(int, unit);
    const QString text =
        kScript + "<div>\n<table>\n     <tr>\n<td>x</td>\n</tr>\n</table>\n</div>\n";
    BeautifySettings settings;
    const IndentStyle styles[] = {{IndentUnit::Blank, 1},
                                  {IndentUnit::Blank, 2},
                                  {IndentUnit::Blank, 3},
                                  {IndentUnit::Tab, 1},
                                  {IndentUnit::Tab, 2}};
    settings.indent = styles[unit];
    settings.html = static_cast<HtmlLayout>(layout);
    settings.doscript = doscript;

    const QString editor = BeautifiedWith(chosen, text);
    QCOMPARE(editor, ExpectedResult(text, settings));
    QVERIFY(editor.split("\r\n").contains(inner_line));
    QVERIFY(editor.split("\r\n").contains(html_line));
  }

  void keepSettingsReachTheRun_data() {
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("lines");  // in the editor, one after the other
    QTest::addColumn<bool>("keep_blanks");
    QTest::addColumn<bool>("keep_blocks");
    QTest::addColumn<bool>("close_ifs");
    QTest::addColumn<int>("keyword_case");  // 0 keep, 1 pascal, 2 upper, 3 lower
    QTest::newRow("at start") << QStringList{}
                              << QStringList{"<%",         "If a Then", "  %>",
                                             "  <p>x</p>", "  <%",      "End If",
                                             "%>",         "<%",        "If b Then c end if"}
                              << false << false << true << 0;
    QTest::newRow("blank lines kept")
        << QStringList{"keepblanks"} << QStringList{"  <p>x</p>", "", "  <%"} << true << false
        << true << 0;
    QTest::newRow("one-line blocks kept")
        << QStringList{"keepblocks"} << QStringList{"<% If a Then %>", "  <p>x</p>", "<% End If %>"}
        << false << true << true << 0;
    QTest::newRow("one-line Ifs left open")
        << QStringList{"closeifs"} << QStringList{"If b Then c", "%>"} << false << false << false
        << 0;
    QTest::newRow("Pascal case") << QStringList{"casepascal"} << QStringList{"If b Then c End If"}
                                 << false << false << true << 1;
    QTest::newRow("upper case") << QStringList{"caseupper"} << QStringList{"IF a THEN", "  %>"}
                                << false << false << true << 2;
    QTest::newRow("lower case, left open")
        << QStringList{"caselower", "closeifs"} << QStringList{"if b then c", "%>"} << false
        << false << false << 3;
  }

  void keepSettingsReachTheRun() {
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, lines);
    QFETCH(bool, keep_blanks);
    QFETCH(bool, keep_blocks);
    QFETCH(bool, close_ifs);
    QFETCH(int, keyword_case);
    const QString text = "<% If a Then %>\n<p>x</p>\n\n<% End If %>\n<%\nIf b Then c\n%>\n";
    BeautifySettings settings;
    settings.blank_lines = keep_blanks ? BlankLines::Keep : BlankLines::Remove;
    settings.one_line_blocks = keep_blocks ? OneLineBlocks::Keep : OneLineBlocks::Split;
    settings.close_one_line_ifs = close_ifs;
    settings.keyword_case = static_cast<KeywordCase>(keyword_case);

    const QString editor = BeautifiedWith(chosen, text);
    QCOMPARE(editor, ExpectedResult(text, settings));
    QVERIFY2(editor.contains("\r\n" + lines.join("\r\n") + "\r\n"), qPrintable(editor));
  }

  void statusLineShowsTheStepsInOrder() {
    Window<RecordingForm> window;
    QVERIFY(window.Show());
    Clipboard().setText(kScript);
    window.Click("BitBtn1");
    const QStringList expected = {
        "Working: Getting data from clipboard|editor shown|painted",
        "|editor shown|painted",
        "Working: starting...|editor shown|painted",
        "Working: Step 1|editor hidden|painted",
        "Working: Step 2|editor hidden|painted",
        "Working: Step 3|editor hidden|painted",
        "Working: Step 6|editor hidden|painted",
        "|editor shown|painted",
    };
    QCOMPARE(window.form().steps, expected);
  }

  void overCapacityShowsTheErrorBox_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Beautify") << "Beautify1";
    QTest::newRow("Beautify Clipboard") << "BitBtn1";
  }

  void overCapacityShowsTheErrorBox() {
    QFETCH(QString, command);
    // Fits as it stands; every delimiter on a line of its own does not.
    const QString text = "<%a%><%b%><%c%>";
    Window window;
    QVERIFY(window.Show());
    window.memo().SetCapacity(text.size() + 5);
    Clipboard().setText(text);
    window.memo().SetText(command == "BitBtn1" ? "earlier" : text);
    bool editor_shown_with_error = false;
    window.dialogs().on_error = [&] { editor_shown_with_error = window.memo().isVisible(); };

    if (command == "BitBtn1") {
      window.Click("BitBtn1");
    } else {
      window.Trigger("Beautify1");
    }
    QCOMPARE(window.dialogs().errors, QStringList{"Text überschreitet Memo-Kapazität."});
    QVERIFY(editor_shown_with_error);
    QCOMPARE(window.memo().ReadText(), text);  // as it was pasted
    QCOMPARE(window.form().windowTitle(), QString("Quellin V1.0"));
    QCOMPARE(Clipboard().text(), text);
  }

  void pastingOverCapacityShowsTheErrorBox() {
    Window window;
    window.memo().SetCapacity(10);
    Clipboard().setText("12345\n7890");  // eleven characters with CR LF
    window.Trigger("paste1");
    QCOMPARE(window.dialogs().errors, QStringList{"Text überschreitet Memo-Kapazität."});
    QCOMPARE(window.memo().ReadText(), QString());
  }

  void stampFollowsTheLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("date_time");
    QTest::newRow("midnight") << "de_DE" << QTime(0, 0, 0) << "05.03.24";
    QTest::newRow("24-hour") << "de_DE" << QTime(9, 5, 3) << "05.03.24 09:05:03";
    QTest::newRow("12-hour afternoon") << "en_US" << QTime(15, 4, 5) << "3/5/24 3:04:05 PM";
    QTest::newRow("12-hour midnight") << "en_US" << QTime(0, 0, 0) << "3/5/24";
    QTest::newRow("12-hour after midnight") << "en_US" << QTime(0, 0, 1) << "3/5/24 12:00:01 AM";
    QTest::newRow("12-hour noon") << "en_US" << QTime(12, 0, 0) << "3/5/24 12:00:00 PM";
    QTest::newRow("marker first") << "ko_KR" << QTime(15, 4, 5)
                                  << QString("24. 3. 5. \uc624\ud6c4 3:04:05");
    QTest::newRow("dot separator") << "fi_FI" << QTime(9, 5, 3) << "5.3.2024 9.05.03";
  }

  void stampFollowsTheLocale() {
    QFETCH(QString, locale);
    QFETCH(QTime, time);
    QFETCH(QString, date_time);
    Window window;
    window.form().SetStampLocale(QLocale(locale));
    window.form().SetStampClock([&] { return QDateTime(kStampTime.date(), time); });
    window.Trigger("Beautify1");
    QCOMPARE(window.memo().ReadText(), ExpectedStamp(date_time) + "\r\n");
  }

  // Each Ctrl+Z takes back one command: Beautify Clipboard is a paste, then a beautification.
  void undoTakesBackOneCommandAtATime_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("after_each_undo");
    const QString before = "<%if a then\r\nb\r\nend if%>";
    QTest::newRow("Beautify") << "Beautify1" << QStringList{before};
    QTest::newRow("Paste") << "paste1" << QStringList{before};
    QTest::newRow("Beautify Clipboard") << "BitBtn1" << QStringList{"<%c\r\n%>", before};
  }

  void undoTakesBackOneCommandAtATime() {
    QFETCH(QString, command);
    QFETCH(QStringList, after_each_undo);
    Window window;
    QVERIFY(window.Show());
    window.memo().SetText("<%if a then\nb\nend if%>");
    Clipboard().setText("<%c\n%>");
    if (command == "BitBtn1") {
      window.Click("BitBtn1");
    } else {
      window.Trigger(command.toLatin1());
    }
    for (const QString& expected : after_each_undo) {
      QTest::keyClick(&window.memo(), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(window.memo().ReadText(), expected);
    }
  }

  // Text with a NUL is no plain text: the run would stop at the NUL and lose the rest.
  void clipboardWithNulIsRefused_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("error");
    QTest::newRow("Paste") << "paste1"
                           << "The clipboard holds no plain text: a NUL character at offset 6.";
    QTest::newRow("Beautify Clipboard")
        << "BitBtn1"
        << "The clipboard holds no plain text: a NUL character at offset 6.";
  }

  void clipboardWithNulIsRefused() {
    QFETCH(QString, command);
    QFETCH(QString, error);
    const QString with_nul = QString("<%a\u20ac\r\n") + QChar(u'\0') + "b%>";
    Window window;
    QVERIFY(window.Show());
    window.memo().SetText("earlier");
    Clipboard().setText(with_nul);
    if (command == "BitBtn1") {
      window.Click("BitBtn1");
    } else {
      window.Trigger(command.toLatin1());
    }
    QCOMPARE(window.dialogs().errors, QStringList{error});
    QCOMPARE(window.memo().ReadText(), QString("earlier"));
    QCOMPARE(Clipboard().text(), with_nul);
    QCOMPARE(window.form().windowTitle(), QString("Quellin V1.0"));
  }

  // A result far larger than its input is refused while it is produced, not once it is whole.
  void resultOverCapacityStopsTheRun() {
    const QString deep = "<%\n" + QString("If a Then\n").repeated(30000) + "%>\n";
    Window<RecordingForm> window;
    window.memo().SetCapacity(CrLfSize(deep) + 1000);
    window.memo().SetText(deep);
    window.Trigger("Beautify1");
    QCOMPARE(window.dialogs().errors, QStringList{"Text überschreitet Memo-Kapazität."});
    QVERIFY(!window.form().steps.join(' ').contains("Working: Step 6"));
    QCOMPARE(window.memo().ReadText(), QString(deep).replace("\n", "\r\n"));
    QVERIFY(window.memo().isVisible() == window.form().isVisible());
  }

  void exitClosesTheWindow() {
    Window window;
    QVERIFY(window.Show());
    window.Trigger("N1");
    QTRY_VERIFY(!window.form().isVisible());
  }

  void errorBoxEndsItsMessageWithAFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Stream-Write-Fehler"
                            << "Stream-Write-Fehler.";
    QTest::newRow("digit") << "offset 12"
                           << "offset 12.";
    QTest::newRow("full stop") << "done."
                               << "done.";
    QTest::newRow("sorts before") << "what?!"
                                  << "what?!";
    QTest::newRow("empty") << ""
                           << "";
  }

  void errorBoxEndsItsMessageWithAFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
  }
};

}  // namespace quellin::testing

QTEST_MAIN(quellin::testing::MainWindowTest)
#include "tst_main_window.moc"
