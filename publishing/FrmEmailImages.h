#pragma once
// The Email Images window: the pictures chosen for a message, the size they
// are reduced to, and the hand-over to the mail program or SMTP server.

#include "publishing/EmailCompose.h"
#include "publishing/EmailImages.h"

#include <QMainWindow>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class TFormComposeEmail;
class TAsideStep;
class TFormProgress;
class TThumbnailCache;
class TThumbItem;
class TThumbItems;
class TTwThumbView;

class TFormEmailImages : public QMainWindow {
  Q_OBJECT
public:
  explicit TFormEmailImages(TSQLiteDatabase &aDatabase);
  ~TFormEmailImages() override;

  // Adds the explorer's selected files and shows the first one added.
  void AddSelectedImages();
  void AddFiles(const QStringList &aFullFileNames);
  // Starts a send run: composing (modal), then the pictures prepared and
  // sent aside behind a progress window; false when none started. The run
  // ends with SendRunEnded.
  bool ComposeAndSend();
  void RefreshWindow();

  int32_t ImageCount() const { return fImageCount; }
  TEmailFileList &List() { return fList; }
  TFormComposeEmail *ComposeWindow() const { return fCompose; }
  QStringList Attachments() const { return fAttachments; }

  // Set by the explorer: its thumbnail cache, and its options dialog on the
  // "Email" page.
  TThumbnailCache *ThumbnailCache = nullptr;
  std::function<void()> OnShowOptions;

  TTwThumbView *ThumbView = nullptr;
  QComboBox *ComboImageSize = nullptr;
  QLabel *LabelEstimate = nullptr;
  QLabel *PanelHelp = nullptr;
  QLabel *StatusCount = nullptr;
  QPushButton *ButtonCompose = nullptr;

signals:
  // Whatever the end: sent, cancelled or failed (the box said so).
  void SendRunEnded(bool aSent);

protected:
  void showEvent(QShowEvent *aEvent) override;
  void closeEvent(QCloseEvent *aEvent) override;
  void dragEnterEvent(QDragEnterEvent *aEvent) override;
  void dropEvent(QDropEvent *aEvent) override;
  bool eventFilter(QObject *aObject, QEvent *aEvent) override;

private:
  void CreateControls();
  void CreateMenus();
  void FindFiles(TThumbItems &aItems);
  void LoadingThumbnail(TThumbItem *aItem, bool &aDoLoad);
  void RemoveSelected();
  void SetHelpPanelVisible(bool aVisible);
  void UpdateEstimate();
  void StartPrepareImages();
  void ImagesPrepared(const QStringList &aAttachments, std::exception_ptr aError);
  void SendWithMAPI();
  void StartSendWithSMTP();
  void SentWithSMTP(std::exception_ptr aError);
  void RestoreWaitCursor();
  enum TSendEnd { seSent, seCancelled, seFailed };
  // Removes the temporary folder and, unless the run failed, empties the
  // list: after a failure the user mends the cause and sends the same
  // pictures again. aReport (a box) comes after.
  void EndSendRun(TSendEnd aEnd, const std::function<void()> &aReport = {});

  TEmailFileList fList;
  TFormComposeEmail *fCompose = nullptr;
  QStringList fAttachments;
  std::unique_ptr<THeldFolder> fTempImageFolder;
  // Folders handed to the mail program: it reads them when its user sends
  // the message, maybe after we quit, so they stay; a later start removes
  // them once a day old.
  std::vector<std::unique_ptr<THeldFolder>> fKeptFolders;
  TEmailCompose fMessage;
  int32_t fImageCount = 0;
  QList<QAction *> fHelpPanelActions;
  std::unique_ptr<TFormProgress> fProgress; // while a send run lasts
  bool fWaitCursor = false;
  // Last: stopped and joined before the folder it writes into goes.
  std::unique_ptr<TAsideStep> fStep;
};

extern TFormEmailImages *FormEmailImages;
