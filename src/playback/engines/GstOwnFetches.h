#pragma once

#include <QByteArray>

typedef struct _GstElement GstElement;
typedef struct _GstElementFactory GstElementFactory;

// What GStreamer reads as a playlist or a manifest is cut at kManifestCap bytes (after any
// decompression), and its stream fails as one that cannot be played: an endless or huge
// document never fills memory.
inline constexpr qint64 kManifestCap = 4 * 1024 * 1024;

// Once per run: every source made outside a pipeline is bounded and sends the user agent last
// given. Only the adaptive demuxers fetch so (their playlists, keys and manifest updates); their
// media segments come through sources inside the pipeline.
void watchOwnFetches();
// The user agent of the sources made from now on.
void setOwnFetchUserAgent(const QByteArray &userAgent);
// Sets the user agent of an element that has one (an HTTP source).
void setUserAgentOn(GstElement *element, const QByteArray &userAgent);
// A demuxer of playlists or manifests (HLS, DASH, Smooth Streaming) and the streams they name.
bool isAdaptiveDemuxer(GstElementFactory *factory);
// For an element added to a pipeline: an adaptive demuxer's input, its manifest, is bounded.
void boundManifestInput(GstElement *element);
