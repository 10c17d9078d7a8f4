#pragma once
// File and folder helpers: names, file kinds, unique names, checked renames,
// file operations, text and shortcut files, child processes, file icons.
// Paths use "/". Name comparisons are exact: the file systems are
// case-sensitive.

#include <QString>
#include <cstdint>

class QImage;

// The extension with its dot ("" when none): the last "." after the last "/".
QString ExtractFileExt(const QString &aFileName);
QString RemoveFileExt(const QString &aFileName);

bool IsJpegFile(const QString &aFile);
bool IsTiffFile(const QString &aFile);
bool IsHTMLImageFile(const QString &aFile);
bool IsMovieImageFile(const QString &aFile);

// Backslashes of names written on Windows become "/".
QString NormalizeLocalFileName(const QString &aFullFileName);
// aToBaseFolder + the rest of aFileName after aFromBaseFolder. aFileName must
// begin with aFromBaseFolder (std::invalid_argument otherwise).
QString ReplaceFolderInFileName(const QString &aFileName, const QString &aFromBaseFolder, const QString &aToBaseFolder);
QString CreateLegalFileName(const QString &aFileName, bool aReplaceSpaces, bool aToLowerCase);
QString CreateWebSafeFileName(const QString &aFileName, bool aConvertToLowerCase, int aMaxLength);
// An absolute path.
bool DirectoryValid(const QString &aDirectory);
// "/" (however many slashes).
bool IsRootFolder(const QString &aFolder);
QString TitleCase(const QString &aString);

QString GetProgramFilesFolder();
// The temporary-files folder with a trailing "/".
QString GetWindowsTempPath();
// The first free name: the name itself, then name[2].ext, name[3].ext ... or,
// with a one-character separator, name_2.ext ... Only files count.
QString GetUniqueFileName(const QString &aFullFileName, const QString &aSeparator = QString());
// The same counting, for a file to be made anew: any entry takes a name, a
// folder or a symbolic link too, also one that leads nowhere.
QString GetUniqueNewFileName(const QString &aFullFileName, const QString &aSeparator = QString());
// aPath/aFolderName, then aFolderName2, aFolderName3 ... while a folder exists.
QString GetUniqueFolderName(const QString &aPath, const QString &aFolderName);
QString GetUniqueWindowsTempFileName(const QString &aFileNameOnly);
// A file as it stands: which file it is, when it was last written, and its
// size. A stamp that differs from one taken before tells that the file was
// changed, replaced or deleted meanwhile, or that another file took its
// name (renamed there, even one of the same size and time).
struct TFileStamp {
  bool Exists = false;
  quint64 Inode = 0;
  qint64 Size = 0;
  qint64 ModifiedNs = 0; // since the epoch
  bool operator==(const TFileStamp &) const = default;
};
TFileStamp FileStamp(const QString &aFileName);

// Where a file system ignores case and the file is stored under another
// letter case, renames it to exactly aFullFileName. Nothing happens when
// the file is missing or another entry already has the exact name.
void SetFileNameCase(const QString &aFullFileName);

// Checked renames for the explorer; they ask and report through the dialog
// service and never replace another file. True when renamed.
bool CheckAndRenameFile(const QString &aFromFileName, const QString &aToFileName, bool aSilent);
bool CheckAndRenameFolder(const QString &aFromName, const QString &aToName);

enum TFileOperation : int32_t { foCopy = 0, foMove = 1, foDelete = 2 };
enum TFileOperationOption : int32_t { fooNoConfirmation = 0, fooMultiDestFile = 1, fooSilent = 2, fooNoAllowUndo = 3 };
// A set of TFileOperationOption: member n is bit n.
using TFileOperationOptions = uint32_t;
constexpr TFileOperationOptions FileOperationOption(TFileOperationOption o)
{
  return TFileOperationOptions(1u) << o;
}

// Copies, moves or deletes a list of files and folders (names separated by
// NUL characters). aTo is the target folder, or with fooMultiDestFile one
// target name per source. Deletions go to the trash unless fooNoAllowUndo.
// Asks before replacing and before deleting unless fooNoConfirmation; shows
// progress unless fooSilent. True when everything was done.
bool FileOperation(const QString &aFrom, const QString &aTo, TFileOperation aFileOperation,
                   TFileOperationOptions aOptions);

// Writes aText as UTF-8 (with byte-order mark when aIsUTF8), making missing
// folders. Throws std::runtime_error on failure.
void SaveTextToFile(const QString &aFileName, const QString &aText, bool aIsUTF8);
void SaveURLAsFile(const QString &aFileName, const QString &aURL);
QString ExtractURLFromURLFile(const QString &aFileName);

// The longest command line WinExecAndWait32V2 runs.
constexpr int MaxCommandLineLength = 512;
// Runs a command line (a program and its arguments, quoted as a shell would
// but never through one) and waits for it. The exit code; -1 when the line
// is too long, empty or the program cannot start. aVisibility is kept for
// the callers' show states; programs here open their own windows.
int WinExecAndWait32V2(const QString &FileName, int Visibility);

// The file's icon (32 x 32) drawn on aBackGroundColor (ARGB) into aBitmap,
// which gets the icon's size. Callable from any thread: icons are made on
// the user-interface thread and kept per file type; the caller holds its
// bitmap's lock and must not block the user-interface thread meanwhile.
void GetFileIcon32(const QString &aFullFileName, QImage &aBitmap, uint32_t aBackGroundColor);
void GetFileIconSize(const QString &aFullFileName, int &aWidth, int &aHeight);
