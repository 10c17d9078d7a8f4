/*
 * Runs a window in which the user draws or types a crop rectangle for a thumbnail, for the image,
 * or for both at once. LoadImageExplorerSelectedFullImage asks a fetcher for the explorer's
 * focused picture, and PictureArrived then loads its stored crops and fills the view and the
 * controls. Edits from the view and the spin boxes meet in two shared states, fCrop (one rectangle
 * per kind) and fSelectionCropRect (the one being edited), and reach the database only through
 * SaveCropInfo. While fSettingGUI is set, the handlers of the selection, the spin boxes and the
 * aspect controls ignore changes, so code can fill them without starting an edit. fLoaded keeps
 * anything from being stored before the picture has arrived.
 */
#include "explorer/FrmDefineThumbnail.h"

#include "core/FormPlace.h"
#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/StickForm.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwFlagGuard.h"
#include "database/DataModIE.h"
#include "database/DataModule1.h"
#include "explorer/FrmImageExplorer.h"
#include "explorer/MouseStepButtons.h"
#include "explorer/ViewerRules.h"
#include "imaging/ImgUtils.h"
#include "imaging/twImageViewer/twImage.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when the window is deleted, so users of this global must test it
// each time.
QPointer<TFormDefineThumbnail> FormDefineThumbnail;

namespace {

// Windows colours: light green, light yellow, orange.
constexpr TColor kGreen = 0x66FF99, kYellow = 0xCCFFFF, kOrange = 0x3399FF;

// Returns pointers into FormSettings, so the same value serves showEvent for reading the place and
// hideEvent for writing it.
TFormPlace CropPlace()
{
  return {&FormSettings.FormCropLeft, &FormSettings.FormCropTop, &FormSettings.FormCropWidth,
          &FormSettings.FormCropHeight, 100};
}

// Turns the position and size of a group into edges: Left 10 and Width 200 give Right 210.
// UpdateSpinEdits does the reverse.
TRect RectOf(const TFormDefineThumbnail::TCropGroup &g)
{
  return {g.Left->value(), g.Top->value(), g.Left->value() + g.Width->value(), g.Top->value() + g.Height->value()};
}

} // namespace

