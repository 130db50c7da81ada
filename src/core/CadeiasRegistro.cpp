/*
 * Describes the register chains of TDM as data: for each chain, the TDM member it belongs to, its
 * default select, its typed fields and the flags of its write-back. Small helpers turn a column
 * name plus type, width and decimals into a CampoCadeia. obr, chave and semGravar then change that
 * field in place and return it, while mascara and lookup return an altered copy, so each field
 * reads as one chained expression. cadeiasRegistro gathers the descriptors into a vector. Members
 * and lookup sources are named by pointer-to-member, so the same descriptors serve any TDM
 * instance, the program's own or a test's.
 */
#include "core/CadeiasRegistro.h"

#include "core/BaseDados.h"

namespace core {

namespace {

using data::FieldType;

// Every field helper funnels through here. data::typedField receives the Latin-1 name, the type
// and the size, and the decimals are set afterwards on the result. For decimal("PERC", 15, 2) this
// yields a Fixed field of size 15 with 2 decimals. For inteiro("CODIGO") both size and decimals
// stay 0, because the defaults of this function are passed on unchanged.
CampoCadeia campo(const char* nome, FieldType tipo, int tamanho = 0, int decimais = 0)
{
    // The field starts default-constructed and only def is filled here, so mascaraEdicao,
    // literaisGravados and fonte keep whatever defaults CampoCadeia declares until mascara or
    // lookup set them.
    CampoCadeia c;
    // Names go through QString::fromLatin1, so they are taken byte for byte and keep their case
    // exactly as written in the entries below, e.g. "lei_ano" and "ano" stay lower case while most
    // columns are upper case.
    c.def = data::typedField(QString::fromLatin1(nome), tipo, tamanho);
    // typedField takes no decimals argument, so they are written here; only decimal passes a value
    // other than 0.
    c.def.decimals = decimais;
    return c;
}

// A String column of at most largura characters. The widths match the masks written for them:
// txt("CPFCONJUGUE", 14) with "999.999.999-99" has 14 positions counting the dots and dash, and
// CODRE's 23 matches the 23 positions of "9999.99.9.9.99.99.99.99".
CampoCadeia txt(const char* nome, int largura)
{
    return campo(nome, FieldType::String, largura);
}
// An Integer column; size and decimals stay 0, as they do for the date, blob and float helpers
// below.
CampoCadeia inteiro(const char* nome)
{
    return campo(nome, FieldType::Integer);
}
// A Date column. This helper shares its name with namespace data, yet qualified names below such
// as data::ClientDataSet and data::UpdateMode still reach the namespace: the name before :: is
// looked up only among namespaces and types, never among functions.
CampoCadeia data(const char* nome)
{
    return campo(nome, FieldType::Date);
}
// A Blob column with no size; the entries use it for the ARQDIGITAL file contents, next to the
// TPARQDIGITAL and NOME_ARQDIGITAL_TCE text columns.
CampoCadeia blob(const char* nome)
{
    return campo(nome, FieldType::Blob);
}
// A Float column: binary floating point, so the rates of CDSInvest and the RPPS amounts declared
// with it are not held exactly, unlike the amounts declared with decimal.
CampoCadeia real(const char* nome)
{
    return campo(nome, FieldType::Float);
}
// Exact decimals. Firebird 3 holds at most 18 digits: the amounts of 20 digits are kept in 18,
// which holds every amount of the registers; the quota count with 24 decimals keeps 12.
CampoCadeia decimal(const char* nome, int digitos, int decimais)
{
    // digitos becomes the size and decimais the decimals of the Fixed field. decimal("VALOR", 18,
    // 2) sits at the 18-digit limit noted above, leaving 16 digits before the point;
    // decimal("QTDEQUOTA", 18, 12) leaves 6.
    return campo(nome, FieldType::Fixed, digitos, decimais);
}

} // namespace

// Sets required on the field. It changes this field and returns it by reference, so calls chain on
// the temporary a helper returns, as in inteiro("CODIGO").obr().chave(). The temporary lives to
// the end of the full expression, long enough for a following mascara or lookup to copy it.
CampoCadeia& CampoCadeia::obr()
{
    def.required = true;
    return *this;
}

// Sets inKey on the field, and several columns of one chain may carry it: CDSRPPSAdm marks
// EMPRESA, EXERCICIO and BASE_CALCULO, and CDSRPPSRentab marks EMPRESA and EXERCICIO. CDSInvestMov
// and CdsInvestRentab, the only chains with UpdateMode::WhereKeyOnly, mark CODIGO this way.
CampoCadeia& CampoCadeia::chave()
{
    def.inKey = true;
    return *this;
}

// Clears both inUpdate and inWhere, for a column the chain shows but that does not belong to its
// own table. In CdsInvestRentab, NUM_INVEST and TIPO come from the joined vuvad_invest, and this
// keeps them out of the update and where sets of VUVAD_INVEST_RENTAB.
CampoCadeia& CampoCadeia::semGravar()
{
    def.inUpdate = false;
    def.inWhere = false;
    return *this;
}

// Returns a copy carrying the edit mask and whether its literals are stored, leaving the field it
// is called on as it was. A call with the mask alone, such as mascara("9999") on ANO of CdsSci,
// takes the default for literais that the declaration gives.
CampoCadeia CampoCadeia::mascara(const char* texto, bool literais) const
{
    CampoCadeia c = *this;
    c.mascaraEdicao = QString::fromLatin1(texto);
    c.literaisGravados = literais;
    return c;
}

// Turns a copy of the field into a lookup. fonte holds a pointer to a TDM member rather than a
// dataset, so the source is resolved against whichever TDM the descriptor is applied to. chaves
// lists this chain's key fields, chavesOrigem the source's key fields, and resultado the source
// field the lookup yields.
CampoCadeia CampoCadeia::lookup(data::ClientDataSet TDM::*origem, const char* chaves,
                                const char* chavesOrigem, const char* resultado) const
{
    CampoCadeia c = *this;
    c.fonte = origem;
    c.def.lookup = true;
    // A looked-up value comes from the source, so the field leaves the update and where sets here,
    // whatever earlier modifiers set.
    c.def.inUpdate = false;
    c.def.inWhere = false;
    // Both key lists are split on ';', so "PODER;ORGAO" gives the two fields PODER and ORGAO and
    // "CODRE" a one-element list. Qt's split keeps empty parts by default, so an empty string
    // gives one empty name.
    c.def.lookupSpec.keyFields = QString::fromLatin1(chaves).split(u';');
    c.def.lookupSpec.lookupKeyFields = QString::fromLatin1(chavesOrigem).split(u';');
    // The result is a single field name and is not split.
    c.def.lookupSpec.resultField = QString::fromLatin1(resultado);
    return c;
}

namespace {

// The name of an active-debt inscription's revenue, looked up by its code.
CampoCadeia descricaoReceita()
{
    // Shared by CdsInscDivTrib and CdsInscDivNTrib: the inscription's CODRE is looked up in
    // CdsRec, the chain on RECTAB, and its NOMRE is shown as DESCRICAOREC. Being a function, it
    // builds a separate field for each chain that uses it.
    return txt("DESCRICAOREC", 200).semGravar().lookup(&TDM::CdsRec, "CODRE", "CODRE", "NOMRE");
}

} // namespace

// Builds a fresh vector on every call, holding one DescritorCadeia per register chain of TDM, in
// the order pushed here. Each entry names its TDM member, a nome string spelled exactly as that
// member's identifier, the default select and its fields. cds_responsavel and cdsDesfor are the
// only entries with an empty field list, and the only ones marked somenteLeitura.
std::vector<DescritorCadeia> cadeiasRegistro()
{
    // Entries use C++20 designated initializers, which must follow the declaration order of
    // DescritorCadeia, e.g. .codigoZero before .modo in CDSInvestMov; members left out take their
    // declared defaults. Every chain with codigoZero has a CODIGO field, and CdsInvestRentab is
    // the only chain with CODIGO that lacks it. erros is set only on CdsSaldoDivida
    // (ErroCadeia::Gravar) and CdsTipoOrgao (ErroCadeia::Aplicar).
    std::vector<DescritorCadeia> d;
    // VUVAD_LEI (laws).
    d.push_back({.cds = &TDM::CdsLei,
                 .nome = "CdsLei",
                 .sql = "SELECT * FROM VUVAD_LEI ORDER BY EMPRESA, lei_ano,LEI_NUMERO ASCENDING",
                 .campos = {inteiro("EMPRESA").obr(), inteiro("LEI_NUMERO").obr(), txt("ESFERA", 15),
                            txt("NATUREZA", 30), data("DATAAPROVACAO"), txt("LEI_ALTERA", 1),
                            inteiro("LEI_NUMEROALT"), txt("LEI_TIPOALTERA", 10), data("LEI_DATAPUBLICACAO"),
                            txt("LEI_VEICCOMUNICACAO", 255), data("DATACADASTRO"), txt("LIMLIC_COD", 5),
                            inteiro("lei_ano"), inteiro("lei_anoalt"), blob("ARQDIGITAL"),
                            txt("TPARQDIGITAL", 4), txt("NOME_ARQDIGITAL_TCE", 50), inteiro("CODIGO").obr()},
                 .codigoZero = true});
    // VUVAD_LRF_ESTIMATIVA (LRF impact estimates).
    d.push_back({.cds = &TDM::CdsEstimativa,
                 .nome = "CdsEstimativa",
                 .sql = "SELECT * FROM VUVAD_LRF_ESTIMATIVA ORDER BY CODIGO DESC",
                 .campos = {inteiro("CODIGO").obr(), inteiro("ENTIDADE"), data("DATA"), inteiro("TIPO"),
                            txt("DECLARACAO", 1), txt("ATO", 255)},
                 .codigoZero = true});
    // VUVAD_BCONOF (non-official banks).
    d.push_back({.cds = &TDM::CdsBco,
                 .nome = "CdsBco",
                 .sql = "SELECT * FROM VUVAD_BCONOF",
                 .campos = {inteiro("EMPRESA").obr(), txt("CODIGO_BANCO", 3).obr().mascara("000;1;_", true),
                            inteiro("LEI_NUMERO"), txt("ANOLEI", 4).mascara("0000;1;_", true),
                            txt("MESANO", 7).obr().mascara("00/0000;1;_", true)}});
    // VUVAD_CONSORCIO (inter-municipal consortia).
    d.push_back({.cds = &TDM::CdsConsorcio,
                 .nome = "CdsConsorcio",
                 .sql = "SELECT * FROM VUVAD_CONSORCIO",
                 .campos = {inteiro("EMPRESA").obr(), txt("CODIGOMUNICIPIO", 6).obr(),
                            data("DATAINICIO").obr(), data("DATAFIM")}});
    // VUVAD_CONSMUNIC (municipal councils).
    d.push_back({.cds = &TDM::CdsConselho,
                 .nome = "CdsConselho",
                 .sql = "SELECT * FROM VUVAD_CONSMUNIC",
                 .campos = {inteiro("CODIGO").obr(), inteiro("EMPRESA").obr(), txt("TIPO_CONSELHO", 30).obr(),
                            txt("NATUREZA", 20).obr(), data("DATAINICIO").obr(), inteiro("LEI_NUMERO"),
                            txt("ANOLEI", 4), txt("NOME_CONSELHO", 50), data("DATA_VIGENCIA"),
                            txt("EMAIL", 50), txt("TELEFONE", 30), txt("CELULAR", 30)},
                 .codigoZero = true});
    // VUVAD_CONSMEMBRO (council members).
    d.push_back(
        {.cds = &TDM::CdsMembro,
         .nome = "CdsMembro",
         .sql = "SELECT * FROM VUVAD_CONSMEMBRO",
         .campos = {inteiro("EMPRESA").obr(), inteiro("COD_CONSELHO").obr(), txt("NUMDOCUMENTO", 16).obr(),
                    txt("CPF", 14).obr(), txt("NOME", 50), txt("TIPO_MEMBRO", 25), data("DATAVIGENCIA"),
                    txt("REPRESENTATIVIDADE", 120), txt("TIPODOCUMENTO", 20), data("DATADOCUMENTO"),
                    txt("SERVIDOR", 1), data("DATACADASTRO"), txt("ENDERECO", 50), txt("TELEFONE", 15),
                    txt("EMAIL", 50)}});
    // VUVAD_CONSREUNIAO (council meetings).
    d.push_back({.cds = &TDM::CdsReuniao,
                 .nome = "CdsReuniao",
                 .sql = "SELECT * FROM VUVAD_CONSREUNIAO",
                 .campos = {inteiro("EMPRESA").obr(), inteiro("COD_CONSELHO").obr(),
                            data("DATAREUNIAO").obr(), txt("TIPOREUNIAO", 20), inteiro("NUMSEQUENCIAL"),
                            txt("HORAREUNIAO", 5), txt("LOCALREUNIAO", 50), blob("ARQDIGITAL"),
                            txt("TPARQDIGITAL", 4), txt("NOME_ARQDIGITAL_TCE", 50)}});
    // VUVAD_SCI (internal-control system).
    d.push_back({.cds = &TDM::CdsSci,
                 .nome = "CdsSci",
                 .sql = "SELECT * FROM VUVAD_SCI ORDER BY CODIGO DESC",
                 .campos = {inteiro("CODIGO").obr(), txt("IMPLANTADO", 3),
                            txt("MES", 2).mascara("99;1;_", true), txt("ANO", 4).mascara("9999"),
                            txt("ORGAO", 1), txt("LEI", 10), data("DTLEI"), inteiro("EMPRESA")},
                 .codigoZero = true});
    // VUVAD_CINORMAS (internal-control norms).
    d.push_back({.cds = &TDM::CdsCiNormas,
                 .nome = "CdsCiNormas",
                 .sql = "SELECT * FROM VUVAD_CINORMAS ORDER BY CODIGO DESC",
                 .campos = {inteiro("CODIGO").obr(), inteiro("SADM"), txt("ASSUNTO", 255),
                            data("DATA_CADASTRO"), inteiro("EMPRESA")},
                 .codigoZero = true});
    // VUVAD_CIPLANO (internal-control plan progress).
    d.push_back({.cds = &TDM::CdsCiPlano,
                 .nome = "CdsCiPlano",
                 .sql = "SELECT * FROM VUVAD_CIPLANO ORDER BY CODIGO DESC",
                 .campos = {inteiro("CODIGO").obr(), inteiro("SADM"), txt("MES", 2).mascara("99;1;_", true),
                            txt("ANO", 4).mascara("9999;1;_", true), decimal("PERC", 15, 2),
                            inteiro("EMPRESA").obr()},
                 .codigoZero = true});
    // VUVAD_RESP (responsibles).
    d.push_back(
        {.cds = &TDM::CdsCadResp,
         .nome = "CdsCadResp",
         .sql = "SELECT * FROM VUVAD_RESP ORDER BY NOME ASCENDING",
         .campos = {txt("PESS_MATRICULA", 10).obr(), txt("NOME", 60), txt("RG", 20), txt("CASADO", 3),
                    txt("CONJUGUE", 60), txt("CPFCONJUGUE", 14).mascara("999.999.999-99;1;_", true),
                    txt("NOMEPAI", 60), txt("NOMEMAE", 60), txt("ENDERECO", 50), txt("COMPLEMENTO", 20),
                    txt("BAIRRO", 30), txt("CEP", 9).mascara("99999-999"),
                    txt("FONE", 20).mascara("(99)99999-9999"), txt("CELULAR", 20).mascara("(99)99999-9999"),
                    txt("EMAIL", 70), txt("CRC", 16), txt("CPF", 20), txt("TIPO", 16)}});
    // VUVAD_REMRESP (responsibles' remuneration).
    d.push_back({.cds = &TDM::CdsRem,
                 .nome = "CdsRem",
                 .sql = "SELECT * FROM VUVAD_REMRESP ORDER BY CODIGO DESC",
                 .campos = {inteiro("CODIGO").obr(), txt("MES", 2).mascara("99;1;_", true),
                            txt("ANO", 4).mascara("9999;1;_", true), txt("LEI", 10), data("DTLEI"),
                            inteiro("EMPRESA"), txt("TIPO", 2), data("DTVIG"), decimal("VALOR", 18, 2)},
                 .codigoZero = true});
    // VUVAD_RESPATIV (responsibles' activities).
    d.push_back(
        {.cds = &TDM::CdsRespAtiv,
         .nome = "CdsRespAtiv",
         .sql = "SELECT * FROM VUVAD_RESPATIV ORDER BY CODIGO DESC",
         .campos = {inteiro("CODIGO").obr(), txt("PESS_MATRICULA", 10).obr(), txt("TIPO_RESP", 2).obr(),
                    txt("TIPO_ATIV", 1).obr(), data("DATA_REF").obr(), txt("ORG_CODIGO", 2).obr(),
                    txt("ORDENADOR", 3).obr(), blob("ARQDIGITAL"), txt("TPARQDIGITAL", 4),
                    txt("NOME_ARQDIGITAL_TCE", 50),
                    txt("NOME", 50).lookup(&TDM::CdsCadResp, "PESS_MATRICULA", "PESS_MATRICULA", "NOME")},
         .codigoZero = true});
    // VUVAD_RESPDIV (responsibles of the public debt).
    d.push_back({.cds = &TDM::CdsRespDiv,
                 .nome = "CdsRespDiv",
                 .sql = "SELECT * FROM VUVAD_RESPDIV ORDER BY CODIGO",
                 .campos = {inteiro("CODIGO").obr(), inteiro("CODATIV"), data("DATASALDO"),
                            txt("ORIGEM_DIVIDA", 256), decimal("VALOR", 18, 2)},
                 .codigoZero = true});
    // VUVAD_DIVIDAPUBLICA (public debt).
    d.push_back({.cds = &TDM::CdsDividaPublica,
                 .nome = "CdsDividaPublica",
                 .sql = "SELECT * FROM VUVAD_DIVIDAPUBLICA ORDER BY CODIGO DESC",
                 .campos = {inteiro("CODIGO").obr(),
                            txt("LEI", 10),
                            data("DTLEI"),
                            txt("TIPO", 2),
                            txt("OUTRO_TIPO", 50),
                            txt("NUMDOCUMENTO", 20),
                            txt("TIPOMOEDA", 1),
                            decimal("VALORAUTORIZADO", 18, 2),
                            decimal("VALORCONTRATADO", 18, 2),
                            inteiro("QTDPARCELA"),
                            decimal("VALORPARCELA", 18, 2),
                            data("DTPRIMEIRAPARCELA"),
                            txt("BANCO", 3),
                            inteiro("CODIF"),
                            txt("CONTRATOTITULO", 1),
                            txt("CONTRATO", 7).mascara("9999/99;1;_", true),
                            inteiro("NUMINICIAL"),
                            inteiro("EMPRESA"),
                            data("DATAINSC"),
                            inteiro("SEQPRECATORIO")},
                 .codigoZero = true});
    // VUVAD_DIVIDASALDO (public-debt balances).
    d.push_back({.cds = &TDM::CdsSaldoDivida,
                 .nome = "CdsSaldoDivida",
                 .sql = "SELECT * FROM VUVAD_DIVIDASALDO ORDER BY DATAREF ASC",
                 .campos = {inteiro("CODDIVIDA").obr(), data("DATAREF").obr(), decimal("VALOR", 18, 2),
                            inteiro("QTDPARCELA")},
                 .erros = ErroCadeia::Gravar});
    // RECTAB (the revenue names the active-debt inscriptions look up).
    d.push_back({.cds = &TDM::CdsRec,
                 .nome = "CdsRec",
                 .sql = "SELECT B.* FROM RECTAB B Order by b.codre",
                 .campos = {txt("CODRE", 25), txt("NOMRE", 60)}});
    // VUVAD_INSCDIVTRIB (active-debt inscriptions, tax).
    d.push_back({.cds = &TDM::CdsInscDivTrib,
                 .nome = "CdsInscDivTrib",
                 .sql = "SELECT * FROM VUVAD_INSCDIVTRIB ORDER BY CODIGO DESC",
                 .campos = {inteiro("CODIGO").obr(), data("DATAINSCRICAO"), txt("ANOREF", 4),
                            txt("CODRE", 23).mascara("9999.99.9.9.99.99.99.99;1;_", true), txt("TIPO", 1),
                            decimal("VALOR", 15, 2), inteiro("EMPRESA"), txt("TIPO_OPERACAO", 2),
                            data("DATACADASTRO"), descricaoReceita()},
                 .codigoZero = true});
    // VUVAD_EXECDIVTRIB (active-debt collection, tax).
    d.push_back(
        {.cds = &TDM::CdsExecDivTrib,
         .nome = "CdsExecDivTrib",
         .sql = "SELECT * FROM VUVAD_EXECDIVTRIB ORDER BY CODIGO",
         .campos = {inteiro("CODIGO").obr(), inteiro("CODINSC"), inteiro("CODIF"), txt("NUMPROTOC", 16),
                    data("DATAEXEC"), txt("SITUACAO", 1), decimal("VALOREXEC", 18, 2)},
         .codigoZero = true});
    // VUVAD_BXDIVTRIB (active-debt write-offs, tax).
    d.push_back({.cds = &TDM::CdsBxDivTrib,
                 .nome = "CdsBxDivTrib",
                 .sql = "SELECT * FROM VUVAD_BXDIVTRIB ORDER BY CODIGO",
                 .campos = {inteiro("CODIGO").obr(), txt("MODALIDADE", 2), data("DTBAIXA"),
                            decimal("VLRPRINCIPAL", 18, 2), decimal("VLRENCARGOS", 18, 2), txt("MOTIVO", 120),
                            inteiro("LEI_NUMERO"), txt("ANOLEI", 4), inteiro("CODINSC")},
                 .codigoZero = true});
    // VUVAD_INSCDIVNTRIB (active-debt inscriptions, non-tax).
    d.push_back(
        {.cds = &TDM::CdsInscDivNTrib,
         .nome = "CdsInscDivNTrib",
         .sql = "SELECT * FROM VUVAD_INSCDIVNTRIB ORDER BY CODIGO DESC",
         .campos = {inteiro("CODIGO").obr().chave(), data("DATAINSCRICAO"), txt("ANOREF", 4),
                    txt("CODRE", 25).mascara("9999.99.9.9.99.99.99.99;1;_", true), decimal("VALOR", 15, 2),
                    inteiro("EMPRESA"), txt("PROCESSOTCE", 14), txt("DESCRICAO", 100), inteiro("CODIF"),
                    txt("TIPO_OPERACAO", 2), data("DATACADASTRO"), descricaoReceita()},
         .codigoZero = true});
    // VUVAD_EXECDIVNTRIB (active-debt collection, non-tax).
    d.push_back({.cds = &TDM::CdsExecDivNTrib,
                 .nome = "CdsExecDivNTrib",
                 .sql = "SELECT * FROM VUVAD_EXECDIVNTRIB ORDER BY CODIGO",
                 .campos = {inteiro("CODIGO").obr(), inteiro("CODINSC"), txt("NUMPROTOC", 16),
                            data("DATAEXEC"), txt("SITUACAO", 1), decimal("VALOREXEC", 18, 2)},
                 .codigoZero = true});
    // VUVAD_BXDIVNTRIB (active-debt write-offs, non-tax).
    d.push_back({.cds = &TDM::CdsBxDivNTrib,
                 .nome = "CdsBxDivNTrib",
                 .sql = "SELECT * FROM VUVAD_BXDIVNTRIB ORDER BY CODIGO",
                 .campos = {inteiro("CODIGO").obr(), txt("MODALIDADE", 2), data("DTBAIXA"),
                            decimal("VLRPRINCIPAL", 18, 2), decimal("VLRENCARGOS", 18, 2), txt("MOTIVO", 120),
                            inteiro("LEI_NUMERO"), inteiro("CODINSC"), txt("ANOLEI", 4), data("DTINSC"),
                            txt("ANOREF", 4), txt("CODRE", 25), inteiro("EMPRESA")},
                 .codigoZero = true});
    // VUVAD_LDORISCO (LDO fiscal risks).
    d.push_back({.cds = &TDM::CdsRisco,
                 .nome = "CdsRisco",
                 .sql = "SELECT * FROM VUVAD_LDORISCO ORDER BY CODIGO DESC",
                 .campos = {inteiro("CODIGO").obr(), txt("LEI", 10), inteiro("TIPO"), txt("PASSIVO", 255),
                            decimal("VALOR", 15, 2), txt("PROVIDENCIA", 255)},
                 .codigoZero = true});
    // VUVAD_DOCDIVERSOS (miscellaneous documents).
    d.push_back(
        {.cds = &TDM::CdsDocDiv,
         .nome = "CdsDocDiv",
         .sql = "Select * from VUVAD_DOCDIVERSOS",
         .campos = {inteiro("CODIGO").obr(), txt("DD_NUMERO", 16).obr(), txt("DD_EXERCICIO", 4).obr(),
                    inteiro("DD_MESCOMPETENCIA").obr(), inteiro("TDD_CODIGO"), txt("DD_NOMEARQPDF", 19),
                    txt("TIPO", 50).obr(), data("DATA_TEMP"), inteiro("LCPUBL_CODIGO"),
                    txt("DDP_LOCALPUBLICACAO", 255), txt("DDP_DATAPUBLICACAO", 10), txt("DDP_NOMEARQPDF", 20),
                    txt("MES", 2), inteiro("DDP_TIPOPUBLICACAO"), txt("DDP_NUMDIARIO", 10),
                    inteiro("DDP_PAGINA"), txt("TIPO_PERIODO", 3), txt("NRO_PERIODO", 1)},
         .codigoZero = true});
    // VUVAD_DECRETO_LEGISLATIVO (legislative decrees).
    d.push_back({.cds = &TDM::CdsDecLeg,
                 .nome = "CdsDecLeg",
                 .sql = "Select * from VUVAD_DECRETO_LEGISLATIVO",
                 .campos = {inteiro("ENTIDADE").obr(), data("DATA").obr(), txt("ANO", 4),
                            inteiro("COD_DECISAO"), inteiro("COD_JULGAMENTO")}});
    // VUVAD_PREVBENEFICIO (pension benefits).
    d.push_back({.cds = &TDM::CdsPBeneficio,
                 .nome = "CdsPBeneficio",
                 .sql = "SELECT * FROM VUVAD_PREVBENEFICIO",
                 .campos = {inteiro("EMPRESA").obr(), txt("TIPOBENEFICIO", 30).obr(),
                            inteiro("LEI_NUMERO").obr(), txt("ANOLEI", 4).mascara("0000;1;_", true)}});
    // VUVAD_PREVCONTRIBUICAO (pension contributions).
    d.push_back(
        {.cds = &TDM::CdsPContribuicao,
         .nome = "CdsPContribuicao",
         .sql = "SELECT * FROM VUVAD_PREVCONTRIBUICAO",
         .campos = {inteiro("EMPRESA").obr(), txt("TIPOCONTRIBUICAO", 30).obr(), inteiro("LEI_NUMERO").obr(),
                    txt("ANOLEI", 4).mascara("0000;1;_", true), decimal("ALIQUOTA", 15, 2)}});
    // VUVAD_PREVDESPESA (pension expenses).
    d.push_back({.cds = &TDM::CdsPDespesa,
                 .nome = "CdsPDespesa",
                 .sql = "SELECT * FROM VUVAD_PREVDESPESA",
                 .campos = {inteiro("EMPRESA").obr(), txt("TIPODESPESA", 30).obr(), txt("MES", 15).obr(),
                            decimal("VALOR", 15, 2)}});
    // VUVAD_PREVFOLHA (pension payroll).
    d.push_back({.cds = &TDM::CdsPFolha,
                 .nome = "CdsPFolha",
                 .sql = "SELECT * FROM VUVAD_PREVFOLHA",
                 .campos = {inteiro("EMPRESA").obr(), txt("UGCODIGO", 7).obr(), txt("TIPOENTIDADE", 30).obr(),
                            txt("TIPORFOLHA", 40).obr(), txt("MES", 15).obr(), decimal("VALOR", 15, 2)}});
    // VUVAD_PREVRECURSO (pension resources).
    d.push_back({.cds = &TDM::CdsPRecurso,
                 .nome = "CdsPRecurso",
                 .sql = "SELECT * FROM VUVAD_PREVRECURSO",
                 .campos = {inteiro("EMPRESA").obr(), txt("UGCODIGO", 7).obr(), txt("TIPOENTIDADE", 30).obr(),
                            txt("TIPORECURSO", 40).obr(), data("DATA").obr(), txt("MES", 15).obr(),
                            decimal("VALOR", 15, 2)}});
    // VUVAD_INVEST (pension-fund investments).
    d.push_back({.cds = &TDM::CDSInvest,
                 .nome = "CDSInvest",
                 .sql = "Select * from VUVAD_INVEST",
                 .campos = {inteiro("CODIGO").obr().chave(),
                            inteiro("ENTIDADE").obr(),
                            txt("MES", 2),
                            txt("NUM_INVEST", 10),
                            inteiro("TIPO"),
                            inteiro("CODIF_FUNDO"),
                            inteiro("CODIF_FINAN"),
                            txt("POSSUITAXAINGRESSO", 1),
                            real("TAXAINGRESSO"),
                            txt("POSSUITAXASAIDA", 1),
                            real("TAXASAIDA"),
                            txt("POSSUITAXAPERFORMANCE", 1),
                            real("TAXAPERFORMANCE"),
                            txt("TIPOTAXAADM", 1),
                            real("TAXAADM"),
                            txt("ATIVOEXTERIOR", 1),
                            txt("INVESTIDORESQUALIFICADOS", 1),
                            txt("POSSUIPRAZOCARENCIA", 1),
                            inteiro("PRAZOCARENCIA"),
                            txt("OBSERVACAOCARENCIA", 100),
                            txt("POSSUIPRAZOCOTIZACAO", 1),
                            inteiro("PRAZOCOTIZACAO"),
                            txt("OBSERVACAOCOTIZACAO", 100)},
                 .codigoZero = true});
    // VUVAD_INVEST_DOC (documents of investments).
    d.push_back({.cds = &TDM::CDSInvestDoc,
                 .nome = "CDSInvestDoc",
                 .sql = "Select * from VUVAD_INVEST_DOC",
                 .campos = {inteiro("CODIGO").obr(), inteiro("CODIGOINVEST").obr(), inteiro("TIPODOC").obr(),
                            data("DATADOC").obr(), txt("NUMDOC", 10), txt("NOMEARQ", 23)},
                 .codigoZero = true});
    // VUVAD_INVEST_MOV (movements of investments).
    d.push_back(
        {.cds = &TDM::CDSInvestMov,
         .nome = "CDSInvestMov",
         .sql = "Select * from VUVAD_INVEST_MOV",
         .campos = {inteiro("CODIGO").obr().chave(), inteiro("CODIGOINVEST").obr(),
                    inteiro("TIPOOPERACAO").obr(), data("DATAMOV").obr(), txt("NUMAUTORIZACAO", 10).obr(),
                    decimal("VALORTOTAL", 18, 2), decimal("VALORPATRIM", 18, 2), decimal("QTDEQUOTA", 18, 12),
                    decimal("VALORQUOTA", 10, 10), txt("QTDEQUOTAS", 25), txt("VALORQUOTAS", 25)},
         .codigoZero = true,
         .modo = data::UpdateMode::WhereKeyOnly});
    // VUVAD_INVEST_RENTAB (profitability of investments).
    d.push_back({.cds = &TDM::CdsInvestRentab,
                 .nome = "CdsInvestRentab",
                 .sql = "Select A.CODIGO,A.PERCRENTAB,B.num_invest,B.tipo from VUVAD_INVEST_RENTAB A inner "
                        "join vuvad_invest B on B.codigo = A.codigo",
                 .campos = {inteiro("CODIGO").obr().chave(), real("PERCRENTAB"),
                            txt("NUM_INVEST", 10).semGravar(), inteiro("TIPO").semGravar()},
                 .modo = data::UpdateMode::WhereKeyOnly});
    // VUVAD_RPPS_POL (annual investment policy).
    d.push_back({.cds = &TDM::CDSRPPSPol,
                 .nome = "CDSRPPSPol",
                 .sql = "Select * from VUVAD_RPPS_POL",
                 .campos = {inteiro("CODIGO").obr(), inteiro("ENTIDADE").obr(), txt("ANO", 4).obr(),
                            txt("MES", 2).obr(), txt("TIPODOC", 1).obr(), data("DATADOC").obr(),
                            txt("NUMDOC", 10), txt("NOMEARQ", 22)},
                 .codigoZero = true});
    // VUVAD_RPPS_AVAL (evaluations).
    d.push_back({.cds = &TDM::CDSRPPSAval,
                 .nome = "CDSRPPSAval",
                 .sql = "Select * from VUVAD_RPPS_AVAL",
                 .campos = {inteiro("CODIGO").obr(), inteiro("ENTIDADE").obr(), txt("ANO", 4).obr(),
                            txt("MES", 2).obr(), txt("TIPOPER", 1).obr(), txt("PERREF", 1).obr(),
                            txt("NUMDOC", 10), txt("NOMEARQ", 22)},
                 .codigoZero = true});
    // VUVAD_RPPS_resp (responsibles of the pension fund).
    d.push_back(
        {.cds = &TDM::CDSRPPSResp,
         .nome = "CDSRPPSResp",
         .sql = "Select * from VUVAD_RPPS_resp",
         .campos = {inteiro("CODIGO").obr().chave(), txt("PESS_MATRICULA", 20).obr(),
                    inteiro("ENTIDADE").obr(), txt("ANO", 4).obr(), txt("MES", 2).obr(), txt("POSSUICERT", 1),
                    inteiro("CODIF"), data("DATAVALCERT"), txt("NUMDOC", 10), txt("NOMEARQ", 24)},
         .codigoZero = true});
    // VUVAD_RPPS_reserva (reserves).
    d.push_back({.cds = &TDM::cdsrppsReserva,
                 .nome = "cdsrppsReserva",
                 .sql = "Select * from VUVAD_RPPS_reserva",
                 .campos = {inteiro("CODIGO").obr().chave(), inteiro("ENTIDADE").obr(), txt("ANO", 4).obr(),
                            txt("MES", 2).obr(), txt("ANORESERVA", 4).obr(), txt("NUMATA", 16).obr(),
                            decimal("VALORRESERVA", 18, 2), txt("NUMDOC", 10), txt("NOMEARQ", 21)},
                 .codigoZero = true});
    // VUVAD_RPPS_TITULO (public bonds held).
    d.push_back({.cds = &TDM::cdsRPPSTitulo,
                 .nome = "cdsRPPSTitulo",
                 .sql = "Select * from VUVAD_RPPS_TITULO",
                 .campos = {inteiro("CODIGO").obr().chave(), inteiro("ENTIDADE").obr(), txt("ANO", 4).obr(),
                            txt("MES", 2).obr(), txt("NUMTITULO", 10).obr(), inteiro("TIPOTITULO").obr(),
                            data("DATAEMISSAO"), data("DATAVCTO"), data("DATANEG"), inteiro("CODIF"),
                            inteiro("QTDCOMPRA"), decimal("TAXAJURO", 18, 2), decimal("TAXAJUROOPE", 18, 2),
                            inteiro("TIPOOPE"), txt("TIPOTITULONOME", 100), decimal("PRECO_COMPRA", 18, 10),
                            decimal("PRECO_REFERENCIA", 18, 10), decimal("PRECO_ATUAL", 18, 10)},
                 .codigoZero = true});
    // VUVAD_RPPS_TITULO_custo (custodians of bonds).
    d.push_back({.cds = &TDM::CdsRPPSTitulo_Custodiante,
                 .nome = "CdsRPPSTitulo_Custodiante",
                 .sql = "Select * from VUVAD_RPPS_TITULO_custo",
                 .campos = {inteiro("CODIGO").obr().chave(), inteiro("CODIGOTITULO").obr(),
                            txt("ANO", 4).obr(), txt("MES", 2).obr(), inteiro("CODIF"), data("DATAINICIO"),
                            txt("NUMDOC", 10), txt("NOMEARQ", 26)},
                 .codigoZero = true});
    // VUVAD_RPPS_TITULO_DOC (documents of bonds).
    d.push_back({.cds = &TDM::cdsRPPSTitulo_Doc,
                 .nome = "cdsRPPSTitulo_Doc",
                 .sql = "Select * from VUVAD_RPPS_TITULO_DOC",
                 .campos = {inteiro("CODIGO").obr().chave(), inteiro("CODIGOTITULO").obr(),
                            inteiro("TIPODOC").obr(), data("DATADOC").obr(), txt("NUMDOC", 10),
                            txt("NOMEARQ", 25), txt("MES", 2).obr(), txt("ano", 4)},
                 .codigoZero = true});
    // VUVAD_RPPS_TITULO_mov (movements of bonds).
    d.push_back({.cds = &TDM::cdsRPPSTitulo_Mov,
                 .nome = "cdsRPPSTitulo_Mov",
                 .sql = "Select * from VUVAD_RPPS_TITULO_mov",
                 .campos = {txt("ANO", 4).obr(), txt("MES", 2).obr(), inteiro("CODIGO").obr().chave(),
                            inteiro("CODIGOTITULO").obr(), inteiro("TIPOOPE").obr(), data("DATAOPE").obr(),
                            txt("NUMAUT", 10).obr(), txt("NUMNOTA", 20), inteiro("FORMAREA"), inteiro("QTD"),
                            decimal("VALORTOTAL", 18, 2), decimal("PRECOREFERENCIA", 18, 2),
                            decimal("TAXAJURO", 18, 2), decimal("PRECOUNITARIO", 18, 10)},
                 .codigoZero = true});
    // VUVAD_RPPS_DESPESAS_ADM (administrative expenses).
    d.push_back({.cds = &TDM::CDSRPPSAdm,
                 .nome = "CDSRPPSAdm",
                 .sql = "Select * from VUVAD_RPPS_DESPESAS_ADM",
                 .campos = {inteiro("EMPRESA").obr().chave(), inteiro("EXERCICIO").obr().chave(),
                            inteiro("BASE_CALCULO").obr().chave(), real("VALOR")}});
    // VUVAD_RPPS_RENTABTOTAL (total profitability per year).
    d.push_back({.cds = &TDM::CDSRPPSRentab,
                 .nome = "CDSRPPSRentab",
                 .sql = "Select * from VUVAD_RPPS_RENTABTOTAL",
                 .campos = {inteiro("EMPRESA").obr().chave(), inteiro("EXERCICIO").obr().chave(),
                            real("PERCMETA"), real("PERCMETALIQ"), real("PERCRENTAB")}});
    // VUVAD_RPPS_DEVIDO (contributions due).
    d.push_back({.cds = &TDM::CDSRPPSDevido,
                 .nome = "CDSRPPSDevido",
                 .sql = "Select * from VUVAD_RPPS_DEVIDO",
                 .campos = {inteiro("EMPRESA").obr(), inteiro("EXERCICIO").obr(), inteiro("MES").obr(),
                            inteiro("TIPO_CONTRIBUICAO").obr(), real("VALOR")}});
    // VUVAD_RPPS_PAGO (contributions paid).
    d.push_back({.cds = &TDM::CDSRPPSPago,
                 .nome = "CDSRPPSPago",
                 .sql = "Select * from VUVAD_RPPS_PAGO",
                 .campos = {inteiro("EMPRESA").obr(), inteiro("EXERCICIO").obr(), inteiro("MES").obr(),
                            inteiro("TIPO_CONTRIBUICAO").obr(), real("VALORPRINCIPAL"), real("VALORJUROS"),
                            real("VALORMULTA"), inteiro("MESPAGTO")}});
    // VUVAD_RPPS_RESULTADO_ATUARIAL (actuarial results).
    d.push_back({.cds = &TDM::CDSRPPSAtuarial,
                 .nome = "CDSRPPSAtuarial",
                 .sql = "Select * from VUVAD_RPPS_RESULTADO_ATUARIAL",
                 .campos = {inteiro("EMPRESA").obr(), inteiro("EXERCICIO").obr(), real("VALOREXERCICIO"),
                            real("VALOREXERCICIOANT_01"), real("VALOREXERCICIOANT_02"),
                            txt("NOMEARQPDFAVALIACAO", 22), txt("NOMEARQPDFNOTATECNICA", 22),
                            txt("MESREFERENCIA", 2)}});
    // VUVAD_RPPS_PLANO_AMORT (amortisation plans).
    d.push_back({.cds = &TDM::CDSRPPSAmort,
                 .nome = "CDSRPPSAmort",
                 .sql = "Select * from VUVAD_RPPS_PLANO_AMORT",
                 .campos = {inteiro("EMPRESA").obr(), txt("LEI", 10).obr().mascara("00000/9999;1;_", true),
                            data("DTLEI").obr(), inteiro("FORMA").obr(), txt("NOMEARQPDF", 20)}});
    // VUVAD_RPPS_PLANO_AMORT_DET (details of amortisation plans).
    d.push_back({.cds = &TDM::CDSRPPSAmortDet,
                 .nome = "CDSRPPSAmortDet",
                 .sql = "Select * from VUVAD_RPPS_PLANO_AMORT_DET",
                 .campos = {inteiro("EMPRESA"), txt("LEI", 10).obr().mascara("00000/9999;1;_", true),
                            inteiro("EXERCICIO").obr(), real("APORTE"), real("ALIQUOTA")}});
    // VUVAD_resp (lookup of responsibles).
    d.push_back({.cds = &TDM::cds_responsavel,
                 .nome = "cds_responsavel",
                 .sql = "Select * from VUVAD_resp",
                 .campos = {},
                 .somenteLeitura = true});
    // desfor (lookup of creditors).
    d.push_back({.cds = &TDM::cdsDesfor,
                 .nome = "cdsDesfor",
                 .sql = "select * from desfor",
                 .campos = {},
                 .somenteLeitura = true});
    // TABUNIDADE (budget units).
    d.push_back({.cds = &TDM::CdsUnidOrc,
                 .nome = "CdsUnidOrc",
                 .sql = "SELECT CODLO,NOME, LEI_NUMERO, DT_LEI FROM TABUNIDADE WHERE CODLO IN (SELECT "
                        "DESDIS.CODLO FROM DESDIS WHERE EXTRA = 'N') ORDER BY CODLO",
                 .campos = {txt("CODLO", 7), txt("NOME", 60), inteiro("LEI_NUMERO"),
                            data("DT_LEI").mascara("!99/99/9999;1;_", true)}});
    // TABORGAO (organ types).
    d.push_back(
        {.cds = &TDM::CdsTipoOrgao,
         .nome = "CdsTipoOrgao",
         .sql = "SELECT DISTINCT PODER, ORGAO, CODAUDESP FROM TABORGAO WHERE PODER <> '99' ORDER BY ORGAO",
         .campos = {txt("PODER", 2), txt("ORGAO", 3).obr(), inteiro("CODAUDESP"),
                    txt("NOME_ORGAO", 255)
                        .semGravar()
                        .lookup(&TDM::CdsOrgao, "PODER;ORGAO", "PODER;ORGAO", "NOME")},
         .erros = ErroCadeia::Aplicar});
    // TABORGAO (organ names for the lookup of `CdsTipoOrgao`).
    d.push_back(
        {.cds = &TDM::CdsOrgao,
         .nome = "CdsOrgao",
         .sql = "SELECT * FROM TABORGAO",
         .campos = {txt("PODER", 2).obr(), txt("ORGAO", 3).obr(), txt("NOME", 60), inteiro("CODAUDESP")}});
    // Modelo_RTF (document models).
    d.push_back(
        {.cds = &TDM::CdsModelo,
         .nome = "CdsModelo",
         .sql = "Select * from Modelo_RTF",
         .campos = {inteiro("CODIGO").obr(), txt("TITULO", 80), txt("CABECALHO", 1), txt("MODALIDADE", 4),
                    txt("PAR1", 1), txt("PAR2", 1), txt("PAR3", 1), txt("PAR4", 1), txt("PAR5", 1),
                    txt("PAR6", 1), txt("PAR7", 1), txt("PAR8", 1), txt("PAR9", 1), txt("PAR10", 1),
                    txt("LISTAR", 1), inteiro("CODIGO_TCE"), txt("SITUACAOTCE", 2), txt("CONTROLE", 50)},
         .codigoZero = true});
    // The lookup fields are the only links between entries, and each of their sources is itself an
    // entry: CdsRec for the inscriptions, CdsCadResp for CdsRespAtiv, and CdsOrgao for
    // CdsTipoOrgao. CdsTipoOrgao selects DISTINCT PODER, ORGAO, CODAUDESP from TABORGAO without
    // PODER '99', and takes NOME_ORGAO from CdsOrgao, a chain on all of TABORGAO, matched on both
    // PODER and ORGAO.
    return d;
}

} // namespace core
