/*
 * Implements the shared rules of the asset writers: SQL filters and CASE expressions over the
 * columns given, zero-padded asset and ordinance numbers, and the account sets for reconciling
 * totals. In each of these, ClasseBens chooses between the movable and real-estate branches.
 */
#include "layouts/RegrasPatrimonio.h"

#include "core/Funcoes.h"
#include "port/PtBr.h"

namespace layouts {

namespace {

// These are the real-estate account prefixes that are added up in the reconciliation, handed out
// by contasConciliacao.
constexpr const char* kContasImoveis[] = {"1222101", "122910201", "1222102", "122910202", "1223102",
                                          "1229103", "1227104",   "1232",    "1238102",   "1238104",
                                          "1238106", "1239102",   "124"};
constexpr const char* kContasMoveis[] = {"1227101", "1227103", "1231",   "1238101",
                                         "1238103", "1238105", "1239101"};

} // namespace

QString sqlContasDaClasse(ClasseBens classe, const QString& coluna)
{
    if (classe == ClasseBens::Moveis)
        return QStringLiteral("%1 LIKE '1231%'").arg(coluna);
    // Any class other than Moveis takes the real-estate prefixes.
    return QStringLiteral("(%1 LIKE '1232%' OR %1 LIKE '124%')").arg(coluna);
}

QString sqlNumeroBem(const QString& alias)
{
    // Uses SEQ_TCE when it is not null, otherwise the group code followed by the plate.
    return QStringLiteral("COALESCE(%1.SEQ_TCE,%1.CODIGO_GRU_PAT||%1.CHAPA_PAT)").arg(alias);
}

QString numeroBem(const QString& numero)
{
    return core::STRZERO(numero, 20);
}

QString numeroBemMovel(const QString& numero, const QString& tipoBem, bool diferenciado)
{
    const QString padded = numeroBem(numero);
    if (!diferenciado)
        return padded;
    for (const CodigoTipoBem& c : kCodigosTipoBem) {
        if (tipoBem.trimmed() == QStringView(c.tipo))
            return QString(10, u'0') + QString::fromUtf16(c.codigo) + core::STRZERO(padded.mid(14, 6), 7);
    }
    // A type missing from kCodigosTipoBem yields an empty number.
    return {};
}

QString sqlTipoAquisicao(ClasseBens classe, const QString& coluna)
{
    const QString outros = classe == ClasseBens::Moveis ? QStringLiteral(" WHEN 'O' THEN '4'") : QString();
    // 'O' maps to '4' only for movable assets. Unmatched values, including null, give '1'.
    return QStringLiteral("CASE %1 WHEN 'C' THEN '1' WHEN 'D' THEN '2' WHEN 'F' THEN '3' WHEN 'P' THEN '4' "
                          "WHEN 'I' THEN '4'%2 ELSE '1' END")
        .arg(coluna, outros);
}

QString numeroPortaria(const QString& portaria, const QString& ano)
{
    return core::STRZERO(portaria, 11) + u'/' + ano;
}

ContasConciliacao contasConciliacao(ClasseBens classe)
{
    if (classe == ClasseBens::Moveis)
        return {.somadas = kContasMoveis, .subtraida = "1231107"};
    return {.somadas = kContasImoveis, .subtraida = "1232106"};
}

QString textoTotalConciliacao(const port::Decimal& total)
{
    // The total is rescaled to four places before being formatted with two decimals and grouping.
    return port::PtBr::formatFloat(u"#,##0.00", total.rescaled(4));
}

} // namespace layouts
