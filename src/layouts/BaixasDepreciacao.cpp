// Asset movement layouts of the monthly load: the month's write-offs, depreciation under a
// commission's ordinance (headers and items) and revaluation (headers and items) of real-estate
// and movable assets. Each real-estate and movable pair is one writer over the class's data.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasPatrimonio.h"
#include "port/PtBr.h"

namespace layouts {

using namespace engine;

namespace {

// Movements dated in the run's month of the exercise year; %1 is the date column.
constexpr auto kMesDoExercicio = R"(EXTRACT(MONTH FROM %1) = ?
   AND EXTRACT(YEAR FROM %1) = (SELECT CADCLI.MEXER FROM CADCLI))";

// Fills both %1 markers with the date column. The month stays a ? bound from the query's
// parameters, and the year comes from CADCLI.MEXER.
QString mesDoExercicio(const char* coluna)
{
    return sql(kMesDoExercicio).arg(QString::fromLatin1(coluna));
}

// The asset's number in the class's form; the source gives NUMERO_BEM and, for movables,
// CODIGO_TIP_PAT.
QString numeroDaClasse(const TdmArqs& e, ClasseBens classe, const Fonte& f)
{
    // Movables combine NUMERO_BEM with their asset type under the load's differentiated-numbering
    // flag. Real estate uses NUMERO_BEM alone. Every query that calls this for movables selects
    // CODIGO_TIP_PAT.
    if (classe == ClasseBens::Moveis)
        return numeroBemMovel(f("NUMERO_BEM"), f("CODIGO_TIP_PAT"), e.carga().CkNumeroBemMovelDiferenciado);
    return numeroBem(f("NUMERO_BEM"));
}

QString portariaDaFonte(const Fonte& f)
{
    // Builds the ordinance number from the commission's number and the year of its ordinance date.
    return numeroPortaria(f("PORTARIA_COM"), f("ANOPORTARIA"));
}

// ---------------------------------------------------------------------------------------
// BAIXA_BENS_IMOVEIS and BAIXA_BENS_MOVEIS: one record per write-off movement of the month.

constexpr Layout kBaixaBensImoveis{
    .nome = u"BAIXA_BENS_IMOVEIS",
    .saida = u"CdsBaixa_Bens_Imoveis",
    .campos =
        {Livre(u"IMOV_Matricula", 20),
         S(u"BXIMOV_Data", 10),
         V(u"BXIMOV_Valor", 17),
         {.nome = u"BXIMOV_ModalidadeBaixa", .formato = Formato::S, .tamanho = 2, .tipo = TipoCampo::Inteiro},
         S(u"LEI_Numero", 10),
         S(u"PLIC_Numero", 16),
         S(u"MLIC_Codigo", 2)},
};

// Unlike the real-estate file, the date is a D field here and several ordinance and report fields
// are added.
constexpr Layout kBaixaBensMoveis{
    .nome = u"BAIXA_BENS_MOVEIS",
    .saida = u"CdsBaixa_Bens_Moveis",
    .campos =
        {Livre(u"MOV_NumRP", 20),
         D(u"BXMOV_Data"),
         V(u"BXMOV_Valor", 17),
         {.nome = u"BXMOV_ModalidadeBaixa", .formato = Formato::S, .tamanho = 2, .tipo = TipoCampo::Inteiro},
         S(u"LEI_Numero", 10),
         S(u"BXMOV_NumPortaria", 16),
         S(u"BXMOV_DataPortaria", 10),
         S(u"PLIC_Numero", 16),
         S(u"MLIC_Codigo", 2),
         S(u"BXMOV_NumBoletimOcorrencia", 20),
         S(u"BXMOV_NumProcAdministrativo", 16),
         S(u"CG_Identificacao", 20)},
};

// %1 the accounts, %2 the bidding number of an installation that numbers its biddings itself
// ('M'), %3 the month. The bidding year is the process's, else the one its text carries.
constexpr auto kSqlBaixa = R"(
SELECT B.EMPRESA_PAT AS EMPRESA,
       COALESCE(B.SEQ_TCE,B.CODIGO_GRU_PAT||B.CHAPA_PAT) AS NUMERO_BEM,
       B.CODIGO_GRU_PAT AS GRUPO,
       B.CHAPA_PAT AS CHAPA,
       B.CODIGO_TIP_PAT,
       A.DATA_MOV AS DATA_BAIXA,
       A.VALOR_MOV * -1 AS VALOR_BAIXA,
       C.CODIGO_TCE_BAI AS MODALIDADE_BAIXA,
       CASE WHEN (SELECT CADCLI.VUVAD_NUMLIC FROM CADCLI) = 'M' THEN %2
            ELSE SUBSTRING(A.NUMLIC_MOV FROM 1 FOR 6) END AS PLIC_NUMERO,
       CASE WHEN D.DATAE IS NOT NULL THEN CAST(EXTRACT(YEAR FROM D.DATAE) AS VARCHAR(4))
            WHEN TRIM(F.PROCLIC) <> '' THEN '20' || SUBSTRING(F.PROCLIC FROM 8 FOR 2) END AS ANOLICITACAO,
       COALESCE(D.ESPECIETCE,
                CASE F.MODLIC WHEN 'CCO2' THEN '01' WHEN 'CCO5' THEN '02' WHEN 'TOM3' THEN '03'
                              WHEN 'TOM6' THEN '04' WHEN 'CON4' THEN '05' WHEN 'CON7' THEN '06'
                              WHEN 'LEIL' THEN '07' WHEN 'DI01' THEN '08' WHEN 'IN01' THEN '09'
                              WHEN 'PP01' THEN '12' WHEN 'PE01' THEN '13' ELSE '08' END) AS MLIC_CODIGO,
       A.DOCUMENTO_MOV AS LEI_NUMERO,
       EXTRACT(YEAR FROM A.DATA_MOV) AS ANOLEI,
       A.BOLETIM_OCORRENCIA_MOV AS BXMOV_NUMBOLETIMOCORRENCIA,
       A.PROC_ADM_MOV AS BXMOV_NUMPROCADMINISTRATIVO,
       E.INSMF AS CG_IDENTIFICACAO
  FROM PT_MOVBEM A
  JOIN PT_CADPAT B ON B.CODIGO_PAT = A.CODIGO_PAT_MOV
  JOIN PT_CADBAI C ON C.CODIGO_BAI = A.CODIGO_BAI_MOV
  LEFT JOIN CADLICITACAO F ON F.NLICITACAO = A.NUMLIC_MOV
  LEFT JOIN CADLIC D ON D.NUMLIC = F.NUMLIC
  LEFT JOIN DESFOR E ON E.CODIF = B.CODIGO_FOR_PAT
 WHERE %1
   AND A.TIPO_MOV = 'B'
   AND %3
 ORDER BY B.EMPRESA_PAT, A.DATA_MOV, 2, A.CODIGO_MOV)";
