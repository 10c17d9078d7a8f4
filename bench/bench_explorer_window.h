#pragma once
// The explorer window as the benchmarks open it: at the top left, 1280 x
// 900 (the grid alone's size, not the smallest window its controls allow),
// with the image database and the folder model it works with.

#include "core/FormOptions.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmImageExplorer.h"

#include <memory>

struct TBenchExplorer {
  TBenchExplorer()
  {
    // The window takes its stored place when shown.
    FormSettings.ImageExplorerLeft = FormSettings.ImageExplorerTop = 0;
    FormSettings.ImageExplorerWidth = 1280;
    FormSettings.ImageExplorerHeight = 900;
    FormSettings.ImageExplorerMaximized = FormSettings.ImageExplorerFullScreen = false;
    Explorer = std::make_unique<TFormImageExplorer>();
    Database = std::make_unique<TDataModule1>();
    Model = std::make_unique<TDataModIE>();
  }
  // Gone in the reverse order: the window last.
  std::unique_ptr<TFormImageExplorer> Explorer;
  std::unique_ptr<TDataModule1> Database;
  std::unique_ptr<TDataModIE> Model;
};
