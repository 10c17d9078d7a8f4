#pragma once
// "--allow FILE": allows a gallery or style file as the designer's question
// does, for a user who has no display (a run over ssh or from cron).

// Whether the arguments ask for it.
bool AsksToAllow(int argc, char **argv);
// Whether they name a file to allow; when not, says so on standard error:
// then nothing is to be done, and nothing is made (not the data folders).
bool AllowNamesAFile(int argc, char **argv);
// Allows each file the arguments name besides "--allow" and prints, for
// each, what it asks for, one item a line with the marks the question shows,
// or why it is not allowed; the exit code: 0 when every file was allowed. The application and the module steps
// run already.
int AllowNamedFiles(int argc, char **argv);
