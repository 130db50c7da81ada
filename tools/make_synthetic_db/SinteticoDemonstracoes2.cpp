// What the financial balance statement and the balance sheet read beyond the journal and the
// collections: the resource groups and sources of the codes the revenue lines and the journal
// carry, each source tied to one group in turn, and the financial or permanent marker of the
// asset and liability accounts of the chart. Adds no journal line.
#include <algorithm>

#include "MunicipioSintetico.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/Value.h"

namespace sintetico {

namespace {

// The tie of each source in turn: ordinary, then the groups of the statement, then a group of
// other purposes.
struct Vinculo {
    const char* vinculado;
    const char* grupo;
};
constexpr Vinculo kVinculos[] = {{"N", nullptr}, {"S", "ED"}, {"S", "SD"},   {"S", "PG"},
                                 {"S", "AS"},    {"S", "OU"}, {"N", nullptr}};

constexpr auto kCodigosDeFonte = R"(SELECT DISTINCT FONCODIGO FROM RECDIS WHERE FONCODIGO IS NOT NULL
UNION
SELECT DISTINCT FONCODIGO FROM CONDIA_TCE WHERE FONCODIGO IS NOT NULL)";

constexpr auto kCodigosDeGrupo = R"(SELECT DISTINCT FONGRUPO FROM RECDIS WHERE FONGRUPO IS NOT NULL
UNION
SELECT DISTINCT FONGRUPO FROM CONDIA_TCE WHERE FONGRUPO IS NOT NULL
UNION
SELECT '1' FROM RDB$DATABASE)";

// Cash, short-term investments and current liabilities are financial; the other assets and
// liabilities outside the net assets permanent.
constexpr auto kMarcarPlano = R"(UPDATE CONPLA_TCE
   SET IDENTIFICADOR_SUP_FINAN = CASE
         WHEN BALCO LIKE '111%' OR BALCO LIKE '113%' OR BALCO LIKE '114%' OR BALCO LIKE '21%' THEN 'F'
         ELSE 'P' END
 WHERE (BALCO LIKE '1%' OR BALCO LIKE '2%') AND BALCO NOT LIKE '23%')";

QStringList codigos(db::Connection& c, const char* sql)
{
    QStringList lista;
    db::Transaction t(c, db::Transaction::Mode::ReadOnly);
    db::Query q(t, QString::fromLatin1(sql));
    q.execute();
    while (q.next())
        lista.append(q.value(0).toString().trimmed());
    t.commit();
    lista.removeDuplicates();
    lista.sort();
    return lista;
}

} // namespace

void gravarDemonstracoes2(db::Connection& c)
{
    const QStringList fontes = codigos(c, kCodigosDeFonte);
    const QStringList grupos = codigos(c, kCodigosDeGrupo);
    db::Transaction t(c);
    {
        db::Query q(t, QStringLiteral("INSERT INTO FONGRUPO (FONGRUPO, DESCRICAO) VALUES (?, ?)"));
        for (const QString& grupo : grupos) {
            q.bind(0, db::Value(grupo));
            q.bind(1, db::Value(QStringLiteral("GRUPO ") + grupo));
            q.execute();
        }
    }
    {
        db::Query q(t, QStringLiteral("INSERT INTO FONCODIGO (FONCODIGO, DESCRICAO, VINCULADO, GRVINCULADO) "
                                      "VALUES (?, ?, ?, ?)"));
        for (qsizetype i = 0; i < fontes.size(); ++i) {
            const Vinculo& v = kVinculos[std::size_t(i) % std::size(kVinculos)];
            q.bind(0, db::Value(fontes[i]));
            q.bind(1, db::Value(QStringLiteral("FONTE ") + fontes[i]));
            q.bind(2, db::Value(QString::fromLatin1(v.vinculado)));
            q.bind(3, v.grupo ? db::Value(QString::fromLatin1(v.grupo)) : db::Value());
            q.execute();
        }
    }
    {
        db::Query q(t, QString::fromLatin1(kMarcarPlano));
        q.execute();
    }
    t.commit();
}

QStringList tabelasDemonstracoes2()
{
    return {QStringLiteral("FONGRUPO"), QStringLiteral("FONCODIGO")};
}

} // namespace sintetico
