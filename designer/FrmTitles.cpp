/*
 * Lets the user pick a gallery title in a tree and edit its text, tags and placement, with each
 * accepted change going straight into the global Settings. A selection passes through TreeClick,
 * which records fSelectedTitle and then calls SetGUI; FillControls loads the matching editor,
 * options and tags from that field. The edit handlers work the other way and return early while
 * fSettingGUI is set, so that loading is not mistaken for typing. The tag list mirrors the
 * TitleTags table, which must exist before the first title is selected.
 */
#include "designer/FrmTitles.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/KelnoUtils.h"
#include "database/DataModIE.h"
#include "database/sqlcall/SQLiteCall.h"
#include "designer/FrmFont.h"
#include "designer/FrmMain.h"
#include "designer/OptionWindows.h"
#include "designer/TitlePopupMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormTitles *FormTitles = nullptr;

namespace {

constexpr int32_t kTitlesHelp = 1650;
// Holds a node's TSelectedTitle as an int; stNone marks a group heading.
constexpr int kTitleTypeRole = Qt::UserRole;

// Throws instead of dereferencing a null DataModIE. The constructor already calls this, so the
// window cannot be built without the folder model.
TSQLiteDatabase &TagDatabase()
{
  if (!DataModIE)
    throw std::logic_error("The folder model does not exist");
  return *DataModIE->SQLiteDatabase;
}

QLabel *TitlePanel(QWidget *aParent)
{
  auto *l = new QLabel(aParent);
  l->setMargin(6);
  l->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; background: qlineargradient(x1:0, y1:0, "
                                  "x2:0, y2:1, stop:0 #999999, stop:1 #AAAAAA); }"));
  return l;
}

} // namespace

TFormTitles::TFormTitles(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Advanced Title Options"), kTitlesHelp)
{
  setObjectName(QStringLiteral("FormTitles"));
  auto *lLayout = new QVBoxLayout(this);
  auto *lSplitter = new QSplitter(Qt::Horizontal, this);
  TreeTitles = new QTreeWidget(lSplitter);
  TreeTitles->setHeaderHidden(true);
  TreeTitles->setRootIsDecorated(true);
  TreeTitles->setMinimumWidth(200);
  lSplitter->addWidget(TreeTitles);
  lSplitter->addWidget(CreateEditorSide());
  // Extra width goes to the editor side, while the tree keeps its own.
  lSplitter->setStretchFactor(1, 1);
  lSplitter->setChildrenCollapsible(false);
  lLayout->addWidget(lSplitter, 1);

  QHBoxLayout *lButtons = CreateButtonRow();
  ButtonFonts = new QPushButton(QStringLiteral("&Fonts..."), this);
  ButtonFonts->setAutoDefault(false);
  lButtons->insertWidget(1, ButtonFonts);
  lLayout->addLayout(lButtons);
  // Sizeable: the tree and the memo profit from room.
  lLayout->setSizeConstraint(QLayout::SetMinimumSize);
  resize(660, 440);

  // Follows the current item rather than clicks, so the arrow keys and SelectTitle's
  // setCurrentItem reach TreeClick too.
  connect(TreeTitles, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem *aItem) { RunGuarded([this, aItem] { TreeClick(aItem); }); });
  connect(ButtonFonts, &QPushButton::clicked, this, [this] { OpenOptionWindow<TFormFont, FormFont>(this); });

  // The table comes first because selecting a title can refill it and read it back. The tree must
  // also be filled before SelectTitle, which searches its nodes.
  CreateTitleTagsTable(TagDatabase());
  // The kind SetTagType compares with: the first selection refills the table only if its title
  // needs another kind.
  fTagType = ttImageTags;
  FillTree();
  SelectTitle(stGalleryTitle);
}

