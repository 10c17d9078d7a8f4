// The designer's publishing: one publish window, bound to the gallery, and
// a run empties its list.

#include "DesignerFixture.h"

#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/PublishLocation.h"
#include "generator/GalleryRun.h"
#include "publishing/twPublish/FrmPublish.h"
#include "publishing/twPublish/PublishModule.h"

#include <QAction>
#include <QComboBox>

using FrmMainPublishTest = DesignerFixture;

TEST_F(FrmMainPublishTest, OneWindowBoundToTheGalleryWhoseListARunEmpties)
{
  ASSERT_EQ(FormPublish, nullptr);
  fForm->ActionPublishFiles->trigger();
  TFormPublish *lForm = FormPublish;
  ASSERT_NE(lForm, nullptr);
  EXPECT_EQ(lForm->parent(), fForm);
  EXPECT_EQ(PublishLogFileName, QStringLiteral("kelno_files.zxml"));
  EXPECT_EQ(lForm->CBPublishType->itemText(0), QStringLiteral("Created gallery"));
  fForm->ActionPublishFiles->trigger();
  EXPECT_EQ(FormPublish, lForm);

  // Some files found (no server: the question is answered No).
  ClearFTPSettings(PublishFTPSettings);
  PublishFilesType = ptFolder;
  PublishLocalFolder = fTemp.Path();
  fTemp.Write(QStringLiteral("a.txt"), "a");
  fDialogs.Push(mrNo);
  lForm->FindAndCompare();
  ASSERT_FALSE(lForm->Controller().Rows().empty());
  // A run, even one the folder check refuses, changes what is to publish.
  Images->SetSourceFolder(fTemp.File(QStringLiteral("gone")));
  for (int i = 0; i < 3; ++i)
    fDialogs.Push(mrOk);
  EXPECT_FALSE(fForm->PerformActions(TaskSetAll));
  EXPECT_TRUE(lForm->Controller().Rows().empty());
  PublishFilesType = ptUserDefined;
  PublishLocalFolder.clear();
}
