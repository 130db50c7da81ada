// Asset register layouts: the real-estate and movable assets of the asset module (the whole
// register at the end of the previous year in the initial load, reconciled with the ledger's
// opening balances; the month's acquisitions in the monthly load) and the commitments through
// which the month's assets were bought.
#include "core/Funcoes.h"
#include "engine/Escrita.h"
#include "engine/Formatacao.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPatrimonio.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// A log row whose fix location names the record (the checks' fixed text is only its start).
void logarComSolucao(TdmArqs& e, const Checagem& c, const QString& problema, const QString& solucao)
{
    e.Log(QString::fromLatin1(c.erro), QString::fromUtf16(c.descricao), QString::fromUtf16(c.tipo), e.Arq,
          problema, solucao, e.linhaAtual());
}

// The day the register is valued at: 31 December of the previous year in the initial load,
// the last day of the run's month otherwise.
QDate dataDeCorte(const TdmArqs& e)
{
    const int ano = e.carga().Ano.toInt();
    if (e.carga().cargaInicial())
        return QDate(ano - 1, 12, 31);
    return core::Retorna_ultimo_dia_mes(quint16(e.carga().Mes.toInt()), quint16(ano));
}

// The register's period: acquired on or before the cut-off day (initial load) or in the run's
// month of the exercise year; the placeholder takes dataDeCorte or the month (parametrosPeriodo).
constexpr auto kPeriodoInicial = "A.DATAE_PAT <= ?";
constexpr auto kPeriodoMensal = R"(EXTRACT(MONTH FROM A.DATAE_PAT) = ?
   AND EXTRACT(YEAR FROM A.DATAE_PAT) = (SELECT CADCLI.MEXER FROM CADCLI))";

QString periodo(const TdmArqs& e)
{
    return QString::fromLatin1(e.carga().cargaInicial() ? kPeriodoInicial : kPeriodoMensal);
}

db::Value parametroPeriodo(const TdmArqs& e)
{
    return e.carga().cargaInicial() ? db::Value(dataDeCorte(e)) : db::Value(e.carga().Mes);
}

// Real estate received from another entity (origin 'O', kind "Recebido" in any case) stays out
// of the register and of its total. A missing origin or kind is no such asset.
constexpr auto kNaoRecebido =
    "NOT (COALESCE(A.ORIG_PAT, '') = 'O' AND UPPER(COALESCE(A.ORIGTIPO_PAT, '')) = 'RECEBIDO')";

// The current value: the asset's movements up to the cut-off day.
constexpr auto kValorAtual = R"((SELECT SUM(M.VALOR_MOV) FROM PT_MOVBEM M
        WHERE M.CODIGO_PAT_MOV = A.CODIGO_PAT AND M.DATA_MOV <= ?))";

// ---------------------------------------------------------------------------------------
// Reconciliation of the initial load: the register's total at the cut-off day against the
// ledger's opening balances of the class's accounts, both as the texts the user reads.

struct Conciliacao {
    ClasseBens classe;
    const char16_t* bens; // "Bens Imóveis", "Bens Móveis"
    Checagem aviso;
};

// The register's total is the movements up to the cut-off day of the class's assets acquired
// by then. The file's rows already carry that value for every asset with sector and department
// (VALOR_ATUAL); the assets without them, which the file leaves out, are summed here. The
// movement date is compared as "+ 0" so that the movements are reached through their asset,
// after the few assets without sector are found, not through the date index.
constexpr auto kSqlTotalForaDoArquivo = R"(
SELECT SUM(Z.VALOR_MOV) AS TOTALPATRIMONIAL
  FROM PT_CADPAT A
  JOIN PT_MOVBEM Z ON Z.CODIGO_PAT_MOV = A.CODIGO_PAT
 WHERE A.DATAE_PAT <= ?
   AND %1%2
   AND NOT EXISTS (SELECT 1 FROM PT_CADPATS B
                     JOIN PT_CADPATD C ON C.CODIGO_DES = B.CODIGO_DES_SET
                    WHERE B.CODIGO_SET = A.CODIGO_SET_PAT)
   AND Z.DATA_MOV + 0 <= ?)";

constexpr auto kSqlTotalContabil = R"(
SELECT COALESCE(SUM(CASE WHEN %1 THEN DEBIT - CREDI END), 0) -
       COALESCE(SUM(CASE WHEN %2 THEN DEBIT - CREDI END), 0) AS TOTALCONTABIL
  FROM CONDIA_TCE
 WHERE DATAE = ?%3)";

