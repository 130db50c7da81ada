// Active-debt layouts, non-tax and tax: the inscriptions of the program's active-debt
// registers, their judicial executions and their write-offs, each under the court revenue code
// of the credit.
#include <functional>

#include <QHash>

#include "core/Funcoes.h"
#include "data/DataSetError.h"
#include "db/Query.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/NiveisReceita.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"

namespace layouts {

using namespace engine;

namespace {

constexpr auto kSolucaoTributaria =
    u"Indicar categoria de receita válida em: T.Contas > Configurações > Lancto "
    u"Manual > 09.00-Dívida Ativa > 09.01-Tributária.";
constexpr auto kSolucaoNaoTributaria = u"Indicar categoria de receita válida em: T.Contas > Configurações > "
                                       u"Lancto Manual > 09.00-Dívida Ativa > 09.02-Não Tributária.";

// The revenue warnings of one writer: its code, the fix location of its family, and the form
// of its non-analytic text (the first form says "deve ser Analítica").
struct AvisosReceita {
    const char* erro;
    const char16_t* solucao;
    const char16_t* tituloNaoAnalitica; // null: a non-analytic code is skipped silently
    bool primeiraForma = true;
};

// Turns the accounting product's revenue code of a record into the court's code, once per
// distinct code of a writer. The court table (ESPECIFICACAO_RECEITA_2019) is loaded into
// CdsVer and looked up by code. A code goes through when its court code is analytic ("A").
//
// The origin code of RECTAB (CODRE_ORIGEM) comes first; when the court table lacks it, the
// record's own code, regrouped, is looked up instead. A code found nowhere has been warned
// about and is skipped, whatever row of the table an earlier lookup found.
class ReceitaDividaAtiva {
public:
    ReceitaDividaAtiva(TdmArqs& e, const AvisosReceita& avisos) : m_e(e), m_avisos(avisos)
    {
        carregarEspecificacaoReceita(e);
        const int codigo = e.CdsVer.fieldIndex(QStringLiteral("ESPRC_CODIGO"));
        const int tipo = e.CdsVer.fieldIndex(QStringLiteral("ESPRC_TIPO_CONTA"));
        if (codigo < 0)
            throw data::DataSetError::fieldNotFound(e.CdsVer.name(), QStringLiteral("ESPRC_CODIGO"));
        if (tipo < 0)
            throw data::DataSetError::fieldNotFound(e.CdsVer.name(), QStringLiteral("ESPRC_TIPO_CONTA"));
        m_tipos.reserve(e.CdsVer.recordCount());
        for (int r = 0; r < e.CdsVer.recordCount(); ++r) {
            const data::RecordView linha = e.CdsVer.recordAt(r);
            // The first row of a code counts, as a search from the top finds it.
            const QString c = linha.value(codigo).toString();
            if (!m_tipos.contains(c))
                m_tipos.insert(c, linha.value(tipo).toString());
        }
    }

    // The court code of the record's code, or empty when the record is skipped; logs the
    // warnings of the code for each record, as they concern each one.
    QString resolver(const QString& codre)
    {
        auto it = m_resolvidos.constFind(codre);
        if (it == m_resolvidos.cend())
            it = m_resolvidos.insert(codre, resolverPrimeiraVez(codre));
        const Resolucao& r = *it;
        if (r.origemAusente)
            (void)m_e.ProcuraReceitaManual(r.origem); // its own warning, once per record
        switch (r.situacao) {
        case Situacao::Analitica:
            return r.codigo;
        case Situacao::NaoEncontrada:
            logarSemLinha(m_e, Checagem{m_avisos.erro, u"Localizar Receita", m_avisos.solucao, u"A"},
                          QStringLiteral("Cód. Receita \"") + r.codigo +
                              QStringLiteral("\"  não é valido de acordo com tabela interna do APLIC: "
                                             "ESPECIFICAO_RECEITA."));
            return {};
        case Situacao::NaoAnalitica:
            if (m_avisos.tituloNaoAnalitica)
                logarSemLinha(m_e,
                              Checagem{m_avisos.erro, m_avisos.tituloNaoAnalitica, m_avisos.solucao, u"A"},
                              QStringLiteral("Cód. Receita \"") + r.codigo +
                                  (m_avisos.primeiraForma
                                       ? QStringLiteral("\" deve ser Analítica de acordo com tabela interna "
                                                        "do APLIC: ESPECIFICAO_RECEITA.")
                                       : QStringLiteral("\"  deve ser analítica de acordo com tabela interna "
                                                        "do APLIC: ESPECIFICAO_RECEITA.")));
            return {};
        }
        return {};
    }

private:
    enum class Situacao { Analitica, NaoAnalitica, NaoEncontrada };
    struct Resolucao {
        QString codigo;
        Situacao situacao = Situacao::NaoEncontrada;
        bool origemAusente = false; // RECTAB names an origin the court table lacks
        QString origem;
    };

