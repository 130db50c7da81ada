// The court's general register of persons: the suppliers, bidders and contractors of the
// entity (DESFOR), the partners of the registered companies, and the sanctions imposed on
// suppliers. The register is the parent file of the person keys of the other contract and
// bidding layouts, so it runs first wherever it is called.
#include "controls/TaxIdRules.h"
#include "core/Funcoes.h"
#include "data/ClientDataSet.h"
#include "engine/ErroGeracao.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"

namespace layouts {

using namespace engine;

namespace {

// A log row whose fix location names the record (the checks' constant one does not).
void logarEm(TdmArqs& e, const Checagem& c, const QString& problema, const QString& solucao)
{
    e.Log(QString::fromLatin1(c.erro), QString::fromUtf16(c.descricao), QString::fromUtf16(c.tipo), e.Arq,
          problema, solucao, e.linhaAtual());
}

// The only loads of these writers: the monthly one lists the persons registered in the month,
// the immediate-sending one those of the biddings sent on its date.
bool envioImediato(const TdmArqs& e)
{
    return e.carga().TipoArq == u"CARGA DE ENVIO IMEDIATO";
}

// ---------------------------------------------------------------------------------------
// CADASTRO_GERAL: one record per person of the register not yet sent to the court.

// CG_TipoEmpresa and CG_MicroPequenaEmpresa stay empty (no attribute) outside legal entities.
constexpr Layout kCadastroGeral{
    .nome = u"CADASTRO_GERAL",
    .saida = u"CdsCadastro_Geral",
    .campos = {S(u"CG_Identificacao", 20), S(u"CG_TipoPessoa", 1), I(u"CG_TipoEmpresa"),
               S(u"CG_Nacionalidade", 1), S(u"CG_Nome", 60), S(u"CG_Endereco", 50), S(u"CG_Complemento", 20),
               S(u"CG_Bairro", 30), S(u"CG_CEP", 9), S(u"CG_Fone", 20), S(u"CG_CelFone", 20),
               S(u"CG_Email", 70), I(u"CG_MicroPequenaEmpresa"), S(u"CG_OptanteSimplesNacional", 1),
               S(u"CG_CodMunicipio", 6), S(u"CG_InscricaoMunicipal", 20), S(u"CG_InscricaoEstadual", 20)},
};

// The municipality of a person without its code is the one of its city's name in the
// product's list (the highest code of that name in the state).
constexpr auto kSqlCadastroGeral = R"(
SELECT A.CODIF,
       A.INSMF AS CG_IDENTIFICACAO,
       CASE WHEN A.CODTIP = '02' THEN 1 WHEN A.CODTIP = '01' THEN 2 END AS CG_TIPOPESSOA,
       CASE WHEN A.TIPO_EMPRESA_TCE IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10) THEN CAST(A.TIPO_EMPRESA_TCE AS VARCHAR(2))
            WHEN A.CODTIP = '02' THEN '1'
            ELSE '2' END AS CG_TIPOEMPRESA,
       CASE WHEN SUBSTRING(A.NACIONALIDADE FROM 1 FOR 1) IN ('1', '2')
            THEN SUBSTRING(A.NACIONALIDADE FROM 1 FOR 1) ELSE '1' END AS CG_NACIONALIDADE,
       A.NOME AS CG_NOME,
       A.ENDER AS CG_ENDERECO,
       A.NUMERO AS CG_NUMERO,
       A.COMPL AS CG_COMPLEMENTO,
       A.BAIRRO AS CG_BAIRRO,
       A.CEPCI AS CG_CIDADE,
       COALESCE(SUBSTRING(A.CODCIDADE FROM 1 FOR 6),
                (SELECT SUBSTRING(MAX(M.CODIGO) FROM 1 FOR 6) FROM TABMUNICIPIO M
                  WHERE M.UF = A.UF AND M.NOMECIDADE = A.CEPCI)) AS CG_CODMUNICIPIO,
       A.UF AS CG_UF,
       A.CEP AS CG_CEP,
       A.TELEF AS CG_FONE,
       A.CELULAR AS CG_CELFONE,
       A.EMAIL AS CG_EMAIL,
       CASE WHEN A.TIPO_EMPRESA = 'ME' THEN '1' WHEN A.TIPO_EMPRESA = 'EPP' THEN '2' ELSE '3' END
         AS CG_MICROPEQUENAEMPRESA,
       A.SIMPLESNACIONAL AS CG_SIMPLESNACIONAL,
       A.INSCIM AS CG_INSCRICAOMUNICIPAL,
       A.INEST AS CG_INSCRICAOESTADUAL
  FROM DESFOR A
 WHERE )";

