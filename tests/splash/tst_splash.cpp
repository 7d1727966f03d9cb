// The start-up splash and the About window: how each one closes, what it shows, the home page.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>

#include "splash.h"
#include "tmysplash.h"

using namespace std::chrono_literals;
using quellin::Tmysplash;

namespace {

constexpr auto kShortInterval = 150ms;
constexpr auto kNeverInTest = 1h;
constexpr int kLeftOpen = 99;

QWidget* Control(QWidget* window, const char* name) {
  return window->findChild<QWidget*>(QLatin1String(name));
}

QTimer* Timer1(QWidget* window) {
  return window->findChild<QTimer*>(QStringLiteral("Timer1"));
}

// Waits for the modal window that show() opens, runs check on it and returns once show() does.
// check has to close the window; one it leaves open is closed here so the test cannot hang.
void WithModalWindow(const std::function<void()>& show,
                     const std::function<void(QDialog*)>& check) {
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!window) return;
    poll.stop();
    seen = true;
    QPointer<QDialog> guard(window);
    check(window);
    if (guard && guard->isVisible()) {
      QTest::qFail("the check left the window open", __FILE__, __LINE__);
      guard->done(kLeftOpen);
    }
  });
  poll.start(5);
  show();
  QVERIFY2(seen, "no modal window appeared");
}

void VerifyNothingTakesFocus(QWidget* window) {
  for (QWidget* child : window->findChildren<QWidget*>()) {
    const bool focusable =
        child->isVisibleTo(window) && child->isEnabled() && child->focusPolicy() != Qt::NoFocus;
    QVERIFY2(!focusable, qPrintable(child->objectName()));
  }
}

void ClickAt(QWidget* window, const QString& target) {
  if (target == QLatin1String("background")) {
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
  } else {
    QTest::mouseClick(Control(window, qPrintable(target)), Qt::LeftButton);
  }
}

}  // namespace

class SplashTest : public QObject {
  Q_OBJECT

 private slots:
  void windowHasItsControlsAndLook();
  void timerRunsFromCreation();
  void startupSplashShowsNoButtonAndNothingFocusable();
  void splashClosesOnItsTimer();
  void clickClosesAtOnce_data();
  void clickClosesAtOnce();
  void aboutWindowWaitsForTheUser();
  void aboutWindowFitsTheScreen();
  void framedWindowsFitTheScreen_data();
  void framedWindowsFitTheScreen();
  void aboutClosesOnOkAndEnter_data();
  void aboutClosesOnOkAndEnter();
  void aboutIgnoresEscape();
  void homepageOpensAddressAndKeepsWindowOpen_data();
  void homepageOpensAddressAndKeepsWindowOpen();
  void everyAboutBuildsAFreshWindow();
};

void SplashTest::windowHasItsControlsAndLook() {
  Tmysplash window;
  window.ConfigureAsAbout();
  window.open();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  QCOMPARE(window.objectName(), QStringLiteral("mysplash"));
  QCOMPARE(window.windowTitle(), QStringLiteral("About Quellin"));
  QCOMPARE(window.width(), 592);
  QCOMPARE(window.frameGeometry().height(), 275);
  QCOMPARE(window.frameGeometry().center(), window.screen()->availableGeometry().center());
  QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
  const Qt::WindowFlags flags = window.windowFlags();
  QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
  QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
  QVERIFY(flags.testFlag(Qt::WindowTitleHint));
  QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
  QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));

  auto* image = qobject_cast<QLabel*>(Control(&window, "Image1"));
  QVERIFY(image);
  QCOMPARE(image->pixmap().size(), QSize(200, 181));
  QCOMPARE(qobject_cast<QLabel*>(Control(&window, "Label1"))->text(), QStringLiteral("Quellin"));
  QCOMPARE(qobject_cast<QLabel*>(Control(&window, "Label2"))->text(),
           QStringLiteral("Version 1.0"));
  auto* notice = qobject_cast<QLabel*>(Control(&window, "Memo1"));
  QVERIFY(notice);
  QVERIFY(!notice->isEnabled());
  QVERIFY(notice->text().startsWith(QLatin1Char('\n')));
  QVERIFY(notice->text().size() > 1);

  auto* ok = qobject_cast<QPushButton*>(Control(&window, "BitBtn1"));
  QVERIFY(ok && ok->isVisible() && ok->isDefault());
  QCOMPARE(ok->text(), QStringLiteral("OK"));
  auto* homepage = qobject_cast<QPushButton*>(Control(&window, "BitBtn2"));
  QVERIFY(homepage && homepage->isVisible());
  QCOMPARE(homepage->text(), QStringLiteral("Homepage"));
  window.accept();
}

