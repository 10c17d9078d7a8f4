/*
 * Finds, reads and repairs the template files that a gallery's pages are made from. A load first
 * derives two folders from Settings and keeps them in file-level variables, then fills the pass:
 * the two page templates may be the user's own files, the others are looked up by bare name in the
 * chosen set and then in the default folder. These lookups rest on the kept folders, so
 * InitTemplatePaths must run before them, and again once the template settings change. The tag
 * checks work on a pass already filled; they may ask the user, overwrite a template file and read
 * it again. A template found nowhere ends in KelnoException, while a missing set or own page
 * template costs only a warning.
 */
#include "generator/Templates.h"
#include "generator/HTMLUtils.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TWStrings.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/twTextCodec.h"
#include "generator/HTMLPagePass.h"
#include "generator/HTMLTextFile.h"
#include "generator/TakenFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Ends with "/", because file names are appended to it directly. Empty until InitTemplatePaths has
// run.
QString uDefaultTemplatePath;
// Empty unless advanced templates are chosen and their set exists; empty sends every lookup to the
// default folder.
QString uAdvancedTemplatesPath;

const QString kIndexPage = QStringLiteral("indexpage.html");
const QString kImagePage = QStringLiteral("imagepage.html");

// The named templates after the two page templates, in reading order.
const struct {
  // A pointer to member, so that one loop in LoadTemplates can fill each field of whatever pass it
  // is given.
  QString THTMLPagePass::*Template;
  const char *FileName;
} kNamedTemplates[] = {
    {&THTMLPagePass::TP_indexpage_body, "indexpage_body.html"},
    {&THTMLPagePass::TP_indexpage_table_emptycell, "indexpage_table_emptycell.html"},
    {&THTMLPagePass::TP_indexpage_navigation, "indexpage_navigation.html"},
    {&THTMLPagePass::TP_thumbnail_image, "indexpage_thumbnail_image.html"},
    {&THTMLPagePass::TP_thumbnail_title, "indexpage_thumbnail_title.html"},
    {&THTMLPagePass::TP_imagepage_body, "imagepage_body.html"},
    {&THTMLPagePass::TP_imagepage_navigation, "imagepage_navigation.html"},
    {&THTMLPagePass::TP_imagepage_imageandtitle_none, "imagepage_imageandtitle_none.html"},
    {&THTMLPagePass::TP_imagepage_imageandtitle_top, "imagepage_imageandtitle_top.html"},
    {&THTMLPagePass::TP_imagepage_imageandtitle_bottom, "imagepage_imageandtitle_bottom.html"},
    {&THTMLPagePass::TP_imagepage_imageandtitle_left, "imagepage_imageandtitle_left.html"},
    {&THTMLPagePass::TP_imagepage_imageandtitle_right, "imagepage_imageandtitle_right.html"},
};

