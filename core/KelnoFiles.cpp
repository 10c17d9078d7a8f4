#include "core/KelnoFiles.h"

#include "core/DesignerServices.h"
#include "core/GalleryFileService.h"
#include "core/GallerySettings.h"
#include "core/Globals.h"
#include "core/HeldFromElsewhere.h"
#include "core/IniFiles64.h"
#include "core/KelnoErrors.h"
#include "core/KelnoFileRows.h"
#include "core/KelnoUtils.h"
#include "core/KnownSettingsFiles.h"
#include "core/PresetFolder.h"
#include "core/PublishLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A written INI file's in-memory form, ready for UpdateFile.
TMemIniFile64 NewIniFile(const QString &aFileName)
{
  TMemIniFile64 lIni(QString(), teUTF8);
  lIni.Rename(aFileName, false);
  return lIni;
}

void MakeCurrentGallery(const QString &aFileName)
{
  KelnoFileName = aFileName;
  KelnoFileUnnamed = false;
  if (FormKelnoMain) {
    FormKelnoMain->AddToFormCaption(QFileInfo(aFileName).fileName());
    FormKelnoMain->MRUAdd(aFileName);
    FormKelnoMain->SaveMRUSettings();
  }
}

void ShowExtensiveError(const QString &aWhat, const QString &aMessage)
{
  if (Settings.ShowExtensiveErrorMessages)
    KelnoDialog(aWhat + QStringLiteral("\r\n") + aMessage, mtError, MsgDlgButtons({mbOK}));
}

QString ErrorText(const std::exception &e)
{
  return QString::fromUtf8(e.what());
}

// A file written with something of a file from elsewhere still held would
// let the save allow it: only a file of allowed settings becomes known. The
// other is remembered as saved here, which its question then says.
void RememberWritten(const QByteArray &aContent, const QString &aFileName)
{
  const bool lOwn = HeldItems().empty();
  try {
    (lOwn ? KnownSettingsFiles() : SavedWhileHeld()).Remember(aContent);
  } catch (const std::exception &e) {
    KelnoLogWarning(QStringLiteral("\"%1\" could not be remembered as %2: %3")
                        .arg(aFileName,
                             lOwn ? QStringLiteral("this account's own")
                                  : QStringLiteral("saved by this account with what it asks for left out"),
                             ErrorText(e)),
                    true);
  }
}

// The designer asks whether to allow what a file from elsewhere asks for;
// unattended work, and a batch, hold it.
void TakeFromElsewhere(const TFileFromElsewhere &aFile)
{
  if (aFile.Items.empty())
    return;
  const auto &lConfirm = KelnoFileDialogs().ConfirmFromElsewhere;
  if (!CommandLineProcessing && !MultiFolderProcessing && lConfirm && lConfirm(aFile))
    AllowFromElsewhere(aFile);
  else
    HoldFromElsewhere(aFile);
}

} // namespace

TKelnoFileDialogs &KelnoFileDialogs()
{
  static TKelnoFileDialogs sDialogs;
  return sDialogs;
}

