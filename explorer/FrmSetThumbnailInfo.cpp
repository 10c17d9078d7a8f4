/*
 * Builds a dialog with a list of info texts on the left and a memo for the chosen one on the
 * right, both working on the global ImageExplorerInfoTexts. Row numbers of the list equal indexes
 * in that store, so adding and deleting must keep the two in step. Choosing a row sets the store's
 * selected index and loads the memo; typing in the memo writes back to the text at that index.
 * Changes made by code raise the same Qt signals as the user's, so fSettingGUI is set while
 * controls are filled and the handlers then do nothing.
 */
#include "explorer/FrmSetThumbnailInfo.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/ListInfoText.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwFlagGuard.h"
#include "metadata/FrmSelectExifField.h"
#include "metadata/FrmSelectIPTCField.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

struct TTagAction {
  const char *Name;
  const char *Caption;
  const char *Tag; // null: asks for a field
  bool SeparatorAfter;
};

// CreateEditPanel reads this table and TagActions with the same index, so CreateActions must
// append exactly one action per row, in this order. A row with a null tag opens the IPTC picker
// unless it is named ActionTagExif.
const TTagAction kTagActions[] = {
    {"ActionTagFileIndex", "File Index", "<FileIndex>", false},
    {"ActionTagFileName", "File Name", "<filename>", false},
    {"ActionTagFileModified", "File Date", "<FileDateLong>", false},
    {"ActionTagFileSize", "File Size", "<filesize>", true},
    {"ActionTagImageHeight", "Image Height", "<ImageHeight>", false},
    {"ActionTagImageWidth", "Image Width", "<ImageWidth>", false},
    {"ActionTagImagePixels", "Image Pixels", "<ImagePixels>", false},
    {"ActionTagImageAge", "Image Age", "<ImageAge>", true},
    {"ActionTagTitle1", "Title1", "<FileTitle1>", false},
    {"ActionTagTitle2", "Title2", "<FileTitle2>", false},
    {"ActionTagLink", "Link", "<FileLink>", true},
    {"ActionTagExif", "EXIF...", nullptr, false},
    {"ActionTagIPTC", "IPTC...", nullptr, false},
    {"ActionTagJPEGComment", "JPEG Comment", "<ImageJPEGComment>", false},
};

QToolBar *PanelToolbar(QWidget *aParent, QLabel *aLabel)
{
  auto *t = new QToolBar(aParent);
  t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  aLabel->setContentsMargins(4, 0, 8, 0);
  t->addWidget(aLabel);
  return t;
}

} // namespace

TFormSetThumbnailInfo::TFormSetThumbnailInfo(QWidget *aOwner) : QDialog(aOwner)
{
  setObjectName(QStringLiteral("FormSetThumbnailInfo"));
  setWindowTitle(QStringLiteral("Edit Thumbnail Info Text"));
  setSizeGripEnabled(true);
  AskEXIFField = [](QString &aField) { return SelectExifField(aField); };
  AskIPTCField = [](QString &aField) { return SelectIPTCField(aField); };
  // The actions must exist before the panels, which put them in toolbars and menus. Their bodies
  // use VTList and cxMemoInfoText, still null here, but run only when triggered.
  CreateActions();
  auto *lSplitter = new QSplitter(Qt::Horizontal, this);
  lSplitter->setChildrenCollapsible(false);
  lSplitter->addWidget(CreateListPanel());
  lSplitter->addWidget(CreateEditPanel());
  lSplitter->setStretchFactor(1, 1);
  lSplitter->setSizes({220, 400});
  auto *lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(4, 4, 4, 4);
  lLayout->addWidget(lSplitter);
  resize(622, 265);
}

