// The synthetic municipality's journal as the daily accounting entries read it: every line
// of the court journal, whichever generator wrote it, carries a description.
#include "MunicipioSintetico.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace sintetico {

void descreverLancamentos(db::Connection& conexao)
{
    db::Transaction t(conexao);
    db::Query q(
        t, QStringLiteral("UPDATE CONDIA_TCE SET DISCRI = 'LANÇAMENTO ' || SEQUENCIA || ' DO EVENTO ' || "
                          "COALESCE(EVENTO, 'MANUAL') WHERE DISCRI IS NULL"));
    q.execute();
    t.commit();
}

} // namespace sintetico
