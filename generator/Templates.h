#pragma once
// The page templates of the current gallery: where each file comes from
// (the template set, the user's own page templates, the default folder),
// reading them by byte-order mark, upgrading old tags and offering to reset
// a template that lacks a tag the pages cannot do without.

#include <QString>
#include <cstdint>

struct THTMLPagePass;

// Which default a reset falls back to.
enum TKelnoTemplateType : int32_t { attIndexPage = 0, attImagePage = 1, attOther = 2 };

// The user's own template sets; looked at before the shipped ones.
QString UserTemplatesPath();
// A template set name is one plain folder name: not empty, ".", "..", and
// without "/" or "\", so it never leads out of its templates folder.
bool IsTemplateSetName(const QString &aName);
// The folder of the template set TemplateName (trailing "/"), the user's
// first; empty when the name is not one plain folder name or no such set exists.
QString TemplateSetPath(const QString &aTemplateName);

void InitTemplatePaths();
// An existing absolute name as it is; else the file of the template set
// (advanced templates); else the default folder's file. KelnoException
// "The template file %s could not be found." when that is missing too.
QString Get_Template_FullFileName(const QString &aTemplateFileName);
QString GetIndexPageTemplateFullFileName();
// The index page template of the gallery holds "{indexpage.doctype}", so the
// document type of the preferences is what its pages get; false when it
// writes its own, and true when it cannot be read (the run reports that).
bool IndexTemplateTakesDocType();
QString GetImagePageTemplateFullFileName();
// Why the user's own page templates the gallery names are not used: the
// template type is "None" (as in the shipped styles), so the pages come from
// the program's design. Empty when none is named or the type uses them.
QString OwnTemplatesIgnoredText();
// Reads a template file decoded by its byte-order mark (UTF-8 when valid,
// else Windows-1252 without one).
QString ReadTemplateFile(const QString &aFullFileName);
void LoadTemplate(QString &aTemplate, const QString &aFileName);
void LoadTemplates(THTMLPagePass &aPass);

// A thumbnail tag ("{indexpage.thumbnail" not followed by ".").
bool Template_Contains_Thumbnail_Tag(const QString &aTemplate);

QString Upgrade_ImagePage_Template(const QString &aOldTemplate);
QString Upgrade_IndexPage_Template(const QString &aOldTemplate);
// Upgrades, then offers to save the upgrade over the user's own page template.
QString Upgrade_ImagePage_Template_And_AskToSave(const QString &aOldTemplate);
QString Upgrade_IndexPage_Template_And_AskToSave(const QString &aOldTemplate);

void ResetTemplateFileToDefault(const QString &aTemplateFile, TKelnoTemplateType aTemplateType);
void ResetTemplateIfTagMissing(QString &aTemplate, const QString &aTag, const QString &aTemplateFileName);
void ResetTemplateIfBodyOrHeadTagMissing(QString &aTemplate, const QString &aHeadTag, const QString &aTemplateFileName,
                                         TKelnoTemplateType aTemplateType);
// The upgrade and critical-tag checks of every HTML initialisation. An old
// image page template is upgraded in every run; during command-line
// processing nothing is asked, so the user's file stays as it is.
void Upgrade_Templates_If_Required(THTMLPagePass &aPass);