void TFormSetThumbnailInfo::CreateActions()
{
  const auto lAction = [this](const QString &aCaption, const std::function<void()> &aBody) {
    auto *a = new QAction(aCaption, this);
    connect(a, &QAction::triggered, this, [aBody] { RunGuarded(aBody); });
    return a;
  };
  ActionAddInfoText = lAction(QStringLiteral("Add"), [this] {
    ImageExplorerInfoTexts->AddInfoText(QStringLiteral("Info Text"));
    // Read before FillList, which clears the list and with it the current item. Focus goes back to
    // the row that had it; with no current row the value is -1 and FocusRow does nothing.
    const int lFocused = VTList->currentIndex().row();
    FillList();
    FocusRow(lFocused);
  });
  ActionAddInfoText->setToolTip(QStringLiteral("Add new thumbnail info text"));
  ActionAddInfoText->setIcon(DesktopIcon({"list-add", "document-new"}));
  ActionDeleteInfoText = lAction(QStringLiteral("Delete"), [this] { DeleteSelectedInfoText(); });
  ActionDeleteInfoText->setToolTip(QStringLiteral("Delete selected thumbnail info text"));
  ActionDeleteInfoText->setIcon(DesktopIcon({"list-remove", "edit-delete"}));
  ActionRenameInfoText = lAction(QStringLiteral("Rename"), [this] {
    if (QTreeWidgetItem *i = VTList->currentItem())
      VTList->editItem(i, 1);
  });
  for (const TTagAction &t : kTagActions) {
    // A null tag becomes an empty string, which the action's body takes as the sign to ask for a
    // field.
    const QString lTag = t.Tag ? QLatin1String(t.Tag) : QString();
    const bool lExif = QLatin1String(t.Name) == QLatin1String("ActionTagExif");
    QAction *a = lAction(QLatin1String(t.Caption), [this, lTag, lExif] {
      if (!lTag.isEmpty())
        InsertTag(lTag);
      else if (lExif)
        InsertEXIFField();
      else
        InsertIPTCField();
    });
    a->setObjectName(QLatin1String(t.Name));
    TagActions << a;
  }
}

QWidget *TFormSetThumbnailInfo::CreateListPanel()
{
  auto *p = new QWidget(this);
  p->setMinimumWidth(150);
  auto *lLayout = new QVBoxLayout(p);
  lLayout->setContentsMargins(0, 0, 0, 0);
  auto *lBand = new QLabel(QStringLiteral("Select an info text. Click \"Add\" to create a new one."), p);
  lBand->setWordWrap(true);
  lBand->setFrameShape(QFrame::StyledPanel);
  lBand->setContentsMargins(4, 4, 4, 4);
  lLayout->addWidget(lBand);
  QToolBar *lBar = PanelToolbar(p, new QLabel(QStringLiteral("Info texts"), p));
  lBar->addAction(ActionAddInfoText);
  lBar->addAction(ActionDeleteInfoText);
  lLayout->addWidget(lBar);
  VTList = new QTreeWidget(p);
  VTList->setObjectName(QStringLiteral("VTList"));
  VTList->setColumnCount(2);
  VTList->setHeaderHidden(true);
  VTList->setRootIsDecorated(false);
  VTList->setAllColumnsShowFocus(true);
  VTList->header()->resizeSection(0, 30);
  VTList->header()->setStretchLastSection(true);
  // A double click closes the window with OK, so a name is edited with the platform's edit key or
  // by the Rename action, which calls editItem itself.
  VTList->setEditTriggers(QAbstractItemView::EditKeyPressed);
  VTList->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto *lSeparator = new QAction(VTList);
  lSeparator->setSeparator(true);
  VTList->addActions({ActionAddInfoText, ActionDeleteInfoText, lSeparator, ActionRenameInfoText});
  connect(VTList, &QTreeWidget::currentItemChanged, this, [this] { RunGuarded([this] { VTListChange(); }); });
  // itemChanged also fires when code sets a cell. The flag filters those out, and column 0 holds
  // just the row number, so only a name typed by the user reaches VTListNewText.
  connect(VTList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *aItem, int aColumn) {
    if (aColumn == 1 && !fSettingGUI)
      RunGuarded([&] { VTListNewText(VTList->indexOfTopLevelItem(aItem), aItem->text(1)); });
  });
  connect(VTList, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
  lLayout->addWidget(VTList, 1);
  return p;
}

