/*
 * Builds the one-row options record the way the screen's run button does, and reads its layout
 * flags back. montarOpcoes starts from registroVazio, so every known flag exists, empty, before
 * the load type's layouts are set. flag() then throws on any name outside that set.
 * montarSituacoes and ultimoDiaDoMes supply derived texts.
 */
#include "engine/OpcoesGeracao.h"

#include "engine/ErroGeracao.h"

namespace engine {

OpcoesGeracao OpcoesGeracao::registroVazio()
{
    OpcoesGeracao opcoes;
    // Each name is inserted with no value, so flag() finds it and reads false until montarOpcoes
    // sets it.
    for (const QString& nome : nomesDasFlags())
        opcoes.flags.emplace(nome, std::nullopt);
    return opcoes;
}

bool OpcoesGeracao::flag(const QString& nome) const
{
    // The name is trimmed before the lookup, and the thrown text uses the trimmed name too.
    const auto it = flags.find(nome.trimmed());
    if (it == flags.end())
        throw ErroGeracao(QStringLiteral("Field '%1' not found").arg(nome.trimmed()));
    return it->second.value_or(false);
}

QString ultimoDiaDoMes(int ano, int mes)
{
    // Day count of the month's first day: 2019 and 2 give 28, so "28"; 2020 and 2 give "29"; 1
    // gives "31".
    return QString::number(QDate(ano, mes, 1).daysInMonth()).rightJustified(2, u'0');
}

OpcoesGeracao montarOpcoes(const EscolhaGeracao& escolha, QChar separador)
{
    OpcoesGeracao opcoes = OpcoesGeracao::registroVazio();
    const TipoCarga& carga = tipoCarga(escolha.carga);
    const bool mensal = escolha.carga == IndiceCarga::Mensal;
    // One "S"/"N" drives seven switches; ZeroADireitaNoProjetoAtividade is set to "S" whatever the
    // choice.
    const QString chave = escolha.instalacaoDiferenciada ? QStringLiteral("S") : QStringLiteral("N");

    opcoes.TIPOARQ = QString::fromUtf16(carga.texto.data(), qsizetype(carga.texto.size()));
    opcoes.ENTIDADE = escolha.entidade.value_or(0);
    opcoes.PATHXML = escolha.pastaSaida + pastaDaCarga(escolha.carga, escolha.mes, separador);
    opcoes.PASTADADOS = escolha.pastaDados;
    opcoes.ANO = escolha.ano;
    // Only the monthly load gets a real month and last day: mes 3 of "2019" gives MES "03" and DIA
    // "31"; other loads keep "00".
    opcoes.MES = mensal ? QString::number(escolha.mes).rightJustified(2, u'0') : QStringLiteral("00");
    opcoes.DIA = mensal ? ultimoDiaDoMes(escolha.ano.toInt(), escolha.mes) : QStringLiteral("00");
    // An invalid reference date is written as "00.00.0000" instead of an empty text.
    opcoes.DTEMP = escolha.dataReferencia.isValid() ? escolha.dataReferencia.toString(u"dd.MM.yyyy")
                                                    : QStringLiteral("00.00.0000");
    opcoes.TratarEmpenhoGlobal = chave;
    opcoes.OrcamentoPorModalidadeDeAplicacao = chave;
    opcoes.ZeroADireitaNaUnidade = chave;
    opcoes.ZeroAEsquerdaNaContaBancaria = chave;
    opcoes.AutorizacaoDaLiquidacaoPorPeriodo = chave;
    opcoes.ZeroADireitaNoProjetoAtividade = QStringLiteral("S");
    opcoes.NumeroAditivoDiferenciado = chave;
    opcoes.NumeroBemMovelDiferenciado = chave;
    opcoes.GerarSemRegistros = escolha.gerarSemRegistros ? QStringLiteral("S") : QStringLiteral("N");
    opcoes.GerarAssinatura = escolha.gerarAssinatura ? QStringLiteral("S") : QStringLiteral("N");
    opcoes.NovaClassificacaoItem = escolha.novaClassificacaoItem ? QStringLiteral("S") : QStringLiteral("N");
    opcoes.Situacoes = escolha.situacoes;
    opcoes.chkItensLote = escolha.itensLote;

    const QString prefixo = QString::fromUtf16(carga.prefixo.data(), qsizetype(carga.prefixo.size()));
    for (const QString& layout : layoutsDaTela(escolha.carga)) {
        // With no ticked list, every layout of the load type is on; otherwise only the listed
        // ones. Flags of other load types keep their empty value and read as false.
        const bool marcado = !escolha.layoutsMarcados || escolha.layoutsMarcados->contains(layout);
        opcoes.flags[prefixo + layout] = marcado;
    }
    return opcoes;
}

QString montarSituacoes(const QString& situacoes)
{
    QString condicao;
    // Character i of the text selects situation i when it is "1"; a shorter text just selects
    // nothing past its end. "1010000000000" gives "AND (C.SITUACAOTCE IN ( '1','3') ) ".
    for (int i = 1; i <= 13; ++i) {
        if (situacoes.mid(i - 1, 1) != u"1")
            continue;
        if (condicao.isEmpty())
            condicao = QStringLiteral("AND (C.SITUACAOTCE IN ( '%1'").arg(i);
        else
            condicao += QStringLiteral(",'%1'").arg(i);
    }
    if (!condicao.isEmpty())
        condicao += QStringLiteral(") ) ");
    return condicao;
}

} // namespace engine
