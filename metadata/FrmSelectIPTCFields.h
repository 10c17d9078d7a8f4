#pragma once
// Chooses and orders a list of IPTC field names.

#include "metadata/FrmSelectFieldsBase.h"

class TFormSelectIPTCFields : public TFormSelectFieldsBase {
  Q_OBJECT
public:
  explicit TFormSelectIPTCFields(QWidget *aParent = nullptr);

  // The caller's list (required): read at showing, rewritten on OK. Names
  // that are no IPTC field are not offered and so not kept.
  QStringList *FieldNames = nullptr;

protected:
  QStringList *CallerList() const override { return FieldNames; }
  void FillLists(const QStringList &aSelected) override;
};
