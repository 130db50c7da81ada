/*
 * Implements the shared text and SQL rules of the budget-execution writers. Most functions are
 * pure text transforms: they zero-pad numbers and append a year, map a bidding text to a modality
 * code, split a process number into two parts, and classify elements and purchase bases.
 * numeracaoDasLicitacoes, condicaoMesDaCarga and juncaoNumeroLicitacao read CADCLI or CADLICITACAO
 * through the TdmArqs passed in, and the last two return SQL text with bound parameters. The two
 * process-number functions take the numbering setting as an argument, so callers read it first
 * with numeracaoDasLicitacoes. campoInteiro and campoData write through a Saida and log a
 * conversion check instead of passing bad values on.
 */
#include "layouts/RegrasExecucao.h"

#include <limits>

#include <QDate>

#include "core/Funcoes.h"
#include "engine/ErroGeracao.h"
#include "engine/Escrita.h"

namespace layouts {

namespace {

// Builds the zeros directly rather than calling STRZERO. A number longer than largura gets no
// zeros and is kept whole: "1234567" at width 6 with "2019" gives "1234567/2019".
QString numeroComAno(const QString& numero, int largura, const QString& ano)
{
    // Made in one text, as STRZERO(numero, largura) + "/" + ano.
    QString r;
    // Reserves room for the padded number, the slash and the year, so the appends below do not
    // reallocate.
    r.reserve(std::max<qsizetype>(largura, numero.size()) + 1 + ano.size());
    // When the number is already longer than largura the difference is negative, and it is clamped
    // to 0 so no zeros are added.
    r.resize(std::max<qsizetype>(largura - numero.size(), 0), u'0');
    r.append(numero);
    r.append(u'/');
    r.append(ano);
    return r;
}

// SUBSTRING(texto FROM inicio FOR n) of the database.
QString trecho(const QString& texto, int inicio, int n)
{
    // Positions are 1-based as in SQL. mid returns shorter or empty text past the end, so
    // "000012/18" from 8 for 2 gives "18", while "0001" from 8 gives "".
    return texto.mid(inicio - 1, n);
}

// The year part built from characters 8 and 9 of the process number ("000012/18": "2018").
QString anoDoProcesso(const QString& procLic)
{
    // A process number shorter than eight characters yields just "20".
    return QStringLiteral("20") + trecho(procLic, 8, 2);
}

const engine::Checagem kConversao00001{"CONVERSAO.00001", u"Conversão de Valor",
                                       u"Corrija o valor no cadastro de origem do registro."};

} // namespace

QString numeroEmpenho(const QString& numero, const QString& ano)
{
    return numeroComAno(numero, 6, ano);
}

QString numeroLiquidacao(const QString& numero, const QString& ano)
{
    return numeroComAno(numero, 6, ano);
}

QString numeroPagamento(const QString& sequencia, const QString& ano)
{
    // Example: sequence "42" with year "2019" gives "00000000042/2019".
    return numeroComAno(sequencia, 11, ano);
}

QString numeroSeisDigitos(const QString& numero, const QString& ano)
{
    // Unlike numeroEmpenho, left(6) cuts the result, so a seven-character number loses its last
    // character here.
    return core::STRZERO(numero, 6).left(6) + u'/' + ano;
}

QString modalidadePeloTexto(const QString& licit)
{
    // One table row per bidding text. When inicio is set the row matches by prefix; otherwise it
    // must equal the whole text.
    struct Modalidade {
        const char16_t* texto;
        const char16_t* codigo;
        bool inicio = false; // the text is a beginning, not the whole value
    };
    // The first matching row wins. The accented and unaccented spellings of each pregão map to the
    // same code.
    static constexpr Modalidade kModalidades[] = {
        {.texto = u"MAT / SERV - CONVITE", .codigo = u"01"},
        {.texto = u"OBRA CONVITE", .codigo = u"02"},
        {.texto = u"MAT / SERV - TOMADA", .codigo = u"03"},
        {.texto = u"OBRA TOMADA", .codigo = u"04"},
        {.texto = u"MAT / SERV - CONCORRENCIA", .codigo = u"05"},
        {.texto = u"OBRA CONCORRENCIA", .codigo = u"06"},
        {.texto = u"LEIL", .codigo = u"07", .inicio = true},
        {.texto = u"DISPENSA", .codigo = u"08", .inicio = true},
        {.texto = u"INEX", .codigo = u"09", .inicio = true},
        {.texto = u"PREGÃO PRESENCIAL", .codigo = u"12"},
        {.texto = u"PREGAO PRESENCIAL", .codigo = u"12"},
        {.texto = u"PREGÃO ELETRÔNICO", .codigo = u"13"},
        {.texto = u"PREGAO ELETRONICO", .codigo = u"13"},
    };
    for (const Modalidade& m : kModalidades) {
        const QStringView texto(m.texto);
        // The comparison is exact and case-sensitive: "DISPENSA DE LICITACAO" matches the prefix
        // row, but " DISPENSA" with a leading blank does not.
        if (m.inicio ? licit.startsWith(texto) : licit == texto)
            return QString::fromUtf16(m.codigo);
    }
    // The fallback is the same code as DISPENSA, so empty or unknown text also yields "08".
    return QStringLiteral("08");
}

NumeroProcesso numeroProcessoEmpenho(const QString& vuvadNumLic, const QString& procLic,
                                     const QString& numLicMod, const QString& especieTceNro, bool procLicNulo,
                                     bool numLicModNulo, bool especieTceNroNula)
{
    // The database compares texts blank-padded: a PROCLIC of blanks is the empty text.
    if (procLicNulo || core::Empty(procLic))
        return {};
    // Any setting other than exactly "M" uses the PROCLIC halves, including the empty setting from
    // an empty CADCLI. "000012/18" gives {"000012", "2018"}.
    if (vuvadNumLic != u"M")
        return {trecho(procLic, 1, 6), anoDoProcesso(procLic)};
    NumeroProcesso n;
    // numero1 prefers ESPECIETCE_NRO, then the first four characters of the modality number, then
    // stays empty.
    n.numero1 = especieTceNroNula ? (numLicModNulo ? QString() : trecho(numLicMod, 1, 4)) : especieTceNro;
    // A modality number shorter than seven characters yields fewer than two year digits. For
    // example, "0012/1" gives "201".
    n.numero2 = numLicModNulo ? anoDoProcesso(procLic) : QStringLiteral("20") + trecho(numLicMod, 6, 2);
    // The four-character test catches those short years, so "201" is replaced by the PROCLIC year.
    if (n.numero2.size() < 4)
        n.numero2 = anoDoProcesso(procLic);
    return n;
}

NumeroProcesso numeroProcessoItem(const QString& vuvadNumLic, const QString& procLic,
                                  const QString& numLicMod, const QString& especieTceNro, bool procLicNulo,
                                  bool numLicModNulo, bool especieTceNroNula)
{
    // Only null is tested here: a blank PROCLIC goes on and yields blank halves.
    if (procLicNulo)
        return {};
    if (vuvadNumLic != u"M")
        return {trecho(procLic, 1, 6), anoDoProcesso(procLic)};
    NumeroProcesso n;
    n.numero1 = especieTceNroNula ? (numLicModNulo ? QString() : trecho(numLicMod, 1, 4)) : especieTceNro;
    // There is no fallback, so numero2 may be shorter than four characters or empty.
    n.numero2 = numLicModNulo ? QString() : QStringLiteral("20") + trecho(numLicMod, 6, 2);
    return n;
}

QString numeracaoDasLicitacoes(engine::TdmArqs& e)
{
    const data::ClientDataSet cli = e.consultar(QStringLiteral("SELECT FIRST 1 VUVAD_NUMLIC FROM CADCLI"));
    // FIRST 1 reads a single row. A table with no rows gives the empty setting.
    return cli.isEmpty() ? QString() : cli.value(QStringLiteral("VUVAD_NUMLIC")).toString();
}

QString numeroProcessoLicitatorio(const NumeroProcesso& n)
{
    return core::STRZERO(n.numero1, 11) + u'/' + core::STRZERO(n.numero2, 4);
}

bool fundamentoComProcesso(const QString& fundamento)
{
    bool ok = false;
    // The round-trip test below rejects leading zeros, a plus sign and decimals. Negative numbers
    // parse but fall outside every range.
    const int n = core::AllTrim(fundamento).toInt(&ok);
    // Only the plain numbers count: "03" is no basis of the list.
    if (!ok || QString::number(n) != core::AllTrim(fundamento))
        return false;
    return (n >= 3 && n <= 23) || n == 30 || n == 31 || (n >= 40 && n <= 50);
}

bool elementoDeEngenharia(const QString& elemento, const QString& codigoElementoSubelemento)
{
    static constexpr const char16_t* kPares[] = {u"3606", u"3622", u"3905", u"3916", u"3921"};
    // Element "51" decides alone, whatever the sub-element.
    if (elemento == u"51")
        return true;
    for (const char16_t* par : kPares) {
        // Each pair is compared with the whole combined code, not split into element and
        // sub-element.
        if (codigoElementoSubelemento == QStringView(par))
            return true;
    }
    return false;
}

bool elementoDeDiaria(const QString& elemento, const QString& desdobro)
{
    return elemento == u"14" || (elemento == u"36" && desdobro == u"46");
}

QString sqlElementoDeDiaria(const QString& alias)
{
    // arg replaces every %1 with the same alias, so all three column references point to one
    // table.
    return QStringLiteral("((%1.ELEMENTO = '14') or ((%1.ELEMENTO = '36') AND (%1.DESDOBRO = '46')))")
        .arg(alias);
}

QString numeroProcesso(const QString& numero, const QString& ano)
{
    return core::STRZERO(numero, 11) + u'/' + ano;
}

QString matriculaServidor(const QString& matricula)
{
    return core::Empty(matricula) ? QString() : core::STRZERO(matricula, 10);
}

QString sqlTipoAdiantamento(const QString& alias)
{
    // The dots in the LIKE pattern are literal characters. Only the % matches any tail.
    return QStringLiteral("CASE WHEN %1.CATEC LIKE '3.3.90.30%' THEN '1' ELSE '2' END").arg(alias);
}

engine::TrechoSelect condicaoMesDaCarga(engine::TdmArqs& e, const QString& coluna)
{
    const data::ClientDataSet cli = e.consultar(QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"));
    bool ok = false;
    // Each of these falls back to the run's year: an empty CADCLI, a blank MEXER, or a non-numeric
    // MEXER.
    int ano = cli.isEmpty() ? 0 : cli.value(QStringLiteral("MEXER")).toString().trimmed().toInt(&ok);
    if (!ok)
        ano = e.carga().Ano.toInt();
    const int mes = e.carga().Mes.toInt();
    // Example: year 2024 and month 2 give 2024-02-01 to 2024-02-29.
    const QDate inicio(ano, mes >= 1 && mes <= 12 ? mes : 1, 1);
    // A month outside 1..12 selects nothing, as the month comparison did.
    const QDate fim = mes >= 1 && mes <= 12 ? inicio.addMonths(1).addDays(-1) : inicio.addDays(-1);
    // The parameters are listed in the order of the two placeholders.
    return {.texto = coluna + QStringLiteral(" BETWEEN ? AND ?"),
            .parametros = {db::Value(inicio), db::Value(fim)}};
}

namespace {

// The texts of NLICITACAO that are neither a number's own digits nor zeros followed by digits,
// and the widths of those with leading zeros.
constexpr auto kSqlFormasNumeroLicitacao = R"(
SELECT DISTINCT
       CASE WHEN NLICITACAO SIMILAR TO '0[0-9]{1,17}' THEN CHAR_LENGTH(NLICITACAO) END AS LARGURA,
       CASE WHEN NOT (NLICITACAO SIMILAR TO '\-?[1-9][0-9]{0,17}|0[0-9]{0,17}' ESCAPE '\')
            THEN NLICITACAO END AS OUTRO
  FROM CADLICITACAO
 WHERE NLICITACAO IS NOT NULL)";

// More texts written otherwise than this and the bound list would cost more than it saves.
constexpr int kMaximoOutrasFormas = 100;

} // namespace

engine::TrechoSelect juncaoNumeroLicitacao(engine::TdmArqs& e, const QString& texto, const QString& numero)
{
    // The numeric comparison always stays in the result and decides the match. The IN lists only
    // add candidates that the index can find.
    const QString regra = texto + QStringLiteral(" = ") + numero;
    // Casting the integer gives its plain digits, so 12 becomes '12'.
    const QString digitos = QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(numero);
    QStringList formas{digitos};
    engine::TrechoSelect outras;
    const data::ClientDataSet linhas = e.consultar(QString::fromUtf8(kSqlFormasNumeroLicitacao));
    for (int i = 0; i < linhas.recordCount(); ++i) {
        const data::RecordView r = linhas.recordAt(i);
        if (const db::Value largura = r.value(QStringLiteral("LARGURA")); !largura.isNull())
            formas.append(QStringLiteral("LPAD(%1, %2, '0')").arg(digitos).arg(largura.toInt()));
        if (const db::Value outro = r.value(QStringLiteral("OUTRO")); !outro.isNull())
            outras.parametros.push_back(outro);
    }
    // With more than kMaximoOutrasFormas texts, the numeric rule is returned alone and nothing is
    // bound.
    if (int(outras.parametros.size()) > kMaximoOutrasFormas)
        return {.texto = regra, .parametros = {}};
    // Drops any repeated form so the IN list holds each candidate once.
    formas.removeDuplicates();
    QString candidatos = texto + QStringLiteral(" IN (") + formas.join(QStringLiteral(", ")) + u')';
    if (!outras.parametros.empty()) {
        QStringList marcas;
        // Adds one placeholder per bound text, in the same order as the parameters.
        for (std::size_t i = 0; i < outras.parametros.size(); ++i)
            marcas.append(QStringLiteral("?"));
        candidatos += QStringLiteral(" OR ") + texto + QStringLiteral(" IN (") + marcas.join(QStringLiteral(", ")) + u')';
    }
    // The result has the shape "T = N AND (T IN (CAST(...), LPAD(...)) OR T IN (?, ?))", bound
    // with the collected texts.
    return {.texto = regra + QStringLiteral(" AND (") + candidatos + u')', .parametros = outras.parametros};
}

QString sqlIdentificacaoPessoa(const QString& tipo, const QString& matricula, const QString& cpf)
{
    return QStringLiteral(
               "CASE WHEN %1 = '1' THEN 'MAT' || COALESCE(%2, '0') ELSE 'CPF' || COALESCE(%3, '0') END")
        .arg(sqlTipoIdentificacao(tipo), matricula, cpf);
}

QString sqlTipoIdentificacao(const QString& tipo)
{
    return QStringLiteral("SUBSTRING(%1 FROM 1 FOR 1)").arg(tipo);
}

void campoInteiro(engine::TdmArqs& e, engine::Saida& s, const char16_t* campo, const QString& valor)
{
    const QString texto = valor.trimmed();
    if (texto.isEmpty())
        return;
    bool ok = false;
    // The text is parsed as a 64-bit integer so that values beyond int can be detected.
    // "3000000000" parses but fails the range test and is logged.
    const qlonglong n = texto.toLongLong(&ok);
    if (ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
        // The trimmed text is written, not the parsed number, so "0012" reaches the field as
        // "0012".
        s(campo, texto);
        return;
    }
    engine::logar(e, kConversao00001,
                  QStringLiteral("O valor \"%1\" do campo %2 do layout %3 não é um número inteiro; o campo "
                                 "foi gerado sem valor.")
                      .arg(valor, QString::fromUtf16(campo), e.Arq));
}

void campoData(engine::TdmArqs& e, engine::Saida& s, const char16_t* campo, const QString& valor)
{
    try {
        // Only ErroConversao from the Saida is caught and logged. Any other exception propagates
        // to the caller.
        s(campo, valor);
    } catch (const engine::ErroConversao&) {
        engine::logar(e, kConversao00001,
                      QStringLiteral("O valor \"%1\" do campo %2 do layout %3 não é uma data; o campo foi "
                                     "gerado sem valor.")
                          .arg(valor, QString::fromUtf16(campo), e.Arq));
    }
}

} // namespace layouts
