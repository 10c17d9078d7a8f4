// The effect-chain editor's live example and its place on the screen.

#include "designer/FrmBorder.h"

#include "core/ExplorerServices.h"
#include "core/FormPlace.h"
#include "core/ImageInfo.h"
#include "core/ImageInfoList.h"
#include "core/KelnoErrors.h"
#include "core/twshared/TwUtils.h"
#include "core/twshared/TwWaitCursor.h"
#include "database/DBImageRecords.h"
#include "designer/EffectWindowPlace.h"
#include "designer/FrmMain.h"
#include "generator/pictures/ThumbNail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Shows its picture centred and unscaled: one picture pixel on one screen
// pixel, at any device pixel ratio.
class TExampleView : public QWidget {
public:
  explicit TExampleView(QWidget *aParent) : QWidget(aParent) { setMinimumSize(100, 100); }
  // An invalid aBackground is allowed: paintEvent then fills with the window colour of the
  // palette.
  void SetImage(const QImage &aImage, const QColor &aBackground)
  {
    fImage = aImage;
    fBackground = aBackground;
    update();
  }
  std::function<void()> OnResized;

protected:
  void paintEvent(QPaintEvent *) override
  {
    QPainter p(this);
    p.fillRect(rect(), fBackground.isValid() ? fBackground : palette().window().color());
    if (fImage.isNull())
      return;
    // The picture's size divided by its own pixel ratio gives the units width() counts in. A
    // picture 400 pixels wide at ratio 2 takes 200 units and starts at 50 in a view 300 wide. One
    // larger than the view gets a negative start and is cut equally on both sides.
    const QSizeF lSize = QSizeF(fImage.size()) / fImage.devicePixelRatio();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QPointF((width() - lSize.width()) / 2, (height() - lSize.height()) / 2), fImage);
  }
  void resizeEvent(QResizeEvent *) override
  {
    // The handler is set after construction, and calling an empty std::function throws.
    if (OnResized)
      OnResized();
  }

private:
  QImage fImage;
  QColor fBackground;
};

} // namespace

QWidget *TFormBorder::CreateExamplePanel()
{
  // Its toolbar sets the least width (never under 100).
  auto *lPanel = new QWidget(this);
  auto *l = new QVBoxLayout(lPanel);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  auto *t = new QHBoxLayout;
  t->setContentsMargins(4, 2, 4, 2);
  l->addLayout(t);
  t->addWidget(new QLabel(QStringLiteral("Example:"), lPanel));
  t->addStretch(1);
  ButtonLiveTags = new QToolButton(lPanel);
  ButtonLiveTags->setText(QStringLiteral("Live Tags"));
  ButtonLiveTags->setToolTip(QStringLiteral("Show contents of tags"));
  ButtonLiveTags->setCheckable(true);
  ButtonLiveTags->setAutoRaise(true);
  ButtonPrevious = new QToolButton(lPanel);
  ButtonPrevious->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
  ButtonPrevious->setToolTip(QStringLiteral("Select previous example image"));
  ButtonPrevious->setAutoRaise(true);
  ButtonNext = new QToolButton(lPanel);
  ButtonNext->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
  ButtonNext->setToolTip(QStringLiteral("Select next example image"));
  ButtonNext->setAutoRaise(true);
  t->addWidget(ButtonLiveTags);
  t->addWidget(ButtonPrevious);
  t->addWidget(ButtonNext);
  auto *lView = new TExampleView(lPanel);
  // A resize only asks for a redraw, so the many resize events of one drag don't each draw the
  // chain.
  lView->OnResized = [this] { UpdateExampleWithDelay(TExampleSchedule::kResizeDelay); };
  ImageExample = lView;
  l->addWidget(ImageExample, 1);
  connect(ButtonLiveTags, &QToolButton::toggled, this, [this](bool aOn) { SetLiveTags(aOn); });
  connect(ButtonPrevious, &QToolButton::clicked, this, [this] { SelectPreviousExample(); });
  connect(ButtonNext, &QToolButton::clicked, this, [this] { SelectNextExample(); });
  return lPanel;
}

void TFormBorder::GetSampleImageMaxSize(int &aMaxWidth, int &aMaxHeight) const
{
  aMaxWidth = 10000;
  aMaxHeight = 10000;
}

