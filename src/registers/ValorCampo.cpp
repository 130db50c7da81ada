#include "registers/ValorCampo.h"

#include <QDate>
#include <QRegularExpression>

#include "controls/ColagemCampo.h"
#include "core/uAppException.h"
#include "data/DataSetError.h"
#include "data/FieldDef.h"
#include "port/Decimal.h"

namespace registers {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

bool exato(data::FieldType t)
{
    return t == data::FieldType::Fixed || t == data::FieldType::FixedFmt;
}

bool flutuante(data::FieldType t)
{
    return t == data::FieldType::Float || t == data::FieldType::Single;
}

bool dataOuHora(data::FieldType t)
{
    return t == data::FieldType::Date || t == data::FieldType::DateTime || t == data::FieldType::SqlDateTime ||
           t == data::FieldType::SqlDateTimeOffset;
}

bool textoLimitado(const data::FieldDef* coluna)
{
    return coluna && (coluna->type == data::FieldType::String || coluna->type == data::FieldType::WideString) &&
           coluna->size > 0;
}

// The data layer's words for a value it cannot take, in the translator's Portuguese.
ValorCampo recusa(const data::DataSetError& erro)
{
    ValorCampo v;
    v.recusa = core::traduzirExcecao(core::ClasseExcecao::Dados, erro.message()).caixa;
    return v;
}

ValorCampo inteiro(const CampoRegistro& campo, const data::FieldDef* coluna, const QString& texto)
{
    static const QRegularExpression kNumero(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    if (!kNumero.match(t).hasMatch())
        return recusa(data::DataSetError::invalidValue(t, QStringLiteral("integer")));
    // A text column keeps the digits as typed (leading zeros included).
    if (coluna && !data::isIntegerType(coluna->type))
        return {db::Value(t), {}};
    const data::IntegerRange faixa = data::integerRange(coluna ? coluna->type : data::FieldType::LargeInt);
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < faixa.minimum || n > faixa.maximum)
        return recusa(data::DataSetError::outOfRange(t, nomeDoCampo(campo), QString::number(faixa.minimum),
                                                     QString::number(faixa.maximum)));
    return {db::Value(std::int64_t(n)), {}};
}

// An amount the Brazilian way ("1.500,75"), or one with a point for the comma ("1500.75"): a
// single point, no comma, and not three digits after it (those make "1.500" fifteen hundred).
std::optional<port::Decimal> lerValor(const QString& t)
{
    if (const std::optional<port::Decimal> d = port::Decimal::parse(t, u',', u'.'))
        return d;
    const qsizetype ponto = t.indexOf(u'.');
    if (ponto >= 0 && !t.contains(u',') && t.count(u'.') == 1 && t.size() - ponto - 1 != 3)
        return port::Decimal::parse(t, u'.');
    return std::nullopt;
}

ValorCampo valor(const CampoRegistro& campo, const data::FieldDef* coluna, const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const bool emFlutuante = coluna && flutuante(coluna->type);
    const QString tipo = emFlutuante ? QStringLiteral("floating point") : QStringLiteral("BCD");
    const std::optional<port::Decimal> lido = lerValor(t);
    if (!lido)
        return recusa(data::DataSetError::invalidValue(t, tipo));
    if (coluna && exato(coluna->type)) {
        // More decimals than the column keeps would be rounded away: refused, not changed.
        if (coluna->decimals >= 0 && lido->rescaled(coluna->decimals) != *lido)
            return recusa(data::DataSetError::invalidValue(t, tipo));
        const int inteiros = coluna->size - coluna->decimals;
        if (coluna->size > 0 && inteiros > 0) {
            const QString noves = QString(inteiros, u'9') +
                                  (coluna->decimals > 0 ? u'.' + QString(coluna->decimals, u'9') : QString());
            const port::Decimal limite = port::Decimal::parse(noves).value_or(port::Decimal());
            if (lido->abs() > limite) {
                const QString maximo = limite.toString(u',');
                return recusa(
                    data::DataSetError::outOfRange(t, nomeDoCampo(campo), u'-' + maximo, maximo));
            }
        }
    }
    if (emFlutuante)
        return {db::Value(lido->toDouble()), {}};
    return {db::Value(*lido), {}};
}

ValorCampo dataDoTexto(const QString& texto)
{
    // Nothing typed: the mask alone, or less.
    if (dataVazia(texto))
        return {};
    const QDate d = QDate::fromString(texto.trimmed(), kFormatoData);
    if (!d.isValid())
        return recusa(data::DataSetError::invalidDate(texto.trimmed()));
    return {db::Value(d), {}};
}

port::Message excedeLargura(const CampoRegistro& campo, int largura)
{
    return controls::excedeLargura(nomeDoCampo(campo), largura);
}

// Trailing blanks never reach a text column: the width counts without them.
qsizetype semBrancosFinais(const QString& t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == u' ')
        --n;
    return n;
}

} // namespace

QString nomeDoCampo(const CampoRegistro& campo)
{
    return campo.rotulo.isEmpty() ? campo.coluna : campo.rotulo;
}

TipoCampo tipoEfetivo(const CampoRegistro& campo, const data::FieldDef* coluna)
{
    if (campo.tipo == TipoCampo::Combo || campo.tipo == TipoCampo::Marca || campo.tipo == TipoCampo::Memo ||
        campo.tipo == TipoCampo::Data || !coluna)
        return campo.tipo;
    if (data::isIntegerType(coluna->type))
        return TipoCampo::Inteiro;
    if (exato(coluna->type) || flutuante(coluna->type))
        return TipoCampo::Valor;
    if (dataOuHora(coluna->type))
        return TipoCampo::Data;
    return campo.tipo;
}

