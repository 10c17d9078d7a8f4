/*
 * Defines the global pointers through which core reaches the program's windows, each null at
 * start, and one shared string.
 */
#include "core/DesignerServices.h"
#include "core/ExplorerServices.h"
#include "core/GeneratorServices.h"
#include "core/MultiFolderServices.h"

std::atomic<TFormActionProgressIntf *> FormActionProgress{nullptr};
TFormKelnoMainIntf *FormKelnoMain = nullptr;
TFormImageExplorerIntf *FormImageExplorer = nullptr;
TFormMultiFoldersIntf *FormMultiFolders = nullptr;
QString RelPath_MFRootToIndex;
