#pragma once

#include <QElapsedTimer>

namespace port {

// How often a long loop on the UI thread lets the window paint and its buttons answer: often
// enough to look alive, rarely enough that a loop of many rows does not spend its time there.
inline constexpr qint64 kIntervaloEventosMs = 50;

// The throttle of such a loop: vencido() is true on its first call and then once the interval
// has passed since the last true answer. Serving the events is the caller's (the run's
// progress, QCoreApplication::processEvents).
class IntervaloEventos {
public:
    [[nodiscard]] bool vencido()
    {
        if (m_relogio.isValid() && m_relogio.elapsed() < kIntervaloEventosMs)
            return false;
        m_relogio.start();
        return true;
    }

private:
    QElapsedTimer m_relogio;
};

} // namespace port
