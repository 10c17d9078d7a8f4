// The image and folder information panels: their controls, the handlers
// that pass every edit on to the information controller, the panel refresh
// after a selection or folder change, and their placement.

#include "explorer/FrmImageExplorer.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "designer/TitlePopupMenu.h"
#include "explorer/ExplorerPanelRules.h"
#include "explorer/FrmFullScreen.h"
#include "explorer/FrmImageExplorerItemViews.h"
#include "imaging/twImageViewer/twThumbView.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>

namespace {

// A memo about two lines high, as the panels' title edits are.
QPlainTextEdit *NewMemo(QWidget *aParent, const char *aName)
{
  auto *m = new QPlainTextEdit(aParent);
  m->setObjectName(QLatin1String(aName));
  // Tab leaves the memo for the next control; otherwise it would type a tab character into a title
  // or link.
  m->setTabChangesFocus(true);
  const int lLine = m->fontMetrics().lineSpacing();
  // Two text lines, the frame above and below, and 8 pixels to spare: with a line spacing of 17
  // and a frame of 1 this gives 34 + 2 + 8 = 44 pixels.
  m->setFixedHeight(2 * lLine + 2 * m->frameWidth() + 8);
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return m;
}

QToolButton *NewCloseButton(QWidget *aParent, const char *aHint)
{
  auto *b = new QToolButton(aParent);
  // The desktop theme's icon is preferred, by either of two names; when the result is null the
  // widget style's own close icon stands in, so the button is not left blank.
  QIcon lIcon = DesktopIcon({"window-close", "dialog-close"});
  b->setIcon(lIcon.isNull() ? aParent->style()->standardIcon(QStyle::SP_TitleBarCloseButton) : lIcon);
  b->setAutoRaise(true);
  b->setToolTip(QLatin1String(aHint));
  return b;
}

QLabel *NewCaption(QWidget *aParent, const char *aName)
{
  auto *l = new QLabel(aParent);
  l->setObjectName(QLatin1String(aName));
  l->setTextFormat(Qt::PlainText); // file and folder names
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

// A panel's grid, its first row the caption and, at the right edge, the close button.
QGridLayout *NewPanelGrid(QWidget *aPanel, QLabel *aCaption, QToolButton *aClose, int aColumns)
{
  auto *lLayout = new QGridLayout(aPanel);
  lLayout->setContentsMargins(4, 2, 2, 2);
  lLayout->setHorizontalSpacing(4);
  lLayout->setVerticalSpacing(2);
  auto *r = new QHBoxLayout;
  r->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the caption all the spare width, which is what pushes the close button
  // to the right edge. The row spans aColumns and takes grid row 0, so callers place their own
  // rows from 1 on.
  r->addWidget(aCaption, 1);
  r->addWidget(aClose);
  lLayout->addLayout(r, 0, 0, 1, aColumns);
  return lLayout;
}

} // namespace

// The controller is created first, because the handlers connected while the panels are built use
// ImageInfo without a null check. The storage hints come after the panels, since they look the
// labels up by object name. Both panels start disabled until there is data to show.
void TFormImageExplorer::CreateInfoPanels()
{
  ImageInfo = std::make_unique<TIEImageInfo>(*this);
  CreateImageInfoPanel();
  CreateImageInfoLinks();
  CreateFolderInfoPanel();
  for (QWidget *w : {PanelImageInfo, PanelFolderInfo})
    w->installEventFilter(this);
  // The browse handlers ask for a file through this function object and not through the dialog
  // directly, so it has to be set before either of them runs. An empty result means that nothing
  // was chosen.
  AskPanelFile = [this](const QString &aCaption, const QString &aFolder, const QString &aFilter) {
    return QFileDialog::getOpenFileName(this, aCaption, aFolder, aFilter);
  };
  SetStorageHints();
  EnableImageInfoPanel(false);
  EnableFolderInfoPanel(false);
}

QWidget *TFormImageExplorer::CreateImageInfoPanel()
{
  QWidget *p = PanelImageInfo;
  LabelImageInfo = NewCaption(p, "LabelImageInfo");
  LabelImageInfo->setText(QStringLiteral("Image Info"));
  QToolButton *lClose = NewCloseButton(p, "Close image info panel");
  connect(lClose, &QToolButton::clicked, this, [this] { RunGuarded([this] { SetImageInfoPanelVisible(false); }); });
  QGridLayout *lLayout = NewPanelGrid(p, LabelImageInfo, lClose, 4);

  fTitlePopupMenu = new TTitlePopupMenu(this, nullptr, false, false);
  // Each row carries the addresses of the form's own memo and box pointers, so the loop below can
  // create the controls and store them in the members in one go.
  const struct {
    const char *Label, *LabelName, *MemoName, *BoxName, *BoxHint;
    QPlainTextEdit **Memo;
    QCheckBox **Box;
  } kRows[] = {
      {"Title 1:", "LabelTitle1", "MemoTitle1", "CBMultiTitle1", "Check to save Title 1 changes to all selected images",
       &MemoTitle1, &CBMultiTitle1},
      {"Title 2:", "LabelTitle2", "MemoTitle2", "CBMultiTitle2",
       "Check to save Title 2 changes  to all selected images", &MemoTitle2, &CBMultiTitle2},
      {"Link:", "LabelLink", "MemoLink", "CBMultiTitleLink", "Select to save Link changes  to all selected images",
       &MemoLink, &CBMultiTitleLink},
  };
  int lRow = 1;
  for (const auto &r : kRows) {
    auto *lLabel = new QLabel(QLatin1String(r.Label), p);
    lLabel->setObjectName(QLatin1String(r.LabelName));
    lLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QCheckBox *lBox = *r.Box = new QCheckBox(p);
    lBox->setObjectName(QLatin1String(r.BoxName));
    lBox->setToolTip(QLatin1String(r.BoxHint));
    // The box matters only when several pictures are selected; TitlePanelShowMultiControls shows
    // it then.
    lBox->setVisible(false);
    QPlainTextEdit *lMemo = *r.Memo = NewMemo(p, r.MemoName);
    fTitlePopupMenu->AttachTo(lMemo);
    connect(lMemo, &QPlainTextEdit::textChanged, this, [this, lMemo] { RunGuarded([&] { TitleEdited(lMemo); }); });
    // The signal is clicked and not toggled on purpose: setChecked does not emit it, so the ticks
    // set by TitleEdited and TitlePanelResetMultiCheckboxes do not come back here as if made by
    // hand.
    connect(lBox, &QCheckBox::clicked, this, [this, lBox] { RunGuarded([&] { MultiBoxClicked(lBox); }); });
    lLayout->addWidget(lLabel, lRow, 0, Qt::AlignTop);
    lLayout->addWidget(lBox, lRow, 1, Qt::AlignTop);
    // The member was assigned through r.Memo a few lines up, so this test recognises the link row,
    // whose memo shares its cell with the "Go" button.
    if (lMemo == MemoLink) {
      auto *lLinkRow = new QHBoxLayout;
      lLinkRow->setSpacing(2);
      lLinkRow->addWidget(lMemo);
      ButtonGo = new QPushButton(QStringLiteral("Go"), p);
      ButtonGo->setObjectName(QStringLiteral("ButtonGo"));
      ButtonGo->setToolTip(QStringLiteral("Open link in default browser"));
      // The width is fixed to the text plus 24 pixels; ArrangeInfoPanels subtracts it when it
      // sizes the link edit.
      ButtonGo->setFixedWidth(ButtonGo->fontMetrics().horizontalAdvance(QStringLiteral("Go")) + 24);
      connect(ButtonGo, &QPushButton::clicked, this,
              [this] { RunGuarded([this] { OpenURLInDefaultBrowser(MemoLink->toPlainText()); }); });
      lLinkRow->addWidget(ButtonGo, 0, Qt::AlignTop);
      lLinkRow->addStretch(1);
      lLayout->addLayout(lLinkRow, lRow, 2, Qt::AlignLeft | Qt::AlignTop);
    } else {
      lLayout->addWidget(lMemo, lRow, 2, Qt::AlignLeft | Qt::AlignTop);
    }
    ++lRow;
  }
  // Column 3 stays empty and takes the spare width, so the memos keep the widths that
  // ArrangeInfoPanels gives them and stay at the left.
  lLayout->setColumnStretch(3, 1);
  return p;
}

QWidget *TFormImageExplorer::CreateFolderInfoPanel()
{
  QWidget *p = PanelFolderInfo;
  LabelFolderInfo = NewCaption(p, "LabelFolderInfo");
  LabelFolderInfo->setText(QStringLiteral("Folder Info"));
  QToolButton *lClose = NewCloseButton(p, "Close folder info panel");
  connect(lClose, &QToolButton::clicked, this, [this] { RunGuarded([this] { SetFolderInfoPanelVisible(false); }); });
  QGridLayout *lLayout = NewPanelGrid(p, LabelFolderInfo, lClose, 3);

  lLayout->addWidget(new QLabel(QStringLiteral("Folder title:"), p), 1, 0, Qt::AlignTop);
  MemoFolderTitle = NewMemo(p, "MemoFolderTitle");
  // The memo also emits textChanged when code fills it. The three flags filter that out, so that
  // showing another folder's title is not stored as an edit.
  connect(MemoFolderTitle, &QPlainTextEdit::textChanged, this, [this] {
    RunGuarded([this] {
      if (!SettingGUI && !ImageInfo->UpdatingInfoPanels && !ImageInfo->ClearingTitlePanel)
        SetFolderTitle(MemoFolderTitle->toPlainText());
    });
  });
  lLayout->addWidget(MemoFolderTitle, 1, 1, Qt::AlignLeft);

  const struct {
    const char *Label, *Name, *Hint;
    QLineEdit **Edit;
    void (TFormImageExplorer::*Browse)();
  } kFileRows[] = {
      {"Default image:", "EditFolderDefaultImage", "Default image used for folder thumbnail", &EditFolderDefaultImage,
       &TFormImageExplorer::BrowseDefaultImage},
      {"Custom style:", "EditFolderCustomStyle",
       "Select a custom style to override the default style when multi-folder processing", &EditFolderCustomStyle,
       &TFormImageExplorer::BrowseCustomStyle},
  };
  int lRow = 2;
  for (const auto &r : kFileRows) {
    lLayout->addWidget(new QLabel(QLatin1String(r.Label), p), lRow, 0);
    QLineEdit *e = *r.Edit = new QLineEdit(p);
    e->setObjectName(QLatin1String(r.Name));
    const QIcon lIcon = DesktopIcon({"document-open", "folder-open"});
    QAction *lBrowse = e->addAction(lIcon.isNull() ? style()->standardIcon(QStyle::SP_DirOpenIcon) : lIcon,
                                    QLineEdit::TrailingPosition);
    lBrowse->setToolTip(QLatin1String(r.Hint));
    // The member pointer is copied because the lambda outlives this function, while the table that
    // r refers to is local to it.
    const auto lBrowseStep = r.Browse;
    connect(lBrowse, &QAction::triggered, this, [this, lBrowseStep] { RunGuarded([&] { (this->*lBrowseStep)(); }); });
    // No flag is tested here, unlike for the folder title: FolderPanelEdited must also run while
    // ShowFolderInfo fills the edits, to set their text colour, and does its own test before it
    // stores anything.
    connect(e, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { FolderPanelEdited(); }); });
    lLayout->addWidget(e, lRow, 1, Qt::AlignLeft);
    ++lRow;
  }

  // The check mark, then the two sort boxes with their direction buttons.
  auto *lSortRow = new QHBoxLayout;
  lSortRow->setSpacing(4);
  CBFolderSelected = new QCheckBox(QStringLiteral("Selected"), p);
  CBFolderSelected->setObjectName(QStringLiteral("CBFolderSelected"));
  connect(CBFolderSelected, &QCheckBox::clicked, this,
          [this](bool aChecked) { RunGuarded([&] { FolderSelectedClicked(aChecked); }); });
  lSortRow->addWidget(CBFolderSelected);
  lSortRow->addSpacing(12);
  // The menu pointers are copied into the table at this point, so both sort menus have to exist
  // before the panel is built.
  const struct {
    const char *Label, *Name, *ReversedName, *ReversedHint;
    QMenu *Menu;
    QToolButton **Box, **Reversed;
  } kSortBoxes[] = {
      {"Sort images:", "BoxSortImages", "ButtonFolderSortImagesReversed", "Sort images reversed", MenuSortImages,
       &BoxSortImages, &ButtonFolderSortImagesReversed},
      {"Sort folders:", "BoxSortFolders", "ButtonFolderSortFoldersReversed", "Sort folders reversed", MenuSortFolders,
       &BoxSortFolders, &ButtonFolderSortFoldersReversed},
  };
  for (const auto &s : kSortBoxes) {
    lSortRow->addWidget(new QLabel(QLatin1String(s.Label), p));
    // Read-only: a click, or Up or Down, opens its menu of sort commands.
    QToolButton *b = *s.Box = new QToolButton(p);
    b->setObjectName(QLatin1String(s.Name));
    b->setMenu(s.Menu);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->installEventFilter(this);
    lSortRow->addWidget(b);
    QToolButton *r = *s.Reversed = new QToolButton(p);
    r->setObjectName(QLatin1String(s.ReversedName));
    r->setToolTip(QLatin1String(s.ReversedHint));
    r->setAutoRaise(true);
    lSortRow->addWidget(r);
    lSortRow->addSpacing(8);
  }
  // The new direction is the opposite of the one held in fCurrentFolder, not a state of the
  // button, which is not checkable. The same goes for the folders' button below.
  connect(ButtonFolderSortImagesReversed, &QToolButton::clicked, this, [this] {
    RunGuarded([this] {
      if (!SettingGUI && !fSortingImages)
        SetReversedSorting(!fCurrentFolder.ImageSort.Reversed);
    });
  });
  connect(ButtonFolderSortFoldersReversed, &QToolButton::clicked, this, [this] {
    RunGuarded([this] {
      if (!SettingGUI && !fSortingImages)
        SetFoldersReversedSorting(!fCurrentFolder.FoldersSortReversed);
    });
  });
  lSortRow->addStretch(1);
  // The file rows took grid rows 2 and 3, so lRow is 4 here; the sort row spans all three columns
  // and does not widen the column of the edits.
  lLayout->addLayout(lSortRow, lRow, 0, 1, 3);
  lLayout->setColumnStretch(2, 1);
  return p;
}

