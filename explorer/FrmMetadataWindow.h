#pragma once
// What the IPTC and JPEG comment windows share: a tool window of the
// explorer (kept above it while open) that follows its selection, saves its edit before the selection
// moves ("< Previous", "Next >", Alt with Page Up/Left/Up or Page
// Down/Right/Down), keeps its place, snaps while moved and asks before it
// closes over an edit.

#include "core/FormPlace.h"
#include "core/StickForm.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

class QAction;
class QPushButton;
class TFormImageExplorer;

class TMetadataWindow : public QWidget {
public:
  TMetadataWindow(TFormImageExplorer *aExplorer, const char *aObjectName, TStickFormWindow aSlot, TFormPlace aPlace);

  // Saves a pending edit; false only when the user chose Cancel.
  virtual bool SaveChanges(bool aAllowCancel) = 0;
  // Something typed or ticked is not saved yet.
  virtual bool EditPending() const = 0;
  // The window was last given aFiles (the selection it follows).
  bool Shows(const QStringList &aFiles) const { return aFiles == fFilesGiven; }
  // Its edit is of aFiles: taking them again would ask about nothing and
  // lose nothing, so the edit stays as it is.
  bool KeepsEditFor(const QStringList &aFiles) const { return Shows(aFiles) && EditPending(); }
  // Its edit would be left for other pictures.
  bool LeavesEditFor(const QStringList &aFiles) const { return !Shows(aFiles) && EditPending(); }
  // A save is under way: its question or progress window runs the event
  // loop, and what it asks about is not to be asked about again meanwhile.
  bool Saving() const { return fSaving; }
  // Saves, then moves the explorer's selection.
  void StepImage(bool aForward);
  // The window's place into its options (once it was shown).
  void StorePlace();
  // Files another program renamed, by their old names; an empty new name:
  // the file is gone, another took its name. An edit is saved to the file
  // it was made for, under its new name, and never to another.
  virtual void FilesRenamed(const QHash<QString, QString> &aNewNames) = 0;

  QAction *ActionPrevious = nullptr;
  QAction *ActionNext = nullptr;
  QPushButton *ButtonPrevious = nullptr;
  QPushButton *ButtonNext = nullptr;
  QPushButton *ButtonOptions = nullptr;
  QPushButton *ButtonClose = nullptr;

protected:
  // The bottom row's buttons, with the hints both windows give them; with
  // aSizeGrip on a panel whose corner sizes the window.
  QWidget *CreateButtonRow(bool aSizeGrip);
  void showEvent(QShowEvent *aEvent) override;
  void hideEvent(QHideEvent *aEvent) override;
  void closeEvent(QCloseEvent *aEvent) override;

  // The names of aNewNames in aName and aNames; a gone file leaves them.
  // True when aName changed.
  static bool FollowNames(const QHash<QString, QString> &aNewNames, QString &aName, QStringList &aNames);
  // The files the window was given follow too: a picture renamed outside is
  // still the one selected, and its edit is not left.
  void FollowFilesGiven(const QHash<QString, QString> &aNewNames)
  {
    QString lNone;
    FollowNames(aNewNames, lNone, fFilesGiven);
  }

  TFormImageExplorer *fExplorer;
  bool fFormShown = false;
  bool fSaving = false;
  QStringList fFilesGiven;

private:
  TFormPlace fPlace;
};
