#pragma once

#include <initializer_list>
#include <map>
#include <utility>

#include <QString>
#include <QStringList>

#include "db/Value.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"

namespace layouts {

// Rules that the bidding-process writers share: the processes of the run (those whose
// CADLIC.DTENVIO_TCE is the immediate load's sending date), the process number and modality
// as the court cites them, the current situation of a process, the modality sets the writers
// test, the item-number columns and the parent files the records are checked against.

// The sending date of the run, bound where the queries compare CADLIC.DTENVIO_TCE ("?").
db::Value dataEnvio(const engine::TdmArqs& e);

// Select-list pieces of the CADLIC row joined as `a`: the process number (PLIC_NUMERO), its
// year (ANOLICITACAO) and the modality code (MLIC_CODIGO). No placeholders.
QString numeroProcessoSql(const char* a = "A");
QString modalidadeSql(const char* a = "A");

// The process columns of the queries over CADLIC A with its cost centre D: NUMLIC, PROCLIC,
// the entity (the cost centre's, else the database's), the number and year, the modality and
// the process date (PLIC_DATA). No placeholders.
QString colunasProcessoSql();
// The last session of the process A. No placeholders.
inline constexpr auto kUltimaSessaoSql =
    "(SELECT MAX(S2.SESSAO) FROM CADLIC_SESSAO S2 WHERE S2.NUMLIC = A.NUMLIC)";
// The newest published situation "1" or "2" of the process A, as the column `coluna`. No
// placeholders.
QString situacaoAberturaSql(const char* coluna);

// The current situation of the process whose NUMLIC is `numlic` (PLIC_SITUACAO) and the
// publication date of that document (PLIC_DATASITUACAO): the newest document with a court
// situation, by DATADOC and then ID_DOC. No placeholders.
QString situacaoAtualSql(const char* numlic);

// The process number as the files cite it: PLIC_NUMERO padded to eleven, "/" and the year
// (ANOLICITACAO, or `ano` when given).
QString numeroProcesso(const engine::Fonte& f, const QString& ano = {});
// The modality in two digits.
QString modalidade(const engine::Fonte& f);

// The modality sets the writers test.
inline const QStringList kModalidadesSemDisputa = {QStringLiteral("08"), QStringLiteral("09")};
inline const QStringList kModalidadesAdesao = {QStringLiteral("17"), QStringLiteral("22"),
                                               QStringLiteral("23"), QStringLiteral("25")};
inline const QStringList kModalidadesSemDotacao = {QStringLiteral("07"), QStringLiteral("14"),
                                                   QStringLiteral("20"), QStringLiteral("21")};
inline const QStringList kModalidadesComJulgamento = {
    QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
    QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("10"),
    QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")};

// The item-number column of the writers that report items, by the lot answer and the switch
// CkNovaClassificacaoItem.
struct NumeroItem {
    const char16_t* escritor;
    const char* porLoteNova; // by lot, CkNovaClassificacaoItem on
    const char* porLote;     // by lot
    const char* porItem;     // by item
};
inline constexpr NumeroItem kNumerosItem[] = {
    {u"PROC_LICIT_ABERTURA_RETIFIC", "S.ITEMP", "F.ITEM_AG", "F.ITEM"},
    {u"ITEM_PROC_LICIT_SITUACAO", "S.ITEMP", "F.ITEM_AG", "F.ITEM"},
    {u"CANCELAMENTO_ITEM_PROC_LICIT", "S.ITEMP", "F.ITEM_AG", "F.ITEM"},
    {u"PROC_LICIT_ATA_REG_PRECO_ITEM", "S.ITEMP", "F.ITEM_AG", "F.ITEM"},
    {u"PARTICIP_ATA_REG_PRECO_ITEM", "S.ITEMP", "F.ITEM_AG", "F.ITEM"},
    {u"PARTICIPACAO_PROC_LICIT_ITEM", "S.ITEMP", "F.ITEM_AG", "PF.ITEMP"},
    {u"PROC_LICIT_LOTE_ITEM_HOMOLOG", "P.ITEMP", "F.ITEM_AG", "F.ITEM_AG"},
    {u"SUBCONTRATACAO_PROC_LICIT", "PP.ITEMP", "F.ITEM_AG", "PF.ITEMP"},
};
// The item-number column of `escritor` for the run; throws std::out_of_range for a writer
// that reports no items.
QString numeroItemSql(const engine::TdmArqs& e, QStringView escritor, bool porLote);

// The lot of a process's rows (TdmArqs::BuscaLoteLicitacao), asked of the database once per
// process and lot text for a writer whose thousands of rows repeat them.
class LotesDaLicitacao {
public:
    explicit LotesDaLicitacao(engine::TdmArqs& e) : m_e(e) {}
    engine::LoteLicitacao operator()(const QString& numlic, const QString& proclic, const QString& lote);

private:
    engine::TdmArqs& m_e;
    std::map<std::pair<QString, QString>, engine::LoteLicitacao> m_lotes;
};

// A parent file of the family and the fields its key is checked on.
struct ChavePai {
    const char16_t* layout;
    const char16_t* campos;
};
inline constexpr ChavePai kPaiProcesso{u"PROCESSO_LICITATORIO", u"PLIC_Numero;MLIC_Codigo"};
inline constexpr ChavePai kPaiComissao{u"COMISSAO_PROC_LICIT", u"CMPLIC_NumPortaria"};
inline constexpr ChavePai kPaiAbertura{u"PROC_LICIT_ABERTURA_RETIFIC",
                                       u"PLIC_Numero;MLIC_Codigo;PLIC_Situacao;PLIC_Data"};
inline constexpr ChavePai kPaiSituacao{u"PROCESSO_LICITATORIO_SITUACAO",
                                       u"PLIC_Numero;MLIC_Codigo;PLIC_Situacao;PLIC_DataSituacao"};
inline constexpr ChavePai kPaiCadastro{u"CADASTRO_GERAL", u"CG_Identificacao"};

// Checks the key `valores` (in the order of the parent's fields) against the parent's file of
// the run; a missing file or key is a warning (ValidaChaveEstrangeira).
void checarPai(engine::TdmArqs& e, const ChavePai& pai, std::initializer_list<QString> valores);

// The commission's ordinance number: the digits of PORTARIA as a number in eleven digits, "/"
// and the ordinance's year. An ordinance whose digits are no number (none, or too many) is
// written as the opening notice writes it (its digits padded to eleven) and logs `erro` on the
// row.
QString numeroPortaria(engine::TdmArqs& e, const engine::Checagem& erro, const QString& portaria,
                       const QString& ano);

} // namespace layouts
