#pragma once
// The designer's tests: fresh settings, the real image lists filled by the
// real picture collector, questions answered from a script, a designer
// window (not shown unless a test shows it), pictures made on disk.

#include "common/TestUtil.h"
#include "core/Globals.h"
#include "designer/FrmMain.h"

#include <gtest/gtest.h>
#include <memory>

// Settings changed by a test without the fixture, put back at its end.
class TSettingsKept {
public:
  TSettingsKept() : fKept(Settings) { ResetAllGallerySettings(); }
  ~TSettingsKept() { Settings = fKept; }

private:
  TKelnoSettings fKept;
};

class DesignerFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // JPEG files of a few pixels in aFolder (made when missing); the folder.
  QString MakePictures(const QString &aFolder, const QStringList &aNames);
  // A gallery file whose source folder is aSource.
  QString MakeGalleryFile(const QString &aName, const QString &aSource);
  // The names of the pictures in the gallery's image list.
  static QStringList ListedNames();

  TTempFolder fTemp;
  TScriptedDialogService fDialogs;
  std::unique_ptr<TScopedDialogService> fDialogScope;
  TFormKelnoMain *fForm = nullptr;
};
