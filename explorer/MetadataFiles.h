#pragma once
// What the IPTC and JPEG comment windows share about the files they edit:
// which of the selected files can take an edit, the caption of a
// multi-file edit, and a write into many files with a progress window.

#include <QString>
#include <QStringList>
#include <functional>

class TDBProgress;

// The file or its folder cannot be written (an edit replaces the file).
bool MetadataFileReadOnly(const QString &aFileName);
// What a window that shows such a file's data says about it: "Shown
// read-only: File belongs to another account."
QString ReadOnlyShownNote(const QString &aFileName);

struct TEditableFiles {
  QStringList Files;
  bool ReadOnlyDropped = false;
};
// The JPEG files of aNames that can be written, in their order.
TEditableFiles SelectEditableJpegFiles(const QStringList &aNames);

// aPrefix, the count given and " images"; when fewer remained, ", " and the
// count remaining followed by aOne or aMany (" image supports IPTC").
QString MultiFileCaption(const QString &aPrefix, int aGiven, int aRemaining, const QString &aOne, const QString &aMany);

// Position of the i-th of n files (from 1) on a bar that ends at 90.
int FileProgressPosition(int aIndex, int aCount);

// For each file that still exists and is a JPEG: "Updating " and its name
// on the progress window, then aWrite. A cancelled progress window stops
// before the next file by throwing EKelnoException("Image IPTC update aborted by
// user."). Ends at "Finishing", 95.
void WriteFilesWithProgress(TDBProgress &aProgress, const QStringList &aFiles,
                            const std::function<void(const QString &)> &aWrite);

// The comment several pictures share: the first one's, or empty as soon as
// one differs.
QString SharedJpegComment(const QStringList &aFiles);
