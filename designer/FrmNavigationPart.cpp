/*
 * Builds and runs one tab of navigation options, for either the index page or the image pages: a
 * checkable item list, a stack of option pages and an example of the selected item. Page and the
 * item table hold pointers to members of TKelnoSettings, so the same code serves both kinds of
 * page and many items. SetGUI copies Settings into the controls and calls ShowItem for the
 * selected row. Edits go back to Settings directly or, where the window must react, through the
 * On... callbacks. The owner's fSettingGUI must be set while controls are filled, or the filling
 * would be taken for user input.
 */
#include "designer/FrmNavigationPart.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using S = TKelnoSettings;

// Suggestions only: the target box is editable, so another frame name can be typed.
const QStringList kTargets = {QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"),
                              QStringLiteral("_top")};

// Makes a list that can be chosen from but not typed into. Its handlers are connected after the
// items are added, so the automatic selection of the first row isn't reported.
QComboBox *FixedList(QWidget *aParent, const QStringList &aItems)
{
  auto *c = new QComboBox(aParent);
  c->addItems(aItems);
  c->setMaxVisibleItems(20);
  return c;
}

QLabel *Note(const QString &aText, QWidget *aParent)
{
  auto *l = new QLabel(aText, aParent);
  l->setWordWrap(true);
  return l;
}

} // namespace

// ---- example box

TNavigationExampleBox::TNavigationExampleBox(QWidget *aParent) : QWidget(aParent)
{
  setFixedSize(kNavigationExampleWidth, kNavigationExampleHeight);
  setCursor(Qt::PointingHandCursor);
  // Starts from the inherited font but fixes size, weight and slant, so the example doesn't follow
  // the look of the surrounding window.
  QFont lFont = font();
  lFont.setPointSize(kNavigationExampleFontSize);
  lFont.setBold(false);
  lFont.setItalic(false);
  setFont(lFont);
}

// Takes over the new example with its hint and schedules a repaint; the drawing itself happens
// later in paintEvent.
void TNavigationExampleBox::SetExample(TNavigationExample aExample)
{
  fExample = std::move(aExample);
  setToolTip(fExample.Hint);
  update();
}

void TNavigationExampleBox::paintEvent(QPaintEvent *)
{
  QPainter p(this);
  PaintNavigationExample(p, size(), fExample, font());
}

void TNavigationExampleBox::mouseReleaseEvent(QMouseEvent *aEvent)
{
  // A widget keeps receiving the mouse until the button is released, so the position can lie
  // outside. Dragging off the box before letting go cancels the click.
  if (aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint()))
    KelnoDialog(QStringLiteral("This example indicates how the selected navigation link will look.\n"
                               "Create the gallery to see the final result."),
                mtInformation, MsgDlgButtons({mbOK}));
}

// ---- the tab