QString WithSlash(const QString &aFolder)
{
  return aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

// A folder of that name does not count as a file, so callers may go on to open or copy what passes
// here.
bool FileExists(const QString &aFileName)
{
  return !aFileName.isEmpty() && QFileInfo(aFileName).isFile();
}

// The page templates and the set the settings name that are not there: the
// defaults stand in, and the run says so among its warnings.
void TellMissingTemplates()
{
  const TKelnoSettings &s = Settings;
  if (s.KelnoTemplatesType == attAdvanced) {
    if (s.TemplateName.trimmed().isEmpty())
      WarnOnce(QStringLiteral("Advanced templates are chosen (\"KelnoTemplatesType=2\"), but no template set is named "
                              "(\"TemplateName\"): the default templates are used."));
    else if (TemplateSetPath(s.TemplateName).isEmpty())
      WarnOnce(QStringLiteral("The template set \"%1\" does not exist: the default templates are used.")
                   .arg(s.TemplateName));
    // The user's own page templates play no part with a set, so a stale name among them deserves
    // no warning.
    return;
  }
  if (s.KelnoTemplatesType != attSimple)
    return;
  // FileName is a reference into Settings, which is fine only because the table does not outlive
  // this call.
  const struct {
    bool Use;
    const QString &FileName;
    const char *Page;
  } kOwn[] = {{s.UseIndexTemplate, s.TemplateIndexFileName, "index"},
              {s.UseImageTemplate, s.TemplateImageFileName, "image"}};
  for (const auto &t : kOwn)
    if (t.Use && !t.FileName.trimmed().isEmpty() && !FileExists(t.FileName))
      WarnOnce(QStringLiteral("The %1 page template \"%2\" does not exist: the default one is used.")
                   .arg(QLatin1String(t.Page), t.FileName));
}

// The user's own page template when the simple kind names one that exists.
QString SimpleTemplate(bool aUse, const QString &aFileName)
{
  // The order matters: MayTakeFile expects an existing file and logs what it refuses, so it is
  // asked last, about a file that would really be used. A refused file gives an empty result, and
  // the callers fall back as if none were named.
  if (Settings.KelnoTemplatesType == attSimple && aUse && FileExists(aFileName) && MayTakeFile(aFileName, nfTemplate))
    return aFileName;
  return QString();
}

QString Quoted(const QString &aText)
{
  return QLatin1Char('"') + aText + QLatin1Char('"');
}

// The old-tag upgrade with its question; aAsk is the question's beginning.
QString UpgradeAndAskToSave(const QString &aUpgraded, bool aUse, const QString &aUserFile, const QString &aAsk,
                            const QString &aQuestion)
{
  // The question is put only when the text came from the user's own file; a template of a set or
  // of the default folder is never saved over here. Whatever the answer, the run goes on with the
  // upgraded text.
  if (!SimpleTemplate(aUse, aUserFile).isEmpty()
      && KelnoDialog(aAsk + Quoted(aUserFile) + aQuestion, mtConfirmation, MsgDlgButtons({mbYes, mbNo})) == mrYes)
    SaveTextToFile(aUserFile, aUpgraded, true);
  return aUpgraded;
}

// Yes resets and reads the file again, No may switch the checks off, Cancel
// ends the run.
void AskToReset(QString &aTemplate, const QString &aTemplateFileName, const QString &aTag, const QString &aLastSentence,
                TKelnoTemplateType aTemplateType)
{
  const QString lFullName = Get_Template_FullFileName(aTemplateFileName);
  // Counts only together with No; with Yes or Cancel the tick is ignored.
  bool lNeverReset = false;
  const int lAnswer = CondMessageDlg(
      QStringLiteral("The template file ") + Quoted(lFullName) + QStringLiteral(" does not contain a ") + Quoted(aTag)
          + QStringLiteral(" tag.") + kCRLF + kCRLF + aLastSentence,
      mtWarning, MsgDlgButtons({mbYes, mbNo, mbCancel}), lNeverReset, QStringLiteral("Don't ask again. (Never reset)"));
  if (lAnswer == mrYes) {
    ResetTemplateFileToDefault(aTemplateFileName, aTemplateType);
    // The text in memory must follow the file, or the pages would still be made from the template
    // without the tag. If nothing was copied, this reads the old text again.
    LoadTemplate(aTemplate, aTemplateFileName);
  } else if (lAnswer == mrNo) {
    Settings.WarnIfMissingCriticalTags = !lNeverReset;
  } else {
    // Any answer other than Yes or No lands here, not just Cancel.
    KelnoException(QStringLiteral("User interupt"));
  }
}

} // namespace

// Nothing is put between the two parts, so KelnoAppDataPath has to end with "/".
QString UserTemplatesPath()
{
  return Settings.KelnoAppDataPath + QStringLiteral("Templates/");
}

bool IsTemplateSetName(const QString &aName)
{
  return !aName.isEmpty() && aName != QLatin1String(".") && aName != QLatin1String("..")
         && !aName.contains(QLatin1Char('/')) && !aName.contains(QLatin1Char('\\'));
}

QString TemplateSetPath(const QString &aTemplateName)
{
  if (!IsTemplateSetName(aTemplateName))
    return QString();
  // A set in the user's folder hides a shipped one of the same name: with "Dark" in both, the
  // user's "Dark/" is returned and the shipped one is not looked at.
  for (const QString &lBase : {UserTemplatesPath(), WithSlash(Settings.TemplatesPath)}) {
    const QString lFolder = lBase + aTemplateName;
    if (QFileInfo(lFolder).isDir())
      return lFolder + QLatin1Char('/');
  }
  return QString();
}