// ---- the controller's view of the panels

bool TFormImageExplorer::TitlesShown() const
{
  // The viewer's editor works over the panel's memos, hidden or not.
  return !PanelImageInfo->isHidden() || FormFullScreen;
}

// Filling the memos emits textChanged. With SettingGUI held, TitleEdited returns at once; without
// it, loaded titles would count as edits and, for several pictures, tick their boxes.
void TFormImageExplorer::SetImageInfoTitles(const QString &aTitle1, const QString &aTitle2, const QString &aLink)
{
  TFlagGuard lSetting(SettingGUI);
  MemoTitle1->setPlainText(aTitle1);
  MemoTitle2->setPlainText(aTitle2);
  MemoLink->setPlainText(aLink);
}

void TFormImageExplorer::SetImageInfoCaption(const QString &aCaption)
{
  LabelImageInfo->setText(aCaption);
}

// The boxes stand in the column left of the memos, so showing or hiding them changes the room the
// edits have, and the widths are worked out again.
void TFormImageExplorer::TitlePanelShowMultiControls(bool aVisible)
{
  for (QCheckBox *b : {CBMultiTitle1, CBMultiTitle2, CBMultiTitleLink})
    b->setVisible(aVisible);
  ArrangeInfoPanels();
}

// This clears the ticks on screen only. setChecked does not emit clicked, so the CheckedMulti
// flags in ImagePanelInfo keep their values and have to be reset separately.
void TFormImageExplorer::TitlePanelResetMultiCheckboxes()
{
  for (QCheckBox *b : {CBMultiTitle1, CBMultiTitle2, CBMultiTitleLink})
    b->setChecked(false);
}

