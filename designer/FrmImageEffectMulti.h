#pragma once
// The option frame of a nested effect chain: its effects in a list (drag to
// reorder), "Add" and "Remove", and beside the list the frame of the
// selected effect. The members' frames stay alive, hidden, until this frame
// is freed.

#include "designer/OptionEffectFrame.h"
#include "imaging/ImagingTypes.h"

#include <QPointer>
#include <functional>

class QListWidget;
class QPushButton;
class QVBoxLayout;
class TImageEffect_Multi;

class TFormImageEffectMulti : public TImageEffectFrame {
  Q_OBJECT
public:
  TFormImageEffectMulti(QWidget *aOwner, TImageEffect_Multi &aChain);

  void Add();
  void Remove();
  // Moves entry aFrom and its effect to aTo and selects it.
  void MoveEntry(int aFrom, int aTo);
  void ShowSelectedFrame();
  QWidget *CurrentOptionsForm() const { return fCurrentOptionsForm; }
  // The kind of a new effect; false on Cancel. The picker by default.
  std::function<bool(TImageEffectType &aType)> AskBorderType;

  TImageEffect_Multi &BorderMulti;
  QListWidget *ListBorders = nullptr;
  QPushButton *ButtonAdd = nullptr;
  QPushButton *ButtonRemove = nullptr;

protected:
  void FillControls() override;

private:
  void FillList(int aSelect);

  QWidget *fFramePanel = nullptr;
  QVBoxLayout *fFrameLayout = nullptr;
  QPointer<QWidget> fCurrentOptionsForm;
  TImageEffect *fCurrentBorder = nullptr;
  int fDropSourceIndex = -1;
  int fDropTargetIndex = -1;
};