QWidget *TFormTitles::CreateEditorSide()
{
  auto *lSide = new QWidget(this);
  auto *l = new QVBoxLayout(lSide);
  l->setContentsMargins(0, 0, 0, 0);
  PanelTitle = TitlePanel(lSide);
  l->addWidget(PanelTitle);
  LabelTypeTitle = new QLabel(QStringLiteral("Type title:"), lSide);
  l->addWidget(LabelTypeTitle);
  // Both editors share one place in the layout; FillControls shows the line edit for the quick
  // list title and the memo for the other titles.
  MemoTitle = new QPlainTextEdit(lSide);
  MemoTitle->setMinimumHeight(80);
  EditTitle = new QLineEdit(lSide);
  l->addWidget(MemoTitle, 1);
  l->addWidget(EditTitle);
  connect(MemoTitle, &QPlainTextEdit::textChanged, this, [this] { RunGuarded([this] { MemoTitleChange(); }); });
  connect(EditTitle, &QLineEdit::textChanged, this, [this] { RunGuarded([this] { EditTitleChange(); }); });

  GroupTitleOptions = new QGroupBox(QStringLiteral("Title options"), lSide);
  auto *lLocation = new QFormLayout(GroupTitleOptions);
  ComboTitleLocation = new QComboBox(GroupTitleOptions);
  ComboTitleLocation->addItems({QStringLiteral("[None]"), QStringLiteral("Top"), QStringLiteral("Bottom"),
                                QStringLiteral("Left"), QStringLiteral("Right")});
  lLocation->addRow(QStringLiteral("Location:"), ComboTitleLocation);
  l->addWidget(GroupTitleOptions);
  // Connected after addItems, because filling an empty combo box moves its index from -1 to 0 and
  // could run the handler while PageControlOptions is still null.
  connect(ComboTitleLocation, &QComboBox::currentIndexChanged, this,
          [this] { RunGuarded([this] { ComboTitleLocationChange(); }); });
  l->addWidget(CreateOptionsPages());

  auto *lTagRow = new QHBoxLayout;
  ListTags = new QListWidget(lSide);
  ListTags->setMinimumHeight(120);
  ButtonInsertTag = new QPushButton(QStringLiteral("&Insert Tag..."), lSide);
  ButtonInsertTag->setAutoDefault(false);
  lTagRow->addWidget(ListTags, 1);
  lTagRow->addWidget(ButtonInsertTag, 0, Qt::AlignTop);
  l->addWidget(new QLabel(QStringLiteral("Tags:"), lSide));
  l->addLayout(lTagRow, 1);
  connect(ButtonInsertTag, &QPushButton::clicked, this, [this] { RunGuarded([this] { InsertTag(); }); });
  // The first click of a double click makes the row current, so InsertTag can read it from the
  // list just as it does for the button.
  connect(ListTags, &QListWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { InsertTag(); }); });
  return lSide;
}

