// Asset loan, inventory and commission layouts: the loan terms of the asset register and the
// loaned assets (real estate and movables), in the initial and the monthly load; and, in the
// monthly load, the commissions appointed in the month with their members and the yearly
// inventory of movables. Commissions belong to no entity: their writers see every one.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPatrimonio.h"

namespace layouts {

using namespace engine;

namespace {

// The loans of the load: in the initial load those still running on 1 January of the
// exercise (a loan without an end date is none), otherwise the terms dated in the run month.
TrechoSelect periodoDosComodatos(TdmArqs& e)
{
    if (e.carga().cargaInicial())
        return {.texto = QStringLiteral("A.DTPRAZOCOM_PAT >= ?"),
                .parametros = {db::Value(QDate(e.carga().Ano.toInt(), 1, 1))}};
    return condicaoMesDaCarga(e, QStringLiteral("A.DATA_LEI_PAT"));
}

// The term number and its year, as TdmArqs::VerificaCOMD_NumTermo reads them.
constexpr auto kColunasTermo = R"(COALESCE(SUBSTRING(A.LEI_PAT FROM 1 FOR 5), '0') AS COMD_NUMTERMO,
       EXTRACT(YEAR FROM A.DATA_LEI_PAT) AS ANO)";

// ---------------------------------------------------------------------------------------
// COMODATO_BENS: one record per loan term.

constexpr Layout kComodato{
    .nome = u"COMODATO_BENS",
    .saida = u"CdsCOMODATO_BENS",
    .campos = {S(u"COMD_NumTermo", 16), D(u"COMD_DataTermo"), D(u"COMD_DataPrazo")},
};

// %1 the term columns, %2 the period.
constexpr auto kSqlComodato = R"(
SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA,
       %1,
       A.DATA_LEI_PAT AS COMD_DATATERMO,
       A.DTPRAZOCOM_PAT AS COMD_DATAPRAZO
  FROM PT_CADPAT A
 WHERE %2
   AND (A.ORIG_PAT = 'O')
 ORDER BY 1, 4, 2, 5)";

void COMODATO_BENS(TdmArqs& e)
{
    escrever(
        e, kComodato,
        [&e] {
            const TrechoSelect periodo = periodoDosComodatos(e);
            return Consulta{.sql = sql(kSqlComodato).arg(sql(kColunasTermo), periodo.texto),
                            .porEntidade = true,
                            .parametros = periodo.parametros};
        },
        [&e](const Fonte& f, Saida& s) {
            s(u"COMD_NumTermo", e.VerificaCOMD_NumTermo(QString(), true));
            s(u"COMD_DataTermo", f.data("COMD_DATATERMO"));
            s(u"COMD_DataPrazo", f.data("COMD_DATAPRAZO"));
        });
}

// ---------------------------------------------------------------------------------------
// ITEM_COMODATO_BENS_IMOVEIS and ITEM_COMODATO_BENS_MOVEIS: one record per loaned asset of
// the class. Type 1 (an asset lent out, origin kind "Cedido") is cited by its number, type 2
// (received, "Recebido") by its description.

struct ItemComodato {
    Layout layout;
    const char* contas;     // the class's ledger accounts
    const char16_t* numero; // the field of the asset number
    bool veiculo;           // movables: the vehicle linked to the asset
    Checagem tipoVazio;
};

constexpr auto kSolucaoItem =
    u"Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o patrimônio Grupo: ";

const ItemComodato kItemImoveis{
    .layout = {.nome = u"ITEM_COMODATO_BENS_IMOVEIS",
               .saida = u"CdsItem_Comodato_Bens_Imoveis",
               .campos = {S(u"COMD_NumTermo", 16), I(u"ICOMD_Sequencial"), S(u"ICOMD_Tipo", 1),
                          S(u"IMOV_Matricula", 20), S(u"ICOMD_Descricao", 120), S(u"ICOMD_Local", 120),
                          V(u"ICOMD_Valor", 17)}},
    .contas = "1232%",
    .numero = u"IMOV_Matricula",
    .veiculo = false,
    .tipoVazio = {"ITEM_COMODATO_BENS_IMOVEIS.00001", u"Tipo do Comodato", kSolucaoItem},
};