QString sqlPrefixo(const char* prefixo)
{
    return QStringLiteral("BALCO LIKE '") + QString::fromLatin1(prefixo) + QStringLiteral("%'");
}

port::Decimal somar(TdmArqs& e, const QString& texto, const std::vector<db::Value>& parametros)
{
    const data::ClientDataSet cds = e.consultar(texto, parametros);
    return cds.isEmpty() ? port::Decimal() : cds.recordAt(0).value(0).toDecimal();
}

// With one entity chosen both totals are that entity's (its assets, its ledger rows); over every
// entity both cover every entity.
void conciliar(TdmArqs& e, const Conciliacao& c, const port::Decimal& totalDasLinhas)
{
    const QDate corte = dataDeCorte(e);
    const int entidade = e.carga().Entidade;
    const QString filtroBens = entidade != 0 ? QStringLiteral(" AND A.EMPRESA_PAT = ?") : QString();
    const QString filtroLivro = entidade != 0 ? QStringLiteral(" AND UG = ?") : QString();

    QString contas = sqlContasDaClasse(c.classe, QStringLiteral("A.CODIGO_CPL_PAT"));
    if (c.classe == ClasseBens::Imoveis)
        contas += QStringLiteral(" AND ") + QString::fromLatin1(kNaoRecebido);
    std::vector<db::Value> parametros = {db::Value(corte), db::Value(corte)};
    if (entidade != 0)
        parametros = {db::Value(corte), db::Value(entidade), db::Value(corte)};
    const port::Decimal patrimonial =
        totalDasLinhas + somar(e, sql(kSqlTotalForaDoArquivo).arg(contas, filtroBens), parametros);

    const ContasConciliacao livro = contasConciliacao(c.classe);
    QStringList somadas;
    for (const char* prefixo : livro.somadas)
        somadas.append(sqlPrefixo(prefixo));
    parametros = {db::Value(QDate(e.carga().Ano.toInt(), 1, 1))};
    if (entidade != 0)
        parametros.emplace_back(entidade);
    const port::Decimal contabil = somar(e,
                                         sql(kSqlTotalContabil)
                                             .arg(u'(' + somadas.join(QStringLiteral(" OR ")) + u')',
                                                  sqlPrefixo(livro.subtraida), filtroLivro),
                                         parametros);

    const QString textoPatrimonial = textoTotalConciliacao(patrimonial);
    const QString textoContabil = textoTotalConciliacao(contabil);
    if (textoPatrimonial == textoContabil)
        return;
    const QString bens = QString::fromUtf16(c.bens);
    logarSemLinha(e, c.aviso,
                  QStringLiteral("Montante dos Valores dos ") + bens +
                      QStringLiteral(" Não confere com o total do Plano de Contas \rValor Total ") + bens +
                      QStringLiteral(" calculado....: ") + textoPatrimonial +
                      QStringLiteral("\rValor Total ") + bens + QStringLiteral(" contabilizado: ") +
                      textoContabil);
}

// ---------------------------------------------------------------------------------------
// BENS_IMOVEIS: one record per real-estate or intangible asset of the register.

constexpr Layout kBensImoveis{
    .nome = u"BENS_IMOVEIS",
    .saida = u"CdsBens_Imoveis",
    .campos = {S(u"IMOV_Matricula", 20),      I(u"IMOV_TipoAquisicao"),    D(u"IMOV_DataAquisicao"),
               S(u"IMOV_Descricao", 120),     S(u"IMOV_Predial", 1),       S(u"IMOV_Cartorio", 50),
               V(u"IMOV_Valor", 17),          V(u"IMOV_ValResidual", 17),  V(u"IMOV_ValLiquidoContabil", 17),
               V(u"IMOV_Tamanho", 17),        S(u"IMOV_Localizacao", 120), S(u"IMOV_Complemento", 60),
               S(u"IMOV_Bairro", 30),         S(u"IMOV_CEP", 9),           S(u"IMOV_CodMunicipio", 6),
               S(u"LEI_Numero", 10),          I(u"DVPB_NumSequencial"),    S(u"IMOV_Motivo", 120),
               S(u"IMOV_CPF_CNPJPessoa", 20), S(u"IMOV_NomePessoa", 60)},
};

