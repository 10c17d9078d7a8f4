#pragma once
// The effect-chain editor: a window in which the user builds one of the
// gallery's effect chains (list order is drawing order), edits the focused
// effect in its option frame and sees the chain drawn live on a picture of
// the gallery. It edits the settings' chain itself, never a copy: every
// change is at once the gallery's setting. Four windows bind it to the four
// chains (FrmThumbnailBorder.h, FrmEffectsMovieThumbnails.h,
// FrmEffectsSubcategoryThumbnails.h, FrmImageBorder.h).

#include "core/GallerySettings.h"
#include "core/Globals.h"
#include "designer/EffectChainEdits.h"
#include "designer/EffectExample.h"
#include "designer/OptionWindow.h"
#include "generator/pictures/ThumbNail.h"
#include "imaging/Bitmap32.h"
#include "imaging/twImageborders/imageborders.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TImageEffect_Multi;
class TKelnoImageInfo;

// What binds the editor to one chain.
struct TBorderWindowKind {
  const char *FormName; // component name; also names its place in the options
  const char *Caption;
  TEffectChainHolder TKelnoSettings::*Chain;
  const char *ResetSection; // the chain's section in the gallery file
};

class TFormBorder : public TOptionWindow {
  Q_OBJECT
public:
  ~TFormBorder() override;

  // The chain being edited: the settings' chain of this window.
  TImageEffect_Multi *GetCurrentBorder() const;
  // Loads a chain from a file section into the edited chain and refreshes
  // the window; a missing file changes nothing.
  void LoadBorder(const QString &aIniFileName, const QString &aSectionName);
  // The change event of the chain and every effect in it.
  void BorderChanged(TImageEffect *Sender);

  // ---- the list
  void AddNewEffect(TImageEffectType aBorderType);
  void DeleteSelectedEffect();
  void DuplicateCurrentEffect();
  // Drops the focused row aDragged relative to row aTarget.
  void DropEffect(int aDragged, int aTarget, TEffectDropMode aMode);
  // -1 without a focused row.
  int FocusedIndex() const;
  void FocusEffect(int aIndex);
  void ShowOptionsFrame();
  QWidget *CurrentOptionsForm() const { return fCurrentOptionsForm; }

  // ---- the example
  void UpdateExampleWithDelay(uint32_t aDelay);
  // Redraws at once.
  void SetExample();
  // The timer's tick: redraws when the due time has passed.
  void TimerTick();
  void SetLiveTags(bool aLiveTags);
  void SelectPreviousExample();
  void SelectNextExample();
  // The picture shown, as drawn.
  const QImage &ExampleImage() const { return fExampleImage; }
  // Milliseconds of a monotonic clock; tests may set their own.
  std::function<uint32_t()> Clock;
  // Redraws and picture loads so far.
  int ExampleDraws = 0;
  int ExampleLoads = 0;

  // ---- presets
  void FillPresetList();
  void ChoosePreset(const QString &aName);
  void SavePreset();
  void DeletePreset();
  // Back to the chain of the saved gallery file; nothing while it has none.
  void ResetImageEffects();
  // The name "Save effects as preset..." asks for; false on Cancel.
  std::function<bool(QString &aName)> AskPresetName;

  // ---- controls
  QSplitter *Splitter = nullptr;
  QTreeWidget *EffectList = nullptr;
  QToolButton *ButtonAdd = nullptr;
  QToolButton *ButtonDelete = nullptr;
  QMenu *MenuList = nullptr;
  QLabel *LabelOptionsCaption = nullptr;
  QScrollArea *PanelOptions = nullptr;
  QWidget *ImageExample = nullptr;
  QToolButton *ButtonLiveTags = nullptr;
  QToolButton *ButtonPrevious = nullptr;
  QToolButton *ButtonNext = nullptr;
  QComboBox *CBPresets = nullptr;
  QToolButton *ButtonSavePreset = nullptr;
  QToolButton *ButtonDeletePreset = nullptr;
  QPushButton *ButtonReset = nullptr;
  QLabel *LabelDebug = nullptr;

protected:
  TFormBorder(QWidget *aOpener, const TBorderWindowKind &aKind);

  // The largest example; 10000 x 10000 unless a window limits it.
  virtual void GetSampleImageMaxSize(int &aMaxWidth, int &aMaxHeight) const;
  // Whether the gallery keeps the aspect, crops to fit and only reduces;
  // kept and only reduced unless a window says otherwise.
  virtual void GetSampleImageRules(bool &aARLocked, bool &aCropToFit, bool &aReduceOnly) const;
  virtual void GetSampleImageResampler(TG32ResamplingFilter &aResampler) const;
  virtual TColor32 GetExampleImageBGColor() const = 0;

  void FillControls() override;
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;
  bool eventFilter(QObject *aObject, QEvent *aEvent) override;

private:
  // construction (FrmBorder.cpp)
  QWidget *CreateEffectsPanel();
  QWidget *CreateOptionsPanel();
  QWidget *CreateExamplePanel();
  QWidget *CreateBottomBar();
  void FillAddMenu(QMenu *aMenu);
  // list (FrmBorder.cpp)
  void RebuildList(int aFocus);
  void ShowItem(QTreeWidgetItem *aItem, int aIndex);
  void ListItemChanged(QTreeWidgetItem *aItem, int aColumn);
  void FreeOptionsFrame();
  bool ChainContains(const TImageEffect *aEffect) const;
  // example (FrmBorderExample.cpp)
  void DrawExampleNow();
  QSize ExampleViewSize() const;
  QString ChooseExampleImage(int &aRotation);
  TKelnoImageInfo *ExampleRecord() const;
  void RestoreBorderPlace();
  // Shrinks and moves the window so that it fits the screen with its frame.
  void FitOnScreenWithFrame();
  void StoreBorderPlace();

  const TBorderWindowKind &fKind;
  std::unique_ptr<TKelnoImageInfo> fImageInfo;
  TImageEffect *fCurrentImageEffect = nullptr;
  QPointer<QWidget> fCurrentOptionsForm;
  TBitmap32 fExamBitmap32;
  QImage fExampleImage;
  int fExampleImagesIndex = 0;
  TExampleSource fExampleSource;
  TExampleSchedule fSchedule;
  QTimer fTimer;
  QElapsedTimer fElapsed;
  bool fFormShown = false;
  bool fFillingList = false;
  bool fLiveTags = false;
  TRunFolders fExampleFolders; // the gallery's folder names, for the example's tags
};
