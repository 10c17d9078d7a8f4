#pragma once
// The application object: the last net that keeps an exception from
// crossing the event loop.

#include <QApplication>

class TKelnoApplication : public QApplication {
public:
  TKelnoApplication(int &argc, char **argv) : QApplication(argc, argv) {}
  bool notify(QObject *aReceiver, QEvent *aEvent) override;
};
