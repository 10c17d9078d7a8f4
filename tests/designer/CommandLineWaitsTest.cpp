// Command-line work in the designer: the named file opens at once, the tasks
// go on from the main loop, and their waits serve the run's window alone: a
// key in another window is dropped, a window closed meanwhile closes after.

#include "DesignerFixture.h"
#include "common/LoopWitness.h"

#include "core/KelnoErrors.h"
#include "core/commandline.h"

#include <QFileInfo>

namespace {

class CommandLineWaitsTest : public DesignerFixture {
protected:
  void TearDown() override
  {
    SetCommandLineProcessing(false);
    CommandLineOptions = 0;
    DesignerFixture::TearDown();
  }
};

} // namespace

TEST_F(CommandLineWaitsTest, TheTasksRunFromTheMainLoopServingTheirOwnWindow)
{
  const QString lSource = MakePictures(QStringLiteral("pics"), {QStringLiteral("a.jpg")});
  const QString lGallery = MakeGalleryFile(QStringLiteral("unattended.kln"), lSource);
  const QString lTarget = fTemp.File(QStringLiteral("web"));
  ParseCommandLineArguments({QStringLiteral("-t"), QStringLiteral("-d"), QStringLiteral("-target"), lTarget, lGallery});
  ASSERT_TRUE(CommandLineProcessing);
  TLoopWitness w([] { return CommandLineProcessing.load(); });
  fForm->PerformCommandlineActions();
  EXPECT_EQ(KelnoFileName, lGallery);
  EXPECT_FALSE(QFileInfo::exists(lTarget)) << "the tasks ran inside the caller's handler";
  w.PostKeyAndClose();
  ASSERT_TRUE(WaitUntil([] { return !CommandLineProcessing.load(); }, 60000));
  EXPECT_TRUE(QFileInfo::exists(lTarget));
  EXPECT_TRUE(w.ServedOnlyItsOwnWindow());
}