void TFormBorder::GetSampleImageRules(bool &aARLocked, bool &aCropToFit, bool &aReduceOnly) const
{
  aARLocked = true;
  aCropToFit = false;
  aReduceOnly = true;
}

void TFormBorder::GetSampleImageResampler(TG32ResamplingFilter &aResampler) const
{
  aResampler = g32rLanczos3;
}

// ---- timing

void TFormBorder::UpdateExampleWithDelay(uint32_t aDelay)
{
  // The schedule holds the due time and fTimer merely polls it, so a further request needs no
  // restart of a timer already running.
  fSchedule.Request(Clock(), aDelay);
  if (!fTimer.isActive())
    fTimer.start();
}

void TFormBorder::TimerTick()
{
  // Before the first showEvent a request stays pending and the timer goes on ticking; the drawing
  // follows once the window has been shown.
  if (fFormShown && fSchedule.Due(Clock()))
    SetExample();
}

void TFormBorder::SetExample()
{
  const TWaitCursor lWait;
  // Timer and schedule stop before the drawing, which also settles any request still waiting.
  // Stopping them afterwards would lose a request made while drawing.
  fTimer.stop();
  fSchedule.Stop();
  RunGuarded([this] { DrawExampleNow(); });
  if (TFormKelnoMain *d = FormKelnoMainWindow())
    d->SetImageEffectsLabels();
}

// ---- the picture

// In the gallery's own pixels: effect widths and text sizes are counted in
// them, so on a screen with more pixels per point the example is enlarged as
// a browser enlarges the page.
QSize TFormBorder::ExampleViewSize() const
{
  return ImageExample->size();
}

TKelnoImageInfo *TFormBorder::ExampleRecord() const
{
  // The list may have become shorter since the index was set: index 7 with three records gives
  // record 2. Without a list the editor's own record serves, and its empty file name means there
  // is no picture, hence null. The caller never owns the result.
  if (Images && Images->Count() > 0)
    return Images->Items(std::clamp(fExampleImagesIndex, 0, Images->Count() - 1));
  return fImageInfo->FullFileName.isEmpty() ? nullptr : fImageInfo.get();
}

QString TFormBorder::ChooseExampleImage(int &aRotation)
{
  QString lFile;
  if (Images && Images->Count() > 0) {
    // The clamped index is stored, so that the next step back or forth starts from the picture
    // shown.
    fExampleImagesIndex = std::clamp(fExampleImagesIndex, 0, Images->Count() - 1);
    lFile = Images->Items(fExampleImagesIndex)->FullFileName;
  } else {
    lFile = FormImageExplorer ? FormImageExplorer->SelectedImageFileName() : QString();
    // The editor's own record is filled again only when the explorer's selection changes. It is
    // cleared first, so an empty selection leaves no record behind for ExampleRecord to return.
    if (lFile != fImageInfo->FullFileName) {
      fImageInfo->Clear();
      if (!lFile.isEmpty()) {
        fImageInfo->Initialize(lFile);
        // Tags of a picture outside the gallery show what can be known.
        try {
          // If one of these calls throws, the ones after it are skipped, and the example is still
          // drawn with what the record holds by then.
          LoadDatabaseImageInfo(*fImageInfo);
          GetBaseImageInfo(*fImageInfo);
          GetKelnoImageInfo(fExampleFolders, *fImageInfo);
        } catch (const std::exception &) {
        }
      }
    }
  }
  TKelnoImageInfo *r = ExampleRecord();
  aRotation = r ? r->Rotation : 0;
  // Looked up at each drawing: the records may be made anew meanwhile.
  if (TImageEffect_Multi *c = GetCurrentBorder())
    c->SetOnDrawText(fLiveTags ? TImageEffectOnDrawText([this](TImageEffect *aSender, QString &aText) {
      if (TKelnoImageInfo *lRecord = ExampleRecord())
        lRecord->ImageEffect_OnDrawText(aSender, aText);
    })
                               : TImageEffectOnDrawText());
  return lFile;
}