void SplashTest::timerRunsFromCreation() {
  Tmysplash window;
  QTimer* timer = Timer1(&window);
  QVERIFY(timer);
  QVERIFY(timer->isActive());
  QCOMPARE(timer->intervalAsDuration(), 1500ms);
}

void SplashTest::startupSplashShowsNoButtonAndNothingFocusable() {
  WithModalWindow([] { quellin::ShowStartupSplash(); },
                  [](QDialog* window) {
                    QVERIFY(Timer1(window)->isActive());
                    QCOMPARE(Timer1(window)->intervalAsDuration(), 1500ms);
                    QVERIFY(!Control(window, "BitBtn1")->isVisible());
                    QVERIFY(!Control(window, "BitBtn2")->isVisible());
                    VerifyNothingTakesFocus(window);
                    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));
                  });
}

void SplashTest::splashClosesOnItsTimer() {
  QElapsedTimer clock;
  clock.start();
  Tmysplash window;
  window.ConfigureAsSplash(kShortInterval);
  QSignalSpy finished(&window, &QDialog::finished);
  window.open();

  QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
  QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
  QVERIFY(clock.elapsed() >= kShortInterval.count());
}

void SplashTest::clickClosesAtOnce_data() {
  QTest::addColumn<bool>("about");
  QTest::addColumn<QString>("target");
  for (bool about : {false, true}) {
    for (const char* target : {"Image1", "Label1", "Label2", "Memo1", "background"}) {
      QTest::addRow("%s %s", about ? "about" : "splash", target) << about << QString(target);
    }
  }
}

void SplashTest::clickClosesAtOnce() {
  QFETCH(bool, about);
  QFETCH(QString, target);
  Tmysplash window;
  if (about) {
    window.ConfigureAsAbout();
  } else {
    window.ConfigureAsSplash(kNeverInTest);
  }
  QSignalSpy finished(&window, &QDialog::finished);
  window.open();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  ClickAt(&window, target);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
  QVERIFY(!window.isVisible());
}

void SplashTest::aboutWindowWaitsForTheUser() {
  WithModalWindow([] { quellin::ShowAboutWindow(nullptr, [](const QUrl&) {}); },
                  [](QDialog* window) {
                    QVERIFY(!Timer1(window)->isActive());
                    QVERIFY(Control(window, "BitBtn1")->isVisible());
                    QVERIFY(Control(window, "BitBtn2")->isVisible());
                    // The focus arrives with the window's activation, which takes its time.
                    QTRY_COMPARE(QApplication::focusWidget(), Control(window, "BitBtn1"));
                    window->accept();
                  });
}

// Also run on a screen smaller than the window: 533 x 533 at 1.5 times the usual font DPI.
void SplashTest::aboutWindowFitsTheScreen() {
  Tmysplash window;
  window.ConfigureAsAbout();
  window.open();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QRect available = window.screen()->availableGeometry();
  const QRect frame = window.frameGeometry();
  const int frame_width = frame.width() - window.width();
  QCOMPARE(frame.size(), QSize(592 + frame_width, 275).boundedTo(available.size()));
  QVERIFY(available.contains(frame));
  QVERIFY((frame.center() - available.center()).manhattanLength() <= 1);
  window.accept();
}

void SplashTest::framedWindowsFitTheScreen_data() {
  QTest::addColumn<bool>("about");
  QTest::newRow("About window") << true;
  QTest::newRow("splash") << false;
}