// %1 the acquisition type, %2 the accounts, %3 the received assets left out, %4 the period.
constexpr auto kSqlBensImoveis = R"(
SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA,
       A.CODIGO_GRU_PAT AS GRUPO,
       A.CHAPA_PAT AS CHAPA,
       COALESCE(A.SEQ_TCE,A.CODIGO_GRU_PAT||A.CHAPA_PAT) AS IMOV_MATRICULA,
       SUBSTRING(A.DISCR_PAT FROM 1 FOR 120) AS IMOV_DESCRICAO,
       %5 AS VALOR_ATUAL,
       A.VALRES_PAT AS VALOR_RESIDUAL,
       CAST(A.DATAE_PAT AS DATE) AS IMOV_DATAAQUISICAO,
       %1 AS IMOV_TIPOAQUISICAO,
       DF.NOME AS IMOV_CARTORIO,
       CAST(SUBSTRING(A.OBS_PAT FROM 1 FOR 120) AS VARCHAR(120)) AS IMOV_MOTIVO,
       A.CPFCNPJ_DOACAO_PAT AS IMOV_CPF_CNPJPESSOA,
       A.NOME_DOACAO_PAT AS IMOV_NOMEPESSOA,
       SUBSTRING(A.LEI_PAT FROM 1 FOR 5) AS LEI_NUMERO,
       SUBSTRING(A.LEI_PAT FROM 7 FOR 4) AS ANOLEI,
       COALESCE(RU.DESCRICAO,A.PROPRI_PAT) AS IMOV_LOCALIZACAO,
       COALESCE(SUBSTRING(A.PROPRI_PAT FROM 1 FOR 60),SUBSTRING(BA.DESCRICAO FROM 1 FOR 30),'-') AS IMOV_COMPLEMENTO,
       A.AREATOT_PAT AS IMOV_TAMANHO,
       CASE WHEN A.AREAEDIF_PAT > 0 THEN 'S' ELSE 'N' END AS IMOV_PREDIAL,
       SUBSTRING(MU.CODIGO FROM 1 FOR 6) AS IMOV_CODMUNICIPIO,
       SUBSTRING(BA.DESCRICAO FROM 1 FOR 30) AS IMOV_BAIRRO,
       COALESCE(MU.COCEP,'00000') || '-000' AS IMOV_CEP
  FROM PT_CADPAT A
  JOIN PT_CADPATS B ON B.CODIGO_SET = A.CODIGO_SET_PAT
  JOIN PT_CADPATD C ON C.CODIGO_DES = B.CODIGO_DES_SET
  LEFT JOIN DESFOR DF ON DF.CODIF = A.CODIGO_CAR_PAT
  LEFT JOIN CADRUA RU ON RU.CODIGO = A.CODIGO_RUA_PAT
  LEFT JOIN TABMUNICIPIO MU ON MU.NOMECIDADE = A.CIDADE_PAT
  LEFT JOIN CADBAIRRO BA ON BA.CODIGO = A.CODIGO_BAIRRO_PAT
 WHERE %4
   AND %2
   AND %3
 ORDER BY 1, 4, 2, 3)";

const Checagem kBensImoveis00001{
    "BENS_IMOVEIS.00001", u"Endereço do Imóvel",
    u"Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens > Aba Bens Imóveis > "
    u"Aba Localização, verificar endereço. "};
const Checagem kBensImoveis00003{
    "BENS_IMOVEIS.00003", u"Bairro do Imóvel",
    u"Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens > Aba Bens Imóveis > "
    u"Aba Localização, verificar bairro. "};
const Checagem kBensImoveis00004{
    "BENS_IMOVEIS.00004", u"Código do Município",
    u"Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens > Aba Bens Imóveis > Aba Localização, verificar "
    u"nome da cidade. \rPelo nome da cidade, certificar do seu cadastro em Tabelas > Localidades > "
    u"Cidades. "};
const Checagem kBensImoveis00002{
    "BENS_IMOVEIS.00002", u"Motivo da Incorporação",
    u"Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens > Aba Dados Cadastrais > "
    u"Campo Observações Complementares. "};
const Conciliacao kConciliacaoImoveis{
    .classe = ClasseBens::Imoveis,
    .bens = u"Bens Imóveis",
    .aviso =
        {"BENS_IMOVEIS.00005", u"Total de Imóveis e Total Contábil",
         u"Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens;\rCertificar dos saldos nas contas "
         u"contábeis: "
         u"\r1222101 + 122910201 + 1222102 + 122910202 + 1223102 + 1229103 + 1227104 + 1232 + 1238102 + "
         u"1238104 + 1238106 + 1239102 + 124 (MENOS) 1232106 \r\rVerificação conforme validação: T18-02 - "
         u"SALDO INICIAL DE BENS IMÓVEIS E INTANGÍVEIS EM 2019",
         u"A"},
};

// The donor of a donated asset: the stored CPF or CNPJ, and the stored name or else the name of
// the supplier registered under that number.
struct Doador {
    QString cpfCnpj;
    QString nome;
};