void TFormBorder::DrawExampleNow()
{
  TImageEffect_Multi *c = GetCurrentBorder();
  const QSize lView = ExampleViewSize();
  // Leaves before anything is changed, so the previous picture stays and neither counter moves.
  if (!c || lView.width() < 2 || lView.height() < 2)
    return;
  QElapsedTimer lTime;
  lTime.start();
  int lRotation = 0;
  const QString lFile = ChooseExampleImage(lRotation);
  // The loaded picture is kept together with the file and view size it was made for, so a changed
  // effect can be redrawn from fExamBitmap32 without reading the file again.
  if (fExampleSource.NeedsReload(lFile, lView)) {
    LoadExamplePicture(fExamBitmap32, lFile, lRotation, lView);
    // Must follow the loading, since the picture size is worked out with the freshly loaded
    // bitmap.
    fExampleSource = {lFile, lView, ExamplePictureSize(lFile, lRotation, fExamBitmap32)};
    ++ExampleLoads;
  }
  TExampleScaling lScaling;
  // rwidth() and rheight() return references, so the virtual method writes straight into MaxSize.
  GetSampleImageMaxSize(lScaling.MaxSize.rwidth(), lScaling.MaxSize.rheight());
  GetSampleImageRules(lScaling.ARLocked, lScaling.CropToFit, lScaling.ReduceOnly);
  lScaling.CropXCenter = Settings.ThumbCropToFitXCenter;
  lScaling.CropYCenter = Settings.ThumbCropToFitYCenter;
  TG32ResamplingFilter lResampler = g32rLanczos3;
  GetSampleImageResampler(lResampler);
  const TBitmap32 lExample =
      DrawEffectExample(ExampleCroppedToFit(fExamBitmap32, fExampleSource.PictureSize, *c, lScaling), *c,
                        EffectExampleSize(fExampleSource.PictureSize, *c, lScaling, lView), lResampler);
  // A deep copy, because the bitmap drawn here ends with this method while the view and
  // ExampleImage() go on using the picture.
  fExampleImage = lExample.Image().copy();
  const TColor32 lBackground = GetExampleImageBGColor();
  // The cast relies on CreateExamplePanel having made ImageExample a TExampleView. A background
  // with alpha 0 is passed as an invalid colour, which the view replaces with the window colour.
  static_cast<TExampleView *>(ImageExample)
      ->SetImage(fExampleImage, AlphaOf(lBackground) ? QColor::fromRgba(lBackground) : QColor());
  ++ExampleDraws;
  if (LabelDebug)
    LabelDebug->setText(QStringLiteral("%1 ticks").arg(lTime.elapsed()));
}

void TFormBorder::SetLiveTags(bool aLiveTags)
{
  // Set before the drawing, because ChooseExampleImage reads it to install or remove the chain's
  // text handler.
  fLiveTags = aLiveTags;
  // setChecked emits toggled, which calls this method again; by then the button already agrees, so
  // the recursion ends after one level.
  if (ButtonLiveTags->isChecked() != aLiveTags)
    ButtonLiveTags->setChecked(aLiveTags);
  if (aLiveTags)
    RunGuarded([this] { FindImagesAndLoadImagesInfo(fExampleFolders, Images ? Images->SourceFolder() : QString()); });
  SetExample();
}

void TFormBorder::SelectPreviousExample()
{
  // Stops at the first picture instead of wrapping round. With a gallery list the explorer's
  // selection is left alone.
  if (Images && Images->Count() > 0)
    fExampleImagesIndex = std::max(fExampleImagesIndex - 1, 0);
  else if (FormImageExplorer)
    FormImageExplorer->SelectPreviousImage();
  SetExample();
}

void TFormBorder::SelectNextExample()
{
  // Stops at the last picture: with five records the index stays at 4.
  if (Images && Images->Count() > 0)
    fExampleImagesIndex = std::min(fExampleImagesIndex + 1, Images->Count() - 1);
  else if (FormImageExplorer)
    FormImageExplorer->SelectNextImage();
  SetExample();
}

// ---- show, hide and the place

void TFormBorder::showEvent(QShowEvent *aEvent)
{
  RestoreBorderPlace();
  SetGUI();
  fFormShown = true;
  // The place is this window's own, not the option windows' one.
  QDialog::showEvent(aEvent);
}

void TFormBorder::hideEvent(QHideEvent *aEvent)
{
  StoreBorderPlace();
  // Calls QDialog directly, passing over TOptionWindow's handler as showEvent does.
  QDialog::hideEvent(aEvent);
}

