#include "tmysplash.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include "window_placement.h"

// The picture sits in this static library's resources, which the linker keeps only when the
// program asks for them by name; the macro cannot be used inside a namespace.
static void LoadPictureResource() {
  Q_INIT_RESOURCE(splash_art);
}

namespace quellin {
namespace {

constexpr int kClientWidth = 592;
constexpr int kOuterHeight = 275;  // caption bar and frame included
constexpr int kTitlePixelSize = 27;
constexpr char kVersionCaption[] = "Version 1.0";

QString NoticeText() {
  return QStringLiteral(
      "\n"
      "Quellin evens out Classic ASP pages and VBScript.\n"
      "Written and published by the Quellin makers.\n"
      "Free to use and to pass on, without any warranty.\n"
      "News and updates are on the home page.");
}

QLabel* AddLabel(QWidget* parent, const char* name, const QRect& geometry) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(geometry);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  return label;
}

QPushButton* AddButton(QWidget* parent, const char* name, const QString& text,
                       const QRect& geometry) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(geometry);
  return button;
}

}  // namespace

void OpenInBrowser(const QUrl& url) {
  QDesktopServices::openUrl(url);
}

Tmysplash::Tmysplash(QWidget* parent, UrlOpener open_url)
    : QDialog(parent), open_url_(std::move(open_url)) {
  SetUpWindow();
  CreatePicture();
  CreateLabels();
  CreateNoticeArea();
  CreateButtons();
  CreateTimer();
  FormCreate();
}

void Tmysplash::ConfigureAsSplash(std::chrono::milliseconds interval) {
  label2_->setText(QLatin1String(kVersionCaption));
  timer1_->stop();
  timer1_->start(interval);
  bitbtn1_->hide();
  bitbtn2_->hide();
}

void Tmysplash::ConfigureAsAbout() {
  timer1_->stop();
  label2_->setText(QLatin1String(kVersionCaption));
}

void Tmysplash::SetUpWindow() {
  setObjectName(QStringLiteral("mysplash"));
  setWindowTitle(QStringLiteral("About Quellin"));
  // A tool window: small caption bar, no system menu, no close box.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setAutoFillBackground(true);
}

void Tmysplash::CreatePicture() {
  LoadPictureResource();
  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image1"));
  image->setGeometry(380, 28, 201, 189);
  image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  image->setPixmap(QPixmap(QStringLiteral(":/splash/cheering_figure.png")));
}

void Tmysplash::CreateLabels() {
  QLabel* title = AddLabel(this, "Label1", QRect(13, 44, 350, 32));
  title->setText(QStringLiteral("Quellin"));
  QFont title_font(QStringLiteral("Arial"));
  title_font.setBold(true);
  title_font.setPixelSize(kTitlePixelSize);
  title->setFont(title_font);

  label2_ = AddLabel(this, "Label2", QRect(13, 80, 350, 13));
  label2_->setText(QLatin1String(kVersionCaption));
}

void Tmysplash::CreateNoticeArea() {
  // Disabled, so the notice shows greyed, never takes the focus and lets clicks through to the
  // window.
  memo1_ = AddLabel(this, "Memo1", QRect(13, 100, 350, 85));
  memo1_->setWordWrap(true);
  memo1_->setEnabled(false);
  // The style's own disabled grey is too faint to read on white.
  QPalette grey = memo1_->palette();
  grey.setColor(QPalette::Disabled, QPalette::WindowText, Qt::darkGray);
  memo1_->setPalette(grey);
}

void Tmysplash::CreateButtons() {
  // OK comes first so that it holds the focus when the window opens and Enter presses it.
  bitbtn1_ = AddButton(this, "BitBtn1", QStringLiteral("OK"), QRect(444, 204, 130, 25));
  bitbtn1_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  bitbtn1_->setDefault(true);
  connect(bitbtn1_, &QPushButton::clicked, this, &QDialog::accept);

  bitbtn2_ = AddButton(this, "BitBtn2", QStringLiteral("Homepage"), QRect(300, 204, 130, 25));
  connect(bitbtn2_, &QPushButton::clicked, this, &Tmysplash::BitBtn2Click);
}

void Tmysplash::CreateTimer() {
  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setTimerType(Qt::PreciseTimer);  // a coarse timer may close the splash early
  connect(timer1_, &QTimer::timeout, this, &Tmysplash::Timer1Timer);
  timer1_->start(kSplashInterval);
}

void Tmysplash::FormCreate() {
  FitToScreen();
  memo1_->setText(NoticeText());
}

// The frame is known only once the window system has made the window, so the window is fitted
// again when it is shown, and once more when the window manager has framed it.
void Tmysplash::FitToScreen() {
  const int frame_width = frameGeometry().width() - width();
  const QRect frame =
      PlacedFrame(QSize(kClientWidth + frame_width, kOuterHeight), screen()->availableGeometry());
  setFixedSize(ClientSizeFor(*this, frame.size()));
  move(frame.topLeft());
}

void Tmysplash::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitToScreen();
  PlaceAgainWhenFramed(*this, [this] { FitToScreen(); });
}

void Tmysplash::mousePressEvent(QMouseEvent* event) {
  event->accept();
}

// Clicks on the labels, the picture and the disabled notice are not taken by those controls and
// arrive here as well.
void Tmysplash::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    Memo1Click();
  }
}

// Without a cancel button Esc does nothing; everything else keeps the dialog's handling (Enter
// presses the default button).
void Tmysplash::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void Tmysplash::Timer1Timer() {
  accept();
}

void Tmysplash::Memo1Click() {
  accept();
}

void Tmysplash::BitBtn2Click() {
  open_url_(QUrl(QStringLiteral(QUELLIN_HOMEPAGE)));
}

}  // namespace quellin
