#pragma once
// A line box holds one line. A line break typed, pasted or dropped into it
// becomes the blank the box already shows in its place, so what is kept and
// saved is what the user sees. A box whose line breaks mean something (a
// run command, where a backslash joins two lines as a shell joins them)
// keeps them.

class QLineEdit;

// Every line box of the program, as it is first shown. Once, at start-up.
void InstallSingleLineEdits();
// aEdit keeps the line breaks put into it.
void KeepLineBreaks(QLineEdit *aEdit);