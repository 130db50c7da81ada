/*
 * Implements the treasury rules: branch and account formatting by the padding switch, the
 * account-type SQL and its mapping, and the bank-table check. The bank functions share the
 * engine's CdsVer. carregarBancos fills it, filtrarBancosNaoOficiais narrows it, and checarBanco
 * looks codes up among its visible rows, so the table must be loaded before any check.
 */
#include "layouts/RegrasTesouraria.h"

#include "core/Funcoes.h"
#include "data/ClientDataSet.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"

namespace layouts {

QString agenciaBancaria(const QString& agencia, const QString& agenciaXml, bool zeroAEsquerda)
{
    if (zeroAEsquerda)
        return engine::StrZeroA(agencia, 10);
    return core::Empty(agenciaXml) ? agencia : agenciaXml;
}

QString contaBancaria(const QString& conta, bool zeroAEsquerda)
{
    if (!zeroAEsquerda)
        return conta;
    const QString cheia = engine::StrZeroA(conta, 16);
    // mid(1, 14) skips the first padded character and keeps the next fourteen. mid(15, 1) is the
    // sixteenth, which follows the "-".
    return cheia.mid(1, 14) + u'-' + cheia.mid(15, 1);
}

QString sqlTipoContaBancaria(const QString& alias)
{
    return QStringLiteral("Coalesce(%1.classpi, 0)||'-'||SUBSTRING(%1.BALCO FROM 1 FOR 4)").arg(alias);
}

QString tipoContaBancaria(const QString& classeEContabil)
{
    return engine::AchaTipoContaContabil(classeEContabil).left(1);
}

void carregarBancos(engine::TdmArqs& e)
{
    e.ArqAplic(QStringLiteral("banco"), e.CdsVer);
}

void filtrarBancosNaoOficiais(engine::TdmArqs& e)
{
    e.CdsVer.setFilterText(QStringLiteral("BCO_OFICIAL = 'N'"));
    e.CdsVer.setFiltered(true);
}

bool bancoNoTribunal(const data::ClientDataSet& bancos, const QString& codigo)
{
    return bancos.findRecord({QStringLiteral("BCO_CODIGO")}, {db::Value(codigo)}).has_value();
}

namespace {

void logarBanco(engine::TdmArqs& e, const LogBanco& l)
{
    // Without its own fix text the row goes through engine::logar with the check's fix location.
    // Otherwise the check's fields are logged with the writer's text, on the current file and
    // line.
    if (l.solucao.isEmpty()) {
        engine::logar(e, l.checagem, l.problema);
        return;
    }
    e.Log(QString::fromLatin1(l.checagem.erro), QString::fromUtf16(l.checagem.descricao),
          QString::fromUtf16(l.checagem.tipo), e.Arq, l.problema, l.solucao, e.linhaAtual());
}

} // namespace

void checarBanco(engine::TdmArqs& e, const QString& codigo, const LogBanco& vazio,
                 const LogBanco& naoEncontrado)
{
    // An empty code is logged with `vazio` only; it is never looked up, so `naoEncontrado` is
    // never logged for it.
    if (core::Empty(codigo))
        logarBanco(e, vazio);
    else if (!bancoNoTribunal(e.CdsVer, codigo))
        logarBanco(e, naoEncontrado);
}

} // namespace layouts
