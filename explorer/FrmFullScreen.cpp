/*
 * Builds the picture viewer window and turns keys, mouse and menu commands into steps in the
 * explorer. The explorer owns the selection and the order: a command here asks it to step, rotate,
 * delete or mark, and the window then takes over the result through FollowExplorer or a load call.
 * Pictures come from fCore through callbacks set in the constructor, now or later, and land in the
 * view by way of ShowPicture. Title edits go to the explorer as they are typed and are saved
 * before a step, on loss of focus and on close. An event filter on the whole application sees keys
 * and mouse events before the widgets do. Commands that may open a box hold a guarded pointer to
 * the window, since closing it deletes it.
 */
#include "explorer/FrmFullScreen.h"

#include "core/Globals.h"
#include "core/KelnoErrors.h"
#include "core/StickForm.h"
#include "core/twshared/TwDesktopIcons.h"
#include "core/twshared/TwElidedLabelUI.h"
#include "core/twshared/TwFileUtils.h"
#include "core/twshared/TwUtils.h"
#include "database/DataModIE.h"
#include "designer/TitlePopupMenu.h"
#include "explorer/FrmImageExplorer.h"
#include "explorer/MouseStepButtons.h"
#include "imaging/twImageViewer/twImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

// A QPointer goes null by itself when the window is destroyed, so a test of it tells whether a
// viewer exists.
QPointer<TFormFullScreen> FormFullScreen;

namespace {

// Indexed by the number of a TEditType, so the order here must match that enum; the edit menu
// turns the same index back into the type.
const char *const kEditCaptions[] = {"Title 1", "Title 2", "Link"};

// Makes one command whose body runs through RunGuarded. The body is copied into the connection,
// and aOwner is its context, so the connection ends with the owner.
QAction *Command(QWidget *aOwner, const QString &aCaption, const QString &aHint, const std::function<void()> &aBody)
{
  auto *a = new QAction(aCaption, aOwner);
  // Without a hint the caption serves, less its mnemonic mark: "&Right" gives the tooltip "Right".
  a->setToolTip(aHint.isEmpty() ? QString(aCaption).remove(QLatin1Char('&')) : aHint);
  QObject::connect(a, &QAction::triggered, aOwner, [aBody] { RunGuarded(aBody); });
  return a;
}

// A combo box counts only while its text can be typed in; a plain list leaves the viewer's keys in
// force.
bool IsEditControl(const QWidget *w)
{
  return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w)
         || (qobject_cast<const QComboBox *>(w) && static_cast<const QComboBox *>(w)->isEditable());
}

// Alt with these keys reaches the key handler; every other Alt combination is taken.
bool AltKeyPasses(int aKey)
{
  static const int kKeys[] = {Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Enter,       Qt::Key_Escape,
                              Qt::Key_Space,     Qt::Key_PageUp, Qt::Key_PageDown,    Qt::Key_End,
                              Qt::Key_Home,      Qt::Key_Left,   Qt::Key_Up,          Qt::Key_Right,
                              Qt::Key_Down,      Qt::Key_Delete, Qt::Key_BracketLeft, Qt::Key_BracketRight};
  return std::find(std::begin(kKeys), std::end(kKeys), aKey) != std::end(kKeys);
}

// Device pixels of the largest monitor: the window never shows a picture larger.
QSize LargestScreen()
{
  // Width and height grow separately, so the result can be a size that no single monitor has: 2560
  // x 1080 and 1920 x 1200 give 2560 x 1200. A logical 1280 x 720 at ratio 2 counts as 2560 x
  // 1440.
  QSize r;
  for (const QScreen *s : QGuiApplication::screens()) {
    const QSize lSize = s->geometry().size() * s->devicePixelRatio();
    r = r.expandedTo(lSize);
  }
  return r;
}

} // namespace