TNavigationPart::TNavigationPart(QWidget *aParent, bool aIndexPage, const bool &aSettingGUI)
    : QObject(aParent), Page(NavigationPageSettings(aIndexPage)), fSettingGUI(aSettingGUI)
{
  Tab = new QWidget(aParent);
  ListItems = new QListWidget(Tab);
  ListItems->setToolTip(QStringLiteral("Select navigation item to modify"));
  // The visible text is also the key by which a row is matched to its TNavigationItem later on, so
  // changing a row's text alone would break the link between them.
  for (const TNavigationItem &i : NavigationItems(aIndexPage)) {
    auto *lItem = new QListWidgetItem(QLatin1String(i.Text), ListItems);
    lItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // A list item shows a check box only once it has a check state, so each row gets one here. The
    // real state comes with SetGUI.
    lItem->setCheckState(Qt::Unchecked);
  }
  // Measured after the rows are added, since the column's width hint depends on their texts.
  ListItems->setFixedWidth(ListItems->sizeHintForColumn(0) + 2 * ListItems->frameWidth() + 24);
  OptionsPages = new QStackedWidget(Tab);
  // In the order of TNavigationOptionsPage.
  OptionsPages->addWidget(CreateNavbarPage());
  // ShowItem uses the enum value as the page index, so a page inserted out of order would shift
  // the ones after it. The third page is deliberately blank and holds the place of an item without
  // options.
  OptionsPages->addWidget(CreateLinksPage());
  OptionsPages->addWidget(new QWidget(OptionsPages));
  OptionsPages->addWidget(CreateFacebookPage());
  OptionsPages->addWidget(CreateTwitterPage());
  OptionsPages->addWidget(CreateGooglePlusPage());

  CBQuickListExample = new QComboBox(Tab);
  // The example list is filled and connected for image pages only. Choosing an entry shows a
  // message and stores nothing; activated isn't sent by the setCurrentIndex above it.
  if (!aIndexPage) {
    CBQuickListExample->addItems({QStringLiteral("Image title 1"), QStringLiteral("Image title 2"),
                                  QStringLiteral("Image title 3"), QStringLiteral("Image title 4")});
    CBQuickListExample->setCurrentIndex(0);
    connect(CBQuickListExample, &QComboBox::activated, this, [] {
      KelnoDialog(QStringLiteral("This is just an example image page quicklist. Go to the \"Titles\" tab in the main "
                                 "window to set the image titles for the image pages quicklist. Create the gallery to "
                                 "see the final result."),
                  mtInformation, MsgDlgButtons({mbOK}));
    });
  }
  // Stays hidden until ShowItem meets an item whose page is npEmpty.
  CBQuickListExample->hide();
  auto *lPanel = new QFrame(Tab);
  lPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto *lPanelLayout = new QVBoxLayout(lPanel);
  lPanelLayout->setContentsMargins(2, 2, 2, 2);
  Example = new TNavigationExampleBox(lPanel);
  lPanelLayout->addWidget(Example);

  auto *lRight = new QVBoxLayout;
  lRight->addWidget(OptionsPages, 1);
  lRight->addWidget(CBQuickListExample, 0, Qt::AlignLeft);
  lRight->addWidget(lPanel, 0, Qt::AlignLeft);
  auto *lLayout = new QHBoxLayout(Tab);
  lLayout->addWidget(ListItems);
  lLayout->addLayout(lRight, 1);

  // Connected last, so the rows and check states set above cause no calls. A new selection asks
  // the owner to refill instead of calling ShowItem itself, which lets the owner control
  // fSettingGUI. The callbacks are tested because they are empty until the owner assigns them.
  connect(ListItems, &QListWidget::currentRowChanged, this, [this] {
    if (!fSettingGUI && OnRefill)
      OnRefill();
  });
  connect(ListItems, &QListWidget::itemChanged, this, [this](QListWidgetItem *aItem) {
    if (fSettingGUI)
      return;
    // itemChanged delivers only the row, so its text leads back to the item. The new state is
    // handed to the owner and not stored here, because the owner may refuse it and reset the row.
    if (const TNavigationItem *i = FindNavigationItem(Page.IndexPage, aItem->text()); i && OnItemChecked)
      OnItemChecked(*i, aItem->checkState() == Qt::Checked);
  });
}

QWidget *TNavigationPart::CreateNavbarPage()
{
  auto *lPage = new QWidget(Tab);
  auto *l = new QVBoxLayout(lPage);
  CBNavBarTitle = new QComboBox(lPage);
  CBNavBarTitle->setEditable(true);
  CBNavBarTitle->addItems({QStringLiteral("<FolderTitleOrName>"), QStringLiteral("<FolderName>")});
  // editTextChanged covers both typing and picking one of the two placeholders, so one handler is
  // enough.
  connect(CBNavBarTitle, &QComboBox::editTextChanged, this, [this](const QString &aText) {
    if (fSettingGUI)
      return;
    Settings.*Page.NavBarTitle = aText;
    UpdateExample();
  });
  l->addWidget(new QLabel(QStringLiteral("Navigation bar item:"), lPage));
  l->addWidget(CBNavBarTitle);
  l->addWidget(Note(QStringLiteral("The navigation bar is mostly used in combination with the multi-folder\n"
                                   "processing tool. The multi-folder root folder is also the top level of the\n"
                                   "navigation bar."),
                    lPage));
  l->addStretch(1);
  return lPage;
}