// Persons registered in the run's month of the database's year.
constexpr auto kSqlCadastroGeralMensal = R"(EXTRACT(YEAR FROM A.DTCAD) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND EXTRACT(MONTH FROM A.DTCAD) = ?)";

// Persons of a bidding sent on the load's date: participants (those with a document of their
// own among them) and the adhering body. A test of "participant with a document" beside the
// participant test would select no other person, and hashed every document once per person.
constexpr auto kSqlCadastroGeralImediato =
    R"((EXISTS(SELECT 1 FROM CADLIC Y JOIN PROLIC P ON P.NUMLIC = Y.NUMLIC
                WHERE Y.DTENVIO_TCE = ? AND P.CODIF = A.CODIF)
    OR EXISTS(SELECT 1 FROM CADLIC Y WHERE Y.DTENVIO_TCE = ? AND Y.CODIF_ORGAO_CARONA = A.CODIF)))";

constexpr auto kSqlCadastroGeralFim = R"(
   AND ((A.ENVIADO_TCE IS NULL) OR (A.ENVIADO_TCE = 'N'))
 ORDER BY A.CODIF)";

constexpr auto kFornecedores = u"Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores";

const Checagem kCg00001{"CADASTRO_GERAL.00001", u"CPF/CNPJ", kFornecedores};
const Checagem kCg00002{"CADASTRO_GERAL.00002", u"CPF", kFornecedores};
const Checagem kCg00003{"CADASTRO_GERAL.00003", u"CNPJ", kFornecedores};
const Checagem kCg00004{"CADASTRO_GERAL.00004", u"Identificação", kFornecedores};
const Checagem kCg00005Tipo{
    "CADASTRO_GERAL.00005", u"Tipo do Fornecedor",
    u"Módulo Contas > Cadastros Auxiliares > 3 - Fornecedores - Informar(1 para Pessoa "
    u"Juridica ou 2 para Pessoa Fisica)"};
const Checagem kCg00005Empresa{"CADASTRO_GERAL.00005", u"Tipo de Empresa", kFornecedores};
const Checagem kCg00006{"CADASTRO_GERAL.00006", u"Nacionalidade", kFornecedores};
const Checagem kCg00007{"CADASTRO_GERAL.00007", u"Nome", kFornecedores};
const Checagem kCg00008{"CADASTRO_GERAL.00008", u"Endereço", kFornecedores};
const Checagem kCg00009{"CADASTRO_GERAL.00009", u"Bairro", kFornecedores};
const Checagem kCg00010{"CADASTRO_GERAL.00010", u"Cidade", kFornecedores};
const Checagem kCg00011{"CADASTRO_GERAL.00011", u"Código do Municipio", kFornecedores};
const Checagem kCg00012{"CADASTRO_GERAL.00012", u"Código do Municipio", kFornecedores};
const Checagem kCg00013{"CADASTRO_GERAL.00013", u"CEP", kFornecedores};
const Checagem kCg00014{"CADASTRO_GERAL.00014", u"CEP", kFornecedores};
const Checagem kCg00015{"CADASTRO_GERAL.00015", u"UF", kFornecedores};
const Checagem kCg00016{"CADASTRO_GERAL.00016", u"TELEFONE", kFornecedores};
const Checagem kCg00017{"CADASTRO_GERAL.00017", u"EMAIL", kFornecedores};
const Checagem kCg00018{"CADASTRO_GERAL.00018", u"CELULAR", kFornecedores};

// What the checks decide about a person before it is written.
struct Pessoa {
    QString identificacao;
    QString tipoPessoa; // "1" natural person, "2" legal entity, empty when undecided
    QString tipoEmpresa;
    QString porte;
    QString simplesNacional;
    QString inscricaoMunicipal;
    QString inscricaoEstadual;
    QString codMunicipio;
    QString cep;
};

// A number with "(" was typed as a phone already: only its blanks go.
QString telefone(const QString& numero)
{
    return numero.contains(u'(') ? core::AllTrim(numero)
                                 : core::MascaraCampos(numero, QStringLiteral("FONE"));
}

