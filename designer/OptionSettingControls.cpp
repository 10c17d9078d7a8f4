/*
 * Makes option controls that write their value into a member of the global Settings, plus small
 * helpers that lay such controls out in titled grids. Each bound control follows one pattern: its
 * change signal checks the window's filling flag, stores the value and, where one was given, runs
 * a follow-up. The flag is captured by reference, so it must live as long as the controls. Nothing
 * here loads the settings into the controls; the window does that with its flag set.
 */
#include "designer/OptionSettingControls.h"

#include "core/CSSStyle.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/twdialogs.h"
#include "designer/HTMLDesignRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using S = TKelnoSettings;

// The follow-up is optional, and an empty one is skipped. Callers store the value first, so the
// follow-up already sees the new setting.
void RunAfter(const TAfterChange &aAfter)
{
  if (aAfter)
    RunGuarded(aAfter);
}

QComboBox *TextCombo(QWidget *aParent, const QStringList &aItems, QString S::*aSetting, const bool &aSettingGUI)
{
  auto *c = new QComboBox(aParent);
  c->setEditable(true);
  // Pressing Enter on typed text does not add it to the list.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(aItems);
  // Connected after the items are added: the first item added to an empty editable box becomes its
  // text, which would otherwise be stored as the setting.
  QObject::connect(c, &QComboBox::editTextChanged, aParent, [aSetting, &aSettingGUI](const QString &aText) {
    if (!aSettingGUI)
      Settings.*aSetting = aText;
  });
  return c;
}

} // namespace

QCheckBox *SettingCheckBox(QWidget *aParent, const QString &aCaption, bool S::*aSetting, const bool &aSettingGUI,
                           TAfterChange aAfter)
{
  auto *c = new QCheckBox(aCaption, aParent);
  QObject::connect(c, &QCheckBox::toggled, aParent, [aSetting, &aSettingGUI, aAfter](bool v) {
    if (aSettingGUI)
      return;
    Settings.*aSetting = v;
    RunAfter(aAfter);
  });
  return c;
}

QSpinBox *SettingSpinEdit(QWidget *aParent, int32_t S::*aSetting, int aMin, int aMax, const bool &aSettingGUI,
                          TAfterChange aAfter)
{
  auto *e = new QSpinBox(aParent);
  // Set before connecting, because a range without 0 moves the value: with a minimum of 5 the box
  // jumps from 0 to 5, and that must not reach Settings.
  e->setRange(aMin, aMax);
  QObject::connect(e, &QSpinBox::valueChanged, aParent, [aSetting, &aSettingGUI, aAfter](int v) {
    if (aSettingGUI)
      return;
    Settings.*aSetting = v;
    RunAfter(aAfter);
  });
  return e;
}

QLineEdit *SettingLineEdit(QWidget *aParent, QString S::*aSetting, const bool &aSettingGUI,
                           std::function<QString(const QString &)> aConvert)
{
  auto *e = new QLineEdit(aParent);
  // Only the stored text is converted; the edit keeps what was typed. Without aConvert the text is
  // stored as it is.
  QObject::connect(e, &QLineEdit::textChanged, aParent, [aSetting, &aSettingGUI, aConvert](const QString &aText) {
    if (!aSettingGUI)
      Settings.*aSetting = aConvert ? aConvert(aText) : aText;
  });
  return e;
}

QComboBox *SettingTextCombo(QWidget *aParent, const QStringList &aItems, QString S::*aSetting, const bool &aSettingGUI)
{
  return TextCombo(aParent, aItems, aSetting, aSettingGUI);
}

QComboBox *SettingRowsComboRaw(QWidget *aParent, const TComboRows &aRows, std::function<void(int32_t)> aStore,
                               const bool &aSettingGUI, TAfterChange aAfter)
{
  auto *c = new QComboBox(aParent);
  FillComboRows(c, aRows);
  // The rows and functions are captured as copies, so a caller may pass temporaries. A list
  // without a selection stores nothing.
  QObject::connect(c, &QComboBox::currentIndexChanged, aParent, [c, aRows, aStore, &aSettingGUI, aAfter] {
    if (aSettingGUI || c->currentIndex() < 0)
      return;
    aStore(ComboRowValue(c, aRows, 0));
    RunAfter(aAfter);
  });
  return c;
}

QComboBox *SettingUnitCombo(QWidget *aParent, const QStringList &aCaptions, QString S::*aSetting,
                            const bool &aSettingGUI)
{
  auto *c = new QComboBox(aParent);
  c->addItems(aCaptions);
  QObject::connect(c, &QComboBox::currentIndexChanged, aParent, [aSetting, &aSettingGUI](int aRow) {
    // The row number indexes CSSSizeUnits directly, so the captions must stand in that table's
    // order. Rows beyond the table store nothing.
    if (!aSettingGUI && aRow >= 0 && aRow < int(std::size(CSSSizeUnits)))
      Settings.*aSetting = QLatin1String(CSSSizeUnits[aRow].value);
  });
  return c;
}

