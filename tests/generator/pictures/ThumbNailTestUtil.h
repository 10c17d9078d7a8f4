#pragma once
// A gallery set-up for the build-step tests: fresh settings, effect chains
// and imaging services installed, the image lists made, a run window that
// records warnings and cancels, and pictures made in code.

#include "common/TestUtil.h"
#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfo.h"
#include "generator/pictures/ThumbNail.h"

#include <QStringList>
#include <gtest/gtest.h>

class TImageEffect;

class TRecordingRunWindow : public TFormActionProgressIntf {
public:
  void AddErrorToLog(const QString &aMessage) override { Errors << aMessage; }
  void AddWarningToLog(const QString &aMessage) override { Warnings << aMessage; }
  void CancelActions() override { ++Cancels; }
  QStringList Errors, Warnings;
  int Cancels = 0;
};

class ThumbNailFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A JPEG (or PNG, by extension) of w x h in the source folder.
  QString MakePicture(const QString &aName, int aWidth, int aHeight);
  // A record for a file of the source folder, named and sized as a run would.
  TKelnoImageInfo &Record(const QString &aFileName);
  // Appends an effect to a settings chain and returns it.
  TImageEffect &AddEffect(TEffectChainHolder &aChain, std::unique_ptr<TImageEffect> aEffect);

  TKelnoSettings fSaved;
  TTempFolder fTemp;
  QString fSource, fTarget;
  TRunFolders fFolders;
  TRecordingRunWindow fWindow;
  TScriptedDialogService fDialogs;
  std::unique_ptr<TScopedDialogService> fDialogScope;
};

// Width x height of a picture file as identify reports it ("" when it fails).
QString IdentifySize(const QString &aFileName);
