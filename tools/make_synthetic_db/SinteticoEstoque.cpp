// The synthetic municipality's loans, commission members and stock: the loan terms of the
// assets povoarBens brought in from other bodies (origin 'O'), vehicles linked to some of them,
// the members of every asset commission, and the purchasing module's stock: products, cost
// centres, purchase orders paid by the budget's allocations, March's requisitions of entry and
// exit and every entity's opening-stock requisition.
#include <algorithm>
#include <random>

#include <QDate>

#include "MunicipioSintetico.h"
#include "port/Decimal.h"

namespace sintetico {

namespace {

constexpr int kAno = 2019;
// Keys of their own, far from those of the other generators.
constexpr int kPrimeiroPedido = 880001;
constexpr int kPrimeiraRequisicao = 880001;
constexpr int kPrimeiroCentroCusto = 880001;
constexpr int kPrimeiraMatricula = 930001;
constexpr int kProdutos = 200;
constexpr int kCentrosCusto = 20;
constexpr int kItensPorRequisicao = 10;
constexpr int kItensSaldoInicial = 50;

class SorteioEstoque {
public:
    explicit SorteioEstoque(std::uint32_t semente) : m_gerador(semente ^ 0x2545f491u) {}
    int ate(int n) { return int(m_gerador() % std::uint32_t(std::max(n, 1))); }
    int entre(int minimo, int maximo) { return minimo + ate(maximo - minimo + 1); }

private:
    std::mt19937 m_gerador;
};

port::Decimal centavos(std::int64_t n)
{
    return port::Decimal::fromUnscaled(n, 2);
}

QString produto(int p)
{
    return QStringLiteral("EST%1").arg(p, 5, 10, QChar(u'0'));
}

// An allocation of the approved budget: its key and entity.
struct Ficha {
    int ficha;
    int entidade;
};

// The loans: every asset brought in from another body is lent out ('Cedido') or received
// ('Recebido'), under a term dated in 2017 to 2019 (one in four in March 2019) and running for
// two years; a few terms ended with 2018. Sectors get their place names, movements the entity.
void gravarComodatos(db::Connection& c, SorteioEstoque& s)
{
    executar(c, QStringLiteral("UPDATE PT_CADPAT SET ORIGTIPO_PAT = 'Cedido' "
                               "WHERE ORIG_PAT = 'O' AND ORIGTIPO_PAT = 'Transferido'"));
    executar(c, QStringLiteral("UPDATE PT_CADPATS SET NOSET_SET = NOME_SET"));
    executar(c,
             QStringLiteral("UPDATE PT_MOVBEM M SET EMPRESA_MOV = "
                            "(SELECT A.EMPRESA_PAT FROM PT_CADPAT A WHERE A.CODIGO_PAT = M.CODIGO_PAT_MOV)"));
    const std::vector<Linha> emprestados =
        ler(c,
            QStringLiteral(
                "SELECT CODIGO_PAT, CODIGO_CPL_PAT FROM PT_CADPAT WHERE ORIG_PAT = 'O' ORDER BY CODIGO_PAT"),
            2);
    std::vector<Linha> termos;
    std::vector<Linha> veiculos;
    int k = 0;
    for (const Linha& bem : emprestados) {
        const QDate termo = k % 4 == 0 ? QDate(kAno, 3, s.entre(1, 28))
                                       : QDate(s.entre(kAno - 2, kAno), s.entre(1, 12), s.entre(1, 28));
        const QDate prazo = k % 10 == 9 ? QDate(kAno - 1, 12, 31) : termo.addYears(2);
        termos.push_back({termo, prazo, bem[0]});
        if (bem[1].toString().startsWith(u"1231") && k % 3 == 0)
            // A vehicle of the fleet register like any other: fuel, model, year, RENAVAM (apart
            // from the fleet's own), odometer, consumption and type.
            veiculos.push_back({QStringLiteral("QBX%1").arg(k % 10000, 4, 10, QChar(u'0')),
                                k % 2 == 0 ? db::Value(QStringLiteral("VEIC-%1").arg(k)) : db::Value(),
                                QString(QChar(u"ADGF"[k % 4])), QStringLiteral("VEÍCULO CEDIDO %1").arg(k),
                                QString::number(2008 + k % 11), QString::number(91000000000LL + k),
                                QStringLiteral("S"), QStringLiteral("8.50"), QString::number(1 + k % 8),
                                bem[0]});
        ++k;
    }
    executar(c,
             QStringLiteral("UPDATE PT_CADPAT SET DATA_LEI_PAT = ?, DTPRAZOCOM_PAT = ? WHERE CODIGO_PAT = ?"),
             termos);
    executar(c,
             QStringLiteral("INSERT INTO VEICULO (PLACA, IDENTIFIC_TCE, COMBUSTIVEL, MODELO, ANO, RENAVAM, "
                            "HORIMETRO, CONSMAX, CODIGO_TIPO_VEI, CODIGO_BEM_PAR) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             veiculos);
}

// Three members of every commission: two servants by registration number and one person by CPF.
void gravarMembros(db::Connection& c)
{
    const std::vector<Linha> comissoes =
        ler(c, QStringLiteral("SELECT CODIGO_COM FROM PT_COMISSAO_REAV ORDER BY CODIGO_COM"), 1);
    std::vector<Linha> membros;
    int pessoa = kPrimeiraMatricula;
    for (const Linha& comissao : comissoes) {
        membros.push_back(
            {comissao[0], QStringLiteral("1 - Servidor"), QString::number(pessoa++), db::Value()});
        membros.push_back(
            {comissao[0], QStringLiteral("1 - Servidor"), QString::number(pessoa++), db::Value()});
        membros.push_back({comissao[0], QStringLiteral("2 - Não servidor"), db::Value(),
                           cpfValido(std::int64_t(pessoa++) * 7307)});
    }
    executar(c,
             QStringLiteral("INSERT INTO PT_MEMBRO_COM_REAV (CODIGO_COM_MEM, TIPO_MEM, MATRIC_MEM, CPF_MEM) "
                            "VALUES (?, ?, ?, ?)"),
             membros);
}

struct Estoque {
    std::vector<Linha> requisicoes;
    std::vector<Linha> itens;
    std::vector<Linha> pedidos;
    std::vector<Linha> fichasDoPedido;
};

// One requisition of `itens` items of the order of the same number, every item paid by an
// allocation of the entity: an entry, an exit (through a cost centre, some of a vehicle) or,
// dated 1 January with number '000000', the opening stock.
void requisicao(Estoque& e, SorteioEstoque& s, int n, int entidade, const QDate& dia, bool entrada,
                bool saldoInicial, int itens, const std::vector<Ficha>& fichas)
{
    const int id = kPrimeiraRequisicao + n;
    const int pedido = kPrimeiroPedido + n;
    const QString numeroPedido = QStringLiteral("PE%1").arg(pedido);
    const QString numero = QStringLiteral("R%1").arg(id);
    e.requisicoes.push_back({db::Value(id), numero, db::Value(entidade),
                             saldoInicial ? QStringLiteral("000000")
                                          : QStringLiteral("%1").arg(n % 999999 + 1, 6, 10, QChar(u'0')),
                             dia, entrada ? QStringLiteral("S") : QStringLiteral("N"),
                             entrada ? QStringLiteral("N") : QStringLiteral("S"), numeroPedido,
                             db::Value(pedido)});
    const Ficha& ficha = fichas[std::size_t(s.ate(int(fichas.size())))];
    for (int item = 1; item <= itens; ++item) {
        const int centro = kPrimeiroCentroCusto + s.ate(kCentrosCusto);
        // Each product once in an order, so that an item's order line is found once.
        const QString cadpro = produto((n * kItensSaldoInicial + item) % kProdutos + 1);
        const std::int64_t quantidade = s.entre(1, 500) * 100;
        const std::int64_t valor = s.entre(100, 500000);
        const bool saida = !entrada && !saldoInicial;
        e.itens.push_back({db::Value(id), numero, db::Value(item), cadpro,
                           port::Decimal::fromUnscaled(saida ? 0 : quantidade, 4),
                           centavos(saida ? 0 : valor),
                           port::Decimal::fromUnscaled(saida ? quantidade : 0, 4),
                           centavos(saida ? valor : 0), db::Value(centro), db::Value(entidade)});
        e.pedidos.push_back({db::Value(pedido), db::Value(item), cadpro, db::Value(centro)});
        e.fichasDoPedido.push_back({numeroPedido, db::Value(pedido), db::Value(item), db::Value(ficha.ficha),
                                    QStringLiteral("30"),
                                    QStringLiteral("%1").arg(item % 5 + 1, 2, 10, QChar(u'0')),
                                    item % 4 == 0 ? QStringLiteral("00") : QStringLiteral("01")});
    }
}

void gravarEstoque(db::Connection& c, const Tamanho& t, SorteioEstoque& s)
{
    std::vector<Linha> linhas;
    for (int p = 1; p <= kProdutos; ++p)
        linhas.push_back({produto(p), QStringLiteral("Material de consumo %1").arg(p),
                          p % 25 == 0 ? QStringLiteral("S") : QStringLiteral("P"), QStringLiteral("UN")});
    executar(c, QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO, UNID1) VALUES (?, ?, ?, ?)"),
             linhas);
    linhas.clear();
    for (int k = 0; k < kCentrosCusto; ++k)
        linhas.push_back(
            {db::Value(kPrimeiroCentroCusto + k), QStringLiteral("Centro de custo %1").arg(k + 1),
             k % 2 == 0 ? db::Value(QStringLiteral("QCC%1").arg(k, 4, 10, QChar(u'0'))) : db::Value(),
             db::Value(1)});
    executar(c,
             QStringLiteral("INSERT INTO CENTROCUSTO (CODCCUSTO, DESCR, PLACA, EMPRESA) VALUES (?, ?, ?, ?)"),
             linhas);

    // The allocations of each entity's approved budget.
    std::vector<std::vector<Ficha>> fichas(std::size_t(std::max(t.entidades, 1)) + 1);
    for (const Linha& l : ler(c,
                              QStringLiteral("SELECT FICHA, EMPRESA FROM DESDIS WHERE EXTRA = 'N' "
                                             "AND ORGAO IS NOT NULL AND UNIDADE IS NOT NULL ORDER BY FICHA"),
                              2)) {
        const int entidade = int(l[1].toInt());
        if (entidade >= 1 && entidade < int(fichas.size()))
            fichas[std::size_t(entidade)].push_back({int(l[0].toInt()), entidade});
    }

    Estoque e;
    int n = 0;
    for (int entidade = 1; entidade < int(fichas.size()); ++entidade) {
        if (!fichas[std::size_t(entidade)].empty())
            requisicao(e, s, n++, entidade, QDate(kAno, 1, 1), true, true, kItensSaldoInicial,
                       fichas[std::size_t(entidade)]);
    }
    const int requisicoes = t.itensRequisicao / kItensPorRequisicao;
    for (int r = 0; r < requisicoes; ++r) {
        const int entidade = r % t.entidades + 1;
        if (fichas[std::size_t(entidade)].empty())
            continue;
        requisicao(e, s, n++, entidade, QDate(kAno, 3, s.entre(1, 28)), r % 10 < 7, false,
                   kItensPorRequisicao, fichas[std::size_t(entidade)]);
    }
    executar(c,
             QStringLiteral(
                 "INSERT INTO REQUI (ID_REQUI, REQUI, EMPRESA, NUM, DATAE, ENTR, SAID, NUMPED, ID_CADPED) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             e.requisicoes);
    executar(c,
             QStringLiteral("INSERT INTO ICADREQ (ID_REQUI, REQUI, ITEM, CADPRO, QUAN1, VATO1, QUAN2, VATO2, "
                            "CODCCUSTO, EMPRESA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             e.itens);
    executar(c,
             QStringLiteral("INSERT INTO ICADPED (ID_CADPED, ITEM, CADPRO, CODCCUSTO) VALUES (?, ?, ?, ?)"),
             e.pedidos);
    executar(c,
             QStringLiteral("INSERT INTO ICADPED_FIC (NUMPED, ID_CADPED, ITEM, FICHA, ELEMENTO, DESDOBRO, "
                            "SUBDESDOBRO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             e.fichasDoPedido);
}

} // namespace

void povoarEstoque(db::Connection& c, const Tamanho& t, std::uint32_t semente)
{
    SorteioEstoque s(semente);
    gravarComodatos(c, s);
    gravarMembros(c);
    gravarEstoque(c, t, s);
}

QStringList tabelasEstoque()
{
    return {QStringLiteral("PT_MEMBRO_COM_REAV"),
            QStringLiteral("VEICULO"),
            QStringLiteral("CENTROCUSTO"),
            QStringLiteral("REQUI"),
            QStringLiteral("ICADREQ"),
            QStringLiteral("ICADPED_FIC")};
}

} // namespace sintetico
