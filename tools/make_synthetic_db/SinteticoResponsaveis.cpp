// The complementary registers of the synthetic municipality: the responsibles with their
// activity periods (acts of the authorisers as stored documents), debts and remuneration;
// the municipal councils with their members and meetings (minutes stored); the consortium
// participations; the internal-control system with its norms and plan. Every month of the
// year has rows of each, and the laws cited are those of the law register already written,
// so the writers' checks pass.
#include "MunicipioSintetico.h"

#include <map>
#include <random>

#include <QDate>

#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/Value.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// Every date this file draws falls in this year, except the 2015 council starts, the members'
// validity two years on and the law dates taken from the register.
constexpr int kAno = 2019;
// Registration numbers of the responsibles from here on, apart from every other generator's.
constexpr int kPrimeiraMatricula = 420001;

// Reproducible draws from a Mersenne Twister, so the same seed always yields the same rows; the
// values also depend on how many draws came before, so reordering any call shifts everything after
// it.
class Sorteio {
public:
    // XOR-ing the seed with a constant makes this stream differ from a plain mt19937 built from
    // the same seed.
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente ^ 0x5E5Fu) {}
    // Gives a value in 0..n-1 by modulo; an n of zero or less is treated as 1, so it returns 0
    // instead of dividing by zero.
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    // Both ends are included: entre(1, 28) can return 1 or 28.
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    // True when a draw in 0..99 is below the percentage, so chance(60) holds for 60 of the 100
    // possible draws.
    bool chance(int porCento) { return ate(100) < porCento; }

private:
    std::mt19937 m_gerador;
};

// Days stop at 28 so the date is valid in every month, February included.
QDate diaDoMes(Sorteio& s, int mes)
{
    return QDate(kAno, mes, s.entre(1, 28));
}

// A small PDF-like document: a header and bytes that are no text.
QByteArray documento(Sorteio& s, const QString& titulo)
{
    // The "%PDF-1.4" marker and the title as a comment line, so the blob starts like a PDF.
    QByteArray bytes = "%PDF-1.4\n% " + titulo.toUtf8() + "\n";
    // The body is 512, 1024, 1536 or 2048 bytes.
    const int tamanho = s.entre(1, 4) * 512;
    for (int i = 0; i < tamanho; ++i)
        bytes.append(char(s.ate(256)));
    bytes.append("\n%%EOF\n");
    return bytes;
}

// A law as the other registers cite it: its number and its year.
struct Lei {
    int numero;
    int ano;
};

// The laws of the register by entity, those with a year, in their order.
std::map<int, std::vector<Lei>> lerLeis(db::Connection& c)
{
    // Keyed by entity code; an entity with no law that has both a year and a positive number is
    // absent from the map, and the callers skip it or write it without a law.
    std::map<int, std::vector<Lei>> leis;
    // The rows are read in a read-only transaction that is committed once they are all loaded.
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t,
                QStringLiteral("SELECT EMPRESA, LEI_NUMERO, LEI_ANO FROM VUVAD_LEI WHERE LEI_ANO IS NOT NULL "
                               "AND LEI_NUMERO > 0 ORDER BY CODIGO"));
    q.execute();
    while (q.next())
        leis[int(q.value(0).toInt())].push_back({int(q.value(1).toInt()), int(q.value(2).toInt())});
    t.commit();
    return leis;
}

std::vector<int> lerEntidades(db::Connection& c)
{
    // Entity codes in ascending order, which fixes the order in which the writers consume draws.
    std::vector<int> entidades;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"));
    q.execute();
    while (q.next())
        entidades.push_back(int(q.value(0).toInt()));
    t.commit();
    return entidades;
}

// The responsibility types of the court's list that the activities draw; the accountants
// (type 6, who must have a CRC) are given theirs apart.
constexpr const char* kTiposResponsavel[] = {"1", "2", "3", "4", "5", "7", "10", "11", "14", "18"};