Doador doador(TdmArqs& e, const QString& cpfCnpj, const QString& nome)
{
    Doador d{.cpfCnpj = MascaraCnpjCpfCei(cpfCnpj), .nome = nome};
    if (core::Empty(d.nome))
        d.nome = e.AchaCNPJFornecedor(d.cpfCnpj);
    return d;
}

void checarBemImovel(TdmArqs& e, const Fonte& f)
{
    const QString bem = QStringLiteral(" (Grupo/Chapa: ") + f("GRUPO") + u'/' + f("CHAPA") + u')';
    if (f.vazio("IMOV_LOCALIZACAO"))
        logar(e, kBensImoveis00001, QStringLiteral("Localização do Bem não pode ser vazio") + bem);
    if (f.vazio("IMOV_BAIRRO"))
        logar(e, kBensImoveis00003, QStringLiteral("Bairro do Bem não pode ser vazio") + bem);
    if (f.vazio("IMOV_CODMUNICIPIO"))
        logar(e, kBensImoveis00004, QStringLiteral("Código do Município do Bem não pode ser vazio") + bem);
    if (f("IMOV_TIPOAQUISICAO") == u"4" && f.vazio("IMOV_MOTIVO"))
        logar(e, kBensImoveis00002, QStringLiteral("Motivo da Incorporação do Bem não pode ser vazio") + bem);
}

void mapearBemImovel(Saida& s, const Fonte& f, const QString& varLeiNumero, const Doador& d)
{
    s(u"IMOV_Matricula", numeroBem(f("IMOV_MATRICULA")));
    s(u"IMOV_TipoAquisicao", f("IMOV_TIPOAQUISICAO"));
    s(u"IMOV_DataAquisicao", f.data("IMOV_DATAAQUISICAO"));
    s(u"IMOV_Descricao", f("IMOV_DESCRICAO"));
    s(u"IMOV_Predial", f("IMOV_PREDIAL"));
    s(u"IMOV_Cartorio", f("IMOV_CARTORIO"));
    s(u"IMOV_Valor", f.decimal("VALOR_ATUAL"));
    s(u"IMOV_ValResidual", f.decimal("VALOR_RESIDUAL"));
    s(u"IMOV_ValLiquidoContabil", f.decimal("VALOR_ATUAL"));
    s(u"IMOV_Tamanho", f.decimal("IMOV_TAMANHO"));
    s(u"IMOV_Localizacao", f("IMOV_LOCALIZACAO"));
    s(u"IMOV_Complemento", f("IMOV_COMPLEMENTO"));
    s(u"IMOV_Bairro", f("IMOV_BAIRRO"));
    s(u"IMOV_CEP", f("IMOV_CEP"));
    s(u"IMOV_CodMunicipio", f("IMOV_CODMUNICIPIO"));
    s(u"LEI_Numero", varLeiNumero);
    s(u"IMOV_Motivo", f("IMOV_MOTIVO"));
    s(u"IMOV_CPF_CNPJPessoa", d.cpfCnpj);
    s(u"IMOV_NomePessoa", d.nome);
}

void BENS_IMOVEIS(TdmArqs& e)
{
    Escrita w(e, kBensImoveis);
    if (!w.selecionada())
        return;
    const QString texto = sql(kSqlBensImoveis)
                              .arg(sqlTipoAquisicao(ClasseBens::Imoveis, QStringLiteral("A.ORIG_PAT")),
                                   sqlContasDaClasse(ClasseBens::Imoveis, QStringLiteral("A.CODIGO_CPL_PAT")),
                                   QString::fromLatin1(kNaoRecebido), periodo(e), sql(kValorAtual));
    w.SQL({.sql = texto, .porEntidade = true, .parametros = {dataDeCorte(e), parametroPeriodo(e)}});
    port::Decimal totalDasLinhas;
    w.percorrerLinhas([&e, &totalDasLinhas](const Fonte& f, Saida& s) {
        totalDasLinhas += f.decimal("VALOR_ATUAL");
        const QString varLeiNumero = e.VerificaLEI(QStringLiteral("PATRIMONIO"), f("LEI_NUMERO"), f("ANOLEI"),
                                                   f("EMPRESA"), {}, false);
        const QString tipo = f("IMOV_TIPOAQUISICAO");
        const Doador d = tipo == u"2" || tipo == u"5"
                             ? doador(e, f("IMOV_CPF_CNPJPESSOA"), f("IMOV_NOMEPESSOA"))
                             : Doador{};
        checarBemImovel(e, f);
        mapearBemImovel(s, f, varLeiNumero, d);
    });
    if (e.carga().cargaInicial())
        conciliar(e, kConciliacaoImoveis, totalDasLinhas);
    w.fechar();
}