// Steps 1 to 4: the identification, the person type and the company data.
Pessoa decidirPessoa(TdmArqs& e, const Fonte& f)
{
    const QString codif = f("CODIF");
    Pessoa p;
    // MascaraCnpjCpfCei returns the masked document, and the branches below go by its length: 14
    // characters is taken as a CPF and 18 as a CNPJ. Any other non-empty length leaves tipoPessoa
    // empty.
    p.identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
    if (p.identificacao.isEmpty()) {
        logar(e, kCg00001,
              QStringLiteral("CPF/CNPJ do Fornecedor n.º ") + codif + QStringLiteral(" não pode ser vazio"));
    } else if (p.identificacao.size() == 14) {
        // The query gives CG_TIPOPESSOA only for CODTIP '01' or '02'. When it is null, a CPF
        // defaults to "1". A value from the query is kept even when it disagrees with the document
        // length.
        p.tipoPessoa = f.vazio("CG_TIPOPESSOA") ? QStringLiteral("1") : f("CG_TIPOPESSOA");
        if (!controls::cpfValid(p.identificacao))
            logar(e, kCg00002,
                  QStringLiteral("CPF do Fornecedor n.º ") + codif + QStringLiteral(" Inválido"));
    } else if (p.identificacao.size() == 18) {
        // Likewise, a CNPJ with no person type from the query defaults to "2".
        p.tipoPessoa = f.vazio("CG_TIPOPESSOA") ? QStringLiteral("2") : f("CG_TIPOPESSOA");
        if (!controls::cnpjValid(p.identificacao))
            logar(e, kCg00003,
                  QStringLiteral("CNPJ do Fornecedor n.º ") + codif + QStringLiteral(" Inválido"));
    } else {
        // An identification of unexpected length is logged here and leaves tipoPessoa empty. That
        // empty type also triggers the check at the next step, so this person gets two log rows,
        // as does an empty identification.
        logar(e, kCg00004,
              QStringLiteral("CPF/CNPJ do Fornecedor n.º ") + codif + QStringLiteral(" Inválido"));
    }
    if (p.tipoPessoa.isEmpty())
        logar(e, kCg00005Tipo,
              QStringLiteral("Tipo do Fornecedor n.º ") + codif + QStringLiteral(" Inválido"));

    // The company data is filled only for legal entities. For natural or undecided persons these
    // fields stay empty, and the mapping then omits the two integer attributes.
    if (p.tipoPessoa == u"2") {
        p.tipoEmpresa = f("CG_TIPOEMPRESA");
        if (core::Empty(p.tipoEmpresa))
            logar(e, kCg00005Empresa,
                  QStringLiteral("Tipo de Empresa do Fornecedor n.º ") + codif +
                      QStringLiteral(" não pode ser vazia"));
        // The size (porte) is read only for company types "1" and "2". Other types keep porte and
        // simplesNacional empty.
        if (p.tipoEmpresa == u"1" || p.tipoEmpresa == u"2") {
            p.porte = f("CG_MICROPEQUENAEMPRESA");
            // The query sends '3' for anything that is not ME or EPP, so only those two sizes get
            // the Simples Nacional option. For example, 'ME' gives porte "1", and an option stored
            // as "S " becomes "S". Any value other than S or N is written as "N".
            if (p.porte == u"1" || p.porte == u"2") {
                const QString opcao = core::AllTrim(f("CG_SIMPLESNACIONAL"));
                p.simplesNacional = opcao == u"S" || opcao == u"N" ? opcao : QStringLiteral("N");
            }
        }
        // A legal entity with no municipal or state registration gets the text "NÃO POSSUI"
        // instead of an empty value.
        p.inscricaoMunicipal =
            f.vazio("CG_INSCRICAOMUNICIPAL") ? QStringLiteral("NÃO POSSUI") : f("CG_INSCRICAOMUNICIPAL");
        p.inscricaoEstadual =
            f.vazio("CG_INSCRICAOESTADUAL") ? QStringLiteral("NÃO POSSUI") : f("CG_INSCRICAOESTADUAL");
    }
    return p;
}