// Both paths are snapshots of Settings: a later change of the template type, set or folder has no
// effect on them until this runs again.
void InitTemplatePaths()
{
  uDefaultTemplatePath = WithSlash(Settings.OriginalTemplatesFolder);
  uAdvancedTemplatesPath =
      Settings.KelnoTemplatesType == attAdvanced ? TemplateSetPath(Settings.TemplateName) : QString();
}

QString Get_Template_FullFileName(const QString &aTemplateFileName)
{
  // Only a full path stands for itself; a bare name never reaches into the
  // process's current folder.
  if (QDir::isAbsolutePath(aTemplateFileName) && FileExists(aTemplateFileName))
    return aTemplateFileName;
  // A full path that no longer exists is cut to its file name and looked up like a bare one: a
  // missing "/old/place/indexpage.html" becomes "indexpage.html" in the set, then in the default
  // folder.
  const QString lName =
      QDir::isAbsolutePath(aTemplateFileName) ? QFileInfo(aTemplateFileName).fileName() : aTemplateFileName;
  // A set need not be complete: each file it lacks is taken from the default folder. The type is
  // tested as well as the path, since the path may date from earlier settings.
  if (Settings.KelnoTemplatesType == attAdvanced && !uAdvancedTemplatesPath.isEmpty()
      && FileExists(uAdvancedTemplatesPath + lName))
    return uAdvancedTemplatesPath + lName;
  const QString lDefault = uDefaultTemplatePath + lName;
  if (!FileExists(lDefault))
    KelnoException(QStringLiteral("The template file %1 could not be found.").arg(lDefault));
  return lDefault;
}

QString GetIndexPageTemplateFullFileName()
{
  const QString lUser = SimpleTemplate(Settings.UseIndexTemplate, Settings.TemplateIndexFileName);
  return lUser.isEmpty() ? Get_Template_FullFileName(kIndexPage) : lUser;
}

bool IndexTemplateTakesDocType()
{
  // Sets the paths itself, so it can be asked before any templates are loaded. The lookup raises
  // when the default file is missing too; that is caught here and answered with true.
  try {
    InitTemplatePaths();
    QFile lFile(GetIndexPageTemplateFullFileName());
    if (!lFile.open(QIODevice::ReadOnly))
      return true;
    return DecodeText(lFile.readAll()).contains(QLatin1String("{indexpage.doctype}"), Qt::CaseInsensitive);
  } catch (const std::exception &) {
    return true;
  }
}

QString GetImagePageTemplateFullFileName()
{
  const QString lUser = SimpleTemplate(Settings.UseImageTemplate, Settings.TemplateImageFileName);
  return lUser.isEmpty() ? Get_Template_FullFileName(kImagePage) : lUser;
}

QString OwnTemplatesIgnoredText()
{
  const TKelnoSettings &s = Settings;
  if (s.KelnoTemplatesType != attNone)
    return QString();
  QStringList lNamed;
  if (s.UseIndexTemplate && !s.TemplateIndexFileName.trimmed().isEmpty())
    lNamed << Quoted(s.TemplateIndexFileName);
  if (s.UseImageTemplate && !s.TemplateImageFileName.trimmed().isEmpty())
    lNamed << Quoted(s.TemplateImageFileName);
  if (lNamed.isEmpty())
    return QString();
  // With two files named, the brackets hold both in quotes, such as ("a.html", "b.html").
  return QStringLiteral("Your own page templates (%1) are not used: the template type is \"None\". Choose "
                        "\"Simple\" under Edit, HTML Templates... to use them.")
      .arg(lNamed.join(QStringLiteral(", ")));
}

QString ReadTemplateFile(const QString &aFullFileName)
{
  QFile lFile(aFullFileName);
  // Both values go into one arg call, which fills the places in a single pass: a file name that
  // itself contains "%2" is not taken for a place.
  if (!lFile.open(QIODevice::ReadOnly))
    KelnoException(
        QStringLiteral("Unable to read the template file \"%1\": %2.").arg(aFullFileName, lFile.errorString()));
  return DecodeText(lFile.readAll());
}

void LoadTemplate(QString &aTemplate, const QString &aFileName)
{
  // When the lookup or the reading raises, aTemplate keeps its former text.
  aTemplate = ReadTemplateFile(Get_Template_FullFileName(aFileName));
}

