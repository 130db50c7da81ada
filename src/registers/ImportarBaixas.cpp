/*
 * Loads debt write-offs to import and records them against a chosen active-debt inscription. They
 * come either from the accounting database, as RECEIT rows that carry a debt year, or from the
 * application server's cancelled-debt query, which is checked field by field and amount by amount
 * before use. Both paths become EntradaBaixa rows. MarcacaoBaixas keeps which rows are marked and
 * adds their amounts into two totals: principal, and encargos for revenue codes beginning "1913".
 * importarBaixa validates modality, reason and law, then inserts one write-off row carrying those
 * totals in a single transaction. It zeroes the totals only on success.
 */
#include "registers/ImportarBaixas.h"

#include "core/BaseDados.h"
#include "core/Excecoes.h"
#include "core/UClasseAuxiliar.h"
#include "data/Packet.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "port/PtBr.h"
#include "registers/BaixaDividaAtiva.h"
#include "registers/FrmLeiManual.h"
#include "registers/FrmRegistro.h"

namespace registers {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

bool vazio(const QString& t)
{
    return t.trimmed().isEmpty();
}

// Shows the message, names the widget to focus when a target is given, and always returns false,
// so callers can return its result directly.
bool falhar(QString* foco, const char* texto, const char* campo,
            TipoMensagem tipo = TipoMensagem::AvisoDialogo)
{
    mostrar(tipo, QString::fromUtf8(texto));
    if (foco)
        *foco = QString::fromLatin1(campo);
    return false;
}

db::Value textoOuNulo(const QString& t)
{
    // A blank text becomes NULL and any other text is bound trimmed.
    return vazio(t) ? db::Value() : db::Value(t.trimmed());
}

// The fields of the search result, which the server's packet must bring.
const char* const kCamposResultado[] = {"FICHA",   "CODREC",     "DATAMOVIM", "CONTA",
                                        "NOMEREC", "TOTALBRUTO", "ANODIVIDA", "INSCRICAO_DIV"};

// The write-off columns that receive the amounts (NUMERIC(18,2)): two decimals and sixteen
// whole digits.
constexpr int kDecimaisValor = 2;
constexpr int kInteirosValor = 16;

const QString kNadaCarregado = QStringLiteral("A pesquisa não foi carregada e não há nada para importar.");

// Whether an amount fits the write-off's columns: no decimals past theirs but zeros, and no
// more whole digits.
bool cabeNaColuna(const port::Decimal& valor)
{
    // The limit is 1 at scale -16, that is 10^16, so a value with 17 whole digits fails. For the
    // decimals, 12.345 truncated to two places is 12.34, which differs from it and fails; 12.340
    // truncates to an equal value and fits.
    const port::Decimal maior = port::Decimal::fromUnscaled(1, -kInteirosValor);
    return valor.abs() < maior && valor.rescaled(kDecimaisValor, port::Decimal::Rounding::Truncate) == valor;
}

// The server's packet as the search result reads it: every field there, and every amount
// within what the write-off's column holds. A packet that fails names the server's answer
// as the source, not the accounting database.
void conferirResposta(const data::ClientDataSet& pacote)
{
    // Every missing field aborts with a core::Erro before any row is read.
    for (const char* campo : kCamposResultado)
        if (pacote.fieldIndex(QLatin1StringView(campo)) < 0)
            throw core::Erro(
                QStringLiteral("A resposta do servidor de aplicação do GRESK não traz o campo \"%1\".")
                    .arg(QLatin1StringView(campo)) +
                u'\r' + kNadaCarregado + u'\r' +
                QStringLiteral("Verifique se o servidor de aplicação do GRESK está atualizado."));
    // The parameter is const, so a copy is walked with first and next. A null TOTALBRUTO is
    // accepted.
    data::ClientDataSet c = pacote;
    for (c.first(); !c.eof(); c.next()) {
        const db::Value valor = c.value(QStringLiteral("TOTALBRUTO"));
        if (valor.isNull())
            continue;
        // A floating amount beyond any decimal is shown as it came.
        std::optional<port::Decimal> decimal;
        try {
            decimal = valor.toDecimal();
        } catch (const std::exception&) {
        }
        if (decimal && cabeNaColuna(*decimal))
            continue;
        throw core::Erro(
            QStringLiteral("A resposta do servidor de aplicação do GRESK traz no campo TOTALBRUTO o "
                           "valor %1, com mais dígitos do que o campo comporta (até %2 inteiros e "
                           "%3 decimais).")
                .arg(decimal ? decimal->toString(u',') : valor.toString())
                .arg(kInteirosValor)
                .arg(kDecimaisValor) +
            u'\r' + kNadaCarregado);
    }
}

} // namespace