// The caption and the tool button stay enabled, so the panel can still be closed while there is
// nothing in it to edit.
void TFormImageExplorer::EnableImageInfoPanel(bool aEnable)
{
  for (QWidget *w : PanelImageInfo->findChildren<QWidget *>())
    if (w != LabelImageInfo && !qobject_cast<QToolButton *>(w))
      w->setEnabled(aEnable);
}

void TFormImageExplorer::EnableFolderInfoPanel(bool aEnabled)
{
  // Here the close button is told apart by its hint, because the sort boxes and their direction
  // buttons are tool buttons too and must be disabled. The text has to match the hint given in
  // CreateFolderInfoPanel; if the two differ, the close button goes grey with the rest.
  for (QWidget *w : PanelFolderInfo->findChildren<QWidget *>())
    if (w != LabelFolderInfo && w->toolTip() != QLatin1String("Close folder info panel"))
      w->setEnabled(aEnabled);
}

void TFormImageExplorer::RefreshInfoTexts()
{
  if (Settings.ImageViewType == ivtGrid)
    Grid->viewport()->update();
  else
    ThumbView->RefreshInfoText();
}

void TFormImageExplorer::ShowFolderInfo()
{
  // SettingGUI keeps the values put in here from being written back to fFolderInfo as edits. The
  // two file edits still get their colour, since FolderPanelEdited tests the flag only before
  // storing.
  TFlagGuard lSetting(SettingGUI);
  const TFolderInfo &f = fFolderInfo;
  LabelFolderInfo->setText(QStringLiteral("Folder Info - ") + f.FullName);
  MemoFolderTitle->setPlainText(f.Title);
  EditFolderDefaultImage->setText(f.DefaultImage);
  EditFolderCustomStyle->setText(f.StyleFullFileName);
  CBFolderSelected->setChecked(f.Selected);
  SetSortGUI();
  EnableFolderInfoPanel(true);
}

