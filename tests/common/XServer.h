#pragma once
// A real X server of the test's own (Xvfb on a free display), with a window
// manager when asked (openbox), for what the offscreen platform cannot show:
// captures, and where a window manager puts and moves windows.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

class TXServer {
public:
  // aScreen as Xvfb takes it ("1920x1200x24").
  explicit TXServer(const QString &aScreen, bool aWindowManager = false);
  ~TXServer();
  TXServer(const TXServer &) = delete;
  TXServer &operator=(const TXServer &) = delete;

  // Empty when running; else why not (a missing program), for the test to skip.
  const QString &Missing() const { return fMissing; }
  // ":N"; empty when the server did not start.
  const QString &Display() const { return fDisplay; }
  // The system's environment pointed at this server and the xcb platform.
  QProcessEnvironment Environment() const;
  // Runs a tool of the X server's (xdotool, xwininfo) against it; its
  // standard output, or nothing when it failed or took longer than aTimeout
  // milliseconds.
  std::optional<QString> Tool(const QString &aProgram, const QStringList &aArguments, int aTimeout = 30000) const;

private:
  QProcess fServer;
  QProcess fWindowManager;
  QString fDisplay;
  QString fMissing;
};