const ItemComodato kItemMoveis{
    .layout = {.nome = u"ITEM_COMODATO_BENS_MOVEIS",
               .saida = u"CdsITEM_COMODATO_BENS_MOVEIS",
               .campos = {S(u"COMD_NumTermo", 16), I(u"ICOMD_Sequencial"), S(u"ICOMD_Tipo", 1),
                          S(u"MOV_NumRP", 20), S(u"ICOMD_Descricao", 120), S(u"ICOMD_Local", 120),
                          V(u"ICOMD_Valor", 17), S(u"VEIC_Identificacao", 30)}},
    .contas = "1231%",
    .numero = u"MOV_NumRP",
    .veiculo = true,
    .tipoVazio = {"ITEM_COMODATO_BENS_MOVEIS.00001", u"Tipo do Comodato", kSolucaoItem},
};

// %1 the term columns, %2 the asset number, %3 and %4 the vehicle's column and join, %5 the
// period, %6 the class's accounts (a fixed text of the writer).
constexpr auto kSqlItemComodato = R"(
SELECT A.EMPRESA_PAT AS EMPRESA,
       A.CODIGO_GRU_PAT AS GRUPO,
       A.CHAPA_PAT AS CHAPA,
       %1,
       A.CODIGO_PAT AS ICOMD_SEQUENCIAL,
       CASE UPPER(SUBSTRING(A.ORIGTIPO_PAT FROM 1 FOR 1)) WHEN 'C' THEN '1' WHEN 'R' THEN '2' END AS ICOMD_TIPO,
       %2 AS NUMERO_BEM,
       SUBSTRING(A.DISCR_PAT FROM 1 FOR 120) AS ICOMD_DESCRICAO,
       B.NOSET_SET AS ICOMD_LOCAL,
       (SELECT SUM(M.VALOR_MOV) FROM PT_MOVBEM M
         WHERE M.CODIGO_PAT_MOV = A.CODIGO_PAT AND M.TIPO_MOV = 'A') AS ICOMD_VALOR%3
  FROM PT_CADPAT A
  LEFT JOIN PT_CADPATS B ON B.CODIGO_SET = A.CODIGO_SET_PAT%4
 WHERE %5
   AND A.CODIGO_CPL_PAT LIKE '%6'
   AND (A.ORIG_PAT = 'O')
 ORDER BY A.EMPRESA_PAT, A.CODIGO_PAT)";

constexpr auto kColunaVeiculo = ",\n       COALESCE(C.IDENTIFIC_TCE, C.PLACA) AS VEIC_IDENTIFICACAO";
constexpr auto kJuntaVeiculo = "\n  LEFT JOIN VEICULO C ON C.CODIGO_BEM_PAR = A.CODIGO_PAT";

void escreverItens(TdmArqs& e, const ItemComodato& c)
{
    const auto consulta = [&e, &c] {
        const TrechoSelect periodo = periodoDosComodatos(e);
        const QString texto =
            sql(kSqlItemComodato)
                .arg(sql(kColunasTermo), sqlNumeroBem(QStringLiteral("A")),
                     c.veiculo ? sql(kColunaVeiculo) : QString(), c.veiculo ? sql(kJuntaVeiculo) : QString(),
                     periodo.texto, QString::fromLatin1(c.contas));
        return Consulta{.sql = texto, .porEntidade = true, .parametros = periodo.parametros};
    };
    escrever(e, c.layout, consulta, [&e, &c](const Fonte& f, Saida& s) {
        const QString termo = e.VerificaCOMD_NumTermo(f("GRUPO") + u'/' + f("CHAPA"), true);
        const QString tipo = f("ICOMD_TIPO");
        if (tipo.isEmpty())
            e.Log(QString::fromLatin1(c.tipoVazio.erro), QString::fromUtf16(c.tipoVazio.descricao),
                  QString::fromUtf16(c.tipoVazio.tipo), e.Arq,
                  QStringLiteral("Tipo do Comodato não pode ser vazio"),
                  QString::fromUtf16(c.tipoVazio.solucao) + f("GRUPO") + QStringLiteral(" Chapa: ") +
                      f("CHAPA"),
                  e.linhaAtual());
        s(u"COMD_NumTermo", termo);
        s(u"ICOMD_Sequencial", f("ICOMD_SEQUENCIAL"));
        s(u"ICOMD_Tipo", tipo);
        s(c.numero, IifStr(tipo == u"1", numeroBem(f("NUMERO_BEM")), QString()));
        s(u"ICOMD_Descricao", IifStr(tipo == u"2", f("ICOMD_DESCRICAO"), QString()));
        s(u"ICOMD_Local", f("ICOMD_LOCAL"));
        s(u"ICOMD_Valor", f.decimal("ICOMD_VALOR"));
        if (c.veiculo)
            s(u"VEIC_Identificacao", f("VEIC_IDENTIFICACAO"));
    });
}