namespace {

// The settings of the named gallery as it was opened or last saved, as its
// file would hold them.
QByteArray gOpenedSettings;

// The bytes a gallery file of the current settings holds.
QByteArray GalleryFileContent()
{
  TMemIniFile64 lIni = NewIniFile(QString());
  WriteKelnoSettings(lIni, false);
  lIni.SetEncoding(teUTF8);
  return lIni.FileContent();
}

// Throws std::runtime_error when the file cannot be written.
void WriteKelnoFile(const QString &aFileName, bool aIsStyle, bool aIsTempFile)
{
  TMemIniFile64 lIni = NewIniFile(aFileName);
  WriteKelnoSettings(lIni, aIsStyle);
  lIni.SetEncoding(teUTF8);
  // Scrambling is no encryption: files with passwords stay private.
  lIni.UpdateFile(!aIsStyle && PublishLocationHoldsPassword());
  if (aIsTempFile)
    return;
  RememberWritten(lIni.FileContent(), aFileName);
  // The gallery saved holds its run commands as they are.
  if (!aIsStyle)
    UnreadCommandSections().clear();
}

// A gallery, style or navigation file is a regular file: a folder is none,
// and a named pipe or a device would be read as long as it gives.
void RequireRegularFile(const QString &aFileName, const struct stat &aStatus)
{
  if (S_ISDIR(aStatus.st_mode))
    KelnoException(QStringLiteral("\"%1\" is a folder, not a gallery or style file.").arg(aFileName));
  if (!S_ISREG(aStatus.st_mode))
    KelnoException(QStringLiteral("\"%1\" is no regular file (a named pipe, a device or a socket), so it is not "
                                  "read as a gallery or style file.")
                       .arg(aFileName));
}

void RequireSettingsFile(const QString &aFileName)
{
  struct stat lStatus = {};
  if (::stat(QFile::encodeName(aFileName).constData(), &lStatus) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      KelnoException(QStringLiteral("The file \"%1\" does not exist.").arg(aFileName));
    KelnoException(QStringLiteral("Unable to read the file \"%1\": %2")
                       .arg(aFileName, QString::fromLocal8Bit(std::strerror(errno))));
  }
  RequireRegularFile(aFileName, lStatus);
}

// The file's bytes, read once: what is read is what is judged. Before
// anything changes: a file that cannot be read must not reset the gallery.
// What is opened is checked, not only the name: the file may be swapped for
// a pipe meanwhile, which is opened without waiting for a writer.
QByteArray ReadSettingsFile(const QString &aFileName)
{
  RequireSettingsFile(aFileName);
  const int lHandle = ::open(QFile::encodeName(aFileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat lStatus = {};
  if (lHandle >= 0 && ::fstat(lHandle, &lStatus) == 0 && !S_ISREG(lStatus.st_mode)) {
    ::close(lHandle);
    RequireRegularFile(aFileName, lStatus);
  }
  QFile lFile;
  if (lHandle < 0 || !lFile.open(lHandle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    const QString lWhy = lHandle < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : lFile.errorString();
    if (lHandle >= 0)
      ::close(lHandle);
    KelnoException(QStringLiteral("Unable to read the file \"%1\": %2").arg(aFileName, lWhy));
  }
  // Real gallery, style and preset files are kilobytes; a huge one is not
  // read into memory at all. The size is taken from what is read: the file
  // may grow meanwhile.
  const QByteArray lContent = lFile.read(kMaxSettingsFileSize + 1);
  if (lContent.size() > kMaxSettingsFileSize)
    KelnoException(QStringLiteral("The file \"%1\" is larger than %2 MB, the most a gallery, style or navigation "
                                  "file may hold; it is not read.")
                       .arg(aFileName)
                       .arg(kMaxSettingsFileSize / (1024 * 1024)));
  for (qsizetype lStart = 0; lStart < lContent.size();) {
    qsizetype lEnd = lContent.indexOf('\n', lStart);
    if (lEnd < 0)
      lEnd = lContent.size();
    if (lEnd - lStart > kMaxSettingsLineSize)
      KelnoException(QStringLiteral("The file \"%1\" holds a line longer than %2 KB, the most a line of a gallery, "
                                    "style or navigation file may hold; it is not read.")
                         .arg(aFileName)
                         .arg(kMaxSettingsLineSize / 1024));
    lStart = lEnd + 1;
  }
  return lContent;
}

TMemIniFile64 IniOfContent(const QString &aFileName, const QByteArray &aContent)
{
  TMemIniFile64 lIni;
  lIni.Rename(aFileName, false);
  lIni.LoadFromContent(aContent);
  return lIni;
}

// Why a file's content is not that of a gallery or style file; empty when
// it is: text with a key in "[Version]", which every file of this program
// begins with, or in a section the gallery reader reads (the early files
// have no "[Version]").
QString NoSettingsFileReason(const QByteArray &aContent, const TMemIniFile64 &aIni)
{
  if (aContent.isEmpty())
    return QStringLiteral("it is empty.");
  if (aContent.contains('\0'))
    return QStringLiteral("it holds binary data, not text.");
  QStringList lSections{QStringLiteral("Version")};
  for (const TSettingDef &d : GallerySettingsTable())
    if (d.Section)
      lSections << QLatin1String(d.Section);
  for (const QString &lSection : aIni.ReadSections())
    if (lSections.contains(lSection, Qt::CaseInsensitive) && !aIni.ReadSection(lSection).isEmpty())
      return QString();
  return QStringLiteral("it holds no section of one, such as [Version] or [General].");
}

} // namespace

void SaveKelnoFile(const QString &aFileName, bool aIsStyle, bool aIsTempFile)
{
  try {
    WriteKelnoFile(aFileName, aIsStyle, aIsTempFile);
  } catch (const std::runtime_error &e) {
    KelnoException(ErrorText(e));
  }
  if (!aIsStyle && !aIsTempFile) {
    MakeCurrentGallery(aFileName);
    gOpenedSettings = GalleryFileContent();
  }
}

void OpenKelnoFile(const QString &aFileName, bool aIsStyle, bool aCheckFileChanged)
{
  // The question first, then the file as it is after it: the save that the
  // question leads to may be of this very file.
  if (!aIsStyle && aCheckFileChanged) {
    RequireSettingsFile(aFileName);
    if (!KelnoFileSaveChangesAsk())
      return;
  }
  const QByteArray lContent = ReadSettingsFile(aFileName);
  const TMemIniFile64 lIni = IniOfContent(aFileName, lContent);
  ReadKelnoSettings(lIni, aIsStyle);
  TakeFromElsewhere(FindFromElsewhere(aFileName, lContent, lIni, aIsStyle ? sfkStyle : sfkGallery));
  if (aIsStyle)
    return;
  GalleryFileService().LoadSourceFolderImages();
  MakeCurrentGallery(aFileName);
  gOpenedSettings = GalleryFileContent();
}

TFileFromElsewhere AllowKelnoFile(const QString &aFileName)
{
  const bool lIsStyle = aFileName.endsWith(QLatin1String(".kls"), Qt::CaseInsensitive);
  const QByteArray lContent = ReadSettingsFile(aFileName);
  const TMemIniFile64 lIni = IniOfContent(aFileName, lContent);
  if (const QString lWhy = NoSettingsFileReason(lContent, lIni); !lWhy.isEmpty())
    KelnoException(QStringLiteral("\"%1\" is no gallery or style file: %2").arg(aFileName, lWhy));
  ResetAllGallerySettings();
  ReadKelnoSettings(lIni, lIsStyle);
  TFileFromElsewhere lFile = FindFromElsewhere(aFileName, lContent, lIni, lIsStyle ? sfkStyle : sfkGallery);
  QString lError;
  if (!AllowFromElsewhere(lFile, &lError))
    KelnoException(lError);
  return lFile;
}

namespace {

// Throws when the gallery file cannot be read.
bool GalleryDiffersFromItsFile()
{
  const QByteArray lContent = GalleryFileContent();
  if (KelnoFileUnnamed || !QFileInfo(KelnoFileName).isFile())
    return lContent != NewKelnoFile;
  // A file written by hand or by another release holds the same settings
  // in other bytes: nothing changed while the settings are those it gave.
  if (lContent == gOpenedSettings)
    return false;
  QFile lFile(KelnoFileName);
  if (!lFile.open(QIODevice::ReadOnly))
    throw std::runtime_error(lFile.errorString().toStdString());
  return lFile.readAll() != lContent;
}

} // namespace

bool KelnoFileHasChanged()
{
  try {
    return GalleryDiffersFromItsFile();
  } catch (const std::exception &e) {
    ShowExtensiveError(QStringLiteral("Unable to check if file has changed (KelnFileHasChanged)"), ErrorText(e));
    return true;
  }
}

bool KelnoFileHasChangedSilently()
{
  try {
    return GalleryDiffersFromItsFile();
  } catch (const std::exception &) {
    return true;
  }
}

void SaveNewGalleryBaseline()
{
  NewKelnoFile = GalleryFileContent();
}

void SaveGalleryBaseline()
{
  if (KelnoFileUnnamed || !QFileInfo(KelnoFileName).isFile())
    SaveNewGalleryBaseline();
  else
    gOpenedSettings = GalleryFileContent();
}

bool KelnoFileSaveChangesAsk()
{
  if (!KelnoFileHasChanged())
    return true;
  const int lAnswer = KelnoDialog(QStringLiteral("Save changes to \"%1\"?").arg(KelnoFileName), mtConfirmation,
                                  MsgDlgButtons({mbYes, mbNo, mbCancel}));
  if (lAnswer == mrCancel)
    return false;
  if (lAnswer != mrYes)
    return true;
  if (KelnoFileUnnamed)
    return SaveKelnoFileWithDialog();
  SaveKelnoFile(KelnoFileName, false, false);
  return true;
}

bool SaveKelnoFileWithDialog()
{
  // No window may wait for a user during an unattended run.
  if (CommandLineProcessing || !KelnoFileDialogs().AskSaveFileName)
    return false;
  const QString lFileName = KelnoFileDialogs().AskSaveFileName(QStringLiteral("Save web pages settings"),
                                                               QStringLiteral("Kelno files (*.kln)"), KelnoFileName,
                                                               DialogStartFolder({Settings.LastOpenFileFolder}));
  if (lFileName.isEmpty())
    return false;
  SaveKelnoFile(lFileName, false, false);
  Settings.LastOpenFileFolder = QFileInfo(lFileName).absolutePath();
  return true;
}

void NewGallery(bool aLoadDefaultStyle, const QString &aNewSourceFolder)
{
  QString lStyleFile;
  if (aLoadDefaultStyle)
    lStyleFile = GalleryStyleFileName(Settings.DefaultGalleryStyle);
  else if (!KelnoFileDialogs().AskNewGallery || !KelnoFileDialogs().AskNewGallery(lStyleFile))
    return;

  ResetAllGallerySettings();
  SetUnnamedGallery();
  GalleryFileService().ClearImages();
  if (!lStyleFile.isEmpty() && QFileInfo(lStyleFile).isFile())
    OpenKelnoFile(lStyleFile, true, false);
  GalleryFileService().SetSourceFolder(aNewSourceFolder);
  if (FormKelnoMain) {
    FormKelnoMain->SetGUI();
    FormKelnoMain->AddToFormCaption(KelnoFileName);
  }
  try {
    SaveNewGalleryBaseline();
  } catch (const std::exception &e) {
    ShowExtensiveError(QStringLiteral("Unable to save temp new file (NewFile)"), ErrorText(e));
  }
}

void OpenNavigationPreset(const QString &aFileName)
{
  const QByteArray lContent = ReadSettingsFile(aFileName);
  const TMemIniFile64 lIni = IniOfContent(aFileName, lContent);
  OpenNavigationData(lIni);
  TakeFromElsewhere(FindFromElsewhere(aFileName, lContent, lIni, sfkNavigation));
}

void SaveNavigationPreset(const QString &aFileName)
{
  TMemIniFile64 lIni = NewIniFile(aFileName);
  SaveNavigationData(lIni);
  lIni.SetEncoding(teUTF8);
  try {
    lIni.UpdateFile();
  } catch (const std::runtime_error &e) {
    KelnoException(ErrorText(e));
  }
  RememberWritten(lIni.FileContent(), aFileName);
}

namespace {

TPresetFolder GalleryStyles()
{
  return TPresetFolder(UserGalleryStylesPath(), Settings.GalleryStylesPath);
}

} // namespace

void GetGalleryStyleList(QStringList &aStringList)
{
  aStringList = GalleryStyles().Names(true);
}

QString GalleryStyleFileName(const QString &aStyleName)
{
  return GalleryStyles().FileOf(aStyleName);
}

QString UserGalleryStylesPath()
{
  return Settings.UserLayoutsPath.isEmpty() ? QString() : Settings.UserLayoutsPath + QStringLiteral("Gallery/");
}
