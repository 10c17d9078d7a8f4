/*
 * Edits the commands to run before and after generating, and the two options that go with them.
 * CreateCommandGroup builds both command rows, each tied to its setting by a member pointer.
 * Changes by the user go into Settings at once, and FillControls loads them without storing. The
 * destructor then writes the preferences, unless the run options are saved in the gallery file.
 */
#include "designer/FrmRunOptions.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/ProgramOptions.h"
#include "core/twshared/TwSingleLineEditsUI.h"
#include "designer/PopupFolders.h"
#include "generator/RunCommands.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormRunOptions *FormRunOptions = nullptr;

namespace {

constexpr int32_t kRunOptionsHelp = 12700;

} // namespace

TFormRunOptions::TFormRunOptions(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Run Options"), kRunOptionsHelp)
{
  setObjectName(QStringLiteral("FormRunOptions"));
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addWidget(CreateCommandGroup(QStringLiteral("Command to run before generating gallery"),
                                        &TKelnoSettings::RunBefore, EditRunBefore, ButtonInsertTagBefore));
  lLayout->addWidget(CreateCommandGroup(QStringLiteral("Command to run after generating gallery"),
                                        &TKelnoSettings::RunAfter, EditRunAfter, ButtonInsertTagAfter));
  auto *lOptions = new QGroupBox(QStringLiteral("Options"), this);
  auto *lOptionsLayout = new QVBoxLayout(lOptions);
  CBSaveRunOptionsInGalleryFile = new QCheckBox(QStringLiteral("Save run options in gallery file"), lOptions);
  CBRunMinimized = new QCheckBox(QStringLiteral("Run minimized (Hides command window)"), lOptions);
  // The pairs copy the box pointers, so both boxes must be created before this loop.
  for (auto [lBox, lSetting] : {std::pair{CBSaveRunOptionsInGalleryFile, &TKelnoSettings::SaveRunOptionsInGalleryFiles},
                                std::pair{CBRunMinimized, &TKelnoSettings::RunOptionsMinimized}}) {
    lOptionsLayout->addWidget(lBox);
    connect(lBox, &QCheckBox::toggled, this, [this, lSetting = lSetting](bool v) {
      if (!fSettingGUI)
        Settings.*lSetting = v;
    });
  }
  lLayout->addWidget(lOptions);
  lLayout->addLayout(CreateButtonRow());
  // The edits exist only from here on, since the CreateCommandGroup calls above assign them
  // through their reference parameters.
  EditRunBefore->setMinimumWidth(360);
  // A backslash at a line's end joins the lines, as in a shell.
  KeepLineBreaks(EditRunBefore);
  KeepLineBreaks(EditRunAfter);
}

// What counts is the setting at the time the window is destroyed, so unticking the box for the
// gallery file during this session leads to a save here.
TFormRunOptions::~TFormRunOptions()
{
  // Commands kept with the preferences are stored at once, not at exit.
  if (Settings.SaveRunOptionsInGalleryFiles)
    return;
  // An exception that leaves a destructor ends the program, so a failed save is logged as a
  // warning and closing goes on.
  try {
    SaveEnvironmentOptions();
  } catch (const std::exception &e) {
    KelnoLogWarning(QStringLiteral("The preferences could not be saved: ") + QString::fromUtf8(e.what()));
  }
}

QWidget *TFormRunOptions::CreateCommandGroup(const QString &aCaption, QString TKelnoSettings::*aSetting,
                                             QLineEdit *&aEdit, QPushButton *&aInsertTag)
{
  auto *lGroup = new QGroupBox(aCaption, this);
  auto *lRow = new QHBoxLayout(lGroup);
  aEdit = new QLineEdit(lGroup);
  auto *lBrowse = new QPushButton(QStringLiteral("..."), lGroup);
  lBrowse->setAutoDefault(false);
  lBrowse->setFixedWidth(32);
  aInsertTag = new QPushButton(QStringLiteral("Insert Tag"), lGroup);
  aInsertTag->setAutoDefault(false);
  // Each row gets a menu of its own, created with that row's edit.
  aInsertTag->setMenu(new TPopupMenuFolderTags(this, aEdit));
  lRow->addWidget(aEdit, 1);
  lRow->addWidget(lBrowse);
  lRow->addWidget(aInsertTag);
  QLineEdit *lEdit = aEdit;
  // Filling the window must not change the gallery, so only the user's
  // edits are stored: as typed, blanks and all.
  connect(lEdit, &QLineEdit::textChanged, this, [this, aSetting](const QString &aText) {
    if (!fSettingGUI)
      Settings.*aSetting = aText;
  });
  connect(lBrowse, &QPushButton::clicked, this, [this, lEdit] { BrowseCommand(lEdit); });
  return lGroup;
}

void TFormRunOptions::FillControls()
{
  // Only the display is trimmed. A stored command with blanks around it keeps them while the
  // window is merely opened and closed; the first edit by the user replaces it with the text as
  // shown and changed.
  EditRunBefore->setText(Settings.RunBefore.trimmed());
  EditRunAfter->setText(Settings.RunAfter.trimmed());
  CBSaveRunOptionsInGalleryFile->setChecked(Settings.SaveRunOptionsInGalleryFiles);
  CBRunMinimized->setChecked(Settings.RunOptionsMinimized);
}

// Lets the user pick a program, starting from the one the command names now.
void TFormRunOptions::BrowseCommand(QLineEdit *aEdit)
{
  // The program is the command's first argument, quoted or not.
  QStringList lParts;
  SplitCommandLine(aEdit->text(), lParts);
  // For an empty command the list has no first part, and value(0) then gives an empty string where
  // direct indexing would be invalid.
  const QFileInfo lCurrent(lParts.value(0));
  QFileDialog lDialog(this, QStringLiteral("Select application or script"), DialogStartFolder({lCurrent.filePath()}));
  lDialog.setFileMode(QFileDialog::ExistingFile);
  // A file is preselected only if the command's program exists as a file; otherwise the dialog
  // just opens in its start folder.
  if (lCurrent.isFile())
    lDialog.selectFile(lCurrent.fileName());
  // The chosen path replaces the whole command, arguments included: after picking another program
  // for "tool.exe -v", the "-v" is gone. The edit's change handler stores the new text, so nothing
  // is written to Settings here.
  if (lDialog.exec() == QDialog::Accepted && !lDialog.selectedFiles().isEmpty())
    aEdit->setText(QuotedCommandArgument(lDialog.selectedFiles().first()));
}
