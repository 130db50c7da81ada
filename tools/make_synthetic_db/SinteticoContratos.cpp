/*
 * Generates and inserts the supplier register, sanctions and contracts of a synthetic municipality
 * from one seeded random stream. povoarContratos builds a Gerador, and its gravar runs pessoas,
 * sancoes and contratos in that order. pessoas fills m_pessoas, which the other two stages draw
 * from, and contratos also reads the allocations already stored in DESDIS. Each stage gathers its
 * rows in vectors and passes each table's batch to executar with a parameterized statement whose
 * placeholders follow the row's order. Every draw comes from one std::mt19937 in a fixed sequence,
 * so adding, removing or reordering a draw anywhere changes every row generated after it.
 */
#include "SinteticoContratos.h"

#include <algorithm>
#include <random>

#include <QDate>
#include <QString>

#include "MunicipioSintetico.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// The year of every generated date; the amendment term suffix "/19" is written out separately, so
// changing this alone leaves that suffix as it is.
constexpr int kAno = 2019;

// Keys of these rows stand apart from the rest of the municipality's (document models,
// documents, penalties).
constexpr int kModeloBase = 800;
constexpr int kDocumentoBase = 800000;
constexpr int kPenalidadeBase = 800;
// The register's persons take codes of their own: other parts of the municipality number
// their suppliers from 1.
constexpr int kPessoaBase = 100000;

// The span that tabelasContratos returns points into this array, so the array needs static
// storage. It includes TABMUNICIPIO and PR_SEQGERENCIA, which this file fills with fixed rows.
constexpr const char* kTabelas[] = {
    "DESFOR",     "DESFOR_SOCIOS",  "CADPENALIDADE",  "DESFOR_BLOQUEIOHIS",  "TABMUNICIPIO",
    "CADLIC",     "CADLICITACAO",   "CONTRATOS",      "CONTRATOSADITAMENTO", "CONTRATOS_DOTACAO",
    "MODELO_RTF", "DOCUMENTOS_RTF", "PR_SEQGERENCIA",
};

