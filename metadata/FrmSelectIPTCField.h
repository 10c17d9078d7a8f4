#pragma once
// Picks one IPTC field name.

#include "metadata/FrmSelectFieldBase.h"

class TFormSelectIPTCField : public TFormSelectFieldBase {
  Q_OBJECT
public:
  explicit TFormSelectIPTCField(QWidget *aParent = nullptr);

  // Out after OK: the chosen name; unchanged when none is highlighted.
  QString IPTCFieldName;

  // Every IPTC name alphabetically, the first one highlighted.
  void FillList();

protected:
  void showEvent(QShowEvent *aEvent) override;
  void TakeHighlighted() override;
};

// Asks for an IPTC field name; true after OK, when aIPTCFieldName holds it.
bool SelectIPTCField(QString &aIPTCFieldName);
