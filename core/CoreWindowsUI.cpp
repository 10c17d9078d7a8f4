/*
 * Connects the hooks that core's logic calls to real windows, so that logic needs no window code
 * of its own. The save question runs a modal file dialog and answers with one path.
 */
#include "core/CoreWindowsUI.h"

#include "core/FileDialogsUI.h"
#include "core/FrmFileFromElsewhere.h"
#include "core/KelnoFiles.h"
#include "core/KelnoHelp.h"
#include "core/KelnoHelpUI.h"
#include "core/twshared/TwWindowHooks.h"
#include "core/twshared/TwWindowHooksUI.h"

#include <QFileDialog>

namespace {

QString DefaultAskSaveFileName(const QString &aTitle, const QString &aFilter, const QString &aProposed,
                               const QString &aFolder)
{
  QFileDialog lDialog(nullptr, aTitle, aFolder, aFilter);
  lDialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets this one: "holiday" comes back as "holiday.kln".
  lDialog.setDefaultSuffix(QStringLiteral("kln"));
  if (!aProposed.isEmpty())
    lDialog.selectFile(aProposed);
  FitFileDialog(lDialog);
  // Cancelling gives an empty string.
  return lDialog.exec() == QDialog::Accepted && !lDialog.selectedFiles().isEmpty() ? lDialog.selectedFiles().first()
                                                                                   : QString();
}

} // namespace

void InstallCoreWindows()
{
  InstallTwSharedWindows();
  KelnoFileDialogs().AskSaveFileName = DefaultAskSaveFileName;
  InstallFileFromElsewhereDialog();
  TwWindowHooks().ShowHelp = ShowKelnoHelp;
  InstallHelpKey();
}