void LoadTemplates(THTMLPagePass &aPass)
{
  // Must come first: both the warnings' defaults and all the reads below depend on the paths of
  // the current settings.
  InitTemplatePaths();
  TellMissingTemplates();
  aPass.TP_indexpage = ReadTemplateFile(GetIndexPageTemplateFullFileName());
  aPass.TP_imagepage = ReadTemplateFile(GetImagePageTemplateFullFileName());
  // These go by bare name, so the user's own page templates never replace them. The first one
  // found nowhere raises and leaves the pass partly filled.
  for (const auto &t : kNamedTemplates)
    LoadTemplate(aPass.*t.Template, QLatin1String(t.FileName));
  // Cleared before the early return, so that a pass used again does not carry over the includes of
  // an earlier set.
  aPass.include_files_indexpage.clear();
  aPass.include_files_imagepage.clear();
  if (Settings.KelnoTemplatesType != attAdvanced || uAdvancedTemplatesPath.isEmpty())
    return;
  // The pairs are copied but hold pointers, so writing through lList reaches the pass.
  for (auto [lList, lName] : {std::pair{&aPass.include_files_indexpage, "include_indexpage.txt"},
                              std::pair{&aPass.include_files_imagepage, "include_imagepage.txt"}}) {
    // Include files are optional and belong to the set alone: a missing one leaves its text empty,
    // and the default folder is not searched.
    const QString lFile = uAdvancedTemplatesPath + QLatin1String(lName);
    if (FileExists(lFile))
      *lList = ReadTemplateFile(lFile);
  }
}

bool Template_Contains_Thumbnail_Tag(const QString &aTemplate)
{
  // The last class needs one more character that is no dot: "{indexpage.thumbnail}" and "{
  // indexpage.thumbnail}" match, "{indexpage.thumbnail.x}" does not. Upper and lower case are told
  // apart here, unlike in the tag checks below.
  static const QRegularExpression kThumbnailTag(QStringLiteral("\\{\\s*indexpage\\.thumbnail[^\\.]"));
  return kThumbnailTag.match(aTemplate).hasMatch();
}

// Works on the text alone and touches no file, which is why command-line runs can call it
// directly.
QString Upgrade_ImagePage_Template(const QString &aOldTemplate)
{
  QString lText = ReplaceStrings(aOldTemplate, QStringLiteral("<KelnoImage>"), QStringLiteral("{imagepage.body}"));
  return ReplaceStrings(lText, QStringLiteral("<KelnoImagePageHTMLTitle>"), QStringLiteral("{imagepage.htmltitle}"));
}

QString Upgrade_IndexPage_Template(const QString &aOldTemplate)
{
  QString lText = ReplaceStrings(aOldTemplate, QStringLiteral("<KelnoIndex>"), QStringLiteral("{indexpage.body}"));
  return ReplaceStrings(lText, QStringLiteral("<KelnoIndexPageHTMLTitle>"), QStringLiteral("{indexpage.htmltitle}"));
}

QString Upgrade_ImagePage_Template_And_AskToSave(const QString &aOldTemplate)
{
  return UpgradeAndAskToSave(Upgrade_ImagePage_Template(aOldTemplate), Settings.UseImageTemplate,
                             Settings.TemplateImageFileName, QStringLiteral("The image page template file "),
                             QStringLiteral(" is in an old format. Do you want Kelno to upgrade the template file?"));
}

QString Upgrade_IndexPage_Template_And_AskToSave(const QString &aOldTemplate)
{
  return UpgradeAndAskToSave(
      Upgrade_IndexPage_Template(aOldTemplate), Settings.UseIndexTemplate, Settings.TemplateIndexFileName,
      QStringLiteral("The index page template file "),
      QStringLiteral(" contains old Kelno tags. Do you want Kelno to upgrade the template file?"));
}

