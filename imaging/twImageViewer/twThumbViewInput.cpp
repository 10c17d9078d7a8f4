// The thumbnail grid's mouse, keys, scrolling, caption editor and info
// column.

#include "imaging/twImageViewer/twThumbView.h"

#include "core/twshared/TwAnimation.h"
#include "core/twshared/TwRenameSelection.h"
#include "core/twshared/TwUtils.h"
#include "metadata/MetaFormat.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

// ---- TCaptionEdit

TCaptionEdit::TCaptionEdit(TTwThumbView *aGrid) : QLineEdit(aGrid), fGrid(aGrid)
{
  setFocusPolicy(Qt::ClickFocus);
}

// QWidget::event turns Tab into a focus change before keyPressEvent is called, so the key has to
// be caught here. Letting it through would take the focus away, and focusOutEvent would then save
// a half-typed caption.
bool TCaptionEdit::event(QEvent *aEvent)
{
  // Tab stays with the editor instead of moving the focus.
  if (aEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(aEvent)->key() == Qt::Key_Tab) {
    aEvent->accept();
    return true;
  }
  return QLineEdit::event(aEvent);
}

// Both requests are posted because they end in FreeCaptionEdit, which hides this editor and
// schedules its deletion; that way the key handler has returned first. Neither key reaches
// QLineEdit.
void TCaptionEdit::keyPressEvent(QKeyEvent *aEvent)
{
  QPointer<TTwThumbView> lGrid = fGrid;
  switch (aEvent->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    QMetaObject::invokeMethod(
        fGrid,
        [lGrid] {
          if (lGrid)
            lGrid->SaveCaptionEdit();
        },
        Qt::QueuedConnection);
    return;
  case Qt::Key_Escape:
    QMetaObject::invokeMethod(
        fGrid,
        [lGrid] {
          if (lGrid)
            lGrid->CancelCaptionEdit();
        },
        Qt::QueuedConnection);
    return;
  default: QLineEdit::keyPressEvent(aEvent);
  }
}

// Hiding the editor after Enter or Escape can also bring the focus out here, so a save may be
// posted for an edit that is already over. SaveCaptionEdit then finds fCaptionEdit null and does
// nothing.
void TCaptionEdit::focusOutEvent(QFocusEvent *aEvent)
{
  QLineEdit::focusOutEvent(aEvent);
  QPointer<TTwThumbView> lGrid = fGrid;
  QMetaObject::invokeMethod(
      fGrid,
      [lGrid] {
        if (lGrid)
          lGrid->SaveCaptionEdit();
      },
      Qt::QueuedConnection);
}

// ---- caption editing

void TTwThumbView::EditCaption()
{
  // The last test keeps it to one editor at a time: F2 or another click on the caption leaves the
  // open one alone.
  if (fReadOnly || !fFocusedItem || fCaptionEdit)
    return;
  bool lAllow = true;
  if (OnEditing)
    OnEditing(this, fFocusedItem, lAllow);
  if (!lAllow)
    return;
  // Kept apart from fFocusedItem, so the text goes to the item it was typed for even if the focus
  // moves to another one meanwhile.
  fEditedItem = fFocusedItem;
  // Scrolled without animation, because the editor is placed once from the ItemRect read next and
  // has to match the final position.
  ScrollInView(fEditedItem->Index(), false, false);
  const QRect lCell = ItemRect(fEditedItem->Index());
  fCaptionEdit = new TCaptionEdit(this);
  const int h = fCaptionEdit->sizeHint().height();
  // Four pixels are left free at the sides and below. QRect::bottom() is the last row inside the
  // cell, hence the + 1: for a cell at 0, 0 of 140 x 140 and h = 22, the editor gets x 4, y 139 +
  // 1 - 4 - 22 = 114, width 132, and ends at 136.
  fCaptionEdit->setGeometry(lCell.left() + 4, lCell.bottom() + 1 - 4 - h, lCell.width() - 8, h);
  fCaptionEdit->setText(fEditedItem->Caption());
  fCaptionEdit->show();
  fCaptionEdit->setFocus();
  fCaptionEdit->setSelection(0, RenameSelectionLength(fEditedItem->Caption(), fEditedItem->IsFolder));
}

