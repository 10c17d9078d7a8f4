#pragma once
// The windows behind the image database module's hooks (DataModuleHooks.h).

#include "database/DataModuleHooks.h"

// The file dialogs of backup and restore: a chosen name, empty when cancelled.
QString AskDBFileName(const TDBFileDialogRequest &aRequest);
