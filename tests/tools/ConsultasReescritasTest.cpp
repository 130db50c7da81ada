// The statements written so that the engine reaches their rows through an index give, on the
// synthetic municipality, the rows of the statements they replaced: each writer runs as the
// screen runs it, its statements are recorded through the connection's hook, and the text it
// ran and the former text are both read to the end and compared row by row.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "engine/GeracaoSemTela.h"
#include "engine/TdmArqs.h"
#include "port/Decimal.h"
#include "MunicipioDeTeste.h"
#include "MunicipioSintetico.h"
#include "TabelasTribunal.h"

namespace {

// A statement as the run ran it.
struct Comando {
    QString sql;
    std::vector<db::Value> valores;
};

// A municipality of scale 1 and the runs made on it.
class Cidade : public sinteticotest::Municipio {
public:
    Cidade() : Municipio(2019) { sintetico::gravarTabelasTribunal(conexao, tabelas.path()); }

    // Runs `layouts` of a load of entity 1 as the screen does and gives every statement run.
    std::vector<Comando> rodar(engine::IndiceCarga carga, int mes, const QStringList& layouts)
    {
        std::vector<Comando> comandos;
        conexao.setStatementHook([&comandos](const QString& sql, const std::vector<db::Value>& valores) {
            comandos.push_back({sql, valores});
        });
        data::ClientDataSet cdsLog;
        data::ClientDataSet cdsHash;
        engine::ProgressoGeracao progresso;
        engine::TdmArqs dm(conexao, cdsLog, cdsHash, progresso, tabelas.path());
        const engine::ResultadoGeracao r = sinteticotest::rodar(dm, carga, mes, 1, layouts);
        conexao.setStatementHook({});
        EXPECT_TRUE(r.concluida) << qPrintable(r.mensagem.text);
        return comandos;
    }

