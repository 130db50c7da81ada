#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "port/Decimal.h"

namespace controls {

// A money amount written out in Brazilian Portuguese words ("cento e um reais e cinquenta
// centavos"). Setting Value computes Text; GetExtenso / GetExtensoFmt give the words of any
// amount. Amounts of 0 and of one trillion or more give the empty text; a negative amount
// gives the words of its absolute value.
class TEvExtenso : public QObject {
    Q_OBJECT
public:
    explicit TEvExtenso(QObject* parent = nullptr);

    // Lines: unit singular, unit plural, fraction singular, fraction plural.
    const QStringList& currency() const { return m_currency; }
    // Copies the first four lines given over the current ones and recomputes Text.
    void setCurrency(const QStringList& lines);

    const port::Decimal& value() const { return m_value; }
    void setValue(const port::Decimal& value);
    const QString& text() const { return m_text; }

    QString GetExtenso(const port::Decimal& amount) const;
    static QString GetExtensoFmt(const port::Decimal& amount, const QString& unit, const QString& units,
                                 const QString& fraction, const QString& fractions);
    // The words of one group of three digits (0..999), with its suffix.
    static QString EvalValue(int group, const QString& singular, const QString& plural);

private:
    QString m_text;
    port::Decimal m_value;
    QStringList m_currency;
};

} // namespace controls