QWidget *TFormSetThumbnailInfo::CreateEditPanel()
{
  auto *p = new QWidget(this);
  p->setMinimumWidth(200);
  auto *lLayout = new QVBoxLayout(p);
  lLayout->setContentsMargins(0, 0, 0, 0);
  LabelEditInfo = new QLabel(QStringLiteral("Info Text"), p);
  LabelEditInfo->setObjectName(QStringLiteral("LabelEditInfo"));
  QToolBar *lBar = PanelToolbar(p, LabelEditInfo);
  auto *lSpacer = new QWidget(lBar);
  lSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  lBar->addWidget(lSpacer);
  auto *lMenu = new QMenu(QStringLiteral("Add Tag"), p);
  for (int i = 0; i < TagActions.size(); ++i) {
    lMenu->addAction(TagActions[i]);
    if (kTagActions[i].SeparatorAfter)
      lMenu->addSeparator();
  }
  auto *lButton = new QToolButton(lBar);
  lButton->setObjectName(QStringLiteral("ButtonAddTag"));
  lButton->setText(QStringLiteral("Add Tag"));
  lButton->setMenu(lMenu);
  lButton->setPopupMode(QToolButton::InstantPopup);
  lButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  lBar->addWidget(lButton);
  lLayout->addWidget(lBar);
  cxMemoInfoText = new QPlainTextEdit(p);
  cxMemoInfoText->setObjectName(QStringLiteral("cxMemoInfoText"));
  cxMemoInfoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  cxMemoInfoText->setLineWrapMode(QPlainTextEdit::NoWrap);
  connect(cxMemoInfoText, &QPlainTextEdit::textChanged, this,
          [this] { RunGuarded([this] { cxMemoInfoTextPropertiesChange(); }); });
  lLayout->addWidget(cxMemoInfoText, 1);
  return p;
}

void TFormSetThumbnailInfo::showEvent(QShowEvent *aEvent)
{
  QDialog::showEvent(aEvent);
  // Spontaneous show events come from the window system, for example when a minimized window is
  // restored; only a show by the program loads the list and selection.
  if (!aEvent->spontaneous())
    RunGuarded([this] { SetGUI(); });
}

void TFormSetThumbnailInfo::SetGUI()
{
  FillList();
  const int lSelected = ImageExplorerInfoTexts->SelectedIndex();
  // An index outside the list, such as -1, or 5 with three rows, falls back to row 0. With an
  // empty list FocusRow finds no item and does nothing.
  FocusRow(lSelected >= 0 && lSelected < VTList->topLevelItemCount() ? lSelected : 0);
}

void TFormSetThumbnailInfo::FillList()
{
  // Held for the whole rebuild, so that no change of the current item reaches VTListChange and
  // moves the stored selection.
  TFlagGuard lSetting(fSettingGUI);
  VTList->clear();
  QList<QTreeWidgetItem *> lRows;
  for (int i = 0; i < ImageExplorerInfoTexts->Count(); ++i) {
    auto *lRow = new QTreeWidgetItem({QString::number(i + 1), ImageExplorerInfoTexts->GetItem(i)->Name});
    lRow->setFlags(lRow->flags() | Qt::ItemIsEditable);
    lRows << lRow;
  }
  VTList->addTopLevelItems(lRows);
}

// Makes a row current and shows its text. setCurrentItem alone is not enough: it raises no signal
// when the row is current already. Where the signal did its work, the second call finds row and
// index equal and leaves a filled memo alone. A row out of range is ignored.
void TFormSetThumbnailInfo::FocusRow(int aRow)
{
  if (QTreeWidgetItem *i = VTList->topLevelItem(aRow)) {
    VTList->setCurrentItem(i);
    ShowSelectedInfoTextOptions();
  }
}

TInfoText *TFormSetThumbnailInfo::InfoTextOfRow(int aRow) const
{
  return aRow >= 0 && aRow < ImageExplorerInfoTexts->Count() ? ImageExplorerInfoTexts->GetItem(aRow) : nullptr;
}

void TFormSetThumbnailInfo::VTListChange()
{
  if (!fSettingGUI && VTList->currentItem())
    ShowSelectedInfoTextOptions();
}