// ---------------------------------------------------------------------------------------
// BENS_MOVEIS: one record per movable asset of the register.

constexpr Layout kBensMoveis{
    .nome = u"BENS_MOVEIS",
    .saida = u"CdsBens_Moveis",
    .campos = {Livre(u"MOV_NumRP", 20), I(u"MOV_TipoAquisicao"), D(u"MOV_DataAquisicao"),
               S(u"MOV_Descricao", 120), V(u"MOV_ValAquisicao", 17), V(u"MOV_ValResidual", 17),
               V(u"MOV_ValLiquidoContabil", 17), S(u"MOV_NumNF", 10), I(u"DVPB_NumSequencial"),
               S(u"INV_NumPortaria", 16), S(u"INV_DataInicio", 10), S(u"MOV_Motivo", 120),
               S(u"MOV_CPF_CNPJPessoa", 20), S(u"MOV_NomePessoa", 60)},
};

// %1 the acquisition type, %2 the accounts, %3 the period, %4 the current value; in the monthly
// load only assets with an acquisition movement (%5, %6).
constexpr auto kSqlBensMoveis = R"(
SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA,
       COALESCE(A.SEQ_TCE,A.CODIGO_GRU_PAT||A.CHAPA_PAT) AS MOV_NUMRP,
       CAST('GRUPO: '||A.CODIGO_GRU_PAT||' - CHAPA: '||A.CHAPA_PAT AS VARCHAR(40)) AS CODIGO,
       SUBSTRING(A.DISCR_PAT FROM 1 FOR 120) AS MOV_DESCRICAO,
       (SELECT SUM(Q.VALOR_MOV) FROM PT_MOVBEM Q
         WHERE Q.CODIGO_PAT_MOV = A.CODIGO_PAT AND Q.TIPO_MOV = 'A') AS VALOR_AQUISICAO,
       A.VALRES_PAT AS VALOR_RESIDUAL,
       %4 AS VALOR_ATUAL,
       CAST(A.DATAE_PAT AS DATE) AS MOV_DATAAQUISICAO,
       %1 AS MOV_TIPOAQUISICAO,
       A.CPFCNPJ_DOACAO_PAT AS MOV_CPF_CNPJPESSOA,
       A.NOME_DOACAO_PAT AS MOV_NOMEPESSOA,
       A.NOTA_PAT AS MOV_NUMNF,
       A.CODIGO_TIP_PAT
  FROM PT_CADPAT A
  JOIN PT_CADPATS B ON B.CODIGO_SET = A.CODIGO_SET_PAT
  JOIN PT_CADPATD C ON C.CODIGO_DES = B.CODIGO_DES_SET%5
 WHERE %3
   AND %2%6
 ORDER BY 1, 2, 3)";
constexpr auto kSqlBensMoveisAquisicao = R"(
  JOIN PT_MOVBEM D ON D.CODIGO_PAT_MOV = A.CODIGO_PAT)";
constexpr auto kCondicaoBensMoveisAquisicao = R"(
   AND D.TIPO_MOV = 'A')";

constexpr auto kSolucaoCadastroDeBens = u"Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens";
const Checagem kBensMoveis00001{"BENS_MOVEIS.00001", u"Descrição do Bem", kSolucaoCadastroDeBens};
const Checagem kBensMoveis00003{"BENS_MOVEIS.00003", u"CPF/CPNJ", kSolucaoCadastroDeBens};
const Checagem kBensMoveis00004{"BENS_MOVEIS.00004", u"Doador do Bem", kSolucaoCadastroDeBens};
const Checagem kBensMoveis00002{"BENS_MOVEIS.00002", u"Nota Fiscal", kSolucaoCadastroDeBens};
// The reconciliation warning shares its code with the donor-name error, as the court's
// validation list has it.
const Conciliacao kConciliacaoMoveis{
    .classe = ClasseBens::Moveis,
    .bens = u"Bens Móveis",
    .aviso =
        {"BENS_MOVEIS.00004", u"Total de Móveis e Total Contábil",
         u"Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens;\rCertificar dos saldos nas contas "
         u"contábeis: "
         u"1227101 + 1227103 + 1231 + 1238101 + 1238103 + 1238105 + 1239101 (MENOS) 1231107\r\rVerificação "
         u"conforme validação: T18-01 - SALDO INICIAL DE BENS MÓVEIS EM 2019",
         u"A"},
};