// Real estate uses the first ten characters of the bidding's LICITACAO.
constexpr auto kLicitacaoImoveis = "SUBSTRING(F.LICITACAO FROM 1 FOR 10)";
// Movables prefer the bidding's ESPECIETCE_NRO and fall back to the same ten characters. Both
// expressions only apply when CADCLI.VUVAD_NUMLIC is 'M'; otherwise the first six characters of
// NUMLIC_MOV are used.
constexpr auto kLicitacaoMoveis = "COALESCE(D.ESPECIETCE_NRO,SUBSTRING(F.LICITACAO FROM 1 FOR 10))";

// Shared solution text for both classes' unset write-off type checks.
constexpr auto kSolucaoTipoDeBaixa = u"Entre no Menu Configurações > Lançto. Manual > 20.00 Tipo de Baixa e "
                                     u"parametrize os códigos em vermelho.";
// Logged when the modality is empty or not a number.
const Checagem kBaixaBensImoveis00001{"BAIXA_BENS_IMOVEIS.00001", u"Tipo de Baixa", kSolucaoTipoDeBaixa};
// Logged when a real-estate bidding write-off has no bidding number.
const Checagem kBaixaBensImoveis00002{"BAIXA_BENS_IMOVEIS.00002", u"Número da Licitação",
                                      u"Módulo Patrimônio"};
// The movables' counterpart of the unset write-off type check.
const Checagem kBaixaBensMoveis00001{"BAIXA_BENS_MOVEIS.00001", u"Tipo de Baixa", kSolucaoTipoDeBaixa};
// Logged when a buyer modality's supplier has no identification.
const Checagem kBaixaBensMoveis00002{
    "BAIXA_BENS_MOVEIS.00002", u"Identificação do Fornecedor",
    u"Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e informe o Fornecedor."};
// Logged when a sale with bidding has no process number.
const Checagem kBaixaBensMoveis00003{"BAIXA_BENS_MOVEIS.00003", u"Processo Licitatório",
                                     u"Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens."};

// The write-off modalities whose sale names the buyer (the asset's supplier), the sale by
// bidding, and the theft or loss that cites its police report and administrative process.
constexpr auto kModalidadesComComprador = u"01,02,06,07";
// Compared against the two-digit form produced by StrZero1.
constexpr auto kModalidadeVendaLicitada = u"01";
// Only this modality carries the police report and the administrative process.
constexpr auto kModalidadeOcorrencia = u"03";
// In the real-estate file the bidding data go with the modality stored exactly as "4".
constexpr auto kModalidadeLicitadaImovel = u"4";

// The pair's differences.
struct ClasseBaixa {
    // Selects the account filter and the row mapping.
    ClasseBens classe;
    const Layout* layout;
    // Substituted for %2 in kSqlBaixa.
    const char* licitacao; // the bidding-number expression of a self-numbering installation
    // The check logged by modalidadeDaBaixa for this class.
    const Checagem* modalidadeVazia;
};

// Real-estate write-offs: matched to modality "4" for bidding data.
const ClasseBaixa kBaixaImoveis{.classe = ClasseBens::Imoveis,
                                .layout = &kBaixaBensImoveis,
                                .licitacao = kLicitacaoImoveis,
                                .modalidadeVazia = &kBaixaBensImoveis00001};
// Movable write-offs: the checks in checarBaixaMovel apply.
const ClasseBaixa kBaixaMoveis{.classe = ClasseBens::Moveis,
                               .layout = &kBaixaBensMoveis,
                               .licitacao = kLicitacaoMoveis,
                               .modalidadeVazia = &kBaixaBensMoveis00001};

// What a write-off's row writes besides its source columns.
struct DadosBaixa {
    // The law as VerificaLEI returns it from the document number's digits and the movement's year.
    QString varLeiNumero;
    QString modalidade; // empty when the stored modality is no number (field left without value)
    // Filled only for a bidding write-off. Otherwise it stays empty and is still written.
    QString PLIC_Numero;
    // Filled only for a bidding write-off, padded to two digits.
    QString MLIC_Codigo;
    // Filled only for movables of modality 03.
    QString boletim;
    // Filled only for movables of modality 03.
    QString processo;
    // Filled only for the buyer modalities of movables.
    QString VarCPFCNPJ;
};

// Pads the bidding number to eleven and appends its year: "123" with "2019" gives
// "00000000123/2019". A missing year leaves a trailing "/".
QString processoLicitatorio(const Fonte& f)
{
    return core::STRZERO(f("PLIC_NUMERO"), 11) + u'/' + f("ANOLICITACAO");
}

