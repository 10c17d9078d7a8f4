#pragma once
// The picture viewer: the explorer's focused picture at full size in a
// zoomable view, in a window or covering a monitor, stepping through the
// folder in the explorer's order, with rotation, deletion, the gallery check
// mark, a title editor and movie playback (FrmFullScreenMovie.cpp). The
// window modes and the hiding bars are in FrmFullScreenModes.cpp; what the
// explorer tells it, and what it changes of the picture named, in
// FrmFullScreenExplorer.cpp; what the viewer knows apart from its widgets
// is TViewerCore.

#include "core/ExplorerServices.h"
#include "explorer/ViewerCore.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMediaPlayer;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class QVideoWidget;
class TFormImageExplorer;
class TtwImage;

class TFormFullScreen : public QWidget {
public:
  // aLoader decodes the pictures (tests count them); the default by default.
  explicit TFormFullScreen(TFormImageExplorer *aExplorer, TImageCacheLoader aLoader = {});
  ~TFormFullScreen() override;

  // ---- what the explorer calls
  void LoadSelectedFullImage(int32_t aFileID);
  // While another window is active: names the picture at once, shows it
  // once the explorer loads it.
  void AnnounceLoadImage(int32_t aFileID);
  void RotateLoadedImage(int32_t aFileID, int32_t aRotation);
  void SetTitle(TEditType aEditType, const QString &aTitle);
  // Takes now whatever the explorer changed of the picture named, which
  // else comes once the explorer's step is done. False when the window
  // names no picture the explorer shows, or has closed: a command then
  // acts on nothing.
  bool FollowExplorer();

  // ---- commands
  void NextImage();
  void PreviousImage();
  void FirstImage();
  void LastImage();
  void RotateShown(int32_t aDeltaRotation, bool aReset);
  void DeleteShown();
  void SetSelected(bool aSelected);
  void SetEditType(TEditType aEditType);
  void ShowImageInfo(bool aShow);
  void SetFullScreen(bool aFullScreen);
  void NextMonitor();
  void ShowMessage(const QString &aCaption, const QString &aMessage);

  // ---- movies (FrmFullScreenMovie.cpp)
  bool MovieOpen() const { return fMovieOpen; }
  void StartMovie();
  void PlayMovie();
  void PauseMovie();
  void PlayPauseMovie();
  void GotoStartMovie();
  void StopMovie();
  void UpdateMovieTime(bool aMoveTrackBar);
  QMediaPlayer *Player()
  {
    CreatePlayer();
    return fPlayer;
  }
  // Where the end of a movie leads: told to tests.
  std::function<void()> OnMovieEnded;

  const TViewerCore &Core() const { return fCore; }
  TViewerCore &Core() { return fCore; }
  bool IsFullScreen() const { return fIsFullScreen; }
  TEditType EditType = etTitle1;

  TtwImage *twImage = nullptr;
  QLabel *LabelCaption = nullptr;
  QLabel *LabelMessage = nullptr;
  QToolBar *ToolbarFullScreen = nullptr;
  QComboBox *ComboZoom = nullptr;
  QFrame *PanelTitleBox = nullptr;
  QCheckBox *CBSelected = nullptr;
  QLabel *LabelFileName = nullptr;
  QLabel *LabelIndex = nullptr;
  QSplitter *Splitter = nullptr;
  QWidget *PanelBottom = nullptr;
  QToolButton *ItemEdit = nullptr;
  QPlainTextEdit *MemoEdit = nullptr;
  QVideoWidget *VideoWindow = nullptr;
  QWidget *PanelMovieControls = nullptr;
  QToolButton *ButtonMoviePlayPause = nullptr;
  QToolButton *ButtonMovieGotoBegin = nullptr;
  QLabel *LabelTime = nullptr;
  QSlider *DSTrackBar = nullptr;
  QLabel *LabelTime2 = nullptr;
  QMenu *PopupMenuImage = nullptr;
  QMenu *PopupMenuMovie = nullptr;
  QTimer *TimerHideBars = nullptr;
  QTimer *TimerHideCursor = nullptr;
  QTimer *TimerMovieClose = nullptr;
  QTimer *TimerMovieSingleClick = nullptr;