// Steps 5 to 11: the presence checks, the municipality and the postal code.
void verificarEndereco(TdmArqs& e, const Fonte& f, Pessoa& p)
{
    const QString codif = f("CODIF");
    // Logs check c when the column is empty. The message is the text, then the supplier's CODIF,
    // then the ending.
    const auto vazio = [&](const char* coluna, const Checagem& c, const char* texto, const char* fim) {
        if (f.vazio(coluna))
            logar(e, c, QString::fromUtf8(texto) + codif + QString::fromUtf8(fim));
    };
    vazio("CG_NACIONALIDADE", kCg00006, "Nacionalidade do Fornecedor n.º ", "  não pode ser vazio");
    vazio("CG_NOME", kCg00007, "Nome do Fornecedor n.º ", " não pode ser vazio");
    vazio("CG_ENDERECO", kCg00008, "Endereço do Fornecedor n.º ", " não pode ser vazio");
    vazio("CG_BAIRRO", kCg00009, "Bairro do Endereço do Fornecedor n.º ", " não pode ser vazio");
    vazio("CG_CIDADE", kCg00010, "Cidade do Fornecedor n.º ", " não pode ser vazio");

    // The court merged municipality 510452 into 510002.
    p.codMunicipio = f("CG_CODMUNICIPIO");
    // The substitution comes before the lookup, so the merged code is both validated and written
    // in its new form.
    if (p.codMunicipio == u"510452")
        p.codMunicipio = QStringLiteral("510002");
    if (core::Empty(p.codMunicipio)) {
        logar(e, kCg00011,
              QStringLiteral("Código do Municipio do Fornecedor n.º ") + codif +
                  QStringLiteral(" não pode ser vazio"));
    } else if (!e.CdsVer3.findRecord({QStringLiteral("MUN_CODIGO")}, {db::Value(p.codMunicipio)})) {
        logar(e, kCg00012,
              QStringLiteral("O Código do Municipio \"") + f("CG_CIDADE") +
                  QStringLiteral("\" do Fornecedor n.º \"") + codif +
                  QStringLiteral("\" é inválido. Código Inválido => \"") + p.codMunicipio +
                  QStringLiteral("\""));
    }

    // The formatted CEP is logged when it is empty or is not 9 characters, the width of CG_CEP. It
    // is still passed to the mapping either way.
    p.cep = FormatarCEP(f("CG_CEP"));
    if (core::Empty(p.cep))
        logar(e, kCg00013,
              QStringLiteral("CEP da Cidade do Fornecedor n.º ") + codif +
                  QStringLiteral(" não pode ser vazio"));
    else if (p.cep.size() != 9)
        logar(e, kCg00014,
              QStringLiteral("CEP da Cidade do Fornecedor n.º ") + codif + QStringLiteral(" inválido (") +
                  p.cep + QStringLiteral(")"));
    vazio("CG_UF", kCg00015, "UF da Cidade do Fornecedor n.º ", " não pode ser vazio");
    // The landline is required for every person that is not a natural person, including one whose
    // type stayed undecided.
    if (p.tipoPessoa != u"1")
        vazio("CG_FONE", kCg00016, "Telefone do Fornecedor n.º ", " não pode ser vazio");
    vazio("CG_EMAIL", kCg00017, "Email do Fornecedor n.º ", " não pode ser vazio");
    // Natural persons must give a mobile number instead.
    if (p.tipoPessoa == u"1")
        vazio("CG_CELFONE", kCg00018, "Para pessoa física, o Celular do Fornecedor n.º ",
              " não pode ser vazio");
}

// Runs after both check steps, whatever they logged. It takes the decided values from Pessoa and
// the rest straight from the row.
void mapearCadastroGeral(Saida& s, const Fonte& f, const Pessoa& p)
{
    const QString celular = telefone(f("CG_CELFONE"));
    // Not const, because a natural person's empty phone may be replaced by the mobile number
    // below.
    QString fone = telefone(f("CG_FONE"));
    // A natural person reached only by mobile gives it as the phone too.
    if (p.tipoPessoa == u"1" && fone.isEmpty() && !celular.isEmpty())
        fone = celular;
    s(u"CG_Identificacao", p.identificacao);
    s(u"CG_TipoPessoa", p.tipoPessoa);
    if (!p.tipoEmpresa.isEmpty())
        s(u"CG_TipoEmpresa", p.tipoEmpresa);
    s(u"CG_Nacionalidade", f("CG_NACIONALIDADE"));
    s(u"CG_Nome", f("CG_NOME"));
    // Street and number are joined by a comma, so "Rua A" and "10" give "Rua A,10". An empty
    // number leaves the value ending in the comma.
    s(u"CG_Endereco", f("CG_ENDERECO") + u',' + f("CG_NUMERO"));
    s(u"CG_Complemento", f("CG_COMPLEMENTO"));
    s(u"CG_Bairro", f("CG_BAIRRO"));
    s(u"CG_CEP", p.cep);
    s(u"CG_Fone", fone);
    s(u"CG_CelFone", celular);
    s(u"CG_Email", f("CG_EMAIL"));
    if (!p.porte.isEmpty())
        s(u"CG_MicroPequenaEmpresa", p.porte);
    // Written even when empty. It is filled only for micro and small companies.
    s(u"CG_OptanteSimplesNacional", p.simplesNacional);
    // Keeps the digits and cuts them to six, so "1234567" becomes "123456". An empty code writes
    // an empty value.
    s(u"CG_CodMunicipio", somenteDigitos(p.codMunicipio).left(6));
    s(u"CG_InscricaoMunicipal", p.inscricaoMunicipal);
    s(u"CG_InscricaoEstadual", p.inscricaoEstadual);
}

