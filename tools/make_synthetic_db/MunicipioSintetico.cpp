/*
 * Generates a synthetic municipal budget database from a size and a seed. Gerador first builds the
 * organs, units, plan programmes, actions, allocations and laws in memory (montar), drawing each
 * choice from one Sorteio so that the same seed and size give the same rows, then writes them
 * table by table (gravar) through executar. criarBase makes the empty database from the fixture
 * scripts; povoar runs Gerador and then the other filling steps in a fixed order on the same
 * connection and seed; contarLinhas counts the rows of every table those steps fill.
 * tamanhoDaEscala derives all counts from one scale number.
 */
#include "MunicipioSintetico.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include <QDate>
#include <QDir>

#include "SinteticoContabil.h"
#include "SinteticoContratos.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/ScriptRunner.h"
#include "db/Transaction.h"
#include "db/Value.h"
#include "SinteticoPpaLdo.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

// Draws from the seed. std::mt19937 gives the same sequence everywhere, the standard
// distributions do not: ranges are taken by remainder.
class Sorteio {
public:
    // The same seed always yields the same sequence of draws, so any change in the order or number
    // of draws changes every row generated after it.
    explicit Sorteio(std::uint32_t semente) : m_gerador(semente) {}
    // 0 to n - 1.
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    // Both ends included: entre(1, 28) is 1 + ate(28), a value from 1 to 28; ate treats n below 1
    // as 1 and returns 0.
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }
    // True for draws 0 to porCento - 1 of 0 to 99: chance(30) holds 30 times in 100.
    bool chance(int porCento) { return ate(100) < porCento; }
    // Takes a real array so that N is its length; each element is equally likely, so a value
    // listed twice is drawn twice as often.
    template <typename T, std::size_t N> const T& um(const T (&lista)[N])
    {
        return lista[std::size_t(ate(int(N)))];
    }
    // Raw 32 bits, used where bytes rather than a range are needed.
    std::uint32_t bruto() { return m_gerador(); }

private:
    std::mt19937 m_gerador;
};

constexpr int kAno = 2019;

// Left-pads with zeros and never cuts: digitos(7, 2) is "07", digitos(123, 2) stays "123".
QString digitos(int n, int largura)
{
    return QString::number(n).rightJustified(largura, u'0');
}

// The value counts hundredths: centavos(12345) is 123.45.
port::Decimal centavos(std::int64_t valor)
{
    return port::Decimal::fromUnscaled(valor, 2);
}

// Days stop at 28 so that every month, February included, has the day drawn.
QDate diaDoMes(Sorteio& s, int ano, int mes)
{
    return QDate(ano, mes, s.entre(1, 28));
}

// A PDF-like copy of a law: the header, the title, binary stream bytes (as a compressed PDF
// has) up to the size, and the end marker.
QByteArray copiaEmPdf(Sorteio& s, const QString& titulo, int tamanho)
{
    QByteArray pdf("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Title (");
    pdf += titulo.toLatin1();
    pdf += ") >>\nendobj\n2 0 obj\n<< /Filter /FlateDecode >>\nstream\n";
    // The closing text added below is 24 bytes, so the copy is exactly tamanho bytes whenever the
    // header fits; a smaller tamanho gives the header and the closing text alone.
    const int fim = std::max(tamanho - 24, int(pdf.size()));
    pdf.reserve(fim + 24);
    while (pdf.size() < fim) {
        // Each raw draw yields up to four bytes, low byte first; the inner check stops mid-draw so
        // the stream ends exactly at fim.
        const std::uint32_t bits = s.bruto();
        for (int i = 0; i < 4 && pdf.size() < fim; ++i)
            pdf += char((bits >> (8 * i)) & 0xFF);
    }
    pdf += "\nendstream\nendobj\n%%EOF\n";
    return pdf;
}

// ---------------------------------------------------------------------------------------
// Fixed lists the municipality is drawn from.

struct DadosEntidade {
    const char16_t* nome;
    int tipo; // 1: legislative body (the câmara)
    const char* poder;
};

// Entity e of the rows is kEntidades[e - 1]: montarOrgaos and gravar rely on the prefeitura being
// first and the câmara second, the indirect bodies after them.
constexpr DadosEntidade kEntidades[] = {
    {u"PREFEITURA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO", 2, "02"},
    {u"CÂMARA MUNICIPAL DE SÃO JOSÉ DO RIO CLARO", 1, "01"},
    {u"FUNDO MUNICIPAL DE SAÚDE", 3, "02"},
    {u"INSTITUTO MUNICIPAL DE PREVIDÊNCIA SOCIAL", 3, "02"},
    {u"SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO", 3, "02"},
    {u"FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL", 3, "02"},
    {u"FUNDO MUNICIPAL DE EDUCAÇÃO", 3, "02"},
    {u"AGÊNCIA MUNICIPAL DE TRÂNSITO", 3, "02"},
    {u"FUNDAÇÃO MUNICIPAL DE CULTURA", 3, "02"},
};
constexpr int kMaxEntidades = int(std::size(kEntidades));

// Names of organs 02 onward in order; organs beyond the list get a numbered "Extraordinária" name.
constexpr const char16_t* kSecretarias[] = {
    u"Gabinete do Prefeito",
    u"Secretaria Municipal de Administração",
    u"Secretaria Municipal de Finanças",
    u"Secretaria Municipal de Educação",
    u"Secretaria Municipal de Saúde",
    u"Secretaria Municipal de Assistência Social",
    u"Secretaria Municipal de Obras e Serviços Urbanos",
    u"Secretaria Municipal de Agricultura",
    u"Secretaria Municipal de Meio Ambiente",
    u"Secretaria Municipal de Cultura",
    u"Secretaria Municipal de Esporte e Lazer",
    u"Secretaria Municipal de Turismo",
    u"Secretaria Municipal de Transportes",
    u"Secretaria Municipal de Planejamento",
    u"Secretaria Municipal de Segurança Pública",
    u"Secretaria Municipal de Habitação",
    u"Secretaria Municipal de Desenvolvimento Econômico",
    u"Secretaria Municipal de Ciência e Tecnologia",
    u"Procuradoria-Geral do Município",
    u"Controladoria-Geral do Município",
    u"Secretaria Municipal de Comunicação",
    u"Secretaria Municipal de Indústria e Comércio",
};

// Names of units 01 to 08; units above that become a numbered "Departamento Regional".
constexpr const char16_t* kUnidades[] = {
    u"Gabinete do Secretário",
    u"Departamento Administrativo e Financeiro",
    u"Departamento de Planejamento e Gestão",
    u"Coordenadoria de Projetos Especiais",
    u"Divisão de Apoio Operacional",
    u"Departamento de Atendimento ao Cidadão",
    u"Coordenadoria de Manutenção",
    u"Divisão de Fiscalização",
};

struct Tema {
    const char16_t* nome;
    const char* funcao;
    const char* subfuncoes[3];
};

