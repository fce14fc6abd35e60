/*
 * Holds the application-wide state in one QObject. push, replace and pop edit the route stack and
 * emit stackChanged. rootRoute and activePlaylist pick a start route and a playlist from the
 * cached device record, using the same saved-id rule. announceActivePlaylist compares against the
 * playlist last announced, which the constructor seeds, so activePlaylistChanged fires only on a
 * real change. The toast is hidden by a clock timer, an old dialog model is kept for its fade-out,
 * and full-screen state follows window state changes.
 */
#include "AppState.h"

#include "Localization.h"
#include "Prefs.h"
#include "QmlSingleton.h"
#include "sources/AppClock.h"
#include "sources/DeviceIdentity.h"
#include "sources/Http.h"
#include "sources/XtreamClient.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

AppState::AppState(Prefs *prefs, Http *http, QString portalAddress, AppClock *clock, QObject *parent)
    : QObject(parent)
    , m_prefs(prefs)
    , m_http(http)
    , m_portalAddress(std::move(portalAddress))
    , m_clock(clock)
    , m_stack(new RouteStack(this))
{
    // The stack starts as one splash entry, so canGoBack is false until a push.
    m_stack->append(RouteEntry::fresh(Routes::Splash {}));
    m_device = m_prefs->cachedDevice();
    // Seeding this means the first announceActivePlaylist emits activePlaylistChanged only if the
    // playlist differs from the one at start.
    m_announcedPlaylist = activePlaylist();
}

AppState::~AppState() = default;

AppState *AppState::create(QQmlEngine *, QJSEngine *)
{
    return registeredForQml<AppState>();
}

Route AppState::current() const
{
    return stack().isEmpty() ? Route(Routes::Home {}) : stack().last().route;
}

void AppState::push(Route route)
{
    m_stack->append(RouteEntry::fresh(std::move(route)));
    emit stackChanged();
}

void AppState::replace(Route route)
{
    m_stack->resetTo(RouteEntry::fresh(std::move(route)));
    emit stackChanged();
}

void AppState::pop()
{
    if (!canGoBack())
        return;
    m_stack->removeLast();
    emit stackChanged();
}

Route AppState::rootRoute() const
{
    // No record or no playlists means activation; a single playlist needs no choice and goes
    // straight home.
    if (!m_device || m_device->playlists.isEmpty())
        return Routes::Activation {};
    if (m_device->playlists.size() == 1)
        return Routes::Home {};
    // With several playlists, home only while the saved id still matches one of them; otherwise
    // the picker.
    const qint64 saved = m_prefs->selectedPlaylistId();
    for (const Playlist &playlist : m_device->playlists) {
        if (playlist.id == saved)
            return Routes::Home {};
    }
    return Routes::PlaylistPicker {};
}

std::optional<Playlist> AppState::activePlaylist() const
{
    if (!m_device || m_device->playlists.isEmpty())
        return std::nullopt;
    const QList<Playlist> &playlists = m_device->playlists;
    const qint64 saved = m_prefs->selectedPlaylistId();
    auto taken = std::find_if(playlists.begin(), playlists.end(),
        [saved](const Playlist &playlist) { return playlist.id == saved; });
    // A matching saved id wins, a lone playlist is taken without one, and several playlists with
    // no match give no active playlist.
    if (taken == playlists.end()) {
        if (playlists.size() != 1)
            return std::nullopt;
        taken = playlists.begin();
    }
    // A get.php link is returned in Xtream-Codes form when credentials can be read from it;
    // otherwise the playlist as stored.
    if (isXtreamGetLink(*taken)) {
        if (const std::optional<Playlist> account = xtreamCredentials(*taken))
            return account;
    }
    return *taken;
}

void AppState::announceActivePlaylist()
{
    // deviceChanged always goes out, since screens reread the record; the comparison below gates
    // only activePlaylistChanged.
    emit deviceChanged();
    std::optional<Playlist> active = activePlaylist();
    if (active == m_announcedPlaylist)
        return;
    m_announcedPlaylist = std::move(active);
    emit activePlaylistChanged();
}

void AppState::showToast(const QString &text)
{
    // Dropping the old timer first keeps an earlier toast's timer from hiding this newer toast
    // early.
    m_toastTimer.reset();
    m_toast = text;
    emit toastChanged();
    m_toastTimer = m_clock->after(kToastMs, [this] { hideToast(); });
}

