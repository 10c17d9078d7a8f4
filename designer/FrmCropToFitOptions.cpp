/*
 * Lets the user set the horizontal and vertical crop centre in percent and shows the effect at
 * once. Each spin box writes its value straight into Settings, and the example panel paints from
 * Settings, so a repaint is enough to show a change. FillControls goes the other way and copies
 * the settings into the spin boxes.
 */
#include "designer/FrmCropToFitOptions.h"

#include "core/Globals.h"
#include "designer/ImageOptionsRules.h"
#include "designer/OptionSpinBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

TFormCropToFitOptions *FormCropToFitOptions = nullptr;

namespace {

constexpr int32_t kCropToFitOptionsHelp = 17200;

// The example, painted at the screen's resolution.
class TCropExample : public QFrame {
public:
  explicit TCropExample(QWidget *aParent) : QFrame(aParent)
  {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    // The 2 extra pixels per direction leave room for the 1 pixel frame line on both sides of the
    // picture.
    setFixedSize(kCropExampleSize + QSize(2, 2));
  }

protected:
  void paintEvent(QPaintEvent *aEvent) override
  {
    {
      // The inner block ends this painter before QFrame::paintEvent opens its own, since a widget
      // takes one active painter at a time.
      QPainter p(this);
      p.translate(1, 1);
      PaintCropExample(p, Settings.ThumbCropToFitXCenter, Settings.ThumbCropToFitYCenter);
    }
    QFrame::paintEvent(aEvent);
  }
};

} // namespace

TFormCropToFitOptions::TFormCropToFitOptions(QWidget *aOpener)
    : TOptionWindow(aOpener, QStringLiteral("Crop To Fit Options"), kCropToFitOptionsHelp)
{
  setObjectName(QStringLiteral("FormCropToFitOptions"));
  auto *lRow = new QHBoxLayout;
  auto *lPosition = new QGroupBox(QStringLiteral("Crop position"), this);
  auto *lGrid = new QGridLayout(lPosition);
  int lLine = 0;
  for (auto [lSpin, lCaption, lSetting] :
       {std::tuple{&SEXCenter, "Horizontal [%]:", &TKelnoSettings::ThumbCropToFitXCenter},
        std::tuple{&SEYCenter, "Vertical [%]:", &TKelnoSettings::ThumbCropToFitYCenter}}) {
    auto *e = new TOptionSpinBox(ClampCropCenter, 0, lPosition);
    // lSetting is copied by an init capture, as a structured binding cannot be captured directly
    // before C++20. PanelExample is created further down, so no value may change before that.
    connect(e, &QSpinBox::valueChanged, this, [this, lSetting = lSetting](int v) {
      if (fSettingGUI)
        return;
      Settings.*lSetting = ClampCropCenter(v);
      PanelExample->update();
    });
    *lSpin = e;
    lGrid->addWidget(new QLabel(QLatin1String(lCaption), lPosition), lLine, 0);
    lGrid->addWidget(e, lLine, 1);
    ++lLine;
  }
  // lLine is 2 here, an empty row that takes up the spare height.
  lGrid->setRowStretch(lLine, 1);
  auto *lExample = new QGroupBox(QStringLiteral("Example"), this);
  auto *lExampleLayout = new QVBoxLayout(lExample);
  PanelExample = new TCropExample(lExample);
  lExampleLayout->addWidget(PanelExample);
  lRow->addWidget(lPosition);
  lRow->addWidget(lExample);
  auto *lLayout = new QVBoxLayout(this);
  lLayout->addLayout(lRow);
  lLayout->addLayout(CreateButtonRow());
}

void TFormCropToFitOptions::FillControls()
{
  SEXCenter->setValue(ClampCropCenter(Settings.ThumbCropToFitXCenter));
  SEYCenter->setValue(ClampCropCenter(Settings.ThumbCropToFitYCenter));
  // Needed because setValue emits no signal for an unchanged value, and the handler returns early
  // while fSettingGUI is set.
  PanelExample->update();
}
