#include "core/FrmFileFromElsewhere.h"

#include "core/HeldFromElsewhere.h"
#include "core/KelnoFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const char *KindName(TSettingsFileKind aKind)
{
  switch (aKind) {
  case sfkStyle: return "style file";
  case sfkNavigation: return "navigation preset";
  case sfkGallery:
  default: return "gallery file";
  }
}

} // namespace

TFormFileFromElsewhere::TFormFileFromElsewhere(const TFileFromElsewhere &aFile, QWidget *aParent) : QDialog(aParent)
{
  setObjectName(QStringLiteral("FormFileFromElsewhere"));
  setWindowTitle(QStringLiteral("A %1 from elsewhere").arg(QLatin1String(KindName(aFile.Kind))));
  auto *lIcon = new QLabel(this);
  const int lSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  lIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(lSize, lSize));
  lIcon->setAlignment(Qt::AlignTop);
  LabelExplanation = new QLabel(
      QStringLiteral("<p>Kelno has neither saved nor allowed the %1 <b>%2</b> on this account before: it comes "
                     "from elsewhere (%3).</p><p>Its settings are loaded, but what it asks for below is left out "
                     "until you allow it. Allow it only when you trust where the file comes from.</p>")
          .arg(QLatin1String(KindName(aFile.Kind)), QFileInfo(aFile.FileName).fileName().toHtmlEscaped(),
               QFileInfo(aFile.FileName).absolutePath().toHtmlEscaped()),
      this);
  LabelExplanation->setWordWrap(true);
  LabelExplanation->setTextFormat(Qt::RichText);
  ListItems = new QListWidget(this);
  for (const THeldItem &i : aFile.Items)
    ListItems->addItem(HeldItemText(i));
  ListItems->setMinimumWidth(ListItems->fontMetrics().averageCharWidth() * 80);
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
  lLayout->addWidget(ListItems, 1);
  lLayout->addLayout(lButtons);
  connect(ButtonAllow, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonLeaveOut, &QPushButton::clicked, this, &QDialog::reject);
}

void InstallFileFromElsewhereDialog()
{
  KelnoFileDialogs().ConfirmFromElsewhere = [](const TFileFromElsewhere &aFile) {
    TFormFileFromElsewhere lForm(aFile, QApplication::activeWindow());
    return lForm.exec() == QDialog::Accepted;
  };
}
