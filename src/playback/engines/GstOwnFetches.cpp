#include "GstOwnFetches.h"

#include <QMutex>
#include <QMutexLocker>

#include <gst/gst.h>

#include <cstring>

namespace {

constexpr const char *kTooLong = "a playlist or manifest longer than allowed";

qint64 bytesOf(GstPadProbeInfo *info)
{
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_BUFFER_LIST)
        return qint64(gst_buffer_list_calculate_size(GST_PAD_PROBE_INFO_BUFFER_LIST(info)));
    return qint64(gst_buffer_get_size(GST_PAD_PROBE_INFO_BUFFER(info)));
}

// Streaming thread: past the cap, the pad's element fails its stream and the data goes no further.
// A source used again for the next document starts its stream again.
GstPadProbeReturn countDocumentBytes(GstPad *pad, GstPadProbeInfo *info, gpointer read)
{
    qint64 &total = *static_cast<qint64 *>(read);
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        if (GST_EVENT_TYPE(GST_PAD_PROBE_INFO_EVENT(info)) == GST_EVENT_STREAM_START)
            total = 0;
        return GST_PAD_PROBE_OK;
    }
    total += bytesOf(info);
    if (total <= kManifestCap)
        return GST_PAD_PROBE_OK;
    if (GstObject *owner = gst_pad_get_parent(pad)) {
        GST_ELEMENT_ERROR(owner, STREAM, FORMAT, ("%s", kTooLong), (nullptr));
        gst_object_unref(owner);
    }
    gst_mini_object_unref(GST_MINI_OBJECT_CAST(GST_PAD_PROBE_INFO_DATA(info)));
    GST_PAD_PROBE_INFO_FLOW_RETURN(info) = GST_FLOW_ERROR;
    return GST_PAD_PROBE_HANDLED;
}

void countOn(GstPad *pad)
{
    const auto types = GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST
        | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM;
    gst_pad_add_probe(pad, GstPadProbeType(types), countDocumentBytes, new qint64(0),
        [](gpointer read) { delete static_cast<qint64 *>(read); });
}

// At a source's first data: a source in no bin reads for a demuxer's own fetch and is counted
// from there on; a source in a pipeline is left alone.
GstPadProbeReturn placeCount(GstPad *pad, GstPadProbeInfo *, gpointer)
{
    GstObject *source = gst_pad_get_parent(pad);
    GstObject *bin = source ? gst_object_get_parent(source) : nullptr;
    if (source && !bin)
        countOn(pad);
    if (bin)
        gst_object_unref(bin);
    if (source)
        gst_object_unref(source);
    return GST_PAD_PROBE_REMOVE;
}

struct UserAgent {
    QMutex mutex;
    QByteArray value;
};

UserAgent &ownFetchUserAgent()
{
    static UserAgent agent;
    return agent;
}

// Any thread, for every element made from a factory: a source gets the user agent, and its
// data is watched from its first buffer.
void onElementNew(GstTracer *, GstClockTime, GstElement *element)
{
    if (!GST_IS_URI_HANDLER(element) || gst_uri_handler_get_uri_type(GST_URI_HANDLER(element)) != GST_URI_SRC)
        return;
    {
        UserAgent &agent = ownFetchUserAgent();
        QMutexLocker lock(&agent.mutex);
        setUserAgentOn(element, agent.value);
    }
    if (GstPad *output = gst_element_get_static_pad(element, "src")) {
        gst_pad_add_probe(output, GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_BUFFER_LIST),
            placeCount, nullptr, nullptr);
        gst_object_unref(output);
    }
}

GType watcherType()
{
    return g_type_register_static_simple(GST_TYPE_TRACER, "ZelforOwnFetches", sizeof(GstTracerClass), nullptr,
        sizeof(GstTracer), nullptr, GTypeFlags(0));
}

} // namespace

void watchOwnFetches()
{
    [[maybe_unused]] static const bool done = [] {
        // Held for the run by its hook.
        auto *watcher = static_cast<GstTracer *>(g_object_new(watcherType(), nullptr));
        gst_object_ref_sink(watcher);
        gst_tracing_register_hook(watcher, "element-new", G_CALLBACK(onElementNew));
        gst_object_unref(watcher);
        return true;
    }();
}

void setUserAgentOn(GstElement *element, const QByteArray &userAgent)
{
    if (!userAgent.isEmpty() && g_object_class_find_property(G_OBJECT_GET_CLASS(element), "user-agent"))
        g_object_set(element, "user-agent", userAgent.constData(), nullptr);
}

void setOwnFetchUserAgent(const QByteArray &userAgent)
{
    UserAgent &agent = ownFetchUserAgent();
    QMutexLocker lock(&agent.mutex);
    agent.value = userAgent;
}

bool isAdaptiveDemuxer(GstElementFactory *factory)
{
    if (!gst_element_factory_list_is_type(factory, GST_ELEMENT_FACTORY_TYPE_DEMUXER))
        return false;
    const gchar *kind = gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS);
    return kind && std::strstr(kind, "Adaptive");
}

void boundManifestInput(GstElement *element)
{
    GstElementFactory *factory = gst_element_get_factory(element);
    if (!factory || !isAdaptiveDemuxer(factory))
        return;
    if (GstPad *input = gst_element_get_static_pad(element, "sink")) {
        countOn(input);
        gst_object_unref(input);
    }
}
