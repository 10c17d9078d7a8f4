#include "core/FrmFileFromElsewhere.h"

#include "core/HeldFromElsewhere.h"
#include "core/KelnoFiles.h"
#include "core/ShownText.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A name from the file, for the explanation's rich text.
QString ShownHtml(const QString &aText)
{
  return ShownText(aText).toHtmlEscaped();
}

// Marks stand apart from the text they stand in: a mark typed into a
// command reads as text.
QTextCharFormat MarkFormat(const QPalette &aPalette)
{
  QTextCharFormat lFormat;
  QColor lBack = aPalette.color(QPalette::Highlight);
  lBack.setAlpha(48);
  lFormat.setBackground(lBack);
  lFormat.setFontItalic(true);
  return lFormat;
}

// One paragraph an item, in a bulleted list whose wrapped lines stay under
// the item; left to right whatever the item holds.
void ShowItems(QTextEdit *aEdit, const std::vector<THeldItem> &aItems)
{
  QTextCursor lCursor(aEdit->document());
  const QTextCharFormat lText, lMark = MarkFormat(aEdit->palette());
  QTextBlockFormat lBlock;
  lBlock.setLayoutDirection(Qt::LeftToRight);
  lBlock.setBottomMargin(aEdit->fontMetrics().height() / 3.0);
  lCursor.setBlockFormat(lBlock);
  lCursor.createList(QTextListFormat::ListDisc);
  bool lFirst = true;
  for (const THeldItem &i : aItems) {
    if (!lFirst)
      lCursor.insertBlock(); // the list's block format, and in the list
    lFirst = false;
    for (const TShownPiece &p : ShownPieces(HeldItemText(i)))
      lCursor.insertText(p.Text, p.Mark ? lMark : lText);
  }
}

} // namespace

TFormFileFromElsewhere::TFormFileFromElsewhere(const TFileFromElsewhere &aFile, QWidget *aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("FormFileFromElsewhere"));
  setWindowTitle(QStringLiteral("Allow this %1?").arg(SettingsFileKindName(aFile.Kind)));
  auto *lIcon = new QLabel(this);
  const int lSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  lIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(lSize, lSize));
  lIcon->setAlignment(Qt::AlignTop);
  const QString lWhose =
      aFile.SavedHere ? QStringLiteral("<p>This account saved this version of the %1 <b>%2</b> (in %3) while what "
                                       "it asks for below was left out: that came from a file written elsewhere, "
                                       "and saving allowed none of it.</p>")
                      : QStringLiteral("<p>This account has neither saved nor allowed this version of the %1 "
                                       "<b>%2</b> (in %3): it was written elsewhere, or changed outside Kelno.</p>");
  LabelExplanation = new QLabel(
      lWhose.arg(SettingsFileKindName(aFile.Kind), ShownHtml(QFileInfo(aFile.FileName).fileName()),
                 ShownHtml(QFileInfo(aFile.FileName).absolutePath()))
          + QStringLiteral("<p>Its settings are loaded, but what it asks for below is left out until you allow it. "
                           "Allow it only when you trust where the file comes from and what changed it.</p>"),
      this);
  LabelExplanation->setWordWrap(true);
  LabelExplanation->setTextFormat(Qt::RichText);
  TextItems = new QTextEdit(this);
  TextItems->setReadOnly(true);
  TextItems->setTabChangesFocus(true);
  TextItems->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  TextItems->setLineWrapMode(QTextEdit::WidgetWidth);
  TextItems->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  TextItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ShowItems(TextItems, aFile.Items);
  TextItems->moveCursor(QTextCursor::Start); // the first items first
  ButtonAllow = new QPushButton(QStringLiteral("&Allow"), this);
  ButtonLeaveOut = new QPushButton(QStringLiteral("&Leave Out"), this);
  ButtonLeaveOut->setDefault(true);
  ButtonLeaveOut->setFocus();

  auto *lTop = new QHBoxLayout;
  lTop->addWidget(lIcon);
  lTop->addWidget(LabelExplanation, 1);
  auto *lButtons = new QHBoxLayout;
  lButtons->addStretch();
  lButtons->addWidget(ButtonAllow);
  lButtons->addWidget(ButtonLeaveOut);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addLayout(lTop);
  lLayout->addWidget(TextItems, 1);
  lLayout->addLayout(lButtons);
  connect(ButtonAllow, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonLeaveOut, &QPushButton::clicked, this, &QDialog::reject);
  FitToScreen();
}

QStringList TFormFileFromElsewhere::ShownItems() const
{
  QStringList lItems;
  for (QTextBlock b = TextItems->document()->begin(); b.isValid(); b = b.next())
    lItems << b.text();
  return lItems;
}

// Wide enough for a line of a command, high enough for the explanation and
// every item while the screen has room; beyond that the items scroll. A
// top-level window's layout does not follow its labels' height for a width,
// so the heights are added up here for the width chosen.
void TFormFileFromElsewhere::FitToScreen()
{
  const QRect lScreen = screen()->availableGeometry();
  const int lWidth = std::min(fontMetrics().averageCharWidth() * 90, lScreen.width() * 9 / 10);
  auto *lLayout = static_cast<QVBoxLayout *>(layout());
  const QMargins lMargins = lLayout->contentsMargins();
  const int lInner = lWidth - lMargins.left() - lMargins.right();
  QLayout *lTop = lLayout->itemAt(0)->layout();
  const int lIconWidth = lTop->itemAt(0)->sizeHint().width() + lTop->spacing();
  const int lTopHeight =
      std::max(lTop->itemAt(0)->sizeHint().height(), LabelExplanation->heightForWidth(lInner - lIconWidth));
  // Measured on a copy: the edit lays its own document out for its viewport.
  const std::unique_ptr<QTextDocument> lDocument(TextItems->document()->clone());
  lDocument->setTextWidth(lInner - 2 * TextItems->frameWidth());
  const int lItemsHeight = int(std::ceil(lDocument->size().height())) + 2 * TextItems->frameWidth();
  const int lButtonsHeight = lLayout->itemAt(2)->sizeHint().height();
  const int lFixed = lMargins.top() + lMargins.bottom() + 2 * lLayout->spacing() + lTopHeight + lButtonsHeight;
  // The explanation always shows whole, the items with two lines at least.
  LabelExplanation->setMinimumHeight(lTopHeight);
  TextItems->setMinimumHeight(2 * fontMetrics().lineSpacing() + 2 * TextItems->frameWidth());
  setMinimumWidth(lWidth); // narrower, the explanation would need more lines
  resize(lWidth, std::min(lFixed + lItemsHeight, lScreen.height() * 9 / 10));
}

void InstallFileFromElsewhereDialog()
{
  KelnoFileDialogs().ConfirmFromElsewhere = [](const TFileFromElsewhere &aFile) {
    TFormFileFromElsewhere lForm(aFile, QApplication::activeWindow());
    return lForm.exec() == QDialog::Accepted;
  };
}
