#include "app/KelnoModules.h"
#include "core/Globals.h"
#include "core/PictureClasses.h"
#include "core/UserDefs.h"
#include "metadata/TwExif.h"

#include <gtest/gtest.h>

#include <QDir>

// Nothing of the start stays in the temporary folder, so a program that dies
// leaves nothing there either.
TEST(KelnoModules, StartRegistersAndStopUndoes)
{
  const auto lTemporaries = [] {
    return QDir::temp().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  };
  const QStringList lBefore = lTemporaries();
  InitializeModules();
  EXPECT_EQ(lTemporaries(), lBefore);
  int lCount = 0;
  const TPictureClassExtension *lClasses = PictureClassExtensions(lCount);
  for (int i = 0; i < lCount; ++i)
    EXPECT_EQ(GraphicClassOfExtension(QLatin1String(lClasses[i].Extension)), QLatin1String(lClasses[i].ClassName))
        << lClasses[i].Extension;
  EXPECT_EQ(GraphicClassOfExtension(QStringLiteral(".MP4")), QStringLiteral("TMovieImage"));
  EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("url")), QStringLiteral("THTMLImage"));
  EXPECT_TRUE(GraphicClassOfExtension(QStringLiteral("jpg")).isEmpty());
  // The maker-note decoders are in place: a Canon note gives its own tags.
  TExifInfo lInfo;
  lInfo.LoadFromFile(QStringLiteral(KELNO_TEST_DATA "/../../fuzz/corpus/metadata/canon_note.jpg"), hptEXIF);
  EXPECT_EQ(lInfo.GetStringValue(QStringLiteral("F12MirrorLockup")), QStringLiteral("1: Enable"));

  // Window places written at the end are read back at the next start.
  FormSettings.MainFormLeft = 321;
  FinalizeModules();
  EXPECT_TRUE(RegisteredFileFormats().empty());

  FormSettings.MainFormLeft = 0;
  InitializeModules();
  EXPECT_EQ(FormSettings.MainFormLeft, 321);
  FinalizeModules();
}
