// The panel info: holds the editor and, while the editor is hidden, shows the status line.
#pragma once

#include <QFrame>
#include <QString>

namespace quellin {

class StatusPanel : public QFrame {
  Q_OBJECT
 public:
  explicit StatusPanel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  // Sets the caption and paints it now, without waiting for the event loop:
  // a beautify run keeps the loop busy while it reports its steps.
  void ShowCaption(const QString& caption);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_ = QStringLiteral("info");
};

}  // namespace quellin
