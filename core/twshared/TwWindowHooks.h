#pragma once
// What the shared logic asks of windows. The windows library installs the
// real ones at start-up (InstallTwSharedWindows); without them a question
// counts as closed unanswered, file icons are blank and copies show no
// progress, so programs without windows never link the widgets.

#include "platform/FileTransfer.h"

#include <QImage>
#include <cstdint>
#include <functional>

class QFileInfo;
class QObject;
class TDialogService;
struct TServedLoopMode;

struct TTwWindowHooks {
  // The message box behind DialogService() while no other service is set.
  TDialogService *MessageBox = nullptr;
  // A file's 32 x 32 icon; called on the user-interface thread only.
  std::function<QImage(const QFileInfo &aInfo)> MakeFileIcon;
  // The progress of a copy or move; the callback owns its window, which
  // closes when the callback is dropped. Empty for none.
  std::function<decltype(TTransferCallbacks::Progress)(bool aMove)> FileOperationProgress;
  // Opens the help page of a help context; a message box's Help button calls
  // it and stays open. Empty: the Help button closes the box with mrHelp.
  std::function<void(int32_t aHelpContext)> ShowHelp;
  // A served loop (TwServedLoop.h) starts serving as its mode says, and the
  // innermost one ends. Empty: served loops filter nothing.
  std::function<void(const TServedLoopMode &aMode)> ServedLoopEnter;
  std::function<void()> ServedLoopLeave;
};

TTwWindowHooks &TwWindowHooks();
