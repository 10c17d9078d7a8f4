/*
 * Edits one text style at a time, with the list row deciding which style record in Settings the
 * other controls stand for. A row change runs SetGUI, and FillControls loads the record into the
 * controls. A change in a control goes the other way through SaveFontStyle, which reads all the
 * controls and writes the whole record. fSettingGUI keeps the two directions apart, since filling
 * a control also fires its change signal.
 */
#include "designer/FrmFont.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwColorSpeedButton.h"
#include "designer/FontRules.h"
#include "designer/OptionControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFormFont *FormFont = nullptr;

namespace {

constexpr int32_t kFontHelp = 15800;

QWidget *ColorRow(QWidget *aParent, TColorEditPair *aPair)
{
  auto *w = new QWidget(aParent);
  auto *l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(aPair->Edit, 1);
  l->addWidget(aPair->Button);
  aPair->Edit->setParent(w);
  aPair->Button->setParent(w);
  return w;
}

} // namespace

TFormFont::TFormFont(QWidget *aOpener) : TOptionWindow(aOpener, QStringLiteral("Font and Style Options"), kFontHelp)
{
  setObjectName(QStringLiteral("FormFont"));
  auto *lLayout = new QVBoxLayout(this);
  PanelItem = new QLabel(this);
  PanelItem->setMargin(6);
  PanelItem->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; background: qlineargradient("
                                          "x1:0, y1:0, x2:0, y2:1, stop:0 #999999, stop:1 #AAAAAA); }"));
  lLayout->addWidget(PanelItem);
  auto *lRow = new QHBoxLayout;
  auto *lItems = new QVBoxLayout;
  lItems->addWidget(new QLabel(QStringLiteral("Select item:"), this));
  ListItems = new QListWidget(this);
  for (const TFontItem &i : FontItems())
    ListItems->addItem(QLatin1String(i.Caption));
  ListItems->setCurrentRow(0);
  ListItems->setMinimumWidth(ListItems->sizeHintForColumn(0) + 2 * ListItems->frameWidth() + 8);
  // Makes room for all rows without scrolling: 9 rows of 18 pixels and a frame of 1 need 9 * 18 +
  // 2 = 164. The ignored vertical size hint below leaves this minimum as the list's only claim on
  // the height.
  ListItems->setMinimumHeight(ListItems->sizeHintForRow(0) * ListItems->count() + 2 * ListItems->frameWidth());
  ListItems->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  lItems->addWidget(ListItems, 1);
  lRow->addLayout(lItems);
  lRow->addWidget(CreateStyleGroup(), 1);
  lLayout->addLayout(lRow, 1);
  lLayout->addLayout(CreateButtonRow());
  // Connected last: SetGUI needs the controls that CreateStyleGroup makes, and setCurrentRow(0)
  // above would otherwise have triggered it too early.
  connect(ListItems, &QListWidget::currentRowChanged, this, [this] { RunGuarded([this] { SetGUI(); }); });
}

// An editable box reports through editTextChanged, which covers both typing and picking; a fixed
// one has only its index to watch. The items are added before the connect, so filling the list
// saves nothing.
QComboBox *TFormFont::StyleCombo(QWidget *aParent, const QStringList &aItems, bool aEditable)
{
  auto *c = new QComboBox(aParent);
  c->setEditable(aEditable);
  c->addItems(aItems);
  c->setMaxVisibleItems(int(aItems.size()));
  if (aEditable)
    connect(c, &QComboBox::editTextChanged, this, [this] { RunGuarded([this] { SaveFontStyle(); }); });
  else
    connect(c, &QComboBox::currentIndexChanged, this, [this] { RunGuarded([this] { SaveFontStyle(); }); });
  return c;
}

