/*
 * Builds the update dialog and words it for one of two cases: a version to install, or the news
 * that there is none. The constructor lays out the controls with the wording of an offer; Show
 * then fills in the texts and, without an offer, rewords the window. Show does not open anything:
 * the caller runs exec afterwards and reads Accepted as the wish to install.
 */
#include "publishing/FrmUpdate.h"

#include "core/twshared/TwDesktopIcons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormUpdate::TFormUpdate(QWidget *aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("FormUpdate"));
  setWindowTitle(QStringLiteral("Kelno Update"));
  auto *lLayout = new QVBoxLayout(this);
  auto *lPicture = new QLabel(this);
  QIcon lIcon = DesktopIcon({"system-software-update", "software-update-available"});
  if (lIcon.isNull())
    lIcon = QApplication::windowIcon(); // desktops without an icon theme
  lPicture->setPixmap(lIcon.pixmap(64));
  lLayout->addWidget(lPicture, 0, Qt::AlignHCenter);
  LabelAnnouncement = new QLabel(QStringLiteral("A new Kelno version is available. Do you want to update now?"), this);
  LabelAnnouncement->setWordWrap(true);
  lLayout->addWidget(LabelAnnouncement);
  auto *lVersions = new QGroupBox(QStringLiteral("Versions"), this);
  auto *lForm = new QFormLayout(lVersions);
  LabelYourVersion = new QLabel(lVersions);
  LabelLatestVersion = new QLabel(lVersions);
  lForm->addRow(QStringLiteral("Your version:"), LabelYourVersion);
  lForm->addRow(QStringLiteral("Latest version:"), LabelLatestVersion);
  lLayout->addWidget(lVersions);
  lLayout->addWidget(new QLabel(QStringLiteral("Information about latest version:"), this));
  MemoDescription = new QPlainTextEdit(this);
  MemoDescription->setReadOnly(true);
  MemoDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The stretch of 1 gives the description the spare height when the window grows; the other rows
  // were added with none.
  lLayout->addWidget(MemoDescription, 1);
  auto *lButtons = new QDialogButtonBox(this);
  ButtonInstall = lButtons->addButton(QStringLiteral("Install"), QDialogButtonBox::AcceptRole);
  ButtonCancel = lButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ButtonInstall->setDefault(true);
  connect(lButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(lButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  lLayout->addWidget(lButtons);
  resize(420, 400);
}

void TFormUpdate::Show(const QString &aYourVersion, const QString &aLatestVersion, const QString &aDescription,
                       bool aOffer)
{
  LabelYourVersion->setText(aYourVersion);
  LabelLatestVersion->setText(aLatestVersion);
  MemoDescription->setPlainText(aDescription);
  // This change goes one way: nothing here brings the offer wording back, so each check needs a
  // window of its own.
  if (!aOffer) {
    LabelAnnouncement->setText(QStringLiteral("No new Kelno version available."));
    ButtonInstall->setVisible(false);
    ButtonCancel->setText(QStringLiteral("Close"));
    // The default moves along with the hidden button, so that Enter closes the window.
    ButtonCancel->setDefault(true);
  }
}
