/*
 * Sends this device's identity to the portal and keeps the answer as the current device record.
 * refreshDevice builds the request from the prefs and the platform, then posts it as compact JSON
 * through postDevice. postDevice throws on a status outside 2xx or on a body that does not decode,
 * so the result holds either the record or the caught exception. A record is stored, cached under
 * the portal address and clears the offline flag. A failure sets offline only when a record from
 * an earlier refresh exists.
 */
#include "AppState.h"

#include "Prefs.h"
#include "model/JsonForms.h"
#include "model/TextBounds.h"
#include "sources/AppError.h"
#include "sources/DeviceIdentity.h"
#include "sources/Http.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kDevicePath = QStringLiteral("/api/app/device");

// A refused answer: the portal's own message when the body is {"error": {"message": "..."}}.
AppError refusal(const HttpResponse &response)
{
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    const QJsonValue error = document.object().value(QStringLiteral("error"));
    const QJsonValue message = error.toObject().value(QStringLiteral("message"));
    // All three checks are needed because value() on a non-object gives an undefined value. For
    // example, {"error": "x"} falls through to a plain HTTP error carrying the status.
    if (document.isObject() && error.isObject() && message.isString())
        return AppError::server(response.status, TextBounds::cut(message.toString(), TextBounds::kMessage));
    return AppError::http(response.status);
}

QCoro::Task<DeviceResponse> postDevice(Http *http, QString address, QByteArray body)
{
    const HttpResponse response
        = co_await http->postJSON(std::move(address), std::move(body), AppState::kDeviceAnswerCap);
    // Any status outside 200–299, such as 304 or 503, is a refusal, so the body is decoded only on
    // success.
    if (response.status < 200 || response.status > 299)
        throw refusal(response);
    std::optional<DeviceResponse> device = deviceResponseFromPortalJson(response.body);
    if (!device)
        throw DecodingError("the portal's answer is not a device record");
    co_return std::move(*device);
}

} // namespace

DeviceRequest AppState::deviceRequest() const
{
    return { m_prefs->deviceMac(), deviceModelName(), osVersionString(), kAppVersion };
}

QCoro::Task<DeviceResult> AppState::refreshDevice()
{
    // Taken before the await, so that a state destroyed during the request is detected at the
    // check below and none of its members are touched.
    const QPointer<AppState> self(this);
    DeviceResult result;
    try {
        const QByteArray body = QJsonDocument(toJson(deviceRequest())).toJson(QJsonDocument::Compact);
        result = co_await postDevice(m_http, m_portalAddress + kDevicePath, body);
    } catch (...) {
        result = std::current_exception();
    }
    if (!self)
        co_return result;
    if (const auto *device = std::get_if<DeviceResponse>(&result))
        acceptDevice(*device);
    else if (m_device)
        setOffline(true);
    co_return result;
}

void AppState::acceptDevice(const DeviceResponse &device)
{
    m_device = device;
    announceActivePlaylist();
    m_prefs->saveDeviceCache(device, deviceCacheKey(m_portalAddress));
    setOffline(false);
}

void AppState::setOffline(bool offline)
{
    // Emits only on a real change, so repeated successes or failures do not signal again.
    if (m_offline == offline)
        return;
    m_offline = offline;
    emit offlineChanged();
}
