/*
 * Turns a portal's JSON reply into a Playlist or a DeviceResponse. The text is parsed once by
 * simdjson, and each string field is read by lenientString under its TextBounds; a field that is
 * absent or rejected falls back to a default or stays empty. The nested app and support records
 * are instead turned back into JSON text and handed to their strict Qt-JSON readers, so the device
 * is kept even when one of them fails. The parser lives on the public function's stack, so every
 * object read from it is used before that function returns.
 */
#include "JsonForms.h"

#include "Lenient.h"

#include <QJsonDocument>

namespace {

Playlist playlistFromPortal(simdjson::dom::object object)
{
    Playlist playlist;
    const OptText id = lenientString(object, "id", TextBounds::kValue);
    // A missing id, or one that parseDecimalInteger rejects, becomes 0.
    playlist.id = id ? parseDecimalInteger(*id).value_or(0) : 0;
    playlist.name = lenientString(object, "name", TextBounds::kName).value_or(QString());
    // A playlist with no readable type is taken as m3u.
    playlist.type = lenientString(object, "type", TextBounds::kValue).value_or(QStringLiteral("m3u"));
    // Addresses and credentials stay optional and are read under kAddress, whose bound drops an
    // overlong text rather than cutting it.
    playlist.url = lenientString(object, "url", TextBounds::kAddress);
    playlist.host = lenientString(object, "host", TextBounds::kAddress);
    playlist.username = lenientString(object, "username", TextBounds::kAddress);
    playlist.password = lenientString(object, "password", TextBounds::kAddress);
    playlist.epg_url = lenientString(object, "epg_url", TextBounds::kAddress);
    return playlist;
}

// A list that is not an array, or holds anything but objects, is dropped whole.
QList<Playlist> playlistsFromPortal(simdjson::dom::object device)
{
    simdjson::dom::array array;
    if (device.at_key("playlists").get(array) != simdjson::SUCCESS)
        return {};
    QList<Playlist> playlists;
    // The size is known up front, so the list grows once even for a long array.
    playlists.reserve(qsizetype(array.size()));
    for (simdjson::dom::element element : array) {
        simdjson::dom::object object;
        if (element.get(object) != simdjson::SUCCESS)
            return {};
        playlists.append(playlistFromPortal(object));
    }
    return playlists;
}

// A nested record read by its strict stored form; a broken one is left out.
template <typename T>
std::optional<T> strictMember(
    simdjson::dom::object device, std::string_view key, std::optional<T> (*read)(const QJsonObject &))
{
    simdjson::dom::object object;
    if (device.at_key(key).get(object) != simdjson::SUCCESS)
        return std::nullopt;
    // Compact text of just this member lets a reader that takes a QJsonObject see exactly its
    // content.
    const std::string text = simdjson::minify(object);
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    return document.isObject() ? read(document.object()) : std::nullopt;
}

std::optional<simdjson::dom::object> portalObject(simdjson::dom::parser &parser, const QByteArray &json)
{
    // A parse failure and a root that is not an object both give nullopt.
    const std::optional<simdjson::dom::element> root = parseJson(parser, json);
    simdjson::dom::object object;
    if (!root || root->get(object) != simdjson::SUCCESS)
        return std::nullopt;
    return object;
}

} // namespace

std::optional<Playlist> playlistFromPortalJson(const QByteArray &json)
{
    // The parser owns the document the object points into, so it must outlive every read of that
    // object; here it lasts until the fields are copied out.
    simdjson::dom::parser parser;
    const std::optional<simdjson::dom::object> object = portalObject(parser, json);
    if (!object)
        return std::nullopt;
    return playlistFromPortal(*object);
}

std::optional<DeviceResponse> deviceResponseFromPortalJson(const QByteArray &json)
{
    simdjson::dom::parser parser;
    const std::optional<simdjson::dom::object> object = portalObject(parser, json);
    if (!object)
        return std::nullopt;
    DeviceResponse device;
    // mac and device_key default to empty strings, while notice and site_url stay optional.
    device.mac = lenientString(*object, "mac", TextBounds::kMessage).value_or(QString());
    device.device_key = lenientString(*object, "device_key", TextBounds::kMessage).value_or(QString());
    device.notice = lenientString(*object, "notice", TextBounds::kMessage);
    device.site_url = lenientString(*object, "site_url", TextBounds::kMessage);
    device.playlists = playlistsFromPortal(*object);
    // A missing or non-object member gives no app record, and so does one its reader refuses.
    device.app = strictMember(*object, "app", &appInfoFromJson);
    device.support = strictMember(*object, "support", &supportFromJson);
    return device;
}