// One set of fields serves all link items. Which setting a field writes is decided at the time of
// the edit by StoreItemText, from the row then selected.
QWidget *TNavigationPart::CreateLinksPage()
{
  auto *lPage = new QWidget(Tab);
  auto *g = new QGridLayout(lPage);
  EditLabel = new QLineEdit(lPage);
  // The folder is passed as a function, so it is read from Settings when that is called and not
  // fixed while the page is built.
  ButtonImage = CreatePictureField(lPage, QStringLiteral("Select link image"), [] { return Settings.ButtonsFolder; });
  LabelLink = new QLabel(QStringLiteral("Link:"), lPage);
  EditLink = new QLineEdit(lPage);
  ButtonReset = new QPushButton(QStringLiteral("Reset"), lPage);
  // An autoDefault button in a dialog can be triggered by Enter, which here would replace the link
  // while the user is typing.
  ButtonReset->setAutoDefault(false);
  LabelTarget = new QLabel(QStringLiteral("Target:"), lPage);
  CBTarget = new QComboBox(lPage);
  CBTarget->setEditable(true);
  CBTarget->addItems(kTargets);
  g->addWidget(new QLabel(QStringLiteral("Text label:"), lPage), 0, 0);
  g->addWidget(EditLabel, 0, 1, 1, 2);
  g->addWidget(new QLabel(QStringLiteral("Button image:"), lPage), 1, 0);
  g->addWidget(ButtonImage.Edit, 1, 1);
  g->addWidget(ButtonImage.Button, 1, 2);
  g->addWidget(LabelLink, 2, 0);
  g->addWidget(EditLink, 2, 1);
  g->addWidget(ButtonReset, 2, 2);
  g->addWidget(LabelTarget, 3, 0);
  g->addWidget(CBTarget, 3, 1);
  g->setColumnStretch(1, 1);
  g->setRowStretch(4, 1);
  // StoreItemText checks fSettingGUI itself, while UpdateExample runs in either case, so the
  // example also follows texts set by the program. Link and target don't appear in the example and
  // only store.
  connect(EditLabel, &QLineEdit::textChanged, this, [this](const QString &aText) {
    StoreItemText(&TNavigationItem::Label, aText);
    UpdateExample();
  });
  connect(ButtonImage.Edit, &QLineEdit::textChanged, this, [this](const QString &aText) {
    StoreItemText(&TNavigationItem::Image, aText);
    UpdateExample();
  });
  connect(EditLink, &QLineEdit::textChanged, this,
          [this](const QString &aText) { StoreItemText(&TNavigationItem::Link, aText); });
  connect(CBTarget, &QComboBox::editTextChanged, this,
          [this](const QString &aText) { StoreItemText(&TNavigationItem::Target, aText); });
  // Setting the text is enough: textChanged then stores the new link like a typed one. Items
  // without a link setting are left alone.
  connect(ButtonReset, &QPushButton::clicked, this, [this] {
    if (const TNavigationItem *i = SelectedItem(); i && i->Link)
      EditLink->setText(NavigationResetLink(QLatin1String(i->Text)));
  });
  return lPage;
}

// Creates the list for one service and records it in Languages, where SetGUI and the owner find
// it. A choice goes to the owner, which also updates the other tab. Row -1, meaning no selection,
// isn't passed on.
QComboBox *TNavigationPart::LanguageCombo(QWidget *aParent, TSocialService aService)
{
  QComboBox *c = FixedList(aParent, SocialLanguageNames(aService));
  connect(c, &QComboBox::currentIndexChanged, this, [this, aService](int aRow) {
    if (!fSettingGUI && aRow >= 0 && OnLanguageChosen)
      OnLanguageChosen(aService, aRow);
  });
  Languages[aService] = c;
  return c;
}