// A subfunction repeated in a theme's list is drawn twice as often for that theme's allocations.
constexpr Tema kTemas[] = {
    {u"Gestão Administrativa", "04", {"122", "123", "126"}},
    {u"Educação Básica de Qualidade", "12", {"361", "365", "306"}},
    {u"Saúde da Família", "10", {"301", "302", "305"}},
    {u"Proteção Social Básica", "08", {"244", "243", "241"}},
    {u"Cidade Limpa e Iluminada", "15", {"451", "452", "451"}},
    {u"Moradia Digna", "16", {"482", "481", "482"}},
    {u"Esporte para Todos", "27", {"812", "813", "812"}},
    {u"Cultura em Movimento", "13", {"392", "391", "392"}},
    {u"Agricultura Familiar", "20", {"606", "608", "606"}},
    {u"Meio Ambiente Sustentável", "18", {"541", "542", "543"}},
    {u"Mobilidade Urbana", "26", {"782", "781", "782"}},
    {u"Turismo e Desenvolvimento", "23", {"695", "691", "695"}},
    {u"Previdência do Servidor", "09", {"272", "271", "272"}},
    {u"Saneamento Básico", "17", {"512", "511", "512"}},
    {u"Ação Legislativa", "01", {"031", "031", "032"}},
    {u"Encargos Especiais", "28", {"843", "846", "843"}},
};

// The câmara's theme. It, the one after it and the first are management programmes; the
// others are final ones.
constexpr int kTemaLegislativo = 14;
// Keeps kTemaLegislativo pointing at function "01": inserting a theme before it must move the
// index too.
static_assert(kTemas[kTemaLegislativo].funcao[1] == '1' && kTemas[kTemaLegislativo].funcao[0] == '0');

struct Natureza {
    const char* categoria;
    const char* grupo;
    const char* modalidade;
    const char* elemento;
    // The range in whole reais of an approved allocation of this kind.
    std::int64_t minimo; // reais
    std::int64_t maximo;
};

constexpr Natureza kNaturezasAtividade[] = {
    {"3", "1", "90", "11", 80000, 3000000}, {"3", "1", "90", "13", 20000, 600000},
    {"3", "1", "91", "13", 10000, 400000},  {"3", "3", "90", "30", 5000, 300000},
    {"3", "3", "90", "36", 1000, 80000},    {"3", "3", "90", "39", 5000, 500000},
    {"3", "3", "90", "14", 1000, 30000},    {"3", "3", "90", "33", 1000, 60000},
    {"3", "3", "50", "43", 10000, 200000},  {"3", "3", "71", "70", 10000, 150000},
    {"3", "3", "90", "93", 1000, 50000},    {"3", "3", "90", "47", 1000, 90000},
};
constexpr Natureza kNaturezasProjeto[] = {
    {"4", "4", "90", "51", 50000, 2500000},
    {"4", "4", "90", "52", 10000, 400000},
    {"3", "3", "90", "39", 5000, 300000},
};
constexpr Natureza kNaturezasOperacaoEspecial[] = {
    {"3", "2", "90", "21", 10000, 500000},
    {"4", "6", "90", "71", 20000, 900000},
    {"3", "3", "90", "91", 5000, 200000},
};

struct Destinacao {
    const char* codigo;
    const char16_t* descricao;
};

// The first one is drawn most often; 999999 is the "other" destination the files describe.
constexpr Destinacao kDestinacoes[] = {
    {"100000", u"RECURSOS ORDINÁRIOS"},
    {"101000", u"RECEITAS DE IMPOSTOS - EDUCAÇÃO"},
    {"102000", u"RECEITAS DE IMPOSTOS - SAÚDE"},
    {"118000", u"FUNDEB - REMUNERAÇÃO DO MAGISTÉRIO"},
    {"119000", u"FUNDEB - OUTRAS DESPESAS"},
    {"122000", u"CONVÊNIOS DESTINADOS À EDUCAÇÃO"},
    {"124000", u"CONVÊNIOS DESTINADOS À SAÚDE"},
    {"129000", u"ASSISTÊNCIA SOCIAL - FNAS"},
    {"134000", u"CONTRIBUIÇÃO DE ILUMINAÇÃO PÚBLICA"},
    {"142000", u"COMPENSAÇÃO FINANCEIRA - ROYALTIES"},
    {"147000", u"TRANSFERÊNCIAS DO SUS - BLOCO DE CUSTEIO"},
    {"150000", u"RECURSOS PRÓPRIOS DO RPPS"},
    {"190000", u"OPERAÇÕES DE CRÉDITO"},
    {"192000", u"ALIENAÇÃO DE BENS"},
    {"999999", u"CONVÊNIO COM O ESTADO - PAVIMENTAÇÃO URBANA"},
};

// "00" is listed three times, so it is drawn in three draws of nine.
constexpr const char* kFontesCodigo[] = {"00", "00", "00", "01", "02", "18", "19", "24", "99"};

struct UnidadeMedida {
    const char* sigla;
    const char16_t* descricao;
    const char* codigoTribunal;
    const char16_t* indicador;
};

constexpr UnidadeMedida kUnidadesMedida[] = {
    {"UN", u"Unidade", "01", u"Unidades entregues"},
    {"M2", u"Metro quadrado", "05", u"Área construída"},
    {"M3", u"Metro cúbico", "06", u"Volume tratado"},
    {"KM", u"Quilômetro", "04", u"Vias pavimentadas"},
    {"KG", u"Quilograma", "08", u"Alimentos distribuídos"},
    {"HA", u"Hectare", "07", u"Área atendida"},
    {"%", u"Percentual", "10", u"Índice de execução"},
    {"PESSOA", u"Pessoa", "11", u"Pessoas atendidas"},
    {"FAMILIA", u"Família", "12", u"Famílias beneficiadas"},
    {"ALUNO", u"Aluno", "13", u"Alunos matriculados"},
    {"SERVICO", u"Serviço", "14", u"Serviços prestados"},
    {"EVENTO", u"Evento", "15", u"Eventos realizados"},
    {"OBRA", u"Obra", "16", u"Obras concluídas"},
    {"VEICULO", u"Veículo", "17", u"Veículos mantidos"},
    {"MES", u"Mês", "18", u"Meses de manutenção"},
};

constexpr const char16_t* kProjetos[] = {u"Construção de", u"Reforma de", u"Ampliação de", u"Aquisição de",
                                         u"Implantação de"};
constexpr const char16_t* kAtividades[] = {u"Manutenção de", u"Gestão de", u"Operacionalização de",
                                           u"Apoio a", u"Funcionamento de"};
constexpr const char16_t* kOperacoesEspeciais[] = {u"Amortização da Dívida Contratual",
                                                   u"Pagamento de Sentenças Judiciais",
                                                   u"Contribuição ao PASEP", u"Pagamento de Precatórios"};
constexpr const char16_t* kObjetos[] = {
    u"Escolas Municipais",    u"Unidades Básicas de Saúde", u"Praças e Parques",
    u"Vias Urbanas",          u"Creches Municipais",        u"Centros de Referência",
    u"Equipamentos Públicos", u"Frota Municipal",           u"Serviços Administrativos",
    u"Estradas Vicinais",     u"Ginásios de Esporte",       u"Bibliotecas Públicas",
};