// The cancel runs from the event loop, so the editor is still open when this returns.
void TTwThumbView::CancelEdit()
{
  QPointer<TTwThumbView> lSelf = this;
  QMetaObject::invokeMethod(
      this,
      [lSelf] {
        if (lSelf)
          lSelf->CancelCaptionEdit();
      },
      Qt::QueuedConnection);
}

// The members are cleared before hide(), since hiding can trigger focusOutEvent and the save it
// posts must find no editor. Deletion is deferred because the editor may still have a handler on
// the call stack.
void TTwThumbView::FreeCaptionEdit()
{
  if (!fCaptionEdit)
    return;
  TCaptionEdit *lEdit = fCaptionEdit;
  fCaptionEdit = nullptr;
  fEditedItem = nullptr;
  lEdit->hide();
  lEdit->deleteLater();
}

void TTwThumbView::SaveCaptionEdit()
{
  // The flag stops a second save, such as the one a lost focus posts, from entering while OnEdited
  // is still running its own event loop, for instance in a dialog.
  if (!fCaptionEdit || fSavingCaptionEdit)
    return;
  fSavingCaptionEdit = true;
  TThumbItem *lItem = fEditedItem;
  QString lText = fCaptionEdit->text();
  // A caption is a file name: one that would point elsewhere is refused,
  // and the user told why once the editor is gone.
  const QString lRefused = lItem && lText != lItem->Caption() && !IsPlainName(lText) ? lText : QString();
  if (lItem && IsPlainName(lText)) {
    if (OnEdited)
      OnEdited(this, lItem, lText);
    // OnEdited receives lText by reference and may change or empty it, so it is checked again
    // here. A cancel during the handler clears fEditedItem; the item is then left as it was.
    if (fEditedItem == lItem && !lText.isEmpty() && !lText.contains(QLatin1Char('/'))) {
      const QString lName = lItem->FullFileName();
      // Only the part after the last slash is replaced: "/pics/a.jpg" with "b.jpg" keeps the first
      // 6 characters and gives "/pics/b.jpg". Without a slash lastIndexOf returns -1, so nothing
      // is kept in front.
      lItem->SetFullFileName(lName.left(lName.lastIndexOf(QLatin1Char('/')) + 1) + lText);
      lItem->SetCaption(lText);
    }
  }
  FreeCaptionEdit();
  if (isVisible() && window()->isVisible())
    setFocus();
  fSavingCaptionEdit = false;
  update();
  TellNameRefusal(lRefused);
}

void TTwThumbView::CancelCaptionEdit()
{
  if (!fCaptionEdit)
    return;
  FreeCaptionEdit();
  if (isVisible() && window()->isVisible())
    setFocus();
  update();
}

// ---- info column

void TTwThumbView::SetShowInfoText(bool aValue)
{
  if (aValue == fShowInfoText)
    return;
  fShowInfoText = aValue;
  if (OnShowInfo)
    OnShowInfo(this, aValue);
  const int lFocused = FocusedIndex();
  // Where the focused cell stands in the viewport, measured before the layout changes, so that it
  // can be put back at the same height.
  const int lTopPixel = lFocused >= 0 ? ItemRect(lFocused).top() - ClientRect().top() : 0;
  // Showing lays the grid out for the full column first and then slides the text into that layout.
  // Hiding works the other way round: the columns are only counted anew when the slide has ended.
  if (aValue) {
    // Not necessarily 0: when a closing slide is interrupted, the new one goes on from the
    // percentage reached.
    const int lOld = fInfoSizePercentage;
    fInfoSizePercentage = 100;
    DoItemResize();
    if (lFocused >= 0)
      ScrollToPixel(lFocused, lTopPixel, false);
    fInfoSizePercentage = lOld;
    CalculateItemSize();
    AnimateInfo(100);
  } else {
    AnimateInfo(0);
  }
}