    Resolucao resolverPrimeiraVez(const QString& codre)
    {
        Resolucao r;
        db::Query& rectab =
            m_e.consultaDaRodada(QStringLiteral("select first 1 CODRE_ORIGEM from recTab where CODRE = ?"));
        rectab.bind(0, db::Value(codre));
        rectab.execute();
        if (rectab.next()) {
            r.origem = rectab.value(0).toString();
            const QString origem = AchaCODRE(r.origem);
            if (m_tipos.contains(origem))
                r.codigo = origem;
            else
                r.origemAusente = true;
        }
        if (r.codigo.isEmpty())
            r.codigo = AchaCODRE(codre);
        const auto tipo = m_tipos.constFind(r.codigo);
        if (tipo == m_tipos.cend())
            r.situacao = Situacao::NaoEncontrada;
        else
            r.situacao = *tipo == u"A" ? Situacao::Analitica : Situacao::NaoAnalitica;
        return r;
    }

    TdmArqs& m_e;
    const AvisosReceita& m_avisos;
    QHash<QString, QString> m_tipos; // court code -> ESPRC_TIPO_CONTA
    QHash<QString, Resolucao> m_resolvidos;
};

// The fields of an inscription that every file of a family repeats, by family.
struct CamposInscricao {
    const char16_t* anoInscricao;
    const char16_t* anoReferencia;
    const char16_t* mesInscricao;
    const char16_t* tipoInscricao; // null in the non-tax family
};
constexpr CamposInscricao kNaoTributaria{.anoInscricao = u"IDVATN_AnoInscricao",
                                         .anoReferencia = u"IDVATN_AnoReferencia",
                                         .mesInscricao = u"IDVATN_MesInscricao",
                                         .tipoInscricao = nullptr};
constexpr CamposInscricao kTributaria{.anoInscricao = u"IDVAT_AnoInscricao",
                                      .anoReferencia = u"IDVAT_AnoReferencia",
                                      .mesInscricao = u"IDVAT_MesInscricao",
                                      .tipoInscricao = u"IDVAT_TipoInscricao"};

// The common values: the court code, the operation type ("00" without one) and the
// inscription's year, reference year, month and (tax) kind, from the columns ESPRC_CODIGO,
// TOPR_CODIGO, ANOINSCRICAO, ANOREFERENCIA, MESINSCRICAO and TIPO.
void mapearInscricao(Saida& s, const Fonte& f, const CamposInscricao& c, const QString& codigo)
{
    s(u"ESPRC_Codigo", codigo);
    s(u"TOPR_Codigo", f.nulo("TOPR_CODIGO") ? QStringLiteral("00") : f("TOPR_CODIGO"));
    s(c.anoInscricao, f("ANOINSCRICAO"));
    s(c.anoReferencia, f("ANOREFERENCIA"));
    s(c.mesInscricao, core::STRZERO(f("MESINSCRICAO"), 2));
    if (c.tipoInscricao)
        s(c.tipoInscricao, f("TIPO"));
}

// Inscriptions registered in the run's month of the exercise (CADCLI.MEXER), or, in the
// initial load, in any earlier year. %1 of the query takes the condition.
Consulta consultaInscricoes(TdmArqs& e, const char* texto)
{
    if (!e.carga().cargaMensal())
        return {.sql = sql(texto).arg(
                    QStringLiteral("EXTRACT(YEAR FROM A.DATACADASTRO) < (SELECT CADCLI.MEXER FROM CADCLI)")),
                .porEntidade = true};
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATACADASTRO"));
    return {.sql = sql(texto).arg(mes.texto), .porEntidade = true, .parametros = mes.parametros};
}

// Executions and write-offs of the run's month of the exercise over the date column `data`;
// the initial load's month "00" selects none.
Consulta consultaDoMes(TdmArqs& e, const char* texto, const char* data)
{
    const TrechoSelect mes = condicaoMesDaCarga(e, QString::fromLatin1(data));
    return {.sql = sql(texto).arg(mes.texto), .porEntidade = true, .parametros = mes.parametros};
}

// The frame of the six writers: the court's revenue table and the source, then per row the
// court code (a record without one is skipped, the progress still advancing) and the mapping.
using PassoComCodigo = std::function<void(const Fonte&, Saida&, const QString& codigo)>;
void escreverComReceita(TdmArqs& e, const Layout& layout, const AvisosReceita& avisos,
                        const std::function<Consulta()>& consulta, const PassoComCodigo& passo)
{
    Escrita w(e, layout);
    if (!w.selecionada())
        return;
    ReceitaDividaAtiva receita(e, avisos);
    w.SQL(consulta());
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString codigo = receita.resolver(f("ESPRC_CODIGO"));
        if (!codigo.isEmpty())
            passo(f, s, codigo);
    });
}