void TFormSetThumbnailInfo::ShowSelectedInfoTextOptions()
{
  const int lRow = VTList->currentItem() ? VTList->indexOfTopLevelItem(VTList->currentItem()) : -1;
  TInfoText *lText = InfoTextOfRow(lRow);
  // Without the flag, clear() and setPlainText() would raise textChanged, and the handler would
  // write into the selected info text; the branch without a row would overwrite it with nothing.
  TFlagGuard lSetting(fSettingGUI);
  if (!lText) {
    cxMemoInfoText->clear();
    LabelEditInfo->setText(QStringLiteral("Info Text"));
    ImageExplorerInfoTexts->SetSelectedIndex(-1);
    return;
  }
  // A filled memo whose row is already selected is left as it is, which keeps the cursor and the
  // undo history. The test for an empty memo covers the first show, when the stored index can
  // match the row before any text was loaded.
  if (lRow != ImageExplorerInfoTexts->SelectedIndex() || cxMemoInfoText->toPlainText().isEmpty()) {
    ImageExplorerInfoTexts->SetSelectedIndex(lRow);
    // The memo separates lines by \n, the info texts by \r\n: "A\r\nB" becomes "A\nB" here and is
    // turned back when the memo is edited.
    cxMemoInfoText->setPlainText(QString(lText->Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    LabelEditInfo->setText(QStringLiteral("Info Text - ") + lText->Name);
  }
}

void TFormSetThumbnailInfo::cxMemoInfoTextPropertiesChange()
{
  if (fSettingGUI)
    return;
  // The target is the store's selected index, not the list's current row;
  // ShowSelectedInfoTextOptions keeps the two equal.
  if (TInfoText *lText = ImageExplorerInfoTexts->GetSelected())
    lText->SetText(cxMemoInfoText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

void TFormSetThumbnailInfo::DeleteSelectedInfoText()
{
  QTreeWidgetItem *lItem = VTList->currentItem();
  if (!lItem)
    return;
  // Row and successor are worked out before anything is removed: deleting row 2 of four gives 1,
  // the row above.
  const int lRow = VTList->indexOfTopLevelItem(lItem);
  const int lNext = lRow == 0 ? 0 : lRow - 1; // the row after the first moves up into its place
  ImageExplorerInfoTexts->Delete(lRow);
  {
    // Taking the current item makes Qt choose another one, and renumbering raises itemChanged; the
    // flag keeps both from being handled halfway through.
    TFlagGuard lSetting(fSettingGUI);
    delete VTList->takeTopLevelItem(lRow);
    for (int i = 0; i < VTList->topLevelItemCount(); ++i)
      VTList->topLevelItem(i)->setText(0, QString::number(i + 1));
  }
  if (VTList->topLevelItemCount() == 0) {
    // With no current item the call below takes its branch without a row: memo emptied, stored
    // index -1.
    VTList->setCurrentItem(nullptr);
    ShowSelectedInfoTextOptions();
    return;
  }
  // The memo shows the new row's text even when the selection index already points at it.
  {
    // An unguarded clear() would store an empty text in the info text that is selected now.
    TFlagGuard lSetting(fSettingGUI);
    cxMemoInfoText->clear();
  }
  FocusRow(lNext);
}

// Takes over a name typed in the list. It is trimmed, and an empty one is refused: " Small " is
// stored as "Small", while blanks alone leave the old name.
void TFormSetThumbnailInfo::VTListNewText(int aRow, const QString &aText)
{
  TInfoText *lText = InfoTextOfRow(aRow);
  if (!lText)
    return;
  const QString lName = aText.trimmed();
  if (!lName.isEmpty() && lName != lText->Name)
    lText->Name = lName;
  // The cell is written back from the stored name, since it may still show blanks or a refused
  // entry. The flag stops this setText from calling the method again through itemChanged.
  TFlagGuard lSetting(fSettingGUI);
  VTList->topLevelItem(aRow)->setText(1, lText->Name);
  if (aRow == ImageExplorerInfoTexts->SelectedIndex())
    LabelEditInfo->setText(QStringLiteral("Info Text - ") + lText->Name);
}

void TFormSetThumbnailInfo::InsertTag(const QString &aTag)
{
  // The insertion raises textChanged, which stores the new text just as typing does.
  InsertTextAtCursor(cxMemoInfoText, aTag);
}

void TFormSetThumbnailInfo::InsertEXIFField()
{
  QString lField;
  // Cancel or an empty field inserts nothing.
  if (AskEXIFField(lField) && !lField.isEmpty())
    InsertTag(QStringLiteral("<exif field=") + lField + QLatin1Char('>'));
}

void TFormSetThumbnailInfo::InsertIPTCField()
{
  QString lField;
  if (AskIPTCField(lField) && !lField.isEmpty())
    InsertTag(QStringLiteral("<iptc field=") + lField + QLatin1Char('>'));
}
