#include "core/twshared/twdialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct TButtonInfo {
  TMsgDlgBtn Button;
  QMessageBox::StandardButton Standard;  // NoButton: a text button of our own
  const char *Caption;
};

// From Close down to Yes: the order the box lays its buttons out from the right.
const TButtonInfo kButtons[] = {
  {mbClose, QMessageBox::Close, nullptr},         {mbHelp, QMessageBox::Help, nullptr},
  {mbYesToAll, QMessageBox::YesToAll, nullptr},   {mbNoToAll, QMessageBox::NoToAll, nullptr},
  {mbAll, QMessageBox::NoButton, "&All"},         {mbIgnore, QMessageBox::Ignore, nullptr},
  {mbRetry, QMessageBox::Retry, nullptr},         {mbAbort, QMessageBox::Abort, nullptr},
  {mbCancel, QMessageBox::Cancel, nullptr},       {mbOK, QMessageBox::Ok, nullptr},
  {mbNo, QMessageBox::No, nullptr},               {mbYes, QMessageBox::Yes, nullptr},
};

class TMessageBoxDialogService : public TDialogService {
public:
  int Show(TDialogRequest &aRequest) override;
};

TMessageBoxDialogService gMessageBoxService;
TDialogService *gService = &gMessageBoxService;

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
  QMessageBox lBox(IconOf(aRequest.DlgType), lTitle, aRequest.Msg, QMessageBox::NoButton, QApplication::activeWindow());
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
    lMap.emplace_back(lButton, b.Button);
  }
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

} // namespace

TModalResult ButtonModalResult(TMsgDlgBtn aButton)
{
  switch (aButton) {
  case mbYes: return mrYes;
  case mbNo: return mrNo;
  case mbOK: return mrOk;
  case mbCancel: return mrCancel;
  case mbAbort: return mrAbort;
  case mbRetry: return mrRetry;
  case mbIgnore: return mrIgnore;
  case mbAll: return mrAll;
  case mbNoToAll: return mrNoToAll;
  case mbYesToAll: return mrYesToAll;
  case mbHelp: return mrHelp;
  case mbClose: return mrClose;
  default: return mrNone;
  }
}

TDialogService &DialogService()
{
  return *gService;
}

TDialogService *SetDialogService(TDialogService *aService)
{
  TDialogService *lPrevious = gService;
  gService = aService ? aService : &gMessageBoxService;
  return lPrevious == &gMessageBoxService ? nullptr : lPrevious;
}

TModalResult TUnattendedDialogService::Answer(TMsgDlgButtons aButtons)
{
  if (HasButton(aButtons, mbOK))
    return mrOk;
  if (HasButton(aButtons, mbYes))
    return mrYes;
  return mrNone;
}

int TUnattendedDialogService::Show(TDialogRequest &aRequest)
{
  const TModalResult lAnswer = Answer(aRequest.Buttons);
  if (fSink)
    fSink(lAnswer, aRequest);
  return lAnswer;
}

int CondMessageDlg(const QString &aMsg, TMsgDlgType aDlgType, TMsgDlgButtons aButtons, bool &aCond,
                   const QString &aCheckMsg)
{
  TDialogRequest lRequest;
  lRequest.Msg = aMsg;
  lRequest.DlgType = aDlgType;
  lRequest.Buttons = aButtons;
  lRequest.HasCheckBox = true;
  lRequest.CheckMsg = aCheckMsg.isEmpty() ? QObject::tr("Don't ask again") : aCheckMsg;
  lRequest.CheckState = aCond;
  const int lResult = DialogService().Show(lRequest);
  aCond = lRequest.CheckState;
  return lResult;
}

int MessageDlg(const QString &aMsg, TMsgDlgType aDlgType, TMsgDlgButtons aButtons, int32_t aHelpContext)
{
  TDialogRequest lRequest;
  lRequest.Msg = aMsg;
  lRequest.DlgType = aDlgType;
  lRequest.Buttons = aButtons;
  lRequest.HelpContext = aHelpContext;
  return DialogService().Show(lRequest);
}