QWidget *TFormFont::CreateStyleGroup()
{
  auto *lGroup = new QGroupBox(QStringLiteral("Set style"), this);
  auto *g = new QGridLayout(lGroup);
  CBFont = StyleCombo(lGroup, FontFamilyItems(), true);
  CBFont->setMinimumContentsLength(28);
  CBSize = StyleCombo(lGroup, FontSizeItems(), true);
  CBSizeUnit = StyleCombo(lGroup, FontSizeUnitItems(), false);
  CBWeight = StyleCombo(lGroup, FontWeightItems(), true);
  CBStyle = StyleCombo(lGroup, FontStyleItems(), true);
  CBDecoration = StyleCombo(lGroup, FontDecorationItems(), true);
  const auto SaveAfterChange = [this] { SaveFontStyle(); };
  // The lambda looks the style up at each call, so the colour pair follows the selected row
  // instead of staying with the first one.
  Color = new TColorEditPair(
      lGroup, [this] { return SelectedStyle().color; }, {}, fSettingGUI, SaveAfterChange);
  BackgroundColor = new TColorEditPair(
      lGroup, [this] { return SelectedStyle().background_color; }, {}, fSettingGUI, SaveAfterChange);
  MemoCustom = new QPlainTextEdit(lGroup);
  MemoCustom->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The window keeps to the height of its controls; the memo takes what is left.
  MemoCustom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
  MemoCustom->setMinimumHeight(MemoCustom->fontMetrics().lineSpacing() * 5);
  connect(MemoCustom, &QPlainTextEdit::textChanged, this, [this] { RunGuarded([this] { SaveFontStyle(); }); });

  auto *lSizeRow = new QHBoxLayout;
  lSizeRow->addWidget(CBSize, 1);
  lSizeRow->addWidget(CBSizeUnit, 1);
  int r = 0;
  const auto Add = [&](const char *aCaption, QWidget *aControl) {
    g->addWidget(new QLabel(QLatin1String(aCaption), lGroup), r, 0);
    g->addWidget(aControl, r++, 1);
  };
  Add("Font:", CBFont);
  g->addWidget(new QLabel(QStringLiteral("Size:"), lGroup), r, 0);
  g->addLayout(lSizeRow, r++, 1);
  Add("Weight:", CBWeight);
  Add("Style:", CBStyle);
  Add("Color:", ColorRow(lGroup, Color));
  Add("Decoration:", CBDecoration);
  Add("Backgr. color:", ColorRow(lGroup, BackgroundColor));
  g->addWidget(new QLabel(QStringLiteral("Custom CSS code:"), lGroup), r++, 0, 1, 2);
  // r is not advanced here, so the stretch below goes to the memo's own row, which is row 8 after
  // the seven captioned rows and the memo's caption.
  g->addWidget(MemoCustom, r, 0, 1, 2);
  g->setRowStretch(r, 1);
  g->setColumnStretch(1, 1);
  return lGroup;
}

// Returns a reference into Settings, so writing to it changes the stored style. Without a
// selection currentRow() is -1 and is clamped to 0, the first style; with 9 items the upper limit
// is 8. The table must not be empty.
TCSSStyle &TFormFont::SelectedStyle() const
{
  const std::vector<TFontItem> &lItems = FontItems();
  const int lRow = std::clamp(ListItems->currentRow(), 0, int(lItems.size()) - 1);
  return Settings.*lItems[size_t(lRow)].Style;
}

// Must run with fSettingGUI set: s refers to the stored record, and the first setEditText would
// otherwise make SaveFontStyle overwrite it with the texts still shown for the previous row.
void TFormFont::FillControls()
{
  const TCSSStyle &s = SelectedStyle();
  CBFont->setEditText(s.font_family);
  CBSize->setEditText(s.font_size);
  CBSizeUnit->setCurrentIndex(CBSizeUnit->findText(s.font_sizetype, Qt::MatchFixedString | Qt::MatchCaseSensitive));
  CBWeight->setEditText(s.font_weight);
  CBStyle->setEditText(s.font_style);
  // Needed here because SaveFontStyle, which normally updates the unit box, returns early during
  // filling.
  SetUnitEnabled();
  Color->SetGUI();
  BackgroundColor->SetGUI();
  CBDecoration->setEditText(s.text_decoration);
  MemoCustom->setPlainText(s.custom);
  PanelItem->setText(ListItems->currentItem() ? ListItems->currentItem()->text() : QString());
}

void TFormFont::SaveFontStyle()
{
  if (fSettingGUI)
    return;
  TCSSStyle &lStyle = SelectedStyle();
  // A unit no row names shows none; it stays until the user picks one.
  const QString lUnit = CBSizeUnit->currentIndex() < 0 ? lStyle.font_sizetype : CBSizeUnit->currentText();
  // Filled by position, so the order must match the fields of TFontControlTexts.
  const TFontControlTexts lTexts{CBFont->currentText(),         CBSize->currentText(),       lUnit,
                                 CBWeight->currentText(),       CBStyle->currentText(),      Color->Edit->text(),
                                 BackgroundColor->Edit->text(), CBDecoration->currentText(), MemoCustom->toPlainText()};
  ApplyFontControls(lTexts, lStyle);
  SetUnitEnabled();
}

void TFormFont::SetUnitEnabled()
{
  CBSizeUnit->setEnabled(FontSizeUnitEnabled(CBSize->currentText()));
}
