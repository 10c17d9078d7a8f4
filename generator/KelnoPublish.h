#pragma once
// What publishing needs of a gallery: the complete list of files the
// generator writes for the current settings (without running it), the
// folder to browse from and the sound after a run. Every path comes from the
// generator's own getters, so the list and the gallery never disagree.

#include <QString>
#include <QStringList>
#include <functional>

// Called for each navigation or decoration file looked at, with the path;
// may raise to cancel.
using TKelnoPublishStep = std::function<void(const QString &aPath)>;

// Fills aFiles with full paths of the gallery's files and sets
// aLocalRootFolder to the target folder. Pages, pictures and style files are
// listed whether they exist yet or not; navigation pictures, banners,
// backgrounds and script files only when they were copied. Nothing outside
// the target folder is listed. aUnread, when given, gets a line for each
// name the source folder lists as a picture that cannot be read, with the
// reason: the gallery's files of such a picture are not listed.
void GetKelnoGalleryFiles(QString &aLocalRootFolder, QStringList &aFiles, const TKelnoPublishStep &aStep = {},
                          QStringList *aUnread = nullptr);

// The target folder when it exists, else empty.
QString GetBrowseInitRootFolder();

// After a publish run that was not cancelled.
void KelnoAfterPublish();
