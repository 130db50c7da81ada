/*
 * Writes the financial statements and builds the SQL text their rows use. escreverDemonstracao
 * runs each row code's query through Escrita and, for every result row, preencher puts the row
 * code in the layout's first field. It then fills each value field through valorDoCampo, carrying
 * a running sum of the fields that are not totals. selecionarDeCadcli wraps select-list items in a
 * one-row query over CADCLI, and condicaoSobre and somaSobre fill the "{c}" and "{w}"
 * placeholders. consultaDasLinhas gives each line a sub-select of its own, while consultaAgregada
 * reads each part once as a CROSS JOINed derived table and sums every line from it.
 */
#include "layouts/FrameDemonstracao.h"

#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "port/Decimal.h"

namespace layouts {

using namespace engine;

namespace {

// The amount of one value field; `anteriores` is the sum of the value fields already set.
port::Decimal valorDoCampo(const CampoDemonstracao& c, const Fonte& f, const port::Decimal& anteriores)
{
    // Medida reads the field's own column and Total returns the running sum the caller passes in.
    // Deficit and Superavit split one signed result, so for the same column at most one of the two
    // is non-zero.
    switch (c.regra) {
    case Regra::Medida:
        return f.decimal(c.coluna);
    case Regra::Total:
        return anteriores;
    case Regra::Deficit: {
        // A result of zero or less is a deficit of its absolute value; an empty result (one of
        // its two sums had no rows) counts 0.
        const port::Decimal resultado = f.decimal(c.coluna);
        return resultado.isNegative() ? resultado.abs() : port::Decimal();
    }
    case Regra::Superavit: {
        const port::Decimal resultado = f.decimal(c.coluna);
        // Zero or above passes through unchanged, so a result of exactly 0 prints 0 in both the
        // deficit and the surplus field.
        return resultado.isNegative() ? port::Decimal() : resultado;
    }
    }
    // Reached only by a value outside the four rules, which counts 0.
    return {};
}

// One record: the row code, then every value field in file order.
void preencher(const Demonstracao& d, const char* codigo, const Fonte& f, Saida& s)
{
    // The layout's first field always takes the row code, so d.campos lists only the value fields
    // that follow it.
    s(d.layout.campos.begin()->nome, QString::fromLatin1(codigo));
    port::Decimal anteriores;
    for (const CampoDemonstracao& c : d.campos) {
        const port::Decimal valor = valorDoCampo(c, f, anteriores);
        s(c.campo, valor);
        // Totals never feed later totals. With A=10 and B=5, then a Total, then C=3 and another
        // Total, the first total is 15 and the second is 18, not 33.
        if (c.regra != Regra::Total)
            anteriores += valor;
    }
}

} // namespace

void escreverDemonstracao(TdmArqs& e, const Demonstracao& d)
{
    Escrita w(e, d.layout);
    if (!w.selecionada())
        return;
    for (const LinhaDemonstracao& linha : d.linhas) {
        // porEntidade is false because the statement consolidates every entity. The row's
        // placeholders are bound from linha.parametros.
        w.SQL({.sql = linha.sql, .porEntidade = false, .parametros = linha.parametros});
        // Each result row becomes one record; the row queries are written to yield one row, so
        // this is normally one record per row code.
        while (!e.CdsGeral.eof()) {
            preencher(d, linha.codigo, w.fonte(), w.saida());
            w.saida().gravar();
            e.Incrementar();
        }
    }
    // Closed once, after every row code has been written.
    w.fechar();
}

QString selecionarDeCadcli(const QStringList& colunas)
{
    // With the items "0 AS A" and "X AS B" this gives "SELECT FIRST 1", the two items on indented
    // lines joined by commas, then "FROM CADCLI".
    return QStringLiteral("SELECT FIRST 1\n       ") + colunas.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n  FROM CADCLI");
}

QString condicaoSobre(const char* modelo, const QString& expressao)
{
    return QString::fromLatin1(modelo).replace(QStringLiteral("{c}"), expressao);
}

Soma somaSobre(const QString& modelo, const QString& expressao)
{
    // Captures copies of both texts, so the returned Soma stays usable after its arguments are
    // gone.
    return [modelo, expressao](const char* condicao) {
        // The copy is needed because replace changes the string in place. The line's condition is
        // written over expressao first, then put where "{w}" stands.
        return QString(modelo).replace(QStringLiteral("{w}"), condicaoSobre(condicao, expressao));
    };
}

Soma somaSobre(const char* modelo, const QString& expressao)
{
    return somaSobre(QString::fromLatin1(modelo), expressao);
}

QString consultaDasLinhas(std::span<const LinhaDoQuadro> linhas, const Soma& soma, const QStringList& extras)
{
    QStringList colunas;
    for (const LinhaDoQuadro& l : linhas) {
        // A line without a condition becomes the constant 0 instead of a sum.
        const QString expressao = l.condicao ? soma(l.condicao) : QStringLiteral("0");
        colunas.append(expressao + QStringLiteral(" AS ") + QString::fromLatin1(l.coluna));
    }
    colunas.append(extras);
    return selecionarDeCadcli(colunas);
}

QString consultaAgregada(std::span<const LinhaDoQuadro> linhas, const std::vector<Parcela>& parcelas,
                         const QStringList& extras)
{
    QStringList colunas;
    QStringList tabelas{QStringLiteral("CADCLI")};
    for (std::size_t i = 0; i < parcelas.size(); ++i) {
        const Parcela& p = parcelas[i];
        QStringList somas;
        for (const LinhaDoQuadro& l : linhas) {
            if (l.condicao) {
                // The CASE has no ELSE, so rows that miss the condition add nothing, and a line
                // that no row meets sums to NULL, an empty column.
                somas.append(
                    QStringLiteral("SUM(CASE WHEN %1 THEN %2 END) AS %3")
                        .arg(condicaoSobre(l.condicao, p.expressao), p.valor, QString::fromLatin1(l.coluna)));
            }
        }
        // Part i becomes derived table T(i+1) holding one aggregate row; the first part gives
        // "(SELECT SUM(...) AS X ... <origem>) T1".
        tabelas.append(QStringLiteral("(SELECT ") + somas.join(QStringLiteral(",\n               ")) +
                       QStringLiteral("\n          ") + p.origem + QStringLiteral(") T%1").arg(i + 1));
    }
    for (const LinhaDoQuadro& l : linhas) {
        const QString coluna = QString::fromLatin1(l.coluna);
        if (!l.condicao) {
            colunas.append(QStringLiteral("0 AS ") + coluna);
        } else if (parcelas.size() == 1) {
            colunas.append(QStringLiteral("T1.") + coluna);
        } else {
            // With several parts, each one is turned to 0 when empty and then added, as in
            // "COALESCE(T1.X, 0) + COALESCE(T2.X, 0) AS X".
            QStringList partes;
            for (std::size_t i = 0; i < parcelas.size(); ++i)
                partes.append(QStringLiteral("COALESCE(T%1.%2, 0)").arg(i + 1).arg(coluna));
            colunas.append(partes.join(QStringLiteral(" + ")) + QStringLiteral(" AS ") + coluna);
        }
    }
    colunas.append(extras);
    // Each derived table is a single aggregate row, so the CROSS JOINs keep the CADCLI rows one
    // for one, and FIRST 1 leaves a single row.
    return QStringLiteral("SELECT FIRST 1\n       ") + colunas.join(QStringLiteral(",\n       ")) +
           QStringLiteral("\n  FROM ") + tabelas.join(QStringLiteral("\n CROSS JOIN "));
}

} // namespace layouts
