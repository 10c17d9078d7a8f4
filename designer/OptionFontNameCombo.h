#pragma once
// A drop-down list of the scalable fonts with the four fonts chosen last in
// this run of the program on top.

#include <QComboBox>
#include <QStringList>

class TFontNameComboBox : public QComboBox {
  Q_OBJECT
public:
  static constexpr int kRecentCount = 4;

  explicit TFontNameComboBox(QWidget *aParent = nullptr);

  // Selects aName; a font not installed selects none.
  void SetFontName(const QString &aName);
  QString FontName() const;
  // The fonts chosen last, the most recent first.
  static QStringList RecentFonts();
  static void UseRecentFont(const QString &aName);

signals:
  // The user chose a font.
  void FontNameChosen(const QString &aName);

protected:
  void showPopup() override;

private:
  void Fill();
};
