#include "database/DataModuleHooksUI.h"

#include "core/KelnoUtils.h"

#include <QFileDialog>
#include <QFileInfo>

QString AskDBFileName(const TDBFileDialogRequest &aRequest)
{
  // "Description (*.a)|*.a" -> the description, which carries the patterns.
  const QString lFilter = aRequest.Filter.section(QLatin1Char('|'), 0, 0);
  // A bare proposed name goes into the folder that fits, not the working directory.
  const QFileInfo lProposed(aRequest.FileName);
  const QString lStart = lProposed.isAbsolute()        ? aRequest.FileName
                         : aRequest.FileName.isEmpty() ? DialogStartFolder()
                                                       : DialogStartFolder() + QLatin1Char('/') + aRequest.FileName;
  QString lName = aRequest.Kind == fdkSave ? QFileDialog::getSaveFileName(nullptr, QString(), lStart, lFilter)
                                           : QFileDialog::getOpenFileName(nullptr, QString(), lStart, lFilter);
  if (!lName.isEmpty() && QFileInfo(lName).suffix().isEmpty() && !aRequest.DefaultExt.isEmpty())
    lName += QLatin1Char('.') + aRequest.DefaultExt;
  return lName;
}
