#pragma once
// Picks one EXIF field name: a general one or one a chosen picture holds.

#include "metadata/FrmSelectFieldBase.h"

class TExifFieldSource;

class TFormSelectExifField : public TFormSelectFieldBase {
  Q_OBJECT
public:
  explicit TFormSelectExifField(QWidget *aParent = nullptr);

  // In: the name to highlight; out after OK: the chosen one (empty for none).
  QString ExifFieldName;
  TExifFieldSource *FieldSource = nullptr;

  // The names of the chosen source; ExifFieldName (any case) highlighted,
  // else the first entry.
  void FillList();

protected:
  void showEvent(QShowEvent *aEvent) override;
  void TakeHighlighted() override;
};

// Asks for an EXIF field name; true after OK, when aExifFieldName holds it.
bool SelectExifField(QString &aExifFieldName);
