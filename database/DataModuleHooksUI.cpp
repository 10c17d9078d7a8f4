/*
 * Turns the module's file dialog request into a Qt open or save dialog and returns the chosen
 * path. AskDBFileName rewrites the filter through DBFileDialogFilter, works out where the dialog
 * starts, and completes a name that was entered without an extension.
 */
#include "database/DataModuleHooksUI.h"

#include "core/KelnoUtils.h"

#include <QFileDialog>
#include <QFileInfo>

QString DBFileDialogFilter(const QString &aFilter)
{
  const QString lDescription = aFilter.section(QLatin1Char('|'), 0, 0);
  const QStringList lPatterns = aFilter.section(QLatin1Char('|'), 1, 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (lPatterns.isEmpty())
    return lDescription;
  // Qt takes the patterns from the description's parentheses, apart by blanks.
  const qsizetype lOpen = lDescription.lastIndexOf(QLatin1Char('('));
  // "Backup (*.a,*.b)|*.a;*.b" is cut to "Backup" and becomes "Backup (*.a *.b)". With the
  // parenthesis at position 0 the description is kept whole, since cutting would leave no text.
  const QString lText = (lOpen > 0 ? lDescription.left(lOpen) : lDescription).trimmed();
  return lText + QStringLiteral(" (") + lPatterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString AskDBFileName(const TDBFileDialogRequest &aRequest)
{
  const QString lFilter = DBFileDialogFilter(aRequest.Filter);
  // A bare proposed name goes into the folder that fits, not the working directory.
  const QFileInfo lProposed(aRequest.FileName);
  const QString lStart = lProposed.isAbsolute()        ? aRequest.FileName
                         : aRequest.FileName.isEmpty() ? DialogStartFolder()
                                                       : DialogStartFolder() + QLatin1Char('/') + aRequest.FileName;
  QString lName = aRequest.Kind == fdkSave ? QFileDialog::getSaveFileName(nullptr, QString(), lStart, lFilter)
                                           : QFileDialog::getOpenFileName(nullptr, QString(), lStart, lFilter);
  // A cancelled dialog must stay empty and not turn into a bare ".ext".
  if (!lName.isEmpty() && QFileInfo(lName).suffix().isEmpty() && !aRequest.DefaultExt.isEmpty())
    lName += QLatin1Char('.') + aRequest.DefaultExt;
  return lName;
}