// ---------------------------------------------------------------------------------------
// INSCRICAO_DIV_ATIVA_NAO_TRIBUT: one record per non-tax inscription of the period.

constexpr Layout kInscricaoNaoTribut{
    .nome = u"INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
    .saida = u"CdsINSCRICAO_DIV_ATIVA_NAO_TRIBUT",
    .campos = {S(u"CG_Identificacao", 20), Livre(u"ESPRC_Codigo", 23), S(u"TOPR_Codigo", 2),
               S(u"IDVATN_AnoInscricao", 4), S(u"IDVATN_AnoReferencia", 4), S(u"IDVATN_MesInscricao", 2),
               I(u"IDVATN_NumSequencial"), S(u"IDVATN_Descricao", 100), S(u"IDVATN_NumProcessoTCE", 14),
               V(u"IDVATN_Valor", 17)},
};

constexpr auto kSqlInscricaoNaoTribut = R"(
SELECT A.EMPRESA,
       EXTRACT(YEAR FROM A.DATAINSCRICAO) AS ANOINSCRICAO,
       EXTRACT(MONTH FROM A.DATAINSCRICAO) AS MESINSCRICAO,
       A.ANOREF AS ANOREFERENCIA,
       A.CODRE AS ESPRC_CODIGO,
       A.TIPO_OPERACAO AS TOPR_CODIGO,
       B.INSMF,
       A.PROCESSOTCE,
       A.DESCRICAO,
       A.CODIGO,
       SUM(A.VALOR) AS VALOR
  FROM VUVAD_INSCDIVNTRIB A
  LEFT JOIN DESFOR B ON B.CODIF = A.CODIF
 WHERE %1
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
 ORDER BY 1, 2, 3, 4, 5, 6, 10)";

const AvisosReceita kAvisosInscricaoNaoTribut{.erro = "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
                                              .solucao = kSolucaoNaoTributaria,
                                              .tituloNaoAnalitica = nullptr};
const Checagem kInscricaoNaoTribut0001{
    "INSCRICAO_DIV_ATIVA_NAO_TRIBUT.0001", u"Código do Devedor",
    u"Módulo TCE - MT > Lançamento Manual > Dívida Ativa > NÃO Tributária"};

// The court codes whose inscriptions carry the court's process number (the product's codes
// 1921.06.51.00 and 1932.99.51.01 in the court's form).
bool receitaComProcessoTce(const QString& codigo)
{
    static const QString kComProcesso[] = {AchaCODRE(QStringLiteral("1921.06.51.00")),
                                           AchaCODRE(QStringLiteral("1932.99.51.01"))};
    return codigo == kComProcesso[0] || codigo == kComProcesso[1];
}