QString sqlBaixadas(const Destino& destino, bool comPeriodo)
{
    QString sql = QStringLiteral(
        "SELECT CAST(R.DTLAN AS DATE) AS DATAMOVIM, 0 AS INSCRICAO_DIV, CAST(R.ANO_DIVIDA AS INT) AS "
        "ANODIVIDA,"
        " R.FICHA AS FICHA, F.CODRE AS CODREC, T.NOMRE AS NOMEREC, R.CONTA AS CONTA, R.VAREC AS TOTALBRUTO"
        " FROM RECEIT R INNER JOIN RECDIS F ON F.FICHA = R.FICHA INNER JOIN RECTAB T ON T.CODRE = F.CODRE"
        " WHERE R.ANO_DIVIDA IS NOT NULL AND R.ANO_DIVIDA NOT IN (SELECT MEXER FROM CADCLI)");
    // The tax search keeps revenue codes starting with "11" and the other search excludes them.
    // Both keep only codes whose 11th character is 3 or 4.
    sql += destino.tributaria ? QStringLiteral(" AND (F.CODRE LIKE '11%')")
                              : QStringLiteral(" AND NOT (F.CODRE LIKE '11%')");
    sql += QStringLiteral(" AND (SUBSTRING(F.CODRE FROM 11 FOR 1) IN ('3','4'))");
    // The two placeholders are present only when comPeriodo is set, and the caller must bind
    // exactly two dates then.
    if (comPeriodo)
        sql += QStringLiteral(" AND R.DTLAN BETWEEN ? AND ?");
    return sql;
}

int dataInvalidaDoPeriodo(const QString& de, const QString& ate)
{
    // Returns 0 when the first date is filled but invalid, 1 for the second, and -1 when both are
    // valid or empty.
    const QString* textos[] = {&de, &ate};
    for (int i = 0; i < 2; ++i)
        if (!dataVazia(*textos[i]) && !QDate::fromString(*textos[i], kFormatoData).isValid())
            return i;
    return -1;
}

std::optional<Periodo> lerPeriodo(const QString& de, const QString& ate)
{
    if (dataInvalidaDoPeriodo(de, ate) >= 0) {
        mostrar(TipoMensagem::AvisoDialogo, QStringLiteral("Data de Movimento inválida!!!"));
        return std::nullopt;
    }
    Periodo p;
    // An empty end leaves that optional unset rather than holding an invalid date.
    for (const auto& [texto, destino] : {std::pair{&de, &p.de}, std::pair{&ate, &p.ate}})
        if (!dataVazia(*texto))
            *destino = QDate::fromString(*texto, kFormatoData);
    return p;
}

std::optional<std::vector<EntradaBaixa>> pesquisarBaixadas(core::TDM& dm, const Destino& destino,
                                                           const QString& de, const QString& ate)
{
    const std::optional<Periodo> periodo = lerPeriodo(de, ate);
    if (!periodo)
        return std::nullopt;
    // The period filters only when both ends are given. A single end is ignored and the whole
    // history is searched.
    const bool comPeriodo = periodo->de && periodo->ate;
    std::vector<db::Value> parametros;
    if (comPeriodo)
        parametros = {db::Value(*periodo->de), db::Value(*periodo->ate)};
    dm.abrirAux(dm.CdsAux, sqlBaixadas(destino, comPeriodo), parametros);
    return entradasDe(dm.CdsAux);
}

std::vector<EntradaBaixa> entradasDe(const data::ClientDataSet& dados)
{
    std::vector<EntradaBaixa> linhas;
    data::ClientDataSet c = dados;
    // An inactive set gives an empty list, which a search that returned no rows also gives.
    if (!c.isActive())
        return linhas;
    for (c.first(); !c.eof(); c.next()) {
        EntradaBaixa e;
        e.dataMovim = c.value(QStringLiteral("DATAMOVIM")).toDate();
        e.inscricaoDiv = c.value(QStringLiteral("INSCRICAO_DIV")).toInt();
        e.anoDivida = c.value(QStringLiteral("ANODIVIDA")).toInt();
        e.ficha = c.value(QStringLiteral("FICHA")).toInt();
        e.codRec = c.value(QStringLiteral("CODREC")).toString();
        e.nomeRec = c.value(QStringLiteral("NOMEREC")).toString();
        e.conta = c.value(QStringLiteral("CONTA")).toString();
        const db::Value bruto = c.value(QStringLiteral("TOTALBRUTO"));
        // A null amount becomes a default-constructed Decimal. Any other value that toDecimal
        // cannot convert throws out of this function.
        e.totalBruto = bruto.isNull() ? port::Decimal() : bruto.toDecimal();
        linhas.push_back(std::move(e));
    }
    return linhas;
}

