/*
 * Builds the about box and keeps its credits running. Showing the box starts a single-shot timer,
 * its timeout starts the scrolling text, and the text's completion callback starts the timer
 * again, so the credits go round until the box is gone. ShowAboutBox makes the box on the stack,
 * replaces its title and runs it modally. The global FormAbout points to the box from its
 * constructor to its destructor.
 */
#include "designer/FrmAbout.h"

#include "core/Globals.h"
#include "core/KelnoUtils.h"
#include "core/TwFileVersion.h"
#include "designer/ScrollingText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

TFormAbout *FormAbout = nullptr;

namespace {

QLabel *LinkLabel(const QString &aText, QWidget *aParent)
{
  // The label does not open links itself; the handler ignores the address it is given and calls
  // OpenKelnoWebSite, so both labels of the box lead to the same page.
  auto *lLabel = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(kKelnoWebPage), aText), aParent);
  lLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  QObject::connect(lLabel, &QLabel::linkActivated, [] { OpenKelnoWebSite(); });
  return lLabel;
}

} // namespace

QStringList AboutCredits()
{
  // Empty strings are blank lines that set the groups apart in the scrolling strip.
  return {
      QStringLiteral("Kelno Image Zed Ired Ozizize"),
      QStringLiteral("&"),
      QStringLiteral("Kelno Image Explorer"),
      QStringLiteral("designed and made by Tarnwick"),
      QString(),
      QString(),
      QStringLiteral("-  Acknowledgements  -"),
      QString(),
      QStringLiteral("Qt application framework"),
      QStringLiteral("by The Qt Company and contributors"),
      QString(),
      QStringLiteral("jQuery"),
      QStringLiteral("by the OpenJS Foundation"),
      QStringLiteral("and jQuery contributors"),
      QString(),
      QStringLiteral("Slimbox 2"),
      QStringLiteral("by Christophe Beyls"),
      QString(),
      QStringLiteral("Fancybox"),
      QStringLiteral("by Janis Skarnelis"),
      QString(),
      QStringLiteral("jQuery Easing and Mousewheel plugins"),
      QStringLiteral("by George McGinley Smith"),
      QStringLiteral("and Brandon Aaron"),
      QString(),
      QStringLiteral("libjpeg-turbo, libpng, LibRaw,"),
      QStringLiteral("FFmpeg, SQLite, libcurl, libzip"),
      QStringLiteral("and OpenSSL, by their authors"),
  };
}

TFormAbout::TFormAbout(QWidget *aOwner) : QDialog(aOwner)
{
  setObjectName(QStringLiteral("FormAbout"));
  FormAbout = this;
  auto *lLayout = new QVBoxLayout(this);
  auto *lHead = new QHBoxLayout;
  auto *lLogo = new QLabel(this);
  lLogo->setPixmap(QApplication::windowIcon().pixmap(64, 64));
  LabelTitle = new QLabel(QStringLiteral("Kelno Image Zed Ired Ozizize"), this);
  QFont lTitleFont(QStringLiteral("Verdana"));
  lTitleFont.setPixelSize(17);
  LabelTitle->setFont(lTitleFont);
  LabelVersion =
      new QLabel(QStringLiteral("Version: ") + GetVersionString(QCoreApplication::applicationFilePath(), true), this);
  auto *lTexts = new QVBoxLayout;
  lTexts->addWidget(LabelTitle);
  lTexts->addWidget(LabelVersion);
  const QUrl lSite(QString::fromLatin1(kKelnoWebPage));
  auto *lLink = new QHBoxLayout;
  // The address is shown by two labels, the scheme with "://" and the host with the path. Without
  // spacing between them they read as one.
  lLink->setSpacing(0);
  lLink->addWidget(LinkLabel(lSite.scheme() + QStringLiteral("://"), this));
  lLink->addWidget(LinkLabel(lSite.host() + lSite.path(), this));
  lLink->addStretch(1);
  lTexts->addLayout(lLink);
  lHead->addWidget(lLogo, 0, Qt::AlignTop);
  lHead->addLayout(lTexts, 1);
  lLayout->addLayout(lHead);
  ScrollingText = new TScrollingText(this);
  ScrollingText->setFixedSize(285, 83);
  ScrollingText->SetAlignment(Qt::AlignHCenter);
  ScrollingText->SetFadeHeight(20);
  ScrollingText->SetTimerInterval(60);
  ScrollingText->SetLines(AboutCredits());
  lLayout->addWidget(ScrollingText, 0, Qt::AlignHCenter);
  // The box takes the size its layout asks for and the user cannot resize it.
  lLayout->setSizeConstraint(QLayout::SetFixedSize);
  setMinimumWidth(
      fontMetrics().horizontalAdvance(QStringLiteral("About Zed Ired Ozizize - Kelno Image Zed Ired Ozizize")) + 120);
  TimerScroll = new QTimer(this);
  TimerScroll->setInterval(1000);
  // Single-shot, since the next round must wait for the text to run out and not for a fixed time.
  TimerScroll->setSingleShot(true);
  connect(TimerScroll, &QTimer::timeout, ScrollingText, &TScrollingText::Start);
  // The callback holds a plain pointer to the box. The strip is the box's child, so it does not
  // outlive it for long: it goes with the box's other children.
  ScrollingText->OnCompleted = [this] { TimerScroll->start(); };
}

TFormAbout::~TFormAbout()
{
  // If a second box has taken over the pointer meanwhile, the older one must not clear it.
  if (FormAbout == this)
    FormAbout = nullptr;
}

void TFormAbout::keyPressEvent(QKeyEvent *aEvent)
{
  // The box has no button that Enter could press, so Enter is handled here; Escape goes on to
  // QDialog, which rejects the box.
  if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
    accept();
    return;
  }
  QDialog::keyPressEvent(aEvent);
}

void TFormAbout::showEvent(QShowEvent *aEvent)
{
  QDialog::showEvent(aEvent);
  TimerScroll->start();
}

void ShowAboutBox(QWidget *aOwner, const QString &aCaption, const QString &aTitle)
{
  // exec returns only when the box is closed, and leaving the function then destroys it, which
  // also clears FormAbout.
  TFormAbout lBox(aOwner);
  lBox.setWindowTitle(QStringLiteral("About ") + aCaption);
  lBox.LabelTitle->setText(aTitle);
  lBox.exec();
}