// Chooses the middle condition of the query by load type. The immediate one binds the load date
// twice, once for each EXISTS placeholder. The monthly one binds the month, and the year comes
// from CADCLI.
Consulta consultaCadastroGeral(const TdmArqs& e)
{
    if (envioImediato(e)) {
        // The same date value fills both placeholders: the participant test and the adhering-body
        // test.
        const db::Value data(e.carga().DTemp);
        return {.sql = sql(kSqlCadastroGeral, kSqlCadastroGeralImediato, kSqlCadastroGeralFim),
                .parametros = {data, data}};
    }
    return {.sql = sql(kSqlCadastroGeral, kSqlCadastroGeralMensal, kSqlCadastroGeralFim),
            .parametros = {e.carga().Mes}};
}

void CADASTRO_GERAL(TdmArqs& e)
{
    Escrita w(e, kCadastroGeral);
    // An unselected layout returns before the municipality table is loaded or the query runs.
    if (!w.selecionada())
        return;
    // Loaded before the rows are written, because verificarEndereco looks codes up in CdsVer3.
    e.ArqAplic(QStringLiteral("MUNICIPIO"), e.CdsVer3);
    w.SQL(consultaCadastroGeral(e));
    // Each row is checked and then mapped in this order: verificarEndereco needs the person type
    // decided by decidirPessoa, and the mapping needs both.
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        Pessoa p = decidirPessoa(e, f);
        verificarEndereco(e, f, p);
        mapearCadastroGeral(s, f, p);
    });
}

// ---------------------------------------------------------------------------------------
// CADASTRO_GERAL_SOCIO: one record per partner of a registered company.

constexpr Layout kCadastroGeralSocio{
    .nome = u"CADASTRO_GERAL_SOCIO",
    .saida = u"CdsCadastro_Geral_Socio",
    .campos = {S(u"CG_Identificacao", 20), S(u"CGS_Identificacao", 20), S(u"CGS_DataJuntaComercial", 10),
               S(u"CGS_Nome", 50), S(u"CGS_Nacionalidade", 1)},
};

// A is the link between a company and its partner, B is the company and C is the partner, both
// taken from DESFOR. The two identifications therefore come from the same register.
constexpr auto kSqlSocio = R"(
SELECT A.CODIF,
       A.CODIF_SOCIO,
       B.INSMF AS CG_IDENTIFICACAO,
       C.INSMF AS CGS_IDENTIFICACAO,
       A.DT_JUNTACOMER AS CGS_DATAJUNTACOMERCIAL,
       COALESCE(C.NACIONALIDADE, '1') AS CGS_NACIONALIDADE,
       C.NOME AS CGS_NOME
  FROM DESFOR_SOCIOS A
  JOIN DESFOR B ON B.CODIF = A.CODIF
  JOIN DESFOR C ON C.CODIF = A.CODIF_SOCIO
 WHERE )";

// Companies taking part in a bidding sent on the load's date (those with a document among
// them: the participant test alone selects them all).
constexpr auto kSqlSocioImediato = R"((EXISTS(SELECT 1 FROM CADLIC Y JOIN PROLIC P ON P.NUMLIC = Y.NUMLIC
                WHERE Y.DTENVIO_TCE = ? AND P.CODIF = B.CODIF)))";

// Companies registered in the run's month of the database's year.
constexpr auto kSqlSocioMensal = R"(EXTRACT(YEAR FROM B.DTCAD) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND EXTRACT(MONTH FROM B.DTCAD) = ?)";

// The sent filter looks at the partner's flag, not the company's. Rows are ordered by company,
// then by partner.
constexpr auto kSqlSocioFim = R"(
   AND ((C.ENVIADO_TCE IS NULL) OR (C.ENVIADO_TCE = 'N'))
 ORDER BY A.CODIF, A.CODIF_SOCIO)";