// Each step changes the cell size only; rows and columns are left alone until the end, so cells
// don't jump between rows during the slide.
void TTwThumbView::AnimateInfo(int aTo)
{
  const auto lApply = [this](int32_t aValue) {
    fInfoSizePercentage = aValue;
    CalculateItemSize();
    BuildItemBackgrounds();
    update();
  };
  fAnimationInfo->Start(fInfoSizePercentage, aTo, lApply, [this, lApply, aTo] {
    lApply(aTo);
    const int lFocused = FocusedIndex();
    // Has to be read before CalcRowsCols, which can move the focused item to another row.
    const int lTopPixel = lFocused >= 0 ? ItemRect(lFocused).top() - ClientRect().top() : 0;
    CalcRowsCols();
    if (lFocused >= 0)
      ScrollToPixel(lFocused, lTopPixel, false);
  });
}

// The info column stands as switched at once, without the rest of its slide.
void TTwThumbView::FinishInfoAnimation()
{
  if (!fAnimationInfo->Running())
    return;
  // The end callback's work is not relied on: the percentage is taken from fShowInfoText, which is
  // switched before a slide starts. Rows and columns are not counted here.
  fAnimationInfo->Cancel();
  fInfoSizePercentage = fShowInfoText ? 100 : 0;
  CalculateItemSize();
  BuildItemBackgrounds();
}

// ---- scrolling

void TTwThumbView::ScrollTo(int aPosition, bool aSmooth)
{
  // Callers may pass positions outside the range: centering a cell of 140 in the first row of a
  // 600 high view asks for -230, which becomes 0.
  aPosition = std::clamp(aPosition, 0, fScrollBar->maximum());
  if (!aSmooth || !fSmoothScroll) {
    // A slide still running would overwrite the position set next.
    fAnimationScroll->Cancel();
    SetTopPixelVisible(aPosition);
    return;
  }
  // A slide already heading there goes on undisturbed instead of starting over.
  if (fAnimationScroll->Running() && fAnimationScroll->ToValue == aPosition)
    return;
  fAnimationScroll->Start(fTopPixelVisible, aPosition, [this](int32_t v) { SetTopPixelVisible(v); });
}

void TTwThumbView::ScrollBy(int aAction)
{
  const QRect c = ClientRect();
  if (fItemHeight <= 0 || int64_t(fRowCount) * fItemHeight <= c.height())
    return;
  // Steps count from where a running slide will end, so quick wheel turns add up: with rows of 140
  // and a slide to 140 that has reached 60, the next step down aims at 280, not at 140 again.
  const int lStart = fAnimationScroll->Running() ? fAnimationScroll->ToValue : fTopPixelVisible;
  // A page is the number of whole rows that fit, but at least one: 500 high with rows of 140 gives
  // 3 rows, 420 pixels.
  const int lPage = std::max(1, c.height() / fItemHeight) * fItemHeight;
  int lNew = lStart;
  bool lSmooth = true;
  switch (aAction) {
  case QAbstractSlider::SliderSingleStepSub:
    // Up goes to the top of a partly hidden row first: from 300 to 280, and from there to 140.
    lNew = lStart % fItemHeight == 0 ? lStart - fItemHeight : lStart - lStart % fItemHeight;
    break;
  case QAbstractSlider::SliderSingleStepAdd: lNew = (lStart / fItemHeight + 1) * fItemHeight; break;
  // Pages land on a row's top too: from 300, a page of 420 down gives 720 / 140 * 140 = 700.
  // Upwards the result can be negative, which the std::max at the end turns into 0.
  case QAbstractSlider::SliderPageStepSub: lNew = (lStart - lPage) / fItemHeight * fItemHeight; break;
  case QAbstractSlider::SliderPageStepAdd: lNew = (lStart + lPage) / fItemHeight * fItemHeight; break;
  case QAbstractSlider::SliderToMinimum:
    lNew = 0;
    lSmooth = false;
    break;
  case QAbstractSlider::SliderToMaximum:
    lNew = fScrollBar->maximum();
    lSmooth = false;
    break;
  default: return; // thumb moves arrive through ScrollBarMoved
  }
  // The bar's own step is undone: the grid decides where it goes.
  const QSignalBlocker lBlock(fScrollBar);
  fScrollBar->setSliderPosition(fTopPixelVisible);
  ScrollTo(std::max(lNew, 0), lSmooth);
}

