/*
 * Builds the content layer's typed errors through named factories over one private constructor.
 * That constructor also fixes the what() text once from the kind and status; for example,
 * http(404) gives "HTTP status 404". NetError names its code from Qt's meta-enum for
 * QNetworkReply::NetworkError. isCancellation rethrows a stored exception to test whether it is a
 * cancelled NetError.
 */
#include "AppError.h"

#include <QMetaEnum>

namespace {

std::string describe(AppError::Kind kind, int status)
{
    switch (kind) {
    case AppError::Kind::http:
        // Only http and server put the status number into the text; the other kinds have fixed
        // wording.
        return "HTTP status " + std::to_string(status);
    case AppError::Kind::server:
        return "server error " + std::to_string(status);
    case AppError::Kind::xtreamExpired:
        return "Xtream-Codes account expired";
    case AppError::Kind::xtreamAuth:
        return "Xtream-Codes login refused";
    case AppError::Kind::emptyPlaylist:
        return "empty playlist";
    case AppError::Kind::badData:
        return "unexpected data";
    case AppError::Kind::badUrl:
        return "invalid URL";
    case AppError::Kind::tooLarge:
        return "list too large";
    }
    // This is reached only for a Kind value outside the enumerators, since every listed case
    // returns.
    return "error";
}

} // namespace

AppError::AppError(Kind kind, int status, const QString &message, std::optional<QDateTime> expiry)
    : m_kind(kind)
    , m_status(status)
    , m_message(message)
    , m_expiry(std::move(expiry))
    , m_what(describe(kind, status))
{
}

AppError AppError::http(int status)
{
    return AppError(Kind::http, status);
}
AppError AppError::server(int code, const QString &message)
{
    return AppError(Kind::server, code, message);
}
AppError AppError::xtreamExpired(std::optional<QDateTime> expiry)
{
    return AppError(Kind::xtreamExpired, 0, {}, std::move(expiry));
}
AppError AppError::xtreamAuth()
{
    return AppError(Kind::xtreamAuth);
}
AppError AppError::emptyPlaylist()
{
    return AppError(Kind::emptyPlaylist);
}
AppError AppError::badData()
{
    return AppError(Kind::badData);
}
AppError AppError::badUrl()
{
    return AppError(Kind::badUrl);
}
AppError AppError::tooLarge()
{
    return AppError(Kind::tooLarge);
}

bool AppError::operator==(const AppError &other) const
{
    // m_what is derived from kind and status, so it is left out of the comparison.
    return m_kind == other.m_kind && m_status == other.m_status && m_message == other.m_message
        && m_expiry == other.m_expiry;
}

NetError::NetError(QNetworkReply::NetworkError code, const QString &detail)
    : m_code(code)
    , m_detail(detail)
{
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code);
    // valueToKey gives null for a code the enum does not name, and the number is used instead, as
    // in "network error 999".
    m_what = std::string("network error ") + (name ? name : std::to_string(code).c_str());
}

bool NetError::isTimeoutOrConnectionLost() const
{
    // These two codes are the only ones counted as a time-out or a dropped connection.
    return m_code == QNetworkReply::TimeoutError || m_code == QNetworkReply::RemoteHostClosedError;
}

bool isCancellation(const std::exception_ptr &error)
{
    // A null pointer holds no failure, so it is no cancellation.
    if (!error)
        return false;
    try {
        // The exception is rethrown only to test its type. Anything other than a NetError,
        // AppError included, gives false.
        std::rethrow_exception(error);
    } catch (const NetError &netError) {
        return netError.isCancelled();
    } catch (...) {
        return false;
    }
}
