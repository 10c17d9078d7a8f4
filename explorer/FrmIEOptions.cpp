/*
 * Builds the options dialog from a table of controls, one row for each, where a row holds the
 * editor and, for most kinds, a function that shows a value in it. SetGUI copies Settings into
 * fEdited and fImageSortInfo, and the editors change those copies, so Cancel leaves Settings
 * alone. While code fills the editors, fSettingGUI is up and ControlChanged ignores their signals.
 * OKClick checks the copies, stores them in Settings, passes the outcome to the explorer and
 * saves. RunIEOptions then tells its caller whether the explorer needs a refresh.
 */
#include "explorer/FrmIEOptions.h"

#include "core/KelnoErrors.h"
#include "core/KelnoHelp.h"
#include "core/ProgramOptions.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwFlagGuard.h"
#include "core/twshared/TwWaitCursor.h"
#include "core/twshared/twdialogs.h"
#include "database/DataModule1.h"
#include "explorer/FrmImageExplorer.h"
#include "imaging/twImageViewer/twThumbView.h"
#include "metadata/FrmSelectExifField.h"
#include "metadata/FrmSelectIPTCField.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t kIEOptionsHelp = 8600;
// Where the image editor is looked for when none is set yet.
constexpr char kProgramsFolder[] = "/usr/bin";

QToolButton *ReverseButton(const char *aHint, QWidget *aParent)
{
  auto *b = new QToolButton(aParent);
  b->setToolTip(QLatin1String(aHint));
  b->setAutoRaise(true);
  return b;
}

// A drop-down button whose text opens its menu.
QToolButton *SortButton(QMenu *aMenu, QWidget *aParent)
{
  auto *b = new QToolButton(aParent);
  b->setMenu(aMenu);
  b->setPopupMode(QToolButton::InstantPopup);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

} // namespace

TFormIEOptions::TFormIEOptions(QWidget *aOwner, TIEOptionsPage aPage) : QDialog(aOwner)
{
  setWindowTitle(QStringLiteral("Image Explorer Options"));
  // Whatever is not istEXIF goes to the IPTC picker, so another sort by field would need its own
  // case here.
  FieldPicker = [](TImagesSortType aSortType, QString &aField) {
    return aSortType == istEXIF ? SelectExifField(aField) : SelectIPTCField(aField);
  };
  // An empty answer means the user cancelled, and ChooseImageEditor then keeps the present path.
  AskImageEditor = [this](const QString &aStart) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Select default image editor:"), aStart);
  };
  PageControl = new QTabWidget(this);
  // Every page's tab stays in sight.
  PageControl->tabBar()->setUsesScrollButtons(false);
  const std::span<const char *const> lPages = IEOptionsPageCaptions();
  // The tab index is used as the TIEOptionsPage value, both here and in setCurrentIndex below, so
  // the captions must stand in the order of that enum.
  for (size_t i = 0; i < lPages.size(); ++i)
    PageControl->addTab(CreatePage(TIEOptionsPage(i)), QLatin1String(lPages[i]));
  PageControl->setCurrentIndex(aPage);

  auto *lButtons = new QDialogButtonBox(this);
  auto *lHelp = lButtons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
  ButtonCancel = lButtons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
  ButtonOK = lButtons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ButtonOK->setDefault(true);
  connect(ButtonOK, &QPushButton::clicked, this, [this] { RunGuarded([this] { OKClick(); }); });
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lHelp, &QPushButton::clicked, this, [] { ShowKelnoHelp(kIEOptionsHelp); });
  SetHelpContext(this, kIEOptionsHelp);

  auto *l = new QVBoxLayout(this);
  l->addWidget(PageControl);
  l->addWidget(lButtons);
  // The menus are made with the pages, so they can be filled only now, and SetGUI needs their
  // actions to tick the current sort.
  FillSortMenus();
  SetGUI();
}

// Looks through the rows of all pages and returns the first with exactly this caption, or null.
// For a file row the result is the box around the line edit and its browse button, not the line
// edit itself.
QWidget *TFormIEOptions::Editor(const QString &aCaption) const
{
  for (const TRow &r : fRows)
    if (QLatin1String(r.Control->Caption) == aCaption)
      return r.Editor;
  return nullptr;
}

