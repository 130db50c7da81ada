#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QVariant>

namespace core {

// A prepared server-method command of a DataSnap channel (the only kind of command the
// program sends, "DataSnap.ServerMethod"): positional parameters, the method's inputs first
// and its result in the parameter right after them. A command is kept and executed again
// with new values; it never outlives the channel that prepared it. UI thread only.
class ComandoDataSnap {
public:
    // `texto` is the class name, a point and the method name ("TdtmFinanceiro._ConsultaDividaAtiva").
    ComandoDataSnap(QString texto, qsizetype entradas);
    virtual ~ComandoDataSnap();
    ComandoDataSnap(const ComandoDataSnap&) = delete;
    ComandoDataSnap& operator=(const ComandoDataSnap&) = delete;

    const QString& texto() const { return m_texto; }
    qsizetype entradas() const { return m_entradas; }

    // Input `indice` (0 to entradas() - 1); throws core::Erro for any other index.
    void setParametro(qsizetype indice, const QVariant& valor);
    // Any parameter, the result (index entradas()) included; an invalid QVariant before the
    // first execution. Throws core::Erro for an index past the result.
    const QVariant& parametro(qsizetype indice) const;

    // Runs the method with the inputs as they stand and stores its answer as the result.
    // The channel's errors pass through unchanged.
    void executar();

protected:
    // The answer of the server to one call with these inputs, in their order.
    virtual QVariant executarMetodo(const QList<QVariant>& entradas) = 0;

private:
    QString m_texto;
    qsizetype m_entradas;
    QList<QVariant> m_parametros; // the inputs, then the result
};

// An open connection to a DataSnap application server, as far as the program uses it:
// preparing server-method commands. The caller opens and closes it; whoever creates
// commands over it keeps it alive longer than them.
class CanalDataSnap {
public:
    virtual ~CanalDataSnap();

    // A command for the server method `texto` taking `entradas` inputs. Throws core::Erro
    // when the channel cannot address that method.
    virtual std::unique_ptr<ComandoDataSnap> preparar(const QString& texto, qsizetype entradas) = 0;
};

} // namespace core