void INSCRICAO_DIV_ATIVA_NAO_TRIBUT(TdmArqs& e)
{
    escreverComReceita(
        e, kInscricaoNaoTribut, kAvisosInscricaoNaoTribut,
        [&] { return consultaInscricoes(e, kSqlInscricaoNaoTribut); },
        [&](const Fonte& f, Saida& s, const QString& codigo) {
            const QString devedor = MascaraCnpjCpfCei(f("INSMF"));
            if (devedor.isEmpty())
                logar(e, kInscricaoNaoTribut0001,
                      QStringLiteral("Código do Devedor não pode ser vazio (Código Cadastro:") + f("CODIGO") +
                          u')');
            s(u"CG_Identificacao", devedor);
            mapearInscricao(s, f, kNaoTributaria, codigo);
            s(u"IDVATN_NumSequencial", f("CODIGO"));
            s(u"IDVATN_Descricao", f.vazio("DESCRICAO") ? QString() : f("DESCRICAO"));
            s(u"IDVATN_NumProcessoTCE",
              receitaComProcessoTce(codigo) && !f.vazio("PROCESSOTCE") ? f("PROCESSOTCE") : QString());
            s(u"IDVATN_Valor", f.decimal("VALOR"));
        });
}

// ---------------------------------------------------------------------------------------
// INSCRICAO_DIV_ATIVA_TRIBUT: one record per tax inscription group of the period.

constexpr Layout kInscricaoTribut{
    .nome = u"INSCRICAO_DIV_ATIVA_TRIBUT",
    .saida = u"CdsINSCRICAO_DIV_ATIVA_TRIBUT",
    .campos = {Livre(u"ESPRC_Codigo", 23), S(u"TOPR_Codigo", 2), S(u"IDVAT_AnoInscricao", 4),
               S(u"IDVAT_AnoReferencia", 4), S(u"IDVAT_MesInscricao", 2), S(u"IDVAT_TipoInscricao", 1),
               V(u"IDVAT_Valor", 17)},
};

constexpr auto kSqlInscricaoTribut = R"(
SELECT A.EMPRESA,
       EXTRACT(YEAR FROM A.DATAINSCRICAO) AS ANOINSCRICAO,
       EXTRACT(MONTH FROM A.DATAINSCRICAO) AS MESINSCRICAO,
       A.ANOREF AS ANOREFERENCIA,
       A.TIPO,
       A.CODRE AS ESPRC_CODIGO,
       A.TIPO_OPERACAO AS TOPR_CODIGO,
       SUM(A.VALOR) AS VALOR
  FROM VUVAD_INSCDIVTRIB A
 WHERE %1
 GROUP BY 1, 2, 3, 4, 5, 6, 7
 ORDER BY 1, 2, 3, 4, 5, 6, 7)";

const AvisosReceita kAvisosInscricaoTribut{
    .erro = "INSCRICAO_DIV_ATIVA_TRIBUT", .solucao = kSolucaoTributaria, .tituloNaoAnalitica = nullptr};

void INSCRICAO_DIV_ATIVA_TRIBUT(TdmArqs& e)
{
    escreverComReceita(
        e, kInscricaoTribut, kAvisosInscricaoTribut,
        [&] { return consultaInscricoes(e, kSqlInscricaoTribut); },
        [&](const Fonte& f, Saida& s, const QString& codigo) {
            mapearInscricao(s, f, kTributaria, codigo);
            s(u"IDVAT_Valor", f.decimal("VALOR"));
        });
}

// ---------------------------------------------------------------------------------------
// EXECUCAO_DIV_ATIVA_NAO_TRIBUT: one record per execution group of a non-tax inscription in
// the month.

constexpr Layout kExecucaoNaoTribut{
    .nome = u"EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
    .saida = u"CdsEXECUCAO_DIV_ATIVA_NAO_TRIBUT",
    .campos = {S(u"CG_Identificacao", 20), Livre(u"ESPRC_Codigo", 23), S(u"TOPR_Codigo", 2),
               S(u"IDVATN_AnoInscricao", 4), S(u"IDVATN_AnoReferencia", 4), S(u"IDVATN_MesInscricao", 2),
               I(u"IDVATN_NumSequencial"), S(u"EDANT_NumProtocolo", 16), D(u"EDANT_Data"),
               S(u"EDANT_Situacao", 1), V(u"EDANT_Valor", 17)},
};