std::optional<std::vector<EntradaBaixa>> pesquisarCanceladas(core::CanalDataSnap& canal,
                                                             const Destino& destino, const QString& empresa,
                                                             const QString& de, const QString& ate,
                                                             data::ClientDataSet& cdsVis)
{
    if (!lerPeriodo(de, ate))
        return std::nullopt;
    core::TdtmFinanceiroClient dmFIN(&canal);
    // cdsVis is closed before the server call and replaced only after conferirResposta passes. A
    // failed call or check therefore leaves it closed, not showing an older result.
    cdsVis.close();
    // The dates go to the server as the user's texts once lerPeriodo has accepted them. "TRIB" or
    // "NTRIB" chooses the debt kind.
    const QVariant pacote = dmFIN._ConsultaDividaAtivaManual(
        empresa, QString(), QString(), QString(), de, ate,
        destino.tributaria ? QStringLiteral("TRIB") : QStringLiteral("NTRIB"), QStringLiteral("C"));
    data::ClientDataSet resposta = data::packetFromBytes(pacote.toByteArray());
    conferirResposta(resposta);
    cdsVis = std::move(resposta);
    return entradasDe(cdsVis);
}

MarcacaoBaixas::MarcacaoBaixas(std::vector<EntradaBaixa> linhas) : m_linhas(std::move(linhas))
{
}

void MarcacaoBaixas::marcar(EntradaBaixa& e, bool sim)
{
    // Codes starting with "1913" add to the encargos total and every other code adds to the
    // principal. marcar does not look at the current mark, so callers must flip it, as alternar
    // and marcarFicha do; otherwise a row is counted twice.
    port::Decimal& total = e.codRec.startsWith(QStringLiteral("1913")) ? m_encargos : m_bruto;
    e.importar = sim;
    if (!sim) {
        total -= e.totalBruto;
        return;
    }
    total += e.totalBruto;
    // Date, reference year and revenue code follow the last row marked, and unmarking does not
    // restore them. Marking rows A then B and unmarking B leaves B's date and code. The year is
    // characters 7 to 10 of the "dd/MM/yyyy" text.
    m_data = e.dataMovim;
    m_anoRef = e.dataMovim.toString(kFormatoData).mid(6, 4);
    m_codRec = e.codRec;
}

void MarcacaoBaixas::alternar(size_t linha)
{
    // An index past the end is ignored.
    if (linha < m_linhas.size())
        marcar(m_linhas[linha], !m_linhas[linha].importar);
}

void MarcacaoBaixas::marcarFicha(const QString& ficha, bool sim)
{
    if (vazio(ficha))
        return;
    bool ok = false;
    // A blank or non-numeric sheet number changes nothing. A valid one marks or unmarks every row
    // of that sheet whose state differs.
    const qint64 numero = ficha.trimmed().toLongLong(&ok);
    if (!ok)
        return;
    for (EntradaBaixa& e : m_linhas)
        if (e.ficha == numero && e.importar != sim)
            marcar(e, sim);
}

void MarcacaoBaixas::zerarTotais()
{
    // Only the totals are reset. The marks, date, year and code remain.
    m_bruto = port::Decimal();
    m_encargos = port::Decimal();
}

QString textoTotal(const port::Decimal& valor)
{
    // Two decimals with grouped thousands in the pt-BR style.
    return port::PtBr::formatFloat(u"###,###,##0.00", valor);
}

