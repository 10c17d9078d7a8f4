#pragma once
// Qt's own file dialog opens small and cuts names ("hol…kln"): every file
// and folder dialog of the gallery opens at one size that shows them, its
// details columns as wide as what they show.

#include <QString>

class QFileDialog;
class QWidget;

// At least 820 by 480, and the details columns fit once a folder is read.
void FitFileDialog(QFileDialog &aDialog);
// An existing folder chosen in such a dialog, starting at aStart; empty when cancelled.
QString AskExistingFolder(QWidget *aParent, const QString &aTitle, const QString &aStart);