void ITEM_COMODATO_BENS_IMOVEIS(TdmArqs& e)
{
    escreverItens(e, kItemImoveis);
}

void ITEM_COMODATO_BENS_MOVEIS(TdmArqs& e)
{
    escreverItens(e, kItemMoveis);
}

// ---------------------------------------------------------------------------------------
// INVENTARIO_BENS_MOVEIS: one record, the inventory of the exercise under the latest
// commission appointed by the month's end, valued at the entity's total on that day.

constexpr Layout kInventario{
    .nome = u"INVENTARIO_BENS_MOVEIS",
    .saida = u"CdsINVENTARIO_BENS_MOVEIS",
    .campos = {S(u"CMINV_NumPortaria", 16), Livre(u"INV_DataInicio", 10), Livre(u"INV_DataConclusao", 10),
               V(u"INV_ValTotal", 17), S(u"INV_NomeArqPDF", 20)},
};

constexpr auto kSqlUltimaComissao = R"(
SELECT FIRST 1 EXTRACT(YEAR FROM DTPORTARIA_COM) AS ANOPORTARIA_COM, PORTARIA_COM, DTPORTARIA_COM
  FROM PT_COMISSAO_REAV
 WHERE DTPORTARIA_COM <= ?
 ORDER BY DTPORTARIA_COM DESC, CODIGO_COM DESC)";

// The movements up to the reference day of the entity's assets acquired by then (the
// entity as text: over every entity it is 0's). Always one row.
constexpr auto kSqlTotalInventario = R"(
SELECT CAST(? AS INTEGER) AS EMPRESA,
       COALESCE(SUM(M.VALOR_MOV), 0) AS INV_VALTOTAL
  FROM PT_MOVBEM M
  JOIN PT_CADPAT A ON A.CODIGO_PAT = M.CODIGO_PAT_MOV
 WHERE M.TIPO_MOV <> 'S' AND M.TIPO_MOV <> 'C'
   AND M.DATA_MOV <= ?
   AND M.EMPRESA_MOV = CAST(? AS VARCHAR(10))
   AND A.DATAE_PAT <= ?)";

const Checagem kInventario00001{
    "INVENTARIO_BENS_MOVEIS.00001", u"Número da Portaria",
    u"Módulo Patrimônio > Menu Tabelas > Cadastro de Comissão > Deverá haver pelo menos uma comissão "
    u"cadastrada com sua portaria. Caso ja tenha cadastrado, verifique tambem os registros de movimentação "
    u"de bens se foi informado o código de comissão. (Necessário para todos os registros)"};

void INVENTARIO_BENS_MOVEIS(TdmArqs& e)
{
    Escrita w(e, kInventario);
    if (!w.selecionada())
        return;
    const QString& ano = e.carga().Ano;
    const QDate referencia =
        core::Retorna_ultimo_dia_mes(quint16(e.carga().Mes.toInt()), quint16(ano.toInt()));
    const data::ClientDataSet comissao = e.consultar(sql(kSqlUltimaComissao), {db::Value(referencia)});
    QString portaria;
    QString anoPortaria;
    if (!comissao.isEmpty()) {
        portaria = comissao.value(QStringLiteral("PORTARIA_COM")).toString();
        anoPortaria = comissao.value(QStringLiteral("ANOPORTARIA_COM")).toString();
    }
    const QString entidade = QString::number(e.carga().Entidade);
    w.SQL({.sql = sql(kSqlTotalInventario),
           .porEntidade = true,
           .parametros = {entidade, db::Value(referencia), entidade, db::Value(referencia)}});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        if (portaria.isEmpty())
            logar(e, kInventario00001, QStringLiteral("Número da Portaria não pode ser vazia."));
        s(u"CMINV_NumPortaria", numeroPortaria(portaria, anoPortaria));
        s(u"INV_DataInicio", QStringLiteral("01/01/") + ano);
        s(u"INV_DataConclusao", QStringLiteral("31/12/") + ano);
        s(u"INV_ValTotal", f.decimal("INV_VALTOTAL"));
        s(u"INV_NomeArqPDF", QStringLiteral("INV_") + ano + e.carga().Mes + u'_' +
                                 core::STRZERO(portaria, 5) + QStringLiteral(".PDF"));
    });
}

