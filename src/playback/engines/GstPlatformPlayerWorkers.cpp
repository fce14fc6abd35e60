#include "GstPlatformPlayer.h"
#include "GstPlatformPlayerLink.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThreadPool>

#include <gst/gst.h>

#include <limits>

namespace {

// Stopping a pipeline waits for its streaming threads and its network reads.
QThreadPool &stoppingPool()
{
    static QThreadPool pool;
    return pool;
}

// Queries that wait for a pipeline's elements.
QThreadPool &queries()
{
    static QThreadPool pool;
    return pool;
}

// Starting one waits for its source's threads: the current pipeline's state changes, in order.
QThreadPool &stateChanges()
{
    static QThreadPool pool;
    pool.setMaxThreadCount(1);
    return pool;
}

} // namespace

// The pipeline stops on a worker thread; what it still sends reaches no one.
void GstPlatformPlayer::retirePipeline()
{
    if (!m_playbin)
        return;
    {
        QMutexLocker lock(&m_link->mutex);
        m_link->player = nullptr;
    }
    stoppingPool().start(
        [playbin = std::exchange(m_playbin, nullptr), link = std::exchange(m_link, nullptr)] {
        {
            QMutexLocker lock(&link->stateMutex);
            link->retired = true;
        }
        gst_element_set_state(playbin, GST_STATE_NULL);
        gst_object_unref(playbin);
    });
}

// The change waits on a worker thread for those asked before it; none is made once the pipeline
// is retired.
void GstPlatformPlayer::changeState(int state)
{
    stateChanges().start([link = m_link, playbin = GST_ELEMENT(gst_object_ref(m_playbin)), state] {
        {
            QMutexLocker lock(&link->stateMutex);
            if (!link->retired)
                gst_element_set_state(playbin, GstState(state));
        }
        gst_object_unref(playbin);
    });
}

// The length known at the last answer; the next is asked already.
double GstPlatformPlayer::duration() const
{
    askDuration();
    return m_duration;
}

// The length is asked off the main thread: an HLS reader answers only between its own fetches.
void GstPlatformPlayer::askDuration() const
{
    if (!m_playbin || std::exchange(m_durationAsked, true))
        return;
    queries().start([link = m_link, playbin = GST_ELEMENT(gst_object_ref(m_playbin))] {
        gint64 value = 0;
        const double secs = gst_element_query_duration(playbin, GST_FORMAT_TIME, &value) && value >= 0
            ? static_cast<double>(value) / GST_SECOND
            : std::numeric_limits<double>::quiet_NaN();
        {
            QMutexLocker lock(&link->mutex);
            if (GstPlatformPlayer *player = link->player) {
                QMetaObject::invokeMethod(
                    player,
                    [player, secs, generation = link->generation] {
                    if (generation != player->m_generation)
                        return;
                    player->m_duration = secs;
                    player->m_durationAsked = false;
                    },
                    Qt::QueuedConnection);
            }
        }
        gst_object_unref(playbin);
    });
}