// Leading digits of the action numbers of each kind (1 project, 2 activity, 3 special operation).
struct Prefixos {
    int quantos;
    int digitos[4];
};
// Indexed by the action kind 1 to 3; entry 0 is never used. Special operations have two leading
// digits, hence two thousand numbers.
constexpr Prefixos kPrefixosDeAcao[] = {{0, {}}, {4, {1, 3, 5, 7}}, {4, {2, 4, 6, 8}}, {2, {0, 9}}};

constexpr const char* kReceitas[] = {
    "1112.04.31.00.00", "1113.05.01.00.00", "1721.01.02.00.00", "1112.02.00.00.00", "1112.08.00.00.00",
    "1721.01.32.00.00", "1722.01.01.00.00", "1724.01.00.00.00", "1922.10.00.00.00", "1325.00.00.00.00",
};

struct LeiDoPlano {
    int numero;
    int ano;
    const char* natureza; // 05 budget, 06 guidelines, 07 plan
    int dia;
};

// Law 1500/2018 is the one the year's credits alter and PARAMORC names; law 1400/2017 is the plan
// the revisions alter and PPA_CADASTRO lists first.
constexpr LeiDoPlano kLeisDoPlano[] = {{1500, 2018, "05", 7}, {1450, 2018, "06", 8}, {1400, 2017, "07", 9}};

// ---------------------------------------------------------------------------------------
// The municipality before it becomes rows.

struct Orgao {
    QString codigo;
    QString nome;
    // Entity 1 is the prefeitura.
    int entidade = 1;
    QString poder;
    int tipoTribunal = 2;
    int unidades = 0; // units "01" to this code
    int mes = 0;      // month opened in the year; 0: in the approved budget
    int lei = 0;      // the law that created it and its units
    int anoLei = 0;
};

struct UnidadeNova {
    int orgao;
    QString codigo;
    int mes;
};

struct Programa {
    QString codigo;
    int tema = 0;
    // Equal to the programme's 1-based position in m_programas, the same number gravar assigns in
    // PPA_PROGRAMA.
    int codprog = 0; // its row of PPA_PROGRAMA
    int revisao = 0; // 0: of the plan; otherwise the revision that added it
    // An index into m_orgaos, where index 0 is the câmara, organ "01".
    int orgao = 0;   // home organ of its actions
};

struct Acao {
    QString codigo;
    QString tipo; // 1 project, 2 activity, 3 special operation
    int programa = 0;
    // An index into m_orgaos; programa is an index into m_programas.
    int orgao = 0;
    int mes = 0; // month created in the year; 0: in the approved budget
    // An index into kUnidadesMedida.
    int unidadeMedida = 0;
};

struct Lei {
    int entidade = 1;
    int numero = 0;
    int ano = 0;
    QString natureza;
    QDate cadastro;
    int alteraNumero = 0; // the law it alters, if any
    int alteraAno = 0;
    QString tipoAlteracao;
    bool nomeGuardado = false; // the register keeps a file name of its own
};

// Holds the in-memory municipality between montar and gravar; montar must run first. Within it,
// organs precede programmes, programmes precede actions and actions precede allocations, because
// each step draws indices into the vectors the earlier ones filled.
class Gerador {
public:
    Gerador(const Tamanho& t, std::uint32_t semente) : m_t(t), m_s(semente) {}

    void montar();
    void gravar(db::Connection& c);

private:
    // Months from March on in which the plan is revised; the first is March at every scale.
    int mesDaRevisao(int r) const { return 3 + ((r - 1) * 9) / std::max(m_t.revisoesPpa, 1); }
    int novaLei(int entidade, const QString& natureza, int mes, int alteraNumero = 0, int alteraAno = 0);
    QString codigoDeAcao(const QString& tipo);
    void montarOrgaos();
    void montarProgramas();
    void montarAcoes();
    void montarDotacoes();
    void montarDotacoesNovas();
    Linha dotacao(int ficha, const Acao& a, int orgao, const QString& unidade, bool aprovada);

    const Tamanho m_t;
    Sorteio m_s;
    std::vector<Orgao> m_orgaos;
    std::vector<UnidadeNova> m_unidadesNovas;
    std::vector<Programa> m_programas;
    std::vector<Acao> m_acoes;
    std::vector<Lei> m_leis;
    // Laws of the year are numbered upward from just after the budget law 1500, in the order
    // novaLei is called.
    int m_proximaLei = 1501;
    // Counts already issued per action kind, indexed 1 to 3.
    int m_acoesPorTipo[4] = {};
    std::vector<Linha> m_desorc;
    std::vector<Linha> m_desdis;
    std::vector<Linha> m_desald;
};

// Records a law of kAno registered on a drawn day of `mes`. Only a law that alters another gets an
// alteration kind, "1" or "2"; three in ten keep a file name of their own.
int Gerador::novaLei(int entidade, const QString& natureza, int mes, int alteraNumero, int alteraAno)
{
    Lei l;
    l.entidade = entidade;
    l.numero = m_proximaLei++;
    l.ano = kAno;
    l.natureza = natureza;
    l.cadastro = diaDoMes(m_s, kAno, mes);
    l.alteraNumero = alteraNumero;
    l.alteraAno = alteraAno;
    l.tipoAlteracao = alteraNumero ? QString::number(1 + m_s.ate(2)) : QString();
    l.nomeGuardado = m_s.chance(30);
    m_leis.push_back(l);
    return l.numero;
}

// Action numbers lead with their kind: projects 1, 3, 5, 7; activities 2, 4, 6, 8; special
// operations 0 and 9 (a thousand numbers under each leading digit).
QString Gerador::codigoDeAcao(const QString& tipo)
{
    // tipo is "1", "2" or "3". The 3rd activity (n = 2) gets "2002" and the 1001st (n = 1000)
    // "4000"; throws once n reaches 4000 for projects or activities, 2000 for special operations.
    const Prefixos& prefixos = kPrefixosDeAcao[tipo.toInt()];
    const int n = m_acoesPorTipo[tipo.toInt()]++;
    if (n / 1000 >= prefixos.quantos)
        throw std::length_error("too many actions of one kind for four-digit numbers");
    return digitos(prefixos.digitos[n / 1000] * 1000 + n % 1000, 4);
}

