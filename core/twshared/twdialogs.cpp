/*
 * Sends modal questions to the current dialog service and returns its modal result. MessageDlg and
 * CondMessageDlg fill a TDialogRequest and pass it to DialogService(), which prefers a service set
 * by SetDialogService, then the message box from TwWindowHooks(), then a fallback without a
 * window. Help contexts are separate: they are stored as a property on objects and looked up
 * through the parents.
 */
#include "core/twshared/twdialogs.h"

#include "core/twshared/TwWindowHooks.h"

#include <QObject>
#include <QVariant>

TModalResult ButtonModalResult(TMsgDlgBtn aButton)
{
  // The two enums are numbered differently (mbYes is 0, mrYes is 6), so a cast would not do.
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

namespace {

// Without windows nobody can answer: the box counts as closed unanswered.
class TNoWindowDialogService : public TDialogService {
public:
  int Show(TDialogRequest &aRequest) override { return HasButton(aRequest.Buttons, mbCancel) ? mrCancel : mrNone; }
};

// Not owned: whoever sets a service keeps it alive until it is replaced.
TDialogService *gService = nullptr; // none set: the message box

} // namespace

TDialogService &DialogService()
{
  if (gService)
    return *gService;
  if (TDialogService *lBox = TwWindowHooks().MessageBox)
    return *lBox;
  static TNoWindowDialogService sNoWindow;
  return sNoWindow;
}

TDialogService *SetDialogService(TDialogService *aService)
{
  // Handing back the old service lets TScopedDialogService nest, provided the scopes end in
  // reverse order.
  TDialogService *lPrevious = gService;
  gService = aService;
  return lPrevious;
}

TModalResult TUnattendedDialogService::Answer(TMsgDlgButtons aButtons)
{
  if (HasButton(aButtons, mbOK))
    return mrOk;
  if (HasButton(aButtons, mbYes))
    return mrYes;
  // No with Cancel ends here as mrNone, unlike the windowless fallback, which answers mrCancel.
  return mrNone;
}

int TUnattendedDialogService::Show(TDialogRequest &aRequest)
{
  const TModalResult lAnswer = Answer(aRequest.Buttons);
  // The sink is optional, and calling an empty std::function throws.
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
  // Copied back whatever the answer was, even after Cancel. A service that leaves CheckState alone
  // leaves aCond as it was.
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

namespace {

constexpr char kHelpContextProperty[] = "KelnoHelpContext";

} // namespace

void SetHelpContext(QObject *aObject, int32_t aHelpContext)
{
  aObject->setProperty(kHelpContextProperty, aHelpContext);
}

int32_t HelpContextOf(const QObject *aObject)
{
  for (const QObject *o = aObject; o; o = o->parent()) {
    // A missing property reads as 0, so an object set to 0 takes its parent's context just like
    // one never set.
    const int32_t lContext = o->property(kHelpContextProperty).toInt();
    if (lContext != 0)
      return lContext;
  }
  return 0;
}
