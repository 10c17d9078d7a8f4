#include "core/twshared/TwWindowHooksUI.h"

#include "core/twshared/TwServedLoopUI.h"
#include "core/twshared/TwSingleLineEditsUI.h"
#include "core/twshared/TwWindowHooks.h"
#include "core/twshared/twdialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <memory>

namespace {

struct TButtonInfo {
  TMsgDlgBtn Button;
  QMessageBox::StandardButton Standard; // NoButton: a text button of our own
  const char *Caption;
};

// From Close down to Yes: the order the box lays its buttons out from the right.
const TButtonInfo kButtons[] = {
    {mbClose, QMessageBox::Close, nullptr},
    {mbHelp, QMessageBox::Help, nullptr},
    {mbYesToAll, QMessageBox::YesToAll, nullptr},
    {mbNoToAll, QMessageBox::NoToAll, nullptr},
    {mbAll, QMessageBox::NoButton, "&All"},
    {mbIgnore, QMessageBox::Ignore, nullptr},
    {mbRetry, QMessageBox::Retry, nullptr},
    {mbAbort, QMessageBox::Abort, nullptr},
    {mbCancel, QMessageBox::Cancel, nullptr},
    {mbOK, QMessageBox::Ok, nullptr},
    {mbNo, QMessageBox::No, nullptr},
    {mbYes, QMessageBox::Yes, nullptr},
};

// Help opens the help page and leaves the question open, when there is help.
bool KeepOpenForHelp(QAbstractButton *aHelpButton, int32_t aHelpContext)
{
  const auto &lShowHelp = TwWindowHooks().ShowHelp;
  if (!lShowHelp)
    return false;
  QObject::disconnect(aHelpButton, &QAbstractButton::clicked, nullptr, nullptr);
  QObject::connect(aHelpButton, &QAbstractButton::clicked, aHelpButton,
                   [lShowHelp, aHelpContext] { lShowHelp(aHelpContext); });
  return true;
}

// Enter answers the question asked, as the Windows boxes do: the one the
// asker named (No, where Yes loses part of a picture), else OK, else Yes,
// else Retry. Left to the box, it is the button that comes first, and that
// may be an answer for every file still to come ("Yes to All").
void SetDefaultButton(QMessageBox &aBox, const std::vector<std::pair<QAbstractButton *, TMsgDlgBtn>> &aButtons,
                      int32_t aAskersDefault)
{
  std::vector<TMsgDlgBtn> lKinds = {mbOK, mbYes, mbRetry};
  if (aAskersDefault >= 0)
    lKinds.insert(lKinds.begin(), TMsgDlgBtn(aAskersDefault));
  for (TMsgDlgBtn lKind : lKinds)
    for (const auto &[lButton, lButtonKind] : aButtons)
      if (lButtonKind == lKind) {
        if (auto *lPush = qobject_cast<QPushButton *>(lButton)) {
          aBox.setDefaultButton(lPush);
          return;
        }
      }
}

class TMessageBoxDialogService : public TDialogService {
public:
  int Show(TDialogRequest &aRequest) override;
};

QMessageBox::Icon IconOf(TMsgDlgType aType)
{
  switch (aType) {
  case mtWarning: return QMessageBox::Warning;
  case mtError: return QMessageBox::Critical;
  case mtInformation: return QMessageBox::Information;
  case mtConfirmation: return QMessageBox::Question;
  default: return QMessageBox::NoIcon;
  }
}

QString TitleOf(TMsgDlgType aType)
{
  switch (aType) {
  case mtWarning: return QObject::tr("Warning");
  case mtError: return QObject::tr("Error");
  case mtInformation: return QObject::tr("Information");
  case mtConfirmation: return QObject::tr("Confirm");
  default: return QApplication::applicationDisplayName();
  }
}

int TMessageBoxDialogService::Show(TDialogRequest &aRequest)
{
  const QString lTitle = aRequest.Caption.isEmpty() ? TitleOf(aRequest.DlgType) : aRequest.Caption;
  // An open pop-up menu would hold the mouse and keys the box waits for.
  for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i)
    QApplication::activePopupWidget()->close();
  const QPointer<QWidget> lAskedFrom = QApplication::activeWindow();
  QMessageBox lBox(IconOf(aRequest.DlgType), lTitle, aRequest.Msg, QMessageBox::NoButton, lAskedFrom);
  // The focus goes back to the window the question was asked from while the
  // box is still there: a window manager that hands it on as the box goes
  // would give it to another window, which then takes it for a move of the
  // user's (the explorer saves a metadata window's edit when activated).
  QObject::connect(&lBox, &QMessageBox::buttonClicked, &lBox, [lAskedFrom] {
    if (lAskedFrom && lAskedFrom->isVisible())
      lAskedFrom->activateWindow();
  });
  std::vector<std::pair<QAbstractButton *, TMsgDlgBtn>> lMap;
  for (const TButtonInfo &b : kButtons) {
    if (!HasButton(aRequest.Buttons, b.Button))
      continue;
    QAbstractButton *lButton = b.Standard != QMessageBox::NoButton
                                   ? static_cast<QAbstractButton *>(lBox.addButton(b.Standard))
                                   : lBox.addButton(QObject::tr(b.Caption), QMessageBox::AcceptRole);
    for (const auto &[lKind, lHint] : aRequest.ButtonHints)
      if (lKind == b.Button)
        lButton->setToolTip(lHint);
    if (b.Button == mbHelp && KeepOpenForHelp(lButton, aRequest.HelpContext))
      continue;
    lMap.emplace_back(lButton, b.Button);
  }
  SetDefaultButton(lBox, lMap, aRequest.DefaultButton);
  SetHelpContext(&lBox, aRequest.HelpContext);
  QCheckBox *lCheck = nullptr;
  if (aRequest.HasCheckBox) {
    lCheck = new QCheckBox(aRequest.CheckMsg, &lBox);
    lCheck->setChecked(aRequest.CheckState);
    lBox.setCheckBox(lCheck);
  }
  lBox.exec();
  if (lCheck)
    aRequest.CheckState = lCheck->isChecked();
  for (const auto &[lButton, lKind] : lMap)
    if (lBox.clickedButton() == lButton)
      return ButtonModalResult(lKind);
  return HasButton(aRequest.Buttons, mbCancel) ? mrCancel : mrNone;
}

