#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <functional>

// What a stream is, from its first bytes. Only media of a known kind and HLS playlists are
// told; everything else (markup in any encoding or padding, other playlists, text, archives,
// unknown bytes) is `other`.
enum class StreamKind { media, hls, other };

// The most bytes looked at: a stream still undecided there is `other`.
inline constexpr qsizetype kMaxJudgedBytes = 64 * 1024;

// `peek(n)` gives the stream's first n bytes, fewer at its end. It is asked for a few bytes
// first and for more only as long as the bytes seen leave the kind open.
StreamKind judgeStream(const std::function<QByteArrayView(qsizetype)> &peek);

// Whether a stream's first bytes read as text, in UTF-8 or UTF-16: a playlist or a manifest
// could. Encrypted or compressed bytes do not.
bool startsAsText(QByteArrayView head);