void Gerador::montarOrgaos()
{
    // The entity count is kept between the prefeitura plus the câmara and the number of listed
    // entities; each entity beyond those two is an indirect body with one organ.
    const int entidades = std::clamp(m_t.entidades, 2, kMaxEntidades);
    const int indiretas = entidades - 2;
    for (int o = 1; o <= m_t.orgaos; ++o) {
        Orgao g;
        g.codigo = digitos(o, 2);
        // Organ "01" is the câmara and belongs to entity 2, whose power is "01".
        if (o == 1) {
            g.nome = QStringLiteral("Câmara Municipal");
            g.entidade = 2;
            g.tipoTribunal = 1;
        } else if (o > m_t.orgaos - indiretas) {
            // The last organs are the indirect bodies, one each.
            g.entidade = 3 + (o - (m_t.orgaos - indiretas) - 1);
            g.nome = QString::fromUtf16(kEntidades[g.entidade - 1].nome);
            g.tipoTribunal = 3;
        } else {
            // Organ 02 takes the first secretaria.
            const int i = o - 2;
            const int n = int(std::size(kSecretarias));
            g.nome = i < n ? QString::fromUtf16(kSecretarias[i])
                           : QStringLiteral("Secretaria Municipal Extraordinária nº %1").arg(i - n + 1);
        }
        g.poder = QString::fromLatin1(kEntidades[g.entidade - 1].poder);
        g.unidades = m_t.unidadesPorOrgao;
        // The creation law is derived from the organ number: organ 3 gets law 221 of 1999.
        g.lei = 200 + o * 7;
        g.anoLei = 1990 + (o * 3) % 28;
        m_orgaos.push_back(g);
        Lei l;
        l.entidade = g.entidade;
        l.numero = g.lei;
        l.ano = g.anoLei;
        l.natureza = QStringLiteral("01");
        // Registered on a day from February to November of the law's year.
        l.cadastro = diaDoMes(m_s, g.anoLei, m_s.entre(2, 11));
        m_leis.push_back(l);
    }
    // Organs opened in the year come with the plan's revisions, the first in March.
    for (int k = 0; k < m_t.orgaosNovos; ++k) {
        Orgao g;
        // New organs are numbered after the old ones: with 7 organs the first new one is "08".
        const int o = m_t.orgaos + k + 1;
        g.codigo = digitos(o, 2);
        g.nome = QStringLiteral("Secretaria Municipal de Projetos Estratégicos nº %1").arg(k + 1);
        g.poder = QStringLiteral("02");
        g.unidades = 2;
        // New organs cycle through the revisions; with 3 revisions, mesDaRevisao gives 3 + 0 =
        // March, 3 + 9/3 = June and 3 + 18/3 = September.
        g.mes = mesDaRevisao(k % std::max(m_t.revisoesPpa, 1) + 1);
        g.lei = novaLei(1, QStringLiteral("01"), g.mes);
        g.anoLei = kAno;
        m_orgaos.push_back(g);
    }
    // Units opened in the year in organs of the prefeitura's budget.
    for (int k = 0; k < m_t.unidadesNovas; ++k) {
        // Draws index 1 to orgaos - 1 - indiretas, the secretarias, leaving out the câmara at
        // index 0 and the indirect bodies at the end. The unit code is the organ's new count: an
        // organ with 3 units gains "04".
        const int orgao = 1 + m_s.ate(std::max(m_t.orgaos - 1 - indiretas, 1));
        Orgao& g = m_orgaos[std::size_t(orgao)];
        g.unidades += 1;
        m_unidadesNovas.push_back({orgao, digitos(g.unidades, 2), m_s.entre(2, 12)});
    }
}

void Gerador::montarProgramas()
{
    const int nTemas = int(std::size(kTemas));
    // Programme 1 is the câmara's legislative one with home organ index 0; any other programme
    // that draws the legislative theme takes theme 0 instead. Home organs are drawn from indices 1
    // to orgaos - 1.
    auto novo = [&](int revisao) {
        Programa p;
        const int numero = int(m_programas.size()) + 1;
        p.codigo = digitos(numero, 4);
        // The câmara's programme is the legislative one.
        p.tema = numero == 1 ? kTemaLegislativo : m_s.ate(nTemas);
        if (numero != 1 && p.tema == kTemaLegislativo)
            p.tema = 0;
        p.codprog = numero;
        p.revisao = revisao;
        const int orgaosDoOrcamento = m_t.orgaos - 1;
        p.orgao = numero == 1 ? 0 : 1 + m_s.ate(std::max(orgaosDoOrcamento, 1));
        // Half the new programmes belong to the organ opened with their revision.
        if (revisao && revisao <= m_t.orgaosNovos && m_s.chance(50))
            p.orgao = m_t.orgaos + revisao - 1;
        m_programas.push_back(p);
    };
    for (int p = 0; p < m_t.programas; ++p)
        novo(0);
    // New programmes are spread over the revisions in turn: 1, 2, ..., revisoesPpa, 1, ...
    for (int p = 0; p < m_t.programasNovos; ++p)
        novo(1 + p % std::max(m_t.revisoesPpa, 1));
}

void Gerador::montarAcoes()
{
    auto nova = [&](int programa, int mes) {
        Acao a;
        // Draws 0 to 2 make a project, 3 to 8 an activity, 9 a special operation: 30, 60 and 10 in
        // a hundred.
        const int sorteio = m_s.ate(10);
        a.tipo = sorteio < 3 ? QStringLiteral("1") : sorteio < 9 ? QStringLiteral("2") : QStringLiteral("3");
        a.codigo = codigoDeAcao(a.tipo);
        a.programa = programa;
        const Programa& p = m_programas[std::size_t(programa)];
        a.orgao = p.orgao;
        // A tenth of the actions of an old organ sit in another one.
        if (p.revisao == 0 && p.orgao != 0 && m_s.chance(10))
            a.orgao = 1 + m_s.ate(std::max(m_t.orgaos - 1, 1));
        a.mes = mes;
        a.unidadeMedida = m_s.ate(int(std::size(kUnidadesMedida)));
        m_acoes.push_back(a);
    };
    // The first actions go one to each plan programme in turn, so every programme has one when
    // acoes is at least programas; the rest fall on random plan programmes.
    for (int a = 0; a < m_t.acoes; ++a)
        nova(a < m_t.programas ? a : m_s.ate(m_t.programas), 0);
    // Actions of the year: those of the new programmes in their revision's month, the others
    // in any month from February on.
    for (int a = 0; a < m_t.acoesNovas; ++a) {
        // New action a goes to new programme a, at index programas + a, in that programme's
        // revision month.
        if (a < m_t.programasNovos) {
            const int programa = m_t.programas + a;
            nova(programa, mesDaRevisao(m_programas[std::size_t(programa)].revisao));
        } else {
            nova(m_s.ate(m_t.programas), m_s.entre(2, 12));
        }
    }
}

