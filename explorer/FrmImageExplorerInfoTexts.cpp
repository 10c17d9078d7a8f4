// The thumbnail info texts: the "Thumbnail Info" commands (show, select a
// template, edit them) and each thumbnail's text.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/ListInfoText.h"
#include "database/DataModIE.h"
#include "explorer/FrmSetThumbnailInfo.h"
#include "explorer/ThumbnailInfoTags.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QAction>
#include <QMenu>

void TFormImageExplorer::CreateInfoTextCommands(QMenu *aView)
{
  QMenu *lInfo = aView->addMenu(QStringLiteral("Thumbnail Info"));
  lInfo->setObjectName(QStringLiteral("MenuThumbnailInfo"));
  ActionShowInfoText = AddCommand(this, QStringLiteral("Show"), QKeySequence(Qt::CTRL | Qt::Key_T),
                                  [this] { SetShowThumbnailInfoText(!Settings.ShowThumbnailInfoText); });
  ActionShowInfoText->setCheckable(true);
  ActionShowInfoText->setChecked(Settings.ShowThumbnailInfoText);
  lInfo->addAction(ActionShowInfoText);
  MenuSelectInfoText = lInfo->addMenu(QStringLiteral("Select"));
  // Filled at each opening, since the editor can change the templates, and once below so that it
  // has entries before that.
  connect(MenuSelectInfoText, &QMenu::aboutToShow, this, [this] { FillInfoTextMenu(); });
  FillInfoTextMenu();
  ActionEditInfoText = AddCommand(this, QStringLiteral("Edit"), {}, [this] { EditInfoTexts(); });
  lInfo->addAction(ActionEditInfoText);
  ThumbView->OnGetInfoText = [this](TTwThumbView *, TThumbItem *aItem, QString &aText) {
    RunGuarded([&] { ThumbViewGetInfoText(aItem, aText); });
  };
  // The view's own info button switches them too.
  ThumbView->OnShowInfo = [this](TTwThumbView *, bool aVisible) {
    // The switch comes from the view, so just the setting and the check mark follow; the view is
    // not told again.
    Settings.ShowThumbnailInfoText = aVisible;
    if (ActionShowInfoText)
      ActionShowInfoText->setChecked(aVisible);
  };
}

void TFormImageExplorer::FillInfoTextMenu()
{
  // The entries carry their index in the list, so they are made anew rather than updated: after an
  // edit an old index could mean another template.
  MenuSelectInfoText->clear();
  if (!ImageExplorerInfoTexts)
    return;
  for (int i = 0; i < ImageExplorerInfoTexts->Count(); ++i) {
    QAction *a = MenuSelectInfoText->addAction(ImageExplorerInfoTexts->GetItem(i)->Name);
    a->setObjectName(QStringLiteral("ThumbnailInfoMenuItem") + QString::number(i));
    a->setCheckable(true);
    a->setChecked(i == ImageExplorerInfoTexts->SelectedIndex());
    connect(a, &QAction::triggered, this, [this, i] { RunGuarded([&] { SelectInfoText(i); }); });
  }
}

void TFormImageExplorer::SetShowThumbnailInfoText(bool aShow)
{
  // This does not raise triggered, so it cannot call back here. It matters when the call comes
  // from SelectInfoText and not from the action.
  ActionShowInfoText->setChecked(aShow);
  // The grid has no info texts, so asking for them there also changes to the thumbnails. The
  // setting is off during the change and on after it.
  if (aShow && GridShown()) {
    // The view lays its info column out over its own size: once it is shown
    // and placed.
    Settings.ShowThumbnailInfoText = false;
    ChangeImageViewType(ivtThumbs, Settings.ThumbViewDisplayStyle);
    Settings.ShowThumbnailInfoText = true;
    // The queued call reads the setting when it runs, so texts switched off in the meantime stay
    // off.
    QMetaObject::invokeMethod(
        ThumbView, [this] { ThumbView->SetShowInfoText(Settings.ShowThumbnailInfoText); }, Qt::QueuedConnection);
    return;
  }
  Settings.ShowThumbnailInfoText = aShow;
  ThumbView->SetShowInfoText(aShow);
}

void TFormImageExplorer::SelectInfoText(int aIndex)
{
  if (ImageExplorerInfoTexts)
    ImageExplorerInfoTexts->SetSelectedIndex(aIndex);
  // The tables get the template's fields before the texts are shown; choosing a template also
  // switches the texts on.
  InfoTextsChanged();
  SetShowThumbnailInfoText(true);
}

void TFormImageExplorer::EditInfoTexts()
{
  if (RunInfoTextEditor) {
    RunInfoTextEditor();
  } else {
    TFormSetThumbnailInfo lForm(this);
    lForm.exec();
  }
  // Runs whatever the dialog answered, as its result is not looked at.
  InfoTextsChanged();
}

// The fields the selected template shows become columns of the folder
// model, which is then read again.
void TFormImageExplorer::InfoTextsChanged()
{
  // The threads end before the tables they may be filling are made anew.
  FreeAndWaitForThreads(0);
  if (DataModIE)
    DataModIE->RecreateMemTables();
  // Before the form is shown there is no folder on view to read again.
  if (fFormShown)
    SetGUIKeepSelection(fCurrentFolder.FullName, rtAll);
  // Comes last, so the texts are built from the new tables.
  ThumbView->RefreshInfoText();
}

void TFormImageExplorer::ThumbViewGetInfoText(TThumbItem *aItem, QString &aText)
{
  if (!aItem)
    return;
  // A folder's text needs nothing but its caption, so it also works without a data module.
  if (aItem->IsFolder) {
    aText = QStringLiteral("Folder\nName: ") + aItem->Caption();
    return;
  }
  // Loads the picture into the shared MemImageInfo, which the next statement reads at once. On
  // failure aText stays as the view passed it.
  if (!DataModIE || !ImageExplorerInfoTexts || !DataModIE->LoadMemImageInfo(aItem->ID, false))
    return;
  aText = ReplaceThumbnailInfoTags(aItem->ImageIndex, DataModIE->MemImageInfo, DataModIE->CustomDBFields,
                                   ImageExplorerInfoTexts->GetSelectedText())
              .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