// The stored modality as the integer field takes it (its first two characters). A modality that
// is no number cannot be written: it is reported as not set up, and the field stays empty.
QString modalidadeDaBaixa(TdmArqs& e, const ClasseBaixa& c, const Fonte& f)
{
    // The first two characters are taken before the number test, so " 3" and "3 " both pass once
    // trimmed.
    const QString modalidade = Ret_MT(Formato::S, f("MODALIDADE_BAIXA"), 2);
    if (core::Empty(modalidade)) {
        logar(e, *c.modalidadeVazia, QStringLiteral("Tipo de Baixa da Modalidade não foi parametrizado."));
        return {};
    }
    // The parsed value is discarded; only whether the text is a number matters.
    bool numero = false;
    (void)modalidade.trimmed().toInt(&numero);
    if (!numero) {
        // The rejected code is quoted in the log, for example "AB".
        logar(e, *c.modalidadeVazia,
              QStringLiteral("Tipo de Baixa da Modalidade não foi parametrizado. Código informado: ") +
                  modalidade);
        return {};
    }
    // Returned untrimmed, as Ret_MT produced it.
    return modalidade;
}

// Checks one real-estate write-off and logs its problems. It still returns whatever data was
// found, so the row is always written.
DadosBaixa checarBaixaImovel(TdmArqs& e, const Fonte& f)
{
    DadosBaixa d;
    d.varLeiNumero = e.VerificaLEI(QStringLiteral("PATRIMONIO"), core::OnlyDigit(f("LEI_NUMERO")),
                                   f("ANOLEI"), f("EMPRESA"), {}, true);
    d.modalidade = modalidadeDaBaixa(e, kBaixaImoveis, f);
    // The raw stored modality is compared, so "04" or " 4" does not match. The bidding data are
    // taken even when the modality was rejected above.
    if (f("MODALIDADE_BAIXA") == kModalidadeLicitadaImovel) {
        if (!f.vazio("PLIC_NUMERO")) {
            d.PLIC_Numero = processoLicitatorio(f);
            d.MLIC_Codigo = core::STRZERO(f("MLIC_CODIGO"), 2);
        } else {
            // The bidding fields then stay empty.
            logar(e, kBaixaBensImoveis00002,
                  QStringLiteral("Número da Licitação não informado para o Imóvel n.º ") +
                      numeroBem(f("NUMERO_BEM")) + u')');
        }
    }
    return d;
}

// Checks one movable write-off. An unusable modality stops the checks after the law, so the row
// carries only law and date data.
DadosBaixa checarBaixaMovel(TdmArqs& e, const Fonte& f)
{
    DadosBaixa d;
    d.varLeiNumero = e.VerificaLEI(QStringLiteral("PATRIMONIO"), core::OnlyDigit(f("LEI_NUMERO")),
                                   f("ANOLEI"), f("EMPRESA"), {}, false);
    d.modalidade = modalidadeDaBaixa(e, kBaixaMoveis, f);
    if (d.modalidade.isEmpty())
        return d;
    // Compared as two digits: "1" is modality 01.
    const QString modalidade = core::StrZero1(d.modalidade, 2);
    const QString bem = f("NUMERO_BEM");
    // Only the four listed two-digit codes match this substring test.
    if (QStringView(kModalidadesComComprador).contains(modalidade)) {
        // An empty masked identification is logged, and the field is then written empty.
        d.VarCPFCNPJ = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        if (core::Empty(d.VarCPFCNPJ))
            logar(e, kBaixaBensMoveis00002,
                  QStringLiteral(
                      "Identificação do Fornecedor não Encontrado no Cadastro do Patrimônio (Patrimônio "
                      "n.º ") +
                      bem + QStringLiteral(")!!!"));
    }
    // The bidding fields are filled even when PLIC_NUMERO is empty; that case is only logged.
    if (modalidade == kModalidadeVendaLicitada) {
        d.PLIC_Numero = processoLicitatorio(f);
        d.MLIC_Codigo = core::STRZERO(f("MLIC_CODIGO"), 2);
        if (f.vazio("PLIC_NUMERO"))
            logar(
                e, kBaixaBensMoveis00003,
                QStringLiteral("Número do Processo Licitatório não Encontrado no Cadastro do Patrimônio "
                               "(Patrimônio n.º ") +
                    bem +
                    QStringLiteral("). Obrigatório quando o tipo de baixa for \"1-Venda (com licitação)\""));
    }
    // Other modalities leave both report fields empty.
    if (modalidade == kModalidadeOcorrencia) {
        d.boletim = f("BXMOV_NUMBOLETIMOCORRENCIA");
        d.processo = f("BXMOV_NUMPROCADMINISTRATIVO");
    }
    return d;
}

// The real-estate date is the regional date text; the movable one goes through the date format.
void mapearBaixaImovel(Saida& s, const Fonte& f, const QString& numero, const DadosBaixa& d)
{
    // Writes the real-estate fields from the row and the checked data.
    s(u"IMOV_Matricula", numero);
    // Formatted here as regional text because the layout field is a 10-character S, not a date.
    s(u"BXIMOV_Data", port::PtBr::formatDate(f.data("DATA_BAIXA")));
    s(u"BXIMOV_Valor", f.decimal("VALOR_BAIXA"));
    // An unusable modality leaves the integer field unset rather than writing a non-number.
    if (!d.modalidade.isEmpty())
        s(u"BXIMOV_ModalidadeBaixa", d.modalidade);
    s(u"LEI_Numero", d.varLeiNumero);
    s(u"PLIC_Numero", d.PLIC_Numero);
    s(u"MLIC_Codigo", d.MLIC_Codigo);
}