// The order of creation matters: the toolbar and the menus need the actions, and CreateMenus also
// needs the view and the video widget to hang its menus on.
TFormFullScreen::TFormFullScreen(TFormImageExplorer *aExplorer, TImageCacheLoader aLoader)
    : QWidget(aExplorer, Qt::Window), fExplorer(aExplorer), fCore(std::move(aLoader))
{
  // Closing the window also deletes it, once control is back in an event loop. A modal box runs
  // such a loop, hence the guarded pointers in the commands.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("FormFullScreen"));
  setWindowTitle(QStringLiteral("Kelno Image Viewer"));
  auto *lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  CreateActions();
  CreateToolbar();
  lLayout->addWidget(ToolbarFullScreen);

  Splitter = new QSplitter(Qt::Vertical, this);
  Splitter->setChildrenCollapsible(false);
  auto *lViewArea = new QWidget(Splitter);
  auto *lViewLayout = new QVBoxLayout(lViewArea);
  lViewLayout->setContentsMargins(0, 0, 0, 0);
  lViewLayout->setSpacing(0);
  twImage = new TtwImage(lViewArea);
  twImage->setObjectName(QStringLiteral("twImage"));
  twImage->SetFitReduceOnly(true);
  twImage->Color = 0x000000;
  twImage->HighlightColor = 0x000000;
  twImage->SetScrollBars(true);
  twImage->MovieButton()->SetVisible(true);
  TSelection::SetColor(0x66FF99); // red 153, green 255, blue 102
  twImage->viewport()->setMouseTracking(true);
  // Whatever changes the zoom, be it a key, the wheel or a command, the zoom box follows through
  // this callback.
  twImage->OnZoom = [this](TtwImage *, int) { ShowZoom(); };
  // Pictures come screen-sized; a zoom past the screen takes the file's pixels.
  fCore.SetScreenSize(LargestScreen());
  // The answer to this request comes back through OnLargestSizeArrived, which may be later than
  // the zoom that asked.
  twImage->OnFullSizeNeeded = [this](TtwImage *) { RunGuarded([this] { fCore.LoadLargestSize(); }); };
  fCore.OnLargestSizeArrived = [this](const TBitmap32 &aBitmap, bool aWhole) {
    RunGuarded([&] { LargestSizeArrived(aBitmap, aWhole); });
  };
  fCore.OnPictureArrived = [this](TViewerPicture &aPicture) { RunGuarded([&] { ShowPicture(aPicture); }); };
  twImage->OnMovieClick = [this](TtwImage *) { RunGuarded([this] { StartMovie(); }); };
  twImage->OnDblClick = [this](TtwImage *) { ActionFullScreen->trigger(); };
  twImage->OnResize = [this](TtwImage *) { PlaceControls(); };
  // Shift with the wheel steps through the pictures, down for the next and up for the previous.
  // With other modifiers, or more than Shift, aHandled stays untouched and the wheel is left to
  // the view.
  twImage->OnMouseWheel = [this](TtwImage *, int aDelta, QPoint, bool &aHandled) {
    if (QApplication::keyboardModifiers() != Qt::ShiftModifier)
      return;
    aHandled = true;
    RunGuarded([&] { aDelta < 0 ? NextImage() : PreviousImage(); });
  };
  // Both labels are children of the view and lie over the picture without a layout; the mouse
  // passes through them to the view below.
  for (QLabel **l : {&LabelCaption, &LabelMessage}) {
    *l = new QLabel(twImage);
    (*l)->setAlignment(Qt::AlignCenter);
    (*l)->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    (*l)->setAttribute(Qt::WA_TransparentForMouseEvents);
    (*l)->hide();
  }
  QFont lFont = LabelCaption->font();
  lFont.setPixelSize(16);
  lFont.setBold(true);
  LabelCaption->setFont(lFont);
  lFont.setPixelSize(12);
  lFont.setBold(false);
  LabelMessage->setFont(lFont);
  lViewLayout->addWidget(twImage, 1);
  VideoWindow = new QVideoWidget(lViewArea);
  VideoWindow->setObjectName(QStringLiteral("VideoWindow"));
  VideoWindow->setStyleSheet(QStringLiteral("background: black;"));
  VideoWindow->setMouseTracking(true);
  VideoWindow->hide();
  lViewLayout->addWidget(VideoWindow, 1);
  CreateMovieControls(lViewArea);
  lViewLayout->addWidget(PanelMovieControls);
  // The view is pane 0 and the panel pane 1, an order ShowImageInfo relies on when it sets the
  // sizes. The stretch factors give the height gained on a resize to the view.
  Splitter->addWidget(lViewArea);
  CreateBottomPanel();
  Splitter->addWidget(PanelBottom);
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 0);
  lLayout->addWidget(Splitter, 1);
  CreateMenus();

  // Both timers are single shots, so each hides once and must be started again for the next time:
  // the bars after 1.5 seconds, the cursor after 3.
  TimerHideBars = new QTimer(this);
  TimerHideBars->setInterval(1500);
  TimerHideBars->setSingleShot(true);
  connect(TimerHideBars, &QTimer::timeout, this, [this] { HideBars(); });
  TimerHideCursor = new QTimer(this);
  TimerHideCursor->setInterval(3000);
  TimerHideCursor->setSingleShot(true);
  connect(TimerHideCursor, &QTimer::timeout, this, [this] { HideCursor(); });
  CreateMovieTimers();

  LabelFileName->clear();
  LabelIndex->clear();
  CBSelected->setText(QString());
  // With one monitor the command is hidden, and ViewerKey then swallows F10 without acting.
  ActionNextMonitor->setVisible(QGuiApplication::screens().size() > 1);
  RegisterMouseStepButtons(this,
                           [this](bool aForward) { RunGuarded([&] { aForward ? NextImage() : PreviousImage(); }); });
  // Installed on the application, not on this window, so that it also sees the events of child
  // widgets. It therefore gets events of other windows too, and eventFilter has to sort those out.
  QApplication::instance()->installEventFilter(this);
  ListenToFolderModel();
  resize(900, 650);
  SetStickFormWindow(swFormFullScreen, this);
  InstallStickForm(this);
  FormFullScreen = this;
}

// The folder callback is dropped only while this is still the current viewer, so that a newer one
// keeps its own. FormFullScreen is not yet null here, as a QPointer is cleared by the base
// destructors, and the child widgets still exist for the same reason.
TFormFullScreen::~TFormFullScreen()
{
  if (DataModIE && FormFullScreen == this)
    DataModIE->OnFilesChanged = {};
  QApplication::instance()->removeEventFilter(this);
  if (fCursorHidden)
    twImage->viewport()->unsetCursor();
}

