#pragma once

#include "GstPlatformPlayer.h"

#include <QByteArray>
#include <QMutex>

#include <atomic>

// What an item's streaming threads reach of the player: nothing once the player
// has moved on. Owned by the item's pipeline.
struct GstPlatformPlayer::Link {
    QMutex mutex;
    GstPlatformPlayer *player = nullptr; // guarded by mutex
    const quint64 generation;
    const QByteArray userAgent;
    GstElement *pipeline = nullptr; // the pipeline that owns the link
    std::atomic_bool clockPlaced = false; // set by the item's first picture
    std::atomic<double> subtitleLift = 0; // the part of the picture kept free under subtitles
    std::atomic_int pictureHeight = 0; // of the item's latest picture
    QMutex stateMutex {}; // held while the pipeline changes state
    bool retired = false; // guarded by stateMutex: the pipeline only stops from then on
};