constexpr auto kSqlExecucaoNaoTribut = R"(
SELECT B.EMPRESA,
       EXTRACT(YEAR FROM B.DATAINSCRICAO) AS ANOINSCRICAO,
       EXTRACT(MONTH FROM B.DATAINSCRICAO) AS MESINSCRICAO,
       B.ANOREF AS ANOREFERENCIA,
       B.CODRE AS ESPRC_CODIGO,
       B.TIPO_OPERACAO AS TOPR_CODIGO,
       D.INSMF,
       A.NUMPROTOC,
       B.CODIGO,
       A.DATAEXEC,
       A.SITUACAO,
       SUM(A.VALOREXEC) AS VALOR
  FROM VUVAD_EXECDIVNTRIB A
  LEFT JOIN VUVAD_INSCDIVNTRIB B ON B.CODIGO = A.CODINSC
  LEFT JOIN DESFOR D ON D.CODIF = B.CODIF
 WHERE %1
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
 ORDER BY 1, 2, 3, 4, 5, 6, 9, 10, 8, 7, 11)";

const AvisosReceita kAvisosExecucaoNaoTribut{.erro = "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
                                             .solucao = kSolucaoNaoTributaria,
                                             .tituloNaoAnalitica = u"Receita Inválida"};

void EXECUCAO_DIV_ATIVA_NAO_TRIBUT(TdmArqs& e)
{
    escreverComReceita(
        e, kExecucaoNaoTribut, kAvisosExecucaoNaoTribut,
        [&] { return consultaDoMes(e, kSqlExecucaoNaoTribut, "A.DATAEXEC"); },
        [&](const Fonte& f, Saida& s, const QString& codigo) {
            s(u"CG_Identificacao", f("INSMF"));
            mapearInscricao(s, f, kNaoTributaria, codigo);
            s(u"IDVATN_NumSequencial", f("CODIGO"));
            s(u"EDANT_NumProtocolo", f("NUMPROTOC"));
            s(u"EDANT_Data", f.data("DATAEXEC"));
            s(u"EDANT_Situacao", f("SITUACAO"));
            s(u"EDANT_Valor", f.decimal("VALOR"));
        });
}

// ---------------------------------------------------------------------------------------
// EXECUCAO_DIV_ATIVA_TRIBUTARIA: one record per execution group of a tax inscription in the
// month.

constexpr Layout kExecucaoTributaria{
    .nome = u"EXECUCAO_DIV_ATIVA_TRIBUTARIA",
    .saida = u"CdsEXECUCAO_DIV_ATIVA_TRIBUTARIA",
    .campos = {Livre(u"ESPRC_Codigo", 23), S(u"TOPR_Codigo", 2), S(u"IDVAT_AnoInscricao", 4),
               S(u"IDVAT_AnoReferencia", 4), S(u"IDVAT_MesInscricao", 2), S(u"IDVAT_TipoInscricao", 1),
               S(u"CG_Identificacao", 20), S(u"EDAT_NumProtocolo", 16), D(u"EDAT_Data"),
               S(u"EDAT_Situacao", 1), V(u"EDAT_Valor", 17)},
};

// The debtor is the execution's own (its CODIF).
constexpr auto kSqlExecucaoTributaria = R"(
SELECT B.EMPRESA,
       EXTRACT(YEAR FROM B.DATAINSCRICAO) AS ANOINSCRICAO,
       EXTRACT(MONTH FROM B.DATAINSCRICAO) AS MESINSCRICAO,
       B.ANOREF AS ANOREFERENCIA,
       B.TIPO,
       B.CODRE AS ESPRC_CODIGO,
       B.TIPO_OPERACAO AS TOPR_CODIGO,
       D.INSMF,
       A.NUMPROTOC,
       A.DATAEXEC,
       A.SITUACAO,
       SUM(A.VALOREXEC) AS VALOR
  FROM VUVAD_EXECDIVTRIB A
  LEFT JOIN VUVAD_INSCDIVTRIB B ON B.CODIGO = A.CODINSC
  LEFT JOIN DESFOR D ON D.CODIF = A.CODIF
 WHERE %1
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
 ORDER BY 1, 2, 3, 4, 5, 6, 7, 10, 9, 8, 11)";