// ---------------------------------------------------------------------------------------
// COMISSAO_INV_BENS_MOVEIS and COMISSAO_REAVALIACAO_BENS: one record per commission
// appointed in the month (both files list the same commissions).

constexpr Layout kComissaoInventario{
    .nome = u"COMISSAO_INV_BENS_MOVEIS",
    .saida = u"CdsComissao_Inv_Bens_Moveis",
    .campos = {S(u"CMINV_NumPortaria", 16), D(u"CMINV_DataPortaria"), S(u"CMINV_NomeArqPDF", 22)},
};

constexpr Layout kComissaoReavaliacao{
    .nome = u"COMISSAO_REAVALIACAO_BENS",
    .saida = u"CdsComissao_Reavaliacao_Bens",
    .campos = {S(u"CMRVBENS_NumPortaria", 16), D(u"CMRVBENS_DataPortaria"), S(u"CMRVBENS_NomeArqPDF", 25)},
};

constexpr auto kSqlComissoes = R"(
SELECT A.PORTARIA_COM,
       EXTRACT(YEAR FROM A.DTPORTARIA_COM) AS ANOPORTARIA,
       A.DTPORTARIA_COM
  FROM PT_COMISSAO_REAV A
 WHERE %1
 ORDER BY A.DTPORTARIA_COM, A.CODIGO_COM)";

// A query of the commissions or members of the month, `coluna` the ordinance date.
std::function<Consulta()> consultaDoMes(TdmArqs& e, const char* texto, const char* coluna)
{
    return [&e, texto, coluna] {
        const TrechoSelect mes = condicaoMesDaCarga(e, QString::fromLatin1(coluna));
        return Consulta{.sql = sql(texto).arg(mes.texto), .parametros = mes.parametros};
    };
}

void escreverComissoes(TdmArqs& e, const Layout& layout)
{
    const Campo* campos = layout.campos.begin();
    escrever(e, layout, consultaDoMes(e, kSqlComissoes, "A.DTPORTARIA_COM"),
             [campos](const Fonte& f, Saida& s) {
                 s(campos[0].nome, numeroPortaria(f("PORTARIA_COM"), f("ANOPORTARIA")));
                 s(campos[1].nome, f.data("DTPORTARIA_COM"));
                 s(campos[2].nome, QString());
             });
}

void COMISSAO_INV_BENS_MOVEIS(TdmArqs& e)
{
    escreverComissoes(e, kComissaoInventario);
}

void COMISSAO_REAVALIACAO_BENS(TdmArqs& e)
{
    escreverComissoes(e, kComissaoReavaliacao);
}

// ---------------------------------------------------------------------------------------
// The members of the commissions of the month.

QString colunasMembro()
{
    return sqlIdentificacaoPessoa(QStringLiteral("A.TIPO_MEM"), QStringLiteral("A.MATRIC_MEM"),
                                  QStringLiteral("A.CPF_MEM")) +
           QStringLiteral(" AS IDENTIFICACAO,\n       ") +
           sqlTipoIdentificacao(QStringLiteral("A.TIPO_MEM")) + QStringLiteral(" AS TIPO");
}

constexpr auto kSolucaoMembro =
    u"Entre no Módulo Patrimonio > Menu 02-Tabela > Menu 02.05 - Cadastro de Comissão.";

// The identification type of a member: a digit, or no value. Any other text (a letter where
// the type of person belongs) is logged with `checagem` and leaves the field without value,
// as a type the integer field cannot take.
void tipoIdentificacao(TdmArqs& e, Saida& s, const char16_t* campo, const QString& tipo, const char* erro,
                       const QString& identificacao)
{
    if (!tipo.trimmed().isEmpty() && !tipo.trimmed().at(0).isDigit()) {
        e.Log(QString::fromLatin1(erro), QStringLiteral("Tipo de Identificação do Membro"),
              QStringLiteral("E"), e.Arq,
              QStringLiteral("Tipo de Identificação do Membro da Comissão inválido: \"") + tipo +
                  QStringLiteral("\". CPF/Matricula: ") + identificacao,
              QString::fromUtf16(kSolucaoMembro), e.linhaAtual());
        return;
    }
    campoInteiro(e, s, campo, tipo);
}