// Codes 00001 and 00002 share a description. Their messages differ by naming CODIF for the company
// or CODIF_SOCIO for the partner.
const Checagem kSocio00001{"CADASTRO_GERAL_SOCIO.00001", u"CPF/CNPJ", kFornecedores};
const Checagem kSocio00002{"CADASTRO_GERAL_SOCIO.00002", u"CPF/CNPJ", kFornecedores};
const Checagem kSocio00003{"CADASTRO_GERAL_SOCIO.00003", u"Nome do Fornecedor", kFornecedores};

// Writes the identifications already masked by the caller; the date, name and nationality are
// written as read.
void mapearSocio(Saida& s, const Fonte& f, const QString& empresa, const QString& socio)
{
    s(u"CG_Identificacao", empresa);
    s(u"CGS_Identificacao", socio);
    s(u"CGS_DataJuntaComercial", f("CGS_DATAJUNTACOMERCIAL"));
    s(u"CGS_Nome", f("CGS_NOME"));
    s(u"CGS_Nacionalidade", f("CGS_NACIONALIDADE"));
}

void CADASTRO_GERAL_SOCIO(TdmArqs& e)
{
    // The immediate condition has a single placeholder, so it takes one date. The monthly one
    // takes the month, like the register's query.
    const auto consulta = [&e]() -> Consulta {
        if (envioImediato(e)) {
            const db::Value data(e.carga().DTemp);
            return {.sql = sql(kSqlSocio, kSqlSocioImediato, kSqlSocioFim), .parametros = {data}};
        }
        return {.sql = sql(kSqlSocio, kSqlSocioMensal, kSqlSocioFim), .parametros = {e.carga().Mes}};
    };
    // Both documents are masked once and used for the checks and the record alike. Rows with empty
    // values are logged and still mapped.
    escrever(e, kCadastroGeralSocio, consulta, [&](const Fonte& f, Saida& s) {
        const QString empresa = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        const QString socio = MascaraCnpjCpfCei(f("CGS_IDENTIFICACAO"));
        if (empresa.isEmpty())
            logar(e, kSocio00001,
                  QStringLiteral("CPF/CNPJ do Fornecedor (Código: ") + f("CODIF") +
                      QStringLiteral(") não pode ser vazio"));
        if (socio.isEmpty())
            logar(e, kSocio00002,
                  QStringLiteral("CPF/CNPJ do Fornecedor (Código: ") + f("CODIF_SOCIO") +
                      QStringLiteral(") não pode ser vazio"));
        if (f.vazio("CGS_NOME"))
            logar(e, kSocio00003,
                  QStringLiteral("Nome do Fornecedor (Código: ") + f("CODIF_SOCIO") +
                      QStringLiteral(") não pode ser vazio"));
        mapearSocio(s, f, empresa, socio);
    });
}

// ---------------------------------------------------------------------------------------
// FORNECEDOR_SANCAO: one record per sanction of a supplier that started in the run's month.

// TDD_Codigo and CONT_Tipo stay empty (no attribute) where the origin gives none.
constexpr Layout kFornecedorSancao{
    .nome = u"FORNECEDOR_SANCAO",
    .saida = u"CdsFORNECEDOR_SANCAO",
    .campos = {S(u"SANC_Numero", 16),
               I(u"TSANC_Codigo"),
               S(u"CG_Identificacao", 20),
               S(u"SANC_Origem", 1),
               S(u"CONT_Numero", 16),
               S(u"CONT_NumAditivo", 16),
               S(u"PLIC_Numero", 16),
               S(u"MLIC_Codigo", 2),
               S(u"SANC_DataInicio", 10),
               S(u"SANC_DataFim", 10),
               I(u"TDD_Codigo"),
               S(u"SANC_NomeArqPDF", 21),
               {.nome = u"CONT_Tipo",
                .formato = Formato::S,
                .largura = 2,
                .tamanho = 2,
                .tipo = TipoCampo::Inteiro}},
};

