/*
 * Turns source values, given as regional text or already as Decimal or QDate, into the fixed text
 * forms of the output records, and supplies the padding, digit-filtering and code-mapping helpers
 * the writers use. The overloads that take a kind text resolve it to a Formato once through
 * formatoOuErro, which throws std::invalid_argument for an unknown kind, and then use the Formato
 * overloads. The Decimal and QDate overloads handle their own kinds and send any other kind back
 * through the text overload. Text that cannot be read surfaces as ErroConversao from lerNumero,
 * lerData or lerInteiro.
 */
#include "engine/Formatacao.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/ErroGeracao.h"
#include "port/DateText.h"
#include "port/PtBr.h"

namespace engine {

namespace {

// The masks of the amount kinds: 4, 10 and 1 decimals when asked, two otherwise.
int casasDaMascara(int tamanho)
{
    // Tamanho 4 gives four decimals and 1 gives one; 2, 3 or any other value gives two.
    switch (tamanho) {
    case 4:
    case 10:
    case 1:
        return tamanho;
    default:
        return 2;
    }
}

bool vazio(const QString& valor)
{
    return valor.trimmed().isEmpty();
}

QString tipoMaiusculo(QStringView tipo)
{
    return Upper(tipo.toString().trimmed());
}

QString valorV(const port::Decimal& numero, int tamanho)
{
    // The amount first becomes a four-decimal fixed-point value (ties to even), the way the
    // old currency type held it; only then is it rounded to the mask, halves away from zero.
    const port::Decimal moeda = numero.rescaled(4, port::Decimal::Rounding::HalfEven);
    // The two roundings can differ from one direct rounding: 0.00495 becomes 0.0050 (a tie, so to
    // even), and then 0.01.
    return moeda.rescaled(casasDaMascara(tamanho), port::Decimal::Rounding::HalfAwayFromZero).toString(u'.');
}

QString valorVNA(const port::Decimal& numero, int tamanho)
{
    // No four-decimal step here, so 0.00495 gives 0.00, where valorV gives 0.01.
    return numero.rescaled(casasDaMascara(tamanho), port::Decimal::Rounding::HalfAwayFromZero).toString(u'.');
}

QString padEsquerda(const QString& texto, int casas)
{
    if (casas <= 0)
        return {};
    QString result = texto;
    if (result.size() < casas)
        result.prepend(QString(casas - result.size(), u'0'));
    // Pads on the left and then keeps the rightmost characters, so a longer text loses its head:
    // "7" with 3 gives "007", and "123456" with 4 gives "3456".
    return result.right(casas);
}

} // namespace

port::Decimal lerNumero(const QString& texto)
{
    // The error carries the text as it came, untrimmed.
    const std::optional<port::Decimal> numero = port::PtBr::parseNumber(texto.trimmed());
    if (!numero)
        throw ErroConversao::numero(texto);
    return *numero;
}

QDate lerData(const QString& texto)
{
    const std::optional<QDate> data = port::PtBr::parseDate(texto.trimmed());
    // A text that parses but makes no valid date fails the same way as one that does not parse.
    if (!data || !data->isValid())
        throw ErroConversao::data(texto);
    return *data;
}

int lerInteiro(const QString& texto)
{
    const QString limpo = texto.trimmed();
    bool ok = false;
    const qlonglong valor = limpo.toLongLong(&ok);
    // Reading as 64 bits and then checking the range makes a value such as "3000000000" throw
    // instead of wrapping; an empty or blank text also throws.
    if (!ok || valor < std::numeric_limits<int>::min() || valor > std::numeric_limits<int>::max())
        throw ErroConversao::inteiro(texto);
    return int(valor);
}

QString somenteDigitos(const QString& texto)
{
    QString result;
    for (QChar c : texto) {
        if (c >= u'0' && c <= u'9')
            result.append(c);
    }
    return result;
}

namespace {

// Whether `tipo` is the kind `nome` once trimmed and in capitals (Upper: ASCII letters only),
// compared in place.
bool eDoTipo(QStringView tipo, QStringView nome)
{
    // Only ASCII a–z are folded, and `nome` must already be in capitals; "vna" matches "VNA", but
    // a length mismatch fails at once, so "V" never matches "VNA".
    if (tipo.size() != nome.size())
        return false;
    for (qsizetype k = 0; k < tipo.size(); ++k) {
        const char16_t c = tipo[k].unicode();
        if ((c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) != nome[k].unicode())
            return false;
    }
    return true;
}

std::optional<Formato> formatoDoTipo(QStringView tipo)
{
    const QStringView kind = tipo.trimmed();
    for (const auto& [texto, formato] :
         {std::pair{u"S", Formato::S}, std::pair{u"V", Formato::V}, std::pair{u"VNA", Formato::VNA},
          std::pair{u"I", Formato::I}, std::pair{u"D", Formato::D}}) {
        if (eDoTipo(kind, QStringView(texto)))
            return formato;
    }
    return std::nullopt;
}

Formato formatoOuErro(QStringView tipo)
{
    if (const std::optional<Formato> formato = formatoDoTipo(tipo))
        return *formato;
    // The message shows the kind trimmed and in capitals, not as it was passed.
    throw std::invalid_argument("Ret_MT: unknown kind " + tipoMaiusculo(tipo).toStdString());
}

} // namespace

QString Ret_MT(Formato formato, const QString& valor, int tamanho)
{
    switch (formato) {
    case Formato::S:
        // Only cuts, never pads; the check keeps a zero or negative tamanho from returning the
        // whole text, as QString::left does for negative counts.
        return tamanho <= 0 ? QString() : valor.left(tamanho);
    case Formato::D:
        return vazio(valor) ? QStringLiteral("00/00/0000") : port::dateText(lerData(valor));
    case Formato::V:
        return vazio(valor) ? QStringLiteral("0.00") : valorV(lerNumero(valor), tamanho);
    case Formato::VNA:
        return vazio(valor) ? QStringLiteral("0.00") : valorVNA(lerNumero(valor), tamanho);
    case Formato::I:
        return vazio(valor) ? QStringLiteral("0") : valor.trimmed();
    case Formato::Livre:
        break;
    }
    return valor;
}

QString Ret_MT(Formato formato, const port::Decimal& valor, int tamanho)
{
    if (formato == Formato::V)
        return valorV(valor, tamanho);
    if (formato == Formato::VNA)
        return valorVNA(valor, tamanho);
    // Any other kind gets the number back as regional text at its own scale, and the text overload
    // then applies that kind.
    return Ret_MT(formato, port::PtBr::formatNumber(valor, valor.scale(), false), tamanho);
}

QString Ret_MT(Formato formato, const QDate& valor, int tamanho)
{
    // An invalid date gives the zero date only for kind D; other kinds get the regional date text.
    if (formato == Formato::D)
        return valor.isValid() ? port::dateText(valor) : QStringLiteral("00/00/0000");
    return Ret_MT(formato, port::PtBr::formatDate(valor), tamanho);
}

QString Ret_MT(QStringView tipo, const QString& valor, int tamanho)
{
    return Ret_MT(formatoOuErro(tipo), valor, tamanho);
}

QString Ret_MT(QStringView tipo, const port::Decimal& valor, int tamanho)
{
    return Ret_MT(formatoOuErro(tipo), valor, tamanho);
}

QString Ret_MT(QStringView tipo, const QDate& valor, int tamanho)
{
    return Ret_MT(formatoOuErro(tipo), valor, tamanho);
}

QString IntZero(int casas, std::int64_t valor)
{
    // For example, 42 with 5 gives "00042".
    return padEsquerda(QString::number(valor), casas);
}

QString StrZeroA(const QString& texto, int casas)
{
    QString filtrado;
    for (QChar c : texto) {
        // Punctuation is dropped before padding: "12.345-6" with 8 gives "00123456".
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u' ')
            filtrado.append(c);
    }
    return padEsquerda(filtrado, casas);
}

