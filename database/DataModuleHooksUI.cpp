#include "database/DataModuleHooksUI.h"

#include <QFileDialog>
#include <QFileInfo>

QString AskDBFileName(const TDBFileDialogRequest &aRequest)
{
  // "Description (*.a)|*.a" -> the description, which carries the patterns.
  const QString lFilter = aRequest.Filter.section(QLatin1Char('|'), 0, 0);
  QString lName = aRequest.Kind == fdkSave
                    ? QFileDialog::getSaveFileName(nullptr, QString(), aRequest.FileName, lFilter)
                    : QFileDialog::getOpenFileName(nullptr, QString(), aRequest.FileName, lFilter);
  if (!lName.isEmpty() && QFileInfo(lName).suffix().isEmpty() && !aRequest.DefaultExt.isEmpty())
    lName += QLatin1Char('.') + aRequest.DefaultExt;
  return lName;
}