// ---- controls

QWidget *TFormIEOptions::CreatePage(TIEOptionsPage aPage)
{
  auto *lPage = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lPage);
  QFormLayout *lForm = nullptr;
  QGroupBox *lGroup = nullptr;
  const char *lGroupName = nullptr;
  for (const TIEOptionsControl &c : IEOptionsControls()) {
    if (c.Page != aPage)
      continue;
    // A new form starts whenever the group name differs from that of the page's previous control,
    // so a group's controls must be neighbours in the table or the group appears twice. An empty
    // name gives a plain form without a box.
    if (!lForm || qstrcmp(lGroupName, c.Group) != 0) {
      lGroupName = c.Group;
      lGroup = *c.Group ? new QGroupBox(QLatin1String(c.Group), lPage) : nullptr;
      lForm = lGroup ? new QFormLayout(lGroup) : new QFormLayout;
      lForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
      if (lGroup)
        lLayout->addWidget(lGroup);
      else
        lLayout->addLayout(lForm);
    }
    QWidget *lParent = lGroup ? static_cast<QWidget *>(lGroup) : lPage;
    TRow r = CreateEditor(c, lParent);
    r.Group = lGroup;
    // A check box carries its own caption and has no label, so it takes the whole width of the
    // form.
    if (r.Label)
      lForm->addRow(r.Label, r.Editor);
    else
      lForm->addRow(r.Editor);
    fRows.push_back(std::move(r));
  }
  lLayout->addStretch(1);
  return lPage;
}

// The row and the signal handlers keep a pointer or reference to the table entry, so the table
// must outlive the dialog. Each editor reports changes through ControlChanged, with the value
// wrapped in a QVariant.
TFormIEOptions::TRow TFormIEOptions::CreateEditor(const TIEOptionsControl &c, QWidget *aParent)
{
  TRow r{&c, nullptr, nullptr, nullptr, {}};
  const auto lChanged = [this, &c](QWidget *aEditor, const QVariant &aValue) {
    RunGuarded([&] { ControlChanged(c, aEditor, aValue); });
  };
  switch (c.Kind) {
  case ockList: {
    auto *e = new QComboBox(aParent);
    for (const TIEOptionsListItem &i : c.Items)
      e->addItem(QLatin1String(i.Caption));
    // Connected after the items are in, because the first addItem selects row 0 and would count as
    // a change by the user. A combo box without a selection reports -1, which the range check
    // drops.
    connect(e, &QComboBox::currentIndexChanged, this, [&c, e, lChanged](int aRow) {
      if (aRow >= 0 && aRow < int(c.Items.size()))
        lChanged(e, c.Items[size_t(aRow)].Value);
    });
    // A value with no row in the list shows the first row. As this happens under fSettingGUI,
    // fEdited keeps the stored value until the user picks another row.
    r.Show = [&c, e](const QVariant &v) { e->setCurrentIndex(std::max(IEOptionsListRow(c, v.toInt()), 0)); };
    r.Editor = e;
    break;
  }
  case ockBox: {
    auto *e = new QCheckBox(QLatin1String(c.Caption), aParent);
    connect(e, &QCheckBox::toggled, this, [e, lChanged](bool aOn) { lChanged(e, aOn); });
    r.Show = [e](const QVariant &v) { e->setChecked(v.toBool()); };
    r.Editor = e;
    // Returns early to leave Label null, which CreatePage takes as a row without a label.
    return r;
  }
  case ockSpin: {
    auto *e = new QSpinBox(aParent);
    // The range comes before the connection and before any value is shown: setRange may move the
    // value, and setValue is held to the range.
    e->setRange(c.Min, c.Max);
    e->setSingleStep(c.Step);
    e->setSuffix(QLatin1String(c.Suffix));
    e->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(e, &QSpinBox::valueChanged, this, [e, lChanged](int aValue) { lChanged(e, aValue); });
    r.Show = [e](const QVariant &v) { e->setValue(v.toInt()); };
    r.Editor = e;
    break;
  }
  case ockEdit:
  case ockPassword:
  case ockFileEdit: {
    auto *e = new QLineEdit(aParent);
    if (c.Kind == ockPassword)
      e->setEchoMode(QLineEdit::Password);
    connect(e, &QLineEdit::textChanged, this, [e, lChanged](const QString &aText) { lChanged(e, aText); });
    r.Show = [e](const QVariant &v) { e->setText(v.toString()); };
    r.Editor = e;
    if (c.Kind == ockFileEdit) {
      auto *lBox = new QWidget(aParent);
      auto *h = new QHBoxLayout(lBox);
      h->setContentsMargins(0, 0, 0, 0);
      // The line edit moves into a box with the browse button. The box becomes the row's editor,
      // so UpdateEnabling shows or disables both together, while the label's buddy stays the line
      // edit.
      e->setParent(lBox);
      e->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
      auto *lBrowse = new QToolButton(lBox);
      lBrowse->setText(QStringLiteral("..."));
      connect(lBrowse, &QToolButton::clicked, this, [this] { RunGuarded([this] { ChooseImageEditor(); }); });
      h->addWidget(e, 1);
      h->addWidget(lBrowse);
      r.Label = new QLabel(QLatin1String(c.Caption), aParent);
      r.Label->setBuddy(e);
      r.Editor = lBox;
      return r;
    }
    break;
  }
  case ockImageSort:
  // These rows get no Show function; SetGUI shows them through ShowImageSort and ShowFolderSort
  // instead.
  case ockFolderSort: r.Editor = CreateSortButtons(c, aParent); break;
  default: break;
  }
  r.Label = new QLabel(QLatin1String(c.Caption), aParent);
  r.Label->setBuddy(r.Editor);
  return r;
}