// Returns the 19 values in the column order of colunasDotacao. The braced list evaluates its draws
// left to right, so reordering its elements changes the data. An approved value lies between
// minimo and maximo - 1 reais plus 0 to 99 cents; an unapproved one is zero.
Linha Gerador::dotacao(int ficha, const Acao& a, int orgao, const QString& unidade, bool aprovada)
{
    const Orgao& g = m_orgaos[std::size_t(orgao)];
    const Programa& p = m_programas[std::size_t(a.programa)];
    const Tema& tema = kTemas[p.tema];
    const Natureza& n = a.tipo == u"1"   ? m_s.um(kNaturezasProjeto)
                        : a.tipo == u"3" ? m_s.um(kNaturezasOperacaoEspecial)
                                         : m_s.um(kNaturezasAtividade);
    // Four in ten take the first destination outright; the rest draw uniformly from the whole
    // list, the first one included.
    const Destinacao& d = m_s.chance(40) ? kDestinacoes[0] : m_s.um(kDestinacoes);
    const std::int64_t valor =
        aprovada ? (n.minimo + m_s.ate(int(n.maximo - n.minimo))) * 100 + m_s.ate(100) : 0;
    return {db::Value(ficha),
            db::Value(g.entidade),
            g.poder,
            g.codigo,
            unidade,
            QString::fromLatin1(tema.funcao),
            QString::fromLatin1(m_s.um(tema.subfuncoes)),
            p.codigo,
            a.codigo,
            QString::fromLatin1(n.categoria),
            QString::fromLatin1(n.grupo),
            QString::fromLatin1(n.modalidade),
            QString::fromLatin1(n.elemento),
            m_s.chance(80) ? QStringLiteral("00") : digitos(m_s.entre(1, 5), 2),
            m_s.chance(90) ? QStringLiteral("1") : QStringLiteral("2"),
            m_s.chance(70) ? QStringLiteral("1") : QStringLiteral("2"),
            QString::fromLatin1(m_s.um(kFontesCodigo)),
            QString::fromLatin1(d.codigo),
            centavos(valor)};
}

void Gerador::montarDotacoes()
{
    for (int i = 0; i < m_t.dotacoes; ++i) {
        // Every action of the budget has an allocation; the rest fall on any of them.
        const int acao = i < m_t.acoes ? i : m_s.ate(m_t.acoes);
        const Acao& a = m_acoes[std::size_t(acao)];
        const QString unidade = digitos(1 + m_s.ate(m_t.unidadesPorOrgao), 2);
        Linha linha = dotacao(i + 1, a, a.orgao, unidade, true);
        m_desorc.push_back(linha);
        // DESDIS gets the same row with a zero CREDITO appended; the approved value stays in
        // DOTAC.
        linha.push_back(port::Decimal());
        m_desdis.push_back(linha);
        // About a third of the budget changes during the year, in any month.
        if (m_s.chance(30)) {
            const int alteracoes = m_s.entre(1, 3);
            for (int k = 0; k < alteracoes; ++k) {
                const int mes = m_s.entre(1, 12);
                const bool reducao = m_s.chance(35);
                // Decree numbers mix the month and a draw: a March change gets 30 to 34, as
                // "32/2019". Reductions are stored with a negative value and kind "E".
                const std::int64_t valor = std::int64_t(m_s.entre(100, 50000)) * 100;
                m_desald.push_back({db::Value(i + 1), diaDoMes(m_s, kAno, mes),
                                    QStringLiteral("%1/%2").arg(mes * 10 + m_s.ate(5)).arg(kAno),
                                    reducao ? QStringLiteral("E") : QStringLiteral("I"),
                                    centavos(reducao ? -valor : valor)});
            }
        }
    }
}

void Gerador::montarDotacoesNovas()
{
    struct Abertura {
        int acao;
        int orgao;
        QString unidade;
        int mes;
    };
    std::vector<Abertura> aberturas;
    // Each new action, new organ and new unit has at least one allocation in its month.
    for (int a = m_t.acoes; a < int(m_acoes.size()); ++a) {
        const Acao& acao = m_acoes[std::size_t(a)];
        const Orgao& g = m_orgaos[std::size_t(acao.orgao)];
        aberturas.push_back({a, acao.orgao,
                             digitos(1 + m_s.ate(g.mes ? g.unidades : m_t.unidadesPorOrgao), 2),
                             std::max(acao.mes, g.mes)});
    }
    // Each unit of each new organ gets an allocation from its opening month, on a random budget
    // action.
    for (int o = m_t.orgaos; o < int(m_orgaos.size()); ++o) {
        const Orgao& g = m_orgaos[std::size_t(o)];
        for (int u = 1; u <= g.unidades; ++u)
            aberturas.push_back({m_s.ate(m_t.acoes), o, digitos(u, 2), g.mes});
    }
    for (const UnidadeNova& u : m_unidadesNovas)
        aberturas.push_back({m_s.ate(m_t.acoes), u.orgao, u.codigo, u.mes});
    // Tops up with random budget actions opened from February on; when the required openings
    // already exceed dotacoesNovas, more are made than were asked for.
    while (int(aberturas.size()) < m_t.dotacoesNovas) {
        const int a = m_s.ate(m_t.acoes);
        const int orgao = m_acoes[std::size_t(a)].orgao;
        aberturas.push_back({a, orgao, digitos(1 + m_s.ate(m_t.unidadesPorOrgao), 2), m_s.entre(2, 12)});
    }

    // Fichas continue after the approved ones: with 2000 approved, the first opened one is 2001.
    int ficha = m_t.dotacoes;
    for (const Abertura& ab : aberturas) {
        ++ficha;
        Linha linha = dotacao(ficha, m_acoes[std::size_t(ab.acao)], ab.orgao, ab.unidade, false);
        // DOTAC is zero for these; the credit appears both as CREDITO and as the opening "I"
        // change, in whole reais from 1000 to 400000.
        const std::int64_t credito = std::int64_t(m_s.entre(1000, 400000)) * 100;
        linha.push_back(centavos(credito));
        m_desdis.push_back(linha);
        // Opened by a change in its month, and sometimes changed again later.
        m_desald.push_back({db::Value(ficha), diaDoMes(m_s, kAno, ab.mes),
                            QStringLiteral("%1/%2").arg(ab.mes * 10 + m_s.ate(5)).arg(kAno),
                            QStringLiteral("I"), centavos(credito)});
        // Only months before December leave room for the later month that entre(ab.mes + 1, 12)
        // draws.
        if (ab.mes < 12 && m_s.chance(40)) {
            const int mes = m_s.entre(ab.mes + 1, 12);
            m_desald.push_back({db::Value(ficha), diaDoMes(m_s, kAno, mes),
                                QStringLiteral("%1/%2").arg(mes * 10 + m_s.ate(5)).arg(kAno),
                                QStringLiteral("I"), centavos(std::int64_t(m_s.entre(100, 20000)) * 100)});
        }
    }
}

// The order of m_leis here decides the CODIGO each law receives in VUVAD_LEI and the numbers
// novaLei hands out. The three plan laws have entity 1.
void Gerador::montar()
{
    // The budget law, the guidelines law and the plan law, registered in January.
    for (const LeiDoPlano& p : kLeisDoPlano) {
        Lei l;
        l.numero = p.numero;
        l.ano = p.ano;
        l.natureza = QString::fromLatin1(p.natureza);
        l.cadastro = QDate(kAno, 1, p.dia);
        l.nomeGuardado = true;
        m_leis.push_back(l);
    }
    montarOrgaos();
    montarProgramas();
    montarAcoes();
    montarDotacoes();
    montarDotacoesNovas();
    // The plan's revisions alter the plan law; half the other laws of each month alter the
    // budget law (additional credits); the câmara registers a law every third month.
    for (int r = 1; r <= m_t.revisoesPpa; ++r)
        (void)novaLei(1, QStringLiteral("07"), mesDaRevisao(r), 1400, 2017);
    // Laws of February to December: with leisPorMes 3, k = 0 and 2 alter the budget law and k = 1
    // is plain; the câmara registers one in March, June, September and December.
    for (int mes = 2; mes <= 12; ++mes) {
        for (int k = 0; k < m_t.leisPorMes; ++k) {
            if (k % 2 == 0)
                (void)novaLei(1, QStringLiteral("08"), mes, 1500, 2018);
            else
                (void)novaLei(1, QStringLiteral("01"), mes);
        }
        if (mes % 3 == 0)
            (void)novaLei(2, QStringLiteral("01"), mes);
    }
}