QString StrZeroB(const QString& texto, int casas)
{
    return padEsquerda(texto, casas);
}

QString FormatarCEP(const QString& variavel)
{
    const QString d = somenteDigitos(variavel);
    // Only a value with exactly eight digits, once the others are stripped, is reshaped:
    // "12.345-678" gives "12345-678".
    if (d.size() != 8)
        return variavel;
    return d.left(5) + u'-' + d.right(3);
}

QString AchaTipoContaContabil(const QString& varBalco)
{
    if (varBalco.isEmpty())
        return {};
    // A code that does not start with '0' gives its first character; otherwise the four characters
    // from index 2 decide: "01311400" has "3114" there and gives "1".
    if (varBalco.at(0) != u'0')
        return varBalco.left(1);
    const QString grupo = varBalco.mid(2, 4);
    if (grupo == u"3114")
        return QStringLiteral("1");
    if (grupo == u"3121")
        return QStringLiteral("4");
    return QStringLiteral("3"); // "3112", "3113" and anything else
}

QString formatar_numeroAto(const QString& numeroAto)
{
    // "12/2019" gives b 3, number "12" and year "2019", then "00012/2019". An 11-character text
    // skips its first character: "X00012/2019" gives "00012/2019". A text without "/" leaves both
    // digit strings empty, and lerInteiro throws.
    const int b = numeroAto.lastIndexOf(u'/') + 1; // 1-based; 0 when there is none
    const QString parteNumero = numeroAto.size() == 11 ? numeroAto.mid(1, b - 1) : numeroAto.left(b - 1);
    const QString digitosNumero = somenteDigitos(b > 0 ? parteNumero : QString());
    const QString digitosAno = somenteDigitos(b > 0 ? numeroAto.mid(b, 4) : QString());
    const int numero = lerInteiro(digitosNumero);
    const int ano = lerInteiro(digitosAno);
    // rightJustified never cuts, so a number of more than five digits stays whole.
    return QString::number(numero).rightJustified(5, u'0') + u'/' +
           QString::number(ano).rightJustified(4, u'0');
}

} // namespace engine