// The image sort is edited in fImageSortInfo and joins fEdited only in OKClick, while the folder
// sort is edited in fEdited directly. The buttons and menus are kept in members, so the table may
// hold one row of each kind.
QWidget *TFormIEOptions::CreateSortButtons(const TIEOptionsControl &c, QWidget *aParent)
{
  auto *lBox = new QWidget(aParent);
  auto *h = new QHBoxLayout(lBox);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(2);
  QToolButton *lReverse = ReverseButton(c.Hint, lBox);
  if (c.Kind == ockImageSort) {
    MenuImagesSort = new QMenu(this);
    ButtonImagesSort = SortButton(MenuImagesSort, lBox);
    ButtonImagesSortReversed = lReverse;
    connect(lReverse, &QToolButton::clicked, this, [this] {
      fImageSortInfo.Reversed = !fImageSortInfo.Reversed;
      ButtonImagesSortReversed->setIcon(SortDirectionIcon(fImageSortInfo.Reversed));
    });
    h->addWidget(ButtonImagesSort, 1);
  } else {
    MenuFoldersSort = new QMenu(this);
    ButtonFoldersSort = SortButton(MenuFoldersSort, lBox);
    ButtonFoldersSortReversed = lReverse;
    connect(lReverse, &QToolButton::clicked, this, [this] {
      if (fSettingGUI)
        return;
      fEdited.FoldersDefaultSortReversed = !fEdited.FoldersDefaultSortReversed;
      ButtonFoldersSortReversed->setIcon(SortDirectionIcon(fEdited.FoldersDefaultSortReversed));
    });
    h->addWidget(ButtonFoldersSort, 1);
  }
  h->addWidget(lReverse);
  return lBox;
}