// No QAction here gets a real shortcut. Qt would otherwise handle the key as well as ViewerKey.
void TFormFullScreen::CreateActions()
{
  ActionNext = Command(this, QStringLiteral("&Next Image"), QStringLiteral("View next image"), [this] { NextImage(); });
  ActionPrevious = Command(this, QStringLiteral("&Previous Image"), QStringLiteral("View previous image"),
                           [this] { PreviousImage(); });
  ActionZoomIn = Command(this, QStringLiteral("Zoom &In"), QStringLiteral("Zoom in"),
                         [this] { twImage->ZoomIn(zcWindow, false); });
  ActionZoomOut = Command(this, QStringLiteral("Zoom &Out"), QStringLiteral("Zoom out"),
                          [this] { twImage->ZoomOut(zcWindow, false); });
  ActionZoom100 = Command(this, QStringLiteral("Zoom &Actual Size"), QStringLiteral("Zoom to actual image size"),
                          [this] { twImage->ZoomOnWindowCenter(100); });
  ActionZoomFit = Command(this, QStringLiteral("Zoom Best &Fit"), QStringLiteral("Zoom to best fit"),
                          [this] { twImage->ZoomFit(); });
  ActionClose =
      Command(this, QStringLiteral("&Close"), QStringLiteral("Close full screen image previewer"), [this] { close(); });
  // Angles are in hundredths of a degree, clockwise: 9000 is a quarter turn to the right, and
  // 27000, three quarters, comes out as a quarter to the left.
  ActionRotateRight = Command(this, QStringLiteral("&Right"), {}, [this] { RotateShown(9000, false); });
  ActionRotateLeft = Command(this, QStringLiteral("&Left"), {}, [this] { RotateShown(27000, false); });
  ActionRotate180 = Command(this, QStringLiteral("180 Degrees"), {}, [this] { RotateShown(18000, false); });
  ActionRotateReset = Command(this, QStringLiteral("Reset"), {}, [this] { RotateShown(0, true); });
  ActionDelete = Command(this, QStringLiteral("Delete"), {}, [this] { DeleteShown(); });
  // The new state comes from the panel and not from the action's check mark, which Qt has already
  // flipped by now. ShowImageInfo then sets the mark to match the panel.
  ActionImageInfo = Command(this, QStringLiteral("Image Info"), QStringLiteral("View image info panel"),
                            [this] { ShowImageInfo(!PanelBottom->isVisible()); });
  ActionImageInfo->setCheckable(true);
  ActionFullScreen = Command(this, QStringLiteral("Full Screen"), QStringLiteral("Switch to/from full screen mode"),
                             [this] { SetFullScreen(!fIsFullScreen); });
  ActionFullScreen->setCheckable(true);
  ActionNextMonitor =
      Command(this, QStringLiteral("Next Monitor"), QStringLiteral("Next monitor"), [this] { NextMonitor(); });
  ActionSelected = Command(this, QStringLiteral("Selected"), QStringLiteral("Select image"), [this] {
    if (!fSettingGUI)
      SetSelected(ActionSelected->isChecked());
  });
  ActionSelected->setCheckable(true);
  // Mark and unmark set a fixed state instead of toggling, so repeating the key on a picture
  // changes nothing.
  ActionMark = Command(this, QStringLiteral("Mark Checkbox"), {}, [this] { SetSelected(true); });
  ActionUnmark = Command(this, QStringLiteral("Unmark Checkbox"), {}, [this] { SetSelected(false); });
  ActionPlayPause = Command(this, QStringLiteral("Play"), {}, [this] { PlayPauseMovie(); });
  ActionGotoStart = Command(this, QStringLiteral("Go to Start"), {}, [this] { GotoStartMovie(); });
  ActionCloseWindow = Command(this, QStringLiteral("Close window"), {}, [this] { close(); });
  ActionMaximize = Command(this, QStringLiteral("Maximize window"), {}, [this] { SetFullScreen(!fIsFullScreen); });
  const auto Icon = [](QAction *a, std::initializer_list<const char *> aNames) { a->setIcon(DesktopIcon(aNames)); };
  Icon(ActionPrevious, {"go-previous"});
  Icon(ActionNext, {"go-next"});
  Icon(ActionZoomOut, {"zoom-out"});
  Icon(ActionZoomIn, {"zoom-in"});
  Icon(ActionZoom100, {"zoom-original"});
  Icon(ActionZoomFit, {"zoom-fit-best"});
  Icon(ActionRotateRight, {"object-rotate-right"});
  Icon(ActionRotateLeft, {"object-rotate-left"});
  Icon(ActionImageInfo, {"document-properties", "dialog-information"});
  Icon(ActionNextMonitor, {"video-display"});
  Icon(ActionMaximize, {"view-fullscreen"});
  Icon(ActionCloseWindow, {"window-close"});
  Icon(ActionDelete, {"edit-delete"});
  ActionPlayPause->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  ActionGotoStart->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
  // The keys are the window's own (ViewerKey); the menus show them.
  const struct {
    QAction *Action;
    const char *Key;
  } kKeyTexts[] = {{ActionPrevious, "Alt+Left"},
                   {ActionNext, "Alt+Right"},
                   {ActionZoomIn, "+"},
                   {ActionZoomOut, "-"},
                   {ActionZoom100, "1"},
                   {ActionZoomFit, "*"},
                   {ActionClose, "Esc"},
                   {ActionDelete, "Del"},
                   {ActionRotateLeft, "[ or Ctrl+L"},
                   {ActionRotateRight, "] or Ctrl+R"},
                   {ActionImageInfo, "Ctrl+I"},
                   {ActionFullScreen, "F11"},
                   {ActionNextMonitor, "F10"},
                   {ActionMark, "Ctrl+M"},
                   {ActionUnmark, "Ctrl+N"}};
  for (const auto &k : kKeyTexts) {
    // Buttons without an icon show the caption alone.
    k.Action->setIconText(k.Action->toolTip());
    // A menu shows what follows the tab in its shortcut column: "&Next Image" becomes "&Next
    // Image", tab, "Alt+Right". The icon text is set first, so that it stays free of the key.
    k.Action->setText(k.Action->text() + QLatin1Char('\t') + QLatin1String(k.Key));
  }
}