    // Each row of a read-only query as its first `colunas` values (all when negative) joined by
    // "|", in the order given.
    QStringList linhas(const QString& sql, const std::vector<db::Value>& valores, int colunas = -1)
    {
        db::Transaction t(conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(t, sql);
        for (std::size_t i = 0; i < valores.size(); ++i)
            q.bind(int(i), valores[i]);
        q.execute();
        const int n = colunas < 0 ? int(q.columns().size()) : colunas;
        QStringList lista;
        while (q.next()) {
            QStringList valoresDaLinha;
            for (int c = 0; c < n; ++c) {
                const db::Value v = q.value(c);
                valoresDaLinha.append(v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            lista.append(valoresDaLinha.join(u'|'));
        }
        t.commit();
        return lista;
    }

    void executar(const QString& sql)
    {
        db::Transaction t(conexao);
        db::Query q(t, sql);
        q.execute();
        t.commit();
    }

    QTemporaryDir tabelas; // the court's tables the writers read
};

// The statements of `comandos` whose text holds every one of `marcas`.
std::vector<Comando> comMarcas(const std::vector<Comando>& comandos, const QStringList& marcas)
{
    std::vector<Comando> escolhidos;
    for (const Comando& c : comandos) {
        bool todas = true;
        for (const QString& m : marcas)
            todas = todas && c.sql.contains(m);
        if (todas)
            escolhidos.push_back(c);
    }
    return escolhidos;
}

Comando unico(const std::vector<Comando>& comandos, const QStringList& marcas)
{
    const std::vector<Comando> escolhidos = comMarcas(comandos, marcas);
    EXPECT_EQ(escolhidos.size(), 1u) << qPrintable(marcas.join(u','));
    return escolhidos.empty() ? Comando{} : escolhidos.front();
}

// The rows of the former text against those of the text the writer ran; both must have rows.
void conferir(const QStringList& antigas, const QStringList& novas)
{
    EXPECT_FALSE(novas.isEmpty());
    EXPECT_EQ(antigas.size(), novas.size());
    EXPECT_EQ(antigas, novas);
}

class ConsultasReescritasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_cidade = std::make_unique<Cidade>();
        // Bidding numbers written otherwise than the digits of a number: with blanks, a sign,
        // decimals, and zeros in front, beside the town's own.
        s_cidade->executar(QStringLiteral(
            "INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO) "
            "SELECT 'X1', ' 3' FROM RDB$DATABASE UNION ALL SELECT 'X2', '4.0' FROM RDB$DATABASE "
            "UNION ALL SELECT 'X3', '+5' FROM RDB$DATABASE UNION ALL SELECT 'X4', '0006' FROM RDB$DATABASE "
            "UNION ALL SELECT 'X5', '7 ' FROM RDB$DATABASE"));
    }
    static void TearDownTestSuite() { s_cidade.reset(); }

    static std::unique_ptr<Cidade> s_cidade;
};

std::unique_ptr<Cidade> ConsultasReescritasTest::s_cidade;

// ---------------------------------------------------------------------------------------
// The assets bought in the month and their commitments. The former texts are those the writers
// ran with the month compared by EXTRACT and, for the movables, the commitment found by a
// COALESCE on both sides.

// The statement with the month's range of dates over `coluna` turned back into the comparison
// of the month and the year, the month bound where the two dates were.
Comando mesPorExtract(const Comando& novo, const QString& coluna, const QString& mes)
{
    const QString faixa = coluna + QStringLiteral(" BETWEEN ? AND ?");
    const qsizetype de = novo.sql.indexOf(faixa);
    EXPECT_GE(de, 0) << qPrintable(faixa);
    if (de < 0)
        return novo;
    Comando antigo = novo;
    antigo.sql.replace(de, faixa.size(),
                       QStringLiteral("EXTRACT(MONTH FROM %1) = ? "
                                      "AND EXTRACT(YEAR FROM %1) = (SELECT CADCLI.MEXER FROM CADCLI)")
                           .arg(coluna));
    const auto antes = antigo.valores.begin() + novo.sql.left(de).count(u'?');
    antigo.valores.insert(antigo.valores.erase(antes, antes + 2), db::Value(mes));
    return antigo;
}

TEST_F(ConsultasReescritasTest, BensDoMesEEmpenhosPelaDataEPelaChaveDoEmpenho)
{
    const std::vector<Comando> comandos =
        s_cidade->rodar(engine::IndiceCarga::Mensal, 3, {"BENS_MOVEIS_EMPENHO", "BENS_IMOVEIS_EMPENHO"});
    const Comando moveis = unico(comandos, {"PT_CADPAT_EMPEN D", "MOV_NUMRP"});
    Comando moveisAntes = mesPorExtract(moveis, QStringLiteral("A.DATAE_PAT"), QStringLiteral("03"));
    const QRegularExpression juncao(QStringLiteral(
        R"(F\.PKEMP = COALESCE\(D\.PKEMP_PTE, D\.NEMPG_PTE\)\s+OR \(F\.PKEMP IS NULL AND F\.NEMPG = )"
        R"(COALESCE\(D\.PKEMP_PTE, D\.NEMPG_PTE\)\))"));
    EXPECT_EQ(moveisAntes.sql.count(juncao), 1);
    moveisAntes.sql.replace(juncao, QStringLiteral("COALESCE(F.PKEMP, F.NEMPG) = COALESCE(D.PKEMP_PTE, D.NEMPG_PTE)"));
    conferir(s_cidade->linhas(moveisAntes.sql, moveisAntes.valores), s_cidade->linhas(moveis.sql, moveis.valores));

    const Comando imoveis = unico(comandos, {"PT_CADPAT_EMPEN B", "IMOV_MATRICULA"});
    const Comando imoveisAntes = mesPorExtract(imoveis, QStringLiteral("A.DATAE_PAT"), QStringLiteral("03"));
    conferir(s_cidade->linhas(imoveisAntes.sql, imoveisAntes.valores),
             s_cidade->linhas(imoveis.sql, imoveis.valores));
}

// ---------------------------------------------------------------------------------------
// The account movements of a month: formerly one select per first digit and level, each
// reading the year's journal.

constexpr auto kMovimentoNivelAntes = R"(
SELECT A.UG AS EMPRESA,
       CAST(b.n%1 AS VARCHAR(11)) AS ECTCE_CODIGO,
       A.DATAE AS MCC_DATA,
       CASE
         WHEN A.IE IN (32, 33, 34) THEN '3'
         WHEN (A.ESTORNO = 'S') THEN '6'
         ELSE '2'
       END AS TMC_CODIGO,
       COALESCE(SUM(CAST(A.DEBIT AS NUMERIC(18,2))), 0) AS MCC_VALORDEBITO,
       COALESCE(SUM(CAST(A.CREDI AS NUMERIC(18,2))), 0) AS MCC_VALORCREDITO,
       %1 AS NIVEL
  FROM CONDIA_TCE A
  INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO
 WHERE %2
   AND EXTRACT(MONTH FROM A.DATAE) = ?
   AND EXTRACT(YEAR FROM A.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)
   AND ((A.EVENTO IS NULL) OR (A.EVENTO <> '9.14-03'))
   AND %3%4
 GROUP BY 1, 2, 3, 4)";

QString movimentoAntes(bool dezembro, bool semRemanejamento)
{
    const char* digitos[] = {"SUBSTRING(A.BALCO FROM 1 FOR 1) NOT IN (3,4)", "SUBSTRING(A.BALCO FROM 1 FOR 1) IN (3)",
                             "SUBSTRING(A.BALCO FROM 1 FOR 1) IN (4)"};
    QStringList selects;
    for (const char* d : digitos) {
        for (int nivel = 1; nivel <= 8; ++nivel)
            selects.append(
                QString::fromUtf8(kMovimentoNivelAntes)
                    .arg(QString::number(nivel),
                         QString::fromLatin1(dezembro ? "A.IE > 2" : "(A.IE > 2 AND A.IE < 30)"),
                         QString::fromLatin1(d),
                         semRemanejamento
                             ? QStringLiteral("\n   AND ((A.EVENTO IS NULL) OR (A.EVENTO <> '10.R.009'))")
                             : QString()));
    }
    return selects.join(QStringLiteral("\n UNION ALL ")) + QStringLiteral("\n ORDER BY 1, 3, 2, 4, 7");
}

TEST_F(ConsultasReescritasTest, MovimentoDasContasDoMesNumaLeituraDoDiario)
{
    for (const int mes : {3, 12}) {
        SCOPED_TRACE(mes);
        const Comando novo = unico(s_cidade->rodar(engine::IndiceCarga::Mensal, mes, {"MOVIMENTO_CONTA_CONTABIL_VUVAD"}),
                                   {"CONDIA_TCE A", "ECTCE_CODIGO", "NIVEL"});
        const QString mesTexto = QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0'));
        const QStringList antes =
            s_cidade->linhas(movimentoAntes(mes == 12, novo.sql.contains(QStringLiteral("10.R.009"))),
                             std::vector<db::Value>(24, db::Value(mesTexto)));
        // The former text left the entity to the writer's filter; the new one reads its lines.
        QStringList daEntidade;
        for (const QString& l : antes)
            if (l.startsWith(QStringLiteral("1|")))
                daEntidade.append(l);
        conferir(daEntidade, s_cidade->linhas(novo.sql, novo.valores, 7));
    }
}

// ---------------------------------------------------------------------------------------
// The bidding of a commitment: CADLICITACAO.NLICITACAO (text) against DESPES.NUMLIC (a
// number), formerly the engine's comparison alone.

// The text with the bidding's join back to the comparison alone, and the values it bound
// beside it taken out.
Comando semCandidatos(const Comando& novo, const QString& texto, const QString& numero)
{
    const QString regra = texto + QStringLiteral(" = ") + numero;
    const QString inicio = regra + QStringLiteral(" AND (");
    const qsizetype de = novo.sql.indexOf(inicio);
    EXPECT_GE(de, 0) << "the join has its candidates";
    if (de < 0)
        return novo;
    // The candidates' parenthesis, to its closing one.
    qsizetype ate = de + inicio.size();
    for (int nivel = 1; nivel > 0; ++ate) {
        if (novo.sql.at(ate) == u'(')
            ++nivel;
        else if (novo.sql.at(ate) == u')')
            --nivel;
    }
    const QString trecho = novo.sql.mid(de, ate - de);
    const qsizetype antes = novo.sql.left(de).count(u'?');
    Comando antigo{novo.sql.left(de) + regra + novo.sql.mid(ate), novo.valores};
    antigo.valores.erase(antigo.valores.begin() + antes, antigo.valores.begin() + antes + trecho.count(u'?'));
    return antigo;
}

TEST_F(ConsultasReescritasTest, LicitacaoDoEmpenhoPeloIndiceDoNumeroComAMesmaRegra)
{
    const std::vector<Comando> comandos =
        s_cidade->rodar(engine::IndiceCarga::Mensal, 3, {"EMPENHO", "ITEM_LIQUIDACAO_PROC_LICIT"});
    const Comando empenho = unico(comandos, {"LEFT JOIN CADLICITACAO I ON", "EMP_COMPRADIRETAPROCESSO"});
    // The zero-padded numbers of the town and the texts written otherwise are among the forms.
    EXPECT_TRUE(empenho.sql.contains(QStringLiteral("LPAD(")));
    EXPECT_TRUE(empenho.sql.contains(QStringLiteral("OR I.NLICITACAO IN (?")));
    const Comando empenhoAntes = semCandidatos(empenho, QStringLiteral("I.NLICITACAO"), QStringLiteral("A.NUMLIC"));
    conferir(s_cidade->linhas(empenhoAntes.sql, empenhoAntes.valores), s_cidade->linhas(empenho.sql, empenho.valores));

    const Comando itens = unico(comandos, {"LEFT JOIN CADLICITACAO E ON", "ILIQPLIC_QUANTIDADE"});
    const Comando itensAntes = semCandidatos(itens, QStringLiteral("E.NLICITACAO"), QStringLiteral("C.NUMLIC"));
    conferir(s_cidade->linhas(itensAntes.sql, itensAntes.valores), s_cidade->linhas(itens.sql, itens.valores));
}

// ---------------------------------------------------------------------------------------
// The trial balance of a period: formerly each pass in one statement, the chart joined to
// every line; now month by month, the lines summed before the chart is joined.

constexpr auto kPassoAntes = R"(
SELECT B.BALCO, B.UG, A.N1, A.N2, A.N3, A.N4, A.N5, A.N6, A.N7, A.N8,
       SUM(B.CREDI) AS CREDI, SUM(B.DEBIT) AS DEBIT
  FROM CONDIA_TCE B
  LEFT JOIN CONPLA_TCE A ON B.BALCO = A.BALCO
 WHERE B.UG = ? AND %1 AND B.IE < 32
 GROUP BY B.BALCO, B.UG, A.N1, A.N2, A.N3, A.N4, A.N5, A.N6, A.N7, A.N8)";

