// libVLC modules of this program that let libVLC read a stream by what it is. Media of a known
// kind reaches libVLC's demultiplexers, an HLS playlist its adaptive module alone and up to a
// bound, anything else none: other playlists, manifests (the adaptive module crashes the process
// on some), and whatever a demultiplexer that opens further sources itself could take. Every
// source libVLC opens, the adaptive module's playlists included, is read up to that bound
// unless it is media.

#define MODULE_NAME zelfor_stream_guard
#define MODULE_STRING "zelfor_stream_guard"

#include <vlc_common.h>
#include <vlc_demux.h>
#include <vlc_plugin.h>
#include <vlc_stream.h>
#include <vlc_variables.h>

#include "StreamSignature.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

namespace {

// Above any score a module of libVLC has.
constexpr int kFirstOfAll = 1000000;
// Just below libVLC's adaptive module: a playlist reaches this one only when that module declined it.
constexpr int kBelowAdaptive = 11;
// The most bytes of a playlist read; the player never plays a playlist's entries.
constexpr uint64_t kPlaylistBytes = 4 * 1024 * 1024;
// The most bytes of a source that is neither media nor text: an encrypted segment.
constexpr uint64_t kOpaqueBytes = 64 * 1024 * 1024;

QByteArrayView peek(stream_t *stream, qsizetype size)
{
    const uint8_t *bytes = nullptr;
    const ssize_t got = vlc_stream_Peek(stream, &bytes, size_t(size));
    return QByteArrayView(bytes, std::max<ssize_t>(got, 0));
}

StreamKind judge(stream_t *stream)
{
    return judgeStream([stream](qsizetype size) { return peek(stream, size); });
}

// A timeout ends libVLC's search at this module: no other module gets the stream.
int refuse(vlc_object_t *object, const char *why)
{
    vlc_Log(object, VLC_MSG_ERR, MODULE_STRING, __FILE__, __LINE__, __func__, "%s", why);
    return VLC_ETIMEOUT;
}

// The stream as the demultiplexers see it: media whole, a playlist up to the bound, and no
// content type, so that no module takes the bytes for a manifest by what the server calls them.
struct Guarded {
    uint64_t limit;
    uint64_t position = 0;
};

ssize_t readGuarded(stream_t *stream, void *buffer, size_t length)
{
    auto *guarded = static_cast<Guarded *>(stream->p_sys);
    if (guarded->position >= guarded->limit)
        return 0;
    const ssize_t got = vlc_stream_Read(
        stream->p_source, buffer, size_t(std::min<uint64_t>(length, guarded->limit - guarded->position)));
    if (got > 0)
        guarded->position += uint64_t(got);
    return got;
}

int seekGuarded(stream_t *stream, uint64_t offset)
{
    auto *guarded = static_cast<Guarded *>(stream->p_sys);
    if (offset > guarded->limit || vlc_stream_Seek(stream->p_source, offset) != VLC_SUCCESS)
        return VLC_EGENERIC;
    guarded->position = offset;
    return VLC_SUCCESS;
}

int controlGuarded(stream_t *stream, int query, va_list args)
{
    switch (query) {
    case STREAM_GET_CONTENT_TYPE:
        return VLC_EGENERIC;
    case STREAM_GET_SIZE: {
        auto *size = va_arg(args, uint64_t *);
        if (vlc_stream_GetSize(stream->p_source, size) != VLC_SUCCESS)
            return VLC_EGENERIC;
        *size = std::min(*size, static_cast<Guarded *>(stream->p_sys)->limit);
        return VLC_SUCCESS;
    }
    default:
        return vlc_stream_vaControl(stream->p_source, query, args);
    }
}

int guard(stream_t *stream, uint64_t limit)
{
    auto *guarded = new (std::nothrow) Guarded { limit };
    if (!guarded)
        return VLC_ENOMEM;
    stream->p_sys = guarded;
    stream->pf_read = readGuarded;
    stream->pf_seek = seekGuarded;
    stream->pf_control = controlGuarded;
    return VLC_SUCCESS;
}

// Marks a source this module has judged.
constexpr char kJudged[] = "zelfor-judged";

bool judgedBelow(stream_t *stream)
{
    for (stream_t *source = stream->p_source; source; source = source->p_source)
        if (var_Type(source, kJudged) != 0)
            return true;
    return false;
}

// First asked for every source libVLC opens, the adaptive module's playlists included, in place
// of its cache: media goes on to the cache; anything else is read up to a bound, the smaller one
// for text, which a playlist is. Asked again above the cache, it leaves no other stream filter to
// run: libVLC's playlist readers, decompressors and the like never see a provider's bytes.
int openFilter(vlc_object_t *object)
{
    auto *stream = reinterpret_cast<stream_t *>(object);
    if (stream->p_source->pf_read == readGuarded)
        return VLC_ETIMEOUT;
    if (judgedBelow(stream))
        return guard(stream, std::numeric_limits<uint64_t>::max());
    const StreamKind kind = judge(stream->p_source);
    var_Create(stream->p_source, kJudged, VLC_VAR_BOOL);
    if (kind == StreamKind::media)
        return VLC_EGENERIC;
    const bool opaque = kind == StreamKind::other && !startsAsText(peek(stream->p_source, 64));
    return guard(stream, opaque ? kOpaqueBytes : kPlaylistBytes);
}

void closeFilter(vlc_object_t *object)
{
    delete static_cast<Guarded *>(reinterpret_cast<stream_t *>(object)->p_sys);
}

// Probed before every demultiplexer.
int openDemuxGuard(vlc_object_t *object)
{
    stream_t *stream = reinterpret_cast<demux_t *>(object)->s;
    if (stream && judge(stream) == StreamKind::other)
        return refuse(object, "refused a stream that is neither media nor an HLS playlist");
    return VLC_EGENERIC;
}

// Every demultiplexer after the adaptive module would read a playlist its own way, some
// opening its entries themselves.
int openPlaylistStop(vlc_object_t *object)
{
    stream_t *stream = reinterpret_cast<demux_t *>(object)->s;
    if (stream && judge(stream) == StreamKind::hls)
        return refuse(object, "refused an HLS playlist the adaptive module declined");
    return VLC_EGENERIC;
}

}

// clang-format off
vlc_module_begin()
    set_shortname("Stream guard")
    set_description("Lets libVLC read media and HLS playlists only")
    set_capability("demux", kFirstOfAll)
    set_callbacks(openDemuxGuard, nullptr)
    add_submodule()
    set_capability("demux", kBelowAdaptive)
    set_callbacks(openPlaylistStop, nullptr)
    add_submodule()
    set_capability("stream_filter", kFirstOfAll)
    add_shortcut("cache_read", "cache_block")
    set_callbacks(openFilter, closeFilter)
vlc_module_end()
    // clang-format on