void TTwThumbView::ScrollBarMoved(int aValue)
{
  // The user's hand on the bar takes precedence over a running slide.
  fAnimationScroll->Cancel();
  SetTopPixelVisible(aValue);
}

void TTwThumbView::ScrollInView(int aItemIndex, bool aCenter, bool aSmoothScroll)
{
  if (aItemIndex < 0 || aItemIndex >= fItems.Count())
    return;
  const QRect c = ClientRect();
  // RowOf counts from 1, so the first row's top is 0.
  const int lTop = (RowOf(aItemIndex) - 1) * fItemHeight;
  // Without centering it moves as little as needed: a cell above the view, or taller than it, is
  // aligned at the top, one below at the bottom, and a fully visible one stays. In a 500 high view
  // at 0, a row from 420 to 560 scrolls to 60.
  int lNew;
  if (aCenter)
    lNew = lTop - (c.height() - fItemHeight) / 2;
  else if (fItemHeight > c.height() || lTop < fTopPixelVisible)
    lNew = lTop;
  else if (lTop + fItemHeight > fTopPixelVisible + c.height())
    lNew = lTop + fItemHeight - c.height();
  else
    return;
  ScrollTo(lNew, aSmoothScroll);
}

void TTwThumbView::ScrollToPixel(int aItemIndex, int aTopPixelViewPort, bool aSmoothScroll)
{
  if (aItemIndex < 0 || aItemIndex >= fItems.Count())
    return;
  // aTopPixelViewPort is the cell's distance from the top of the view: a row starting at 280 that
  // should appear at 100 needs position 180.
  ScrollTo((RowOf(aItemIndex) - 1) * fItemHeight - aTopPixelViewPort, aSmoothScroll);
}

void TTwThumbView::wheelEvent(QWheelEvent *aEvent)
{
  // Zero for a purely horizontal turn. Otherwise only the sign counts: one event is one step,
  // however large its delta.
  const int lDelta = aEvent->angleDelta().y();
  if (lDelta == 0)
    return;
  const bool lShift = aEvent->modifiers() & Qt::ShiftModifier;
  const int lAction = lDelta < 0 ? (lShift ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderSingleStepAdd)
                                 : (lShift ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderSingleStepSub);
  QPointer<TTwThumbView> lSelf = this;
  QMetaObject::invokeMethod(
      this,
      [lSelf, lAction] {
        if (lSelf)
          lSelf->ScrollBy(lAction);
      },
      Qt::QueuedConnection);
  aEvent->accept();
}

// ---- mouse

void TTwThumbView::mousePressEvent(QMouseEvent *aEvent)
{
  const QPoint lPos = aEvent->position().toPoint();
  fMousePosition = lPos;
  if (!hasFocus() || !fFocusedItem)
    setFocus(Qt::MouseFocusReason);
  const int lIndex = ItemAtPos(lPos.x(), lPos.y());
  fThumbnailClicked = lIndex >= 0;
  fPendingSelectIndex = -1;
  switch (aEvent->button()) {
  case Qt::LeftButton:
    if (lIndex >= 0)
      LeftButtonOnItem(lIndex, lPos, aEvent->modifiers());
    else
      UnSelectAll();
    break;
  case Qt::RightButton:
    // A right click on a selected item keeps a multiple selection, so a context menu can act on
    // the whole of it.
    if (lIndex >= 0 && !fItems[lIndex]->Selected())
      SelectThumbs(lIndex, Qt::NoModifier);
    break;
  case Qt::MiddleButton:
    UnSelectAll();
    fFirstSelIndex = -1;
    break;
  default: break;
  }
}