// Writes the tables in a fixed order, each statement through executar in a transaction of its own,
// so tables written before a failing statement stay committed.
void Gerador::gravar(db::Connection& c)
{
    c.executeImmediate(QStringLiteral("UPDATE CADCLI SET VUVAD_NIVELDETALHA = 'E'"));
    c.executeImmediate(
        QStringLiteral("INSERT INTO PARAMORC (PERCE, LEI, DTLEI) VALUES (20.00, '1500', '2018-12-15')"));

    std::vector<Linha> linhas;
    const int entidades = std::clamp(m_t.entidades, 2, kMaxEntidades);
    // COD_TCE repeats the entity digit: entity 3 gives 3333333; from entity 9 the factor stays 8
    // and e / 9 adds one, so 9 gives 8888889. Rows already in TABEMPRESA for the same EMPRESA are
    // updated rather than duplicated.
    for (int e = 1; e <= entidades; ++e) {
        const DadosEntidade& d = kEntidades[e - 1];
        linhas.push_back({db::Value(e), QString::fromUtf16(d.nome), db::Value(d.tipo),
                          QString::number(1111111 * std::min(e, 8) + e / 9), QString::fromLatin1(d.poder)});
    }
    executar(c,
             QStringLiteral("UPDATE OR INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, COD_TCE, PODER) "
                            "VALUES (?, ?, ?, ?, ?) MATCHING (EMPRESA)"),
             linhas);

    linhas.clear();
    std::vector<Linha> unidades;
    for (const Orgao& g : m_orgaos) {
        linhas.push_back({g.codigo, g.nome, g.poder, db::Value(g.tipoTribunal)});
        const int nUnidades = int(std::size(kUnidades));
        // Units run from 01 to the organ's count, which includes units added in montarOrgaos; each
        // unit carries its organ's creation law.
        for (int u = 1; u <= g.unidades; ++u) {
            const QString nome = u <= nUnidades
                                     ? QString::fromUtf16(kUnidades[u - 1])
                                     : QStringLiteral("Departamento Regional nº %1").arg(u - nUnidades);
            unidades.push_back({g.poder, g.codigo, digitos(u, 2), nome, db::Value(g.lei)});
        }
    }
    executar(c, QStringLiteral("INSERT INTO TABORGAO (ORGAO, NOME, PODER, CODAUDESP) VALUES (?, ?, ?, ?)"),
             linhas);
    executar(c,
             QStringLiteral(
                 "INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, NOME, LEI_NUMERO) VALUES (?, ?, ?, ?, ?)"),
             unidades);

    // The plan of 2018-2021 and its revisions of the year.
    linhas = {{db::Value(1), QStringLiteral("1400"), QDate(2017, 12, 15)}};
    for (const Lei& l : m_leis) {
        if (l.natureza == u"07" && l.ano == kAno)
            linhas.push_back({db::Value(int(linhas.size()) + 1), QString::number(l.numero), l.cadastro});
    }
    executar(c, QStringLiteral("INSERT INTO PPA_CADASTRO (CODLEI, LEI, DTLEI) VALUES (?, ?, ?)"), linhas);

    linhas.clear();
    std::vector<Linha> ppaProgramas;
    int codprog = 0;
    for (const Programa& p : m_programas) {
        const Tema& tema = kTemas[p.tema];
        const QString nome = QString::fromUtf16(tema.nome) + QStringLiteral(" nº %1").arg(p.codigo);
        linhas.push_back(
            {p.codigo, nome,
             QStringLiteral("Objetivo do programa %1: ampliar e qualificar a ação do município em %2, "
                            "com metas anuais e indicadores de resultado.")
                 .arg(p.codigo, QString::fromUtf16(tema.nome).toLower()),
             p.tema == 0 || p.tema >= kTemaLegislativo ? QStringLiteral("2") : QStringLiteral("1")});
        ppaProgramas.push_back({db::Value(++codprog), p.codigo, db::Value(p.revisao + 1)});
    }
    // A few programmes of the plan are altered by a revision and listed again under it.
    for (const Programa& p : m_programas) {
        // About one plan programme in 25 is listed again under a revision, with CODLEI drawn from
        // 2 to revisoesPpa + 1.
        if (p.revisao == 0 && m_t.revisoesPpa > 0 && m_s.chance(4))
            ppaProgramas.push_back({db::Value(++codprog), p.codigo, db::Value(2 + m_s.ate(m_t.revisoesPpa))});
    }
    executar(
        c, QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO, CLASSIF) VALUES (?, ?, ?, ?)"),
        linhas);
    executar(c, QStringLiteral("INSERT INTO PPA_PROGRAMA (CODPROG, PROGRAMA, CODLEI) VALUES (?, ?, ?)"),
             ppaProgramas);

    linhas.clear();
    std::vector<Linha> ppaAcoes;
    for (const Acao& a : m_acoes) {
        const UnidadeMedida& u = kUnidadesMedida[a.unidadeMedida];
        const QString verbo = a.tipo == u"1"   ? QString::fromUtf16(m_s.um(kProjetos))
                              : a.tipo == u"3" ? QString()
                                               : QString::fromUtf16(m_s.um(kAtividades));
        const QString nome = a.tipo == u"3" ? QString::fromUtf16(m_s.um(kOperacoesEspeciais))
                                            : verbo + u' ' + QString::fromUtf16(m_s.um(kObjetos));
        // Actions of the year are created in their month; budget actions on a day of June to
        // November 2018.
        const QDate criada = a.mes ? diaDoMes(m_s, kAno, a.mes) : diaDoMes(m_s, 2018, m_s.entre(6, 11));
        linhas.push_back({a.codigo, nome + QStringLiteral(" - Ação %1").arg(a.codigo), a.tipo,
                          QString::fromLatin1(u.sigla), QString::fromUtf16(u.indicador), criada});
        const Orgao& g = m_orgaos[std::size_t(a.orgao)];
        const int cp = m_programas[std::size_t(a.programa)].codprog;
        ppaAcoes.push_back({db::Value(cp), a.codigo, g.codigo, db::Value(g.entidade)});
        // Some actions are shared with a second organ.
        if (a.orgao > 1 && m_s.chance(5)) {
            const Orgao& outro = m_orgaos[std::size_t(1 + m_s.ate(std::max(m_t.orgaos - 1, 1)))];
            if (outro.codigo != g.codigo)
                ppaAcoes.push_back({db::Value(cp), a.codigo, outro.codigo, db::Value(outro.entidade)});
        }
    }
    executar(c,
             QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, UNIDADE, INDICADOR, DT_INSERIR) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             linhas);
    executar(c,
             QStringLiteral("INSERT INTO PPA_ACOES (CODPROG, PROJATIV, ORGAO, EMPRESA) VALUES (?, ?, ?, ?)"),
             ppaAcoes);

    linhas.clear();
    for (const UnidadeMedida& u : kUnidadesMedida)
        linhas.push_back({QString::fromLatin1(u.sigla), QString::fromUtf16(u.descricao),
                          QString::fromLatin1(u.codigoTribunal)});
    executar(c, QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO, VUVAD_COD) VALUES (?, ?, ?)"),
             linhas);

    linhas.clear();
    for (const Destinacao& d : kDestinacoes)
        linhas.push_back({QString::fromLatin1(d.codigo), QString::fromUtf16(d.descricao)});
    executar(c, QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES (?, ?)"), linhas);

    // Matches the 19 values of dotacao in order; DESORC fixes EXTRA to 'N', while DESDIS binds
    // CREDITO as a 20th value before it.
    const QString colunasDotacao = QStringLiteral(
        "FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CATEGORIA, GRUPO, "
        "MODALIDADE, ELEMENTO, DESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DOTAC");
    executar(
        c,
        QStringLiteral("INSERT INTO DESORC (%1, EXTRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, 'N')")
            .arg(colunasDotacao),
        m_desorc);
    executar(
        c,
        QStringLiteral("INSERT INTO DESDIS (%1, CREDITO, EXTRA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, 'N')")
            .arg(colunasDotacao),
        m_desdis);
    executar(c,
             QStringLiteral("INSERT INTO DESALD (FICHA, DTLAN, DECRETO, IE, VALOR) VALUES (?, ?, ?, ?, ?)"),
             m_desald);

    // The revenue budget: mostly the prefeitura's, some of the indirect bodies, none of the câmara.
    linhas.clear();
    for (int r = 1; r <= m_t.receitas; ++r) {
        // One row in five goes to an indirect body, entities 3 to entidades, when any exists; the
        // rest go to the prefeitura.
        const int entidade = entidades > 2 && m_s.chance(20) ? m_s.entre(3, entidades) : 1;
        linhas.push_back({db::Value(r), db::Value(entidade), QString::fromLatin1(m_s.um(kReceitas)),
                          centavos(std::int64_t(m_s.entre(5000, 5000000)) * 100 + m_s.ate(100))});
    }
    executar(c, QStringLiteral("INSERT INTO RECORC (FICHA, EMPRESA, CODRE, TOTOR) VALUES (?, ?, ?, ?)"),
             linhas);

    // The prefeitura passes money on to every other entity, which receives it.
    linhas.clear();
    // Each entity from 2 on gets a pair of rows with the same total: the prefeitura's to pass on
    // and the entity's to receive.
    for (int e = 2; e <= entidades; ++e) {
        const port::Decimal total = centavos(std::int64_t(m_s.entre(100000, 9000000)) * 100);
        linhas.push_back({db::Value(1), QStringLiteral("À REPASSAR"), total});
        linhas.push_back({db::Value(e), QStringLiteral("À RECEBER"), total});
    }
    executar(c, QStringLiteral("INSERT INTO CROTRAN (EMPRESA, STATUS, TOTAL) VALUES (?, ?, ?)"), linhas);

    linhas.clear();
    int codigo = 0;
    for (const Lei& l : m_leis) {
        ++codigo;
        // Approval falls 3 to 22 days before registration and publication the day after approval;
        // CODIGO numbers the laws from 1 in m_leis order.
        const QDate aprovacao = l.cadastro.addDays(-3 - m_s.ate(20));
        const QString titulo = QStringLiteral("Lei %1/%2").arg(l.numero).arg(l.ano);
        // The copies of older laws are scans of a few pages; those of the year are larger.
        const int tamanho = l.cadastro.year() == kAno ? m_s.entre(8, 64) * 1024 : m_s.entre(4, 12) * 1024;
        linhas.push_back({db::Value(codigo), db::Value(l.entidade), db::Value(l.numero), db::Value(l.ano),
                          QStringLiteral("3 - MUNICIPAL"), l.natureza, aprovacao, l.cadastro,
                          l.alteraNumero ? QStringLiteral("S") : QStringLiteral("N"),
                          l.alteraNumero ? db::Value(l.alteraNumero) : db::Value(),
                          l.alteraNumero ? db::Value(l.alteraAno) : db::Value(),
                          l.alteraNumero ? db::Value(l.tipoAlteracao) : db::Value(), aprovacao.addDays(1),
                          m_s.chance(70) ? QStringLiteral("Diário Oficial de Contas do Tribunal")
                                         : QStringLiteral("Jornal Oficial do Município"),
                          l.nomeGuardado ? db::Value(QStringLiteral("LEI%1-%2.PDF").arg(l.numero).arg(l.ano))
                                         : db::Value(),
                          QStringLiteral("PDF"), copiaEmPdf(m_s, titulo, tamanho)});
    }
    executar(
        c,
        QStringLiteral("INSERT INTO VUVAD_LEI (CODIGO, EMPRESA, LEI_NUMERO, LEI_ANO, ESFERA, NATUREZA, "
                       "DATAAPROVACAO, DATACADASTRO, LEI_ALTERA, LEI_NUMEROALT, LEI_ANOALT, LEI_TIPOALTERA, "
                       "LEI_DATAPUBLICACAO, LEI_VEICCOMUNICACAO, NOME_ARQDIGITAL_TCE, TPARQDIGITAL, "
                       "ARQDIGITAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        linhas);
}

// The last nine are the financial statements' tables.
constexpr const char* kTabelas[] = {
    "TABEMPRESA",  "TABORGAO",        "TABUNIDADE",       "TABPROGRAMA",   "PPA_CADASTRO",   "PPA_PROGRAMA",
    "TABPROJATIV", "PPA_ACOES",       "CADUNIMEDIDA",     "FONRO",         "DESORC",         "DESDIS",
    "DESALD",      "RECORC",          "CROTRAN",          "VUVAD_LEI",     "PARAMORC",       "AGENCIA",
    "DESCON",      "ORDCAI",          "CONDIA_TCE",       "VUVAD_BCONOF",  "CONPLA_TCE",     "PT_CADPAT",
    "PT_MOVBEM",   "PT_CADPAT_EMPEN", "PT_COMISSAO_REAV", "RECALP",        "DESPES",         "VIEWLIQ",
    "VIEWVAPAG",   "EXTRA",           "CONCILIA_ITEM",    "TRANSFERENCIA", "TRANSFENTIDADE",
};
// The tables povoarReceitas fills.
constexpr const char* kTabelasReceitas[] = {
    "RECTAB", "RECDIS", "RECEIT", "PREREC", "RECORC_DEDUCOES", "CADDECRETO", "VUVAD_LRF_ESTIMATIVA",
};

} // namespace

// Binds each row's values to the placeholders by position from 0 and executes the statement once
// per row, all rows in one transaction committed at the end; every row must hold as many values as
// the statement has placeholders.
void executar(db::Connection& c, const QString& sql, const std::vector<Linha>& linhas)
{
    db::Transaction t(c);
    db::Query q(t, sql);
    for (const Linha& linha : linhas) {
        for (std::size_t i = 0; i < linha.size(); ++i)
            q.bind(int(i), linha[i]);
        q.execute();
    }
    t.commit();
}

// Reads the first `colunas` columns of every row of the result, in a read-only transaction.
std::vector<Linha> ler(db::Connection& c, const QString& sql, int colunas)
{
    std::vector<Linha> linhas;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t, sql);
    q.execute();
    while (q.next()) {
        Linha l;
        for (int i = 0; i < colunas; ++i)
            l.push_back(q.value(i));
        linhas.push_back(std::move(l));
    }
    t.commit();
    return linhas;
}