// Invoices are required of assets bought from 2006 on.
const QDate kInicioNotaFiscal(2006, 1, 1);

// What a movable's row writes besides its source columns.
struct DadosBemMovel {
    QString numeroNF;
    Doador doador;
    QString motivo;
};

DadosBemMovel checarBemMovel(TdmArqs& e, const Fonte& f)
{
    DadosBemMovel d;
    const QString codigo = f("CODIGO");
    const QString solucao = QString::fromUtf16(kSolucaoCadastroDeBens) + QStringLiteral(" (") + codigo + u')';
    if (f.vazio("MOV_DESCRICAO"))
        logar(e, kBensMoveis00001, QStringLiteral("Descrição do Bem não pode ser vazio (") + codigo + u')');
    const QString tipo = f("MOV_TIPOAQUISICAO");
    if (tipo == u"2") {
        d.doador = doador(e, f("MOV_CPF_CNPJPESSOA"), f("MOV_NOMEPESSOA"));
        if (core::Empty(d.doador.cpfCnpj))
            logarComSolucao(e, kBensMoveis00003,
                            QStringLiteral("Número do CPF/CPNJ do Doador do Bem não pode ser vazio"),
                            solucao);
        if (core::Empty(d.doador.nome))
            logarComSolucao(e, kBensMoveis00004, QStringLiteral("Nome do Doador do Bem não pode ser vazio"),
                            solucao);
    }
    if (tipo == u"1") {
        d.numeroNF = f("MOV_NUMNF");
        const QDate aquisicao = f.data("MOV_DATAAQUISICAO");
        if (aquisicao.isValid() && aquisicao >= kInicioNotaFiscal && core::Empty(d.numeroNF))
            logar(e, kBensMoveis00002,
                  QStringLiteral("Campo Nota Fiscal não pode ser vazio (") + codigo + u')');
    }
    if (tipo == u"4")
        d.motivo = QStringLiteral("Incorporação de Balanço");
    return d;
}

void mapearBemMovel(Saida& s, const Fonte& f, const QString& numero, const DadosBemMovel& d)
{
    s(u"MOV_NumRP", numero);
    s(u"MOV_TipoAquisicao", f("MOV_TIPOAQUISICAO"));
    s(u"MOV_DataAquisicao", f.data("MOV_DATAAQUISICAO"));
    s(u"MOV_Descricao", f("MOV_DESCRICAO"));
    s(u"MOV_ValAquisicao", f.decimal("VALOR_AQUISICAO"));
    s(u"MOV_ValResidual", f.decimal("VALOR_RESIDUAL"));
    s(u"MOV_ValLiquidoContabil", f.decimal("VALOR_ATUAL"));
    s(u"MOV_NumNF", d.numeroNF);
    s(u"INV_NumPortaria", QString());
    s(u"INV_DataInicio", QString());
    s(u"MOV_Motivo", d.motivo);
    s(u"MOV_CPF_CNPJPessoa", d.doador.cpfCnpj);
    s(u"MOV_NomePessoa", d.doador.nome);
}

void BENS_MOVEIS(TdmArqs& e)
{
    Escrita w(e, kBensMoveis);
    if (!w.selecionada())
        return;
    const bool mensal = !e.carga().cargaInicial();
    const QString texto =
        sql(kSqlBensMoveis)
            .arg(sqlTipoAquisicao(ClasseBens::Moveis, QStringLiteral("A.ORIG_PAT")),
                 sqlContasDaClasse(ClasseBens::Moveis, QStringLiteral("A.CODIGO_CPL_PAT")), periodo(e),
                 sql(kValorAtual), mensal ? sql(kSqlBensMoveisAquisicao) : QString(),
                 mensal ? sql(kCondicaoBensMoveisAquisicao) : QString());
    w.SQL({.sql = texto, .porEntidade = true, .parametros = {dataDeCorte(e), parametroPeriodo(e)}});
    const bool diferenciado = e.carga().CkNumeroBemMovelDiferenciado;
    port::Decimal totalDasLinhas;
    w.percorrerLinhas([&e, diferenciado, &totalDasLinhas](const Fonte& f, Saida& s) {
        totalDasLinhas += f.decimal("VALOR_ATUAL");
        const DadosBemMovel d = checarBemMovel(e, f);
        mapearBemMovel(s, f, numeroBemMovel(f("MOV_NUMRP"), f("CODIGO_TIP_PAT"), diferenciado), d);
    });
    if (e.carga().cargaInicial())
        conciliar(e, kConciliacaoMoveis, totalDasLinhas);
    w.fechar();
}