void mapearBaixaMovel(Saida& s, const Fonte& f, const QString& numero, const DadosBaixa& d)
{
    s(u"MOV_NumRP", numero);
    s(u"BXMOV_Data", f.data("DATA_BAIXA"));
    s(u"BXMOV_Valor", f.decimal("VALOR_BAIXA"));
    if (!d.modalidade.isEmpty())
        s(u"BXMOV_ModalidadeBaixa", d.modalidade);
    s(u"LEI_Numero", d.varLeiNumero);
    // The ordinance number and date are always written empty.
    s(u"BXMOV_NumPortaria", QString());
    s(u"BXMOV_DataPortaria", QString());
    s(u"PLIC_Numero", d.PLIC_Numero);
    s(u"MLIC_Codigo", d.MLIC_Codigo);
    s(u"BXMOV_NumBoletimOcorrencia", d.boletim);
    s(u"BXMOV_NumProcAdministrativo", d.processo);
    s(u"CG_Identificacao", d.VarCPFCNPJ);
}

// Builds the write-off query for the class and writes it through escrever. Each row runs its
// class's checks (which log) and then its mapping. The query returns only 'B' movements of the
// run's month, ordered by entity, date, asset number and movement.
void escreverBaixas(TdmArqs& e, const ClasseBaixa& c)
{
    // sqlContasDaClasse limits the assets to the class's accounts. The licitacao expression fills
    // %2 and the month filter fills %3.
    const Consulta consulta{
        .sql = sql(kSqlBaixa).arg(sqlContasDaClasse(c.classe, QStringLiteral("B.CODIGO_CPL_PAT")),
                                  QString::fromLatin1(c.licitacao), mesDoExercicio("A.DATA_MOV")),
        .porEntidade = true,
        .parametros = {e.carga().Mes}};
    escrever(e, *c.layout, consulta, [&e, &c](const Fonte& f, Saida& s) {
        const QString numero = numeroDaClasse(e, c.classe, f);
        if (c.classe == ClasseBens::Imoveis)
            mapearBaixaImovel(s, f, numero, checarBaixaImovel(e, f));
        else
            mapearBaixaMovel(s, f, numero, checarBaixaMovel(e, f));
    });
}

// Real-estate write-offs.
void BAIXA_BENS_IMOVEIS(TdmArqs& e)
{
    escreverBaixas(e, kBaixaImoveis);
}

void BAIXA_BENS_MOVEIS(TdmArqs& e)
{
    // Movable write-offs.
    escreverBaixas(e, kBaixaMoveis);
}

// ---------------------------------------------------------------------------------------
// DEPRECIACAO_BENS_IMOVEIS and DEPRECIACAO_BENS_MOVEIS: one record per ordinance and day of
// the month's decreases under a commission; ITEM_DEPRECIACAO_BENS_IMOVEIS and
// ITEM_DEPRECIACAO_BENS_MOVEIS: one record per ordinance, day and asset of the month's
// depreciation, the movements summed.

constexpr Layout kDepreciacaoBensImoveis{
    .nome = u"DEPRECIACAO_BENS_IMOVEIS",
    .saida = u"CdsDepreciacao_Bens_Imoveis",
    .campos = {S(u"DPIMOV_NumPortaria", 16), D(u"DPIMOV_DataPortaria"), D(u"DPIMOV_Data"),
               S(u"PESS_Matricula", 10), D(u"DPIMOV_DataAutorizacao"), S(u"DPIMOV_NomeArqPDF", 23)},
};

// The movables' PDF-name field is 22 characters, one less than the real-estate one.
constexpr Layout kDepreciacaoBensMoveis{
    .nome = u"DEPRECIACAO_BENS_MOVEIS",
    .saida = u"CdsDepreciacao_Bens_Moveis",
    .campos = {S(u"DPMOV_NumPortaria", 16), D(u"DPMOV_DataPortaria"), D(u"DPMOV_Data"),
               S(u"PESS_Matricula", 10), D(u"DPMOV_DataAutorizacao"), S(u"DPMOV_NomeArqPDF", 22)},
};

// Items repeat the header's ordinance number and movement date for each asset.
constexpr Layout kItemDepreciacaoBensImoveis{
    .nome = u"ITEM_DEPRECIACAO_BENS_IMOVEIS",
    .saida = u"CdsItem_Depreciacao_Bens_Imoveis",
    .campos = {S(u"DPIMOV_NumPortaria", 16), Livre(u"IMOV_Matricula", 20), V(u"IDPIMOV_Valor", 17),
               D(u"DPIMOV_Data")},
};

// Same shape as the real-estate items, with the movable number.
constexpr Layout kItemDepreciacaoBensMoveis{
    .nome = u"ITEM_DEPRECIACAO_BENS_MOVEIS",
    .saida = u"CdsItem_Depreciacao_Bens_Moveis",
    .campos = {S(u"DPMOV_NumPortaria", 16), Livre(u"MOV_NumRP", 20), V(u"IDPMOV_Valor", 17),
               D(u"DPMOV_Data")},
};

// Every decrease under a commission, whatever its depreciation flag. %1 the accounts, %2 the month.
constexpr auto kSqlDepreciacao = R"(
SELECT DISTINCT C.EMPRESA_PAT AS EMPRESA,
       A.PORTARIA_COM,
       EXTRACT(YEAR FROM A.DTPORTARIA_COM) AS ANOPORTARIA,
       A.DTPORTARIA_COM AS DATA_PORTARIA,
       A.DTPORTARIA_COM AS DATA_AUTORIZACAO,
       B.DATA_MOV AS DATA_MOVIMENTO,
       D.MATR_ORDENA AS PESS_MATRICULA
  FROM PT_COMISSAO_REAV A
  JOIN PT_MOVBEM B ON B.CODIGO_COM_MOV = A.CODIGO_COM
  JOIN PT_CADPAT C ON C.CODIGO_PAT = B.CODIGO_PAT_MOV
  JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA_PAT
 WHERE B.VALOR_MOV < 0
   AND B.TIPO_MOV = 'R'
   AND %1
   AND %2
 ORDER BY 1, 2, 3, 6, 4, 7)";

