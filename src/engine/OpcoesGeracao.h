#pragma once

#include <map>
#include <optional>

#include <QDate>
#include <QString>
#include <QStringList>

#include "engine/Catalogo.h"

namespace engine {

// The one-row options record of a run (`cdsOpcoes` of the screen, `OpcoesGeracao`), filled
// by whoever starts the run and copied by Gera_arquivos into the run state. Every layout flag
// of the record is a key of `flags`; a flag the screen left empty holds no value and reads
// as false.
struct OpcoesGeracao {
    QString TIPOARQ;  // load-type text (50)
    int ENTIDADE = 0; // entity code (the record's text of five, without leading zeros)
    // Output folder of the run, ending with the separator. Kept whole, however long: cut to a
    // field's width it named another folder, and the files went there.
    QString PATHXML;
    // The exercise year's data folder (CaminhoDB "D"), ending with the separator: the
    // invoices' PDF files are read from its NOTAS folder. Not a field of the screen's record.
    QString PASTADADOS;
    QString DIA;      // (2)
    QString MES;      // (2)
    QString ANO;      // always "2019" (4)
    QString DTEMP;    // date of the immediate-sending load, "dd.mm.yyyy" (10)
    QString TratarEmpenhoGlobal = QStringLiteral("N");
    QString OrcamentoPorModalidadeDeAplicacao = QStringLiteral("N");
    QString ZeroADireitaNaUnidade = QStringLiteral("N");
    QString ZeroAEsquerdaNaContaBancaria = QStringLiteral("N");
    QString AutorizacaoDaLiquidacaoPorPeriodo = QStringLiteral("N");
    QString ZeroADireitaNoProjetoAtividade = QStringLiteral("S");
    QString NumeroAditivoDiferenciado = QStringLiteral("N");
    QString NumeroBemMovelDiferenciado = QStringLiteral("N");
    QString GerarSemRegistros = QStringLiteral("N");
    QString GerarAssinatura = QStringLiteral("N");
    QString NovaClassificacaoItem = QStringLiteral("N");
    QString Situacoes = QStringLiteral("0000000000000"); // (13)
    bool chkItensLote = true;                            // the screen's lot-items choice, beside the record
    std::map<QString, std::optional<bool>> flags;

    // A record with every flag of nomesDasFlags() present and empty.
    static OpcoesGeracao registroVazio();
    // The flag named prefix + layout; a name that is no field of the record throws
    // ErroGeracao with the dataset's "Field 'X' not found" text.
    bool flag(const QString& nome) const;
};

// What the user chooses on the generation screen (or on aplic_bench's command line): the run's
// checks read it, and montarOpcoes turns it into the record the way the screen's run button
// does. The defaults are the screen's.
struct EscolhaGeracao {
    IndiceCarga carga = IndiceCarga::Mensal;
    int mes = 1; // monthly load: 1 to 12
    // Code of TABEMPRESA; 0 stands for every entity; nullopt: none chosen (the run stops).
    std::optional<int> entidade = 0;
    QString pastaSaida;   // chosen folder, ending with the separator
    QString pastaDados;   // the year's data folder, ending with the separator
    QDate dataReferencia; // immediate-sending load; invalid: the empty date
    // Layouts ticked on the screen's list; nullopt: every layout of the load type.
    std::optional<QStringList> layoutsMarcados;
    bool gerarSemRegistros = false;
    bool gerarAssinatura = true;
    bool novaClassificacaoItem = false;
    // "Ignorar Verificação Receita x Despesa": no comparison of the journal's totals.
    bool ignorarReceitaDespesa = true;
    // "Gera todos os itens do lote", the engine's chkItensLote.
    bool itensLote = true;
    // The seven installation-dependent compatibility switches ("S" for the one configured
    // customer installation); a run from the choices sets it from CADCLI.CGC.
    bool instalacaoDiferenciada = false;
    QString situacoes = QStringLiteral("0000000000000");
    QString ano = QStringLiteral("2019");
};

OpcoesGeracao montarOpcoes(const EscolhaGeracao& escolha, QChar separador = u'/');

// SQL condition on the chosen procurement situations ("AND (C.SITUACAOTCE IN ( '1','3') ) "),
// empty when none is chosen. Made of digits only, so it is safe to append to the query.
QString montarSituacoes(const QString& situacoes);

// The last day of a month as two digits ("28" for February 2019).
QString ultimoDiaDoMes(int ano, int mes);

} // namespace engine