void TFormFullScreen::CreateToolbar()
{
  ToolbarFullScreen = new QToolBar(this);
  ToolbarFullScreen->setObjectName(QStringLiteral("ToolbarFullScreen"));
  ToolbarFullScreen->addAction(ActionPrevious);
  ToolbarFullScreen->addAction(ActionNext);
  ComboZoom = new QComboBox(ToolbarFullScreen);
  ComboZoom->setObjectName(QStringLiteral("ComboZoom"));
  ComboZoom->setEditable(true);
  ComboZoom->setInsertPolicy(QComboBox::NoInsert);
  ComboZoom->setMinimumContentsLength(6);
  // The box takes the focus by a click only. Tabbing into it would make it the edit control that
  // ViewerKey leaves most keys to.
  ComboZoom->setFocusPolicy(Qt::ClickFocus);
  connect(ComboZoom, &QComboBox::textActivated, this, [this](const QString &t) { RunGuarded([&] { ZoomChosen(t); }); });
  // addWidget returns the action that stands for the widget in the toolbar. Visibility has to be
  // set on that action, as a toolbar does not follow show and hide on the widget itself.
  fMovieHiddenItems << ToolbarFullScreen->addWidget(ComboZoom);
  for (QAction *a : {ActionZoomOut, ActionZoomIn, ActionZoom100, ActionZoomFit})
    fMovieHiddenItems << a;
  ToolbarFullScreen->addActions({ActionZoomOut, ActionZoomIn, ActionZoom100, ActionZoomFit});
  auto *lRotate = new QToolButton(ToolbarFullScreen);
  lRotate->setIcon(ActionRotateRight->icon());
  lRotate->setText(QStringLiteral("Rotate"));
  lRotate->setToolTip(QStringLiteral("Rotate"));
  lRotate->setPopupMode(QToolButton::InstantPopup);
  auto *lRotateMenu = new QMenu(QStringLiteral("&Rotate"), lRotate);
  lRotateMenu->addActions({ActionRotateRight, ActionRotateLeft, ActionRotate180});
  lRotateMenu->addSeparator();
  lRotateMenu->addAction(ActionRotateReset);
  lRotate->setMenu(lRotateMenu);
  fMovieHiddenItems << ToolbarFullScreen->addWidget(lRotate);
  ToolbarFullScreen->addAction(ActionImageInfo);
  fMovieHiddenItems << ActionImageInfo;

  PanelTitleBox = new QFrame(ToolbarFullScreen);
  PanelTitleBox->setObjectName(QStringLiteral("PanelTitleBox"));
  PanelTitleBox->setFrameShape(QFrame::StyledPanel);
  // Taking all the spare width, the title box pushes the monitor, maximize and close buttons to
  // the far end.
  PanelTitleBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto *lTitle = new QHBoxLayout(PanelTitleBox);
  lTitle->setContentsMargins(3, 0, 3, 0);
  lTitle->setSpacing(3);
  CBSelected = new QCheckBox(PanelTitleBox);
  CBSelected->setToolTip(QStringLiteral("Select image"));
  // The clicked signal comes from the user and not from setChecked, so filling the box from a
  // record does not store the mark again.
  connect(CBSelected, &QCheckBox::clicked, this, [this](bool aChecked) {
    if (!fSettingGUI)
      RunGuarded([&] { SetSelected(aChecked); });
  });
  // A long name ends in "…" before the index, never under it.
  LabelFileName = new TTwElidedLabel(PanelTitleBox);
  LabelFileName->setTextFormat(Qt::PlainText);
  LabelFileName->setMinimumWidth(20);
  // Ignored keeps the length of a file name out of the toolbar's width; the label takes what is
  // left, down to 20 pixels.
  LabelFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  LabelIndex = new QLabel(PanelTitleBox);
  lTitle->addWidget(CBSelected);
  lTitle->addWidget(LabelFileName, 1);
  lTitle->addWidget(LabelIndex);
  ToolbarFullScreen->addWidget(PanelTitleBox);
  ToolbarFullScreen->addActions({ActionNextMonitor, ActionMaximize, ActionCloseWindow});
}

