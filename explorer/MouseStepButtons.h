#pragma once
// The mouse's back and forward buttons, pressed anywhere in the program,
// step the window that registered last or was activated last (the viewer,
// the crop window). One application-wide event filter serves them all.

#include <QObject>
#include <functional>

// Registers aOwner until it is destroyed; aStep(true) for the forward
// button, aStep(false) for the back button. The press is consumed.
void RegisterMouseStepButtons(QObject *aOwner, std::function<void(bool aForward)> aStep);
// aOwner takes the buttons (on activation).
void ActivateMouseStepButtons(QObject *aOwner);
