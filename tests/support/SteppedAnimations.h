#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>

// While it lives, Qt Quick's animations (transitions, behaviours) move only when the test
// steps them, by a given number of virtual milliseconds, so a test can look at each frame.
class SteppedAnimations : public QAnimationDriver {
public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    SteppedAnimations(const SteppedAnimations &) = delete;
    SteppedAnimations &operator=(const SteppedAnimations &) = delete;

    // Animations started since the last step begin first: Qt starts them from the event loop.
    void step(qint64 ms)
    {
        QCoreApplication::processEvents();
        m_elapsed += ms;
        advance();
    }

    qint64 elapsed() const override { return m_elapsed; }

private:
    qint64 m_elapsed = 0;
};