// The EMPRESA column is the installation's entity: a run for another entity lists nothing.
constexpr auto kSqlSancao = R"(
SELECT (SELECT CADCLI.EMPRESA FROM CADCLI) AS EMPRESA,
       DFB.CODIGO AS SANC_NUMERO,
       PEN.CODIGOTCE AS TSANC_CODIGO,
       DEF.INSMF AS CG_IDENTIFICACAO,
       DFB.ORIGEM_SANCAO AS SANC_ORIGEM,
       DFB.NUM_SANCAO,
       DFB.ANO_SANCAO,
       DFB.TIP_SANCAO,
       DFB.DATA_BLOQ AS SANC_DATAINICIO,
       DFB.DATA_BLOQ_FIM AS SANC_DATAFIM,
       CASE WHEN DFB.ORIGEM_SANCAO IN ('1', '2') THEN '42'
            WHEN DFB.ORIGEM_SANCAO = '3' THEN '43'
            ELSE '' END AS TDD_CODIGO
  FROM DESFOR_BLOQUEIOHIS DFB
  JOIN DESFOR DEF ON DEF.CODIF = DFB.CODIF
  JOIN CADPENALIDADE PEN ON PEN.CODIGO = DFB.CODPENALIDADE
 WHERE EXTRACT(YEAR FROM DFB.DATA_BLOQ) || LPAD(EXTRACT(MONTH FROM DFB.DATA_BLOQ), 2, '0') = ?
   AND PEN.CODIGOTCE BETWEEN '01' AND '08'
 ORDER BY DFB.CODIGO)";

// Each row completes this fix text with the supplier's identification and a closing parenthesis.
constexpr auto kSolucaoSancao = u"Módulo Contas > Cadastro Auxiliares > Fornecedores (Fornecedor: ";

// These checks carry no fix location of their own. logarEm supplies the per-row one instead.
const Checagem kSancao00001{"FORNECEDOR_SANCAO.00001", u"Tipo de Sanção", u""};
const Checagem kSancao00002{"FORNECEDOR_SANCAO.00002", u"Tipo de Sanção", u""};
// The contract type of a sanction of a contract is an integer field of the file: a type that is
// no whole number is reported and left out instead of stopping the run.
const Checagem kSancao00003{"FORNECEDOR_SANCAO.00003", u"Tipo de Contrato", u""};

// The sanction's references by its origin: "1" a contract, "2" an amendment, "3" a bidding.
struct ReferenciaSancao {
    // Filled for origins "1" and "2", with the zero-padded number and year of the sanction.
    QString contNumero;
    QString contNumAditivo;
    // Taken from TIP_SANCAO for contract origins. It is cut to two characters and validated before
    // writing.
    QString contTipo;
    // Filled only for origin "3", with the same number as a contract would get.
    QString plicNumero;
    QString mlicCodigo;
};

// Builds the number from NUM_SANCAO, zero-padded to 11, then a slash and ANO_SANCAO. It places
// that number by origin, and any other origin leaves every reference empty.
ReferenciaSancao referenciaSancao(const Fonte& f)
{
    const QString origem = f("SANC_ORIGEM");
    const QString numero = core::StrZero1(f("NUM_SANCAO"), 11) + u'/' + f("ANO_SANCAO");
    ReferenciaSancao r;
    if (origem == u"1") {
        r.contNumero = numero;
        // A contract sanction's amendment number is 11 zeros plus the year, matching the width of
        // a real number.
        r.contNumAditivo = QStringLiteral("00000000000/") + f("ANO_SANCAO");
        r.contTipo = f("TIP_SANCAO");
    } else if (origem == u"2") {
        r.contNumero = numero;
        // For an amendment, the contract and the amendment both take the sanction number.
        r.contNumAditivo = numero;
        r.contTipo = f("TIP_SANCAO");
    } else if (origem == u"3") {
        r.plicNumero = numero;
        // For a bidding, TIP_SANCAO holds the bidding modality instead of a contract type.
        r.mlicCodigo = f("TIP_SANCAO");
    }
    return r;
}

// Returns true when lerInteiro accepts the text and false only on ErroConversao. Any other
// exception still propagates.
bool inteiro(const QString& texto)
{
    try {
        (void)lerInteiro(texto);
        return true;
    } catch (const ErroConversao&) {
        return false;
    }
}