const AvisosReceita kAvisosExecucaoTributaria{.erro = "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
                                              .solucao = kSolucaoTributaria,
                                              .tituloNaoAnalitica = u"Tipo da Receita",
                                              .primeiraForma = false};

void EXECUCAO_DIV_ATIVA_TRIBUTARIA(TdmArqs& e)
{
    escreverComReceita(
        e, kExecucaoTributaria, kAvisosExecucaoTributaria,
        [&] { return consultaDoMes(e, kSqlExecucaoTributaria, "A.DATAEXEC"); },
        [&](const Fonte& f, Saida& s, const QString& codigo) {
            mapearInscricao(s, f, kTributaria, codigo);
            s(u"CG_Identificacao", f("INSMF"));
            s(u"EDAT_NumProtocolo", f("NUMPROTOC"));
            s(u"EDAT_Data", f.data("DATAEXEC"));
            s(u"EDAT_Situacao", f("SITUACAO"));
            s(u"EDAT_Valor", f.decimal("VALOR"));
        });
}

// ---------------------------------------------------------------------------------------
// Write-offs of both families: modalities 1 to 3 cite a law, 1 to 3 and 7 give a motive, and
// only modality 4 (charges paid) carries the charges.

bool modalidadeEntre(const QString& modalidade, std::initializer_list<const char16_t*> lista)
{
    const QString m = modalidade.trimmed();
    for (const char16_t* item : lista) {
        if (m == QStringView(item))
            return true;
    }
    return false;
}

// The law, the charges and the motive of a write-off, by its modality; a modality that
// does not carry one of them writes it empty.
void mapearBaixa(Saida& s, const Fonte& f, const char16_t* encargos, const char16_t* motivo)
{
    const QString modalidade = f("MODALIDADE");
    if (modalidadeEntre(modalidade, {u"4"}))
        s(encargos, f.decimal("VLRENCARGOS"));
    else
        s.vazio(encargos);
    s(u"LEI_Numero", modalidadeEntre(modalidade, {u"1", u"2", u"3"})
                         ? core::STRZERO(f("LEI_NUMERO"), 5) + u'/' + f("ANOLEI")
                         : QString());
    s(motivo, modalidadeEntre(modalidade, {u"1", u"2", u"3", u"7"}) ? f("MOTIVO") : QString());
}

// ---------------------------------------------------------------------------------------
// BAIXA_DIV_ATIVA_NAO_TRIBUT: one record per write-off group of a non-tax inscription in the
// month (inscription, date, modality, law and motive).

constexpr Layout kBaixaNaoTribut{
    .nome = u"BAIXA_DIV_ATIVA_NAO_TRIBUT",
    .saida = u"CdsBaixa_Div_Ativa_Nao_Tribut",
    .campos = {S(u"CG_Identificacao", 20), Livre(u"ESPRC_Codigo", 23), S(u"TOPR_Codigo", 2),
               S(u"IDVATN_AnoInscricao", 4), S(u"IDVATN_AnoReferencia", 4), S(u"IDVATN_MesInscricao", 2),
               D(u"BXDVATN_Data"), I(u"IDVATN_NumSequencial"), Inteiro(u"BXDVATN_ModalidadeBaixa"),
               V(u"BXDVATN_ValorPrincipal", 17), V(u"BXDVATN_ValorEncargos", 17), S(u"LEI_Numero", 10),
               S(u"BXDVATN_Motivo", 120)},
};