// The flagged depreciation only; %1 the accounts, %2 the month, %3 the movable's asset type.
constexpr auto kSqlItemDepreciacao = R"(
SELECT B.EMPRESA_PAT AS EMPRESA,
       D.PORTARIA_COM,
       EXTRACT(YEAR FROM D.DTPORTARIA_COM) AS ANOPORTARIA,
       A.DATA_MOV AS DATA_MOVIMENTO,
       COALESCE(B.SEQ_TCE,B.CODIGO_GRU_PAT||B.CHAPA_PAT) AS NUMERO_BEM%3,
       CASE WHEN SUM(A.VALOR_MOV) > 0 THEN SUM(A.VALOR_MOV) ELSE SUM(A.VALOR_MOV) * -1 END AS VALOR
  FROM PT_MOVBEM A
  JOIN PT_CADPAT B ON B.CODIGO_PAT = A.CODIGO_PAT_MOV
  JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA_PAT
  JOIN PT_COMISSAO_REAV D ON D.CODIGO_COM = A.CODIGO_COM_MOV
 WHERE %1
   AND A.TIPO_MOV = 'R'
   AND A.VALOR_MOV < 0
   AND %2
   AND COALESCE(A.DEPRECIACAO_MOV, 'N') = 'S'
 GROUP BY 1, 2, 3, 4, 5%3
 ORDER BY 1, 2, 3, 4, 5)";
// Fills both %3 markers of the item query, adding the asset type to the select list and to the
// GROUP BY. Real estate passes an empty string, so both markers vanish.
constexpr auto kTipoDoBemMovel = ",\n       B.CODIGO_TIP_PAT";

// Shared solution for every missing depreciation-date check.
constexpr auto kSolucaoDataDepreciacao = u"Módulo Patrimonio > Tabelas > Cadastro de Comissão";
// Logged when the real-estate entity has no authoriser registration.
const Checagem kDepreciacaoBensImoveis00001{"DEPRECIACAO_BENS_IMOVEIS.00001", u"Matrícula do Ordenador",
                                            u"Módulo TCE-MT > Configurações > Entidade"};
// Logged when the movables' entity has no authoriser registration.
const Checagem kDepreciacaoBensMoveis00001{
    "DEPRECIACAO_BENS_MOVEIS.00001", u"Ordenador de Despesa",
    u"Configurações > Entidades > Aba Autorizador de Despesa > Campo Matricula."};
// Logged when a real-estate header row has no movement date.
const Checagem kDepreciacaoBensImoveis00002{"DEPRECIACAO_BENS_IMOVEIS.00002", u"Data da Depreciação",
                                            kSolucaoDataDepreciacao};
// Logged when a movables header row has no movement date.
const Checagem kDepreciacaoBensMoveis00002{"DEPRECIACAO_BENS_MOVEIS.00002", u"Data da Depreciação",
                                           kSolucaoDataDepreciacao};
// Logged when a real-estate item row has no movement date.
const Checagem kItemDepreciacaoBensImoveis00001{"ITEM_DEPRECIACAO_BENS_IMOVEIS.00001", u"Data da Depreciação",
                                                kSolucaoDataDepreciacao};
// Logged when a movables item row has no movement date.
const Checagem kItemDepreciacaoBensMoveis00001{"ITEM_DEPRECIACAO_BENS_MOVEIS.00001", u"Data da Depreciação",
                                               kSolucaoDataDepreciacao};

// The pair's differences: layouts, field names and log rows.
struct ClasseDepreciacao {
    // Drives the account filter for both queries and the asset numbering of the items.
    ClasseBens classe;
    // The header layout, one record per DISTINCT header row.
    const Layout* cabecalho;
    // The item layout, one record per summed group.
    const Layout* itens;
    // The first six field-name members name the class's own layout fields, so the shared mapping
    // functions write either file.
    const char16_t* numPortaria;
    const char16_t* dataPortaria;
    const char16_t* data;
    const char16_t* dataAutorizacao;
    const char16_t* nomeArqPdf;
    // The asset-number field of the item layout.
    const char16_t* numeroBem;
    // The value field of the item layout.
    const char16_t* valorItem;
    // Check logged when PESS_MATRICULA is empty.
    const Checagem* semOrdenador;
    // Problem text for that check, completed with the entity when ordenadorCitaEntidade is set.
    const char16_t* problemaSemOrdenador;
    bool ordenadorCitaEntidade; // the problem text ends with the entity
    // Checked on header rows.
    const Checagem* semData;
    // Checked on item rows.
    const Checagem* itemSemData;
};

// Real-estate depreciation: the authoriser problem names the entity.
const ClasseDepreciacao kDepreciacaoImoveis{
    .classe = ClasseBens::Imoveis,
    .cabecalho = &kDepreciacaoBensImoveis,
    .itens = &kItemDepreciacaoBensImoveis,
    .numPortaria = u"DPIMOV_NumPortaria",
    .dataPortaria = u"DPIMOV_DataPortaria",
    .data = u"DPIMOV_Data",
    .dataAutorizacao = u"DPIMOV_DataAutorizacao",
    .nomeArqPdf = u"DPIMOV_NomeArqPDF",
    .numeroBem = u"IMOV_Matricula",
    .valorItem = u"IDPIMOV_Valor",
    .semOrdenador = &kDepreciacaoBensImoveis00001,
    .problemaSemOrdenador = u"Matrícula do Ordenador de Despesa não Informado. Empresa: ",
    .ordenadorCitaEntidade = true,
    .semData = &kDepreciacaoBensImoveis00002,
    .itemSemData = &kItemDepreciacaoBensImoveis00001,
};