// ate(n) reduces the twister's output modulo n to give 0 to n-1, and treats any n below 1 as 1, so
// it then returns 0. entre includes both bounds, e.g. entre(1, 28) yields 1 to 28. chance(p) is
// true when a draw from 0 to 99 falls below p.
class Sorteio {
public:
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

// Left-pads with zeros, e.g. digitos(7, 4) gives "0007"; a number wider than largura is kept
// whole, not cut.
QString digitos(int n, int largura)
{
    return QString::number(n).rightJustified(largura, u'0');
}

// A CPF of nine digits and its two check digits.
QString cpf(int base)
{
    QString d = digitos(base % 1000000000, 9);
    // A base whose nine digits are all the same, e.g. 000000000, gets its ninth digit set to 1, or
    // to 2 if it was already 1, so the number no longer has one repeated digit.
    if (d.count(d.front()) == d.size())
        d[8] = d[8] == u'1' ? u'2' : u'1';
    // The first pass weighs the nine base digits from 10 down to 2. The second pass weighs those
    // nine digits plus the new check digit from 11 down to 2.
    for (int n = 9; n <= 10; ++n) {
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += (d[i].digitValue()) * (n + 1 - i);
        // 10 is congruent to -1 modulo 11, so this gives 11 minus the plain remainder modulo 11; a
        // result of 10 becomes digit 0.
        const int resto = (soma * 10) % 11;
        d.append(QChar(u'0' + (resto == 10 ? 0 : resto)));
    }
    return d;
}

// A CNPJ of eight digits, branch 0001 and its two check digits.
QString cnpj(int base)
{
    QString d = digitos(base % 100000000, 8) + QStringLiteral("0001");
    // The first check digit uses kPesos[1..12] (5 down to 2, then 9 down to 2) over the twelve
    // digits, and the second uses all thirteen weights over those twelve plus the first check
    // digit. The index offset i + 13 - n selects the starting weight.
    static constexpr int kPesos[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    for (int n = 12; n <= 13; ++n) {
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += d[i].digitValue() * kPesos[i + 13 - n];
        const int resto = soma % 11;
        // A remainder of 0 or 1 gives digit 0; otherwise the digit is 11 minus the remainder, e.g.
        // a remainder of 4 gives 7.
        d.append(QChar(u'0' + (resto < 2 ? 0 : 11 - resto)));
    }
    return d;
}

constexpr const char16_t* kNomesEmpresa[] = {
    u"Construções", u"Papelaria",   u"Transportes",    u"Comércio de Peças", u"Serviços Médicos",
    u"Alimentação", u"Informática", u"Limpeza Urbana", u"Engenharia",        u"Combustíveis",
};
constexpr const char16_t* kNomesPessoa[] = {
    u"João",      u"Maria", u"José",      u"Ana",       u"Antônio",
    u"Francisca", u"Luís",  u"Conceição", u"Sebastião", u"Lúcia",
};
constexpr const char16_t* kSobrenomes[] = {
    u"da Silva", u"Araújo", u"Gonçalves", u"Magalhães", u"Brandão", u"Assunção", u"Conceição", u"Simões",
};
constexpr const char16_t* kBairros[] = {u"Centro", u"Jardim Primavera", u"Goiabeiras", u"Porto",
                                        u"Boa Esperança"};

// The details the later stages need about each register entry: its DESFOR code, whether it carries
// a CNPJ (company) or a CPF (natural person), and that tax number.
struct Pessoa {
    int codif;
    bool empresa;
    QString documento;
};

class Gerador {
public:
    // Counts scale with the allocation count but have floors, e.g. 4000 dotacoes gives 1000
    // suppliers, 200 contracts and 12 sanctions (4000 / 1000 is below the floor). The seed is
    // mixed with a constant before it seeds the twister.
    Gerador(const Tamanho& t, std::uint32_t semente)
        : m_fornecedores(std::max(50, t.dotacoes / 4)), m_contratos(std::max(24, t.dotacoes / 20)),
          m_sancoes(std::max(12, t.dotacoes / 1000)), m_entidades(std::max(t.entidades, 1)),
          m_s(semente ^ 0x5C0A7u)
    {
    }

    // pessoas must run first: sancoes and contratos index m_pessoas, which is empty until pessoas
    // fills it.
    void gravar(db::Connection& c);

private:
    void pessoas(db::Connection& c);
    void sancoes(db::Connection& c);
    void contratos(db::Connection& c);

    const int m_fornecedores;
    const int m_contratos;
    const int m_sancoes;
    const int m_entidades;
    Sorteio m_s;
    std::vector<Pessoa> m_pessoas;
};

void Gerador::pessoas(db::Connection& c)
{
    std::vector<Linha> linhas;
    std::vector<Linha> socios;
    // Supplier codes run from kPessoaBase + 1 to kPessoaBase + m_fornecedores, and each tax number
    // is derived from i rather than drawn.
    for (int i = 1; i <= m_fornecedores; ++i) {
        const bool empresa = m_s.chance(70);
        const QString documento = empresa ? cnpj(10000000 + i * 37) : cpf(100000000 + i * 7919);
        const QString nome =
            empresa ? QString::fromUtf16(kNomesEmpresa[m_s.ate(10)]) + QStringLiteral(" Nº %1 Ltda").arg(i)
                    : QString::fromUtf16(kNomesPessoa[m_s.ate(10)]) + u' ' +
                          QString::fromUtf16(kSobrenomes[m_s.ate(8)]) + QStringLiteral(" %1").arg(i);
        // Most were registered in earlier years; the rest over the months of the year.
        const QDate cadastro = m_s.chance(60)
                                   ? QDate(kAno, m_s.entre(1, 12), m_s.entre(1, 28))
                                   : QDate(m_s.entre(2010, 2018), m_s.entre(1, 12), m_s.entre(1, 28));
        // Companies are "ME" half the time, "EPP" a quarter of the time and blank otherwise;
        // natural persons are always blank.
        const char* porte = empresa ? (m_s.chance(50) ? "ME" : (m_s.chance(50) ? "EPP" : "")) : "";
        // Values follow the INSERT's column order. CODTIP is "01" for a company and "02" for a
        // person, and TIPO_EMPRESA_TCE and INEST are null for persons. CODCIDADE 5103403 matches
        // one of the TABMUNICIPIO rows inserted below.
        linhas.push_back({db::Value(kPessoaBase + i),
                          nome,
                          documento,
                          QString::fromLatin1(empresa ? "01" : "02"),
                          empresa ? db::Value(m_s.entre(1, 10)) : db::Value(),
                          QString::fromLatin1(porte),
                          QStringLiteral("1"),
                          QStringLiteral("Rua das Acácias"),
                          QString::number(m_s.entre(1, 3000)),
                          QString::fromUtf16(kBairros[m_s.ate(5)]),
                          QStringLiteral("Cuiabá"),
                          QStringLiteral("5103403"),
                          QStringLiteral("MT"),
                          QStringLiteral("780%1").arg(m_s.entre(10000, 99999)),
                          QStringLiteral("6530%1").arg(m_s.entre(100000, 999999)),
                          QStringLiteral("6599%1").arg(m_s.entre(1000000, 9999999)),
                          QStringLiteral("contato%1@email.com.br").arg(i),
                          QString::fromLatin1(m_s.chance(70) ? "S" : "N"),
                          QString::number(m_s.entre(1000, 99999)),
                          empresa ? db::Value(QString::number(m_s.entre(100000, 999999))) : db::Value(),
                          cadastro});
        // Keeps the code, kind and tax number in the same order as the rows, so later draws by
        // index map to the same suppliers.
        m_pessoas.push_back({kPessoaBase + i, empresa, documento});
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO DESFOR (CODIF, NOME, INSMF, CODTIP, TIPO_EMPRESA_TCE, TIPO_EMPRESA, "
                 "NACIONALIDADE, ENDER, NUMERO, BAIRRO, CEPCI, CODCIDADE, UF, CEP, TELEF, CELULAR, EMAIL, "
                 "SIMPLESNACIONAL, INSCIM, INEST, DTCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?, ?, ?, ?, ?)"),
             linhas);

    // A third of the companies have one or two natural persons as partners.
    for (const Pessoa& p : m_pessoas) {
        if (!p.empresa || !m_s.chance(33))
            continue;
        // The drawn partner is skipped when it is a company or the company itself, so a company
        // can end up with fewer partners than were drawn, or none.
        const int quantos = m_s.entre(1, 2);
        for (int k = 0; k < quantos; ++k) {
            const Pessoa& socio = m_pessoas[std::size_t(m_s.ate(int(m_pessoas.size())))];
            if (socio.empresa || socio.codif == p.codif)
                continue;
            socios.push_back({db::Value(p.codif), db::Value(socio.codif),
                              QDate(m_s.entre(2000, 2018), m_s.entre(1, 12), m_s.entre(1, 28))});
        }
    }
    // The same pair can be drawn twice. Sorting by (company, partner) puts repeats next to each
    // other, which std::unique needs in order to remove them. This runs after all draws, so it
    // does not shift the random stream.
    std::sort(socios.begin(), socios.end(), [](const Linha& a, const Linha& b) {
        return std::pair(a[0].toInt(), a[1].toInt()) < std::pair(b[0].toInt(), b[1].toInt());
    });
    socios.erase(std::unique(socios.begin(), socios.end(),
                             [](const Linha& a, const Linha& b) {
                                 return a[0].toInt() == b[0].toInt() && a[1].toInt() == b[1].toInt();
                             }),
                 socios.end());
    executar(c,
             QStringLiteral("INSERT INTO DESFOR_SOCIOS (CODIF, CODIF_SOCIO, DT_JUNTACOMER) VALUES (?, ?, ?)"),
             socios);
    // Both cities are inserted even though the suppliers' rows only use the first code.
    executar(c, QStringLiteral("INSERT INTO TABMUNICIPIO (CODIGO, UF, NOMECIDADE) VALUES (?, ?, ?)"),
             {{QStringLiteral("5103403"), QStringLiteral("MT"), QStringLiteral("Cuiabá")},
              {QStringLiteral("5107404"), QStringLiteral("MT"), QStringLiteral("São José do Rio Claro")}});
}

void Gerador::sancoes(db::Connection& c)
{
    std::vector<Linha> penalidades;
    // Eight penalty types with keys 801 to 808 and court codes "01" to "08"; the sanctions below
    // draw from this same range.
    for (int k = 1; k <= 8; ++k)
        penalidades.push_back(
            {db::Value(kPenalidadeBase + k), QStringLiteral("Penalidade %1").arg(k), digitos(k, 2)});
    executar(c, QStringLiteral("INSERT INTO CADPENALIDADE (CODIGO, DESCRICAO, CODIGOTCE) VALUES (?, ?, ?)"),
             penalidades);
    std::vector<Linha> linhas;
    // Sanction keys start at 1 and are not offset. The sanctioned person is drawn with
    // replacement, so one supplier can be sanctioned more than once.
    for (int i = 1; i <= m_sancoes; ++i) {
        const Pessoa& p = m_pessoas[std::size_t(m_s.ate(int(m_pessoas.size())))];
        const QDate inicio(kAno, m_s.entre(1, 12), m_s.entre(1, 28));
        const QString origem = QString::number(m_s.entre(1, 3));
        // An ORIGEM_SANCAO of "3" always pairs with TIP_SANCAO "12"; other origins draw a type
        // from 1 to 9. The block ends 1 to 24 months after it starts.
        linhas.push_back({db::Value(i), db::Value(p.codif), db::Value(kPenalidadeBase + m_s.entre(1, 8)),
                          origem, QString::number(m_s.entre(1, 300)), QString::number(kAno),
                          origem == u"3" ? QStringLiteral("12") : QString::number(m_s.entre(1, 9)), inicio,
                          inicio.addMonths(m_s.entre(1, 24))});
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO DESFOR_BLOQUEIOHIS (CODIGO, CODIF, CODPENALIDADE, ORIGEM_SANCAO, NUM_SANCAO, "
                 "ANO_SANCAO, TIP_SANCAO, DATA_BLOQ, DATA_BLOQ_FIM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             linhas);
}

// A small RTF or PDF copy: its header and bytes of the document's number.
QByteArray copia(bool rtf, int numero, int tamanho)
{
    QByteArray b(rtf ? "{\\rtf1\\ansi Contrato " : "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    b += QByteArray::number(numero);
    // Filler bytes depend only on the number and the current length, so the same number and size
    // always give the same bytes. The result is tamanho bytes plus the closing marker, or longer
    // when the header and number already exceed tamanho.
    while (b.size() < tamanho)
        b += char(numero * 31 + b.size());
    b += rtf ? "}" : "\n%%EOF\n";
    return b;
}

void Gerador::contratos(db::Connection& c)
{
    // The year's allocations of each entity, as povoar left them.
    struct Ficha {
        int ficha;
        QString codlo;
        QString cfpro;
        QString catec;
    };
    // Indexed by entity number; slot 0 stays empty so entity n can be used directly as the index.
    std::vector<std::vector<Ficha>> fichas(std::size_t(m_entidades) + 1);
    {
        db::Transaction t(c, db::Transaction::Mode::ReadOnly);
        db::Query q(
            t, QStringLiteral("SELECT FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, "
                              "PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO FROM DESDIS "
                              "ORDER BY FICHA"));
        q.execute();
        while (q.next()) {
            const int entidade = int(q.value(1).toInt());
            // Allocations of entities outside 1 to m_entidades are skipped, since no contract is
            // assigned to those entities.
            if (entidade < 1 || entidade > m_entidades)
                continue;
            const auto v = [&](int i) { return q.value(i).toString(); };
            // CODLO joins PODER with the last two characters of ORGAO and of UNIDADE, e.g. "1",
            // "02" and "003" give "10203". CFPRO and CATEC join their parts with dots.
            fichas[std::size_t(entidade)].push_back(
                {int(q.value(0).toInt()), v(2) + v(3).right(2) + v(4).right(2),
                 v(5) + u'.' + v(6) + u'.' + v(7) + u'.' + v(8),
                 v(9) + u'.' + v(10) + u'.' + v(11) + u'.' + v(12) + u'.' + v(13)});
        }
        t.commit();
    }

    // Model keys 801, 802, 808 and 809; novoDocumento adds kModeloBase to its first argument, so
    // that argument must be 1, 2, 8 or 9.
    executar(c, QStringLiteral("INSERT INTO MODELO_RTF (CODIGO, NOME, CODIGO_TCE) VALUES (?, ?, ?)"),
             {{db::Value(kModeloBase + 1), QStringLiteral("Contrato"), QStringLiteral("1")},
              {db::Value(kModeloBase + 2), QStringLiteral("Termo Aditivo"), QStringLiteral("2")},
              {db::Value(kModeloBase + 8), QStringLiteral("Portaria do Fiscal"), QStringLiteral("8")},
              {db::Value(kModeloBase + 9), QStringLiteral("Fundamento Legal"), QStringLiteral("9")}});
    // The installation's counter row of the contract documents, from 0.
    executar(c,
             QStringLiteral(
                 "UPDATE OR INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, ULTSEQ) VALUES (1, ?, ?, 0) "
                 "MATCHING (IDPESSOA, ANO, TABELA)"),
             {{QString::number(kAno), QStringLiteral("Contrato.xml")}});

    // Contractors are drawn only from companies. Inspectors are drawn only from natural persons,
    // and an inspector's CPF goes into CPFLEG.
    std::vector<Pessoa> empresas;
    std::vector<Pessoa> fiscais;
    for (const Pessoa& p : m_pessoas)
        (p.empresa ? empresas : fiscais).push_back(p);

    std::vector<Linha> licitacoes, numeros, contratos, aditivos, dotacoes, documentos;
    // Documents are numbered from kDocumentoBase + 1, one per novoDocumento call. The same number
    // fills CODIGO, ID_DOC and NUMERO, and an empty term is stored as null.
    int documento = kDocumentoBase;
    const auto novoDocumento = [&](int modelo, const QString& chave, const QString& termo, const QDate& data,
                                   bool rtf) {
        ++documento;
        documentos.push_back({db::Value(documento), db::Value(documento), db::Value(documento),
                              db::Value(kModeloBase + modelo), chave,
                              termo.isEmpty() ? db::Value() : db::Value(termo), data,
                              QString::fromLatin1(rtf ? "RTF" : "PDF"),
                              db::Value(copia(rtf, documento, m_s.entre(1024, 4096)))});
    };
    for (int i = 1; i <= m_contratos; ++i) {
        // About a tenth come from the last year and are amended in this one.
        const bool doAnoAnterior = m_s.chance(10);
        const int ano = doAnoAnterior ? kAno - 1 : kAno;
        // The code is the contract number and the signing year's last two digits, e.g. i = 7 gives
        // "0007/19", or "0007/18" for a contract from the previous year.
        const QString codigo = digitos(i, 4) + u'/' + QString::number(ano).right(2);
        // Four fifths go to entity 1; the rest are spread over all entities, including 1 again.
        const int entidade = m_s.chance(80) ? 1 : m_s.entre(1, m_entidades);
        // Days stop at 28 so that every month gives a valid date.
        const QDate assinatura(ano, m_s.entre(1, 12), m_s.entre(1, 28));
        const Pessoa& contratado = empresas[std::size_t(m_s.ate(int(empresas.size())))];
        const Pessoa& fiscal = fiscais[std::size_t(m_s.ate(int(fiscais.size())))];
        const QString licitacao = digitos(i, 6);
        // A whole amount in reais from 1,000.00 to 5,000,000.00, stored as centavos at scale 2.
        const port::Decimal valor =
            port::Decimal::fromUnscaled(std::int64_t(m_s.entre(1000, 5000000)) * 100, 2);
        licitacoes.push_back({licitacao, db::Value(entidade),
                              QStringLiteral("%1/%2").arg(digitos(i, 6), QString::number(ano).right(2)),
                              QStringLiteral("Dra. Ana Lúcia Brandão"), QStringLiteral("O"),
                              QStringLiteral("OAB/MT %1").arg(m_s.entre(1000, 99999)),
                              QString::fromLatin1(m_s.chance(50) ? "12" : "06")});
        numeros.push_back({licitacao, licitacao});
        contratos.push_back({codigo, db::Value(entidade), db::Value(ano), QString::number(m_s.entre(1, 9)),
                             db::Value(contratado.codif), fiscal.documento, licitacao, assinatura,
                             assinatura.addMonths(m_s.entre(3, 24)), QString::number(i),
                             QStringLiteral("Prestação de serviços de manutenção nº %1").arg(i),
                             QStringLiteral("Procuradoria Jurídica"), valor,
                             QStringLiteral("%1/%2").arg(digitos(i, 6), QString::number(ano).right(2))});
        const std::vector<Ficha>& daEntidade = fichas[std::size_t(entidade)];
        // Only contracts signed this year get the contract RTF, the legal basis and the
        // inspector's appointment.
        if (!doAnoAnterior) {
            novoDocumento(1, codigo, QString(), assinatura, true);
            novoDocumento(9, codigo, QString(), assinatura, false);
            novoDocumento(8, codigo, QString(), assinatura, false);
        }
        // One to three allocations of the contract's entity, drawn with replacement so the same
        // FICHA can repeat. There are none when the entity has no DESDIS rows. ANO_FICHA is the
        // current year even for contracts from the previous year.
        const int nDotacoes = daEntidade.empty() ? 0 : m_s.entre(1, 3);
        for (int k = 0; k < nDotacoes; ++k) {
            const Ficha& f = daEntidade[std::size_t(m_s.ate(int(daEntidade.size())))];
            dotacoes.push_back({codigo, db::Value(f.ficha), db::Value(kAno), f.codlo, f.cfpro, f.catec,
                                port::Decimal::fromUnscaled(std::int64_t(m_s.entre(100, 100000)) * 100, 2)});
        }
        // Every contract from the previous year is amended, plus a quarter of this year's
        // contracts; each amendment gets its own document and legal basis under its term.
        if (doAnoAnterior || m_s.chance(25)) {
            const QString termo = QStringLiteral("%1/19").arg(digitos(m_s.entre(1, 99999), 5));
            // For a contract signed this year, the launch month is never earlier than the signing
            // month, though within that month the day can come before the signing day.
            const QDate lancamento(
                kAno, std::max(assinatura.year() == kAno ? assinatura.month() : 1, m_s.entre(1, 12)),
                m_s.entre(1, 28));
            const int natureza = m_s.entre(2, 7);
            aditivos.push_back({codigo, termo, lancamento, lancamento.addMonths(m_s.entre(1, 12)),
                                port::Decimal::fromUnscaled(std::int64_t(m_s.entre(100, 100000)) * 100, 2),
                                QStringLiteral("%1 - Termo Aditivo").arg(natureza)});
            novoDocumento(2, codigo, termo, lancamento, false);
            novoDocumento(9, codigo, termo, lancamento, false);
        }
    }
    // Rows are inserted in the order they refer to one another: bidding, contract, then the
    // amendments, allocations and documents keyed by the contract code.
    executar(c,
             QStringLiteral("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, PARECERRESP, PARECERRESPTPDOC, "
                            "PARECERRESPDOC, ESPECIETCE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             licitacoes);
    executar(c, QStringLiteral("INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO) VALUES (?, ?)"), numeros);
    executar(
        c,
        QStringLiteral(
            "INSERT INTO CONTRATOS (CODIGO, EMPRESA, ANO, TIPOCO, CODIF, CPFLEG, NUMLIC, DTASSI, VIGENF, "
            "CONTRATONUM, OBJETI, RESPON, VALCON, PROCLIC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)"),
        contratos);
    executar(
        c,
        QStringLiteral("INSERT INTO CONTRATOSADITAMENTO (CONTRATO, TERMO, DTLAN, DATAENCERRAMENTO, VALOR, "
                       "TIPOHIST) VALUES (?, ?, ?, ?, ?, ?)"),
        aditivos);
    executar(c,
             QStringLiteral(
                 "INSERT INTO CONTRATOS_DOTACAO (CONTRATO, FICHA, ANO_FICHA, CODLO, CFPRO, CATEC, VALOR) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             dotacoes);
    executar(
        c,
        QStringLiteral("INSERT INTO DOCUMENTOS_RTF (CODIGO, ID_DOC, NUMERO, TIPO, CHAVE, TERMO, DATADOC, "
                       "TPARQDIGITAL, ARQDIGITAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        documentos);
}

void Gerador::gravar(db::Connection& c)
{
    pessoas(c);
    sancoes(c);
    contratos(c);
}

} // namespace

// A new Gerador for each call starts the twister from the seed, so repeated calls with the same
// size and seed produce the same rows.
void povoarContratos(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente)
{
    Gerador g(tamanho, semente);
    g.gravar(conexao);
}

std::span<const char* const> tabelasContratos()
{
    return kTabelas;
}

} // namespace sintetico
