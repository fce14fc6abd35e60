#pragma once

#include <QByteArray>
#include <QString>

// Media documents that send a player elsewhere: playlists, manifests, listings and a QuickTime
// reference movie, each naming the given address (any scheme) where a source would be opened.
namespace HostileMedia {

// An HLS media playlist of one segment.
QByteArray hlsSegments(const QString &segment);
// An HLS media playlist whose segment is encrypted with the key at `key`.
QByteArray hlsKeyed(const QString &key, const QString &segment);
// An HLS media playlist whose segment starts after the initialisation segment at `init`.
QByteArray hlsMapped(const QString &init, const QString &segment);
// An HLS master playlist of one variant.
QByteArray hlsMaster(const QString &variant);
// An HLS master playlist whose variant takes its audio from the rendition playlist at `rendition`.
QByteArray hlsMasterWithRendition(const QString &rendition, const QString &variant);
// The start of a live HLS media playlist, and one entry of it: an endless or huge playlist is
// the start and the entry again and again.
QByteArray hlsLiveHead();
QByteArray hlsEntry(const QString &segment);
// The start of a DASH manifest and of a Smooth Streaming manifest, before their periods or
// streams; `xmlPadding()` goes on for as long as it is repeated.
QByteArray dashHead();
QByteArray smoothHead();
QByteArray xmlPadding();
// A DASH manifest of one representation whose segment is `segment` under the base address `base`.
QByteArray dashManifest(const QString &base, const QString &segment);
// A Smooth Streaming manifest of one video stream whose fragments are under `base`.
QByteArray smoothManifest(const QString &base);
// A QuickTime movie holding only a reference (moov/rmra/rmda/rdrf) to the movie at `target`.
QByteArray referenceMovie(const QString &target);
// Playlists of one entry, in the M3U, PLS, XSPF and ASX forms.
QByteArray m3uList(const QString &entry);
QByteArray plsList(const QString &entry);
QByteArray xspfList(const QString &entry);
QByteArray asxList(const QString &entry);

} // namespace HostileMedia