// Builds every row in memory first, then inserts people, activities and debts; activities carry
// the person's registration number and debts carry the activity code. The subsidy rows come after
// these.
void gravarResponsaveis(db::Connection& c, Sorteio& s, const Tamanho& t, const std::vector<int>& entidades,
                        const std::map<int, std::vector<Lei>>& leis)
{
    std::vector<Linha> pessoas;
    std::vector<Linha> atividades;
    std::vector<Linha> dividas;
    // Counts across all people, so activity codes run 1, 2, 3… with no gaps; the same number also
    // names the stored act and decides which activities get a debt.
    int codigoAtividade = 0;
    for (int p = 0; p < t.responsaveis; ++p) {
        // The first person (p = 0) gets registration "420001".
        const QString matricula = QString::number(kPrimeiraMatricula + p);
        const bool servidor = s.chance(60);
        // Persons 0, 25, 50… are accountants: they get a CRC and responsibility type 6.
        const bool contador = p % 25 == 0;
        // The CPF is derived from the registration number times 7919, so every person gets a
        // well-formed number with valid check digits.
        pessoas.push_back(
            {matricula, QStringLiteral("RESPONSÁVEL %1").arg(p + 1),
             cpfValido(std::int64_t(kPrimeiraMatricula + p) * 7919),
             servidor ? QStringLiteral("1 - SERVIDOR") : QStringLiteral("2 - NÃO SERVIDOR"),
             contador ? db::Value(QStringLiteral("MT-%1/O-8").arg(p + 1, 6, 10, QChar(u'0'))) : db::Value()});
        // A start in a month of the year, perhaps an end later on, perhaps a note that it remains.
        const int inicio = s.entre(1, 12);
        const QString tipo =
            contador ? QStringLiteral("6") : QString::fromLatin1(kTiposResponsavel[s.ate(10)]);
        // Organ codes are two digits, "01" to "20".
        const QString orgao = QString::number(s.entre(1, 20)).rightJustified(2, u'0');
        const bool ordenador = s.chance(40);
        struct Evento {
            const char* tipoAtividade;
            int mes;
        };
        // Every person has a start ("1"); an end ("3") and a remain note ("2") are each drawn on
        // their own, so both, one or neither may follow. A start in December never gets either.
        std::vector<Evento> eventos = {{"1", inicio}};
        if (inicio < 12 && s.chance(30))
            eventos.push_back({"3", s.entre(inicio + 1, 12)});
        if (inicio < 12 && s.chance(25))
            eventos.push_back({"2", s.entre(inicio + 1, 12)});
        for (const Evento& e : eventos) {
            ++codigoAtividade;
            const QDate data = diaDoMes(s, e.mes);
            // The act is attached for authorisers unless the type is 3, 10 or 11, and always for
            // types 14 and 18. Accountants (type 6) get one only if they are authorisers.
            const bool comAto = (ordenador && tipo != u"3" && tipo != u"10" && tipo != u"11") ||
                                tipo == u"18" || tipo == u"14";
            // For example, activity 17 in March gives "RESPPA_201903_17.pdf"; the same name is
            // stored beside the bytes.
            const QString nome = QStringLiteral("RESPPA_%1%2_%3.pdf")
                                     .arg(kAno)
                                     .arg(e.mes, 2, 10, QChar(u'0'))
                                     .arg(codigoAtividade);
            atividades.push_back({db::Value(codigoAtividade), matricula, tipo,
                                  QString::fromLatin1(e.tipoAtividade), data, orgao,
                                  ordenador ? QStringLiteral("SIM") : QStringLiteral("NÃO"),
                                  comAto ? db::Value(documento(s, nome)) : db::Value(),
                                  comAto ? db::Value(nome) : db::Value()});
            // A debt balance dated in the activity's month for one activity in five or so.
            if (codigoAtividade % 10 == 0 || s.chance(10)) {
                // Debt codes count 1, 2, 3… in insertion order; the amount is 1000 to 5000000
                // hundredths, i.e. 10.00 to 50000.00.
                dividas.push_back({db::Value(int(dividas.size()) + 1), db::Value(codigoAtividade),
                                   diaDoMes(s, e.mes), QStringLiteral("DÉBITO DO RESPONSÁVEL"),
                                   port::Decimal::fromUnscaled(std::int64_t(s.entre(1000, 5000000)), 2)});
            }
        }
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO VUVAD_RESP (PESS_MATRICULA, NOME, CPF, TIPO, CRC) VALUES (?, ?, ?, ?, ?)"),
             pessoas);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_RESPATIV (CODIGO, PESS_MATRICULA, TIPO_RESP, TIPO_ATIV, DATA_REF, "
                       "ORG_CODIGO, ORDENADOR, ARQDIGITAL, NOME_ARQDIGITAL_TCE) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        atividades);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_RESPDIV (CODIGO, CODATIV, DATASALDO, ORIGEM_DIVIDA, VALOR) "
                            "VALUES (?, ?, ?, ?, ?)"),
             dividas);

    // The subsidy of each office by a law of the entity, registered every month.
    std::vector<Linha> remuneracoes;
    // Every entity with a law gets 12 months × 5 office types = 60 rows, all citing its first law
    // in register order and dated 15 January of that law's year.
    for (const int entidade : entidades) {
        const auto daEntidade = leis.find(entidade);
        if (daEntidade == leis.end() || daEntidade->second.empty())
            continue;
        const Lei& lei = daEntidade->second.front();
        for (int mes = 1; mes <= 12; ++mes) {
            for (int tipo = 1; tipo <= 5; ++tipo) {
                remuneracoes.push_back(
                    {db::Value(int(remuneracoes.size()) + 1), QString::number(mes).rightJustified(2, u'0'),
                     QString::number(kAno), QString::number(lei.numero), QDate(lei.ano, 1, 15),
                     db::Value(entidade), QString::number(tipo).rightJustified(2, u'0'), QDate(kAno, 1, 1),
                     port::Decimal::fromUnscaled(std::int64_t(s.entre(500000, 3000000)), 2)});
            }
        }
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO VUVAD_REMRESP (CODIGO, MES, ANO, LEI, DTLEI, EMPRESA, TIPO, DTVIG, VALOR) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             remuneracoes);
}

