/*
 * Builds a frameless start window with an icon, title, version, clickable web address, note and
 * status line. The constructor lays out the labels but leaves the version empty; showEvent fills
 * it in from the running program's file each time the window is shown. Both halves of the address
 * open the same site.
 */
#include "core/FrmSplash.h"

#include "core/Globals.h"
#include "core/KelnoUtils.h"
#include "core/TwFileVersion.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel *LinkLabel(const QString &aText, QWidget *aParent)
{
  auto *lLabel = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(QLatin1String(kKelnoWebPage), aText), aParent);
  lLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // QLabel opens no link by itself unless told to, so the click arrives here and OpenKelnoWebSite
  // decides what opens.
  QObject::connect(lLabel, &QLabel::linkActivated, [] { OpenKelnoWebSite(); });
  return lLabel;
}

} // namespace

TFormSplash::TFormSplash(QWidget *aParent) : QDialog(aParent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
  setObjectName(QStringLiteral("FormSplash"));
  Image1 = new QLabel(this);
  Image1->setPixmap(style()->standardIcon(QStyle::SP_DirOpenIcon).pixmap(64, 64));
  LabelTitle = new QLabel(QStringLiteral("Kelno Image Zed Ired Ozizize"), this);
  QFont lTitleFont = LabelTitle->font();
  // Relative to the label's own font: 10 points become 16.
  lTitleFont.setPointSizeF(lTitleFont.pointSizeF() * 1.6);
  lTitleFont.setBold(true);
  LabelTitle->setFont(lTitleFont);
  LabelVersion = new QLabel(this);
  const QUrl lSite(QString::fromLatin1(kKelnoWebPage));
  LabelWebAddress1 = LinkLabel(lSite.scheme() + QStringLiteral("://"), this);
  LabelWebAddress2 = LinkLabel(lSite.host() + lSite.path(), this);
  LabelNote = new QLabel(QStringLiteral("Made by Tarnwick for people who put their pictures on the web."), this);
  LabelStatus = new QLabel(QStringLiteral("Starting up..."), this);

  auto *lAddress = new QHBoxLayout;
  // No gap, so the scheme and the host with its path read as one address.
  lAddress->setSpacing(0);
  lAddress->addWidget(LabelWebAddress1);
  lAddress->addWidget(LabelWebAddress2);
  lAddress->addStretch();
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(Image1);
  lLayout->addWidget(LabelTitle);
  lLayout->addWidget(LabelVersion);
  lLayout->addLayout(lAddress);
  lLayout->addWidget(LabelNote);
  lLayout->addWidget(LabelStatus);
}

void TFormSplash::showEvent(QShowEvent *aEvent)
{
  LabelVersion->setText(QStringLiteral("Version: ") + GetVersionString(QCoreApplication::applicationFilePath(), true));
  QDialog::showEvent(aEvent);
}
