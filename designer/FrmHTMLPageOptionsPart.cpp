/*
 * Builds and fills one half of the HTML design window from a THTMLPageSettings table, which
 * supplies captions and member pointers into Settings. A change in a control runs a handler that
 * writes through its member pointer, unless fSettingGUI says that the window is being filled.
 * SetGUI goes the other way, from Settings to the controls, and then refreshes what depends on
 * them: the enabled banner groups and the example box. The constructor creates the controls on all
 * four tabs first, because SetGUI touches them without checking, apart from the box that only the
 * index page has.
 */
#include "designer/FrmHTMLPageOptionsPart.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/TitlePopupMenu.h"
#include "imaging/Bitmap32.h"
#include "imaging/ImgUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The row is created without a parent; the layout or form it is added to takes ownership. The edit
// gets all the spare width.
QHBoxLayout *FieldRow(QWidget *aEdit, QWidget *aButton)
{
  auto *l = new QHBoxLayout;
  l->addWidget(aEdit, 1);
  l->addWidget(aButton);
  return l;
}

} // namespace

// Keeps references to the page table and the picture, not copies, so both must outlive the widget.
// A new picture assigned to the same QImage shows at the next paint.
THTMLPageExample::THTMLPageExample(QWidget *aParent, const THTMLPageSettings &aPage, const QImage &aBackground)
    : QWidget(aParent), fPage(aPage), fBackground(aBackground)
{
  setFixedSize(kHTMLExampleWidth, kHTMLExampleHeight);
}

// Reads the live Settings at each paint, so after a colour change a plain update() is enough.
void THTMLPageExample::paintEvent(QPaintEvent *)
{
  QPainter p(this);
  p.setFont(font());
  PaintHTMLPageExample(p, size(), fPage, Settings, fBackground);
}

// The guard is held by reference, so the handlers see the window's current state rather than its
// value at construction.
THTMLPageOptionsPart::THTMLPageOptionsPart(QWidget *aParent, const THTMLPageSettings &aPage, const bool &aSettingGUI,
                                           TTitlePopupMenu *aTitleTags)
    : QObject(aParent), Page(aPage), fSettingGUI(aSettingGUI), fTitleTags(aTitleTags)
{
  Tabs = new QTabWidget(aParent);
  Tabs->addTab(CreateLayoutTab(), QStringLiteral("Layout"));
  Tabs->addTab(CreateBannersTab(), QStringLiteral("Banners"));
  // The six memos are split over two tabs: rows 0 to 2 here, rows 3 to 5 on the next, whose
  // caption comes from the page table.
  Tabs->addTab(CreateMemoTab(0), QStringLiteral("Custom HTML"));
  Tabs->addTab(CreateMemoTab(3), QLatin1String(Page.CustomTabCaption));
  Tabs->setCurrentIndex(0);
}

// The member pointer is applied to Settings at each toggle. aAfter is skipped during a fill, so
// SetGUI has to bring dependent controls up to date itself.
QCheckBox *THTMLPageOptionsPart::SettingBox(QWidget *aParent, const QString &aCaption, bool TKelnoSettings::*aSetting,
                                            std::function<void()> aAfter)
{
  auto *c = new QCheckBox(aCaption, aParent);
  connect(c, &QCheckBox::toggled, this, [this, aSetting, aAfter](bool v) {
    if (fSettingGUI)
      return;
    Settings.*aSetting = v;
    if (aAfter)
      aAfter();
  });
  return c;
}

// Listens to textChanged, so Settings follows each keystroke and not just the finished entry. As
// with SettingBox, nothing is written and aAfter does not run during a fill.
QLineEdit *THTMLPageOptionsPart::SettingEdit(QWidget *aParent, QString TKelnoSettings::*aSetting,
                                             std::function<void()> aAfter)
{
  auto *e = new QLineEdit(aParent);
  connect(e, &QLineEdit::textChanged, this, [this, aSetting, aAfter](const QString &aText) {
    if (fSettingGUI)
      return;
    Settings.*aSetting = aText;
    if (aAfter)
      RunGuarded(aAfter);
  });
  return e;
}