void SetUnitCombo(QComboBox *aCombo, const QString &aUnit)
{
  // Selects by index as well, so it fits only lists in the same unit order.
  aCombo->setCurrentIndex(GetStyleSizeIndex(aUnit));
}

QComboBox *CustomLinkCombo(QWidget *aParent, QString S::*aSetting, const bool &aSettingGUI)
{
  QComboBox *c =
      TextCombo(aParent,
                {QStringLiteral("<FileLink>"), QStringLiteral("<FileTitle1>"), QStringLiteral("<FileTitle2>"),
                 QStringLiteral("<FileName>"), QStringLiteral("<ImagePageFileName>")},
                aSetting, aSettingGUI);
  c->setMaxVisibleItems(10);
  return c;
}

QComboBox *LinkTargetCombo(QWidget *aParent, QString S::*aSetting, const bool &aSettingGUI)
{
  return TextCombo(aParent, BannerTargetItems(), aSetting, aSettingGUI);
}

// ---- layout pieces

TGroupGrid::TGroupGrid(QWidget *aParent, const QString &aTitle)
    : Group(new QGroupBox(aTitle, aParent)), Grid(new QGridLayout(Group))
{
  // Controls keep their own width; the space left goes to the right.
  Grid->setColumnStretch(kLastColumn, 1);
}

// Controls start in column 1 even without a caption, which keeps them in line with captioned rows.
// Returns null when the caption is empty.
QLabel *TGroupGrid::Add(const QString &aCaption, std::initializer_list<QWidget *> aControls)
{
  QLabel *lLabel = aCaption.isEmpty() ? nullptr : new QLabel(aCaption, Group);
  if (lLabel)
    Grid->addWidget(lLabel, Row, 0);
  int lColumn = 1;
  for (QWidget *w : aControls)
    Grid->addWidget(w, Row, lColumn++);
  ++Row;
  return lLabel;
}

// Starts in column 0, so the first control stands where other rows have their caption.
void TGroupGrid::AddWidgets(std::initializer_list<QWidget *> aControls)
{
  int lColumn = 0;
  for (QWidget *w : aControls)
    Grid->addWidget(w, Row, lColumn++);
  ++Row;
}

QLabel *TGroupGrid::AddField(const QString &aCaption, QWidget *aEdit, QWidget *aButton)
{
  QLabel *lLabel = Add(aCaption, {});
  // Add has already moved on to the next row, hence Row - 1. The edit spans columns 1 to
  // kLastColumn, including the stretching one, and so grows with the group.
  Grid->addWidget(aEdit, Row - 1, 1, 1, kLastColumn);
  if (aButton)
    Grid->addWidget(aButton, Row - 1, kButtonColumn);
  return lLabel;
}

void TGroupGrid::AddWide(QWidget *aControl)
{
  // The last argument is a number of columns: 0 to kButtonColumn makes kButtonColumn + 1.
  Grid->addWidget(aControl, Row++, 0, 1, kButtonColumn + 1);
}

// Returns the layout, not the tab; the tab is the layout's parentWidget().
QVBoxLayout *NewHelpTab(QWidget *aParent, int32_t aHelpContext)
{
  auto *lTab = new QWidget(aParent);
  SetHelpContext(lTab, aHelpContext);
  return new QVBoxLayout(lTab);
}

QPushButton *OptionsButton(QWidget *aParent, void (*aOpen)())
{
  auto *b = new QPushButton(QStringLiteral("Options..."), aParent);
  // Keeps Enter in a dialog from pressing this button when it has the focus or comes first.
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, aParent, [aOpen] { RunGuarded(aOpen); });
  return b;
}

QLabel *RSSPicture(QWidget *aParent)
{
  auto *l = new QLabel(aParent);
  const int lSide = l->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, l);
  // Asks for the pixmap at the parent's pixel ratio so it stays sharp on scaled screens; aParent
  // must therefore not be null.
  l->setPixmap(DesktopIcon({"application-rss+xml"}).pixmap(QSize(lSide, lSide), aParent->devicePixelRatioF()));
  return l;
}

void SetEditColumns(QLineEdit *aEdit, int aColumns)
{
  // An upper limit only. With an average character of 7 pixels, 10 columns give 7 * 10 + 16 = 86
  // pixels.
  aEdit->setMaximumWidth(aEdit->fontMetrics().averageCharWidth() * aColumns + 16);
}