// The order matters: the actions must exist before CreateTopPanel puts them on buttons, and the
// stored aspect settings go in last, once the view and the groups are there.
TFormDefineThumbnail::TFormDefineThumbnail(TFormImageExplorer *aExplorer)
    : QWidget(aExplorer, Qt::Window), fExplorer(aExplorer)
{
  // Closing deletes the window, and the destructor then keeps the aspect settings for the next
  // one.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormDefineThumbnail"));
  setWindowTitle(QStringLiteral("Define Crop Area"));
  auto *lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  ActionPrevious = new QAction(QStringLiteral("Previous Image"), this);
  ActionNext = new QAction(QStringLiteral("&Next Image"), this);
  ActionPrevious->setIcon(DesktopIcon({"go-previous"}));
  ActionNext->setIcon(DesktopIcon({"go-next"}));
  ActionPrevious->setToolTip(QStringLiteral("Previous image"));
  ActionNext->setToolTip(QStringLiteral("Next image"));
  connect(ActionPrevious, &QAction::triggered, this, [this] { RunGuarded([this] { StepImage(false); }); });
  connect(ActionNext, &QAction::triggered, this, [this] { RunGuarded([this] { StepImage(true); }); });
  lLayout->addWidget(CreateTopPanel());
  auto *lMiddle = new QHBoxLayout;
  twImage = new TtwImage(this);
  twImage->setObjectName(QStringLiteral("twImage"));
  twImage->SetFitReduceOnly(true);
  twImage->SetScrollBars(true);
  twImage->Selection()->SetStyle(ssSizable);
  // Only selections made outside an fSettingGUI block count as edits by the user.
  twImage->OnSelected = [this](QObject *, const TRect &aRect) {
    if (!fSettingGUI)
      RunGuarded([&] { SelectionChanged(aRect); });
  };
  twImage->OnZoom = [this](TtwImage *, int aZoom) {
    ComboZoom->setEditText(QString::number(aZoom) + QLatin1Char('%'));
  };
  LabelNoPreview = new QLabel(QStringLiteral("No preview available"), twImage);
  LabelNoPreview->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  LabelNoPreview->hide();
  // Centres the label over the view. PictureArrived also calls this by hand, because a failed
  // picture brings no resize of its own.
  twImage->OnResize = [this](TtwImage *) {
    LabelNoPreview->adjustSize();
    LabelNoPreview->move(twImage->rect().center() - LabelNoPreview->rect().center());
  };
  lMiddle->addWidget(twImage, 1);
  // The settings scroll on a low screen rather than push the window off it.
  auto *lScroll = new QScrollArea(this);
  lScroll->setWidget(CreateSettingsPanel());
  lScroll->setWidgetResizable(true);
  lScroll->setFrameShape(QFrame::NoFrame);
  lScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The horizontal bar is off, so the width must hold the panel and the vertical bar side by side:
  // a panel of 220 and a bar of 14 need 234. With less, the bar would cut off the fields.
  lScroll->setMinimumWidth(lScroll->widget()->sizeHint().width() + lScroll->verticalScrollBar()->sizeHint().width());
  lMiddle->addWidget(lScroll);
  lLayout->addLayout(lMiddle, 1);
  StatusBar = new QLabel(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setContentsMargins(6, 3, 6, 3);
  lLayout->addWidget(StatusBar);

  // The position in this list is cast to TCropType and indexes ActionKind, so the texts must stay
  // in the order of the enum. The same holds for the radio buttons in CreateSettingsPanel.
  const char *const kKindMenu[] = {"Edit Thumbnail Crop", "Edit Image Crop", "Edit Both"};
  auto *lPopup = new QMenu(this);
  auto *lKinds = new QActionGroup(this);
  for (int k = 0; k < 3; ++k) {
    ActionKind[k] = lPopup->addAction(QLatin1String(kKindMenu[k]), this,
                                      [this, k] { RunGuarded([&] { SetCropType(TCropType(k)); }); });
    ActionKind[k]->setCheckable(true);
    lKinds->addAction(ActionKind[k]);
  }
  // setChecked does not emit triggered, so this ticks the entry without running SetCropType.
  ActionKind[ctThumbnail]->setChecked(true);
  lPopup->addSeparator();
  lPopup->addActions({ActionPrevious, ActionNext});
  lPopup->addAction(QStringLiteral("Close"), this, &QWidget::close);
  twImage->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(twImage->viewport(), &QWidget::customContextMenuRequested, this,
          [this, lPopup](QPoint p) { lPopup->popup(twImage->viewport()->mapToGlobal(p)); });

  // These calls can fire toggled and valueChanged and so run AspectControlsChanged, which uses
  // twImage and Groups; both must exist by now. The image size is still 0, so a ticked "Same as
  // full image" does not replace the stored ratio yet.
  CBLockAR->setChecked(Settings.CustomTNLockAR);
  CBSameAsImage->setChecked(Settings.CustomTNUseOrigImageAR);
  CBInverted->setChecked(false);
  EditAR->setValue(Settings.CustomTNAR);
  RegisterMouseStepButtons(this, [this](bool aForward) { RunGuarded([&] { StepImage(aForward); }); });
  // Filtering at the application lets eventFilter see a key before the focused child does,
  // whichever child that is.
  QApplication::instance()->installEventFilter(this);
  SetStickFormWindow(swFormDefineThumbnail, this);
  InstallStickForm(this);
  FormDefineThumbnail = this;
}

// The check boxes can still be read here, because QWidget deletes its children only after this
// body has run. The crops are not stored here.
TFormDefineThumbnail::~TFormDefineThumbnail()
{
  QApplication::instance()->removeEventFilter(this);
  Settings.CustomTNLockAR = CBLockAR->isChecked();
  Settings.CustomTNUseOrigImageAR = CBSameAsImage->isChecked();
  Settings.CustomTNAR = EditAR->value();
}

// twImage does not exist yet when this runs. The zoom handlers reach it through this when a button
// is pressed, so they must not copy the pointer.
QWidget *TFormDefineThumbnail::CreateTopPanel()
{
  auto *lPanel = new QWidget(this);
  auto *lLayout = new QHBoxLayout(lPanel);
  lLayout->setContentsMargins(4, 4, 4, 4);
  const auto Button = [&](QAction *a) {
    auto *b = new QToolButton(lPanel);
    b->setDefaultAction(a);
    lLayout->addWidget(b);
  };
  Button(ActionPrevious);
  Button(ActionNext);
  const struct {
    const char *Hint, *Icon;
    std::function<void()> Run;
  } kZoom[] = {{"Zoom to actual image size", "zoom-original", [this] { twImage->ZoomOnWindowCenter(100); }},
               {"Zoom to best fit", "zoom-fit-best", [this] { twImage->ZoomFit(); }},
               {"Zoom out", "zoom-out", [this] { twImage->ZoomOut(zcWindow, false); }},
               {"Zoom in", "zoom-in", [this] { twImage->ZoomIn(zcWindow, false); }}};
  for (const auto &z : kZoom) {
    auto *a = new QAction(DesktopIcon({z.Icon}), QLatin1String(z.Hint), this);
    // The handler takes its own copy of Run, since kZoom is gone once this method returns.
    connect(a, &QAction::triggered, this, [r = z.Run] { RunGuarded(r); });
    Button(a);
  }
  ComboZoom = new QComboBox(lPanel);
  ComboZoom->setEditable(true);
  ComboZoom->setInsertPolicy(QComboBox::NoInsert);
  ComboZoom->setToolTip(QStringLiteral("Zoom"));
  ComboZoom->setMinimumContentsLength(6);
  // textActivated comes from the user's choice or Enter, not from setEditText, so the text OnZoom
  // writes does not come back as a zoom request.
  connect(ComboZoom, &QComboBox::textActivated, this, [this](const QString &t) { RunGuarded([&] { ZoomChosen(t); }); });
  lLayout->addWidget(ComboZoom);
  auto *lTitle = new QFrame(lPanel);
  lTitle->setFrameShape(QFrame::StyledPanel);
  lTitle->setMinimumWidth(100);
  lTitle->setMaximumWidth(300);
  lTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto *lTitleLayout = new QHBoxLayout(lTitle);
  lTitleLayout->setContentsMargins(10, 2, 10, 2);
  LabelFileName = new QLabel(lTitle);
  LabelFileName->setAlignment(Qt::AlignCenter);
  // The Ignored policy keeps a long file name from widening the window.
  LabelFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  lTitleLayout->addWidget(LabelFileName);
  lLayout->addStretch(1);
  lLayout->addWidget(lTitle, 4);
  lLayout->addStretch(1);
  return lPanel;
}

// Builds the same controls for either kind; aKind is captured by each handler, which is how the
// shared methods know which group was used.
TFormDefineThumbnail::TCropGroup TFormDefineThumbnail::CreateGroup(QWidget *aParent, const QString &aTitle,
                                                                   const QString &aCopyCaption, TCropType aKind)
{
  TCropGroup g;
  g.Box = new QGroupBox(aTitle, aParent);
  auto *lForm = new QFormLayout(g.Box);
  // Pointers to members let one loop build the four spin boxes and store each in its own field.
  const struct {
    const char *Caption;
    QSpinBox *TCropGroup::*Field;
  } kFields[] = {{"Left:", &TCropGroup::Left},
                 {"Top:", &TCropGroup::Top},
                 {"Width:", &TCropGroup::Width},
                 {"Height:", &TCropGroup::Height}};
  for (const auto &f : kFields) {
    auto *s = new QSpinBox(g.Box);
    // A QSpinBox clamps what it is given, so a coordinate outside this range would show as the
    // nearest limit.
    s->setRange(0, 100000);
    s->installEventFilter(this);
    // eventFilter reads this property to learn which kind the focused spin box belongs to.
    s->setProperty("CropKind", int(aKind));
    connect(s, &QSpinBox::valueChanged, this, [this, aKind, s] { RunGuarded([&] { SpinChanged(aKind, s); }); });
    g.*f.Field = s;
    lForm->addRow(QLatin1String(f.Caption), s);
  }
  g.Clear = new QPushButton(QStringLiteral("Clear"), g.Box);
  g.CopyFrom = new QPushButton(aCopyCaption, g.Box);
  connect(g.Clear, &QPushButton::clicked, this, [this, aKind] { RunGuarded([&] { ClearCrop(aKind); }); });
  connect(g.CopyFrom, &QPushButton::clicked, this, [this, aKind] { RunGuarded([&] { CopyCrop(aKind); }); });
  auto *lButtons = new QHBoxLayout;
  lButtons->addWidget(g.Clear);
  lButtons->addWidget(g.CopyFrom);
  lForm->addRow(lButtons);
  return g;
}

QWidget *TFormDefineThumbnail::CreateSettingsPanel()
{
  auto *lPanel = new QWidget(this);
  auto *lLayout = new QVBoxLayout(lPanel);
  auto *lKindBox = new QGroupBox(QStringLiteral("Edit which crop area?"), lPanel);
  auto *lKindLayout = new QVBoxLayout(lKindBox);
  const char *const kKinds[] = {"Thumbnail", "Image", "Both"};
  for (int k = 0; k < 3; ++k) {
    RadioKind[k] = new QRadioButton(QLatin1String(kKinds[k]), lKindBox);
    // clicked comes from the user only, while toggled would also fire when SetImageCropRectangles
    // checks a button and would call SetCropType again.
    connect(RadioKind[k], &QRadioButton::clicked, this, [this, k] { RunGuarded([&] { SetCropType(TCropType(k)); }); });
    lKindLayout->addWidget(RadioKind[k]);
  }
  lLayout->addWidget(lKindBox);
  auto *lARBox = new QGroupBox(QStringLiteral("Aspect ratio"), lPanel);
  auto *lAR = new QVBoxLayout(lARBox);
  CBLockAR = new QCheckBox(QStringLiteral("&Lock aspect ratio"), lARBox);
  CBSameAsImage = new QCheckBox(QStringLiteral("&Same as full image"), lARBox);
  CBInverted = new QCheckBox(QStringLiteral("Inverted"), lARBox);
  LabelAR = new QLabel(QStringLiteral("&Aspect ratio:"), lARBox);
  EditAR = new QDoubleSpinBox(lARBox);
  EditAR->setRange(0.1, 1000);
  EditAR->setSingleStep(0.1);
  // The box rounds to four decimals, so 1920 by 1080 is kept as 1.7778, and code that reads the
  // value back gets the rounded ratio.
  EditAR->setDecimals(4);
  LabelAR->setBuddy(EditAR);
  auto *lARValue = new QHBoxLayout;
  lARValue->addWidget(LabelAR);
  lARValue->addWidget(EditAR, 1);
  lAR->addWidget(CBLockAR);
  lAR->addWidget(CBSameAsImage);
  lAR->addWidget(CBInverted);
  lAR->addLayout(lARValue);
  // toggled also fires when code sets a box, hence the test of fSettingGUI in the handler.
  for (QCheckBox *c : {CBLockAR, CBSameAsImage, CBInverted})
    connect(c, &QCheckBox::toggled, this, [this] {
      if (!fSettingGUI)
        RunGuarded([this] { AspectControlsChanged(); });
    });
  connect(EditAR, &QDoubleSpinBox::valueChanged, this, [this] {
    if (!fSettingGUI)
      RunGuarded([this] { AspectControlsChanged(); });
  });
  lLayout->addWidget(lARBox);
  Groups[ctThumbnail] =
      CreateGroup(lPanel, QStringLiteral("Thumbnail crop"), QStringLiteral("From Image"), ctThumbnail);
  Groups[ctImage] = CreateGroup(lPanel, QStringLiteral("Image crop"), QStringLiteral("From Thumbnail"), ctImage);
  lLayout->addWidget(Groups[ctThumbnail].Box);
  lLayout->addWidget(Groups[ctImage].Box);
  lLayout->addStretch(1);
  return lPanel;
}

// ---- showing

void TFormDefineThumbnail::showEvent(QShowEvent *aEvent)
{
  QWidget::showEvent(aEvent);
  // The rest is done at the first show only; a later show keeps the kind, zoom list and place as
  // they are.
  if (fFormShown)
    return;
  RestoreFormPlace(this, CropPlace());
  QStringList lZooms;
  TtwImage::GetZoomValues(lZooms);
  for (const QString &z : lZooms)
    ComboZoom->addItem(z + QLatin1Char('%'));
  const TCropType lStored = FormSettings.CropType;
  // A stored value that is none of the known kinds becomes ctThumbnail, which keeps the index into
  // RadioKind and ActionKind in range.
  fCropType = lStored == ctImage || lStored == ctAll ? lStored : ctThumbnail;
  {
    TFlagGuard lSetting(fSettingGUI);
    RadioKind[fCropType]->setChecked(true);
    ActionKind[fCropType]->setChecked(true);
  }
  UpdateStatus();
  UpdateSpinEdits(fCropType);
  EnablingRules();
  // Set last: until then SpinChanged and the focus handling in eventFilter do nothing.
  fFormShown = true;
}

// Judges against the size of the last picture that loaded, which is 0 by 0 before the first one.
bool TFormDefineThumbnail::ValidInImage(const TRect &aRect) const
{
  return CropRectValidInImage(aRect, fImageWidth, fImageHeight);
}

// Starts the decoding and returns; the rest happens in PictureArrived. If the data module or the
// file is missing, it returns before touching the current picture's name and state.
void TFormDefineThumbnail::LoadImageExplorerSelectedFullImage()
{
  LabelNoPreview->hide();
  fExplorer->DBLocateFocusedItem();
  if (!DataModIE)
    return;
  const QString lName = DataModIE->MemImageInfo.FullFilename;
  const int32_t lRotation = DataModIE->MemImageInfo.Rotation;
  if (!QFileInfo(lName).isFile())
    return;
  // Nothing is stored for a picture until it is shown.
  fLoaded = false;
  // The new name is set while the selection still belongs to the previous picture. With fLoaded
  // false, SaveCropInfo cannot store that old rectangle under the new name.
  fFullFileName = lName;
  fFileID = fExplorer->GetFocusedIDFromGUI();
  const bool lSeveral = fExplorer->GetItemsCount() > 1;
  ActionPrevious->setEnabled(lSeveral);
  ActionNext->setEnabled(lSeveral);
  LabelFileName->setText(QStringLiteral("Loading: ") + QFileInfo(lName).fileName());
  if (!fFetcher)
    fFetcher = std::make_unique<TPictureFetcher>(TPictureFetcher::DecodeWhole, [this](TPictureFetcher::TResult &r) {
      // Only the latest request counts: after two quick steps, a result that carries the first
      // ticket no longer equals fFetchTicket and is dropped.
      if (r.Ticket == fFetchTicket && !r.Stopped)
        RunGuarded([&] { PictureArrived(r); });
    });
  fFetcher->AbandonAll();
  fFetchTicket = fFetcher->Fetch(lName, lRotation, QSize());
}

void TFormDefineThumbnail::PictureArrived(TPictureFetcher::TResult &aResult)
{
  const QString lName = aResult.FileName;
  LabelFileName->setText(QFileInfo(lName).fileName());
  // After a failed decode fLoaded stays false, so no crop is stored for this file.
  if (!aResult.Error.isEmpty()) {
    twImage->Clear();
    twImage->OnResize(twImage);
    LabelNoPreview->show();
    return;
  }
  TBitmap32 &lBitmap = aResult.Bitmap;
  fLoaded = true;
  // The size must be read before the bitmap is moved into the view below.
  fImageWidth = lBitmap.Width();
  fImageHeight = lBitmap.Height();
  // 4000 by 3000 gives 1.3333; a height of 0 gives 1.0 instead of a division by zero.
  fImageAspectRatio = fImageHeight > 0 ? double(fImageWidth) / fImageHeight : 1.0;
  twImage->Load(std::move(lBitmap), laNone, false);
  twImage->ZoomFitNoAnimation();
  for (const TCropType k : {ctThumbnail, ctImage})
    fCrop[k] = DataModule1 ? DataModule1->LoadThumbnailRect(lName, k) : TRect();
  {
    // Two equal valid crops are edited as Both. If they differ, Both cannot stand, so the
    // thumbnail's crop is taken if valid, else the image's; with neither valid the kind stays.
    // fCropType is set directly because SetCropType would first store the previous picture's
    // selection under the new name.
    TFlagGuard lSetting(fSettingGUI);
    if (fCrop[ctThumbnail] == fCrop[ctImage] && ValidInImage(fCrop[ctThumbnail]))
      fCropType = ctAll;
    else if (fCropType == ctAll && ValidInImage(fCrop[ctThumbnail]))
      fCropType = ctThumbnail;
    else if (fCropType == ctAll && ValidInImage(fCrop[ctImage]))
      fCropType = ctImage;
    UpdateSpinEdits(fCropType);
  }
  // The ratio must follow the new picture's size before SetAspectRatioGUI compares the crop with
  // EditAR.
  if (CBSameAsImage->isChecked())
    AspectControlsChanged();
  SetImageCropRectangles();
  SetAspectRatioGUI(fCropType);
}

// Shows the edited crop as the selection and the other one as a plain rectangle. Green marks the
// thumbnail and yellow the image, whichever is being edited; Both is orange and has no second
// rectangle.
void TFormDefineThumbnail::SetImageCropRectangles()
{
  TFlagGuard lSetting(fSettingGUI);
  const bool lImage = fCropType == ctImage, lBoth = fCropType == ctAll;
  TSelection::SetColor(lBoth ? kOrange : lImage ? kYellow : kGreen);
  twImage->Rectangle()->Color = lImage ? kGreen : kYellow;
  RadioKind[fCropType]->setChecked(true);
  ActionKind[fCropType]->setChecked(true);
  const TRect lOther = fCrop[lImage ? ctThumbnail : ctImage];
  if (!lBoth && ValidInImage(lOther))
    twImage->Rectangle()->SetImageRect(lOther);
  else
    twImage->Rectangle()->SetVisible(false);
  // For Both the image's crop stands for the pair, as the two are equal after SetCropType has
  // stored them.
  const TRect lSelection = fCrop[lImage || lBoth ? ctImage : ctThumbnail];
  TSelection *s = twImage->Selection();
  if (ValidInImage(lSelection)) {
    fSelectionCropRect = lSelection;
    // The lock is released first, since a locked ratio could reshape the stored crop.
    // SetAspectRatioGUI, called after this method, sets the lock again where it fits.
    s->SetLockAspectRatio(false);
    s->SetImageRect(lSelection);
    s->SetVisible(true);
  } else {
    // The edited rectangle is emptied as well, so that a later save does not store one left from
    // another kind or picture.
    fSelectionCropRect = TRect();
    s->SetVisible(false);
  }
  UpdateStatus();
  UpdateSpinEdits(fCropType);
}

// Sets the aspect controls from the shape of the crop. With no valid crop they stay as the user
// left them.
void TFormDefineThumbnail::SetAspectRatioGUI(TCropType aKind)
{
  {
    TFlagGuard lSetting(fSettingGUI);
    const TRect r = fCrop[aKind == ctImage ? ctImage : ctThumbnail];
    TSelection *s = twImage->Selection();
    if (ValidInImage(r)) {
      switch (CropAspect(r, fImageAspectRatio, EditAR->value())) {
      case caSameAsImage:
      case caInverted: {
        const bool lInverted = CropAspect(r, fImageAspectRatio, EditAR->value()) == caInverted;
        // For a picture of 4000 by 3000 the ratio is 1.3333, or 0.75 when inverted.
        const double lRatio = lInverted ? 1 / fImageAspectRatio : fImageAspectRatio;
        CBSameAsImage->setChecked(true);
        CBInverted->setChecked(lInverted);
        CBLockAR->setChecked(true);
        EditAR->setValue(lRatio);
        s->SetAspectRatio(lRatio);
        s->SetLockAspectRatio(true);
        break;
      }
      case caValue:
        CBSameAsImage->setChecked(false);
        CBInverted->setChecked(false);
        CBLockAR->setChecked(true);
        s->SetAspectRatio(EditAR->value());
        s->SetLockAspectRatio(true);
        break;
      // A free shape only takes the lock off; the ratio and the other boxes remain for when the
      // user locks again.
      case caFree:
      default:
        CBLockAR->setChecked(false);
        s->SetLockAspectRatio(false);
        break;
      }
    }
  }
  EnablingRules();
}

void TFormDefineThumbnail::AspectControlsChanged()
{
  TSelection *s = twImage->Selection();
  if (CBSameAsImage->isChecked() && fImageWidth > 0 && fImageHeight > 0) {
    const double lRatio =
        CBInverted->isChecked() ? double(fImageHeight) / fImageWidth : double(fImageWidth) / fImageHeight;
    // Without the guard, setValue would call this method again through valueChanged.
    TFlagGuard lSetting(fSettingGUI);
    EditAR->setValue(lRatio);
  }
  const double v = EditAR->value();
  s->SetAspectRatio(std::abs(v) < 0.000001 ? 1.0 : v);
  s->SetLockAspectRatio(CBLockAR->isChecked());
  EnablingRules();
}

// The ratio can be typed only when locked and not taken from the image. In Both, the thumbnail
// group serves for the pair, so the image group and the copy button are off.
void TFormDefineThumbnail::EnablingRules()
{
  const bool lLock = CBLockAR->isChecked(), lSame = CBSameAsImage->isChecked();
  CBSameAsImage->setEnabled(lLock);
  CBInverted->setEnabled(lLock && lSame);
  LabelAR->setEnabled(lLock && !lSame);
  EditAR->setEnabled(lLock && !lSame);
  Groups[ctImage].Box->setEnabled(fCropType != ctAll);
  Groups[ctThumbnail].CopyFrom->setEnabled(fCropType != ctAll);
}

void TFormDefineThumbnail::UpdateStatus()
{
  // While the user is still drawing, the selection counts as visible for the status text.
  const bool lVisible = twImage->Selection()->Visible() || twImage->MouseAction() == imaSelect;
  StatusBar->setText(CropStatusText(fSelectionCropRect, lVisible));
}

// Fills both groups whatever the kind, from fCrop. A rectangle with Right 20 and Left 50 shows a
// width of 0, not -30.
void TFormDefineThumbnail::UpdateSpinEdits(TCropType)
{
  TFlagGuard lSetting(fSettingGUI);
  for (const TCropType k : {ctThumbnail, ctImage}) {
    const TRect &r = fCrop[k];
    Groups[k].Left->setValue(r.Left);
    Groups[k].Top->setValue(r.Top);
    Groups[k].Width->setValue(std::max(0, r.Right - r.Left));
    Groups[k].Height->setValue(std::max(0, r.Bottom - r.Top));
  }
}

// ---- editing

void TFormDefineThumbnail::SelectionChanged(const TRect &aRect)
{
  // Changes memory and the controls only; the database gets the rectangle at the next
  // SaveCropInfo.
  fSelectionCropRect = aRect;
  if (fCropType == ctAll)
    fCrop[ctThumbnail] = fCrop[ctImage] = aRect;
  else
    fCrop[fCropType] = aRect;
  UpdateStatus();
  UpdateSpinEdits(fCropType);
}

void TFormDefineThumbnail::SpinChanged(TCropType aKind, QSpinBox *aChanged)
{
  if (!fFormShown || fSettingGUI)
    return;
  if (fCropType != ctAll && fCropType != aKind)
    SetCropType(aKind);
  const TCropGroup &g = Groups[aKind];
  const TRect r = RectOf(g);
  fCrop[aKind] = r;
  fSelectionCropRect = r;
  TSelection *s = twImage->Selection();
  {
    TFlagGuard lSetting(fSettingGUI);
    // This test does not involve the picture's size; SaveCropInfo checks that when the crop is
    // stored.
    if (CropRectValid(r)) {
      s->SetImageRect(r);
      s->SetVisible(true);
      // A locked ratio sets the other side.
      if (s->LockAspectRatio()) {
        // The rectangle is read back because the lock may have changed it. Only the side the user
        // is not typing in is rewritten.
        fSelectionCropRect = fCrop[aKind] = s->ImageRect();
        if (aChanged == g.Width)
          g.Height->setValue(fSelectionCropRect.Bottom - fSelectionCropRect.Top);
        else if (aChanged == g.Height)
          g.Width->setValue(fSelectionCropRect.Right - fSelectionCropRect.Left);
      }
    } else {
      s->SetVisible(false);
    }
  }
  UpdateStatus();
}

void TFormDefineThumbnail::ClearCrop(TCropType aKind)
{
  // Clearing in Both stays in Both: the empty selection then goes to both kinds at the next save.
  // In other cases SetCropType stores the current crop before switching.
  if (fCropType != aKind && !(aKind == ctThumbnail && fCropType == ctAll))
    SetCropType(aKind);
  {
    TFlagGuard lSetting(fSettingGUI);
    twImage->Selection()->SetVisible(false);
  }
  fSelectionCropRect = TRect();
  fCrop[aKind] = TRect();
  UpdateStatus();
  UpdateSpinEdits(fCropType);
}

// Copies from memory, so an edit not yet stored is included, and an empty source empties the
// target. The target becomes the kind being edited.
void TFormDefineThumbnail::CopyCrop(TCropType aTo)
{
  const TCropType lFrom = aTo == ctThumbnail ? ctImage : ctThumbnail;
  fCrop[aTo] = fCrop[lFrom];
  fSelectionCropRect = fCrop[aTo];
  fCropType = aTo;
  SetImageCropRectangles();
  SetAspectRatioGUI(aTo);
}

void TFormDefineThumbnail::SetCropType(TCropType aCropType)
{
  if (aCropType == fCropType)
    return;
  // Must run before fCropType changes, or the rectangle would be stored under the wrong kind. On a
  // change to Both it is stored for both: a thumbnail crop of 10,10 to 210,160 replaces the
  // image's crop too.
  SaveCropInfo(aCropType == ctAll ? ctAll : fCropType, fSelectionCropRect);
  fCropType = aCropType;
  SetImageCropRectangles();
  SetAspectRatioGUI(aCropType);
}

void TFormDefineThumbnail::SaveCropInfo(TCropType aCropType, const TRect &aCropRect)
{
  if (!fLoaded || fFullFileName.isEmpty())
    return;
  // A rectangle that does not fit the picture is stored as an empty one.
  const TRect r = ValidInImage(aCropRect) ? aCropRect : TRect();
  // ctAll passes both this test and the next one, so it sets both crops.
  if (aCropType != ctImage)
    fCrop[ctThumbnail] = r;
  if (aCropType != ctThumbnail)
    fCrop[ctImage] = r;
  // If the file is gone, the crops in memory are updated but neither the database nor the
  // explorer's icon is.
  if (!QFileInfo(fFullFileName).isFile())
    return;
  if (DataModule1)
    DataModule1->SaveCropRect(fFullFileName, aCropType, r);
  fExplorer->SetUserDefinedCropIcon(fFileID, aCropType, r);
}

// The explorer moves its focus before the save, which still goes to the picture being left,
// because SaveCropInfo uses the name and ID remembered at loading. At the end of the list nothing
// is saved or reloaded.
void TFormDefineThumbnail::StepImage(bool aForward)
{
  if (!(aForward ? fExplorer->SelectNextImage() : fExplorer->SelectPreviousImage()))
    return;
  SaveCropInfo(fCropType, fSelectionCropRect);
  LoadImageExplorerSelectedFullImage();
}

// "150%" and "150" both give 150; text that is not a whole number gives 100.
void TFormDefineThumbnail::ZoomChosen(const QString &aText)
{
  bool lOk = false;
  const int lZoom = QString(aText).remove(QLatin1Char('%')).trimmed().toInt(&lOk);
  twImage->ZoomOnWindowCenter(lOk ? lZoom : 100);
}

// ---- window events

bool TFormDefineThumbnail::eventFilter(QObject *aWatched, QEvent *aEvent)
{
  // A menu or drop-down list is a window of its own, so its keys fail the window test and Escape
  // closes just the list.
  if (aEvent->type() == QEvent::KeyPress) {
    auto *w = qobject_cast<QWidget *>(aWatched);
    if (w && w->window() == this && isActiveWindow())
      return CropKey(static_cast<QKeyEvent *>(aEvent));
  }
  if (aEvent->type() == QEvent::FocusIn && fFormShown) {
    const QVariant lKind = aWatched->property("CropKind");
    if (lKind.isValid()) {
      const auto k = TCropType(lKind.toInt());
      // Focus in a group selects its kind, except that the thumbnail group leaves Both in force. A
      // spin box has this filter on itself as well as on the application; the second pass finds
      // the kind already set and changes nothing.
      if (k == ctImage || fCropType == ctImage)
        RunGuarded([&] { SetCropType(k); });
    }
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

// Returning true swallows the key; false lets the focused widget have it.
bool TFormDefineThumbnail::CropKey(QKeyEvent *aEvent)
{
  // Masking drops the keypad flag, so Page Up and Page Down on the keypad work too.
  const Qt::KeyboardModifiers m = aEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  const int k = aEvent->key();
  if (k == Qt::Key_Escape && m == Qt::NoModifier) {
    if (twImage->MouseAction() == imaSelect || twImage->MouseAction() == imaSelectionResize)
      return false; // the view cancels its drag
    // A selection shown goes first, wherever the focus is; the next Escape closes.
    if (twImage->Selection()->Visible()) {
      twImage->Selection()->SetVisible(false);
      twImage->update();
    } else {
      close();
    }
    return true;
  }
  // Taken here before a focused spin box could use Page Up or Page Down to step its value.
  const bool lPrevious = (k == Qt::Key_PageUp && m == Qt::NoModifier) || (k == Qt::Key_Left && m == Qt::AltModifier);
  const bool lNext = (k == Qt::Key_PageDown && m == Qt::NoModifier) || (k == Qt::Key_Right && m == Qt::AltModifier);
  if (!lPrevious && !lNext)
    return false;
  RunGuarded([&] { StepImage(lNext); });
  return true;
}

// Each time the window loses activation the current crop is saved, so the explorer has it when the
// user turns there.
void TFormDefineThumbnail::changeEvent(QEvent *aEvent)
{
  if (aEvent->type() == QEvent::ActivationChange) {
    if (isActiveWindow())
      ActivateMouseStepButtons(this);
    else
      RunGuarded([this] { SaveCropInfo(fCropType, fSelectionCropRect); });
  }
  QWidget::changeEvent(aEvent);
}

// Closing hides the window as well, so this stores the place in both cases.
void TFormDefineThumbnail::hideEvent(QHideEvent *aEvent)
{
  StoreFormPlace(this, CropPlace());
  QWidget::hideEvent(aEvent);
}

// The next window starts with this kind, which showEvent reads back.
void TFormDefineThumbnail::closeEvent(QCloseEvent *aEvent)
{
  FormSettings.CropType = fCropType;
  QWidget::closeEvent(aEvent);
}

void TFormDefineThumbnail::FilesRenamed(const QHash<QString, QString> &aNewNames)
{
  const auto it = aNewNames.constFind(fFullFileName);
  if (fFullFileName.isEmpty() || it == aNewNames.cend())
    return;
  // An empty new name makes SaveCropInfo return at once, so nothing is stored for a file that is
  // gone, though its picture stays on view.
  fFullFileName = it.value();
  if (!fFullFileName.isEmpty() && fLoaded)
    LabelFileName->setText(QFileInfo(fFullFileName).fileName());
}