const int kIconSize = 32;

QImage MakeFileIcon(const QFileInfo &aInfo)
{
  QIcon lIcon = QFileIconProvider().icon(aInfo);
  if (lIcon.isNull())
    lIcon = QApplication::style()->standardIcon(aInfo.isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
  QImage lImage = lIcon.pixmap(kIconSize, kIconSize).toImage();
  if (lImage.isNull()) {
    lImage = QImage(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
    lImage.fill(Qt::transparent);
  }
  if (lImage.size() != QSize(kIconSize, kIconSize))
    lImage = lImage.scaled(kIconSize, kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return lImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The progress window of a copy or move. It shows by itself once the work
// takes a while, also from a timer while the operation asks whether to
// replace a file; shown then, window-modal, it would cover that question and
// block it. So it waits while a window that came up after it is modal, and
// shows at the next step.
class TFileOperationProgress : public QProgressDialog {
public:
  explicit TFileOperationProgress(bool aMove)
      : QProgressDialog(aMove ? tr("Moving files...") : tr("Copying files..."), tr("Cancel"), 0, 1000,
                        QApplication::activeWindow()),
        fModalBefore(QApplication::activeModalWidget())
  {
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(500);
  }
  void setVisible(bool aVisible) override
  {
    fWaiting = aVisible && QuestionUp();
    if (!fWaiting)
      QProgressDialog::setVisible(aVisible);
  }
  bool Step(int64_t aDone, int64_t aTotal, const QString &aCurrent)
  {
    if (fWaiting && !QuestionUp())
      show();
    setLabelText(QFileInfo(aCurrent).fileName());
    setValue(aTotal > 0 ? int(aDone * 1000 / aTotal) : 0);
    return !wasCanceled();
  }

private:
  bool QuestionUp() const
  {
    const QWidget *lModal = QApplication::activeModalWidget();
    return lModal && lModal != this && lModal != fModalBefore;
  }
  const QPointer<QWidget> fModalBefore; // the operation may run from a modal window
  bool fWaiting = false;
};

decltype(TTransferCallbacks::Progress) FileOperationProgress(bool aMove)
{
  auto lProgress = std::make_shared<TFileOperationProgress>(aMove);
  return [lProgress](int64_t aDone, int64_t aTotal, const QString &aCurrent) {
    return lProgress->Step(aDone, aTotal, aCurrent);
  };
}

} // namespace

void InstallTwSharedWindows()
{
  static TMessageBoxDialogService sMessageBox;
  TTwWindowHooks &h = TwWindowHooks();
  h.MessageBox = &sMessageBox;
  h.MakeFileIcon = MakeFileIcon;
  h.FileOperationProgress = FileOperationProgress;
  InstallServedLoopFilter();
  InstallSingleLineEdits();
}