void TFormFullScreen::CreateBottomPanel()
{
  PanelBottom = new QWidget(Splitter);
  PanelBottom->setObjectName(QStringLiteral("PanelBottom"));
  PanelBottom->setMinimumHeight(75);
  auto *lLayout = new QVBoxLayout(PanelBottom);
  lLayout->setContentsMargins(2, 2, 2, 2);
  lLayout->setSpacing(2);
  auto *lBar = new QToolBar(PanelBottom);
  ItemEdit = new QToolButton(lBar);
  ItemEdit->setObjectName(QStringLiteral("ItemEdit"));
  ItemEdit->setPopupMode(QToolButton::InstantPopup);
  ItemEdit->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto *lFields = new QMenu(ItemEdit);
  // The index is captured by value, so each entry keeps its own type number.
  for (int i = 0; i < 3; ++i)
    lFields->addAction(QLatin1String(kEditCaptions[i]), this,
                       [this, i] { RunGuarded([&] { SetEditType(TEditType(i)); }); });
  ItemEdit->setMenu(lFields);
  lBar->addWidget(ItemEdit);
  // An empty widget that expands moves the Close button to the right end.
  auto *lGap = new QWidget(lBar);
  lGap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  lBar->addWidget(lGap);
  lBar->addAction(QStringLiteral("Close"), this, [this] { ShowImageInfo(false); });
  lLayout->addWidget(lBar);
  MemoEdit = new QPlainTextEdit(PanelBottom);
  MemoEdit->setObjectName(QStringLiteral("MemoEdit"));
  MemoEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // This signal also fires when the code fills the editor; MemoChanged tells the two apart by
  // fSettingGUI.
  connect(MemoEdit, &QPlainTextEdit::textChanged, this, [this] { RunGuarded([this] { MemoChanged(); }); });
  (new TTitlePopupMenu(this, nullptr, false, false))->AttachTo(MemoEdit);
  lLayout->addWidget(MemoEdit, 1);
  PanelBottom->hide();
}

void TFormFullScreen::CreateMenus()
{
  PopupMenuImage = new QMenu(this);
  PopupMenuImage->addActions({ActionPrevious, ActionNext});
  PopupMenuImage->addSeparator();
  PopupMenuImage->addActions({ActionZoomIn, ActionZoomOut, ActionZoom100, ActionZoomFit});
  PopupMenuImage->addSeparator();
  QMenu *lRotate = PopupMenuImage->addMenu(QStringLiteral("&Rotate"));
  lRotate->addActions({ActionRotateRight, ActionRotateLeft, ActionRotate180});
  lRotate->addSeparator();
  lRotate->addAction(ActionRotateReset);
  PopupMenuImage->addActions({ActionDelete, ActionMark, ActionUnmark});
  PopupMenuImage->addSeparator();
  PopupMenuImage->addAction(ActionImageInfo);
  PopupMenuImage->addSeparator();
  PopupMenuImage->addActions({ActionFullScreen, ActionNextMonitor, ActionClose});
  PopupMenuMovie = new QMenu(this);
  PopupMenuMovie->addActions({ActionPlayPause, ActionGotoStart});
  PopupMenuMovie->addSeparator();
  PopupMenuMovie->addActions({ActionFullScreen, ActionNextMonitor, ActionClose});
  // The view's menu hangs on its viewport, the widget that gets the mouse events. The video has a
  // menu of its own, without zoom, rotation or deletion.
  for (QWidget *w : {static_cast<QWidget *>(twImage->viewport()), static_cast<QWidget *>(VideoWindow)}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu *lMenu = w == VideoWindow ? PopupMenuMovie : PopupMenuImage;
    connect(w, &QWidget::customContextMenuRequested, this, [this, w, lMenu](QPoint p) {
      StopHiding();
      lMenu->popup(w->mapToGlobal(p));
    });
  }
}

// ---- showing pictures

void TFormFullScreen::NamePicture()
{
  // The core must already name the new picture when this runs, as the index, the editor and the
  // loading text are all read from it.
  StopMovie();
  LabelIndex->setText(fCore.IndexText());
  LoadEditor();
  if (!fCore.Waiting())
    return; // ShowPicture names it
  // Over the last picture until this one comes: the names say which is which.
  const QString lLoading = QStringLiteral("Loading: ") + fCore.ImageInfo.FileName;
  LabelFileName->setText(lLoading);
  ShowMessage(lLoading, QString());
}

// Takes the bitmap out of aPicture, so a caller must not count on it afterwards. With an error
// there is no bitmap to load: the view is emptied, so that the last picture does not stand behind
// the message.
void TFormFullScreen::ShowPicture(TViewerPicture &aPicture)
{
  LabelFileName->setText(fCore.ImageInfo.FileName);
  if (!aPicture.Error.isEmpty()) {
    twImage->Clear();
    ShowMessage(QStringLiteral("No preview available"), aPicture.Error);
    return;
  }
  twImage->Load(std::move(aPicture.Bitmap), aPicture.Animation, aPicture.IsMovie, aPicture.FullSize);
  ShowZoom();
  // The loading message goes only after Load has returned; an exception there leaves it in place.
  LabelCaption->hide();
  LabelMessage->hide();
}

// The second line is hidden when empty. The labels are placed after their texts are set, as no
// layout does it for them.
void TFormFullScreen::ShowMessage(const QString &aCaption, const QString &aMessage)
{
  LabelCaption->setText(aCaption);
  LabelCaption->show();
  LabelMessage->setText(aMessage);
  LabelMessage->setVisible(!aMessage.isEmpty());
  PlaceControls();
}

