/*
 * Edits a message in five text fields that TEmailCompose carries in and out as a whole, so
 * loading, saving and clearing pass through Message and SetMessage. Nothing is sent from here:
 * ButtonSendClick checks the fields and accepts the dialog, and the caller then fetches the text
 * with Message. A check that fails leaves the window open with the text as typed. The window's
 * place is read from FormSettings on show and written back on hide.
 */
#include "publishing/FrmComposeEmail.h"

#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwUtils.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kFilter = QStringLiteral("Kelno compose email files (*.kle);;All files (*)");

// Hands out the addresses of the four settings, not their values, so one description serves both
// restoring and storing.
TFormPlace ComposePlace()
{
  return {&FormSettings.EmailComposeWindowLeft, &FormSettings.EmailComposeWindowTop,
          &FormSettings.EmailComposeWindowWidth, &FormSettings.EmailComposeWindowHeight};
}

// Adds ".kle" only where there is no suffix at all: "trip" becomes "trip.kle", "trip.txt" stays,
// and so does "v1.2", whose suffix is "2".
QString WithExtension(const QString &aFileName)
{
  return QFileInfo(aFileName).suffix().isEmpty() ? aFileName + QStringLiteral(".kle") : aFileName;
}

} // namespace

TFormComposeEmail::TFormComposeEmail(QWidget *aOwner) : QDialog(aOwner)
{
  setObjectName(QStringLiteral("FormComposeEmail"));
  setWindowTitle(QStringLiteral("Compose Email Message"));
  setSizeGripEnabled(true);
  auto *lLayout = new QVBoxLayout(this);
  auto *lForm = new QFormLayout;
  // The pairs hold the addresses of the member pointers, so the loop can set each member as it
  // builds its row.
  for (auto [lEdit, lCaption] : {std::pair{&EditTo, "To:"}, std::pair{&EditCc, "Cc:"}, std::pair{&EditBcc, "Bcc:"},
                                 std::pair{&EditSubject, "Subject:"}}) {
    *lEdit = new QLineEdit(this);
    lForm->addRow(QString::fromLatin1(lCaption), *lEdit);
  }
  lLayout->addLayout(lForm);
  LabelAttachments = new QLabel(this);
  lLayout->addWidget(LabelAttachments);
  MemoBody = new QPlainTextEdit(this);
  lLayout->addWidget(MemoBody, 1);
  auto *lButtons = new QDialogButtonBox(this);
  QPushButton *lLoad = lButtons->addButton(QStringLiteral("Load..."), QDialogButtonBox::ActionRole);
  QPushButton *lSave = lButtons->addButton(QStringLiteral("Save..."), QDialogButtonBox::ActionRole);
  QPushButton *lSend = lButtons->addButton(QStringLiteral("Send"), QDialogButtonBox::AcceptRole);
  lButtons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  lSend->setDefault(true);
  // The button box's accepted signal is left unconnected, so a click on Send closes the dialog
  // only through accept() at the end of ButtonSendClick.
  connect(lSend, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonSendClick(); }); });
  connect(lLoad, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonLoadClick(); }); });
  connect(lSave, &QPushButton::clicked, this, [this] { RunGuarded([this] { ButtonSaveClick(); }); });
  connect(lButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  lLayout->addWidget(lButtons);
  SetImagesAttachedCount(0);
}

void TFormComposeEmail::SetImagesAttachedCount(int aImageCount)
{
  LabelAttachments->setText(aImageCount == 0   ? QStringLiteral("No images attached")
                            : aImageCount == 1 ? QStringLiteral("1 image attached")
                                               : QStringLiteral("%1 images attached").arg(aImageCount));
}

void TFormComposeEmail::Clear()
{
  SetMessage(TEmailCompose());
}

TEmailCompose TFormComposeEmail::Message() const
{
  // The values are matched to TEmailCompose's members by position, so their order must follow that
  // struct. The text goes out untrimmed.
  return {EditTo->text(), EditCc->text(), EditBcc->text(), EditSubject->text(), MemoBody->toPlainText()};
}

void TFormComposeEmail::SetMessage(const TEmailCompose &aMessage)
{
  EditTo->setText(aMessage.To);
  EditCc->setText(aMessage.Cc);
  EditBcc->setText(aMessage.Bcc);
  EditSubject->setText(aMessage.Subject);
  MemoBody->setPlainText(aMessage.Body);
}

QString TFormComposeEmail::DefaultFolder()
{
  return IncludeTrailingSlash(Settings.UserLayoutsPath) + QStringLiteral("email");
}

void TFormComposeEmail::ButtonSendClick()
{
  if (EditTo->text().trimmed().isEmpty()) {
    KelnoDialog(QStringLiteral("Please specify a To email address"), mtWarning, MsgDlgButtons({mbOK}));
    return;
  }
  // Told here, where the addresses can be mended, before any picture is prepared.
  CheckEmailRecipients(Message());
  if (EditSubject->text().trimmed().isEmpty()) {
    KelnoDialog(QStringLiteral("Please specify a subject."), mtWarning, MsgDlgButtons({mbOK}));
    return;
  }
  // An empty body is allowed but asked about; any answer but OK returns to the window.
  if (MemoBody->toPlainText().trimmed().isEmpty()
      && KelnoDialog(QStringLiteral("You did not specify a message. Send email?"), mtConfirmation,
                     MsgDlgButtons({mbOK, mbCancel}))
             != mrOk)
    return;
  accept();
}

void TFormComposeEmail::ButtonLoadClick()
{
  const QString lFile = QFileDialog::getOpenFileName(this, QStringLiteral("Load Email"), DefaultFolder(), kFilter);
  if (lFile.isEmpty())
    return;
  Clear();
  SetMessage(LoadEmailCompose(lFile));
}

void TFormComposeEmail::ButtonSaveClick()
{
  // Before the first save the folder may not exist, and the dialog could not open in it.
  QDir().mkpath(DefaultFolder());
  QFileDialog lDialog(this, QStringLiteral("Save Email"), DefaultFolder(), kFilter);
  lDialog.setAcceptMode(QFileDialog::AcceptSave);
  lDialog.setDefaultSuffix(QStringLiteral("kle"));
  // The dialog's own question is off because the name may still gain its suffix below; the
  // question there tests the name that is really written.
  lDialog.setOption(QFileDialog::DontConfirmOverwrite);
  lDialog.selectFile(QStringLiteral("Unnamed.kle"));
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty())
    return;
  const QString lFile = WithExtension(lDialog.selectedFiles().front());
  if (QFileInfo::exists(lFile)
      && KelnoDialog(QStringLiteral("File \"%1\" already exists. Do you want to overwrite the file?")
                         .arg(QFileInfo(lFile).fileName()),
                     mtConfirmation, MsgDlgButtons({mbYes, mbNo}))
             != mrYes)
    return;
  SaveEmailCompose(lFile, Message());
}

void TFormComposeEmail::showEvent(QShowEvent *aEvent)
{
  RestoreFormPlace(this, ComposePlace());
  QDialog::showEvent(aEvent);
}

// Accepting, cancelling and closing all hide the dialog, so the place is stored whichever way it
// ends.
void TFormComposeEmail::hideEvent(QHideEvent *aEvent)
{
  StoreFormPlace(this, ComposePlace());
  QDialog::hideEvent(aEvent);
}
