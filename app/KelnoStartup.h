#pragma once
// The program's start-up and shutdown, in their fixed order.

// For -n (no user interface) without a display that answers, the offscreen platform;
// an explicit QT_QPA_PLATFORM is left alone. Call before the application exists.
void ChooseOffscreenPlatform(int argc, char **argv);

// Runs the program; returns its exit code. "--help" and "--version" only
// print, and need no display.
int RunKelno(int &argc, char **argv);

class QIcon;
// The windows' icon: the desktop theme's "kelno", else the shipped one.
QIcon KelnoWindowIcon();