// The write-off's inscription B is its CODINSC. No column of the law register is read, so it
// is not joined: a law registered twice would count each write-off twice.
constexpr auto kSqlBaixaNaoTribut = R"(
SELECT B.EMPRESA,
       EXTRACT(YEAR FROM B.DATAINSCRICAO) AS ANOINSCRICAO,
       EXTRACT(MONTH FROM B.DATAINSCRICAO) AS MESINSCRICAO,
       B.ANOREF AS ANOREFERENCIA,
       B.CODRE AS ESPRC_CODIGO,
       B.TIPO_OPERACAO AS TOPR_CODIGO,
       A.DTBAIXA,
       A.MODALIDADE,
       A.LEI_NUMERO,
       A.ANOLEI,
       A.MOTIVO,
       A.CODINSC,
       D.INSMF,
       SUM(A.VLRPRINCIPAL) AS VLRPRINCIPAL,
       SUM(A.VLRENCARGOS) AS VLRENCARGOS
  FROM VUVAD_BXDIVNTRIB A
  LEFT JOIN VUVAD_INSCDIVNTRIB B ON B.CODIGO = A.CODINSC
  LEFT JOIN DESFOR D ON D.CODIF = B.CODIF
 WHERE %1
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13
 ORDER BY 1, 2, 3, 4, 5, 6, 12, 7, 8, 9, 10, 11, 13)";

const AvisosReceita kAvisosBaixaNaoTribut{
    .erro = "RECEITA", .solucao = kSolucaoNaoTributaria, .tituloNaoAnalitica = u"Receita Inválida"};
constexpr auto kSolucaoBaixaNaoTribut =
    u"Módulo TCE - MT > Lançamento Manual > Dívida Ativa > NÃO Tributária > Aba Lançamento de Baixa ";
const Checagem kBaixaNaoTribut00001{"BAIXA_DIV_ATIVA_NAO_TRIBUT.00001", u"Código do Devedor",
                                    kSolucaoBaixaNaoTribut};
const Checagem kBaixaNaoTribut00002{"BAIXA_DIV_ATIVA_NAO_TRIBUT.00002", u"Código da Inscrição",
                                    kSolucaoBaixaNaoTribut};

void BAIXA_DIV_ATIVA_NAO_TRIBUT(TdmArqs& e)
{
    escreverComReceita(
        e, kBaixaNaoTribut, kAvisosBaixaNaoTribut,
        [&] { return consultaDoMes(e, kSqlBaixaNaoTribut, "A.DTBAIXA"); },
        [&](const Fonte& f, Saida& s, const QString& codigo) {
            const QString devedor = MascaraCnpjCpfCei(f("INSMF"));
            if (devedor.isEmpty())
                logar(e, kBaixaNaoTribut00001, QStringLiteral("Código do Devedor não pode ser vazio"));
            if (f.vazio("CODINSC"))
                logar(e, kBaixaNaoTribut00002, QStringLiteral("Código da Inscrição não pode ser vazio"));
            s(u"CG_Identificacao", devedor);
            mapearInscricao(s, f, kNaoTributaria, codigo);
            s(u"BXDVATN_Data", f.data("DTBAIXA"));
            s(u"IDVATN_NumSequencial", f("CODINSC"));
            campoInteiro(e, s, u"BXDVATN_ModalidadeBaixa", Ret_MT(Formato::S, f("MODALIDADE"), 2));
            s(u"BXDVATN_ValorPrincipal", f.decimal("VLRPRINCIPAL"));
            mapearBaixa(s, f, u"BXDVATN_ValorEncargos", u"BXDVATN_Motivo");
        });
}

// ---------------------------------------------------------------------------------------
// BAIXA_DIV_ATIVA_TRIBUT: one record per write-off of a tax inscription in the month.

constexpr Layout kBaixaTribut{
    .nome = u"BAIXA_DIV_ATIVA_TRIBUT",
    .saida = u"CdsBaixa_Div_Ativa_Tribut",
    .campos = {Livre(u"ESPRC_Codigo", 23), S(u"TOPR_Codigo", 2), S(u"IDVAT_AnoInscricao", 4),
               S(u"IDVAT_AnoReferencia", 4), S(u"IDVAT_MesInscricao", 2), S(u"IDVAT_TipoInscricao", 1),
               Inteiro(u"BXDVAT_ModalidadeBaixa"), S(u"BXDVAT_MesReferencia", 2), D(u"BXDVAT_Data"),
               I(u"BXDVAT_NumSequencial"), V(u"BXDVAT_ValorPrincipal", 17), V(u"BXDVAT_ValorEncargos", 17),
               S(u"LEI_Numero", 10), S(u"BXDVAT_Motivo", 120)},
};

