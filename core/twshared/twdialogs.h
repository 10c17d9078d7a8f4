#pragma once
// Message boxes. Every modal question of the program goes through one dialog
// service, so tests can answer it and unattended runs never wait for a user.

#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

enum TMsgDlgType : int32_t { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

enum TMsgDlgBtn : int32_t {
  mbYes = 0,
  mbNo = 1,
  mbOK = 2,
  mbCancel = 3,
  mbAbort = 4,
  mbRetry = 5,
  mbIgnore = 6,
  mbAll = 7,
  mbNoToAll = 8,
  mbYesToAll = 9,
  mbHelp = 10,
  mbClose = 11
};

// A set of TMsgDlgBtn: member n is bit n.
using TMsgDlgButtons = uint32_t;
constexpr TMsgDlgButtons MsgDlgButtons(std::initializer_list<TMsgDlgBtn> aButtons)
{
  TMsgDlgButtons lSet = 0;
  for (TMsgDlgBtn b : aButtons)
    lSet |= TMsgDlgButtons(1) << b;
  return lSet;
}
constexpr bool HasButton(TMsgDlgButtons aSet, TMsgDlgBtn aButton)
{
  return (aSet >> aButton) & 1u;
}

enum TModalResult : int32_t {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrClose = 8,
  mrHelp = 9,
  mrTryAgain = 10,
  mrContinue = 11,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14
};

// The modal result a button gives when pressed.
TModalResult ButtonModalResult(TMsgDlgBtn aButton);

struct TDialogRequest {
  QString Msg;
  TMsgDlgType DlgType = mtInformation;
  TMsgDlgButtons Buttons = 0;
  int32_t HelpContext = 0;
  bool HasCheckBox = false;
  QString CheckMsg;                                        // shown beside the check box
  bool CheckState = false;                                 // in: initial state; out: state when closed
  QString Caption;                                         // the window title; empty: the type's title
  std::vector<std::pair<TMsgDlgBtn, QString>> ButtonHints; // tool tips of buttons
  int32_t DefaultButton = -1;                              // the TMsgDlgBtn Enter answers; -1: OK, else Yes, else Retry
};

class TDialogService {
public:
  virtual ~TDialogService() = default;
  // Shows the request modally and returns the modal result.
  virtual int Show(TDialogRequest &aRequest) = 0;
};

// The service in use: the message box the windows install (TwWindowHooks.h)
// unless another one was set.
TDialogService &DialogService();
// Sets aService (nullptr restores the message box); returns the previous.
TDialogService *SetDialogService(TDialogService *aService);

// Answers without a window, as unattended runs must: OK when offered, else
// Yes, else none. Each answer is reported to the sink (for the log).
class TUnattendedDialogService : public TDialogService {
public:
  using TAnswerSink = std::function<void(TModalResult aAnswer, const TDialogRequest &aRequest)>;
  explicit TUnattendedDialogService(TAnswerSink aSink = {}) : fSink(std::move(aSink)) {}
  int Show(TDialogRequest &aRequest) override;
  static TModalResult Answer(TMsgDlgButtons aButtons);

private:
  TAnswerSink fSink;
};

// Installs a service for the lifetime of the object (tests, unattended runs).
class TScopedDialogService {
public:
  explicit TScopedDialogService(TDialogService *aService) : fPrevious(SetDialogService(aService)) {}
  ~TScopedDialogService() { SetDialogService(fPrevious); }
  TScopedDialogService(const TScopedDialogService &) = delete;
  TScopedDialogService &operator=(const TScopedDialogService &) = delete;

private:
  TDialogService *fPrevious;
};

// The standard message box with a "Don't ask again" style check box. aCond
// gives the box's first state and receives its last; an empty aCheckMsg
// shows "Don't ask again".
int CondMessageDlg(const QString &aMsg, TMsgDlgType aDlgType, TMsgDlgButtons aButtons, bool &aCond,
                   const QString &aCheckMsg = QString());

// A plain standard message box through the same service.
int MessageDlg(const QString &aMsg, TMsgDlgType aDlgType, TMsgDlgButtons aButtons, int32_t aHelpContext = 0);

class QObject;
// A window's (or a part of a window's) help context, kept on it so F1 finds
// the help page of whatever has the focus.
void SetHelpContext(QObject *aObject, int32_t aHelpContext);
// The help context of aObject or of its nearest parent that has one; 0 when none.
int32_t HelpContextOf(const QObject *aObject);