// Rows of several statements summed by their first ten columns (account, entity, levels).
QStringList somadas(Cidade& c, const std::vector<Comando>& comandos)
{
    std::map<QString, std::pair<port::Decimal, port::Decimal>> somas;
    for (const Comando& k : comandos) {
        for (const QString& l : c.linhas(k.sql, k.valores)) {
            const QStringList v = l.split(u'|');
            auto& [credi, debit] = somas[v.mid(0, 10).join(u'|')];
            if (v[10] != u"<null>")
                credi += port::Decimal::parse(v[10]).value();
            if (v[11] != u"<null>")
                debit += port::Decimal::parse(v[11]).value();
        }
    }
    QStringList lista;
    for (const auto& [chave, s] : somas)
        lista.append(chave + u'|' + s.first.toString() + u'|' + s.second.toString());
    return lista;
}

TEST_F(ConsultasReescritasTest, BalanceteMesAMesComAsSomasDeUmaLeitura)
{
    // April's balance file rebuilds periods 0 to 3; the last period's passes are its opening
    // (the lines before 1 March: before the year, January, February) and March's movement.
    const std::vector<Comando> passos = comMarcas(s_cidade->rodar(engine::IndiceCarga::Mensal, 4,
                                                                  {"SALDO_CONTA_CONTABIL_VUVAD"}),
                                                  {"FROM CONDIA_TCE B", "LEFT JOIN CONPLA_TCE A"});
    ASSERT_GE(passos.size(), 4u);
    const std::vector<Comando> abertura(passos.end() - 4, passos.end() - 1);
    const std::vector<Comando> movimento(passos.end() - 1, passos.end());
    EXPECT_TRUE(abertura.front().sql.contains(QStringLiteral("B.DATAE < ?")));

    const auto somadasAntes = [](const QString& condicao, const std::vector<db::Value>& valores) {
        return somadas(*s_cidade, {{QString::fromUtf8(kPassoAntes).arg(condicao), valores}});
    };
    const db::Value entidade(QStringLiteral("1"));
    conferir(somadasAntes(QStringLiteral("B.DATAE < ?"), {entidade, db::Value(QDate(2019, 3, 1))}),
             somadas(*s_cidade, abertura));
    conferir(somadasAntes(QStringLiteral("B.DATAE >= ? AND B.DATAE <= ?"),
                          {entidade, db::Value(QDate(2019, 3, 1)), db::Value(QDate(2019, 3, 31))}),
             somadas(*s_cidade, movimento));
}