void TFormIEOptions::FillSortMenus()
{
  const auto lFill = [this](QMenu *aMenu, std::span<const int32_t> aItems, const auto &aCaption,
                            const std::function<void(int32_t)> &aChosen, QList<QAction *> &aActions) {
    // The group is exclusive, so ticking one action unticks the one before; ShowImageSort and
    // ShowFolderSort rely on this and only ever tick.
    auto *lGroup = new QActionGroup(aMenu);
    for (const int32_t lItem : aItems) {
      if (lItem == kIEOptionsSeparator) {
        aMenu->addSeparator();
        continue;
      }
      QAction *a = aMenu->addAction(aCaption(lItem));
      a->setCheckable(true);
      // The sort type is kept with the action, and the two show methods find the action to tick by
      // it.
      a->setData(lItem);
      lGroup->addAction(a);
      // triggered comes from the user's choice and not from setChecked, so showing a sort does not
      // choose it again. The handler holds its own copy of aChosen, since the reference ends with
      // the call.
      connect(a, &QAction::triggered, this, [aChosen, lItem] { RunGuarded([&] { aChosen(lItem); }); });
      aActions << a;
    }
  };
  lFill(
      MenuImagesSort, IEOptionsImageSortMenu(),
      [](int32_t t) {
        return IEOptionsImageSortText({TImagesSortType(t), false, QString()});
      },
      [this](int32_t t) { ImageSortChosen(TImagesSortType(t)); }, fImageSortActions);
  lFill(
      MenuFoldersSort, IEOptionsFolderSortMenu(),
      [](int32_t t) { return IEOptionsFolderSortCaption(TFoldersSortType(t)); },
      [this](int32_t t) {
        fEdited.FoldersDefaultSortType = TFoldersSortType(t);
        ShowFolderSort();
      },
      fFolderSortActions);
}

// ---- showing the settings

void TFormIEOptions::SetGUI()
{
  TFlagGuard lSetting(fSettingGUI);
  const QString lInvalid = IEOptionsInvalidSetting(Settings);
  if (!lInvalid.isEmpty())
    InternalError(lInvalid);
  // Both copies must be taken before the rows are shown, as each Get reads fEdited.
  fEdited = Settings;
  fImageSortInfo = Settings.ImageDefaultSort;
  for (const TRow &r : fRows)
    if (r.Show && r.Control->Get)
      r.Show(r.Control->Get(fEdited));
  ShowImageSort();
  ShowFolderSort();
  ButtonImagesSortReversed->setIcon(SortDirectionIcon(fImageSortInfo.Reversed));
  ButtonFoldersSortReversed->setIcon(SortDirectionIcon(fEdited.FoldersDefaultSortReversed));
  // Called outright because ControlChanged, which does this after a user's change, returns early
  // while fSettingGUI is up.
  UpdateEnabling();
}

void TFormIEOptions::ShowImageSort()
{
  for (QAction *a : fImageSortActions)
    if (a->data().toInt() == fImageSortInfo.SortType)
      a->setChecked(true);
  ButtonImagesSort->setText(IEOptionsImageSortText(fImageSortInfo));
}

void TFormIEOptions::ShowFolderSort()
{
  for (QAction *a : fFolderSortActions)
    if (a->data().toInt() == fEdited.FoldersDefaultSortType)
      a->setChecked(true);
  ButtonFoldersSort->setText(IEOptionsFolderSortCaption(fEdited.FoldersDefaultSortType));
}

// A row without a Shown or Enabled rule is shown or enabled. The rules read fEdited, so one change
// can affect rows elsewhere, and every row is gone through again each time.
void TFormIEOptions::UpdateEnabling()
{
  std::vector<QWidget *> lShownGroups;
  for (const TRow &r : fRows) {
    const bool lShown = !r.Control->Shown || r.Control->Shown(fEdited);
    const bool lEnabled = !r.Control->Enabled || r.Control->Enabled(fEdited);
    for (QWidget *w : {r.Editor, static_cast<QWidget *>(r.Label)})
      if (w) {
        w->setVisible(lShown);
        w->setEnabled(lEnabled);
      }
    // Notes the rule's result instead of asking isVisible, which is false for everything on a tab
    // that is not in front. A group box stays as long as one of its rows is shown, so the boxes
    // can be set only after all rows are known.
    if (lShown && r.Group)
      lShownGroups.push_back(r.Group);
  }
  for (const TRow &r : fRows)
    if (r.Group)
      r.Group->setVisible(std::find(lShownGroups.begin(), lShownGroups.end(), r.Group) != lShownGroups.end());
}

// ---- changes