QWidget *TFormTitles::CreateOptionsPages()
{
  // The order of the pages matters: SetTitleOptionsEnabled selects the check box as index 0 and
  // the alignment page as index 1.
  PageControlOptions = new QStackedWidget(this);
  CBHideTNTableTitle = new QCheckBox(QStringLiteral("Hide if no subcategories available"), PageControlOptions);
  PageControlOptions->addWidget(CBHideTNTableTitle);
  connect(CBHideTNTableTitle, &QCheckBox::toggled, this, [this](bool v) {
    if (!fSettingGUI && fSelectedTitle == stThumbnailTable)
      Settings.HideTNTableTitleIfNoSubCats = v;
  });

  auto *lAlignPage = new QWidget(PageControlOptions);
  auto *lGrid = new QGridLayout(lAlignPage);
  lGrid->setContentsMargins(0, 0, 0, 0);
  // Takes the member pointers by reference and fills them, so one call creates a row and sets both
  // its label and its combo box.
  const auto AddCombo = [this, lAlignPage, lGrid](int aRow, const QString &aCaption, QLabel *&aLabel,
                                                  QComboBox *&aCombo, const QStringList &aItems) {
    aLabel = new QLabel(aCaption, lAlignPage);
    aCombo = new QComboBox(lAlignPage);
    aCombo->addItems(aItems);
    lGrid->addWidget(aLabel, aRow, 0);
    lGrid->addWidget(aCombo, aRow, 1);
    // The lambda keeps this copy of the pointer, since the reference parameter ends with the call
    // while the connection lives on.
    QComboBox *lCombo = aCombo;
    connect(lCombo, &QComboBox::currentIndexChanged, this, [this, lCombo] { ComboAlignChange(lCombo); });
  };
  const QStringList lHorizontal = {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
  AddCombo(0, QStringLiteral("Vertical alignment:"), LabelVAlign, ComboVAlign,
           {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")});
  AddCombo(1, QStringLiteral("Text alignment:"), LabelTextAlign, ComboTextAlign, lHorizontal);
  AddCombo(2, QStringLiteral("Image/title alignment:"), LabelImageAlign, ComboImageAlign, lHorizontal);
  lGrid->setColumnStretch(2, 1);
  PageControlOptions->addWidget(lAlignPage);
  return PageControlOptions;
}

// Builds two levels from a flat list: an stNone node opens a group and the titles after it become
// its children. The nodes stNone, A, B, stNone, C give one group with two titles and one with a
// single title. The list has to start with a group, as a title before it would get a null parent
// and not appear in the tree.
void TFormTitles::FillTree()
{
  QTreeWidgetItem *lGroup = nullptr;
  for (const TTitleNode &n : TitleTreeNodes()) {
    auto *lItem = n.TitleType == stNone ? new QTreeWidgetItem(TreeTitles) : new QTreeWidgetItem(lGroup);
    lItem->setText(0, QLatin1String(n.Caption));
    lItem->setData(0, kTitleTypeRole, int(n.TitleType));
    if (n.TitleType == stNone)
      lGroup = lItem;
  }
  TreeTitles->expandAll();
}

void TFormTitles::SelectTitle(TSelectedTitle aTitle)
{
  for (QTreeWidgetItemIterator it(TreeTitles); *it; ++it)
    if ((*it)->data(0, kTitleTypeRole).toInt() == aTitle) {
      TreeTitles->setFocus();
      // setCurrentItem emits nothing for the item that is already current, so TreeClick is called
      // directly to load the controls again.
      if (TreeTitles->currentItem() == *it)
        TreeClick(*it);
      else
        TreeTitles->setCurrentItem(*it);
      return;
    }
}

void TFormTitles::TreeClick(QTreeWidgetItem *aItem)
{
  // Qt passes null when no item is current any more; the last title then stays selected here.
  if (!aItem)
    return;
  PanelTitle->setText(aItem->text(0));
  // Has to be set before SetGUI, as the controls are loaded for fSelectedTitle. A group heading
  // yields stNone.
  fSelectedTitle = TSelectedTitle(aItem->data(0, kTitleTypeRole).toInt());
  SetGUI();
}

QWidget *TFormTitles::TargetComponent() const
{
  if (fSelectedTitle == stNone)
    return nullptr;
  return fSelectedTitle == stImageQuickList ? static_cast<QWidget *>(EditTitle) : MemoTitle;
}

void TFormTitles::SetTagsGUI()
{
  SetTagType(TitleTagType(fSelectedTitle));
}

void TFormTitles::SetTagType(TTagType aTagType)
{
  // Moving between titles of the same kind leaves the table and the list alone, and with them the
  // selected tag.
  if (aTagType == fTagType)
    return;
  fTagType = aTagType;
  TSQLiteDatabase &lDb = TagDatabase();
  try {
    if (aTagType == ttNone)
      lDb.ExecSQL("DELETE FROM TitleTags;");
    else
      FillTitleTags(lDb, TitleTagRows(aTagType, Settings.ConvertLineBreaksToHTMLBreaks, Settings.XHTMLCompliant));
  } catch (...) {
    // The list shows what the table holds, whatever went wrong.
    FillTagList();
    throw;
  }
  FillTagList();
}

// Reads the names back from the table rather than from the rows just written. Clearing also drops
// the current item, so a tag has to be picked again after the kind changes.
void TFormTitles::FillTagList()
{
  ListTags->clear();
  ListTags->addItems(TitleTagNames(TagDatabase()));
}

void TFormTitles::FillControls()
{
  SetTagsGUI();
  if (fSelectedTitle == stNone) {
    // Clearing emits textChanged, but with stNone selected both handlers return before they touch
    // a setting.
    MemoTitle->clear();
    EditTitle->clear();
    MemoTitle->hide();
    EditTitle->hide();
    LabelTypeTitle->hide();
    SetTitleOptionsEnabled();
    return;
  }
  // TitleSetting yields a pointer to member, so the same lookup serves reading here and writing in
  // MemoTitleChange. Groups have left the method by now.
  const QString lText = Settings.*TitleSetting(fSelectedTitle);
  const bool lQuickList = fSelectedTitle == stImageQuickList;
  if (lQuickList)
    EditTitle->setText(lText);
  else
    MemoTitle->setPlainText(lText);
  if (fSelectedTitle == stThumbnailTable)
    CBHideTNTableTitle->setChecked(Settings.HideTNTableTitleIfNoSubCats);
  if (fSelectedTitle == stImage) {
    SetTitleLocationComboBox(ComboTitleLocation, Settings.ImageTitleLocation, false);
    SetTitleValignComboBox(ComboVAlign, Settings.ImageTitleVAlign);
    SetTitleTextAlignComboBox(ComboTextAlign, Settings.ImageTitleTextAlign);
    SetTitleAlignComboBox(ComboImageAlign, Settings.ImageTitleAlign);
  }
  EditTitle->setVisible(lQuickList);
  MemoTitle->setVisible(!lQuickList);
  SetTitleOptionsEnabled();
  LabelTypeTitle->show();
}

// Works from the stored image title location, not from the combo box, so callers must store a new
// location first.
void TFormTitles::SetTitleOptionsEnabled()
{
  const TTitleOptionsVisibility v = TitleOptionsVisibility(fSelectedTitle, Settings.ImageTitleLocation);
  GroupTitleOptions->setVisible(v.LocationGroup);
  PageControlOptions->setVisible(v.Page != topNone);
  // The index is left as it is when no page applies, because the whole stack is hidden then.
  if (v.Page != topNone)
    PageControlOptions->setCurrentIndex(v.Page == topHideIfNoSubcategories ? 0 : 1);
  for (auto [lLabel, lCombo, lVisible] :
       {std::tuple{LabelTextAlign, ComboTextAlign, v.TextAlign}, std::tuple{LabelVAlign, ComboVAlign, v.VAlign},
        std::tuple{LabelImageAlign, ComboImageAlign, v.ImageAlign}}) {
    lLabel->setVisible(lVisible);
    lCombo->setVisible(lVisible);
  }
}

void TFormTitles::MemoTitleChange()
{
  // A group has no setting to write, and the quick list title belongs to EditTitleChange.
  if (fSettingGUI || fSelectedTitle == stNone || fSelectedTitle == stImageQuickList)
    return;
  QString &lSetting = Settings.*TitleSetting(fSelectedTitle);
  const QString lText = MemoTitle->toPlainText();
  // textChanged can also fire when the text is the same; stopping here avoids a needless call to
  // the designer.
  if (lText == lSetting)
    return;
  // Stored before the designer is told, because ShowTitleSetting passes only the title and not its
  // text.
  lSetting = lText;
  if (TFormKelnoMain *lDesigner = FormKelnoMainWindow())
    lDesigner->ShowTitleSetting(fSelectedTitle);
}

void TFormTitles::EditTitleChange()
{
  // The counterpart of the test in MemoTitleChange: only the quick list title is edited in this
  // control.
  if (fSettingGUI || fSelectedTitle != stImageQuickList || EditTitle->text() == Settings.ImageQuickListTitle)
    return;
  Settings.ImageQuickListTitle = EditTitle->text();
  if (TFormKelnoMain *lDesigner = FormKelnoMainWindow())
    lDesigner->ShowTitleSetting(stImageQuickList);
}

void TFormTitles::ComboTitleLocationChange()
{
  if (fSettingGUI)
    return;
  if (fSelectedTitle == stImage) {
    GetTitleLocationComboBox(ComboTitleLocation, Settings.ImageTitleLocation, false);
    if (TFormKelnoMain *lDesigner = FormKelnoMainWindow())
      lDesigner->ShowTitleSetting(stImage);
  }
  // Comes after the new location is stored, since the visible alignment rows depend on it.
  SetTitleOptionsEnabled();
}

void TFormTitles::ComboAlignChange(QComboBox *aCombo)
{
  if (fSettingGUI)
    return;
  // The text alignment box serves two titles: for stThumbnail it sets the thumbnail titles'
  // alignment and the method ends at the next test, for stImage it sets the image title's below.
  if (aCombo == ComboTextAlign && fSelectedTitle == stThumbnail)
    Settings.ThumbnailTitleTextAlign = GetTitleTextAlignComboBox(aCombo);
  if (fSelectedTitle != stImage)
    return;
  // Three combo boxes are connected to this handler, so the last branch can only be
  // ComboImageAlign.
  if (aCombo == ComboVAlign)
    Settings.ImageTitleVAlign = GetTitleValignComboBox(aCombo);
  else if (aCombo == ComboTextAlign)
    Settings.ImageTitleTextAlign = GetTitleTextAlignComboBox(aCombo);
  else
    Settings.ImageTitleAlign = GetTitleAlignComboBox(aCombo);
}

void TFormTitles::ShowTitleSetting(TSelectedTitle aTitle)
{
  if (aTitle != fSelectedTitle || aTitle == stNone)
    return;
  // Makes the change handlers ignore the refill, so a change from the designer is not sent back to
  // it.
  TFlagGuard lGuard(fSettingGUI);
  const QString lText = Settings.*TitleSetting(aTitle);
  if (aTitle == stImageQuickList) {
    // Equal text is not set again, because setText and setPlainText move the caret and drop the
    // undo history.
    if (EditTitle->text() != lText)
      EditTitle->setText(lText);
  } else if (MemoTitle->toPlainText() != lText) {
    MemoTitle->setPlainText(lText);
  }
  if (aTitle == stImage) {
    SetTitleLocationComboBox(ComboTitleLocation, Settings.ImageTitleLocation, false);
    SetTitleOptionsEnabled();
  }
}

void TFormTitles::InsertTag()
{
  QListWidgetItem *lItem = ListTags->currentItem();
  // An item can be current without being selected, so both are tested. KelnoException must not
  // return, as lItem is dereferenced next.
  if (!lItem || !lItem->isSelected())
    KelnoException(QStringLiteral("No tag selected"));
  const QString lName = lItem->text();
  QString lTag;
  // These two entries stand for a family of tags and need a field name from a picker; the code of
  // the others comes from the table. A cancelled picker inserts nothing.
  if (lName == QLatin1String(kImageEXIFTagName) || lName == QLatin1String(kImageIPTCTagName)) {
    const bool lExif = lName == QLatin1String(kImageEXIFTagName);
    QString lField;
    if (!(lExif ? TTitlePopupMenu::ExifFieldPicker : TTitlePopupMenu::IPTCFieldPicker)(lField))
      return;
    lTag = lExif ? ImageExifFieldTag(lField) : ImageIPTCFieldTag(lField);
  } else {
    lTag = TitleTagCode(TagDatabase(), lName);
  }
  // The target is null while a group is selected, and the tag is then dropped without a message.
  if (QWidget *lTarget = TargetComponent(); lTarget && !lTag.isEmpty()) {
    InsertTextAtCursor(lTarget, lTag);
    // Returns the focus to the editor so that typing can go on after the tag.
    lTarget->setFocus();
  }
}