// ---------------------------------------------------------------------------------------
// The journal repair: the updates that know an entry's old number find its lines by that
// number, the entity compared ("a.ug + 0"), where they used the index by entity and date.
// The repair runs on one town; its updates, in their former text and with the values bound
// to them (the numbers drawn included), run on a second town made alike; the journals agree.

TEST(ReparoDoDiarioReescritoTest, AsMesmasLinhasRenumeradas)
{
    Cidade reparada;
    Cidade antiga;
    std::vector<Comando> comandos =
        reparada.rodar(engine::IndiceCarga::Mensal, 3, {"LANCAMENTO_CONTABIL_DIARIO_TCE"});
    int renumeracoes = 0;
    int comIndiceDoNumero = 0;
    {
        db::Transaction t(antiga.conexao);
        for (const Comando& c : comandos) {
            if (!c.sql.trimmed().startsWith(QStringLiteral("update"), Qt::CaseInsensitive))
                continue;
            QString texto = c.sql;
            comIndiceDoNumero += texto.contains(QStringLiteral("a.ug + 0")) ? 1 : 0;
            texto.replace(QStringLiteral("a.ug + 0"), QStringLiteral("a.ug"));
            db::Query q(t, texto);
            for (std::size_t i = 0; i < c.valores.size(); ++i)
                q.bind(int(i), c.valores[i]);
            q.execute();
            ++renumeracoes;
        }
        t.commit();
    }
    EXPECT_GT(comIndiceDoNumero, 0);
    EXPECT_GT(renumeracoes, comIndiceDoNumero);
    const QString diario = QStringLiteral(
        "SELECT SEQUENCIA, SEQ_SAGRES, ANO_DOC, CONTRATO_TIPO FROM CONDIA_TCE ORDER BY SEQUENCIA");
    conferir(antiga.linhas(diario, {}), reparada.linhas(diario, {}));
}

} // namespace