std::optional<controls::LimiteEntrada> limiteDoCampo(const CampoRegistro& campo, const data::FieldDef* coluna)
{
    using controls::TipoEntrada;
    switch (tipoEfetivo(campo, coluna)) {
    case TipoCampo::Inteiro:
        if (coluna && data::isIntegerType(coluna->type))
            return controls::limiteDaColuna(*coluna);
        // Digits kept in a text column: as many as it holds.
        return controls::LimiteEntrada{.tipo = TipoEntrada::Inteiro,
                                       .largura = textoLimitado(coluna) ? coluna->size : 0};
    case TipoCampo::Valor:
        if (coluna && (exato(coluna->type) || flutuante(coluna->type)))
            return controls::limiteDaColuna(*coluna);
        return controls::limiteDaColuna(data::FieldDef{.type = data::FieldType::Float});
    case TipoCampo::Texto:
        if (textoLimitado(coluna)) {
            std::optional<controls::LimiteEntrada> limite = controls::limiteDaColuna(*coluna);
            if (limite)
                limite->rotulo = nomeDoCampo(campo);
            return limite;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

ValorCampo valorDoTexto(const CampoRegistro& campo, const data::FieldDef* coluna, const QString& digitado)
{
    // An accent that came as a letter and a combining mark is the one letter the clerk sees.
    const QString texto = controls::textoComposto(digitado);
    switch (tipoEfetivo(campo, coluna)) {
    case TipoCampo::Inteiro:
        return inteiro(campo, coluna, texto);
    case TipoCampo::Valor:
        return valor(campo, coluna, texto);
    case TipoCampo::Data:
        return dataDoTexto(texto);
    default:
        break;
    }
    // Every text reaches a WIN1252 database in Windows-1252, where a character the code page
    // lacks would be stored as "?", and a one-line field holds no line end nor tab, whatever road
    // brought it: the clerk is told which one, and nothing is stored. A column of a database made
    // in Unicode takes any character but those.
    const bool codePage =
        !(coluna && (coluna->type == data::FieldType::WideString || coluna->type == data::FieldType::WideMemo));
    if (const std::optional<port::CharNotInWin1252> c =
            port::firstCharNotStorable(texto, campo.tipo == TipoCampo::Memo, codePage))
        return {{}, controls::recusaCaractere(nomeDoCampo(campo), *c)};
    QString t = texto;
    if (campo.maiusculas)
        t = t.toUpper();
    if (!campo.mascara.isEmpty() && !t.trimmed().isEmpty()) {
        const QString digitado = t;
        t = aplicarMascara(campo.mascara, digitado);
        if (!mascaraCompleta(campo.mascara, digitado, t))
            return recusa(data::DataSetError::invalidValue(texto.trimmed(), QStringLiteral("integer")));
    }
    if (textoLimitado(coluna) && semBrancosFinais(t) > coluna->size)
        return {{}, excedeLargura(campo, coluna->size)};
    if (t.trimmed().isEmpty() && campo.tipo != TipoCampo::Memo)
        return {};
    return {db::Value(t), {}};
}

QString textoDoValor(const CampoRegistro& campo, const data::FieldDef* coluna, const db::Value& valor)
{
    if (valor.isNull())
        return {};
    switch (tipoEfetivo(campo, coluna)) {
    case TipoCampo::Data:
        return valor.toDate().toString(kFormatoData);
    case TipoCampo::Valor:
        return valor.toDecimal().toString(u',');
    default:
        return valor.toString();
    }
}

QString aplicarMascara(const QString& mascara, const QString& digitado)
{
    const QString formato = controls::formatoDaMascara(mascara);
    // Already in the mask's form: same length and the literals in their places.
    if (digitado.size() == formato.size()) {
        bool igual = true;
        for (qsizetype i = 0; i < formato.size() && igual; ++i)
            igual = controls::posicaoDaMascara(formato[i]) || digitado[i] == formato[i];
        if (igual)
            return digitado;
    }
    QString resultado;
    qsizetype j = 0;
    for (const QChar c : formato) {
        if (controls::posicaoDaMascara(c)) {
            while (j < digitado.size() && !digitado[j].isLetterOrNumber())
                ++j;
            resultado += j < digitado.size() ? digitado[j++] : QChar(u' ');
        } else {
            resultado += c;
        }
    }
    return resultado;
}

bool mascaraCompleta(const QString& mascara, const QString& digitado, const QString& mascarado)
{
    const QString formato = controls::formatoDaMascara(mascara);
    qsizetype posicoes = 0;
    for (qsizetype i = 0; i < formato.size(); ++i) {
        if (!controls::posicaoDaMascara(formato.at(i)))
            continue;
        ++posicoes;
        if (formato.at(i) == u'0' && (i >= mascarado.size() || !mascarado.at(i).isLetterOrNumber()))
            return false;
    }
    // More characters than the mask has positions would be cut.
    qsizetype digitados = 0;
    for (QChar c : digitado)
        digitados += c.isLetterOrNumber() ? 1 : 0;
    return digitados <= posicoes;
}

} // namespace registers
