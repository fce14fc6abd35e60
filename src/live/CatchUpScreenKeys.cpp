/*
 * Maps navigation keys onto the catch-up screen. Up and down step the chosen day or the focused
 * programme. Left, right and tab switch panes, and enter plays the focused programme or moves into
 * the list.
 */
#include "CatchUpScreenModel.h"

bool CatchUpScreenModel::moveProgramme(int step)
{
    const int count = m_programmes.count();
    // A focus of -1 counts as 0, so down from no focus lands on row 1. In an empty list the focus
    // becomes 0 but no scroll is asked.
    const int focus = std::clamp(std::max(m_focus, 0) + step, 0, std::max(count - 1, 0));
    setFocus(focus, focus < count);
    return true;
}

bool CatchUpScreenModel::handleKey(const Key &key)
{
    if (!hasPlaylist())
        return false;
    const bool programmes = m_pane == kProgrammePane;
    const int lastDay = int(m_days.days().size()) - 1;
    switch (key.kind) {
    case Key::Kind::up:
    case Key::Kind::down: {
        const int step = key.kind == Key::Kind::up ? -1 : 1;
        if (programmes)
            return moveProgramme(step);
        setDay(std::clamp(m_day + step, 0, lastDay));
        return true;
    }
    case Key::Kind::left:
        setPane(kDayPane);
        emit focusChanged();
        return true;
    case Key::Kind::right:
    case Key::Kind::tab:
        setPane(kProgrammePane);
        setFocus(std::max(m_focus, 0), false);
        return true;
    case Key::Kind::enter:
        if (programmes) {
            play(m_focus);
        } else {
            setPane(kProgrammePane);
            emit focusChanged();
        }
        return true;
    default:
        return false;
    }
}