// Movable depreciation: the authoriser problem text stands alone.
const ClasseDepreciacao kDepreciacaoMoveis{
    .classe = ClasseBens::Moveis,
    .cabecalho = &kDepreciacaoBensMoveis,
    .itens = &kItemDepreciacaoBensMoveis,
    .numPortaria = u"DPMOV_NumPortaria",
    .dataPortaria = u"DPMOV_DataPortaria",
    .data = u"DPMOV_Data",
    .dataAutorizacao = u"DPMOV_DataAutorizacao",
    .nomeArqPdf = u"DPMOV_NomeArqPDF",
    .numeroBem = u"MOV_NumRP",
    .valorItem = u"IDPMOV_Valor",
    .semOrdenador = &kDepreciacaoBensMoveis00001,
    .problemaSemOrdenador = u"Ordenador de Despesa que autorizou o lançamento contábil não encontrado.",
    .ordenadorCitaEntidade = false,
    .semData = &kDepreciacaoBensMoveis00002,
    .itemSemData = &kItemDepreciacaoBensMoveis00001,
};

// The entity is always appended, in both classes.
QString problemaSemData(const Fonte& f)
{
    return QStringLiteral(
               "Data em que foi realizada a depreciação não foi informada e é obrigatória. Empresa: ") +
           f("EMPRESA");
}

// The authoriser's registration padded to ten, empty when the entity has none.
QString matriculaOrdenador(TdmArqs& e, const ClasseDepreciacao& c, const Fonte& f)
{
    // The entity's registration from TABEMPRESA, padded: "123" gives "0000000123".
    if (!f.vazio("PESS_MATRICULA"))
        return core::STRZERO(f("PESS_MATRICULA"), 10);
    QString problema = QString::fromUtf16(c.problemaSemOrdenador);
    if (c.ordenadorCitaEntidade)
        problema += f("EMPRESA");
    // The header is still written, with an empty registration.
    logar(e, *c.semOrdenador, problema);
    return {};
}

// The headers carry no ordinance copy: the PDF name stays empty.
void mapearDepreciacao(Saida& s, const ClasseDepreciacao& c, const Fonte& f, const QString& matricula)
{
    // Writes the header fields under the class's own field names.
    s(c.numPortaria, portariaDaFonte(f));
    // The ordinance date and the authorisation date both come from the same DTPORTARIA_COM.
    s(c.dataPortaria, f.data("DATA_PORTARIA"));
    s(c.data, f.data("DATA_MOVIMENTO"));
    s(u"PESS_Matricula", matricula);
    s(c.dataAutorizacao, f.data("DATA_AUTORIZACAO"));
    s(c.nomeArqPdf, QString());
}

// Writes one item under the class's own field names.
void mapearItemDepreciacao(Saida& s, const ClasseDepreciacao& c, const Fonte& f, const QString& numero)
{
    s(c.numPortaria, portariaDaFonte(f));
    s(c.numeroBem, numero);
    // The summed value of the group, already made positive by the query.
    s(c.valorItem, f.decimal("VALOR"));
    s(c.data, f.data("DATA_MOVIMENTO"));
}

// Writes one header per distinct entity, ordinance, year, dates and registration of the month's
// negative revaluation movements. Every such movement counts, flagged or not, so a header may have
// no items while the items take only flagged depreciation.
void escreverDepreciacao(TdmArqs& e, const ClasseDepreciacao& c)
{
    const Consulta consulta{.sql = sql(kSqlDepreciacao)
                                       .arg(sqlContasDaClasse(c.classe, QStringLiteral("C.CODIGO_CPL_PAT")),
                                            mesDoExercicio("B.DATA_MOV")),
                            .porEntidade = true,
                            .parametros = {e.carga().Mes}};
    escrever(e, *c.cabecalho, consulta, [&e, &c](const Fonte& f, Saida& s) {
        const QString matricula = matriculaOrdenador(e, c, f);
        // A missing date is logged and the header is still written.
        if (f.nulo("DATA_MOVIMENTO"))
            logar(e, *c.semData, problemaSemData(f));
        mapearDepreciacao(s, c, f, matricula);
    });
}

// Writes one item per entity, ordinance, year, day and asset (and asset type for movables) of the
// month's flagged depreciation. Only negative movements are summed, so the CASE always negates the
// sum: −10 and −5 give 15.
void escreverItensDepreciacao(TdmArqs& e, const ClasseDepreciacao& c)
{
    const Consulta consulta{.sql =
                                sql(kSqlItemDepreciacao)
                                    .arg(sqlContasDaClasse(c.classe, QStringLiteral("B.CODIGO_CPL_PAT")),
                                         mesDoExercicio("A.DATA_MOV"),
                                         c.classe == ClasseBens::Moveis ? sql(kTipoDoBemMovel) : QString()),
                            .porEntidade = true,
                            .parametros = {e.carga().Mes}};
    escrever(e, *c.itens, consulta, [&e, &c](const Fonte& f, Saida& s) {
        // A missing date is logged and the item is still written.
        if (f.nulo("DATA_MOVIMENTO"))
            logar(e, *c.itemSemData, problemaSemData(f));
        mapearItemDepreciacao(s, c, f, numeroDaClasse(e, c.classe, f));
    });
}