void TFormBorder::RestoreBorderPlace()
{
  const TEffectWindowPlace p = ReadEffectWindowPlace(objectName());
  // Only a wholly missing place is restored as an empty TFormPlace. If some values are stored, the
  // missing ones are taken from the window's present geometry, and width and height are raised to
  // their minimum.
  if (!p.Top && !p.Left && !p.Width && !p.Height) {
    RestoreFormPlace(this, TFormPlace());
  } else {
    // Kept as the client area's corner, like every window's place.
    int32_t lLeft = p.Left.value_or(geometry().x()), lTop = p.Top.value_or(geometry().y());
    int32_t lWidth = std::max(p.Width.value_or(width()), int(TEffectWindowPlace::kMinWidth));
    int32_t lHeight = std::max(p.Height.value_or(height()), int(TEffectWindowPlace::kMinHeight));
    RestoreFormPlace(this, TFormPlace{&lLeft, &lTop, &lWidth, &lHeight});
  }
  FitOnScreenWithFrame();
  // The panels are measured in the splitter at its final width.
  if (layout())
    layout()->activate();
  // The indices below need the splitter to hold three panels in this order: effects, options,
  // example.
  QList<int> lSizes = Splitter->sizes();
  if (p.EffectsWidth)
    lSizes[0] = *p.EffectsWidth;
  if (p.OptionsWidth)
    lSizes[1] = *p.OptionsWidth;
  const int lRoom = Splitter->width() - 2 * Splitter->handleWidth();
  const int lExampleMin = std::max(Splitter->widget(2)->minimumSizeHint().width(), 100);
  // If the stored widths leave too little for the example, both go back to their defaults. With
  // room for 1000, stored widths of 500 and 450 and an example minimum of 100 need 1050, so
  // neither is used.
  if (lRoom < lSizes[0] + lSizes[1] + lExampleMin) {
    lSizes[0] = TEffectWindowPlace::kEffectsWidth;
    lSizes[1] = TEffectWindowPlace::kOptionsWidth;
  }
  // The example takes what remains. Should even the defaults not fit, the sum exceeds the room and
  // QSplitter scales the sizes down in proportion.
  lSizes[2] = std::max(lRoom - lSizes[0] - lSizes[1], lExampleMin);
  Splitter->setSizes(lSizes);
}

void TFormBorder::FitOnScreenWithFrame()
{
  QScreen *lScreen = screen();
  if (!lScreen)
    return;
  const QSize lFrame = FormFrameSize(this);
  const QRect lArea = lScreen->availableGeometry();
  // size() leaves out the frame, so the frame is taken off the free area first. The result never
  // goes below the window's minimum size, even on a smaller screen.
  const QSize lMax = (lArea.size() - lFrame).expandedTo(minimumSize());
  if (width() <= lMax.width() && height() <= lMax.height())
    return;
  resize(size().boundedTo(lMax));
  // QRect::right() is one less than the true edge, hence the + 1. For an area from 0 to 1919, a
  // window 1000 wide and a frame of 16, x may be at most 904. The inner max keeps the upper bound
  // from falling below the lower one, which std::clamp does not allow.
  if (!WindowSystemPlacesWindows())
    move(std::clamp(x(), lArea.left(), std::max(lArea.left(), lArea.right() + 1 - width() - lFrame.width())),
         std::clamp(y(), lArea.top(), std::max(lArea.top(), lArea.bottom() + 1 - height() - lFrame.height())));
}

void TFormBorder::StoreBorderPlace()
{
  const QList<int> lSizes = Splitter->sizes();
  TEffectWindowPlace p;
  // geometry() gives the client area's corner, as RestoreBorderPlace expects. y() and x() include
  // the frame and would shift the window at each opening.
  p.Top = geometry().y();
  p.Left = geometry().x();
  p.Height = height();
  p.Width = width();
  // The example's width is not stored, as it is worked out from the room left when the place is
  // restored. value() gives 0 for a missing panel, where operator[] would read out of range.
  p.EffectsWidth = lSizes.value(0);
  p.OptionsWidth = lSizes.value(1);
  RunGuarded([&] { WriteEffectWindowPlace(objectName(), p); });
}