// ---------------------------------------------------------------------------------------
// BENS_IMOVEIS_EMPENHO and BENS_MOVEIS_EMPENHO: one record per commitment of an asset acquired
// in the run's month.

constexpr Layout kBensImoveisEmpenho{
    .nome = u"BENS_IMOVEIS_EMPENHO",
    .saida = u"CdsBens_Imoveis_Empenho",
    .campos = {S(u"IMOV_Matricula", 20), S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3),
               Livre(u"Emp_Numero", 11)},
};

constexpr Layout kBensMoveisEmpenho{
    .nome = u"BENS_MOVEIS_EMPENHO",
    .saida = u"CdsBens_Moveis_Empenho",
    .campos = {Livre(u"MOV_NumRP", 20), S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3),
               Livre(u"Emp_Numero", 11)},
};

// %1 the accounts, %2 the run's month of the exercise year as a range of acquisition dates.
// The commitment of the exercise of its year, found by number.
constexpr auto kSqlBensImoveisEmpenho = R"(
SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA,
       COALESCE(A.SEQ_TCE,A.CODIGO_GRU_PAT||A.CHAPA_PAT) AS IMOV_MATRICULA,
       B.NEMPG_PTE AS EMP_NUMERO,
       B.ANOEMP_PTE AS ANOEMP,
       E.ORGAO AS ORG_CODIGO,
       E.UNIDADE AS UNOR_CODIGO
  FROM PT_CADPAT A
  JOIN PT_CADPAT_EMPEN B ON B.CODIGO_PAT_PTE = A.CODIGO_PAT
  LEFT JOIN DESPES D ON D.NEMPG = B.NEMPG_PTE AND EXTRACT(YEAR FROM D.DATAE) = B.ANOEMP_PTE
                    AND D.VADEM > 0 AND D.TPEM <> 'EX'
  LEFT JOIN DESDIS E ON E.FICHA = D.FICHA AND E.EMPRESA = A.EMPRESA_PAT
 WHERE %2
   AND %1
 ORDER BY 1, 2, 4, 3, 5, 6)";

// Organ and unit of an extra-budgetary allocation come from the commitment's former budget code.
// The commitment is the one whose key, or whose number when it has no key, is the asset's
// commitment key, or its number when it has no key; the two alternatives are written apart so
// that each is found through its own index (a COALESCE on both sides is compared row by row
// against every commitment). %1 the run's month of the exercise year as a range of acquisition
// dates, so that the month's assets are found by their date.
constexpr auto kSqlBensMoveisEmpenho = R"(
SELECT DISTINCT A.EMPRESA_PAT AS EMPRESA,
       COALESCE(A.SEQ_TCE,A.CODIGO_GRU_PAT||A.CHAPA_PAT) AS MOV_NUMRP,
       A.CODIGO_TIP_PAT,
       D.NEMPG_PTE AS EMP_NUMERO,
       D.ANOEMP_PTE AS ANOEMP,
       CASE WHEN E.EXTRA = 'S' THEN COALESCE(SUBSTRING(F.CODLO_ANT FROM 3 FOR 2), E.ORGAO, C.ORGAO_DES)
            ELSE COALESCE(C.ORGAO_DES, E.ORGAO) END AS ORG_CODIGO,
       CASE WHEN E.EXTRA = 'S' THEN COALESCE(SUBSTRING(F.CODLO_ANT FROM 5 FOR 2), E.UNIDADE, C.UNIDADE_DES)
            ELSE COALESCE(C.UNIDADE_DES, E.UNIDADE) END AS UNOR_CODIGO
  FROM PT_CADPAT A
  JOIN PT_MOVBEM M ON M.CODIGO_PAT_MOV = A.CODIGO_PAT
  JOIN PT_CADPATS B ON B.CODIGO_SET = A.CODIGO_SET_PAT
  JOIN PT_CADPATD C ON C.CODIGO_DES = B.CODIGO_DES_SET
  LEFT JOIN PT_CADPAT_EMPEN D ON D.CODIGO_PAT_PTE = A.CODIGO_PAT
  LEFT JOIN DESPES F ON F.PKEMP = COALESCE(D.PKEMP_PTE, D.NEMPG_PTE)
                     OR (F.PKEMP IS NULL AND F.NEMPG = COALESCE(D.PKEMP_PTE, D.NEMPG_PTE))
  LEFT JOIN DESDIS E ON E.FICHA = F.FICHA
 WHERE %1
   AND A.ORIG_PAT = 'C'
   AND M.CODIGO_CPL_MOV LIKE '1231%'
 ORDER BY 1, 2, 5, 4, 6, 7)";