// With the whole picture delivered there is nothing to report. Otherwise the user is told how far
// the zoom reaches.
void TFormFullScreen::LargestSizeArrived(const TBitmap32 &aBitmap, bool aWhole)
{
  twImage->ReplaceWithFullSize(aBitmap);
  if (aWhole)
    return;
  // The view stays at the most its pixels show; said once the zoom is over,
  // from the main loop, as the box waits for its answer.
  const TFullImageInfo &i = fCore.ImageInfo;
  // The percentage is the width held against the width of the file: 8000 of 20000 pixels give 40.
  // The inner qMax keeps an unknown width of 0 from being a divisor, the outer one shows at least
  // 1%. The text is made now, as another picture may be named by the time the box opens.
  const QString lText =
      QStringLiteral("The picture is too large to show at this size (%1 x %2 pixels). It is shown at up to "
                     "%3%, the largest size that fits.")
          .arg(i.Width)
          .arg(i.Height)
          .arg(qMax(1, MulDiv(twImage->Bitmap().Width(), 100, qMax(1, i.Width))));
  // With this window as its context, the call is dropped if the window is destroyed first.
  QTimer::singleShot(0, this,
                     [lText] { RunGuarded([&] { KelnoDialog(lText, mtInformation, MsgDlgButtons({mbOK})); }); });
}

void TFormFullScreen::ShowZoom()
{
  // Setting the text from code does not emit textActivated, so this does not lead back into
  // ZoomChosen.
  ComboZoom->setEditText(QString::number(twImage->Zoom()) + QLatin1Char('%'));
}

// Takes a whole number with or without the percent sign: "150 %" gives 150. Text that is no whole
// number, such as "12.5%" or "fit", gives 100.
void TFormFullScreen::ZoomChosen(const QString &aText)
{
  bool lOk = false;
  int lZoom = QString(aText).remove(QLatin1Char('%')).trimmed().toInt(&lOk);
  twImage->ZoomOnWindowCenter(lOk ? lZoom : 100);
}

// ---- commands

void TFormFullScreen::Navigate(bool (TFormImageExplorer::*aStep)(), bool aBeepAtEnd)
{
  // Saved before the step, while the explorer still stands on the picture the edits belong to. The
  // step itself only says whether it moved; the new picture reaches this window through the
  // explorer's own call.
  fExplorer->ImageInfo->SaveChanges();
  if (!(fExplorer->*aStep)() && aBeepAtEnd)
    QApplication::beep();
}

// Next and previous beep when there is nothing further that way, while first and last stay silent.
void TFormFullScreen::NextImage()
{
  Navigate(&TFormImageExplorer::SelectNextImage, true);
}

void TFormFullScreen::PreviousImage()
{
  Navigate(&TFormImageExplorer::SelectPreviousImage, true);
}

void TFormFullScreen::FirstImage()
{
  Navigate(&TFormImageExplorer::SelectFirstImage, false);
}

void TFormFullScreen::LastImage()
{
  Navigate(&TFormImageExplorer::SelectLastImage, false);
}

// FollowExplorer comes first, so that the turn goes to the picture the explorer has now, or to
// none. With aReset the delta is 0 and the picture is loaded afresh afterwards.
void TFormFullScreen::RotateShown(int32_t aDeltaRotation, bool aReset)
{
  if (!FollowExplorer())
    return;
  // Copied, because the named picture can change, or the window go, during the call below.
  const int32_t lID = fCore.ImageInfo.IDFiles;
  // The explorer may ask or report in a box: this window may close meanwhile.
  const QPointer<TFormFullScreen> lSelf(this);
  // In the test after this call the order counts: lSelf guards the call on this window, and
  // FollowExplorer stands before aReset so that it runs after a plain turn too.
  fExplorer->RotateImage(lID, aDeltaRotation, aReset);
  // The turn shows at once, on the picture at hand.
  if (lSelf && FollowExplorer() && aReset)
    LoadSelectedFullImage(lID);
}

// The file is named by its full path as FollowExplorer left it, not as it was when the window last
// drew. The user may also refuse, in which case following changes nothing.
void TFormFullScreen::DeleteShown()
{
  if (!FollowExplorer())
    return;
  // The explorer asks first: this window may close meanwhile.
  const QPointer<TFormFullScreen> lSelf(this);
  fExplorer->DeleteImageByName(fCore.ImageInfo.FullFileName);
  // Gone: the picture focused after it, or closed when none is left.
  if (lSelf)
    FollowExplorer();
}

// Used by the check box, the menu and Ctrl+M or Ctrl+N alike. The box is not set here but through
// FollowExplorer, from what was stored.
void TFormFullScreen::SetSelected(bool aSelected)
{
  if (!FollowExplorer())
    return;
  // A failure to store it may ask in a box: this window may close meanwhile.
  const QPointer<TFormFullScreen> lSelf(this);
  fExplorer->SetCheckedItem(fCore.ImageInfo.IDFiles, true, aSelected);
  // The box shows the mark stored, which a failure leaves as it was.
  if (lSelf)
    FollowExplorer();
}

// ---- the title editor

