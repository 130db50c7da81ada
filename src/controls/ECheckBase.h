#pragma once

#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>

namespace controls {

// What the CPF and CNPJ validators share: the stored number with its validity, and the
// watched edit. Leaving the watched edit with a bad number raises error() (or beeps when
// nothing listens), selects the text and takes the focus back; leaving it with a good or empty
// number raises associateExit(), which stands for the edit's own exit handling. A bad number
// also keeps the edit's own focus-out handling (editingFinished) from running. The watched
// edit is not owned; its destruction simply ends the watch. UI thread only.
class EvCheckBase : public QObject {
    Q_OBJECT
public:
    explicit EvCheckBase(QObject* parent = nullptr);

    QLineEdit* associate() const { return qobject_cast<QLineEdit*>(m_associate.data()); }
    void setAssociate(QLineEdit* edit);

    bool valid() const { return m_valid; }
    // The value given is ignored: validity is recomputed from the stored number.
    void setValid(bool);

    virtual bool check(QStringView text) const = 0;

signals:
    void error(QObject* sender);
    void associateExit(QObject* sender);

protected:
    const QString& number() const { return m_number; }
    void setNumber(const QString& number);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the number is bad (the leaving is refused).
    bool exitControl();

    QString m_number;
    bool m_valid = false;
    // Held as a plain object: the filter still sees events while the edit is being destroyed,
    // when it is no longer a QLineEdit.
    QPointer<QObject> m_associate;
};

} // namespace controls