Tamanho tamanhoDaEscala(int n)
{
    // Scale 1 gives 2 entities, 7 organs, 29 programmes, 100 actions and 2000 allocations; scales
    // outside 1 to kEscalaMaxima are clamped.
    n = std::clamp(n, 1, kEscalaMaxima);
    Tamanho t;
    t.entidades = std::min(2 + n / 10, kMaxEntidades);
    // 1.4 organs per scale step, rounded to the nearest: scale 3 gives 6 + 47 / 10 = 10.
    t.orgaos = 6 + (14 * n + 5) / 10;
    t.orgaosNovos = 1 + n / 10;
    t.unidadesPorOrgao = 3 + n / 5;
    t.unidadesNovas = 1 + n / 4;
    t.programas = 10 + 19 * n;
    t.programasNovos = std::max(2, t.programas / 20);
    t.revisoesPpa = 2 + n / 5;
    t.acoes = 100 * n;
    t.acoesNovas = std::max(5, t.acoes / 20);
    t.dotacoes = 2000 * n;
    t.dotacoesNovas = 200 * n;
    t.receitas = 50 * n;
    t.leisPorMes = 1 + n / 3;
    t.contasContabeis = 300 * n;
    t.linhasDiario = 20000 * n;
    t.bens = 5000 * n;
    t.movimentosBens = 30000 * n;
    t.lancamentos = 30000 * n;
    t.empenhos = 4000 * n;
    t.arrecadacoes = 2000 * n;
    t.responsaveis = 200 * n;
    t.itensRequisicao = 20000 * n;
    t.processosLances = 10 * n;
    return t;
}

