#pragma once
// Whether a file saved through a temporary name waits for the disk before it
// is renamed into place (platform/SaveFileCommit.h).

enum TSaveSync {
  ssSync,  // the bytes are on the disk before the rename
  ssNoSync // renamed at once; the system writes the bytes back in its own time
};