bool TFormImageExplorer::SaveImageInfoChanges()
{
  return ImageInfo->SaveChanges();
}

// ---- title edits

void TFormImageExplorer::TitleEdited(QPlainTextEdit *aMemo)
{
  TIEImageInfo &c = *ImageInfo;
  if (c.ClearingTitlePanel || c.UpdatingInfoPanels || SettingGUI)
    return;
  TImagePanel &p = c.ImagePanelInfo;
  // Each row ties a memo to its text field, its "save to all" flag and its box, so one loop serves
  // the three edits.
  const struct {
    QPlainTextEdit *Memo;
    QString TImagePanel::*Text;
    bool TImagePanel::*Checked;
    QCheckBox *Box;
  } kFields[] = {{MemoTitle1, &TImagePanel::Title1, &TImagePanel::CheckedMultiTitle1, CBMultiTitle1},
                 {MemoTitle2, &TImagePanel::Title2, &TImagePanel::CheckedMultiTitle2, CBMultiTitle2},
                 {MemoLink, &TImagePanel::Link, &TImagePanel::CheckedMultiLink, CBMultiTitleLink}};
  for (const auto &f : kFields) {
    if (f.Memo != aMemo)
      continue;
    c.TitleModified = true;
    p.*f.Text = aMemo->toPlainText();
    // With several pictures, typing in a field is what marks it for saving: an edit of Title 2
    // ticks its box and sets CheckedMultiTitle2, while the flags of Title 1 and the link stay as
    // they were. With one picture no box is needed, and the text goes on to the viewer instead.
    if (p.MultiFile) {
      f.Box->setChecked(true);
      p.*f.Checked = true;
    } else {
      PassTitleToViewer(aMemo);
    }
  }
}

