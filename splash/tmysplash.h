// The window behind both the start-up splash and the About window.
#pragma once

#include <QDialog>
#include <chrono>

#include "splash.h"

class QLabel;
class QPushButton;
class QTimer;

namespace quellin {

// One window, two uses. As the splash it hides its buttons and closes on the first tick of its
// timer; as the About window its timer is off and it waits for OK. Either way a click on the
// picture, a label, the notice or the background closes it with the result Accepted.
class Tmysplash : public QDialog {
  Q_OBJECT

 public:
  explicit Tmysplash(QWidget* parent = nullptr, UrlOpener open_url = OpenInBrowser);

  // Counts interval from now and hides both buttons.
  void ConfigureAsSplash(std::chrono::milliseconds interval);
  // Stops the timer, so only the user closes the window.
  void ConfigureAsAbout();

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetUpWindow();
  void CreatePicture();
  void CreateLabels();
  void CreateNoticeArea();
  void CreateButtons();
  void CreateTimer();
  void FormCreate();
  // Client width 592 and outer height 275, centred; smaller where the screen is.
  void FitToScreen();

  void Timer1Timer();
  void Memo1Click();
  void BitBtn2Click();

  UrlOpener open_url_;
  QLabel* label2_ = nullptr;
  QLabel* memo1_ = nullptr;
  QPushButton* bitbtn1_ = nullptr;
  QPushButton* bitbtn2_ = nullptr;
  QTimer* timer1_ = nullptr;
};

}  // namespace quellin