void FORNECEDOR_SANCAO(TdmArqs& e)
{
    Escrita w(e, kFornecedorSancao);
    // Returns before loading the sanction types or querying when this layout is not selected.
    if (!w.selecionada())
        return;
    // Loaded before the rows are written, because each row looks its type up in CdsVer.
    e.ArqAplic(QStringLiteral("TIPO_SANCAO"), e.CdsVer);
    // The single parameter is Ano followed by Mes, such as "2024" and "03" giving "202403". This
    // matches the query's year and padded month only when Mes holds two digits.
    w.SQL({.sql = sql(kSqlSancao), .porEntidade = true, .parametros = {e.carga().Ano + e.carga().Mes}});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        const QString solucao = QString::fromUtf16(kSolucaoSancao) + f("CG_IDENTIFICACAO") + u')';
        const QString tipoSancao = f("TSANC_CODIGO");
        // An empty type is only logged. A non-empty one must also exist in the loaded TIPO_SANCAO
        // table.
        if (core::Empty(tipoSancao))
            logarEm(e, kSancao00001, QStringLiteral("Código do Tipo de Sanção não pode ser vazio"), solucao);
        else if (!e.CdsVer.findRecord({QStringLiteral("TPEN_CODIGO")}, {db::Value(tipoSancao)}))
            logarEm(e, kSancao00002,
                    QStringLiteral("Código do Tipo de Sanção não encontrado nas Tabela de Bancos do Aplic - "
                                   "Fornecedor:") +
                        f("CG_IDENTIFICACAO"),
                    solucao);
        // The PDF name is "SANC_" (5), year (4), month (2), "_" (1), the number padded to 5, and
        // ".PDF" (4). That totals 21 characters, the width of SANC_NomeArqPDF.
        const QString pdf = QStringLiteral("SANC_") + e.carga().Ano + e.carga().Mes + u'_' +
                            core::STRZERO(f("NUM_SANCAO"), 5) + QStringLiteral(".PDF");
        const QString identificacao = MascaraCnpjCpfCei(f("CG_IDENTIFICACAO"));
        // The supplier reference is checked against CADASTRO_GERAL only when the identification is
        // not empty.
        if (!identificacao.isEmpty())
            e.ValidaChaveEstrangeira(QStringLiteral("CADASTRO_GERAL"), QStringLiteral("CG_Identificacao"),
                                     identificacao);
        const ReferenciaSancao r = referenciaSancao(f);
        // Two characters match the width of CONT_Tipo. Blanks count as valid, but the field is
        // then left out of the record.
        const QString contTipo = r.contTipo.left(2);
        const bool contTipoValido = contTipo.trimmed().isEmpty() || inteiro(contTipo);
        if (!contTipoValido)
            logarEm(e, kSancao00003,
                    QStringLiteral("Tipo de Contrato \"") + r.contTipo + QStringLiteral("\" da Sanção n.º ") +
                        f("SANC_NUMERO") + QStringLiteral(" não é um número"),
                    solucao);
        const QString origem = f("SANC_ORIGEM");
        // Only origins 1, 2, 7 and 8 carry the start and end dates. Origins 7 and 8 get no
        // contract or bidding reference from referenciaSancao.
        const bool comDatas = origem == u"1" || origem == u"2" || origem == u"7" || origem == u"8";

        // With the start date as text in dd/mm/yyyy form, mid(6, 4) is its year. For example,
        // "15/03/2024" gives "2024", which follows the padded code and a slash.
        s(u"SANC_Numero", core::StrZero1(f("SANC_NUMERO"), 11) + u'/' + f("SANC_DATAINICIO").mid(6, 4));
        s(u"TSANC_Codigo", tipoSancao);
        s(u"CG_Identificacao", identificacao);
        s(u"SANC_Origem", origem);
        s(u"CONT_Numero", r.contNumero);
        s(u"CONT_NumAditivo", r.contNumAditivo);
        s(u"PLIC_Numero", r.plicNumero);
        s(u"MLIC_Codigo", r.mlicCodigo);
        s(u"SANC_DataInicio", comDatas ? f("SANC_DATAINICIO") : QString());
        s(u"SANC_DataFim", comDatas ? f("SANC_DATAFIM") : QString());
        // The query gives '42' for origins 1 and 2, '43' for 3, and '' otherwise. The empty case
        // leaves the integer attribute out.
        if (!f("TDD_CODIGO").trimmed().isEmpty())
            s(u"TDD_Codigo", f("TDD_CODIGO"));
        s(u"SANC_NomeArqPDF", pdf);
        // A contract type is written only when it is non-blank and parses as an integer. An
        // invalid one is logged above and omitted.
        if (contTipoValido && !contTipo.trimmed().isEmpty())
            s(u"CONT_Tipo", contTipo);
    });
}

// Pairs each layout name with its writer function, under the same names as the layouts.
const EntradaEscritor kEscritores[] = {
    {u"CADASTRO_GERAL", &CADASTRO_GERAL},
    {u"CADASTRO_GERAL_SOCIO", &CADASTRO_GERAL_SOCIO},
    {u"FORNECEDOR_SANCAO", &FORNECEDOR_SANCAO},
};

} // namespace

// Exposes the three writers of this file to callers outside the anonymous namespace.
TabelaEscritores escritoresCadastroGeral()
{
    return kEscritores;
}

} // namespace layouts