void criarBase(db::Connection& conexao, const db::ConnectionParams& params, const QString& fixtures,
               const QString& conjunto)
{
    // Reopening after the character set change makes the scripts run through an attachment of that
    // set.
    conexao.create(params);
    if (!conjunto.isEmpty()) {
        conexao.executeImmediate(QStringLiteral("ALTER DATABASE SET DEFAULT CHARACTER SET ") + conjunto);
        conexao.close();
        conexao.open(params);
    }
    const QDir pasta(fixtures);
    for (const QString& script : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        db::runScriptFile(conexao, pasta.filePath(script));
    // The laws' copies are a PDF's bytes, which a text memo of another character set (UTF8)
    // refuses: such a database keeps them in a memo of octets, as other programs do.
    if (!conjunto.isEmpty()) {
        // Dropping and adding the column again changes its type to a memo of octets, where a PDF's
        // bytes are accepted.
        conexao.executeImmediate(QStringLiteral("ALTER TABLE VUVAD_LEI DROP ARQDIGITAL"));
        conexao.executeImmediate(
            QStringLiteral("ALTER TABLE VUVAD_LEI ADD ARQDIGITAL BLOB SUB_TYPE TEXT CHARACTER SET OCTETS"));
    }
}

void povoar(db::Connection& conexao, const Tamanho& tamanho, std::uint32_t semente)
{
    // Each step after Gerador takes the same seed; their order is fixed, and reordering them
    // changes what each step finds in the database.
    Gerador g(tamanho, semente);
    g.montar();
    g.gravar(conexao);
    povoarTesouraria(conexao, tamanho, semente);
    povoarPpaLdo(conexao, semente);
    povoarContabil(conexao, tamanho, semente);
    povoarContratos(conexao, tamanho, semente);
    povoarReceitas(conexao, tamanho, semente);
    povoarBens(conexao, tamanho, semente);
    povoarEstoque(conexao, tamanho, semente);
    povoarEmpenhos(conexao, tamanho, semente);
    povoarPagamentos(conexao, semente);
    povoarConvenios(conexao, tamanho, semente);
    povoarLicitacoes(conexao, semente);
    povoarLicitacoesItens(conexao, tamanho, semente);
    povoarDividas(conexao, tamanho, semente);
    gravarDemonstracoes(conexao, tamanho, semente);
    povoarConciliacao(conexao, tamanho, semente);
    gravarFluxoCaixa(conexao, tamanho, semente);
    gravarDemonstracoes2(conexao);
    povoarAnexos(conexao, semente);
    povoarResponsaveis(conexao, tamanho, semente);
    povoarPrevidencia(conexao, tamanho, semente);
    povoarAdiantamentos(conexao, tamanho, semente);
    povoarRestosPagar(conexao, tamanho, semente);
    descreverLancamentos(conexao);
}

std::vector<std::pair<QString, long>> contarLinhas(db::Connection& conexao)
{
    std::vector<std::pair<QString, long>> contagens;
    // All counts run in one read-only transaction; a query that returns no row counts as 0.
    db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
    QStringList tabelas;
    for (const char* tabela : kTabelas)
        tabelas.append(QString::fromLatin1(tabela));
    tabelas += tabelasPpaLdo();
    for (const char* tabela : tabelasContratos())
        tabelas.append(QString::fromLatin1(tabela));
    for (const char* tabela : kTabelasReceitas)
        tabelas.append(QString::fromLatin1(tabela));
    tabelas += tabelasEmpenhos();
    tabelas += tabelasDemonstracoes2();
    tabelas += tabelasFluxoCaixa();
    tabelas += tabelasAnexos();
    tabelas += tabelasPagamentos();
    tabelas += tabelasConvenios();
    tabelas += tabelasResponsaveis();
    tabelas += tabelasPrevidencia();
    tabelas += tabelasAdiantamentos();
    tabelas += tabelasRestosPagar();
    tabelas += tabelasLicitacoes();
    tabelas += tabelasLicitacoesItens();
    tabelas += tabelasDividas();
    tabelas += tabelasEstoque();
    for (const QString& tabela : tabelas) {
        // Table names come from the lists of the generator, never from outside.
        db::Query q(t, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
        q.execute();
        contagens.emplace_back(tabela, q.next() ? long(q.value(0).toInt()) : 0L);
    }
    t.commit();
    return contagens;
}

} // namespace sintetico
