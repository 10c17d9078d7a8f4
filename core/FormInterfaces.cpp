#include "core/DesignerServices.h"
#include "core/ExplorerServices.h"
#include "core/GeneratorServices.h"

std::atomic<TFormActionProgressIntf *> FormActionProgress{nullptr};
TFormKelnoMainIntf *FormKelnoMain = nullptr;
TFormImageExplorerIntf *FormImageExplorer = nullptr;