// A box unticked by hand takes its field out of the save: writing it would
// give every selected picture the shared, often empty, value.
void TFormImageExplorer::MultiBoxClicked(QCheckBox *aBox)
{
  TIEImageInfo &c = *ImageInfo;
  if (c.ClearingTitlePanel || c.UpdatingInfoPanels || SettingGUI)
    return;
  TImagePanel &p = c.ImagePanelInfo;
  bool TImagePanel::*lFlag = aBox == CBMultiTitle1   ? &TImagePanel::CheckedMultiTitle1
                             : aBox == CBMultiTitle2 ? &TImagePanel::CheckedMultiTitle2
                                                     : &TImagePanel::CheckedMultiLink;
  // A changed tick counts as a modification even when no text was typed, because it changes which
  // fields a save writes.
  c.TitleModified = true;
  p.*lFlag = aBox->isChecked();
}

// ---- folder edits

void TFormImageExplorer::SetFolderTitle(const QString &aTitle)
{
  if (SettingGUI)
    return;
  if (aTitle != fFolderInfo.Title) {
    fFolderInfo.Title = aTitle;
    ImageInfo->FolderInfoModified = true;
  }
  // The title has a second copy in the data module's folder record. That record may hold another
  // folder, so the names are compared first; otherwise this title would end up on the wrong
  // folder.
  if (DataModIE && DataModIE->MemFolderInfo.Folder == fFolderInfo.FullName
      && DataModIE->MemFolderInfo.FolderTitle != aTitle)
    DataModIE->MemFolderInfo.FolderTitle = aTitle;
}

void TFormImageExplorer::FolderPanelEdited()
{
  const struct {
    QLineEdit *Edit;
    QString TFolderInfo::*Field;
  } kEdits[] = {{EditFolderDefaultImage, &TFolderInfo::DefaultImage},
                {EditFolderCustomStyle, &TFolderInfo::StyleFullFileName}};
  // Both edits are gone through whichever of them changed. That does no harm: the comparison with
  // the stored field below leaves the unchanged one alone.
  for (const auto &e : kEdits) {
    // A file that is not there is only drawn grey; it is kept as typed. Each
    // state of the box keeps its own colour: a folder's data is filled in
    // while the panel is still disabled.
    QPalette lPalette = e.Edit->palette();
    // Example: a path typed letter by letter is drawn in the disabled colour until the whole name
    // matches something on disk, and then turns to the normal text colour. The field is stored at
    // each step.
    const bool lExists = QFileInfo::exists(e.Edit->text());
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      lPalette.setColor(g, QPalette::Text, palette().color(lExists ? g : QPalette::Disabled, QPalette::Text));
    e.Edit->setPalette(lPalette);
    if (!SettingGUI && e.Edit->text() != fFolderInfo.*e.Field) {
      fFolderInfo.*e.Field = e.Edit->text();
      ImageInfo->FolderInfoModified = true;
    }
  }
}