QWidget *TNavigationPart::CreateFacebookPage()
{
  auto *lPage = new QWidget(Tab);
  auto *l = new QVBoxLayout(lPage);
  auto *lGroup = new QGroupBox(QStringLiteral("Facebook options"), lPage);
  auto *f = new QFormLayout(lGroup);
  CBFacebookAddSend = new QCheckBox(QStringLiteral("Add Send button"), lGroup);
  CBFacebookShowFaces = new QCheckBox(QStringLiteral("Show profile pictures below Like button"), lGroup);
  // Each box is paired with its setting so both can share one handler. The capture makes a copy of
  // lSetting because the loop's binding ends with the pass.
  for (auto [lBox, lSetting] :
       {std::pair{CBFacebookAddSend, Page.FacebookAddSend}, std::pair{CBFacebookShowFaces, Page.FacebookShowFaces}})
    connect(lBox, &QCheckBox::toggled, this, [this, lSetting = lSetting](bool v) {
      if (!fSettingGUI)
        Settings.*lSetting = v;
    });
  CBFacebookLayout = FixedList(
      lGroup, {QStringLiteral("Button and text"), QStringLiteral("Button count"), QStringLiteral("Box count")});
  // The row number is cast straight to TFacebookLayout, so the captions must stay in the order of
  // the enum. The setting is stored before SetFacebookEnabling, which reads it.
  connect(CBFacebookLayout, &QComboBox::currentIndexChanged, this, [this](int aRow) {
    if (fSettingGUI || aRow < 0)
      return;
    Settings.*Page.FacebookLayout = TFacebookLayout(aRow);
    SetFacebookEnabling();
  });
  f->addRow(CBFacebookAddSend);
  f->addRow(CBFacebookShowFaces);
  f->addRow(QStringLiteral("Layout:"), CBFacebookLayout);
  f->addRow(QStringLiteral("Language:"), LanguageCombo(lGroup, ssFacebook));
  l->addWidget(lGroup);
  l->addWidget(Note(QStringLiteral("Note: Facebook buttons only work on a server (not local)."), lPage));
  l->addStretch(1);
  return lPage;
}

QWidget *TNavigationPart::CreateTwitterPage()
{
  auto *lPage = new QWidget(Tab);
  auto *l = new QVBoxLayout(lPage);
  auto *lGroup = new QGroupBox(QStringLiteral("Twitter options"), lPage);
  auto *f = new QFormLayout(lGroup);
  CBTwitterLayout = FixedList(
      lGroup, {QStringLiteral("Button only"), QStringLiteral("Horizontal count"), QStringLiteral("Vertical count")});
  // Here too the row is the enum value, and -1 is skipped so that an empty selection can't
  // overwrite the setting.
  connect(CBTwitterLayout, &QComboBox::currentIndexChanged, this, [this](int aRow) {
    if (!fSettingGUI && aRow >= 0)
      Settings.*Page.TwitterLayout = TTwitterLayout(aRow);
  });
  EditTwitterAccount = new QLineEdit(lGroup);
  // Reported to the owner instead of being stored here, because both tabs show the same account
  // and the other field has to follow.
  connect(EditTwitterAccount, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (!fSettingGUI && OnTwitterAccountChanged)
      OnTwitterAccountChanged(aText);
  });
  f->addRow(QStringLiteral("Layout:"), CBTwitterLayout);
  f->addRow(QStringLiteral("Language:"), LanguageCombo(lGroup, ssTwitter));
  f->addRow(QStringLiteral("Twitter account:"), EditTwitterAccount);
  l->addWidget(lGroup);
  l->addWidget(Note(QStringLiteral("Note: Twitter buttons only work on a server (not local)."), lPage));
  l->addStretch(1);
  return lPage;
}