constexpr auto kSolucaoEmpenhoDoBem =
    u"Entre no Módulo Patrimônio > Menu Patrimônio > Cadastro de Bens e altere o patrimônio Grupo/Chapa: ";
const Checagem kBensMoveisEmpenho00001{"BENS_MOVEIS_EMPENHO.00001", u"Número do Empenho",
                                       kSolucaoEmpenhoDoBem};
const Checagem kBensMoveisEmpenho00002{"BENS_MOVEIS_EMPENHO.00002", u"Código do Orgão", kSolucaoEmpenhoDoBem};
const Checagem kBensMoveisEmpenho00003{"BENS_MOVEIS_EMPENHO.00003", u"Código da Unidade",
                                       kSolucaoEmpenhoDoBem};

// The commitment as the court cites it: the number padded to six, "/" and its year.
QString numeroEmpenhoDoBem(const Fonte& f)
{
    return Ret_MT(Formato::S, core::STRZERO(f("EMP_NUMERO"), 6), 6) + u'/' + f("ANOEMP");
}

void checarBemMovelEmpenho(TdmArqs& e, const Fonte& f)
{
    const QString solucao = QString::fromUtf16(kSolucaoEmpenhoDoBem) + f("MOV_NUMRP");
    if (f.vazio("EMP_NUMERO"))
        logarComSolucao(e, kBensMoveisEmpenho00001, QStringLiteral("Número do Empenho não pode ser vazio"),
                        solucao);
    if (f.vazio("ORG_CODIGO"))
        logarComSolucao(e, kBensMoveisEmpenho00002, QStringLiteral("Código do Orgão não pode ser vazio"),
                        solucao);
    if (f.vazio("UNOR_CODIGO"))
        logarComSolucao(e, kBensMoveisEmpenho00003, QStringLiteral("Código da Unidade não pode ser vazio"),
                        solucao);
}

void mapearBemEmpenho(Saida& s, const Fonte& f, const char16_t* campoNumero, const QString& numero,
                      bool zeroADireitaNaUnidade)
{
    s(campoNumero, numero);
    s(u"ORG_Codigo", f("ORG_CODIGO"));
    s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), zeroADireitaNaUnidade));
    s(u"Emp_Numero", numeroEmpenhoDoBem(f));
}

void BENS_IMOVEIS_EMPENHO(TdmArqs& e)
{
    const auto consulta = [&e] {
        const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAE_PAT"));
        return Consulta{.sql = sql(kSqlBensImoveisEmpenho)
                                   .arg(sqlContasDaClasse(ClasseBens::Imoveis, QStringLiteral("A.CODIGO_CPL_PAT")),
                                        mes.texto),
                        .porEntidade = true,
                        .parametros = mes.parametros};
    };
    const bool unidade = e.carga().CkZeroADireitaNaUnidade;
    escrever(e, kBensImoveisEmpenho, consulta, [unidade](const Fonte& f, Saida& s) {
        mapearBemEmpenho(s, f, u"IMOV_Matricula", f("IMOV_MATRICULA"), unidade);
    });
}

void BENS_MOVEIS_EMPENHO(TdmArqs& e)
{
    const auto consulta = [&e] {
        const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DATAE_PAT"));
        return Consulta{
            .sql = sql(kSqlBensMoveisEmpenho).arg(mes.texto), .porEntidade = true, .parametros = mes.parametros};
    };
    const bool unidade = e.carga().CkZeroADireitaNaUnidade;
    const bool diferenciado = e.carga().CkNumeroBemMovelDiferenciado;
    escrever(e, kBensMoveisEmpenho, consulta, [&e, unidade, diferenciado](const Fonte& f, Saida& s) {
        checarBemMovelEmpenho(e, f);
        mapearBemEmpenho(s, f, u"MOV_NumRP",
                         numeroBemMovel(f("MOV_NUMRP"), f("CODIGO_TIP_PAT"), diferenciado), unidade);
    });
}

const EntradaEscritor kEscritores[] = {
    {u"BENS_IMOVEIS", &BENS_IMOVEIS},
    {u"BENS_MOVEIS", &BENS_MOVEIS},
    {u"BENS_IMOVEIS_EMPENHO", &BENS_IMOVEIS_EMPENHO},
    {u"BENS_MOVEIS_EMPENHO", &BENS_MOVEIS_EMPENHO},
};

} // namespace

TabelaEscritores escritoresBens()
{
    return kEscritores;
}

} // namespace layouts
