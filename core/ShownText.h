#pragma once
// Text from others (a command, a path) as a user reads it whole: a run of
// blanks is shortened to a mark that counts it, and every character that
// shows nothing or moves what follows (tabs, line breaks, escape and the
// other control characters, the invisible format characters among them the
// bidirectional overrides) becomes a mark naming it. Marks are written
// "⟨...⟩"; a window shows them apart from the text.

#include <QString>
#include <vector>

struct TShownPiece {
  QString Text;
  bool Mark = false; // stands for what the text holds, is not in it
};

// aText as pieces: text as it stands and marks, in order.
std::vector<TShownPiece> ShownPieces(const QString &aText);
// The pieces joined.
QString ShownText(const QString &aText);

// A run of at least this many blanks is shown as one mark.
inline constexpr int kShownBlankRun = 3;