// Inserts councils before their members and meetings; both carry the council code, which is
// numbered across all entities.
void gravarConselhos(db::Connection& c, Sorteio& s, const Tamanho& t, const std::vector<int>& entidades,
                     const std::map<int, std::vector<Lei>>& leis)
{
    std::vector<Linha> conselhos;
    std::vector<Linha> membros;
    std::vector<Linha> reunioes;
    // Councils created in every month: at least one a month.
    const int porEntidade = std::max(12, t.responsaveis / 20);
    // Counts members across every council, so each member gets a different number and CPF.
    int pessoa = 0;
    for (const int entidade : entidades) {
        const auto daEntidade = leis.find(entidade);
        if (daEntidade == leis.end() || daEntidade->second.empty())
            continue;
        for (int k = 0; k < porEntidade; ++k) {
            const int codigo = int(conselhos.size()) + 1;
            // The councils cycle through the entity's laws: with three laws, council k cites law k
            // mod 3.
            const Lei& lei = daEntidade->second.at(std::size_t(k) % daEntidade->second.size());
            // Councils created every month of the year, a few of earlier years.
            const QDate inicio = k % 13 == 12 ? QDate(2015, s.entre(1, 12), 10) : diaDoMes(s, k % 12 + 1);
            conselhos.push_back({db::Value(codigo), db::Value(entidade),
                                 QStringLiteral("%1 - CONSELHO").arg(s.entre(1, 20), 2, 10, QChar(u'0')),
                                 QStringLiteral("0%1 - NATUREZA").arg(s.entre(1, 4)), inicio,
                                 db::Value(lei.numero), QString::number(lei.ano),
                                 QStringLiteral("CONSELHO %1").arg(codigo)});
            // Ten members per council. Even m are servants and holders, with the person number in
            // the CPF column; odd m are substitutes with a computed CPF. Document dates fall in
            // months 1 to 10.
            for (int m = 0; m < 10; ++m) {
                ++pessoa;
                const bool servidor = m % 2 == 0;
                membros.push_back(
                    {db::Value(entidade), db::Value(codigo),
                     QStringLiteral("%1/%2").arg(pessoa, 4, 10, QChar(u'0')).arg(kAno),
                     servidor ? QString::number(pessoa) : cpfValido(std::int64_t(pessoa) * 104729),
                     QStringLiteral("MEMBRO %1").arg(pessoa),
                     servidor ? QStringLiteral("1 - TITULAR") : QStringLiteral("2 - SUPLENTE"),
                     QDate(kAno + 2, 12, 31), QStringLiteral("SOCIEDADE CIVIL"),
                     QStringLiteral("2 - PORTARIA"), diaDoMes(s, m + 1),
                     servidor ? QStringLiteral("1") : QStringLiteral("2"), diaDoMes(s, m + 1)});
            }
            // A meeting every month, numbered across the councils, its minutes stored under the
            // court's pattern.
            for (int mes = 1; mes <= 12; ++mes) {
                // A council meets on the same day each month: code 28 gives day 1, code 5 gives
                // day 6.
                const QDate data = QDate(kAno, mes, 1 + (codigo % 28));
                const int sequencia = int(reunioes.size()) + 1;
                // For example, the third meeting written, in May, is "RCMUNIC_201905_00003.PDF".
                const QString nome = QStringLiteral("RCMUNIC_%1%2_%3.PDF")
                                         .arg(kAno)
                                         .arg(mes, 2, 10, QChar(u'0'))
                                         .arg(sequencia, 5, 10, QChar(u'0'));
                reunioes.push_back(
                    {db::Value(entidade), db::Value(codigo), data,
                     s.chance(80) ? QStringLiteral("1 - ORDINÁRIA") : QStringLiteral("2 - EXTRAORDINÁRIA"),
                     db::Value(sequencia), documento(s, nome), nome});
            }
        }
    }
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_CONSMUNIC (CODIGO, EMPRESA, TIPO_CONSELHO, NATUREZA, DATAINICIO, "
                       "LEI_NUMERO, ANOLEI, NOME_CONSELHO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        conselhos);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_CONSMEMBRO (EMPRESA, COD_CONSELHO, NUMDOCUMENTO, CPF, NOME, "
                            "TIPO_MEMBRO, DATAVIGENCIA, REPRESENTATIVIDADE, TIPODOCUMENTO, DATADOCUMENTO, "
                            "SERVIDOR, DATACADASTRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             membros);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_CONSREUNIAO (EMPRESA, COD_CONSELHO, DATAREUNIAO, TIPOREUNIAO, "
                            "NUMSEQUENCIAL, ARQDIGITAL, NOME_ARQDIGITAL_TCE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             reunioes);
}

// Consortium participations beginning and ending in every month; the internal-control norms,
// plan and system of every month.
void gravarConsorciosEControle(db::Connection& c, Sorteio& s, const Tamanho& t,
                               const std::vector<int>& entidades, const std::map<int, std::vector<Lei>>& leis)
{
    // Entities without a law are still written here; their monthly system row says "NÃO" and
    // leaves the law and its date null.
    std::vector<Linha> consorcios;
    std::vector<Linha> normas;
    std::vector<Linha> planos;
    std::vector<Linha> sistemas;
    // For example, 1000 responsibles give 5 participations and 5 norms per entity and month; fewer
    // than 400 give 1.
    const int porMes = std::max(1, t.responsaveis / 200);
    for (const int entidade : entidades) {
        const auto daEntidade = leis.find(entidade);
        const bool comLei = daEntidade != leis.end() && !daEntidade->second.empty();
        for (int mes = 1; mes <= 12; ++mes) {
            for (int k = 0; k < porMes; ++k) {
                const QDate inicio = diaDoMes(s, mes);
                // The first participation of a month also ends in it.
                const QDate fim = k == 0 ? QDate(kAno, mes, 28) : inicio.addMonths(s.entre(1, 24));
                consorcios.push_back({db::Value(entidade),
                                      QStringLiteral("51%1").arg(s.ate(10000), 4, 10, QChar(u'0')), inicio,
                                      fim});
                normas.push_back({db::Value(int(normas.size()) + 1), db::Value(s.entre(1, 12)),
                                  QStringLiteral("NORMA DO SISTEMA DE CONTROLE INTERNO"), diaDoMes(s, mes),
                                  db::Value(entidade)});
            }
            // Twelve plan rows per entity and month, one per system number, each with a percentage
            // from 0.00 to 100.00.
            for (int sistema = 1; sistema <= 12; ++sistema) {
                planos.push_back({db::Value(int(planos.size()) + 1), db::Value(sistema),
                                  QString::number(mes).rightJustified(2, u'0'), QString::number(kAno),
                                  port::Decimal::fromUnscaled(std::int64_t(s.entre(0, 10000)), 2),
                                  db::Value(entidade)});
            }
            const Lei* lei = comLei ? &daEntidade->second.front() : nullptr;
            sistemas.push_back(
                {db::Value(int(sistemas.size()) + 1), lei ? QStringLiteral("SIM") : QStringLiteral("NÃO"),
                 QString::number(mes).rightJustified(2, u'0'), QString::number(kAno), QStringLiteral("S"),
                 lei ? db::Value(QString::number(lei->numero)) : db::Value(),
                 lei ? db::Value(QDate(lei->ano, 1, 15)) : db::Value(), db::Value(entidade)});
        }
    }
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_CONSORCIO (EMPRESA, CODIGOMUNICIPIO, DATAINICIO, DATAFIM) "
                            "VALUES (?, ?, ?, ?)"),
             consorcios);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_CINORMAS (CODIGO, SADM, ASSUNTO, DATA_CADASTRO, EMPRESA) "
                            "VALUES (?, ?, ?, ?, ?)"),
             normas);
    executar(c,
             QStringLiteral("INSERT INTO VUVAD_CIPLANO (CODIGO, SADM, MES, ANO, PERC, EMPRESA) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             planos);
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_SCI (CODIGO, IMPLANTADO, MES, ANO, ORGAO, LEI, DTLEI, EMPRESA) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        sistemas);
}

} // namespace

