#pragma once
// The about box: the product, the program's version, a link to the web site
// and the credits scrolling through a faded strip, starting over a second
// after they have run out.

#include <QDialog>

class QLabel;
class QTimer;
class TScrollingText;

class TFormAbout : public QDialog {
  Q_OBJECT
public:
  explicit TFormAbout(QWidget *aOwner);
  ~TFormAbout() override;

  QLabel *LabelTitle = nullptr;
  QLabel *LabelVersion = nullptr;
  TScrollingText *ScrollingText = nullptr;
  // Starts the credits one second after the box shows or they ran out.
  QTimer *TimerScroll = nullptr;

protected:
  void showEvent(QShowEvent *aEvent) override;
  // Enter and Escape close the box.
  void keyPressEvent(QKeyEvent *aEvent) override;
};

// Nil unless the box is showing.
extern TFormAbout *FormAbout;

// The credits, one line an entry.
QStringList AboutCredits();

// Shows the about box modally: "About " + aCaption, and aTitle as its title.
void ShowAboutBox(QWidget *aOwner, const QString &aCaption, const QString &aTitle);