void TTwThumbView::LeftButtonOnItem(int aIndex, const QPoint &aPos, Qt::KeyboardModifiers aModifiers)
{
  TThumbItem *lItem = fItems[aIndex];
  const QRect lPanel = ThumbnailPanelRect(aIndex);
  if (fCheckBoxes && CheckBoxRect(lPanel).contains(aPos)) {
    lItem->SetChecked(!lItem->Checked());
    // Keeps a double click on the check box from raising OnDblClick.
    fThumbnailClicked = false;
    return;
  }
  // Only the item that already has the focus is edited: the first click on a caption selects, a
  // later one opens the editor.
  if (!fReadOnly && lItem == fFocusedItem && CaptionRect(*lItem, lPanel).contains(aPos)) {
    EditCaption();
    return;
  }
  // No return here: the click on the button also goes on to focus or select its cell.
  if (fButtonInfo.Visible && !fButtonInfo.Bitmap.Empty() && InfoButtonRect(lPanel).contains(aPos))
    SetShowInfoText(!fShowInfoText);
  if (lItem->Selected()) {
    // Applied on release, so a multiple selection can be dragged.
    SetFocusedItem(lItem);
    fPendingSelectIndex = aIndex;
  } else {
    SelectThumbs(aIndex, aModifiers);
  }
}

void TTwThumbView::mouseReleaseEvent(QMouseEvent *aEvent)
{
  // Taken and cleared first, so one press gives at most one selection. The index is checked again
  // because the items may have changed since the press, and the release must be over the same
  // item.
  const int lIndex = fPendingSelectIndex;
  fPendingSelectIndex = -1;
  if (aEvent->button() == Qt::LeftButton && lIndex >= 0 && lIndex < fItems.Count()
      && ItemAtPos(aEvent->position().toPoint().x(), aEvent->position().toPoint().y()) == lIndex)
    SelectThumbs(lIndex, aEvent->modifiers());
}

void TTwThumbView::mouseDoubleClickEvent(QMouseEvent *aEvent)
{
  // fThumbnailClicked still comes from the first press of the pair, as Qt delivers the second one
  // here instead of to mousePressEvent.
  if (fThumbnailClicked && OnDblClick)
    OnDblClick(this);
}

void TTwThumbView::mouseMoveEvent(QMouseEvent *aEvent)
{
  const QPoint lPos = aEvent->position().toPoint();
  fMousePosition = lPos;
  const int lIndex = ItemAtPos(lPos.x(), lPos.y());
  TThumbItem *lItem = lIndex >= 0 ? fItems[lIndex] : nullptr;
  // Both the cell left and the cell entered are repainted, as hovering changes how a cell is
  // drawn.
  if (lItem != fItemUnderMouse) {
    if (fItemUnderMouse)
      InvalidateItem(fItemUnderMouse->Index());
    fItemUnderMouse = lItem;
    if (lItem)
      InvalidateItem(lIndex);
  }
  const bool lOverButton = lItem && fButtonInfo.Visible && InfoButtonRect(ThumbnailPanelRect(lIndex)).contains(lPos);
  if (lOverButton != fMouseOverButtonInfo) {
    fMouseOverButtonInfo = lOverButton;
    if (lItem)
      update(InfoButtonRect(ThumbnailPanelRect(lIndex)));
  }
  UpdateHint(lIndex);
  if (aEvent->buttons() & Qt::LeftButton)
    fPendingSelectIndex = -1; // a drag keeps the selection as it is
}