void TFormFullScreen::SetEditType(TEditType aEditType)
{
  // Set before loading, as LoadEditor takes its caption from it. Text typed for the former type
  // was handed to the explorer together with that type.
  EditType = aEditType;
  LoadEditor();
}

void TFormFullScreen::LoadEditor()
{
  // Pending text has to be stored before the record is read, or the editor would be filled with
  // the old title.
  fExplorer->ImageInfo->SaveTitleChanges();
  // EditType is public and can hold a number outside the captions; the clamp keeps the index
  // within 0 to 2.
  ItemEdit->setText(QLatin1String(kEditCaptions[std::clamp(int(EditType), 0, 2)]));
  // If the record cannot be loaded, the editor and the check box keep what they show.
  if (DataModIE && DataModIE->LoadMemImageInfo(fCore.ImageInfo.IDFiles, true))
    TakeRecord(DataModIE->MemImageInfo, true);
}

// Sends the whole text at each change, not just the last key. Text set by the code itself is
// skipped, or loading a picture would count as an edit of it.
void TFormFullScreen::MemoChanged()
{
  if (fSettingGUI)
    return;
  // Typed for a picture the explorer has since hidden or left: it goes nowhere.
  const int32_t lTypedFor = fCore.ImageInfo.IDFiles;
  // FollowExplorer may change the picture named, hence the copy above: text typed for picture 41
  // is dropped if the explorer has moved on to 42.
  if (!FollowExplorer() || fCore.ImageInfo.IDFiles != lTypedFor)
    return;
  fExplorer->SelectImage(fCore.ImageInfo.FullFileName);
  fExplorer->ViewerTitleEdited(fCore.ImageInfo.IDFiles, EditType, MemoEdit->toPlainText());
}

void TFormFullScreen::ShowImageInfo(bool aShow)
{
  PanelBottom->setVisible(aShow);
  ActionImageInfo->setChecked(aShow);
  // A panel lower than 100 is opened at 110, with the rest for the view: a total of 600 becomes
  // 490 and 110. A height the user has dragged to 100 or more is kept. The max covers a total
  // below 110, where the view would get a negative size.
  if (aShow && PanelBottom->height() < 100) {
    QList<int> lSizes = Splitter->sizes();
    const int lTotal = lSizes.value(0) + lSizes.value(1);
    Splitter->setSizes({std::max(0, lTotal - 110), 110});
  }
}

// ---- keys

bool TFormFullScreen::ArrowKey(QKeyEvent *aEvent, bool aForward)
{
  // Alt with an arrow steps even when the view could scroll; a plain arrow steps only when the
  // view lacks the focus or has no scroll bars.
  if (aEvent->modifiers() != Qt::AltModifier && twImage->hasFocus() && twImage->ScrollbarsVisible())
    return false; // the view scrolls
  aForward ? NextImage() : PreviousImage();
  return true;
}

// A key the window acted on is consumed: handed on, it could reach a parent
// through propagation and act twice.
bool TFormFullScreen::ViewerKey(QKeyEvent *aEvent)
{
  // The tests run from strong to weak: window keys, the Alt filter, the edit controls, then the
  // viewer's own keys. Moving the edit test down would let Delete in the title editor remove the
  // picture.
  const int lKey = aEvent->key();
  // Masking drops the keypad flag, among others, so that a keypad key compares like its twin on
  // the main block.
  const Qt::KeyboardModifiers m = aEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  // Whatever has the focus.
  const struct {
    int Key;
    Qt::KeyboardModifiers Modifiers;
    QAction *Action;
  } kWindowKeys[] = {
      {Qt::Key_F10, Qt::NoModifier, ActionNextMonitor},    {Qt::Key_F11, Qt::NoModifier, ActionFullScreen},
      {Qt::Key_I, Qt::ControlModifier, ActionImageInfo},   {Qt::Key_L, Qt::ControlModifier, ActionRotateLeft},
      {Qt::Key_R, Qt::ControlModifier, ActionRotateRight}, {Qt::Key_W, Qt::ControlModifier, ActionClose},
      {Qt::Key_M, Qt::ControlModifier, ActionMark},        {Qt::Key_N, Qt::ControlModifier, ActionUnmark}};
  for (const auto &k : kWindowKeys)
    if (k.Key == lKey && k.Modifiers == m) {
      // A hidden command does nothing, but its key is still consumed.
      if (k.Action->isVisible())
        k.Action->trigger();
      return true;
    }
  if (m == Qt::AltModifier && !AltKeyPasses(lKey))
    return true; // Alt alone and the other Alt keys do nothing here
  // While text is being edited, keys go to the control unless Alt alone is held. Alt+Right
  // therefore still steps to the next picture from within the title editor.
  if (IsEditControl(QApplication::focusWidget()) && m != Qt::AltModifier)
    return false;
  const bool lMovieFile = IsMovieImageFile(fCore.ImageInfo.FullFileName);
  // Modifiers are no longer tested from here on, apart from the arrows: Shift+Space acts like
  // Space.
  switch (lKey) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Space:
    // An open movie is paused or resumed, a movie file not yet open is started, and on a still
    // picture the key steps on.
    if (fMovieOpen)
      PlayPauseMovie();
    else if (lMovieFile)
      StartMovie();
    else
      NextImage();
    return true;
  case Qt::Key_Escape:
    // Escape works in stages: it first ends an open movie, and only a later press closes the
    // window. A selection, shown or being drawn, comes before closing, so the key is left to the
    // view.
    if (fMovieOpen) {
      StopMovie();
      return true;
    }
    if (twImage->Selection()->Visible() || twImage->MouseAction() == imaSelect
        || twImage->MouseAction() == imaSelectionResize)
      return false;
    // Deletion on close is deferred to the event loop, so returning through this window's methods
    // is still valid.
    close();
    return true;
  case Qt::Key_Backspace: close(); return true;
  case Qt::Key_PageUp: PreviousImage(); return true;
  case Qt::Key_PageDown: NextImage(); return true;
  case Qt::Key_Home: FirstImage(); return true;
  case Qt::Key_End: LastImage(); return true;
  case Qt::Key_Left:
  case Qt::Key_Up: return ArrowKey(aEvent, false);
  case Qt::Key_Right:
  case Qt::Key_Down: return ArrowKey(aEvent, true);
  case Qt::Key_Delete: ActionDelete->trigger(); return true;
  case Qt::Key_BracketLeft: RotateShown(27000, false); return true;
  case Qt::Key_BracketRight: RotateShown(9000, false); return true;
  default: return false;
  }
}

