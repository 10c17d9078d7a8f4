#pragma once
// Program-specific helpers shared by the designer, the generator, the
// explorer and the gallery files: which files are pictures and which ones a
// gallery run wrote; relative paths between the parts of a gallery; the
// program's own pictures; gallery-style adjustments, title layouts and the
// title combo boxes; effect previews; browser, sound, log and toolbars.

#include "core/ImagingDefs.h"
#include "core/UserDefs.h"

#include <QString>
#include <functional>
#include <initializer_list>

class QAction;
class QComboBox;
class QKeySequence;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;
class TBitmap32;
class TImageEffect;

// ---- picture files
// A picture format the loader reads; movies as the ShowMovies option says;
// web pages and shortcuts when ShowHTMLImages and aIncludeHTMLFiles.
bool IsImage(const QString &aFileName, bool aIncludeHTMLFiles);
// A file that a gallery run wrote into its own source folder.
bool IsKelnoWebImage(const QString &aFullFileName);
// The folder holds a visible file that is a picture the generator did not write.
bool ContainsImages(const QString &aFolder);
// A style or gallery file.
bool IsKelnoWebPageCreatorFile(const QString &aFileName);

// ---- paths inside a generated gallery ("/"-separated, relative)
// The text before the first "/"; all of it when it has none or begins with it.
QString GetNextFolder(const QString &aFolder);
// The text after the first "/" or "\"; empty when there is neither.
QString RemoveFirstFolder(const QString &aPath);
// 1-based position of the first character of S that is one of Delimiters;
// -1 when none. The second half of a surrogate pair never counts.
int FirstDelimiter(const QString &Delimiters, const QString &S);
// One ".." per folder of the relative path, joined by "/".
QString SubURLPathToUpPath(const QString &aSubPath);
QString SubLocalPathToUpPath(const QString &aSubPath);
// From one gallery location to another: ends in "/" unless empty, and is
// path-encoded for the pages.
QString GetRelUrlPath(const QString &FromPath, const QString &ToPath, TFileLocationType FromType,
                      TFileLocationType ToType);
// The same relative path for the file system: not encoded.
QString GetRelDirPath(const QString &FromPath, const QString &ToPath, TFileLocationType FromType,
                      TFileLocationType ToType);
// "<FolderName>" (the source folder's last name) and, during multi-folder
// processing, "<PathFromRootFolder>", in any letter case.
QString ReplaceFolderNameTags(const QString &aText);

// ---- the program's own pictures
// A button, background or banner picture named in a gallery whose file does
// not exist is looked for under the same file name in the program's folder
// of that kind; when found there the name is changed to that file, as is a
// name of another installation's shipped picture that this one has too. True
// when the name (changed or not) names an existing file.
bool ButtonImageCheck(QString &aFullFileName);
bool BackgroundImageCheck(QString &aFullFileName);
bool BannerImageCheck(QString &aFullFileName);

// ---- gallery style and titles
// KelnoException for a value without a name.
QString GalleryStyleToText(TGalleryStyle aGalleryStyle);
// Lightbox and Fancybox need the browser's standards mode: an XHTML or an
// HTML5 document type.
bool DocTypeSuitsScriptedViewers(const QString &aDocType);
// Adjusts the settings to a newly chosen style; false only when the user
// declined the adjustment Lightbox and Fancybox need.
bool OptimizeGallerySettingsForStyle(TGalleryStyle aGalleryStyle);
void ResetThumbnailTitleLayout();
// The title format of an entry of the title combo boxes; entry 13 keeps the
// user's own format.
void SetImageTitleFormat(int aCBItemIndex, QString &ATitleFormat);
// The entry of the title combo boxes that shows a title format (letter case
// ignored): 0 for none, 13 for the user's own format.
int TitleFormatComboIndex(const QString &aTitleFormat);

// Entries of the title combo boxes and their values. An entry outside the
// list reads as noted per pair; a value without an entry selects as noted.
void GetTitleLocationComboBox(const QComboBox *aComboBox, TTitleLocation &aTitleLocation, bool aIncludeWrap);
void SetTitleLocationComboBox(QComboBox *aComboBox, TTitleLocation aTitleLocation, bool aIncludeWrap);
THtmlAlign GetTitleTextAlignComboBox(const QComboBox *aComboBox); // else left
void SetTitleTextAlignComboBox(QComboBox *aComboBox, THtmlAlign aAlign);
THTMLVAlign GetTitleValignComboBox(const QComboBox *aComboBox); // else bottom
void SetTitleValignComboBox(QComboBox *aComboBox, THTMLVAlign aAlign);
THtmlAlign GetTitleAlignComboBox(const QComboBox *aComboBox); // else center
void SetTitleAlignComboBox(QComboBox *aComboBox, THtmlAlign aAlign);

// ---- effect previews (drawn by the effect code, ImageServices.h)
void AddImageEffectAndResizeImage(const TBitmap32 &aSourceBitmap, TBitmap32 &aTargetBitmap, TImageEffect &aBorder,
                                  TG32ResamplingFilter aResampler);
void LoadResizedExampleImage(const QString &aFileName, TBitmap32 &aBitmap32, int aWidth, int aHeight, int aRotation,
                             bool aStretchedToBorder);

// ---- shell and windows
// The folder of aCurrentFile when it exists, else aAlternativeFolder when
// that exists, else empty.
QString GetBrowseFolder(const QString &aCurrentFile, const QString &aAlternativeFolder);
// The folder a file dialog starts in: the first of aCandidates that exists
// (a file stands for its folder), else the gallery's source folder, else the
// gallery file's folder, else the home folder; never the working directory.
QString DialogStartFolder(std::initializer_list<QString> aCandidates = {});
QString GetInternetImagesDialogFilter();
// Replaces the selection of a line or text edit by aText, caret behind it.
void InsertTextAtCursor(QObject *aComponent, const QString &aText);
// A command whose body runs guarded, so no exception reaches the event loop. It is added to aOwner too,
// so its key works while the menu bar is hidden.
QAction *AddCommand(QWidget *aOwner, const QString &aCaption, const QKeySequence &aShortcut,
                    const std::function<void()> &aBody);
// The menu of aBar captioned aTitle (with its "&"), or null.
QMenu *MenuNamed(QMenuBar *aBar, const QString &aTitle);
// Controls that keep shortcut keys to themselves.
bool IsEditControl(const QWidget *aControl);
bool OpenKelnoWebSite();
// Plays the notification sound when switched on and the file exists.
void PlaySoundNotification();
// In the browser chosen for the designer's Show button.
void ShowWithDefaultBrowser(const QString &aFileName);
// KelnoException when the log file does not exist.
void ShowLogFile();
// Removes the stored toolbar layouts written by builds below aMinBuild.
void ResetToolbarsIfBuildOlderThan(int32_t aMinBuild);
