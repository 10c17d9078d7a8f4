/*
 * Prepares and clears the program's global state around each generator test, makes source pictures
 * and clips, and checks finished pages. Settings and the image and category lists are globals
 * shared by the tests, so SetUp resets or fills them and TearDown empties them again. SetSource
 * ties the source and target folders to the folder names in fFolders, and Run then carries out a
 * gallery run on that state. The clip maker and the script check both go through RunTool, which
 * reports a failed start or a timeout as exit code -1.
 */
#include "GeneratorTestUtil.h"

#include "core/GeneratorServices.h"
#include "core/Globals.h"
#include "core/ImageInfoList.h"
#include "core/KelnoFileRows.h"
#include "generator/Categories.h"
#include "generator/GeneratorHooks.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/twImageborders/ImageEffectChain.h"
#include "imaging/twImageborders/ImagingServices.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

// The reset has to come before the assignments, which it would otherwise wipe out. SetSource needs
// the image lists and fTarget, so it follows both.
void GeneratorFixture::SetUp()
{
  RegisterImageEffectChains();
  InstallImagingServices();
  ResetAllGallerySettings();
  // The lists outlive a single test: TearDown empties them but leaves them in place, so they are
  // made only once.
  if (!Images)
    CreateImageLists();
  CreateCategories();
  fSource = fTemp.File(QStringLiteral("pictures"));
  fTarget = fTemp.File(QStringLiteral("gallery"));
  QDir().mkpath(fSource);
  Settings.TargetFolderType = tftOther;
  Settings.TargetFolder = fTarget;
  Settings.ShowExtensiveErrorMessages = false;
  Settings.AutoShowResults = false;
  Settings.PlayNotificationSounds = false;
  Settings.ImageCreationType = icOverwriteAll;
  Settings.RunBefore.clear();
  Settings.RunAfter.clear();
  // The shipped templates of the source tree.
  Settings.OriginalTemplatesFolder = KelnoShippedDataPath() + QStringLiteral("DefaultTemplates");
  Settings.TemplatesFolder = KelnoShippedDataPath() + QStringLiteral("Templates");
  // Derived from TemplatesFolder, so a test that moves the one has to set the other too.
  Settings.TemplatesPath = Settings.TemplatesFolder + QLatin1Char('/');
  // Navigation as text unless a test uses the shipped button pictures: no
  // button named, none to be found.
  Settings.ButtonsFolder = fTemp.File(QStringLiteral("no-buttons"));
  for (const TSettingDef &d : GallerySettingsTable())
    if (IsNavigationButtonRow(d))
      d.SetText(Settings, QString());
  SetSource(fSource);
  fDialogScope = std::make_unique<TScopedDialogService>(&fDialogs);
}

// Takes back the button part of SetUp, so it must be called after it. Only the button rows get
// their defaults; other settings a test has made stay.
void GeneratorFixture::UseShippedButtons()
{
  Settings.ButtonsFolder = KelnoShippedDataPath() + QStringLiteral("Buttons");
  for (const TSettingDef &d : GallerySettingsTable())
    if (IsNavigationButtonRow(d))
      d.ApplyDefault(Settings);
}

void GeneratorFixture::TearDown()
{
  fDialogScope.reset();
  FormActionProgress = nullptr;
  // The same records can sit in both lists, so only the call for the full list passes true, and
  // the selection is emptied before it.
  SelectedImages->ClearAll(false);
  Images->ClearAll(true);
  Categories->ClearAll();
  ResetAllGallerySettings();
}

// The target is set after the source and before the folder names are worked out, so the names rest
// on fTarget whatever the first call left in the settings.
void GeneratorFixture::SetSource(const QString &aFolder)
{
  Images->SetSourceFolder(aFolder);
  Settings.TargetFolderType = tftOther;
  Settings.TargetFolder = fTarget;
  InitializeFolderNames(fFolders);
}

void GalleryRunFixture::SetUp()
{
  GeneratorFixture::SetUp();
  InstallGeneratorImageServices();
}

void GalleryRunFixture::Run()
{
  // Declared before the run, so it is destroyed after it and the run's pointer to it stays valid
  // throughout.
  TGalleryRunView lView;
  TGalleryRun lRun(&lView, true);
  ASSERT_TRUE(PerformKelnoActionsWaitCompleted());
  // A failed ASSERT leaves only this method; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_FALSE(lRun.ExceptionRaised()) << lRun.LogLines.join(QLatin1Char('\n')).toStdString();
}