void TFormImageExplorer::FolderSelectedClicked(bool aChecked)
{
  if (SettingGUI || aChecked == fFolderInfo.Selected)
    return;
  fFolderInfo.Selected = aChecked;
  // A folder with a positive ID is checked through SetCheckedItem, the way taken for items. Any
  // other is treated as the current folder itself: its flag is set in fCurrentFolder and saved by
  // full name.
  if (fFolderInfo.ID > 0) {
    SetCheckedItem(fFolderInfo.ID, false, aChecked);
    return;
  }
  fCurrentFolder.Selected = aChecked;
  if (DataModule1)
    DataModule1->SaveFolderSelected(this, fCurrentFolder.FullName, aChecked);
}

void TFormImageExplorer::BrowseDefaultImage()
{
  const QString lFile = EditFolderDefaultImage->text();
  const QString lFolder =
      QFileInfo::exists(lFile) ? QFileInfo(lFile).absolutePath() : GetBrowseFolder(QString(), fCurrentFolder.FullName);
  // Setting the text is all that is needed to store the choice: it emits textChanged, and
  // FolderPanelEdited copies it to fFolderInfo and marks it modified. An empty answer leaves the
  // present image alone.
  const QString lChosen = AskPanelFile(QStringLiteral("Select default folder image"), lFolder,
                                       QStringLiteral("Images (*.jpg *.jpeg *.png *.gif *.bmp *.tif *.tiff *.webp);;"
                                                      "All files (*)"));
  if (!lChosen.isEmpty())
    EditFolderDefaultImage->setText(lChosen);
}

void TFormImageExplorer::BrowseCustomStyle()
{
  TWaitCursor lWait;
  const QString lFile = EditFolderCustomStyle->text();
  // The start folder is that of the present style, else the one last used for opening, if it still
  // exists. If neither is there it stays empty and the dialog chooses where to start.
  QString lFolder;
  if (QFileInfo::exists(lFile))
    lFolder = QFileInfo(lFile).absolutePath();
  else if (QFileInfo(Settings.LastOpenFileFolder).isDir())
    lFolder = Settings.LastOpenFileFolder;
  const QString lChosen = AskPanelFile(QStringLiteral("Open Kelno Style"), lFolder,
                                       QStringLiteral("Kelno styles & files (*.kls *.kln);;All files (*)"));
  if (lChosen.isEmpty())
    return;
  EditFolderCustomStyle->setText(lChosen);
  Settings.LastOpenFileFolder = QFileInfo(lChosen).absolutePath();
}

// ---- placement and the panel refresh

void TFormImageExplorer::ArrangeInfoPanels()
{
  // Without the image panel's controls there is nothing to place, so a call made before they are
  // created does nothing.
  if (!MemoTitle1)
    return;
  // The panels' area, not the panels: they are as wide as their edits make them.
  const int lPanelWidth = PanelImageInfo->parentWidget()->parentWidget()->width();
  const int lImageLeft = MemoTitle1->x();
  const int lTitleWidth = InfoPanelEditWidth(lPanelWidth, lImageLeft, 70, 50);
  MemoTitle1->setFixedWidth(lTitleWidth);
  MemoTitle2->setFixedWidth(lTitleWidth);
  // "Go" ends where the Title 1 edit ends; the link edit 2 pixels left of it.
  MemoLink->setFixedWidth(std::max(1, lTitleWidth - ButtonGo->width() - 2));
  const int lFolderWidth = InfoPanelEditWidth(lPanelWidth, MemoFolderTitle->x(), 120, 100);
  for (QWidget *w : {static_cast<QWidget *>(MemoFolderTitle), static_cast<QWidget *>(EditFolderDefaultImage),
                     static_cast<QWidget *>(EditFolderCustomStyle)})
    w->setFixedWidth(lFolderWidth);
}

void TFormImageExplorer::PlaceFolderPanelBelowImagePanel()
{
  auto *lLayout = qobject_cast<QBoxLayout *>(PanelImageInfo->parentWidget()->layout());
  if (!lLayout)
    return;
  const int lImage = lLayout->indexOf(PanelImageInfo), lFolder = lLayout->indexOf(PanelFolderInfo);
  if (lFolder >= 0 && lImage >= 0 && lFolder < lImage) {
    lLayout->removeWidget(PanelFolderInfo);
    // The position is read again after the removal, because the image panel has moved up. Folder
    // at 0 and image at 1 becomes image at 0, so the folder panel goes in at 1.
    lLayout->insertWidget(lLayout->indexOf(PanelImageInfo) + 1, PanelFolderInfo);
  }
}