// The inscription B is the write-off's CODINSC; the law register is not joined (see the
// non-tax write-offs).
constexpr auto kSqlBaixaTribut = R"(
SELECT B.EMPRESA,
       EXTRACT(YEAR FROM B.DATAINSCRICAO) AS ANOINSCRICAO,
       EXTRACT(MONTH FROM B.DATAINSCRICAO) AS MESINSCRICAO,
       B.ANOREF AS ANOREFERENCIA,
       B.TIPO,
       B.CODRE AS ESPRC_CODIGO,
       B.TIPO_OPERACAO AS TOPR_CODIGO,
       A.DTBAIXA,
       A.MODALIDADE,
       A.LEI_NUMERO,
       A.ANOLEI,
       A.MOTIVO,
       EXTRACT(MONTH FROM A.DTBAIXA) AS MESBAIXA,
       A.CODIGO,
       SUM(A.VLRPRINCIPAL) AS VLRPRINCIPAL,
       SUM(A.VLRENCARGOS) AS VLRENCARGOS
  FROM VUVAD_BXDIVTRIB A
  LEFT JOIN VUVAD_INSCDIVTRIB B ON B.CODIGO = A.CODINSC
 WHERE %1
 GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14
 ORDER BY 1, 2, 3, 4, 5, 6, 14)";

const AvisosReceita kAvisosBaixaTribut{.erro = "BAIXA_DIV_ATIVA_TRIBUT",
                                       .solucao = kSolucaoTributaria,
                                       .tituloNaoAnalitica = u"Tipo da Receita",
                                       .primeiraForma = false};

void BAIXA_DIV_ATIVA_TRIBUT(TdmArqs& e)
{
    escreverComReceita(
        e, kBaixaTribut, kAvisosBaixaTribut, [&] { return consultaDoMes(e, kSqlBaixaTribut, "A.DTBAIXA"); },
        [&](const Fonte& f, Saida& s, const QString& codigo) {
            mapearInscricao(s, f, kTributaria, codigo);
            campoInteiro(e, s, u"BXDVAT_ModalidadeBaixa", Ret_MT(Formato::I, f("MODALIDADE"), 0));
            s(u"BXDVAT_MesReferencia", core::STRZERO(f("MESBAIXA"), 2));
            s(u"BXDVAT_Data", f.data("DTBAIXA"));
            s(u"BXDVAT_NumSequencial", f("CODIGO"));
            s(u"BXDVAT_ValorPrincipal", f.decimal("VLRPRINCIPAL"));
            mapearBaixa(s, f, u"BXDVAT_ValorEncargos", u"BXDVAT_Motivo");
        });
}

constexpr EntradaEscritor kEscritores[] = {
    {u"INSCRICAO_DIV_ATIVA_NAO_TRIBUT", INSCRICAO_DIV_ATIVA_NAO_TRIBUT},
    {u"INSCRICAO_DIV_ATIVA_TRIBUT", INSCRICAO_DIV_ATIVA_TRIBUT},
    {u"EXECUCAO_DIV_ATIVA_NAO_TRIBUT", EXECUCAO_DIV_ATIVA_NAO_TRIBUT},
    {u"EXECUCAO_DIV_ATIVA_TRIBUTARIA", EXECUCAO_DIV_ATIVA_TRIBUTARIA},
    {u"BAIXA_DIV_ATIVA_NAO_TRIBUT", BAIXA_DIV_ATIVA_NAO_TRIBUT},
    {u"BAIXA_DIV_ATIVA_TRIBUT", BAIXA_DIV_ATIVA_TRIBUT},
};

} // namespace

TabelaEscritores escritoresDividaAtiva()
{
    return kEscritores;
}

} // namespace layouts