  QAction *ActionNext = nullptr, *ActionPrevious = nullptr, *ActionZoomIn = nullptr, *ActionZoomOut = nullptr,
          *ActionZoom100 = nullptr, *ActionZoomFit = nullptr, *ActionClose = nullptr, *ActionRotateRight = nullptr,
          *ActionRotateLeft = nullptr, *ActionRotate180 = nullptr, *ActionRotateReset = nullptr,
          *ActionDelete = nullptr, *ActionImageInfo = nullptr, *ActionFullScreen = nullptr,
          *ActionNextMonitor = nullptr, *ActionSelected = nullptr, *ActionMark = nullptr, *ActionUnmark = nullptr,
          *ActionPlayPause = nullptr, *ActionGotoStart = nullptr, *ActionCloseWindow = nullptr,
          *ActionMaximize = nullptr;

protected:
  bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;
  void closeEvent(QCloseEvent *aEvent) override;
  void resizeEvent(QResizeEvent *aEvent) override;
  void changeEvent(QEvent *aEvent) override;

private:
  // creation (FrmFullScreen.cpp)
  void CreateActions();
  void CreateToolbar();
  void CreateBottomPanel();
  void CreateMovieControls(QWidget *aParent);
  void CreateMenus();
  void FormFirstShow();
  // The labels, the editor and the check box take the picture named, and
  // a movie of the one before stops.
  void NamePicture();
  // The picture the core brought, now or later: into the view, or its failure over it.
  void ShowPicture(TViewerPicture &aPicture);
  // More pixels for a zoom past the screen: the whole picture, or as many
  // as fit, saying so.
  void LargestSizeArrived(const TBitmap32 &aBitmap, bool aWhole);
  bool ViewerKey(QKeyEvent *aEvent);
  bool ArrowKey(QKeyEvent *aEvent, bool aForward);
  void LoadEditor();
  // The check box and the editor take the record of the picture named; the
  // editor keeps what is typed in it unless aAnew or the stored text changed.
  void TakeRecord(const TMemImageInfo &aRecord, bool aAnew);
  void MemoChanged();
  void ZoomChosen(const QString &aText);
  void ShowZoom();
  void Navigate(bool (TFormImageExplorer::*aStep)(), bool aBeepAtEnd);
  // following the explorer (FrmFullScreenExplorer.cpp)
  void ListenToFolderModel();
  void FilesChanged(int32_t aID);
  void FollowNamedPicture();
  // modes and placing (FrmFullScreenModes.cpp)
  void PlaceControls();
  void StorePlace();
  void PointerMoved(QPoint aGlobalPos);
  void HideBars();
  void HideCursor();
  void StopHiding();
  bool PointerOverPicture() const;
  // movies (FrmFullScreenMovie.cpp)
  void CreateMovieTimers();
  // The player is made for the first movie: it connects to the sound system.
  void CreatePlayer();
  void SetPlaybackControls(bool aShow, bool aEnable);
  void MovieFinished();
  void MovieFailed(const QString &aError);
  void VideoClicked(bool aDoubleClick);

  TFormImageExplorer *fExplorer;
  TViewerCore fCore;
  bool fFirstShow = true;
  bool fIsFullScreen = false;
  bool fSettingGUI = false;
  bool fFollowDue = false; // the folder model changed the picture named, or the order
  QString fEditorStored;   // the stored text the editor last took
  bool fSkipPlaceOnce = false;
  QRect fNormalPlace;
  QPoint fMousePos{-1, -1};
  bool fCursorHidden = false;
  // movies
  QMediaPlayer *fPlayer = nullptr;
  bool fMovieOpen = false;
  bool fShowMovieBar = false;
  bool fDoubleClicked = false;
  bool fMovieShowNegativeTime = false;
  QList<QAction *> fMovieHiddenItems;
};

// The viewer while it exists.
extern QPointer<TFormFullScreen> FormFullScreen;