// The panels scroll rather than take the pictures' first row; only in a
// window too low for that row do they keep a third of the height.
void TFormImageExplorer::LimitInfoPanelArea()
{
  auto *lArea = findChild<QScrollArea *>(QStringLiteral("PanelInfoArea"));
  if (!lArea || !centralWidget())
    return;
  const int lSpacing = centralWidget()->layout() ? centralWidget()->layout()->spacing() : 0;
  // What is left for panels and pictures together: the central height less one spacing and, while
  // it is shown, the debug memo with its own spacing.
  int lRest = centralWidget()->height() - lSpacing;
  if (!MemoDebug->isHidden())
    lRest -= MemoDebug->height() + lSpacing;
  // In the grid the first row is a line of text below the header.
  const QScrollBar *lBar = Grid->horizontalScrollBar();
  // For the thumbnails, the difference between the view's height and its client area is added to
  // one item's height. For the grid, the font height stands in when there is no row to measure,
  // where sizeHintForRow gives -1.
  const int lFirstRow = Grid->isHidden()
                            ? ThumbView->ItemHeight() + ThumbView->height() - ThumbView->ClientRect().height()
                            : Grid->header()->sizeHint().height()
                                  + std::max(Grid->sizeHintForRow(0), Grid->fontMetrics().height())
                                  + 2 * Grid->frameWidth() + (lBar->isHidden() ? 0 : lBar->sizeHint().height());
  // Example with a spacing of 6, no debug memo and a first row of 180: a central height of 600
  // leaves 594 - 180 = 414, more than the third of 200, so 414 is the limit. At a height of 240
  // only 54 would be left, so the third, 80, is used.
  lArea->setMaximumHeight(std::max({1, centralWidget()->height() / 3, lRest - lFirstRow}));
}

void TFormImageExplorer::SetStorageHints()
{
  // The labels are found by the object names given in CreateImageInfoPanel; a name that does not
  // match is passed over silently. UpdatePanelsAndWindows calls this again, so a changed storage
  // setting shows up in the hints.
  const struct {
    const char *Label;
    TTitleField Field;
    TTitleStorage Storage;
  } kLabels[] = {{"LabelTitle1", tfTitle1, Settings.Title1Storage},
                 {"LabelTitle2", tfTitle2, Settings.Title2Storage},
                 {"LabelLink", tfLink, Settings.LinkStorage}};
  for (const auto &l : kLabels)
    if (auto *lLabel = PanelImageInfo->findChild<QLabel *>(QLatin1String(l.Label)))
      lLabel->setToolTip(TitleStorageHint(l.Field, l.Storage));
}

void TFormImageExplorer::SetImageInfoPanelVisible(bool aVisible)
{
  // The setting is stored first because showing the panel is left to UpdatePanelsAndWindows, which
  // reads it and fills the panel as well. When the panel is closed, pending edits are saved before
  // it is hidden.
  Settings.ImageInfoPanelVisible = aVisible;
  ActionViewImageInfoPanel->setChecked(aVisible);
  SaveOptionsSoon();
  if (aVisible) {
    UpdatePanelsAndWindows();
    ScrollPanelIntoView(PanelImageInfo);
    return;
  }
  ImageInfo->SaveChanges();
  PanelImageInfo->setVisible(false);
}

void TFormImageExplorer::SetFolderInfoPanelVisible(bool aVisible)
{
  Settings.FolderInfoPanelVisible = aVisible;
  ActionViewFolderInfoPanel->setChecked(aVisible);
  SaveOptionsSoon();
  // Unlike the image panel, this one is shown and hidden right here, since UpdatePanelsAndWindows
  // does not change its visibility. The order is put right before it appears, and its edits are
  // saved before it goes.
  if (aVisible && !PanelImageInfo->isHidden())
    PlaceFolderPanelBelowImagePanel();
  if (!aVisible)
    ImageInfo->SaveFolderChanges();
  PanelFolderInfo->setVisible(aVisible);
  if (aVisible)
    ScrollPanelIntoView(PanelFolderInfo);
}

// A panel switched on comes into sight, though the panels' area may have
// been scrolled to the other one; once the area has laid it out.
void TFormImageExplorer::ScrollPanelIntoView(QWidget *aPanel)
{
  QMetaObject::invokeMethod(
      this,
      [this, aPanel] {
        auto *lArea = findChild<QScrollArea *>(QStringLiteral("PanelInfoArea"));
        // The call runs later from the event loop, and the panel may have been closed again by
        // then.
        if (lArea && !aPanel->isHidden())
          lArea->ensureWidgetVisible(aPanel, 0, 0);
      },
      Qt::QueuedConnection);
}