QWidget *TNavigationPart::CreateGooglePlusPage()
{
  auto *lPage = new QWidget(Tab);
  auto *l = new QVBoxLayout(lPage);
  auto *lGroup = new QGroupBox(QStringLiteral("Google+ options"), lPage);
  auto *f = new QFormLayout(lGroup);
  CBGooglePlusLayout = FixedList(
      lGroup, {QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Standard"), QStringLiteral("Tall")});
  // The four captions stand in the order of TGooglePlusLayout, as the row is stored as the enum
  // value.
  connect(CBGooglePlusLayout, &QComboBox::currentIndexChanged, this, [this](int aRow) {
    if (!fSettingGUI && aRow >= 0)
      Settings.*Page.GooglePlusLayout = TGooglePlusLayout(aRow);
  });
  CBGooglePlusIncludeCount = new QCheckBox(QStringLiteral("Include count"), lGroup);
  connect(CBGooglePlusIncludeCount, &QCheckBox::toggled, this, [this](bool v) {
    if (!fSettingGUI)
      Settings.*Page.GooglePlusIncludeCount = v;
  });
  f->addRow(QStringLiteral("Language:"), LanguageCombo(lGroup, ssGooglePlus));
  f->addRow(QStringLiteral("Layout:"), CBGooglePlusLayout);
  f->addRow(CBGooglePlusIncludeCount);
  l->addWidget(lGroup);
  l->addWidget(Note(QStringLiteral("Note: Google+ buttons only work on a server (not local)."), lPage));
  l->addStretch(1);
  return lPage;
}

// Returns null when no row is current, so callers must test the result before using it.
const TNavigationItem *TNavigationPart::SelectedItem() const
{
  const QListWidgetItem *lItem = ListItems->currentItem();
  return lItem ? FindNavigationItem(Page.IndexPage, lItem->text()) : nullptr;
}

// Outside a guard this also triggers a refill through currentRowChanged, unless the row was
// already current.
void TNavigationPart::SelectRow(int aRow)
{
  ListItems->setCurrentRow(aRow);
}

// Finds the row by its exact text. Changing the check state sends itemChanged, so the owner sets
// fSettingGUI first; otherwise the change would come back as a click by the user.
void TNavigationPart::SetItemChecked(const TNavigationItem &aItem, bool aChecked)
{
  const QList<QListWidgetItem *> lRows = ListItems->findItems(QLatin1String(aItem.Text), Qt::MatchExactly);
  for (QListWidgetItem *r : lRows)
    r->setCheckState(aChecked ? Qt::Checked : Qt::Unchecked);
}

// aField names a member of TNavigationItem that is itself a pointer to a setting, hence the two
// steps. With &TNavigationItem::Label, i->*aField gives the selected item's label setting and
// Settings.*(...) its text. An item that has no such setting holds null there, and nothing is
// written.
void TNavigationPart::StoreItemText(QString TKelnoSettings::*TNavigationItem::*aField, const QString &aText)
{
  if (fSettingGUI)
    return;
  if (const TNavigationItem *i = SelectedItem(); i && i->*aField)
    Settings.*(i->*aField) = aText;
}

// Fills the whole tab from Settings, first the ticks, then the fields of the selected item, then
// the social options, which are filled whatever row is selected.
void TNavigationPart::SetGUI()
{
  const TKelnoSettings &s = Settings;
  for (const TNavigationItem &i : NavigationItems(Page.IndexPage))
    SetItemChecked(i, s.*i.Switch);
  ShowItem();
  CBFacebookAddSend->setChecked(s.*Page.FacebookAddSend);
  CBFacebookShowFaces->setChecked(s.*Page.FacebookShowFaces);
  // A stored value outside the enum's range selects row -1, which shows an empty list. The
  // handlers ignore negative rows, so the stored value stays as it is until the user picks a
  // layout. The Twitter and Google+ lists below work the same way.
  CBFacebookLayout->setCurrentIndex(
      s.*Page.FacebookLayout >= flStandard && s.*Page.FacebookLayout <= flBoxCount ? s.*Page.FacebookLayout : -1);
  SetFacebookEnabling();
  CBTwitterLayout->setCurrentIndex(
      s.*Page.TwitterLayout >= tlNoCount && s.*Page.TwitterLayout <= tlVerticalCount ? s.*Page.TwitterLayout : -1);
  CBGooglePlusLayout->setCurrentIndex(
      s.*Page.GooglePlusLayout >= gpSmall && s.*Page.GooglePlusLayout <= gpTall ? s.*Page.GooglePlusLayout : -1);
  CBGooglePlusIncludeCount->setChecked(s.*Page.GooglePlusIncludeCount);
  // Settings keeps a language code, which SocialLanguageRow turns into a row; the owner makes the
  // opposite step when a language is chosen.
  for (TSocialService lService : {ssFacebook, ssTwitter, ssGooglePlus})
    Languages[lService]->setCurrentIndex(SocialLanguageRow(lService, s.*SocialLanguageSetting(lService)));
  // Both kinds of page read this one setting, despite the "Index" in its name.
  EditTwitterAccount->setText(s.IndexNavTwitterAccount);
}

// Shows the options page of the selected item and fills its fields. It must run with fSettingGUI
// set: the selection has already moved, so clearing or filling a field would otherwise store that
// text in the settings of the newly selected item.
void TNavigationPart::ShowItem()
{
  ButtonImage.Edit->clear();
  // Everything that depends on the item starts hidden and is shown again below where it applies.
  // With no item selected it stays hidden.
  for (QWidget *w : std::initializer_list<QWidget *>{LabelLink, EditLink, ButtonReset, LabelTarget, CBTarget})
    w->hide();
  CBQuickListExample->hide();
  const TNavigationItem *i = SelectedItem();
  if (!i)
    return;
  const QString lText = QLatin1String(i->Text);
  const TNavigationOptionsPage lPage = NavigationOptionsPage(lText);
  OptionsPages->setCurrentIndex(lPage);
  const TKelnoSettings &s = Settings;
  if (lPage == npNavbar)
    CBNavBarTitle->setEditText(s.*Page.NavBarTitle);
  // A null pointer means the item lacks this setting. The field is then emptied, so that the text
  // of the item shown before doesn't remain.
  EditLabel->setText(i->Label ? s.*i->Label : QString());
  ButtonImage.Edit->setText(i->Image ? s.*i->Image : QString());
  // The link setting decides about the whole group: target and reset button appear only together
  // with a link, and an item may have a link but no target of its own.
  if (i->Link) {
    EditLink->setText(s.*i->Link);
    CBTarget->setEditText(i->Target ? s.*i->Target : QString());
    for (QWidget *w : std::initializer_list<QWidget *>{LabelLink, EditLink, ButtonReset, LabelTarget, CBTarget})
      w->show();
  }
  if (lPage == npEmpty)
    CBQuickListExample->show();
  // Comes last because the example is built from the edit fields, which have to be filled by then.
  UpdateExample();
}

// Uses the texts in the fields and not those in Settings, so the example matches what the user
// sees. Without a selected item a default TNavigationExample replaces the old one.
void TNavigationPart::UpdateExample()
{
  const TNavigationItem *i = SelectedItem();
  Example->SetExample(
      i ? NavigationExample(Page.IndexPage, QLatin1String(i->Text), ButtonImage.Edit->text(), EditLabel->text())
        : TNavigationExample());
}

// Profile pictures can be chosen only with the layout flStandard. In the other layouts the box is
// greyed but keeps its tick and its setting.
void TNavigationPart::SetFacebookEnabling()
{
  CBFacebookShowFaces->setEnabled(Settings.*Page.FacebookLayout == flStandard);
}