// Keeps the last nine digits of base (zero-padded) and appends two check digits. Each one is a
// weighted sum over the digits so far, with weights counting down to 2; the sum ×10 mod 11 gives
// the digit, and 10 becomes 0. Example: base 1 gives "000000001"; the first sum is 2, giving digit
// 9; the second sum is 21, giving 1. The result is "000.000.001-91".
QString cpfValido(std::int64_t base)
{
    QString d = QString::number(base % 1000000000).rightJustified(9, u'0');
    for (int n = 9; n <= 10; ++n) {
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += d.at(i).digitValue() * (n + 1 - i);
        d += QString::number((soma * 10) % 11 % 10);
    }
    return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
}

// The same eleven tables the three writers fill.
QStringList tabelasResponsaveis()
{
    return {"VUVAD_RESP",      "VUVAD_RESPATIV",   "VUVAD_RESPDIV",     "VUVAD_REMRESP",
            "VUVAD_CONSMUNIC", "VUVAD_CONSMEMBRO", "VUVAD_CONSREUNIAO", "VUVAD_CONSORCIO",
            "VUVAD_CINORMAS",  "VUVAD_CIPLANO",    "VUVAD_SCI"};
}

// One stream of draws feeds the three writers in this order, so every value depends on the order
// of the calls. Entities and laws are read before any row is written.
void povoarResponsaveis(db::Connection& c, const Tamanho& t, std::uint32_t semente)
{
    Sorteio s(semente);
    const std::vector<int> entidades = lerEntidades(c);
    const std::map<int, std::vector<Lei>> leis = lerLeis(c);
    gravarResponsaveis(c, s, t, entidades, leis);
    gravarConselhos(c, s, t, entidades, leis);
    gravarConsorciosEControle(c, s, t, entidades, leis);
}

} // namespace sintetico