QWidget *THTMLPageOptionsPart::CreateLayoutTab()
{
  auto *lTab = new QWidget(Tabs);
  auto *lGrid = new QGridLayout(lTab);
  auto *lColors = new QGroupBox(QStringLiteral("Page colors"), lTab);
  auto *lColorGrid = new QGridLayout(lColors);
  for (int i = 0; i < int(Colors.size()); ++i) {
    const THTMLColorRow &r = Page.Colors[i];
    // Example is still null at this point. The callback reads the member when it runs, so no
    // colour may change before the example is created below.
    Colors[size_t(i)] = new TColorEditPair(lColors, r.Setting, fSettingGUI, [this] { Example->update(); });
    Colors[size_t(i)]->Edit->setMaximumWidth(110);
    lColorGrid->addWidget(new QLabel(QLatin1String(r.Caption), lColors), i, 0);
    lColorGrid->addWidget(Colors[size_t(i)]->Edit, i, 1);
    lColorGrid->addWidget(Colors[size_t(i)]->Button, i, 2);
  }
  lGrid->addWidget(lColors, 0, 0);

  auto *lExampleGroup = new QGroupBox(QStringLiteral("Example"), lTab);
  auto *lExampleLayout = new QVBoxLayout(lExampleGroup);
  auto *lPanel = new QFrame(lExampleGroup);
  lPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto *lPanelLayout = new QVBoxLayout(lPanel);
  // Replaces the style's default layout margins, so that the panel fits closely around the
  // example.
  lPanelLayout->setContentsMargins(lPanel->frameWidth(), lPanel->frameWidth(), lPanel->frameWidth(),
                                   lPanel->frameWidth());
  // Binds the example to this part's BackgroundImage; RefreshExample must go on assigning to that
  // same member.
  Example = new THTMLPageExample(lPanel, Page, BackgroundImage);
  lPanelLayout->addWidget(Example);
  lExampleLayout->addWidget(lPanel, 0, Qt::AlignCenter);
  lExampleLayout->addStretch(1);
  lGrid->addWidget(lExampleGroup, 0, 1);

  auto *lImage = new QGroupBox(QStringLiteral("Background image"), lTab);
  auto *lImageLayout = new QGridLayout(lImage);
  Background =
      CreatePictureField(lImage, QStringLiteral("Select background image"), [] { return Settings.BackgroundsFolder; });
  // The picture is looked up again at each change of the text, so a half-typed path that names no
  // file simply shows no picture.
  connect(Background.Edit, &QLineEdit::textChanged, this, [this](const QString &aText) {
    if (fSettingGUI)
      return;
    Settings.*Page.Background = aText;
    RefreshExample();
  });
  CBBackgroundFixed = SettingBox(lImage, QStringLiteral("Fixed (non scrolling)"), Page.BackgroundFixed);
  lImageLayout->addWidget(new QLabel(QLatin1String(Page.BackgroundCaption), lImage), 0, 0);
  lImageLayout->addLayout(FieldRow(Background.Edit, Background.Button), 0, 1);
  lImageLayout->addWidget(CBBackgroundFixed, 1, 1);
  lGrid->addWidget(lImage, 1, 0, 1, 2);
  lGrid->setRowStretch(2, 1);
  return lTab;
}

QWidget *THTMLPageOptionsPart::CreateBannersTab()
{
  auto *lTab = new QWidget(Tabs);
  auto *lLayout = new QVBoxLayout(lTab);
  auto *lBoxes = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    // SetBannersEnabled uses the group boxes of both banners, which are created only in the second
    // loop; it must not run before then.
    Banners[size_t(i)].Enabled = SettingBox(lTab, i == 0 ? QStringLiteral("Top") : QStringLiteral("Bottom"),
                                            Page.Banners[i].Enabled, [this] { SetBannersEnabled(); });
    lBoxes->addWidget(Banners[size_t(i)].Enabled);
  }
  // For the image pages this pointer stays null, which is why SetGUI and SetBannersEnabled test
  // it.
  if (Page.IndexPage) {
    CBBannersOnIndexPageOnly = SettingBox(lTab, QStringLiteral("Show banners on index page only"),
                                          &TKelnoSettings::ShowBannersOnIndexPageOnly);
    lBoxes->addWidget(CBBannersOnIndexPageOnly);
  }
  lBoxes->addStretch(1);
  lLayout->addLayout(lBoxes);
  for (int i = 0; i < 2; ++i)
    lLayout->addWidget(CreateBannerGroup(lTab, i));
  lLayout->addStretch(1);
  return lTab;
}

// Completes Banners[aIndex], whose Enabled box CreateBannersTab has already made. The handlers
// copy the member pointers they need, so they do not depend on the local reference s.
QWidget *THTMLPageOptionsPart::CreateBannerGroup(QWidget *aParent, int aIndex)
{
  const THTMLBannerSettings &s = Page.Banners[aIndex];
  TBannerControls &c = Banners[size_t(aIndex)];
  c.Group = new QGroupBox(QLatin1String(s.Group), aParent);
  auto *lForm = new QFormLayout(c.Group);
  c.Image = CreatePictureField(c.Group, QStringLiteral("Select banner image"), [] { return Settings.BannersFolder; });
  connect(c.Image.Edit, &QLineEdit::textChanged, this, [this, lSetting = s.Image](const QString &aText) {
    if (!fSettingGUI)
      Settings.*lSetting = aText;
  });
  c.Link = SettingEdit(c.Group, s.Link);
  c.Target = new QComboBox(c.Group);
  c.Target->setEditable(true);
  // The items are added before the signal is connected: the first item added to an empty combo box
  // becomes its current text, and would otherwise be written to Settings as the target.
  c.Target->addItems(BannerTargetItems());
  // For an editable box this signal covers both a typed target and one picked from the list.
  connect(c.Target, &QComboBox::editTextChanged, this, [this, lSetting = s.Target](const QString &aText) {
    if (!fSettingGUI)
      Settings.*lSetting = aText;
  });
  c.Alt = SettingEdit(c.Group, s.Alt);
  lForm->addRow(QStringLiteral("Image:"), FieldRow(c.Image.Edit, c.Image.Button));
  lForm->addRow(QStringLiteral("Link:"), c.Link);
  lForm->addRow(QStringLiteral("Target:"), c.Target);
  lForm->addRow(QStringLiteral("Alt text:"), c.Alt);
  return c.Group;
}