void ResetTemplateFileToDefault(const QString &aTemplateFile, TKelnoTemplateType aTemplateType)
{
  const QString lFile = Get_Template_FullFileName(aTemplateFile);
  QString lDefault;
  // A page template of the user's own may have any name, so its default is found by the page type:
  // "my.html" reset as attIndexPage is looked up as "indexpage.html". Other templates share their
  // file name with their default.
  switch (aTemplateType) {
  case attIndexPage: lDefault = Get_Template_FullFileName(kIndexPage); break;
  case attImagePage: lDefault = Get_Template_FullFileName(kImagePage); break;
  default: lDefault = uDefaultTemplatePath + QFileInfo(lFile).fileName(); break;
  }
  // The paths are compared because the template in use may be the default file itself, which must
  // not be copied onto itself. A name the default folder lacks leaves the file untouched.
  if (FileExists(lDefault) && QFileInfo(lDefault).absoluteFilePath() != QFileInfo(lFile).absoluteFilePath())
    CopyFileReplacing(lDefault, lFile, ssSync); // a failed reset stays silent
}

void ResetTemplateIfTagMissing(QString &aTemplate, const QString &aTag, const QString &aTemplateFileName)
{
  // Case is ignored, so "<BODY" in an old template satisfies a check for "<body".
  if (!aTemplate.contains(aTag, Qt::CaseInsensitive))
    AskToReset(aTemplate, aTemplateFileName, aTag,
               QStringLiteral("Do you want to reset the template file? The current file will be overwritten."),
               attOther);
}

void ResetTemplateIfBodyOrHeadTagMissing(QString &aTemplate, const QString &aHeadTag, const QString &aTemplateFileName,
                                         TKelnoTemplateType aTemplateType)
{
  // Any one of the three is enough; the question comes only when all are missing, and it names
  // just the head tag. A page with "</head>" but no "<body" therefore passes here.
  for (const QString &lTag : {aHeadTag, QStringLiteral("</head>"), QStringLiteral("<body")})
    if (aTemplate.contains(lTag, Qt::CaseInsensitive))
      return;
  AskToReset(aTemplate, aTemplateFileName, aHeadTag,
             QStringLiteral(" Do you want Kelno to reset the template file? The current file will be overwritten."),
             aTemplateType);
}

void Upgrade_Templates_If_Required(THTMLPagePass &aPass)
{
  // Every run reads an old image page template upgraded; only the offer to
  // save the upgrade over the user's own file needs someone to answer it.
  if (aPass.TP_imagepage.contains(QStringLiteral("<KelnoImage>"), Qt::CaseInsensitive))
    aPass.TP_imagepage = CommandLineProcessing ? Upgrade_ImagePage_Template(aPass.TP_imagepage)
                                               : Upgrade_ImagePage_Template_And_AskToSave(aPass.TP_imagepage);
  if (CommandLineProcessing)
    return;
  // Read once: a "never" answer counts from the next pass on.
  if (!Settings.WarnIfMissingCriticalTags)
    return;
  // Left open on purpose, so that a tag with attributes, such as "<body class=...>", is found too.
  const QString lBody = QStringLiteral("<body");
  // The full name is passed on, not "indexpage.html": a reset then acts on the very file the text
  // was read from, which may be the user's own.
  const QString lIndexPage = GetIndexPageTemplateFullFileName();
  ResetTemplateIfBodyOrHeadTagMissing(aPass.TP_indexpage, QStringLiteral("{indexpage.head}"), lIndexPage, attIndexPage);
  // Comes after the head check because a Yes there has replaced the text; this looks at the
  // template as it is now.
  ResetTemplateIfTagMissing(aPass.TP_indexpage, lBody, lIndexPage);
  // The partial templates go by bare name, which leads the reset and the reading after it to the
  // same file that LoadTemplates chose.
  ResetTemplateIfTagMissing(aPass.TP_indexpage_body, QStringLiteral("{indexpage.subcategories}"),
                            QStringLiteral("indexpage_body.html"));
  ResetTemplateIfTagMissing(aPass.TP_indexpage_navigation, QStringLiteral("{indexpage.navigation.up}"),
                            QStringLiteral("indexpage_navigation.html"));
  const QString lImagePage = GetImagePageTemplateFullFileName();
  ResetTemplateIfBodyOrHeadTagMissing(aPass.TP_imagepage, QStringLiteral("{imagepage.head}"), lImagePage, attImagePage);
  ResetTemplateIfTagMissing(aPass.TP_imagepage, lBody, lImagePage);
  ResetTemplateIfTagMissing(aPass.TP_imagepage_body, QStringLiteral("{imagepage.navigation.bar}"),
                            QStringLiteral("imagepage_body.html"));
}
