#pragma once
// The publishing module's names, hooks, error and dialog routines and path
// rules. The application binds the hooks and names; the module itself knows
// nothing of galleries.

#include "core/twshared/twdialogs.h"

#include <QString>
#include <functional>
#include <stdexcept>

// The names the application sets (remote log, presets, labels).
extern bool PublishRunSilent;
extern QString PublishLogFileName;
extern QString PublishLogFile_FilesTag_ID;
extern QString PublishSettingsFileExtension;
extern QString PublishSavePresetPath;
extern QString PublishUserDefinedLabel;
extern QString PublishWindowAllFilesLabel;
extern bool PublishWindowAllowEditLocation;
extern bool PublishWindowUseUserDefinedFiles;
extern bool PublishAlwaysUseInitRootFolder;
extern bool PublishAllowSaveLoadSettings;

// Raises (the application's hook raises its own exception).
extern std::function<void(const QString &aText)> PublishHandleException;
extern std::function<int(const QString &aMessage, TMsgDlgType aDialogType, TMsgDlgButtons aButtons,
                         int32_t aHelpContext)>
    PublishHandleDialog;
// Where "Exception: " lines go while a publish window exists.
extern std::function<void(const QString &aLine)> PublishExceptionLog;

// Marks a cancelled Find & Compare.
class EPublishCancelException : public std::runtime_error {
public:
  explicit EPublishCancelException(const QString &aText) : std::runtime_error(aText.toStdString()) {}
};

// Logs "Exception: " + text, then raises through the hook, else a plain
// std::runtime_error.
[[noreturn]] void PublishException(const QString &aText);

// Every message and question of the module: the hook, else the dialog
// service's message box.
int PublishDialog(const QString &aMessage, TMsgDlgType aDialogType, TMsgDlgButtons aButtons, int32_t aHelpContext = 0);

// The help contexts of the publish window and its two dialogs.
inline constexpr int32_t kPublishHelpContext = 9100;
inline constexpr int32_t kPublishLocationHelpContext = 9110;
inline constexpr int32_t kPublishOptionsHelpContext = 9120;
// Opens the help page of aHelpContext through the program's help.
void PublishShowHelp(int32_t aHelpContext);

// The part of aFileName after aLocalRootFolder and the separator that follows
// it; compared by whole path components. A file outside the root: the name
// itself. An empty root raises.
QString GetLocalRelativeFileLocation(const QString &aFileName, const QString &aLocalRootFolder);

// The remote folder of a local file: the server root followed by the
// relative folder of the file ("/"-separated).
QString GetRemoteFolder(const QString &aLocalFullFileName, const QString &aLocalRootPath,
                        const QString &aServerRootPath);

// The absolute remote root, "/" between its names ("\" typed counts as
// "/"): the login folder for an empty remote folder, an
// absolute remote folder as it is, else the remote folder below the login
// folder. A remote folder holding "." or ".." raises.
QString GetServerRootPath(const QString &aLoginFolder, const QString &aRemoteFolder);
// Why GetServerRootPath refuses aRemoteFolder; empty when it takes it. Known
// without the server, so a run can refuse it before it makes anything.
QString RemoteFolderRefusal(const QString &aRemoteFolder);