// MEMBRO_COMISSAO_REAVALIAC_BENS and MEMBRO_INVENTARIO_BENS_MOVEIS: one record per member of
// every commission appointed in the month.
struct MembroComissao {
    Layout layout;
    const char* sql;
    const char16_t* identificacao;
    const char16_t* tipo;
    const char16_t* dataInicio; // the ordinance date, in the inventory file
    Checagem tipoVazio;
    const char* tipoInvalido;
};

// %1 DISTINCT or nothing, %2 the identification columns, %3 the month.
constexpr auto kSqlMembros = R"(
SELECT %1B.PORTARIA_COM,
       EXTRACT(YEAR FROM B.DTPORTARIA_COM) AS ANOPORTARIA,
       B.DTPORTARIA_COM,
       %2
  FROM PT_MEMBRO_COM_REAV A
  JOIN PT_COMISSAO_REAV B ON B.CODIGO_COM = A.CODIGO_COM_MEM
 WHERE %3
 ORDER BY 3, 1, 4)";

const MembroComissao kMembroReavaliacao{
    .layout = {.nome = u"MEMBRO_COMISSAO_REAVALIAC_BENS",
               .saida = u"CdsMembro_Comissao_Reavaliac_Bens",
               .campos = {S(u"CMRVBENS_NumPortaria", 16), S(u"CMRVBENS_IdentificBeneficiado", 20),
                          Inteiro(u"CMRVBENS_IdentificTipo")}},
    .sql = "DISTINCT ",
    .identificacao = u"CMRVBENS_IdentificBeneficiado",
    .tipo = u"CMRVBENS_IdentificTipo",
    .dataInicio = nullptr,
    .tipoVazio = {"MEMBRO_COMISSAO_REAVALIAC_BENS.00001", u"Membro da Comissão", kSolucaoMembro, u"A"},
    .tipoInvalido = "MEMBRO_COMISSAO_REAVALIAC_BENS.00002",
};

const MembroComissao kMembroInventario{
    .layout = {.nome = u"MEMBRO_INVENTARIO_BENS_MOVEIS",
               .saida = u"CdsMEMBRO_INVENTARIO_BENS_MOVEIS",
               .campos = {S(u"CMINV_NumPortaria", 16), S(u"MIBM_IdentificMembro", 20), D(u"INV_DataInicio"),
                          Inteiro(u"MIBM_IdentificTipo")}},
    .sql = "",
    .identificacao = u"MIBM_IdentificMembro",
    .tipo = u"MIBM_IdentificTipo",
    .dataInicio = u"INV_DataInicio",
    .tipoVazio = {"MEMBRO_INVENTARIO_BENS_MOVEIS.00001", u"Membro da Comissão", kSolucaoMembro, u"A"},
    .tipoInvalido = "MEMBRO_INVENTARIO_BENS_MOVEIS.00002",
};

void escreverMembros(TdmArqs& e, const MembroComissao& m)
{
    const auto consulta = [&e, &m] {
        const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("B.DTPORTARIA_COM"));
        return Consulta{.sql = sql(kSqlMembros).arg(QString::fromLatin1(m.sql), colunasMembro(), mes.texto),
                        .parametros = mes.parametros};
    };
    escrever(e, m.layout, consulta, [&e, &m](const Fonte& f, Saida& s) {
        const QString texto = f("IDENTIFICACAO");
        const QString identificacao = e.ValidarRESP_IdentificResponsavel(texto, QStringLiteral("PATRIMONIO"));
        const QString tipo = f("TIPO");
        if (tipo.trimmed().isEmpty())
            logar(e, m.tipoVazio,
                  QStringLiteral("Identificação do Membro da Comissão não Informado. CPF/Matricula: ") +
                      texto);
        s(m.layout.campos.begin()[0].nome, numeroPortaria(f("PORTARIA_COM"), f("ANOPORTARIA")));
        s(m.identificacao, identificacao);
        if (m.dataInicio)
            s(m.dataInicio, f.data("DTPORTARIA_COM"));
        tipoIdentificacao(e, s, m.tipo, tipo, m.tipoInvalido, texto);
    });
}