void TFormIEOptions::ControlChanged(const TIEOptionsControl &c, QWidget *aEditor, const QVariant &aValue)
{
  if (fSettingGUI)
    return;
  // The question comes only when the new value differs from the one in Settings. With the option
  // stored as on, clearing the box asks, and ticking it again does not.
  if ((c.Effects & oeAutoRotate) && aValue.toBool() != Settings.EXIFAutoRotate
      && KelnoDialog(QStringLiteral("If you change this option all rotation information of files containing EXIF "
                                    "information will be reset. Proceed?"),
                     mtWarning, MsgDlgButtons({mbOK, mbCancel}))
             != mrOk) {
    // Refused: the box goes back to its former state under the guard, so its toggled signal does
    // not ask again, and fEdited was never changed.
    TFlagGuard lSetting(fSettingGUI);
    static_cast<QCheckBox *>(aEditor)->setChecked(!aValue.toBool());
  } else
    c.Set(fEdited, aValue);
  UpdateEnabling();
}

void TFormIEOptions::ImageSortChosen(TImagesSortType aSortType)
{
  ChooseIEOptionsImageSort(fImageSortInfo, aSortType, FieldPicker);
  // The click has already ticked the new item, so the tick and the button text are set again from
  // whatever sort fImageSortInfo now holds.
  ShowImageSort();
}

void TFormIEOptions::ChooseImageEditor()
{
  // The caption must match the table's exactly. Editor returns the surrounding box, so the line
  // edit is looked up inside it.
  auto *lEdit = Editor(QStringLiteral("Image editor:"))->findChild<QLineEdit *>();
  const QString lCurrent = lEdit->text();
  const QString lChosen = AskImageEditor(QFileInfo(lCurrent).isFile() ? lCurrent : QLatin1String(kProgramsFolder));
  // Setting the text raises textChanged, and the path reaches fEdited through ControlChanged just
  // as if it had been typed.
  if (!lChosen.isEmpty())
    lEdit->setText(lChosen);
}

void TFormIEOptions::OKClick()
{
  const QString lWarning = IEOptionsCheck(fEdited);
  // The dialog stays open with the edits in place, and nothing has been stored yet.
  if (!lWarning.isEmpty()) {
    KelnoDialog(lWarning, mtWarning, MsgDlgButtons({mbOK}));
    return;
  }
  TWaitCursor lWait;
  // The image sort was edited apart from the rest and must be joined in before the store.
  fEdited.ImageDefaultSort = fImageSortInfo;
  const TIEOptionsOutcome lOutcome = StoreIEOptions(fEdited, Settings);
  // Null when no explorer is open or it is of another class; the thumbnail steps are then left out
  // and the outcome is applied without a cache.
  auto *lExplorer = dynamic_cast<TFormImageExplorer *>(FormImageExplorer);
  if (lExplorer && lExplorer->ThumbView) {
    // Hints follow the setting by themselves.
    lExplorer->ThumbView->SetShowCropRectangles(Settings.ImageExplorerShowCropRectangles);
    lExplorer->ThumbView->SetThumbnailMinSize(Settings.ImageExplorerThumbnailWidth,
                                              Settings.ImageExplorerThumbnailHeight);
  }
  ApplyIEOptionsOutcome(lOutcome, DataModule1, FormImageExplorer, lExplorer ? lExplorer->ThumbnailCache() : nullptr);
  // Kept in the dialog for RunIEOptions, which reads it once exec has returned.
  RefreshImageExplorer = lOutcome.RefreshImageExplorer;
  // Most of these options live in the explorer's group.
  SaveEnvironmentOptions();
  SaveImageExplorerOptions();
  accept();
}

// ---- callers

bool RunIEOptions(QWidget *aOwner, TIEOptionsPage aPage)
{
  TFormIEOptions lDialog(aOwner, aPage);
  lDialog.exec();
  return lDialog.RefreshImageExplorer;
}

void ShowOptionsWindow(QWidget *aSender, bool aShowToolsTab)
{
  // The dialog runs first, and the explorer is looked for only afterwards, when a refresh was
  // asked for.
  if (RunIEOptions(aSender, aShowToolsTab ? opIPTCEXIF : opImageExplorer) && FormImageExplorer)
    FormImageExplorer->RefreshView();
}