// Under a window manager the frame arrives after the window is shown; the window is fitted
// again then, with its frame.
void SplashTest::framedWindowsFitTheScreen() {
  QFETCH(bool, about);
  if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server with a window manager");
  Tmysplash window;
  if (about) {
    window.ConfigureAsAbout();
  } else {
    window.ConfigureAsSplash(kNeverInTest);
  }
  window.open();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QRect available = window.screen()->availableGeometry();
  QTRY_VERIFY(window.frameGeometry().size() != window.size());
  QTRY_VERIFY2(available.contains(window.frameGeometry()),
               qPrintable(QStringLiteral("frame %1,%2 %3x%4, window %5,%6 %7x%8")
                              .arg(window.frameGeometry().x())
                              .arg(window.frameGeometry().y())
                              .arg(window.frameGeometry().width())
                              .arg(window.frameGeometry().height())
                              .arg(window.geometry().x())
                              .arg(window.geometry().y())
                              .arg(window.width())
                              .arg(window.height())));
  QCOMPARE(window.width(),
           std::min(592, available.width() - (window.frameGeometry().width() - window.width())));
  window.accept();
}

void SplashTest::aboutClosesOnOkAndEnter_data() {
  QTest::addColumn<std::function<void(QWidget*)>>("press");
  QTest::newRow("OK clicked") << std::function<void(QWidget*)>(
      [](QWidget* window) { QTest::mouseClick(Control(window, "BitBtn1"), Qt::LeftButton); });
  QTest::newRow("Return") << std::function<void(QWidget*)>(
      [](QWidget* window) { QTest::keyClick(window->focusWidget(), Qt::Key_Return); });
  QTest::newRow("Enter") << std::function<void(QWidget*)>([](QWidget* window) {
    QTest::keyClick(window->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
  });
}

void SplashTest::aboutClosesOnOkAndEnter() {
  QFETCH(std::function<void(QWidget*)>, press);
  Tmysplash window;
  window.ConfigureAsAbout();
  QSignalSpy finished(&window, &QDialog::finished);
  window.open();
  QVERIFY(QTest::qWaitForWindowActive(&window));

  press(&window);
  QCOMPARE(finished.count(), 1);
  QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
}

void SplashTest::aboutIgnoresEscape() {
  Tmysplash window;
  window.ConfigureAsAbout();
  QSignalSpy finished(&window, &QDialog::finished);
  window.open();
  QVERIFY(QTest::qWaitForWindowActive(&window));

  QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
  QTest::keyClick(&window, Qt::Key_Escape);
  QCOMPARE(finished.count(), 0);
  QVERIFY(window.isVisible());
  window.accept();
}

void SplashTest::homepageOpensAddressAndKeepsWindowOpen_data() {
  QTest::addColumn<std::function<void(QWidget*)>>("press");
  QTest::newRow("clicked") << std::function<void(QWidget*)>(
      [](QWidget* window) { QTest::mouseClick(Control(window, "BitBtn2"), Qt::LeftButton); });
  QTest::newRow("Enter while it has the focus")
      << std::function<void(QWidget*)>([](QWidget* window) {
           Control(window, "BitBtn2")->setFocus();
           QTest::keyClick(Control(window, "BitBtn2"), Qt::Key_Return);
         });
}

void SplashTest::homepageOpensAddressAndKeepsWindowOpen() {
  QFETCH(std::function<void(QWidget*)>, press);
  QList<QUrl> opened;
  Tmysplash window(nullptr, [&opened](const QUrl& url) { opened.append(url); });
  window.ConfigureAsAbout();
  QSignalSpy finished(&window, &QDialog::finished);
  window.open();
  QVERIFY(QTest::qWaitForWindowActive(&window));

  press(&window);
  QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral(QUELLIN_HOMEPAGE))});
  QCOMPARE(finished.count(), 0);
  QVERIFY(window.isVisible());
  window.accept();
}

void SplashTest::everyAboutBuildsAFreshWindow() {
  QPointer<QDialog> first;
  QString notice;
  WithModalWindow([] { quellin::ShowAboutWindow(nullptr, [](const QUrl&) {}); },
                  [&](QDialog* window) {
                    first = window;
                    auto* memo = qobject_cast<QLabel*>(Control(window, "Memo1"));
                    notice = memo->text();
                    memo->setText(QStringLiteral("changed"));
                    window->setFixedHeight(100);
                    window->accept();
                  });
  QVERIFY2(!first, "the About window outlived its command");

  WithModalWindow([] { quellin::ShowAboutWindow(nullptr, [](const QUrl&) {}); },
                  [&](QDialog* window) {
                    QCOMPARE(qobject_cast<QLabel*>(Control(window, "Memo1"))->text(), notice);
                    QCOMPARE(window->frameGeometry().height(), 275);
                    window->accept();
                  });
}

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"