bool GeneratorFixture::MakeMovie(const QString &aName)
{
  const TToolResult r =
      RunTool(QStringLiteral("ffmpeg"),
              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
               QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("testsrc=duration=2:size=160x120:rate=10"),
               QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), fSource + QLatin1Char('/') + aName});
  return r.ExitCode == 0;
}

QString GeneratorFixture::MakeFolder(const QString &aRelativeName)
{
  const QString lPath = fSource + QLatin1Char('/') + aRelativeName;
  QDir().mkpath(lPath);
  return lPath;
}

// The differently coloured upper left quarter, 32 by 24 for the default size, makes the picture
// asymmetric. The path is returned even when saving fails, with the failure recorded.
QString GeneratorFixture::MakePicture(const QString &aRelativeName, int aWidth, int aHeight)
{
  const QString lPath = fSource + QLatin1Char('/') + aRelativeName;
  QDir().mkpath(QFileInfo(lPath).absolutePath());
  QImage lImage(aWidth, aHeight, QImage::Format_RGB32);
  lImage.fill(QColor(40, 90, 160));
  QPainter p(&lImage);
  p.fillRect(0, 0, aWidth / 2, aHeight / 2, QColor(220, 180, 30));
  p.end();
  EXPECT_TRUE(lImage.save(lPath, "JPG")) << lPath.toStdString();
  return lPath;
}

TToolResult RunTool(const QString &aProgram, const QStringList &aArguments, const QByteArray &aInput, int aTimeoutMs)
{
  TToolResult r;
  QProcess p;
  p.start(aProgram, aArguments);
  if (!p.waitForStarted())
    return r;
  p.write(aInput);
  // A tool that reads its input to the end, as node does here, would otherwise wait until the
  // timeout.
  p.closeWriteChannel();
  if (!p.waitForFinished(aTimeoutMs)) {
    p.kill();
    // Waits for the killed process to be gone before p is destroyed. The result keeps -1 and no
    // output.
    p.waitForFinished();
    return r;
  }
  r.ExitCode = p.exitCode();
  r.Out = QString::fromUtf8(p.readAllStandardOutput());
  r.Err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

bool HaveTool(const char *aName)
{
  return !QStandardPaths::findExecutable(QLatin1String(aName)).isEmpty();
}

QString JavaScriptSyntaxError(const QString &aScript)
{
  if (!HaveTool("node"))
    return QString();
  // With --check node parses the script without running it, and "-" makes it read from the input.
  const TToolResult r =
      RunTool(QStringLiteral("node"), {QStringLiteral("--check"), QStringLiteral("-")}, aScript.toUtf8());
  return r.ExitCode == 0 ? QString() : r.Err + QStringLiteral("\n") + aScript;
}

QStringList MissingLocalFiles(const QString &aFolder)
{
  // Attributes of pages, and url() of style sheets, in pages or beside them.
  static const QRegularExpression kAddress(
      QStringLiteral("(?:src|href)=\"([^\"#?]+)[^\"]*\"|url\\(\\s*['\"]?([^'\")#?]+)"));
  static const QRegularExpression kScheme(QStringLiteral("^[a-zA-Z][a-zA-Z0-9+.-]*:"));
  QStringList lMissing;
  QDirIterator it(aFolder, {QStringLiteral("*.html"), QStringLiteral("*.css")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString lPage = it.next();
    const QString lHtml = QString::fromUtf8(TTempFolder::Read(lPage));
    for (const QRegularExpressionMatch &m : kAddress.globalMatch(lHtml)) {
      // Group 1 holds a src or href, group 2 a url(). An address such as "image1.html#top" is cut
      // to image1.html, and a bare "#top" does not match at all.
      const QString lAddress = m.captured(1).isEmpty() ? m.captured(2).trimmed() : m.captured(1);
      // Skips addresses with a scheme, such as https:, mailto: or data:, which name no file of the
      // gallery.
      if (kScheme.match(lAddress).hasMatch())
        continue;
      // Addresses are relative to the page that holds them and percent-encoded: "pic%201.jpg" has
      // to be looked up as "pic 1.jpg".
      const QString lFile = QFileInfo(lPage).dir().filePath(QUrl::fromPercentEncoding(lAddress.toUtf8()));
      if (!QFileInfo::exists(lFile))
        lMissing << QDir(aFolder).relativeFilePath(lPage) + QStringLiteral(": ") + lAddress;
    }
  }
  return lMissing;
}
