#pragma once
// "Jpeg Comment": shows and edits the comment (COM segment) of the
// explorer's selected JPEG picture, or one comment for several at once.

#include "explorer/FrmMetadataWindow.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QLabel;
class QMenuBar;
class QPlainTextEdit;

class TFormJpegComment : public TMetadataWindow {
public:
  explicit TFormJpegComment(TFormImageExplorer *aExplorer);
  ~TFormJpegComment() override;

  void EditJpegComment(const QString &aFullFileName);
  // One name: as EditJpegComment.
  void EditMultiFileJpegComment(const QStringList &aImageFileNames);
  bool SaveChanges(bool aAllowCancel) override;
  void FilesRenamed(const QHash<QString, QString> &aNewNames) override;
  bool EditPending() const override;
  // Saves without Cancel, then shows aMessage in the disabled memo.
  void DisableJpegComment(const QString &aMessage);

  QPlainTextEdit *cxMemoComment = nullptr;
  QWidget *PanelMulti = nullptr;
  QCheckBox *CBJpegComment = nullptr;
  // Why the comment shown may not be changed; hidden while it may.
  QLabel *LabelReadOnly = nullptr;
  QMenuBar *MenuBar = nullptr;

private:
  void ShowMessage(const QString &aMessage);
  void SetMemo(const QString &aText);
  void ShowComment(const QString &aComment);
  bool SaveSingleFile(bool aAllowCancel);
  bool SaveMultiFile(bool aAllowCancel);
  void LoadMultiFile(const QStringList &aImageFileNames);

  QString fFullFileName;
  QStringList fImageFileNames;
  bool fMultiFileEdit = false;
  QString fOriginalCaption;
  QString fJPEGComment; // the comment as the memo showed it
  bool fSettingGUI = false;
};

extern QPointer<TFormJpegComment> FormJpegComment;
