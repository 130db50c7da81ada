/*
 * Each public method fetches its command through comando, which prepares it on the first call
 * only. executar then fills inputs 0 to 7 in list order, runs the command and reads parameter 8 as
 * the answer. The two commands live in unique_ptr fields, so they are freed together with the
 * proxy. The connection pointer is checked once, at construction.
 */
#include "core/UClasseAuxiliar.h"

#include "core/Excecoes.h"

namespace core {

namespace {

// Both server methods take eight inputs; the result is the ninth parameter.
constexpr qsizetype kEntradas = 8;

} // namespace

TdtmFinanceiroClient::TdtmFinanceiroClient(CanalDataSnap* ADBXConnection) : FDBXConnection(ADBXConnection)
{
    // This is the only null check; every later call dereferences the pointer.
    if (!FDBXConnection)
        throw Erro(QString::fromLatin1(kConexaoNula));
    FInstanceOwner = true;
}

TdtmFinanceiroClient::~TdtmFinanceiroClient() = default;

ComandoDataSnap& TdtmFinanceiroClient::comando(std::unique_ptr<ComandoDataSnap>& campo, const char* texto)
{
    // The first call prepares the command with eight inputs; each later call reuses it and
    // overwrites its inputs.
    if (!campo)
        campo = FDBXConnection->preparar(QString::fromLatin1(texto), kEntradas);
    return *campo;
}

QVariant TdtmFinanceiroClient::executar(ComandoDataSnap& comando, const QList<QVariant>& entradas)
{
    // Entry i goes to parameter i, so the list order must match the server method's input order.
    for (qsizetype i = 0; i < entradas.size(); ++i)
        comando.setParametro(i, entradas[i]);
    comando.executar();
    // The inputs take indexes 0 to 7, so index 8 is the result.
    return comando.parametro(kEntradas);
}

QVariant TdtmFinanceiroClient::_ConsultaDividaAtiva(const QString& Empresa, const QString& MovtoINI,
                                                    const QString& MovtoFIM, const QString& tipoDivida,
                                                    const QString& tipoSituacao, bool Agrupado)
{
    // Empresa goes to 0, two empty texts to 1 and 2, MovtoINI to 3, MovtoFIM to 4, tipoDivida to
    // 5, tipoSituacao to 6, and Agrupado to 7 as a bool.
    return executar(comando(F_ConsultaDividaAtivaCommand, "TdtmFinanceiro._ConsultaDividaAtiva"),
                    {Empresa, QString(), QString(), MovtoINI, MovtoFIM, tipoDivida, tipoSituacao, Agrupado});
}

QVariant TdtmFinanceiroClient::_ConsultaDividaAtivaManual(const QString& Empresa, const QString& Cadastro,
                                                          const QString& Modulo, const QString& DataRef,
                                                          const QString& MovtoINI, const QString& MovtoFIM,
                                                          const QString& tipoDivida,
                                                          const QString& tipoSituacao)
{
    // All eight arguments are passed in their declared order as inputs 0 to 7.
    return executar(comando(F_ConsultaDividaAtivaManualCommand, "TdtmFinanceiro._ConsultaDividaAtivaManual"),
                    {Empresa, Cadastro, Modulo, DataRef, MovtoINI, MovtoFIM, tipoDivida, tipoSituacao});
}

} // namespace core
