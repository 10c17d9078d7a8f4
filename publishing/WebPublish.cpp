/*
 * Sets up the general publishing module for galleries by filling in its names, folders and hooks.
 * Some of these are module-wide variables, others belong to the given form or its controller, so
 * the form must exist first.
 */
#include "publishing/WebPublish.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/StickForm.h"
#include "generator/KelnoPublish.h"
#include "publishing/twPublish/FrmPublish.h"
#include "publishing/twPublish/PublishModule.h"
#include "publishing/twPublish/PublishPresets.h"

void InitWebPublish(TFormPublish &aForm)
{
  PublishLogFile_FilesTag_ID = QStringLiteral("kelno_files");
  PublishLogFileName = QStringLiteral("kelno_files.zxml");
  PublishSettingsFileExtension = QStringLiteral(".kls");
  // Presets are written to the user's folder and read from the shipped one too.
  PublishSavePresetPath = Settings.UserLayoutsPath + QStringLiteral("Publish/");
  PublishShippedPresetPath = Settings.LayoutsPath + QStringLiteral("Publish/");
  PublishUserDefinedLabel = QStringLiteral("Created gallery");
  TPublishController &c = aForm.Controller();
  c.PublishAfterPublish = KelnoAfterPublish;
  // The hook holds the controller by reference and is stored in that same controller, so it must
  // not be copied to anything that outlives it. The inner callback passes each path on as progress
  // while the files are being gathered.
  c.PublishGetFiles = [&c](QString &aLocalRootFolder, QStringList &aFiles, QStringList &aUnread) {
    GetKelnoGalleryFiles(
        aLocalRootFolder, aFiles, [&c](const QString &aPath) { c.StepFindProgress(aPath); }, &aUnread);
  };
  aForm.PublishGetBrowseInitRootFolder = GetBrowseInitRootFolder;
  aForm.PublishStickForm = InstallStickForm;
  // Errors and questions of the module take the same dialogs as the rest of the program.
  PublishHandleException = [](const QString &aText) { KelnoException(aText); };
  PublishHandleDialog = [](const QString &aMessage, TMsgDlgType aDialogType, TMsgDlgButtons aButtons,
                           int32_t aHelpContext) { return KelnoDialog(aMessage, aDialogType, aButtons, aHelpContext); };
}