void TFormImageExplorer::UpdatePanelsAndWindows()
{
  // While this flag is set, the title and folder title handlers ignore changes, so refilling the
  // panels does not count as editing. The order below matters: edits are saved while the panels
  // still describe the old selection, and only then is the new one loaded.
  TFlagGuard lUpdating(ImageInfo->UpdatingInfoPanels);
  TWaitCursor lWait;
  EnableImageActions();
  SetStorageHints();
  // The metadata windows' edits are asked about only where they are left:
  // a click on the picture being edited leaves none. Cancel keeps the edit,
  // and the selection it was made for; where that is gone (the folder was
  // read again), the windows keep their edit meanwhile, asked about no more.
  const bool lLeft = MetadataEditsLeft(SelectedImageFiles());
  // When no metadata edit is being left, only the panels' own changes are saved. Otherwise
  // SaveChanges runs, and its false result means that the user cancelled.
  if (!lLeft)
    ImageInfo->SavePanelChanges();
  const bool lCancelled = lLeft && !ImageInfo->SaveChanges();
  // After a cancel the old selection is restored if possible, and the panels are left as they are,
  // since they already belong to it. The actions are enabled anew because the selection has just
  // changed back.
  if (lCancelled && SelectPanelsPictures()) {
    EnableImageActions();
    return;
  }
  TFlagGuard lKeepEdits(fKeepMetadataEdits, lCancelled);
  // Recorded only now, after the attempt to go back: until here the number had to tell which read
  // of the folder the old panel contents came from, which SelectPanelsPictures compares.
  fPanelsModelRead = fModelReads;
  DBLocateFocusedItem();
  if (!DataModIE) {
    ImageInfo->DisableGUI();
    return;
  }
  ActionViewImageInfoPanel->setChecked(Settings.ImageInfoPanelVisible);
  // Equal values mean a mismatch: hidden while the setting says visible, or shown while it says
  // not. Only then is the visibility changed.
  if (PanelImageInfo->isHidden() == Settings.ImageInfoPanelVisible)
    PanelImageInfo->setVisible(Settings.ImageInfoPanelVisible);
  if (Settings.ImageInfoPanelVisible && Settings.FolderInfoPanelVisible)
    PlaceFolderPanelBelowImagePanel();
  ClearPreview();
  ImageInfo->UpdateFolderPanel();
  // The folder panel has been refreshed in either case; picture data and the preview are loaded
  // only when files are selected.
  if (AnyFilesSelected()) {
    DelayedLoadPreviewImage(true);
    ImageInfo->UpdateImageInfo();
  } else {
    ImageInfo->DisableGUI();
  }
  UpdateStatusbar();
}

bool TFormImageExplorer::SelectPanelsPictures()
{
  // IDs of another read of the folder name other pictures.
  if (fPanelsModelRead != fModelReads)
    return false;
  TExplorerItemView &v = ItemView();
  QList<int> lIndexes;
  // The indexes are collected before anything is selected. One picture that can no longer be found
  // ends the attempt with false and leaves the present selection untouched.
  for (const int32_t lID : ImageInfo->SelectedFileIDs()) {
    const int i = v.IndexOfItem(lID, false);
    if (i < 0)
      return false;
    lIndexes << i;
  }
  if (lIndexes.isEmpty())
    return false;
  const int lFocused = v.IndexOfItem(ImageInfo->ImagePanelInfo.ID, false);
  {
    // SettingGUI is held for the Select call alone; the block releases it before the steps below.
    // The focus returns to the panel's picture, or goes to the first index when that picture is
    // not in the list: an index of -1 is never in it.
    TFlagGuard lSetting(SettingGUI);
    v.Select(lIndexes, lIndexes.contains(lFocused) ? lFocused : lIndexes.first());
  }
  // The caller returns right after a success, so the record, the status bar and the viewer are
  // brought into line with the restored selection here.
  DBLocateFocusedItem();
  UpdateStatusbar();
  ViewerFollowFocus();
  return true;
}

void TFormImageExplorer::EnableImageActions()
{
  const bool lSelected = ItemSelected();
  for (QAction *a : {ActionRotateRight, ActionRotateLeft, ActionRotate180, ActionRotateReset, ActionRefreshThumbnail,
                     ActionViewer, ActionDefineCrop, ActionEmailImages})
    a->setEnabled(lSelected);
}