// Shows the three memos from aFirst on: 3 gives rows 3, 4 and 5. The same index picks the row in
// Page.Memos and the slot in Memos, so the two must stay in step.
QWidget *THTMLPageOptionsPart::CreateMemoTab(int aFirst)
{
  auto *lTab = new QWidget(Tabs);
  auto *lLayout = new QVBoxLayout(lTab);
  for (int i = aFirst; i < aFirst + 3; ++i) {
    const THTMLMemoRow &r = Page.Memos[i];
    auto *m = new QPlainTextEdit(lTab);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memos share the height the other tabs need, not more.
    m->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The Ignored policy disregards the size hint, so this minimum of three text lines keeps a
    // memo usable.
    m->setMinimumHeight(m->fontMetrics().lineSpacing() * 3);
    Memos[size_t(i)] = m;
    auto *lLabel = new QLabel(QLatin1String(r.Caption), lTab);
    lLabel->setTextFormat(Qt::PlainText); // the captions name tags
    lLayout->addWidget(lLabel);
    lLayout->addWidget(m, 1);
    // This signal carries no text, so the handler captures the memo and reads it back.
    connect(m, &QPlainTextEdit::textChanged, this, [this, m, lSetting = r.Setting] {
      if (!fSettingGUI)
        Settings.*lSetting = m->toPlainText();
    });
    if (r.TitleTagMenu && fTitleTags)
      fTitleTags->AttachTo(m);
  }
  return lTab;
}

// The setters below fire the same handlers as the user's edits. The guard must be on so that they
// neither write back to Settings nor reload the picture midway.
void THTMLPageOptionsPart::SetGUI()
{
  for (TColorEditPair *c : Colors)
    c->SetGUI();
  Background.Edit->setText(Settings.*Page.Background);
  CBBackgroundFixed->setChecked(Settings.*Page.BackgroundFixed);
  for (int i = 0; i < 2; ++i) {
    const THTMLBannerSettings &s = Page.Banners[i];
    TBannerControls &c = Banners[size_t(i)];
    c.Enabled->setChecked(Settings.*s.Enabled);
    c.Image.Edit->setText(Settings.*s.Image);
    c.Link->setText(Settings.*s.Link);
    c.Target->setEditText(Settings.*s.Target);
    c.Alt->setText(Settings.*s.Alt);
  }
  if (CBBannersOnIndexPageOnly)
    CBBannersOnIndexPageOnly->setChecked(Settings.ShowBannersOnIndexPageOnly);
  for (size_t i = 0; i < Memos.size(); ++i)
    Memos[i]->setPlainText(Settings.*Page.Memos[i].Setting);
  // Both calls come last because they read the check boxes and the background edit filled above,
  // and the guarded handlers have skipped them.
  SetBannersEnabled();
  RefreshExample();
}

// Each banner's group follows its own box. The index-page-only box needs at least one banner: with
// top off and bottom on it is enabled, with both off it is greyed.
void THTMLPageOptionsPart::SetBannersEnabled()
{
  for (TBannerControls &c : Banners)
    c.Group->setEnabled(c.Enabled->isChecked());
  if (CBBannersOnIndexPageOnly)
    CBBannersOnIndexPageOnly->setEnabled(Banners[0].Enabled->isChecked() || Banners[1].Enabled->isChecked());
}

void THTMLPageOptionsPart::RefreshExample()
{
  // Cleared first, so that an empty path, a folder or a missing file does not leave the previous
  // picture on show.
  BackgroundImage = QImage();
  const QString lFile = Background.Edit->text();
  if (QFileInfo(lFile).isFile()) {
    // A picture that cannot be read shows as none, like a missing one.
    try {
      TBitmap32 lBitmap;
      LoadImage32(lBitmap, lFile, 0, 0, 0);
      BackgroundImage = lBitmap.Image();
    } catch (const std::exception &) {
      BackgroundImage = QImage();
    }
  }
  Example->update();
}
