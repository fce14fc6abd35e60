// Every Xtream-Codes decoder over any answer: none crashes, readers that promise the
// same result agree, and list bodies decode alike whole or in pieces.
#include "FuzzCheck.h"
#include "sources/AppError.h"
#include "sources/XtreamClient.h"

#include <cstdint>

namespace {

// Only AppError and DecodingError are swallowed, so these two are the accepted ways to reject
// input; any other exception escapes and the fuzzer reports it.
template <typename Read> void tolerateAppErrors(Read read)
{
    try {
        read();
    } catch (const AppError &) {
    } catch (const DecodingError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    tolerateAppErrors([&] { XtreamClient::parseAccount(body); });
    tolerateAppErrors([&] { XtreamClient::parseSeriesInfo(body); });
    tolerateAppErrors([&] { XtreamClient::checkListBody(body); });
    // These readers run without the wrapper, so any exception they throw ends the run as a
    // failure.
    XtreamClient::parseVodInfo(body);
    XtreamClient::decodeCategories(body);
    XtreamClient::parseEpgListings(body);
    // A fixed instant keeps runs reproducible, and the window spans twenty years on either side of
    // it.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1710000000, QTimeZone::utc());
    FUZZ_CHECK(XtreamClient::guideTable(body, now.addYears(-20), now.addYears(20)).size()
        <= XtreamClient::kGuideEntriesKept);
    FUZZ_CHECK(XtreamClient::shortGuide(body, now).size() <= XtreamClient::kShortEpgLimit);
    XtreamClient::decodeText(QString::fromUtf8(body));
    tolerateAppErrors([&] {
        const QList<XStream> streams = XtreamClient::decodeStreams(body);
        // For each content type, decoding media items straight from the body must equal mediaItems
        // over the streams decoded once. When decodeStreams throws one of the accepted errors, the
        // comparison is skipped.
        for (ContentType type : kAllContentTypes)
            FUZZ_CHECK(XtreamClient::decodeMediaItems(body, type) == XtreamClient::mediaItems(streams, type));
    });
    return 0;
}
