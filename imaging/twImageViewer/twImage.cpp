/*
 * Holds one picture with its zoom and scroll position and turns them into the rectangles the view
 * is painted from. Load parks a new picture as pending, runs the transition and hands over to
 * LoadSecondStep. Zooms asked for from outside pass through PrepareZoom, which restates them for a
 * reduced bitmap, and reach the view through SetZoomStep. Changes of zoom, scroll or size end in
 * UpdateScrollBars, which lays out through UpdatePaintInfo, sets the bars and repaints. In fit
 * mode the layout decides the zoom; otherwise fZoom and fScrollPos decide the layout.
 */
#include "imaging/twImageViewer/twImage.h"

#include "core/twshared/TwAnimation.h"
#include "imaging/ImgUtils.h"
#include "imaging/PictureFetcher.h"

#include <QEvent>
#include <QFileInfo>
#include <QScrollBar>
#include <QStringList>

namespace {

// Each side at least 1, as the layout needs.
bool UsableBitmap(const TBitmap32 &aBitmap)
{
  return !aBitmap.Empty() && aBitmap.Width() >= 1 && aBitmap.Height() >= 1;
}

QImage InactivePattern()
{
  QImage lPattern(8, 8, QImage::Format_RGB32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      lPattern.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
  return lPattern;
}

} // namespace

TtwImage::TtwImage(QWidget *aParent)
    : QAbstractScrollArea(aParent), fSelection(std::make_unique<TSelection>(this)),
      fRectangle(std::make_unique<TRectangle>(this)), fMovieButton(std::make_unique<TMovieButton>(this)),
      fZoomAnimation(new TAnimation(this)), fLoadAnimation(new TAnimation(this)), fInactivePattern(InactivePattern())
{
  fZoomAnimation->SetDuration(300);
  fZoomAnimation->MotionType = amtQuadratic;
  fZoomAnimation->SetFramesPerSecond(50);
  fLoadAnimation->SetFramesPerSecond(50);
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setMouseTracking(true);
  // The whole client area is painted every time.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  resize(105, 105);
  // Page steps move by half the client, not by the thumb's size.
  for (QScrollBar *b : {horizontalScrollBar(), verticalScrollBar()})
    connect(b, &QAbstractSlider::actionTriggered, this, [this, b](int aAction) {
      if (aAction != QAbstractSlider::SliderPageStepAdd && aAction != QAbstractSlider::SliderPageStepSub)
        return;
      const int lHalf = (b == horizontalScrollBar() ? ClientSize().width() : ClientSize().height()) / 2;
      // Qt emits actionTriggered after moving the slider position but before the value follows, so
      // value() is still the old place and this replaces Qt's own page step.
      b->setSliderPosition(b->value() + (aAction == QAbstractSlider::SliderPageStepAdd ? lHalf : -lHalf));
    });
}

TtwImage::~TtwImage()
{
  // Cancelled rather than finished, since finishing runs the end callbacks, which would load and
  // lay out in a view being destroyed.
  fZoomAnimation->Cancel();
  fLoadAnimation->Cancel();
}

QSize TtwImage::ClientSize() const
{
  return viewport()->size();
}

void TtwImage::Repaint()
{
  viewport()->update();
}

void TtwImage::GetZoomValues(QStringList &aZoomValues)
{
  aZoomValues.clear();
  for (int v : cZoomValues)
    aZoomValues << QString::number(v);
}

void TtwImage::RemoveTransparency(TBitmap32 &aBitmap32, TColor32 aBackgroundColor)
{
  ::RemoveTransparency(aBitmap32, aBackgroundColor);
}

QPoint TtwImage::ScreenToImage(QPoint aPoint) const
{
  return ::ScreenToImage(fPaintInfo, aPoint);
}

TRect TtwImage::ScreenToImage(const TRect &aRect) const
{
  return ::ScreenToImage(fPaintInfo, aRect);
}

TRect TtwImage::ImageToScreen(const TRect &aRect) const
{
  return ::ImageToScreen(fPaintInfo, aRect);
}

// Loading ----------------------------------------------------------------

void TtwImage::Load(TBitmap32 aBitmap32, TLoadAnimation aLoadAnimation, bool aIsMovie, QSize aFullSize)
{
  if (fClosed)
    return;
  // A picture that comes during a transition ends it: the new one starts
  // from where the old one ends, and nothing waits.
  FinishAnimations();
  fPendingBitmap = std::move(aBitmap32);
  fPendingFullSize = aFullSize;
  fPendingIsMovie = aIsMovie;
  fLoadAnimationType = aLoadAnimation;
  // With nothing on show there is no picture to move away. For laZoom the zoom starts at the
  // minimum, so that the fit in LoadSecondStep grows the picture from there.
  if (!HasPicture()) {
    if (aLoadAnimation == laZoom)
      fZoom = kZoomMin;
    LoadSecondStep();
    return;
  }
  switch (aLoadAnimation) {
  case laSlideNext:
  case laSlidePrevious:
    fLoading = true;
    fLoadProgress = 0;
    // The first frame is the slide's start, not where the last slide ended.
    UpdatePaintInfo();
    fLoadAnimation->SetDuration(500);
    fLoadAnimation->MotionType = amtQuintic;
    fLoadAnimation->Easing = aeEaseOut;
    // Progress counts in ten-thousandths of the client width; UpdatePaintInfo turns it into the
    // shift of both pictures.
    fLoadAnimation->Start(
        0, 10000,
        [this](int32_t v) {
          fLoadProgress = v;
          UpdatePaintInfo();
          Repaint();
        },
        [this] {
          fLoadProgress = 10000;
          LoadSecondStep();
        });
    break;
  case laZoom:
    // The old picture zooms away, then the new one comes.
    fLoadAnimation->SetDuration(300);
    fLoadAnimation->MotionType = amtQuadratic;
    fLoadAnimation->Easing = aeEaseIn;
    fLoadAnimation->Start(
        fZoom, kZoomMin, [this](int32_t v) { SetZoomStep(v); }, [this] { LoadSecondStep(); });
    break;
  default: LoadSecondStep(); break;
  }
}

void TtwImage::LoadSecondStep()
{
  // A drag or selection belongs to the old picture and must not outlive it. Fit mode is dropped
  // too: the slide and zoom cases below turn it on again, while laNone goes on with fZoom, which
  // fit mode had kept at the fitted percent.
  fMouseAction = imaNone;
  fFocusFrameDrawn = false;
  fSelection->SetVisible(false);
  fIsMovie = fPendingIsMovie;
  fAutoFit = false;
  // The loading state ends whatever came: a slide to nothing must not
  // leave the view sliding.
  fLoading = false;
  // An unusable picture is discarded and the one on show stays.
  if (!UsableBitmap(fPendingBitmap)) {
    fPendingBitmap = TBitmap32();
    Repaint();
    return;
  }
  fBitmap = std::move(fPendingBitmap);
  fPendingBitmap = TBitmap32();
  fFullSize = fPendingFullSize;
  // Both flags are per picture, so the new one may ask for its full size again.
  fMorePixelsAsked = false;
  fMorePixelsPending = false;
  RemoveTransparency(fBitmap, WinColorToColor32(TransparentColor));
  // A new picture starts from its top-left corner; laNone keeps the place,
  // for a picture replaced by an edited copy of itself.
  if (fLoadAnimationType != laNone)
    fScrollPos = {};
  // The layout has to exist before ZoomFit starts, because its steps map the fixed point through
  // fPaintInfo. It also has to follow the clearing of fLoading, or the slide's shift would still
  // be applied.
  UpdatePaintInfo();
  // A slide already showed the new picture fitted, so it settles there without animation; laZoom
  // animates from the current zoom up to the fit.
  switch (fLoadAnimationType) {
  case laSlideNext:
  case laSlidePrevious: ZoomFitNoAnimation(); break;
  case laZoom: ZoomFit(); break;
  default:
    ValidateScrollPos();
    UpdateScrollBars();
    break;
  }
  Repaint();
}

void TtwImage::LoadFromFile(const QString &aFullFileName, int aRotation)
{
  if (!QFileInfo(aFullFileName).isFile())
    return;
  if (!fFetcher)
    fFetcher = std::make_unique<TPictureFetcher>(TPictureFetcher::DecodeWhole, [this](TPictureFetcher::TResult &r) {
      // The callback is created once and serves each request, so it compares with the ticket
      // current when the result arrives; an older file that comes late is dropped.
      if (r.Ticket != fFetchTicket || r.Stopped)
        return;
      if (r.Error.isEmpty())
        Load(std::move(r.Bitmap), laZoom, false);
      else
        Clear();
    });
  // The newest request takes the place of one still waiting.
  fFetcher->Abandon(fFetchTicket);
  fFetchTicket = fFetcher->Fetch(aFullFileName, aRotation, QSize());
}

void TtwImage::Clear()
{
  fBitmap = TBitmap32();
  fFullSize = {};
  // A transition still running then reaches LoadSecondStep with an empty pending bitmap and brings
  // nothing back.
  fPendingBitmap = TBitmap32();
  fLoading = false;
  fSelection->SetVisible(false);
  fScrollbarType = TScrollbarType::stNone;
  UpdateScrollBars();
  Repaint();
}

// Accepts quarter turns in hundredths of a degree: 9000, 18000 and 27000. Another value, or an
// empty view, changes nothing beyond ending the animations.
void TtwImage::Rotate(int aDeltaRotation)
{
  FinishAnimations();
  if (!HasPicture() || (aDeltaRotation != 9000 && aDeltaRotation != 18000 && aDeltaRotation != 27000))
    return;
  RotateBitmap32(fBitmap, aDeltaRotation);
  // A half turn keeps width and height; the other two swap them, and fFullSize must follow because
  // Reduced and FullZoom compare its width with the bitmap's.
  if (aDeltaRotation != 18000)
    fFullSize.transpose();
  ValidateScrollPos();
  UpdateScrollBars();
  Repaint();
}

void TtwImage::FinishAnimations()
{
  // The order matters: finishing the transition first lets the next line also finish the fit it
  // starts. The other way round, that fit would still be running on return.
  fLoadAnimation->Finish(); // a zoom transition's end starts the fit
  fZoomAnimation->Finish();
}

bool TtwImage::Animating() const
{
  return fLoadAnimation->Running() || fZoomAnimation->Running();
}

void TtwImage::CancelAnimations()
{
  fClosed = true;
  fLoadAnimation->Cancel();
  fZoomAnimation->Cancel();
  if (fFetcher)
    fFetcher->AbandonAll();
}

// Zooming ----------------------------------------------------------------

bool TtwImage::Reduced() const
{
  // A default QSize has width -1, so a picture loaded without a full size does not count as
  // reduced.
  return HasPicture() && fFullSize.width() > fBitmap.Width();
}

int TtwImage::FullZoom(int aZoom) const
{
  // A bitmap 1000 wide standing for a picture 4000 wide, shown at 100 percent, is told as 25. The
  // floor of 1 keeps a small zoom from rounding to 0.
  return Reduced() ? std::max(1, MulDiv(aZoom, fBitmap.Width(), fFullSize.width())) : aZoom;
}

int TtwImage::PrepareZoom(int aFullZoom)
{
  // A lambda because AskForMorePixels may replace fBitmap, after which the ratio has to be worked
  // out afresh.
  const auto lBitmapZoom = [&] { return MulDiv(aFullZoom, fFullSize.width(), fBitmap.Width()); };
  if (!Reduced())
    return aFullZoom;
  // The reduced bitmap is enough while one of its pixels covers at most one device pixel. With
  // 1000 pixels standing for 4000, a zoom of 20 becomes 80 and passes; 50 becomes 200 and asks for
  // more.
  if (lBitmapZoom() * devicePixelRatioF() <= 100 || !OnFullSizeNeeded)
    return lBitmapZoom();
  AskForMorePixels();
  // The handler may answer within the call through ReplaceWithFullSize, so the bitmap can already
  // be whole here.
  if (!Reduced())
    return aFullZoom;
  // Until the pixels come, the reduced ones are shown enlarged.
  if (fMorePixelsPending)
    return lBitmapZoom();
  // The answer came and fell short of the full size, so the zoom is capped at the pixels there
  // are: 100 at a device ratio of 1, 50 at 2.
  return std::min(lBitmapZoom(), MostPixelsZoom());
}

int TtwImage::MostPixelsZoom() const
{
  // All the pixels there are: one of them on each screen pixel at most.
  return std::max(1, int(100 / devicePixelRatioF()));
}

void TtwImage::AskForMorePixels()
{
  if (!Reduced() || !OnFullSizeNeeded || fMorePixelsAsked)
    return;
  // Both flags are set before the call, since a handler that answers at once clears
  // fMorePixelsPending; setting it afterwards would leave the view waiting.
  fMorePixelsAsked = true;
  fMorePixelsPending = true;
  OnFullSizeNeeded(this);
}

void TtwImage::FireZoom(int aZoom)
{
  if (OnZoom)
    OnZoom(this, FullZoom(aZoom));
}

void TtwImage::ReplaceWithFullSize(const TBitmap32 &aFull)
{
  fMorePixelsPending = false;
  // A bitmap no wider than the present one is not taken, but it still counts as an answer, and the
  // cap below applies.
  if (Reduced() && UsableBitmap(aFull) && aFull.Width() > fBitmap.Width())
    TakeMorePixels(aFull);
  // Short of the whole picture, a zoom stops where its pixels end.
  if (Reduced() && fZoomTarget > MostPixelsZoom()) {
    fZoomAnimation->Cancel();
    fZoomTarget = MostPixelsZoom();
    SetZoomStep(fZoomTarget);
  }
  ValidateScrollPos();
  UpdateScrollBars();
  Repaint();
}

// Restates whatever is measured in bitmap pixels for the new bitmap, so the view stays put. Going
// from 1000 to 4000 wide, a scroll position of 100 becomes 400 and a zoom of 200 becomes 50.
void TtwImage::TakeMorePixels(const TBitmap32 &aFull)
{
  // The old size must be read before fBitmap is replaced, as the conversions below depend on it.
  const QSize lOld = PictureSize(), lNew{aFull.Width(), aFull.Height()};
  const auto lX = [&](int x) { return MulDiv(x, lNew.width(), lOld.width()); };
  const auto lY = [&](int y) { return MulDiv(y, lNew.height(), lOld.height()); };
  const auto lRect = [&](const TRect &r) { return TRect{lX(r.Left), lY(r.Top), lX(r.Right), lY(r.Bottom)}; };
  fScrollPos = {lX(fScrollPos.x()), lY(fScrollPos.y())};
  fZoom = std::max(1, MulDiv(fZoom, lOld.width(), lNew.width()));
  fZoomTarget = std::max(1, MulDiv(fZoomTarget, lOld.width(), lNew.width()));
  // A zoom under way goes on in the new picture's terms.
  if (fZoomAnimation->Running()) {
    fZoomAnimation->FromValue = std::max(1, MulDiv(fZoomAnimation->FromValue, lOld.width(), lNew.width()));
    fZoomAnimation->ToValue = fZoomTarget;
  }
  fSelection->fImageRect = lRect(fSelection->fImageRect);
  fRectangle->fImageRect = lRect(fRectangle->fImageRect);
  // The anchor is a point in the old bitmap's pixels, so the next zoom step has to take a new one.
  fZoomAnchorValid = false;
  fBitmap = aFull;
  // With all the pixels in place the full size is forgotten, which makes Reduced false and lets
  // zooms pass unconverted.
  if (fBitmap.Width() >= fFullSize.width())
    fFullSize = {};
  RemoveTransparency(fBitmap, WinColorToColor32(TransparentColor));
}

void TtwImage::SetZoom(int aValue)
{
  // Finishing the transition first puts the new picture in place, so the zoom applies to it and
  // not to the outgoing one.
  fLoadAnimation->Finish();
  const int lZoom = PrepareZoom(aValue);
  fZoomTarget = lZoom;
  SetZoomStep(lZoom);
}

// One step of a zoom, shared by SetZoom and the animation frames. It takes the bitmap's own
// percent and keeps the picture point under the fixed point in place. Fit mode ends even when the
// zoom is unchanged or not positive and nothing else happens.
void TtwImage::SetZoomStep(int aZoom)
{
  fAutoFit = false;
  if (aZoom == fZoom || aZoom <= 0)
    return;
  if (HasPicture()) {
    const QPoint lFixed = ZoomFixedPoint();
    // During an animation the anchor is reused until the fixed point moves; outside one it is
    // taken at each step.
    if (!fZoomAnchorValid || !fZoomAnimation->Running() || lFixed != fZoomAnchorFixed) {
      fZoomAnchorFixed = lFixed;
      // fPaintInfo still describes the old zoom here, which is what is needed to find the picture
      // point now on screen.
      fZoomAnchorImage = ::ScreenToImage(fPaintInfo, lFixed);
      fZoomAnchorValid = true;
    }
    fScrollPos = ScrollPosKeeping(fZoomAnchorImage, lFixed, aZoom);
  }
  // Set before validating, because the valid scroll range depends on the zoom.
  fZoom = aZoom;
  ValidateScrollPos();
  UpdateScrollBars();
  FireZoom(aZoom);
}

void TtwImage::AnimateZoomTo(int aTarget)
{
  fZoomAnchorValid = false;
  // The end is read when it comes: more pixels arriving meanwhile restate it.
  fZoomAnimation->Start(
      fZoom, aTarget, [this](int32_t v) { SetZoomStep(v); }, [this] { SetZoomStep(fZoomAnimation->ToValue); });
}

void TtwImage::ZoomStep(TZoomCenter aZoomCenter, int aNewTarget)
{
  fLoadAnimation->Finish(); // a zoom by the user ends a transition
  // PrepareZoom can bring in a larger bitmap and restate fZoomTarget, so the comparison has to
  // come after it.
  const int lTarget = PrepareZoom(aNewTarget);
  if (lTarget == fZoomTarget)
    return;
  fZoomCenter = aZoomCenter;
  fZoomTarget = lTarget;
  AnimateZoomTo(lTarget);
}

void TtwImage::ZoomIn(TZoomCenter aZoomCenter, bool aSmallStep)
{
  // Steps count from the target rather than the zoom on screen, so quick repeats add up while an
  // animation is still running.
  ZoomStep(aZoomCenter, NextZoomIn(ZoomTarget(), aSmallStep));
}

void TtwImage::ZoomOut(TZoomCenter aZoomCenter, bool aSmallStep)
{
  ZoomStep(aZoomCenter, NextZoomOut(ZoomTarget(), aSmallStep));
}

void TtwImage::ZoomOnWindowCenter(int aNewZoom)
{
  fLoadAnimation->Finish();
  fZoomCenter = zcWindow;
  fZoomTarget = PrepareZoom(aNewZoom);
  AnimateZoomTo(fZoomTarget);
}

void TtwImage::ZoomFit()
{
  fLoadAnimation->Finish();
  fZoomCenter = zcWindow;
  if (!HasPicture()) {
    // Only the mode is recorded when there is nothing to fit.
    fAutoFit = true;
    return;
  }
  const int lFit = FitZoomValue(PictureSize(), ClientSize(), fFitReduceOnly);
  fAutoFit = true;
  fZoomTarget = lFit;
  fZoomAnchorValid = false;
  fZoomAnimation->Start(
      fZoom, lFit, [this](int32_t v) { SetZoomStep(v); },
      [this] {
        SetZoomStep(fZoomAnimation->ToValue);
        // SetZoomStep clears fAutoFit at each step, so the end has to turn it on again;
        // UpdateScrollBars then replaces the zoomed layout with the fitted one.
        fAutoFit = true;
        UpdateScrollBars();
      });
}

// Needs no zoom value: with fAutoFit set, UpdatePaintInfo derives the zoom from the fitted
// rectangle and reports it.
void TtwImage::ZoomFitNoAnimation()
{
  fZoomCenter = zcWindow;
  fAutoFit = true;
  UpdateScrollBars();
  Repaint();
}

void TtwImage::SetFitReduceOnly(bool aValue)
{
  if (fFitReduceOnly == aValue)
    return;
  fFitReduceOnly = aValue;
  if (fAutoFit)
    UpdateScrollBars();
}

void TtwImage::SetScrollBars(bool aValue)
{
  if (fScrollBars == aValue)
    return;
  fScrollBars = aValue;
  UpdateScrollBars();
}

void TtwImage::ZoomOnSelection()
{
  AskForMorePixels(); // a selection zooms in past the screen
  // Read after AskForMorePixels, which may rescale the selection to a larger bitmap.
  const TRect s = NormalizeRect(fSelection->fImageRect);
  const int sw = RectWidth(s), sh = RectHeight(s);
  if (!HasPicture() || sw <= 0 || sh <= 0)
    return;
  fAutoFit = false;
  // Leave room for the bars the zoom brings in, so the whole selection stays
  // in view once they appear.
  QSize lClient = ClientSize();
  if (fScrollBars && !HScrollbarsVisible())
    lClient.rheight() -= horizontalScrollBar()->sizeHint().height();
  if (fScrollBars && !VScrollbarsVisible())
    lClient.rwidth() -= verticalScrollBar()->sizeHint().width();
  // The tighter side decides: a client of 800 by 600 and a selection of 400 by 200 give 200 and
  // 300 percent, so 200 is used.
  const int lZoom =
      std::clamp(std::min(MulDiv(lClient.width(), 100, sw), MulDiv(lClient.height(), 100, sh)), kZoomMin, kZoomMax);
  fZoom = fZoomTarget = lZoom;
  // The picture area visible at that zoom, 400 by 300 in the same example. The 100 spare rows are
  // split evenly, putting the top 50 above the selection; ValidateScrollPos then corrects a
  // position past the edge.
  const int vw = MulDiv(lClient.width(), 100, lZoom), vh = MulDiv(lClient.height(), 100, lZoom);
  fScrollPos = {s.Left - (vw - sw) / 2, s.Top - (vh - sh) / 2};
  fSelection->SetVisible(false);
  ValidateScrollPos();
  UpdateScrollBars();
  FireZoom(lZoom);
}

// Layout and scroll bars ----------------------------------------------------

void TtwImage::ValidateScrollPos()
{
  if (HasPicture())
    fScrollPos = ValidScrollPos(fScrollPos, PictureSize(), ClientSize(), fZoom);
}

void TtwImage::UpdatePaintInfo()
{
  if (!HasPicture())
    return;
  const QSize lClient = ClientSize();
  if (fAutoFit) {
    fPaintInfo = FitLayout(PictureSize(), lClient, fFitReduceOnly);
    fScrollbarType = TScrollbarType::stNone;
  } else {
    fPaintInfo = ZoomedLayout(PictureSize(), lClient, fZoom, fScrollPos, fScrollbarType);
  }
  if (fLoading) {
    fScrollbarType = TScrollbarType::stNone;
    fPendingPaintInfo = UsableBitmap(fPendingBitmap)
                            ? FitLayout({fPendingBitmap.Width(), fPendingBitmap.Height()}, lClient, fFitReduceOnly)
                            : TPaintInfo{};
    // Both pictures move by the same shift, one client width apart. For the next picture in a
    // client 800 wide at progress 2500, the old one stands 200 to the left of its place and the
    // new one 600 to the right.
    const int lShift = MulDiv(lClient.width(), fLoadProgress, 10000);
    const int lSign = fLoadAnimationType == laSlidePrevious ? 1 : -1;
    fPaintInfo.RectDestination = OffsetRect(fPaintInfo.RectDestination, lSign * lShift, 0);
    fPendingPaintInfo.RectDestination =
        OffsetRect(fPendingPaintInfo.RectDestination, lSign * lShift - lSign * lClient.width(), 0);
  } else if (fAutoFit) {
    // In fit mode the zoom follows the layout: a bitmap 2000 wide drawn 500 wide is at 25 percent.
    // Keeping fZoom in step lets a later zoom start from what is seen.
    const int lZoom = MulDiv(RectWidth(fPaintInfo.RectDestination), 100, fBitmap.Width());
    fZoom = fZoomTarget = lZoom;
    FireZoom(lZoom);
  }
  UpdateScreenRects();
}

void TtwImage::UpdateScreenRects()
{
  // Hidden rectangles are skipped and keep their last screen position.
  if (fRectangle->fVisible)
    fRectangle->ScreenRect = ImageToScreen(fRectangle->fImageRect);
  if (fSelection->fVisible)
    fSelection->ScreenRect = ImageToScreen(fSelection->fImageRect);
  const QSize c = ClientSize();
  fMovieButton->ScreenRect = RectOf((c.width() - fMovieButton->Width()) / 2, (c.height() - fMovieButton->Height()) / 2,
                                    fMovieButton->Width(), fMovieButton->Height());
}

void TtwImage::UpdateScrollBars()
{
  UpdatePaintInfo();
  // Changing a bar's policy can resize the viewport and lead back here. The nested call refreshes
  // the layout above and leaves the bars to the outer loop.
  if (fUpdatingScrollBars)
    return;
  fUpdatingScrollBars = true;
  // Showing or hiding a bar resizes the client, which may change the bars
  // once more; a few rounds settle it.
  for (int lRound = 0; lRound < 3; ++lRound) {
    fResizeAgain = false;
    QScrollBar *h = horizontalScrollBar(), *v = verticalScrollBar();
    const bool lShow = fScrollBars && HasPicture() && !fAutoFit;
    if (lShow) {
      const TRect &s = fPaintInfo.RectSource;
      const QSize p = PictureSize();
      // The position is taken back from the laid-out source rectangle so that bars and picture
      // agree. With 400 of 1000 columns visible it is held between 0 and 600, the same range the
      // bar gets.
      fScrollPos = {std::max(0, std::min(s.Left, p.width() - RectWidth(s))),
                    std::max(0, std::min(s.Top, p.height() - RectHeight(s)))};
      // Signals are blocked so that values set here do not come back as scrolling by the user.
      const QSignalBlocker lBlockH(h), lBlockV(v);
      h->setRange(0, HScrollbarsVisible() ? std::max(0, p.width() - RectWidth(s)) : 0);
      h->setPageStep(std::max(1, RectWidth(s)));
      h->setValue(fScrollPos.x());
      v->setRange(0, VScrollbarsVisible() ? std::max(0, p.height() - RectHeight(s)) : 0);
      v->setPageStep(std::max(1, RectHeight(s)));
      v->setValue(fScrollPos.y());
    }
    setHorizontalScrollBarPolicy(lShow && HScrollbarsVisible() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(lShow && VScrollbarsVisible() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (!fResizeAgain)
      break;
    // The client changed size during this round, so position and layout are redone before the bars
    // are judged again.
    ValidateScrollPos();
    UpdatePaintInfo();
  }
  fUpdatingScrollBars = false;
  UpdateCursor();
  Repaint();
}

void TtwImage::scrollContentsBy(int, int)
{
  if (fUpdatingScrollBars)
    return;
  // The position is read from the bars, not built from the deltas. The anchor is dropped because a
  // scroll during a zoom puts another picture point under the fixed point.
  fScrollPos = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
  fZoomAnchorValid = false;
  ValidateScrollPos();
  UpdateScrollBars();
}

bool TtwImage::viewportEvent(QEvent *aEvent)
{
  if (aEvent->type() == QEvent::Resize) {
    // A resize caused by UpdateScrollBars itself is just noted for its loop to pick up, and
    // OnResize is not called for it.
    if (fUpdatingScrollBars) {
      fResizeAgain = true;
    } else {
      // Fit mode needs the layout first, since it sets the fZoom that ValidateScrollPos relies on.
      if (fAutoFit)
        UpdatePaintInfo();
      ValidateScrollPos();
      UpdateScrollBars();
      if (OnResize)
        OnResize(this);
    }
  }
  return QAbstractScrollArea::viewportEvent(aEvent);
}

void TtwImage::focusInEvent(QFocusEvent *aEvent)
{
  QAbstractScrollArea::focusInEvent(aEvent);
  // Focus calls for a repaint just when the highlight is in use.
  if (HighLightIfFocused)
    Repaint();
}

void TtwImage::focusOutEvent(QFocusEvent *aEvent)
{
  QAbstractScrollArea::focusOutEvent(aEvent);
  if (HighLightIfFocused)
    Repaint();
}
