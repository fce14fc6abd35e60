/*
 * Maps each route case to a QML view address and a view-model factory, and builds screens for
 * stack entries from that mapping. make() finds the entry by id on the app's stack and first
 * offers it the screen made ahead through takePrepared(); otherwise it builds a fresh view-model
 * and leaves the view to the caller. prepare() builds one screen ahead inside the ahead area. It
 * makes the view-model, waits for the view's component if it is still compiling, creates the view
 * bound to it, and draws it once its content is ready. The screen made ahead is dropped by every
 * new prepare() and by catalog, active playlist and language changes. Compiled view components are
 * kept per address in m_views.
 */
#include "ScreenTable.h"

#include "app/ActivationScreenModel.h"
#include "app/AppState.h"
#include "app/QmlSingleton.h"
#include "app/PlaylistPickerScreenModel.h"
#include "app/SplashScreenModel.h"
#include "home/FavoritesScreenModel.h"
#include "home/HomeScreenModel.h"
#include "home/SearchScreenModel.h"
#include "home/SettingsScreenModel.h"
#include "live/CatchUpScreenModel.h"
#include "live/LiveScreenModel.h"
#include "playback/PlayerScreenModel.h"
#include "sources/Catalog.h"
#include "vod/BrowseScreenModel.h"
#include "vod/MovieDetailsScreenModel.h"
#include "vod/SeriesDetailsScreenModel.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// The factory makes a new Model on each call, and the object has no parent until the caller gives
// it one.
template <typename Model> ScreenTable::Row row(const char *view)
{
    // The view address is the given path under a fixed prefix, so "Home/HomeScreen.qml" becomes
    // qrc:/Zelfor/Home/HomeScreen.qml.
    return { QUrl(QStringLiteral("qrc:/Zelfor/") + QLatin1String(view)),
        [](const ScreenDeps &deps, const RouteEntry &entry) -> RouteScreen * {
            return new Model(deps, entry);
        } };
}

