/*
 * A route screen for tests: it shows a QML file from the source tree, gives each kind of route a
 * display title, and appends every hook it is told of to one log shared by all such screens.
 * titleOf picks the title by visiting the route variant with one lambda per alternative.
 */
#include "PlaceholderScreen.h"

#include "app/Localization.h"
#include "TestPaths.h"

namespace {

// Merges the given lambdas into one callable whose overloads std::visit chooses among; the guide
// below lets the braces deduce the lambda types.
template <typename... Cases> struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <typename... Cases> Overloaded(Cases...) -> Overloaded<Cases...>;

QString areaTitle(ContentType type)
{
    switch (type) {
    case ContentType::live:
        return ::tr(QStringLiteral("live_tv"));
    case ContentType::movie:
        return ::tr(QStringLiteral("movies"));
    case ContentType::series:
        return ::tr(QStringLiteral("series"));
    }
    // Reached only for a value outside the three enumerators, which then gets an empty title.
    return {};
}

QString queueTitle(const PlayQueue &queue)
{
    // The title of the item the queue starts at, or empty when the queue has no item there.
    const std::optional<PlayItem> item = queue.get(queue.start);
    return item ? item->title : QString();
}

} // namespace

PlaceholderScreen::PlaceholderScreen(ScreenDeps deps, RouteEntry entry, QObject *parent)
    : RouteScreen(std::move(deps), std::move(entry), parent)
{
}

QUrl PlaceholderScreen::view()
{
    return QUrl::fromLocalFile(sourcePath(QStringLiteral("tests/support/PlaceholderScreen.qml")));
}

QString PlaceholderScreen::titleOf(const Route &route)
{
    // The generic lambda catches every alternative not named above; a named alternative's lambda
    // wins over it as an exact non-template match.
    return std::visit(
        Overloaded {
            [](const Routes::Browse &browse) { return areaTitle(browse.type); },
            [](const Routes::Movie &movie) { return movie.item.name; },
            [](const Routes::Series &series) { return series.item.name; },
            [](const Routes::Player &player) { return queueTitle(player.queue); },
            [](const Routes::Catchup &) { return ::tr(QStringLiteral("catch_up")); },
            [](const Routes::Activation &) { return ::tr(QStringLiteral("act_title_device")); },
            [](const Routes::PlaylistPicker &) { return ::tr(QStringLiteral("choose_playlist")); },
            [](const Routes::Live &) { return areaTitle(ContentType::live); },
            [](const Routes::Settings &) { return ::tr(QStringLiteral("settings")); },
            [](const Routes::Search &) { return ::tr(QStringLiteral("search")); },
            [](const Routes::Favorites &) { return ::tr(QStringLiteral("favorites")); },
            [](const auto &) { return QStringLiteral("Zelfor"); },
        },
        route);
}

QStringList &PlaceholderScreen::hookLog()
{
    // One list for the whole process: entries read as route name, space, hook, and they stay
    // across screens and tests until something clears them.
    static QStringList log;
    return log;
}

void PlaceholderScreen::note(QStringView hook) const
{
    hookLog().append(routeName() + QLatin1Char(' ') + hook.toString());
}
