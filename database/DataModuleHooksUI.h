#pragma once
// The windows behind the image database module's hooks (DataModuleHooks.h).

#include "database/DataModuleHooks.h"

// "Description (*.a,*.b)|*.a;*.b" as a file dialog's filter: the
// description with the patterns after "|", apart by blanks.
QString DBFileDialogFilter(const QString &aFilter);
// The file dialogs of backup and restore: a chosen name, empty when cancelled.
QString AskDBFileName(const TDBFileDialogRequest &aRequest);
