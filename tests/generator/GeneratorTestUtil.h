#pragma once
// A gallery set-up for the generator tests: fresh settings, effect chains
// and imaging services installed, the image and category lists made, a
// source and a target folder, questions answered from a script.

#include "common/TestUtil.h"

#include <QString>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

class GeneratorFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A JPEG of w x h in the source folder (or a subfolder of it).
  QString MakePicture(const QString &aRelativeName, int aWidth = 64, int aHeight = 48);
  QString MakeFolder(const QString &aRelativeName);
  // Points the gallery at aFolder as its source folder.
  void SetSource(const QString &aFolder);

  TTempFolder fTemp;
  QString fSource, fTarget;
  TScriptedDialogService fDialogs;
  std::unique_ptr<TScopedDialogService> fDialogScope;
};

// Processes events until aDone or the time-out; the result of aDone.
bool WaitUntil(const std::function<bool()> &aDone, int aTimeoutMs = 30000);
