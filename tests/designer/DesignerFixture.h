#pragma once
// The designer's tests: fresh settings, the shipped templates, the real
// image lists filled by the real picture collector, questions answered from
// a script, a designer window (not shown unless a test shows it), pictures
// made on disk, and a program end that is only noted.

#include "common/TestUtil.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "designer/FrmMain.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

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
  // A timer that answers a dialog a command opens is bound to the designer:
  // when no dialog came, the answer goes with the test instead of reaching
  // into a later one with references to this one's locals.
  TFormKelnoMain *fForm = nullptr;
  // The exit codes a failed unattended run asked the program to end with.
  // Told to the application, the end would stop every event loop the later
  // tests of this process start, so each dialog they open would close
  // unseen. A test that expects an end takes it out of here.
  std::vector<int> fProgramEnds;

private:
  TTerminateHandler fPreviousTerminate;
};