void AppState::toggleFavorite(const FavoriteEntry &entry)
{
    const bool added = m_prefs->toggleFavorite(entry);
    showToast(::tr(added ? QStringLiteral("added_to_favorites") : QStringLiteral("removed_from_favorites")));
}

void AppState::hideToast()
{
    // A second hide, or a hide with no toast, emits nothing.
    if (!m_toast)
        return;
    m_toast.reset();
    emit toastChanged();
}

void AppState::setDialog(std::unique_ptr<ChoiceDialogModel> dialog)
{
    // Closing when nothing is open emits nothing.
    if (!dialog && !m_dialog)
        return;
    // Views still show the old model while it fades out.
    if (m_dialog)
        QTimer::singleShot(kClosedDialogKeepMs, m_dialog.data(), &QObject::deleteLater);
    // Ownership passes from the unique_ptr to this object as QObject parent; being a QPointer,
    // m_dialog reads null once its model is deleted.
    m_dialog = dialog.release();
    if (m_dialog)
        m_dialog->setParent(this);
    emit dialogChanged();
}

void AppState::setLanguage(const QString &code)
{
    // Focus kept for an earlier change is dropped before languageChanging, so rebuilt screens take
    // only focus kept for this change.
    m_keptFocus.clear();
    emit languageChanging();
    m_prefs->setLanguage(code);
    setActiveLanguage(code);
    ++m_langTick;
    emit langTickChanged();
}

void AppState::setIsFullScreen(bool fullScreen)
{
    if (m_isFullScreen == fullScreen)
        return;
    m_isFullScreen = fullScreen;
    emit isFullScreenChanged();
}

void AppState::observeWindow(QWindow *window)
{
    if (!window)
        return;
    // The connection ends when either the window or this object is destroyed.
    connect(window, &QWindow::windowStateChanged, this,
        [this, window] { setIsFullScreen(window->windowStates().testFlag(Qt::WindowFullScreen)); });
    // Syncs once now, since the signal reports only later changes.
    setIsFullScreen(window->windowStates().testFlag(Qt::WindowFullScreen));
}

void AppState::toggleFullScreen()
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!window) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        if (windows.isEmpty())
            return;
        window = windows.first();
    }
    // Leaving full screen restores what the window was before (maximised, say).
    const char *before = "statesBeforeFullScreen";
    const Qt::WindowStates states = window->windowStates();
    // Leaving restores the states saved on entry, minus full screen, or the current states minus
    // full screen when none were saved; clearing the property lets the next entry save afresh.
    if (states.testFlag(Qt::WindowFullScreen)) {
        const QVariant saved = window->property(before);
        window->setProperty(before, QVariant());
        const Qt::WindowStates restored = saved.isValid() ? Qt::WindowStates(saved.toInt()) : states;
        window->setWindowStates(restored & ~Qt::WindowFullScreen);
    } else {
        // Minimised is dropped from both the saved and the applied states, so leaving never
        // minimises: a maximised window becomes Maximized|FullScreen, then Maximized again.
        window->setProperty(before, int(states & ~Qt::WindowMinimized));
        window->setWindowStates((states & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    }
    window->setVisible(true);
}

bool isVersion(const OptText &version, const QString &newerThan)
{
    // A missing or empty version is never newer.
    if (!version || version->isEmpty())
        return false;
    const auto parts = [](const QString &text) {
        QList<qint64> numbers;
        for (const QString &piece : text.split(u'.', Qt::SkipEmptyParts)) {
            // toLongLong skips blanks around the digits; a piece with blanks is no number.
            const bool blanks = piece.trimmed().size() != piece.size();
            numbers.append(blanks ? 0 : piece.toLongLong());
        }
        return numbers;
    };
    const QList<qint64> a = parts(*version);
    const QList<qint64> b = parts(newerThan);
    // The shorter list counts as padded with 0: "1.2" against "1.2.0" is equal, so false; "1.10"
    // against "1.9" compares 10 > 9, so true.
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i) {
        const qint64 x = a.value(i, 0);
        const qint64 y = b.value(i, 0);
        if (x != y)
            return x > y;
    }
    // Equal versions are not newer.
    return false;
}