// Real-estate depreciation headers.
void DEPRECIACAO_BENS_IMOVEIS(TdmArqs& e)
{
    escreverDepreciacao(e, kDepreciacaoImoveis);
}

void DEPRECIACAO_BENS_MOVEIS(TdmArqs& e)
{
    // Movable depreciation headers.
    escreverDepreciacao(e, kDepreciacaoMoveis);
}

void ITEM_DEPRECIACAO_BENS_IMOVEIS(TdmArqs& e)
{
    // Real-estate depreciation items.
    escreverItensDepreciacao(e, kDepreciacaoImoveis);
}

void ITEM_DEPRECIACAO_BENS_MOVEIS(TdmArqs& e)
{
    // Movable depreciation items.
    escreverItensDepreciacao(e, kDepreciacaoMoveis);
}

// ---------------------------------------------------------------------------------------
// REAVALIACAO_BENS: one record per ordinance, day and class of the month's revaluations;
// ITEM_REAVALIACAO_BENS_IMOVEIS and ITEM_REAVALIACAO_BENS_MOVEIS: one record per revaluation
// movement. Revaluations are the commission's movements without the depreciation flag, of
// either sign.

constexpr Layout kReavaliacaoBens{
    .nome = u"REAVALIACAO_BENS",
    .saida = u"CdsReavaliacao_Bens",
    .campos = {S(u"CMRVBENS_NumPortaria", 16), D(u"RVBENS_Data"), S(u"RVBENS_Tipo", 1),
               S(u"RVBENS_NomeArqPDF", 23)},
};

// The result code is written through V 1 ("1.0") and cut to the field's one character.
constexpr Layout kItemReavaliacaoBensImoveis{
    .nome = u"ITEM_REAVALIACAO_BENS_IMOVEIS",
    .saida = u"CdsItem_Reavaliacao_Bens_Imoveis",
    .campos = {S(u"RVBENS_NumPortaria", 16), Livre(u"IMOV_Matricula", 20), D(u"RVBENS_Data"),
               S(u"RVBENS_Tipo", 1), V(u"IRVIMOV_Valor", 17), V(u"IRVIMOV_ResultadoAvaliacao", 1, 1)},
};

// The result field takes the query's code through V with one decimal, as the layout note above
// explains.
constexpr Layout kItemReavaliacaoBensMoveis{
    .nome = u"ITEM_REAVALIACAO_BENS_MOVEIS",
    .saida = u"CdsItem_Reavaliacao_Bens_Moveis",
    .campos = {S(u"RVBENS_NumPortaria", 16), Livre(u"MOV_NumRP", 20), D(u"RVBENS_Data"), S(u"RVBENS_Tipo", 1),
               V(u"IRVMOV_Valor", 17), V(u"IRVMOV_ResultadoAvaliacao", 1, 1)},
};

// Every account. %1 the month.
constexpr auto kSqlReavaliacao = R"(
SELECT DISTINCT C.EMPRESA_PAT AS EMPRESA,
       A.PORTARIA_COM,
       EXTRACT(YEAR FROM A.DTPORTARIA_COM) AS ANOPORTARIA,
       B.DATA_MOV AS RVBENS_DATA,
       CASE WHEN C.CODIGO_CPL_PAT LIKE '1231%' THEN '2' ELSE '1' END AS RVBENS_TIPO
  FROM PT_COMISSAO_REAV A
  JOIN PT_MOVBEM B ON B.CODIGO_COM_MOV = A.CODIGO_COM
  JOIN PT_CADPAT C ON C.CODIGO_PAT = B.CODIGO_PAT_MOV
  JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA_PAT
 WHERE B.TIPO_MOV = 'R'
   AND COALESCE(B.DEPRECIACAO_MOV, 'N') = 'N'
   AND %1
 ORDER BY 1, 2, 3, 4, 5)";

// %1 the accounts, %2 the month.
constexpr auto kSqlItemReavaliacao = R"(
SELECT B.EMPRESA_PAT AS EMPRESA,
       C.PORTARIA_COM,
       EXTRACT(YEAR FROM C.DTPORTARIA_COM) AS ANOPORTARIA,
       COALESCE(B.SEQ_TCE,B.CODIGO_GRU_PAT||B.CHAPA_PAT) AS NUMERO_BEM,
       B.CODIGO_TIP_PAT,
       A.DATA_MOV AS RVBENS_DATA,
       CASE WHEN B.CODIGO_CPL_PAT LIKE '1231%' THEN '2' ELSE '1' END AS RVBENS_TIPO,
       ABS(A.VALOR_MOV) AS VALOR,
       CASE WHEN A.VALOR_MOV > 0 THEN '1' WHEN A.VALOR_MOV < 0 THEN '2' ELSE '3' END AS RESULTADO
  FROM PT_MOVBEM A
  JOIN PT_CADPAT B ON B.CODIGO_PAT = A.CODIGO_PAT_MOV
  JOIN PT_COMISSAO_REAV C ON C.CODIGO_COM = A.CODIGO_COM_MOV
  JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA_PAT
 WHERE A.TIPO_MOV = 'R'
   AND %1
   AND COALESCE(A.DEPRECIACAO_MOV, 'N') = 'N'
   AND %2
 ORDER BY 1, 2, 3, A.DATA_MOV, 4, A.CODIGO_MOV)";

// Only the items differ by class; the revaluation header is shared.
struct ClasseReavaliacao {
    // Drives the account filter and the asset numbering of the items.
    ClasseBens classe;
    // The item layout written for the class.
    const Layout* itens;
    // The class's asset-number field.
    const char16_t* numeroBem;
    // The class's value field, fed by ABS of the movement.
    const char16_t* valor;
    // The class's result field: 1 for a positive movement, 2 for negative, 3 for zero.
    const char16_t* resultado;
};

