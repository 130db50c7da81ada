// Bidding commission layouts of the immediate load: the commissions (one per ordinance) that
// judge the processes of the sending date, and their members with role and CPF. Neither
// filters by entity. The member file checks its ordinances against the commission file.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasLicitacao.h"

namespace layouts {

using namespace engine;

namespace {

// ---------------------------------------------------------------------------------------
// COMISSAO_PROC_LICIT: one record per commission ordinance of the processes of the date.

constexpr Layout kComissao{
    .nome = u"COMISSAO_PROC_LICIT",
    .saida = u"CdsComissao_Proc_Licit",
    .campos = {S(u"CMPLIC_NumPortaria", 16), D(u"CMPLIC_DataPortaria"), S(u"CMPLIC_NomeArqPDF", 23)},
};

// One "?": the sending date.
constexpr auto kSqlComissao = R"(
SELECT DISTINCT A.PORTARIA AS CMPLIC_NUMPORTARIA,
       EXTRACT(YEAR FROM A.DATA) AS ANOPORTARIA,
       A.DATA AS CMPLIC_DATAPORTARIA
  FROM COMISSAO A
  JOIN LICITCOMISS B ON B.CODCOMISS = A.CODCOMISS
  JOIN CADLIC C ON C.NUMLIC = B.NUMLIC
 WHERE C.DTENVIO_TCE = ?
 ORDER BY 1, 3)";

// An ordinance whose digits are no number: the record is written with the digits as they are.
const Checagem kComissao00001{"COMISSAO_PROC_LICIT.00001", u"Número da Portaria",
                              u"Módulo Compras > Licitação > Comissão de Licitação: informe o número da "
                              u"Portaria somente com algarismos."};

void COMISSAO_PROC_LICIT(TdmArqs& e)
{
    escrever(e, kComissao, Consulta{.sql = sql(kSqlComissao), .parametros = {dataEnvio(e)}},
             [&](const Fonte& f, Saida& s) {
                 s(u"CMPLIC_NumPortaria",
                   numeroPortaria(e, kComissao00001, f("CMPLIC_NUMPORTARIA"), f("ANOPORTARIA")));
                 s(u"CMPLIC_DataPortaria", f.data("CMPLIC_DATAPORTARIA"));
                 s(u"CMPLIC_NomeArqPDF", QString());
             });
}

// ---------------------------------------------------------------------------------------
// MEMBRO_COMISSAO_PROC_LICIT: one record per member of a commission of the exercise year that
// judges a process of the date.

constexpr Layout kMembro{
    .nome = u"MEMBRO_COMISSAO_PROC_LICIT",
    .saida = u"CdsMembro_Comissao_Proc_Licit",
    .campos = {S(u"CMPLIC_NumPortaria", 16), S(u"MCMPLIC_Tipo", 1), I(u"MCMPLIC_NumSequencial"),
               S(u"MCMPLIC_Funcao", 1), S(u"CG_Identificacao", 20)},
};

// One "?": the sending date. The CPF is rebuilt as 999.999.999-99 from its digits.
constexpr auto kSqlMembro = R"(
SELECT DISTINCT B.PORTARIA AS CMPLIC_NUMPORTARIA,
       EXTRACT(YEAR FROM B.DATA) AS ANOPORTARIA,
       '1' AS MCMPLIC_TIPO,
       A.CODIGO AS MCMPLIC_NUMSEQUENCIAL,
       CASE WHEN A.CARGO LIKE 'PREG%' THEN '2'
            WHEN A.CARGO LIKE 'SECRET%' THEN '3'
            WHEN A.CARGO LIKE 'PRESID%' THEN '2'
            ELSE '1' END AS MCMPLIC_FUNCAO,
       SUBSTRING(REPLACE(REPLACE(A.CPF, '.', ''), '-', '') FROM 1 FOR 3) || '.' ||
       SUBSTRING(REPLACE(REPLACE(A.CPF, '.', ''), '-', '') FROM 4 FOR 3) || '.' ||
       SUBSTRING(REPLACE(REPLACE(A.CPF, '.', ''), '-', '') FROM 7 FOR 3) || '-' ||
       SUBSTRING(REPLACE(REPLACE(A.CPF, '.', ''), '-', '') FROM 10 FOR 2) AS CG_IDENTIFICACAO,
       A.NOME AS MCMPLIC_NOME
  FROM MEMBROS A
  JOIN COMISSAO B ON B.CODCOMISS = A.CODCOMISS
  JOIN LICITCOMISS C ON C.CODCOMISS = B.CODCOMISS
  JOIN CADLIC D ON D.NUMLIC = C.NUMLIC
 WHERE D.DTENVIO_TCE = ?
   AND EXTRACT(YEAR FROM B.DATA) = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI)
 ORDER BY A.CODIGO)";

const Checagem kMembro00001{"MEMBRO_COMISSAO_PROC_LICIT.00001", u"Número da Portaria",
                            u"Módulo Compras > Licitação > Comissão de Licitação: informe o número da "
                            u"Portaria somente com algarismos."};

void MEMBRO_COMISSAO_PROC_LICIT(TdmArqs& e)
{
    escrever(e, kMembro, Consulta{.sql = sql(kSqlMembro), .parametros = {dataEnvio(e)}},
             [&](const Fonte& f, Saida& s) {
                 const QString portaria =
                     numeroPortaria(e, kMembro00001, f("CMPLIC_NUMPORTARIA"), f("ANOPORTARIA"));
                 if (!portaria.isEmpty())
                     checarPai(e, kPaiComissao, {portaria.left(16)});
                 s(u"CMPLIC_NumPortaria", portaria);
                 s(u"MCMPLIC_Tipo", f("MCMPLIC_TIPO"));
                 s(u"MCMPLIC_NumSequencial", f("MCMPLIC_NUMSEQUENCIAL"));
                 s(u"MCMPLIC_Funcao", f("MCMPLIC_FUNCAO"));
                 s(u"CG_Identificacao", MascaraCnpjCpfCei(f("CG_IDENTIFICACAO")));
             });
}

const EntradaEscritor kEscritores[] = {
    {u"COMISSAO_PROC_LICIT", &COMISSAO_PROC_LICIT},
    {u"MEMBRO_COMISSAO_PROC_LICIT", &MEMBRO_COMISSAO_PROC_LICIT},
};

} // namespace

TabelaEscritores escritoresComissaoLicitacao()
{
    return kEscritores;
}

} // namespace layouts