bool importarBaixa(core::TDM& dm, const Destino& destino, const InscricaoAlvo& inscricao,
                   const OpcoesImportacao& o, MarcacaoBaixas& marcas, QString* foco)
{
    // The checks run in order and stop at the first failure. Each failure names the widget to
    // focus.
    if (!inscricao.codigo)
        return falhar(foco,
                      "Indique a referência da Inscrição da Dívida Ativa que deseja importar os dados !",
                      "GridInscricoes");
    if (vazio(o.modalidade))
        return falhar(foco, "Campo Modalidade é Obrigatório !", "EdModalidade");
    if (!modalidadeComMotivo(o.modalidade) && !vazio(o.motivo))
        return falhar(
            foco,
            "Campo Motivo não deve ser preenchido quando a Modalidade da Baixar for diferente de 1, 2, 3 "
            "e 7!!!",
            "EdMotivo");
    if (modalidadeComMotivo(o.modalidade) && vazio(o.motivo))
        return falhar(foco, "Campo Motivo Obrigatório!!!", "EdMotivo");
    if (!modalidadeComLei(o.modalidade)) {
        if (!vazio(o.lei))
            return falhar(
                foco,
                "Campo Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, 2 "
                "e 3!!!",
                "EdLei");
        if (!vazio(o.anoLei))
            return falhar(
                foco,
                "Campo Ano Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de "
                "1, 2 e 3!!!",
                "EdAnoLei");
    } else {
        if (vazio(o.lei))
            return falhar(foco, "Campo Lei Obrigatório, quando a Modalidade da Baixa igual a 1, 2 ou 3 !",
                          "EdLei");
        if (vazio(o.anoLei))
            return falhar(foco, "Campo Ano Lei Obrigatório, quando a Modalidade da Baixa igual a 1, 2 ou 3 !",
                          "EdAnoLei");
        if (!leiExiste(dm, o.lei, o.anoLei))
            return falhar(foco, "Campo de LEI e Ano da Lei não existem no cadastro de LEIS !", "EdLei",
                          TipoMensagem::ErroDialogo);
    }
    // Nothing to add is said as such, never as a successful import.
    if (marcas.totalBruto() <= port::Decimal()) {
        mostrar(TipoMensagem::AvisoDialogo, QStringLiteral("Não há valores marcados para importar !"));
        return false;
    }
    bool leiOk = false;
    // A law number that does not parse is bound as NULL. This only happens for modalities without
    // a law, since the checks above require leiExiste otherwise.
    const qint64 lei = o.lei.trimmed().toLongLong(&leiOk);
    // These eight values match the eight placeholders of both INSERTs, in order. CODIGO is the
    // literal 0 in each statement.
    std::vector<db::Value> valores = {
        db::Value(std::int64_t(*inscricao.codigo)),
        marcas.dataMovim().isValid() ? db::Value(marcas.dataMovim()) : db::Value(),
        db::Value(marcas.totalBruto()),
        db::Value(marcas.totalEncargos()),
        db::Value(o.modalidade.trimmed()),
        textoOuNulo(o.motivo),
        leiOk ? db::Value(std::int64_t(lei)) : db::Value(),
        textoOuNulo(o.anoLei),
    };
    QString sql;
    if (destino.tributaria) {
        sql =
            QStringLiteral("INSERT INTO VUVAD_BXDIVTRIB (CODIGO, CODINSC, DTBAIXA, VLRPRINCIPAL, VLRENCARGOS,"
                           " MODALIDADE, MOTIVO, LEI_NUMERO, ANOLEI) VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?)");
    } else {
        sql = QStringLiteral(
            "INSERT INTO VUVAD_BXDIVNTRIB (CODIGO, CODINSC, DTBAIXA, VLRPRINCIPAL, VLRENCARGOS,"
            " MODALIDADE, MOTIVO, LEI_NUMERO, ANOLEI, EMPRESA, DTINSC, ANOREF, CODRE)"
            " VALUES (0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        db::Value empresa;
        if (inscricao.empresa)
            empresa = db::Value(std::int64_t(*inscricao.empresa));
        // The non-tax table repeats the write-off date as DTINSC. It also takes the entity and the
        // year and code of the last marked row.
        const db::Value dataDaBaixa = valores[1];
        valores.push_back(empresa);
        valores.push_back(dataDaBaixa);
        valores.push_back(textoOuNulo(marcas.anoRef()));
        valores.push_back(textoOuNulo(marcas.codRec()));
    }
    try {
        // The statement runs in its own transaction. On a database error the error box shows,
        // false is returned and the totals are kept, so the same import can be retried.
        db::Transaction t(dm.Conexao());
        db::Query q(t, sql);
        for (size_t i = 0; i < valores.size(); ++i)
            q.bind(int(i), valores[i]);
        q.execute();
        t.commit();
    } catch (const db::DbError&) {
        mostrar(TipoMensagem::ErroDialogo, QStringLiteral("Erro ao Importar os Registros !"));
        return false;
    }
    mostrar(TipoMensagem::InformacaoDialogo, QStringLiteral("Importação realizada com Sucesso !"));
    // Only after a committed insert are the totals zeroed, so a second click finds nothing to
    // import.
    marcas.zerarTotais();
    return true;
}

} // namespace registers