// Real-estate revaluation items.
const ClasseReavaliacao kReavaliacaoImoveis{.classe = ClasseBens::Imoveis,
                                            .itens = &kItemReavaliacaoBensImoveis,
                                            .numeroBem = u"IMOV_Matricula",
                                            .valor = u"IRVIMOV_Valor",
                                            .resultado = u"IRVIMOV_ResultadoAvaliacao"};
// Movable revaluation items.
const ClasseReavaliacao kReavaliacaoMoveis{.classe = ClasseBens::Moveis,
                                           .itens = &kItemReavaliacaoBensMoveis,
                                           .numeroBem = u"MOV_NumRP",
                                           .valor = u"IRVMOV_Valor",
                                           .resultado = u"IRVMOV_ResultadoAvaliacao"};

// The name the ordinance's copy would bear; no copy is exported.
QString arquivoPdfReavaliacao(const TdmArqs& e, const Fonte& f)
{
    // Concatenates year, month, "_" and the ordinance padded to five. Ordinance 7 gives "RVBENS_"
    // + year + month + "_00007.PDF".
    return QStringLiteral("RVBENS_") + e.carga().Ano + e.carga().Mes + u'_' +
           core::STRZERO(f("PORTARIA_COM"), 5) + QStringLiteral(".PDF");
}

// Writes one revaluation header.
void mapearReavaliacao(Saida& s, const Fonte& f, const QString& varArqPdf)
{
    s(u"CMRVBENS_NumPortaria", portariaDaFonte(f));
    s(u"RVBENS_Data", f.data("RVBENS_DATA"));
    // The class from the account prefix: '2' for accounts starting 1231, '1' for every other.
    s(u"RVBENS_Tipo", f("RVBENS_TIPO"));
    s(u"RVBENS_NomeArqPDF", varArqPdf);
}

// Writes one revaluation item.
void mapearItemReavaliacao(Saida& s, const ClasseReavaliacao& c, const Fonte& f, const QString& numero)
{
    s(u"RVBENS_NumPortaria", portariaDaFonte(f));
    s(c.numeroBem, numero);
    s(u"RVBENS_Data", f.data("RVBENS_DATA"));
    s(u"RVBENS_Tipo", f("RVBENS_TIPO"));
    s(c.valor, f.decimal("VALOR"));
    // Written as the code text the query produced.
    s(c.resultado, f("RESULTADO"));
}

// The header query has no account filter, so both classes share one file. DISTINCT gives one
// header per entity, ordinance, year, day and class, with every unflagged revaluation of either
// sign counted.
void REAVALIACAO_BENS(TdmArqs& e)
{
    const Consulta consulta{.sql = sql(kSqlReavaliacao).arg(mesDoExercicio("B.DATA_MOV")),
                            .porEntidade = true,
                            .parametros = {e.carga().Mes}};
    // The PDF name is computed per row, from its ordinance.
    escrever(e, kReavaliacaoBens, consulta,
             [&e](const Fonte& f, Saida& s) { mapearReavaliacao(s, f, arquivoPdfReavaliacao(e, f)); });
}

// One item per unflagged revaluation movement of the class's accounts in the month. The value is
// always positive, and its sign goes to the result code.
void escreverItensReavaliacao(TdmArqs& e, const ClasseReavaliacao& c)
{
    const Consulta consulta{.sql = sql(kSqlItemReavaliacao)
                                       .arg(sqlContasDaClasse(c.classe, QStringLiteral("B.CODIGO_CPL_PAT")),
                                            mesDoExercicio("A.DATA_MOV")),
                            .porEntidade = true,
                            .parametros = {e.carga().Mes}};
    escrever(e, *c.itens, consulta, [&e, &c](const Fonte& f, Saida& s) {
        mapearItemReavaliacao(s, c, f, numeroDaClasse(e, c.classe, f));
    });
}

void ITEM_REAVALIACAO_BENS_IMOVEIS(TdmArqs& e)
{
    // Real-estate revaluation items.
    escreverItensReavaliacao(e, kReavaliacaoImoveis);
}

void ITEM_REAVALIACAO_BENS_MOVEIS(TdmArqs& e)
{
    // Movable revaluation items.
    escreverItensReavaliacao(e, kReavaliacaoMoveis);
}

// Maps each layout name to its writer, with one entry per writer function above.
const EntradaEscritor kEscritores[] = {
    {u"BAIXA_BENS_IMOVEIS", &BAIXA_BENS_IMOVEIS},
    {u"BAIXA_BENS_MOVEIS", &BAIXA_BENS_MOVEIS},
    {u"DEPRECIACAO_BENS_IMOVEIS", &DEPRECIACAO_BENS_IMOVEIS},
    {u"DEPRECIACAO_BENS_MOVEIS", &DEPRECIACAO_BENS_MOVEIS},
    {u"ITEM_DEPRECIACAO_BENS_IMOVEIS", &ITEM_DEPRECIACAO_BENS_IMOVEIS},
    {u"ITEM_DEPRECIACAO_BENS_MOVEIS", &ITEM_DEPRECIACAO_BENS_MOVEIS},
    {u"REAVALIACAO_BENS", &REAVALIACAO_BENS},
    {u"ITEM_REAVALIACAO_BENS_IMOVEIS", &ITEM_REAVALIACAO_BENS_IMOVEIS},
    {u"ITEM_REAVALIACAO_BENS_MOVEIS", &ITEM_REAVALIACAO_BENS_MOVEIS},
};

} // namespace

TabelaEscritores escritoresBaixasDepreciacao()
{
    // Returns the static table, which lives for the whole program.
    return kEscritores;
}

} // namespace layouts
