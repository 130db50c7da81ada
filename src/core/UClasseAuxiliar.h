#pragma once

#include <memory>

#include <QString>
#include <QVariant>

#include "core/CanalDataSnap.h"

namespace core {

// Client-side proxy of the server class TdtmFinanceiro of the tax-collection product's
// application server: each method is one server-method call on an open connection, and its
// answer is the server's client-dataset data packet (QByteArray), which the caller loads
// with data::packetFromBytes. The connection is not owned and must outlive the proxy; it is
// neither opened nor closed here. Each method's command is prepared on its first call and
// reused after. Nothing is caught: the connection's errors reach the caller as they are.
// UI thread only.
class TdtmFinanceiroClient {
public:
    static constexpr const char* kConexaoNula =
        "Connection cannot be nil.  Make sure the connection has been opened.";

    // Throws core::Erro with kConexaoNula when `ADBXConnection` is null.
    explicit TdtmFinanceiroClient(CanalDataSnap* ADBXConnection);
    ~TdtmFinanceiroClient();
    TdtmFinanceiroClient(const TdtmFinanceiroClient&) = delete;
    TdtmFinanceiroClient& operator=(const TdtmFinanceiroClient&) = delete;

    // Inputs 1 and 2 of this method always go as empty texts.
    QVariant _ConsultaDividaAtiva(const QString& Empresa, const QString& MovtoINI, const QString& MovtoFIM,
                                  const QString& tipoDivida, const QString& tipoSituacao, bool Agrupado);
    // The cancelled active debts of a period, as the debt import screens ask for them.
    QVariant _ConsultaDividaAtivaManual(const QString& Empresa, const QString& Cadastro,
                                        const QString& Modulo, const QString& DataRef,
                                        const QString& MovtoINI, const QString& MovtoFIM,
                                        const QString& tipoDivida, const QString& tipoSituacao);

private:
    // The method's command, prepared on first use.
    ComandoDataSnap& comando(std::unique_ptr<ComandoDataSnap>& campo, const char* texto);
    // Sets the inputs in order, executes and answers the result.
    static QVariant executar(ComandoDataSnap& comando, const QList<QVariant>& entradas);

    CanalDataSnap* FDBXConnection;
    bool FInstanceOwner = true;
    std::unique_ptr<ComandoDataSnap> F_ConsultaDividaAtivaCommand;
    std::unique_ptr<ComandoDataSnap> F_ConsultaDividaAtivaManualCommand;
};

} // namespace core
