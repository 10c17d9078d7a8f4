#pragma once
// Chooses and orders a list of EXIF field names.

#include "metadata/FrmSelectFieldsBase.h"

class TExifFieldSource;

class TFormSelectEXIFFields : public TFormSelectFieldsBase {
  Q_OBJECT
public:
  explicit TFormSelectEXIFFields(QWidget *aParent = nullptr);

  // The caller's list (required): read at showing, rewritten on OK.
  QStringList *EXIFFieldNames = nullptr;
  // The picture whose fields may be offered.
  QString EXIFFileFullname;
  TExifFieldSource *FieldSource = nullptr;

protected:
  QStringList *CallerList() const override { return EXIFFieldNames; }
  void FillLists(const QStringList &aSelected) override;
  void LoadChoices() override;
  void StoreChoices() override;

private:
  void SourceChanged();
};
