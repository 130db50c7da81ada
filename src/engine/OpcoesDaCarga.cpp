/*
 * Turns the run's options record into the typed options the writers read. The "S"/"N" switches
 * become bools, and the load-type text yields its flag prefix. Loads with a fixed reference day
 * also take that day and month, and the situation digits become an SQL condition through
 * montarSituacoes.
 */
#include "engine/OpcoesDaCarga.h"

namespace engine {

namespace {

// A switch is on only when its trimmed text is exactly "S"; empty, "N" or a lowercase "s" read as
// off.
bool ligado(const QString& chave)
{
    return chave.trimmed() == u"S";
}

QString deUtf16(std::u16string_view v)
{
    // The view's length is passed explicitly, so the catalog text need not end in a null.
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}

} // namespace

OpcoesDaCarga OpcoesDaCarga::de(const OpcoesGeracao& dados)
{
    OpcoesDaCarga c;
    c.TipoArq = dados.TIPOARQ;
    c.TipoPrefixo = prefixoCarga(dados.TIPOARQ);
    c.PathXml = dados.PATHXML;
    c.PastaDados = dados.PASTADADOS;
    c.Dia = dados.DIA;
    c.Mes = dados.MES;
    c.Ano = dados.ANO;
    c.Entidade = dados.ENTIDADE;
    c.DTemp = dados.DTEMP;
    c.CkTratarEmpenhoGlobal = ligado(dados.TratarEmpenhoGlobal);
    c.CkOrcamentoPorModalidadeDeAplicacao = ligado(dados.OrcamentoPorModalidadeDeAplicacao);
    c.CkZeroADireitaNaUnidade = ligado(dados.ZeroADireitaNaUnidade);
    c.CkZeroAEsquerdaNaContaBancaria = ligado(dados.ZeroAEsquerdaNaContaBancaria);
    c.CkAutorizacaoDaLiquidacaoPorPeriodo = ligado(dados.AutorizacaoDaLiquidacaoPorPeriodo);
    c.CkZeroADireitaNoProjetoAtividade = ligado(dados.ZeroADireitaNoProjetoAtividade);
    c.CkNumeroAditivoDiferenciado = ligado(dados.NumeroAditivoDiferenciado);
    c.CkNumeroBemMovelDiferenciado = ligado(dados.NumeroBemMovelDiferenciado);
    c.CkNovaClassificacaoItem = ligado(dados.NovaClassificacaoItem);
    // These two compare without trimming, so " S" reads as off here while the switches above would
    // read it as on.
    c.CkReg = dados.GerarSemRegistros == u"S";
    c.CheckAssinatura = dados.GerarAssinatura == u"S";
    c.vsSituacoes = montarSituacoes(dados.Situacoes);
    c.chkItensLote = dados.chkItensLote;
    // Loads with a fixed reference day and month take them instead of the record's.
    if (const TipoCarga* carga = tipoCargaPorTexto(c.TipoArq); carga && !carga->diaDaCarga.empty()) {
        c.Dia = deUtf16(carga->diaDaCarga);
        c.Mes = deUtf16(carga->mesDaCarga);
    }
    return c;
}

} // namespace engine