// One case per route; a route without a row does not compile.
struct RowOf {
    ScreenTable::Row operator()(const Routes::Splash &) const
    {
        return row<SplashScreenModel>("Shell/SplashScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Activation &) const
    {
        return row<ActivationScreenModel>("Shell/ActivationScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::PlaylistPicker &) const
    {
        return row<PlaylistPickerScreenModel>("Shell/PlaylistPickerScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Home &) const
    {
        return row<HomeScreenModel>("Home/HomeScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Search &) const
    {
        return row<SearchScreenModel>("Home/SearchScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Favorites &) const
    {
        return row<FavoritesScreenModel>("Home/FavoritesScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Settings &) const
    {
        return row<SettingsScreenModel>("Home/SettingsScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Live &) const
    {
        return row<LiveScreenModel>("Live/LiveScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Catchup &) const
    {
        return row<CatchUpScreenModel>("Live/CatchUpScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Browse &) const
    {
        return row<BrowseScreenModel>("Vod/BrowseScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Movie &) const
    {
        return row<MovieDetailsScreenModel>("Vod/MovieDetailsScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Series &) const
    {
        return row<SeriesDetailsScreenModel>("Vod/SeriesDetailsScreen.qml");
    }
    ScreenTable::Row operator()(const Routes::Player &) const
    {
        return row<PlayerScreenModel>("Playback/PlayerScreen.qml");
    }
};

} // namespace

// Rows defaults to rowOf, and setRows can replace it later; every lookup here goes through m_rows,
// never straight to rowOf.
ScreenTable::ScreenTable(ScreenDeps deps, Rows rows, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_rows(std::move(rows))
{
    // This is set on the stored copy after the move, so every view-model made from m_deps gets
    // this table as its ahead field.
    m_deps.ahead = this;
    // Either dependency may be null; a missing one simply adds no automatic drop.
    if (m_deps.catalog)
        connect(m_deps.catalog, &Catalog::outdated, this, &ScreenTable::dropPrepared);
    if (m_deps.app) {
        connect(m_deps.app, &AppState::activePlaylistChanged, this, &ScreenTable::dropPrepared);
        connect(m_deps.app, &AppState::languageChanging, this, &ScreenTable::dropPrepared);
    }
}

ScreenTable *ScreenTable::create(QQmlEngine *, QJSEngine *)
{
    return registeredForQml<ScreenTable>();
}

ScreenTable::Row ScreenTable::rowOf(const Route &route)
{
    // The row is built anew on every call; nothing is cached at this level.
    return std::visit(RowOf {}, route);
}

void ScreenTable::loadViewsAhead(QQmlEngine *engine)
{
    // Only the six view components are started; no view-model or item is made here.
    const Route ahead[] = { Routes::Live {}, Routes::Search {}, Routes::Browse {}, Routes::Favorites {},
        Routes::Settings {}, Routes::Player {} };
    for (const Route &route : ahead)
        viewComponent(engine, m_rows(route).view);
}

// Compiled once per engine, on its loader thread; it goes with the engine.
QQmlComponent *ScreenTable::viewComponent(QQmlEngine *engine, const QUrl &view)
{
    // A new address inserts a null pointer. The QPointer also turns null once the component is
    // deleted, which happens with its engine because the engine is its parent.
    QPointer<QQmlComponent> &component = m_views[view];
    // The component is rebuilt when it is missing or belongs to another engine, so a table that
    // outlives an engine compiles again for the new one.
    if (!component || component->engine() != engine)
        component = new QQmlComponent(engine, view, QQmlComponent::Asynchronous, engine);
    return component;
}

void ScreenTable::setAheadArea(QQuickItem *area)
{
    m_aheadArea = area;
}

void ScreenTable::prepare(const Route &route)
{
    // Dropping first keeps at most one screen ahead, and a prepare() that returns early still
    // clears the old one.
    dropPrepared();
    QQmlEngine *engine = m_aheadArea ? qmlEngine(m_aheadArea) : nullptr;
    const Row row = m_rows(route);
    if (!engine || !row.make)
        return;
    // The entry is a fresh one for the route. takePrepared later hands the view-model the real
    // stack entry through takeEntry.
    m_prepared.entry = RouteEntry::fresh(route);
    RouteScreen *model = row.make(m_deps, m_prepared.entry);
    // The table parents the model until it is taken or dropped. CppOwnership keeps the QML engine
    // from collecting it once no script reference remains.
    model->setParent(this);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    m_prepared.model = model;
    // Content may become ready before or after the view exists, so drawPreparedOnce is also called
    // from makePreparedView and returns until both conditions hold.
    connect(model, &RouteScreen::contentReadyChanged, this, &ScreenTable::drawPreparedOnce);
    QQmlComponent *component = viewComponent(engine, row.view);
    // The model is the connection's context, so dropping the model before compiling ends cuts the
    // connection. The lambda may run on several status changes; makePreparedView ignores every
    // call after the view exists.
    if (component->isLoading())
        connect(component, &QQmlComponent::statusChanged, model, [this] { makePreparedView(); });
    else
        makePreparedView();
}

void ScreenTable::makePreparedView()
{
    // This returns when the model was dropped meanwhile, the view already exists, or the area is
    // gone.
    if (!m_prepared.model || m_prepared.view || !m_aheadArea)
        return;
    // The component is looked up again from the stored route because the status lambda carries
    // nothing.
    QQmlComponent *component = viewComponent(qmlEngine(m_aheadArea), m_rows(m_prepared.entry.route).view);
    // An error only warns: isReady is then false, so the model stays without a view, and
    // takePrepared deletes it instead of handing it over.
    if (component->isError())
        qWarning("A screen made ahead has no view: %s", qPrintable(component->errorString()));
    if (!component->isReady())
        return;
    // The screen property is set at creation, in the area's context, so the view's bindings see
    // the model from their first evaluation.
    QObject *made = component->createWithInitialProperties(
        { { QStringLiteral("screen"), QVariant::fromValue<QObject *>(m_prepared.model) } },
        qmlContext(m_aheadArea));
    // A root that is no QQuickItem is deleted, which again leaves the model without a view.
    auto *view = qobject_cast<QQuickItem *>(made);
    if (!view) {
        delete made;
        return;
    }
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    // The area is both the QObject parent and the visual parent, so the view is deleted with the
    // area and is drawn inside it.
    view->setParent(m_aheadArea);
    view->setParentItem(m_aheadArea);
    view->setSize(m_aheadArea->size());
    // The view is the context of these connections, so they die with it. takePrepared cuts them
    // when the view leaves the area.
    connect(m_aheadArea, &QQuickItem::widthChanged, view,
        [view] { view->setWidth(view->parentItem()->width()); });
    connect(m_aheadArea, &QQuickItem::heightChanged, view,
        [view] { view->setHeight(view->parentItem()->height()); });
    m_prepared.view = view;
    drawPreparedOnce();
}

// Shows the area for two frames once the screen has its content, so that its first frame on
// the stack finds its shaders, glyphs and pictures made.
void ScreenTable::drawPreparedOnce()
{
    QQuickItem *area = m_aheadArea;
    QQuickWindow *window = area ? area->window() : nullptr;
    // Drawing needs a window, a made view and ready content, and happens at most once per prepared
    // screen.
    if (!window || !m_prepared.view || m_prepared.drawn || !m_prepared.model->contentReady())
        return;
    m_prepared.drawn = true;
    area->setVisible(true);
    // Both values are shared with the lambda by copy, so it can count swaps and disconnect itself
    // through the connection stored in once.
    auto swaps = std::make_shared<int>(0);
    auto once = std::make_shared<QMetaObject::Connection>();
    // Queued: the swap may come on the render thread. The first swap may end a frame begun
    // before the area was shown.
    *once = connect(
        window, &QQuickWindow::frameSwapped, area,
        [window, area, swaps, once] {
        // First swap: swaps becomes 1, which is below 2, so another frame is requested. Second
        // swap: swaps becomes 2, the lambda disconnects and hides the area, so at least one full
        // frame is drawn with the area shown.
        if (++*swaps < 2) {
            window->update();
            return;
        }
        QObject::disconnect(*once);
        area->setVisible(false);
        },
        Qt::QueuedConnection);
    window->update();
}

void ScreenTable::dropPrepared()
{
    // m_prepared is empty before anything is deleted, so code run by these deletions finds no
    // prepared screen. The QPointers are null for objects already gone, and deleting null does
    // nothing.
    Prepared prepared = std::exchange(m_prepared, {});
    // The view first: its bindings read the view-model.
    delete prepared.view;
    delete prepared.model;
}

MadeScreen ScreenTable::takePrepared(const RouteEntry &entry, QObject *owner)
{
    // Only the route's case is compared, through the variant index, and not its fields; takeEntry
    // then gives the view-model the entry actually pushed.
    if (!m_prepared.model || m_prepared.entry.route.index() != entry.route.index())
        return {};
    Prepared prepared = std::exchange(m_prepared, {});
    // A view still compiling or failed leaves only a model; it is deleted and the caller makes a
    // fresh screen.
    if (!prepared.view) {
        delete prepared.model;
        return {};
    }
    // This removes the size-following connections from the area, so the view no longer tracks the
    // ahead area's size.
    disconnect(prepared.view->parentItem(), nullptr, prepared.view, nullptr);
    prepared.model->takeEntry(entry);
    prepared.model->setParent(owner);
    prepared.view->setParent(owner);
    return { prepared.model, m_rows(entry.route).view, prepared.view };
}

MadeScreen ScreenTable::make(const QString &entryId, QObject *owner)
{
    // A string that does not parse gives a null QUuid, which matches no entry on the stack.
    const QUuid id = QUuid::fromString(entryId);
    const QList<RouteEntry> &stack = m_deps.app->stack();
    const auto entry
        = std::find_if(stack.begin(), stack.end(), [&](const RouteEntry &each) { return each.id == id; });
    if (entry == stack.end()) {
        qWarning("No route entry %s for a screen", qPrintable(entryId));
        return {};
    }
    // A screen made ahead for the same route case wins over building a new one.
    if (MadeScreen prepared = takePrepared(*entry, owner); prepared.model)
        return prepared;
    const Row row = m_rows(entry->route);
    if (!row.make) {
        qWarning("No screen for the route %s", qPrintable(routeName(entry->route)));
        return {};
    }
    RouteScreen *model = row.make(m_deps, *entry);
    // item stays null in this result, so the caller must make the view from the address.
    model->setParent(owner);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    return { model, row.view };
}