void TTwThumbView::UpdateHint(int aIndex)
{
  TThumbItem *lItem = aIndex >= 0 ? fItems[aIndex] : nullptr;
  // The text is built once when the mouse reaches another item, not on each move within a cell.
  if (lItem == fItemLastHint)
    return;
  fItemLastHint = lItem;
  if (!lItem) {
    setToolTip(QString());
    return;
  }
  QString lHint;
  if (lItem->ImageIndex > 0 && !lItem->IsFolder)
    lHint = QString::number(lItem->ImageIndex) + QStringLiteral(": ");
  lHint += lItem->Caption();
  if (!lItem->IsFolder)
    lHint += QStringLiteral("\nFile size: ") + FormatFileSize(lItem->FileSize());
  lHint +=
      QStringLiteral("\nModified: ") + QLocale().toString(DoubleToDateTime(lItem->Modified()), QLocale::ShortFormat);
  lHint += QStringLiteral("\nImage Age: ") + AgeToString(lItem->Age());
  if (lItem->ImageWidth() > 0 && lItem->ImageHeight() > 0) {
    lHint += QStringLiteral("\nImage size: %1 x %2").arg(lItem->ImageWidth()).arg(lItem->ImageHeight());
    // Widened before multiplying: 60000 x 50000 is 3,000,000,000, too much for a 32-bit int.
    const QString lMP = PixelsToMegaPixelString(int64_t(lItem->ImageWidth()) * lItem->ImageHeight(), true);
    if (!lMP.isEmpty())
      lHint += QStringLiteral(" (") + lMP + QLatin1Char(')');
  }
  setToolTip(lHint);
}

void TTwThumbView::leaveEvent(QEvent *aEvent)
{
  if (fItemUnderMouse)
    InvalidateItem(fItemUnderMouse->Index());
  fItemUnderMouse = nullptr;
  fMouseOverButtonInfo = false;
  TtwImageViewerBase::leaveEvent(aEvent);
}

// ---- keys and focus

bool TTwThumbView::focusNextPrevChild(bool aNext)
{
  // Qt also asks this for Tab; with false the focus stays and the key goes on to keyPressEvent.
  return false; // the arrow keys belong to the grid
}

void TTwThumbView::keyPressEvent(QKeyEvent *aEvent)
{
  const Qt::KeyboardModifiers lMods = aEvent->modifiers();
  switch (aEvent->key()) {
  case Qt::Key_Control:
    fCtrlKeyDown = true;
    update();
    return;
  case Qt::Key_Space:
    // Space acts like a Ctrl+click on the focused item.
    if (fFocusedItem)
      SelectThumbs(fFocusedItem->Index(), Qt::ControlModifier);
    return;
  case Qt::Key_F2: EditCaption(); return;
  case Qt::Key_A:
    // Exactly Ctrl among these three: Ctrl+Shift+A and Ctrl+Alt+A go to the base class.
    if ((lMods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier) {
      SelectAll();
      return;
    }
    break;
  case Qt::Key_PageUp:
  case Qt::Key_PageDown:
  case Qt::Key_End:
  case Qt::Key_Home:
  case Qt::Key_Left:
  case Qt::Key_Up:
  case Qt::Key_Right:
  case Qt::Key_Down: KeyNavImages(aEvent->key(), lMods); return;
  default: break;
  }
  TtwImageViewerBase::keyPressEvent(aEvent);
}

void TTwThumbView::keyReleaseEvent(QKeyEvent *aEvent)
{
  if (aEvent->key() == Qt::Key_Control) {
    fCtrlKeyDown = false;
    update();
    return;
  }
  TtwImageViewerBase::keyReleaseEvent(aEvent);
}

void TTwThumbView::focusInEvent(QFocusEvent *aEvent)
{
  // Keys such as Space and F2 need a focused item, so the first one gets the focus when there is
  // none.
  if (!fFocusedItem && fItems.Count() > 0) {
    SetFocusedItem(fItems[0]);
    fFirstSelIndex = 0;
  }
  update();
  TtwImageViewerBase::focusInEvent(aEvent);
}

void TTwThumbView::focusOutEvent(QFocusEvent *aEvent)
{
  // If Ctrl is released while another widget has the focus, keyReleaseEvent doesn't come here and
  // the flag would stay set.
  fCtrlKeyDown = false;
  update();
  TtwImageViewerBase::focusOutEvent(aEvent);
}