// The application's filter: every event of the window's widgets passes here
// first, the video's own child windows included.
bool TFormFullScreen::eventFilter(QObject *aWatched, QEvent *aEvent)
{
  // For objects that are not widgets w is null, so each use of it is guarded. The watched object
  // may belong to any window of the application.
  auto *w = qobject_cast<QWidget *>(aWatched);
  const bool lOnVideo = w && (w == VideoWindow || VideoWindow->isAncestorOf(w));
  switch (aEvent->type()) {
  case QEvent::KeyPress:
    // Menus and dialogs are windows of their own and fail this test, so their keys stay with them.
    if (w && w->window() == this && isActiveWindow()) {
      bool lTaken = false;
      RunGuarded([&] { lTaken = ViewerKey(static_cast<QKeyEvent *>(aEvent)); });
      return lTaken;
    }
    break;
  // Accepting this event tells Qt not to run a shortcut for the key. It then arrives as an
  // ordinary KeyPress and reaches ViewerKey.
  case QEvent::ShortcutOverride:
    // The window's keys beat the edit controls' own shortcuts.
    if (w && w->window() == this && static_cast<QKeyEvent *>(aEvent)->modifiers() & Qt::AltModifier) {
      aEvent->accept();
      return true;
    }
    break;
  // A double click on the title area switches full screen, as on a window's title bar. The check
  // box is left out, so fast clicks on it only toggle it.
  case QEvent::MouseButtonDblClick:
    if (aWatched == ToolbarFullScreen || aWatched == PanelTitleBox || aWatched == LabelFileName
        || aWatched == LabelIndex) {
      ActionFullScreen->trigger();
      return true;
    }
    if (lOnVideo) {
      VideoClicked(true);
      return true;
    }
    break;
  // Qt sends a press before a double click, so VideoClicked(false) has already run when
  // VideoClicked(true) comes. Other buttons pass, which keeps the context menu working.
  case QEvent::MouseButtonPress:
    if (lOnVideo && static_cast<QMouseEvent *>(aEvent)->button() == Qt::LeftButton) {
      VideoClicked(false);
      return true;
    }
    break;
  // The move is only observed and goes on to the widget. Moves without a button held arrive
  // because the constructor turned on mouse tracking.
  case QEvent::MouseMove:
    if (aWatched == twImage->viewport() || lOnVideo)
      PointerMoved(static_cast<QMouseEvent *>(aEvent)->globalPosition().toPoint());
    break;
  // Leaving the title editor stores what was typed, even if no step or close follows.
  case QEvent::FocusOut:
    if (aWatched == MemoEdit)
      RunGuarded([this] { fExplorer->ImageInfo->SaveChanges(); });
    break;
  default: break;
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

void TFormFullScreen::changeEvent(QEvent *aEvent)
{
  if (aEvent->type() == QEvent::ActivationChange && isActiveWindow())
    ActivateMouseStepButtons(this);
  // Maximizing from the window frame becomes full screen mode. The switch waits for the event
  // loop, so that the state is not changed again inside its own notification, and the flag keeps
  // full screen from setting it off anew.
  if (aEvent->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized) && !fIsFullScreen)
    QTimer::singleShot(0, this, [this] { SetFullScreen(true); });
  QWidget::changeEvent(aEvent);
}

// Saving and stopping come before the base class handles the event, while the explorer and the
// widgets are still at hand.
void TFormFullScreen::closeEvent(QCloseEvent *aEvent)
{
  if (fCursorHidden) {
    twImage->viewport()->unsetCursor();
    fCursorHidden = false;
  }
  // Read before the window is hidden: isVisible is false for a child of a hidden window, and the
  // setting would be stored as off.
  Settings.FullScreenShowImageInfo = PanelBottom->isVisible();
  RunGuarded([this] { fExplorer->ImageInfo->SaveChanges(); });
  StopMovie();
  twImage->CancelAnimations();
  QWidget::closeEvent(aEvent);
}
