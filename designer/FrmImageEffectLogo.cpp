/*
 * Builds the option frame of a logo effect: its file, position, appearance and watermark. Base
 * class helpers make the plain rows, while the file name and the watermark switch are wired by
 * hand, with AddFill for the way from effect to control and a signal handler for the way back.
 * Browse only sets the edit's text, so a picked file takes the same path as a typed one.
 */
#include "designer/FrmImageEffectLogo.h"

#include "designer/EffectFrameRules.h"
#include "imaging/twImageborders/imageborders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The common picture formats first, then all files, then each format.
QString LogoDialogFilter()
{
  static const struct {
    const char *Name, *Patterns;
  } kFormats[] = {
      {"PNG", "*.png"},         {"JPEG", "*.jpg *.jpeg"}, {"GIF", "*.gif"},   {"Bitmap", "*.bmp"},
      {"TIFF", "*.tif *.tiff"}, {"WebP", "*.webp"},       {"Targa", "*.tga"},
  };
  QStringList lAll, lEach;
  for (const auto &f : kFormats) {
    lAll << QLatin1String(f.Patterns);
    lEach << QStringLiteral("%1 (%2)").arg(QLatin1String(f.Name), QLatin1String(f.Patterns));
  }
  // Qt separates filters by two semicolons and the patterns within one by spaces, so the JPEG
  // entry reads "JPEG (*.jpg *.jpeg)", and the first entry joins the patterns of all formats.
  return QStringLiteral("Pictures (%1);;All files (*);;").arg(lAll.join(QLatin1Char(' ')))
         + lEach.join(QStringLiteral(";;"));
}

} // namespace

TFormImageEffectLogo::TFormImageEffectLogo(QWidget *aOwner, TImageEffect_Logo &aLogo)
    : TImageEffectFrame(aOwner, QStringLiteral("FormImageEffectLogo"), &aLogo), ImageEffectLogo(aLogo)
{
  QVBoxLayout *l = FrameLayout();
  l->addWidget(new QLabel(QStringLiteral("Image logo filename:"), this));
  auto *lFile = new QHBoxLayout;
  EditFileName = new QLineEdit(this);
  ButtonBrowse = new QPushButton(QStringLiteral("..."), this);
  // In a dialog, an auto-default button could be pressed by Enter typed in the file name field.
  ButtonBrowse->setAutoDefault(false);
  lFile->addWidget(EditFileName, 1);
  lFile->addWidget(ButtonBrowse);
  l->addLayout(lFile);
  AddFill([this] { EditFileName->setText(ImageEffectLogo.FullFileName); });
  connect(EditFileName, &QLineEdit::textChanged, this,
          [this](const QString &t) { ChangeProperty(ImageEffectLogo.FullFileName, t); });
  connect(ButtonBrowse, &QPushButton::clicked, this, [this] { Browse(); });

  QFormLayout *p = Group(QStringLiteral("Position"), l);
  CBPosition = PositionCombo(p, aLogo.Position, aLogo.XOffSet, aLogo.YOffSet);
  SEXOffset = IntSpin(p, QStringLiteral("X offset:"), aLogo.XOffSet, -10000, 10000);
  SEYOffset = IntSpin(p, QStringLiteral("Y offset:"), aLogo.YOffSet, -10000, 10000);

  QFormLayout *o = Group(QStringLiteral("Options"), l);
  SETransparency = PercentSpin(o, QStringLiteral("Transparency:"), aLogo.Transparency);
  SERotation = IntSpin(o, QStringLiteral("Rotation:"), aLogo.Rotation, -100000, 100000, 5);
  // The lower bound is above zero, so a scale of 0 cannot be entered.
  SEScale = FloatSpin(o, QStringLiteral("Scale:"), aLogo.Scale, 0.001, 100);

  QFormLayout *w = Group(QStringLiteral("Watermark"), l);
  CBWatermark = new QCheckBox(QStringLiteral("Use watermark"));
  AddRow(w, QString(), CBWatermark);
  AddFill([this] { CBWatermark->setChecked(ImageEffectLogo.WaterMark); });
  connect(CBWatermark, &QCheckBox::toggled, this, [this](bool v) {
    // Leaves when the frame is being filled or the effect already has this value, so the SetGUI
    // call below cannot start another change.
    if (fSettingGui || v == ImageEffectLogo.WaterMark)
      return;
    SetLogoWaterMark(ImageEffectLogo, v);
    SetGUI();
    DoChange();
  });
  CBReversed = Check(w, QStringLiteral("Reversed"), aLogo.ReversedWaterMark);
  SEIntensity = IntSpin(w, QStringLiteral("Intensity:"), aLogo.WatermarkIntensity, 0, 100000, 10);
  l->addStretch(1);
}

// Reads the effect's WaterMark field, not the check box, so the field must be set before this
// runs.
void TFormImageEffectLogo::EnableGUI()
{
  EnableRow(CBReversed, ImageEffectLogo.WaterMark);
  EnableRow(SEIntensity, ImageEffectLogo.WaterMark);
}

void TFormImageEffectLogo::Browse()
{
  // The dialog starts in the current logo's folder only if that file exists.
  const QFileInfo lCurrent(ImageEffectLogo.FullFileName);
  const QString lFile =
      QFileDialog::getOpenFileName(this, QStringLiteral("Select logo image"),
                                   lCurrent.isFile() ? lCurrent.absolutePath() : QString(), LogoDialogFilter());
  // A cancelled dialog returns an empty name, which leaves the current logo as it is.
  if (!lFile.isEmpty())
    EditFileName->setText(lFile);
}