void MEMBRO_COMISSAO_REAVALIAC_BENS(TdmArqs& e)
{
    escreverMembros(e, kMembroReavaliacao);
}

void MEMBRO_INVENTARIO_BENS_MOVEIS(TdmArqs& e)
{
    escreverMembros(e, kMembroInventario);
}

// MEMBRO_COM_INV_BENS_MOVEIS: one record per member of the month's first commission. Only a
// servant's registration is checked; any other member is written with the formatted digits
// of the stored number, unchecked.

constexpr Layout kMembroComInventario{
    .nome = u"MEMBRO_COM_INV_BENS_MOVEIS",
    .saida = u"CdsMEMBRO_COM_INV_BENS_MOVEIS",
    .campos = {S(u"CMINV_NumPortaria", 16), S(u"MCIBM_IdentificMembro", 20), Inteiro(u"MCIBM_IdentificTipo")},
};

// %1 the identification columns, %2 the month (of the commissions C).
constexpr auto kSqlMembrosPrimeiraComissao = R"(
SELECT B.PORTARIA_COM,
       EXTRACT(YEAR FROM B.DTPORTARIA_COM) AS ANOPORTARIA,
       %1
  FROM PT_MEMBRO_COM_REAV A
  JOIN PT_COMISSAO_REAV B ON B.CODIGO_COM = A.CODIGO_COM_MEM
 WHERE B.CODIGO_COM = (SELECT FIRST 1 C.CODIGO_COM FROM PT_COMISSAO_REAV C
                        WHERE %2
                        ORDER BY C.DTPORTARIA_COM, C.CODIGO_COM)
 ORDER BY 3)";

void MEMBRO_COM_INV_BENS_MOVEIS(TdmArqs& e)
{
    const auto consulta = [&e] {
        const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("C.DTPORTARIA_COM"));
        return Consulta{.sql = sql(kSqlMembrosPrimeiraComissao).arg(colunasMembro(), mes.texto),
                        .parametros = mes.parametros};
    };
    escrever(e, kMembroComInventario, consulta, [&e](const Fonte& f, Saida& s) {
        const QString texto = f("IDENTIFICACAO");
        const QString tipo = f("TIPO");
        const QString identificacao =
            tipo == u"1" ? e.ValidarRESP_IdentificResponsavel(texto, QStringLiteral("PATRIMONIO"))
                         : MascaraCnpjCpfCei(texto);
        s(u"CMINV_NumPortaria", numeroPortaria(f("PORTARIA_COM"), f("ANOPORTARIA")));
        s(u"MCIBM_IdentificMembro", identificacao);
        tipoIdentificacao(e, s, u"MCIBM_IdentificTipo", tipo, "MEMBRO_COM_INV_BENS_MOVEIS.00002", texto);
    });
}

const EntradaEscritor kEscritores[] = {
    {u"COMODATO_BENS", &COMODATO_BENS},
    {u"ITEM_COMODATO_BENS_IMOVEIS", &ITEM_COMODATO_BENS_IMOVEIS},
    {u"ITEM_COMODATO_BENS_MOVEIS", &ITEM_COMODATO_BENS_MOVEIS},
    {u"INVENTARIO_BENS_MOVEIS", &INVENTARIO_BENS_MOVEIS},
    {u"COMISSAO_INV_BENS_MOVEIS", &COMISSAO_INV_BENS_MOVEIS},
    {u"COMISSAO_REAVALIACAO_BENS", &COMISSAO_REAVALIACAO_BENS},
    {u"MEMBRO_COM_INV_BENS_MOVEIS", &MEMBRO_COM_INV_BENS_MOVEIS},
    {u"MEMBRO_COMISSAO_REAVALIAC_BENS", &MEMBRO_COMISSAO_REAVALIAC_BENS},
    {u"MEMBRO_INVENTARIO_BENS_MOVEIS", &MEMBRO_INVENTARIO_BENS_MOVEIS},
};

} // namespace

TabelaEscritores escritoresBensComodato()
{
    return kEscritores;
}

} // namespace layouts
