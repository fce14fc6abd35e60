/*
 * Moves a highlight over a menu's choosable entries in response to keys and reports a choice or a
 * request to close. setEntries and setCurrent keep the current entry either choosable or -1, and
 * emit only on change. handleKey turns each key into a move() walk from a starting index. Turning
 * active resets the highlight.
 */
#include "MenuKeys.h"

#include "app/KeyRouter.h"
#include "sources/Registered.h"

MenuKeys::MenuKeys(QObject *parent)
    : MenuKeys(Registered<KeyRouter>::get(), parent)
{
}

MenuKeys::MenuKeys(KeyRouter *router, QObject *parent)
    : KeyHandler(router, parent)
{
    // A menu opens with nothing highlighted.
    connect(this, &KeyHandler::activeChanged, this, [this] { setCurrent(-1); });
}

void MenuKeys::setEntries(const QList<bool> &entries)
{
    if (m_entries == entries)
        return;
    m_entries = entries;
    emit entriesChanged();
    // When the list shrinks or the current entry becomes hidden, the highlight is cleared.
    if (!choosable(m_current))
        setCurrent(-1);
}

void MenuKeys::setCurrent(int current)
{
    // Setting a hidden or out-of-range entry, for example 5 of 4 entries, gives -1.
    const int next = choosable(current) ? current : -1;
    if (next == m_current)
        return;
    m_current = next;
    emit currentChanged();
}

bool MenuKeys::choosable(int entry) const
{
    return entry >= 0 && entry < m_entries.size() && m_entries[entry];
}

// Over `count` choosable entries from `from` that way, or as many as there are; stays put
// at either end.
void MenuKeys::move(int from, int step, int count)
{
    int target = m_current;
    // With [true, false, true, true] and no highlight, Down walks from 0 and lands on 0, and Up
    // walks back from 4 and lands on 3. PageDown near the end stops at the last choosable entry.
    for (int entry = from + step; entry >= 0 && entry < m_entries.size() && count > 0; entry += step) {
        if (choosable(entry)) {
            target = entry;
            --count;
        }
    }
    setCurrent(target);
}

bool MenuKeys::handleKey(const Key &key)
{
    // Up from no highlight starts past the end.
    const int above = m_current < 0 ? int(m_entries.size()) : m_current;
    switch (key.kind) {
    case Key::Kind::up:
        move(above, -1, 1);
        break;
    case Key::Kind::down:
        move(m_current, 1, 1);
        break;
    case Key::Kind::pageUp:
        move(above, -1, kPage);
        break;
    case Key::Kind::pageDown:
        move(m_current, 1, kPage);
        break;
    case Key::Kind::home:
        move(-1, 1, 1);
        break;
    case Key::Kind::end:
        move(int(m_entries.size()), -1, 1);
        break;
    case Key::Kind::enter:
    case Key::Kind::space:
        if (m_current >= 0)
            emit chosen(m_current);
        break;
    case Key::Kind::esc:
        emit closeRequested();
        break;
    default:
        break;
    }
    // Every key is reported as handled, including ones no case matches, so none pass to the screen
    // below.
    return true;
}
