#include "controls/ECheckBase.h"

#include <QEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTimer>

#include "port/MessageService.h"

namespace controls {

EvCheckBase::EvCheckBase(QObject* parent) : QObject(parent)
{
}

void EvCheckBase::setAssociate(QLineEdit* edit)
{
    if (edit == m_associate)
        return;
    if (m_associate)
        m_associate->removeEventFilter(this);
    m_associate = edit;
    if (m_associate)
        m_associate->installEventFilter(this);
}

void EvCheckBase::setValid(bool)
{
    m_valid = check(m_number);
}

void EvCheckBase::setNumber(const QString& number)
{
    if (number == m_number)
        return;
    m_number = number;
    m_valid = check(m_number);
}

bool EvCheckBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_associate && event->type() == QEvent::FocusOut)
        exitControl();
    return QObject::eventFilter(watched, event);
}

void EvCheckBase::exitControl()
{
    QLineEdit* edit = m_associate;
    if (check(edit->text())) {
        emit associateExit(edit);
        return;
    }
    if (isSignalConnected(QMetaMethod::fromSignal(&EvCheckBase::error)))
        emit error(edit);
    else
        port::MessageService::current().beep();
    // The focus is moving away right now; it is taken back once that move has finished.
    QPointer<QLineEdit> guard(edit);
    QTimer::singleShot(0, edit, [guard] {
        if (guard) {
            guard->setFocus(Qt::OtherFocusReason);
            guard->selectAll();
        }
    });
}

} // namespace controls
