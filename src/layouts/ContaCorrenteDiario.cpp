/*
 * Builds the pipe-joined text blocks of a journal line's current-account detail, and a few related
 * codes, from plain strings. Two local helpers do the slicing: one takes 1-based inclusive
 * character ranges clipped to the text, the other keeps only ASCII digits. The public functions
 * share no state and none calls another, so their call order does not matter. Left zero padding
 * comes from core::STRZERO, and the bank parts come from agenciaBancaria and contaBancaria.
 */
#include "layouts/ContaCorrenteDiario.h"

#include "core/Funcoes.h"
#include "engine/Formatacao.h"
#include "layouts/RegrasTesouraria.h"

namespace layouts {

namespace {

// Characters `de` to `ate` (from 1), as much of them as the text has.
QString trecho(const QString& texto, int de, int ate)
{
    // QString::mid clips at the end of the text, so trecho(u"abc", 2, 5) gives "bc" and a start
    // past the end gives an empty text.
    return texto.mid(de - 1, ate - de + 1);
}

// Only '0' to '9' pass, so masks, spaces and non-ASCII digits are dropped.
QString digitos(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            d += c;
    return d;
}

} // namespace

QString fonteDoLancamento(const QString& induso, const QString& grupo, const QString& codigo,
                          const QString& destinacao)
{
    return induso + u'|' + grupo + u'|' + codigo + u'|' + core::STRZERO(destinacao, 6);
}

QString numeroEmpenhoDoLancamento(const QString& documento)
{
    // mid(6, 1) is the seventh character; a number shorter than seven characters has none and is
    // returned whole.
    return documento.mid(6, 1) == u"/" ? documento.left(6) : documento;
}

QString empenhoDoLancamento(const QString& documento, const QString& anoDocumento)
{
    const QString numero = documento.mid(6, 1) == u"/" ? documento.left(6) : core::STRZERO(documento, 6);
    return numero + u'/' + anoDocumento;
}

QString bancoDoLancamento(const QString& banco, const QString& agencia, const QString& agenciaXml,
                          const QString& conta, const QString& digito, const QString& tipo,
                          bool zeroAEsquerda)
{
    QString texto = banco + u'|' + agenciaBancaria(agencia, agenciaXml, zeroAEsquerda) + u'|' +
                    contaBancaria(conta, zeroAEsquerda);
    // With zeroAEsquerda set, the check digit is left out even when one is given.
    if (!zeroAEsquerda && !digito.isEmpty())
        texto += u'-' + digito;
    return texto + u'|' + tipo;
}

QString receitaFormatada(const QString& codigo)
{
    return trecho(codigo, 1, 4) + u'.' + trecho(codigo, 5, 6) + u'.' + trecho(codigo, 7, 7) + u'.' +
           trecho(codigo, 8, 8) + u'.' + trecho(codigo, 9, 10) + u'.' + trecho(codigo, 11, 12) + u'.' +
           trecho(codigo, 13, 14) + u'.' + core::STRZERO(trecho(codigo, 15, 16), 2);
}

QString receitaCurta(const QString& codigo)
{
    // Characters 13 and 15 are dropped because they are the dots of the court form: in
    // "1.1.1.2.50.0.1.00" they sit around the "1".
    return trecho(codigo, 1, 11) + trecho(codigo, 12, 12) + trecho(codigo, 14, 14) + u'.' +
           trecho(codigo, 16, 17);
}

QString receitaCompleta(const QString& codigo)
{
    // Skipping positions 13, 15, 18 and 21 and putting "." back in their place returns a
    // court-form code unchanged.
    return trecho(codigo, 1, 11) + trecho(codigo, 12, 12) + u'.' + trecho(codigo, 14, 14) + u'.' +
           trecho(codigo, 16, 17) + u'.' + trecho(codigo, 19, 20) + u'.' + trecho(codigo, 22, 23);
}

QString bimestreDoMes(const QString& mes)
{
    const QString m = core::STRZERO(mes, 2);
    // The digit check rejects a padded month with letters, such as "1a", before toInt can read it.
    if (m.size() != 2 || digitos(m) != m)
        return {};
    const int numero = m.toInt();
    if (numero < 1 || numero > 12)
        return {};
    // Integer division pairs the months: "07" gives (7 + 1) / 2 = 4, so "04".
    return core::STRZERO(QString::number((numero + 1) / 2), 2);
}

QString tipoAlteracao(const QString& tipoMs)
{
    // "10" is tested before the first character, otherwise "10" would give "1".
    if (tipoMs.left(2) == u"10")
        return QStringLiteral("10");
    const QString primeiro = tipoMs.left(1);
    if (primeiro >= u"1" && primeiro <= u"9")
        return primeiro;
    return QStringLiteral("0");
}

QString contratoDoLancamento(bool formaDoTribunal, const QString& contratoXml, const QString& numero,
                             const QString& ano, const QString& aditivo, const QString& tipo)
{
    QString texto;
    if (formaDoTribunal)
        texto = engine::StrZeroB(contratoXml, 16);
    else if (!numero.isEmpty())
        texto = QStringLiteral("0000000") + numero + u'/' + ano;
    else
        texto = QStringLiteral("00000000000/0000");
    texto += u'|';
    texto += aditivo.isEmpty() ? QStringLiteral("00000000000/") + ano : QStringLiteral("000") + aditivo;
    texto += u'|';
    texto += tipo.isEmpty() ? QStringLiteral("00") : tipo;
    return texto;
}

QString convenioDoLancamento(const QString& numero, const QString& ano, const QString& aditivo,
                             const QString& anoAditivo)
{
    // Padding first makes "0" and "00" both count as no amendment, so the agreement's year is
    // used.
    const QString aditivo11 = core::STRZERO(aditivo, 11);
    return core::STRZERO(numero, 11) + u'/' + core::STRZERO(ano, 4) + u'|' + aditivo11 + u'/' +
           core::STRZERO(aditivo11 != u"00000000000" ? anoAditivo : ano, 4);
}

QString cnpjDaInstalacao(const QString& cgc)
{
    const QString d = digitos(cgc);
    // "12345678000195" becomes "12.345.678/0001-95"; thirteen digits return the input untouched.
    if (d.size() != 14)
        return cgc;
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
}

} // namespace layouts
