#include "controls/ECheckBase.h"

#include <QFocusEvent>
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
    if (watched == m_associate && event->type() == QEvent::FocusOut) {
        // Another window taking the focus (a message box, the error handler's own dialog) is
        // not leaving the edit: judging it then would raise the error again and again.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QObject::eventFilter(watched, event);
        // A bad number ends the leaving here: the edit's own focus-out handling (its
        // editingFinished, the own edits' field write) does not run.
        if (!exitControl())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool EvCheckBase::exitControl()
{
    QLineEdit* edit = associate();
    if (!edit)
        return true;
    if (check(edit->text())) {
        emit associateExit(edit);
        return true;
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
    return false;
}

} // namespace controls
