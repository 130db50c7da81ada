/*
 * Implements the shared planning and budget rules: unit and action codes as text and as SQL
 * fragments, the four-part resource source, the deduction type and the law citation. Each function
 * reads only its arguments, so the writers may call them in any order and any number of times.
 */
#include "layouts/RegrasPlanejamento.h"

#include "core/Funcoes.h"

namespace layouts {

namespace {

} // namespace

QString codigoUnidade(const QString& unidade, bool zeroADireitaNaUnidade)
{
    return zeroADireitaNaUnidade ? unidade + u'0' : u'0' + unidade;
}

QString numeroProjetoAtividade(const QString& acao, bool zeroADireitaNoProjetoAtividade)
{
    // On: left(1) and mid(1, 3) split "2015" into "2" and "015", giving "20015". A one-character
    // action "7" gives "70", since mid returns empty.
    if (zeroADireitaNoProjetoAtividade)
        return acao.left(1) + u'0' + acao.mid(1, 3);
    // STRZERO keeps a longer text whole, so left(5) does the cutting: "123456" gives "12345".
    return core::STRZERO(acao, 5).left(5);
}

QString sqlUnidadeNoCodigo(const QString& colunaOrgao, const QString& colunaUnidade,
                           bool zeroADireitaNaUnidade)
{
    // Mirrors codigoUnidade: on puts the "0" after the unit, off before it. Both forms end with
    // "." so the action part can follow.
    if (zeroADireitaNaUnidade)
        return colunaOrgao + QStringLiteral(" || '.' || ") + colunaUnidade + QStringLiteral(" || '0.'");
    return colunaOrgao + QStringLiteral(" || '.0' || ") + colunaUnidade + QStringLiteral(" || '.'");
}

QString sqlAcaoNoCodigo(const QString& colunaAcao, bool zeroADireitaNoProjetoAtividade)
{
    // SUBSTRING positions start at 1, so FROM 1 FOR 1 and FROM 2 FOR 3 take the same characters as
    // left(1) and mid(1, 3) above.
    if (zeroADireitaNoProjetoAtividade)
        return QStringLiteral("SUBSTRING(%1 FROM 1 FOR 1) || '0' || SUBSTRING(%1 FROM 2 FOR 3)")
            .arg(colunaAcao);
    return QStringLiteral("'0' || ") + colunaAcao;
}

FonteRecurso fonteRecurso(const QString& fonInduso, const QString& fonGrupo, const QString& fonCodigo,
                          const QString& fonRo, const QString& descricaoDestinacao)
{
    FonteRecurso f;
    // STRZERO keeps the text whole (no trim, no cut): the output field's width cuts.
    f.DRIDS_Codigo = core::STRZERO(fonInduso, 1);
    f.DRGRP_Codigo = core::STRZERO(fonGrupo, 1);
    f.DRESP_Codigo = core::STRZERO(fonCodigo, 2);
    f.DESTREC_Codigo = core::STRZERO(fonRo, 6);
    // The test runs on the padded code, so a source "999999" matches. A description of only blanks
    // gives "OUTROS"; any other is cut to 60 characters but not trimmed.
    if (f.DESTREC_Codigo == kDestinacaoOutros) {
        f.DESTREC_Outro =
            descricaoDestinacao.trimmed().isEmpty() ? QStringLiteral("OUTROS") : descricaoDestinacao.left(60);
    }
    return f;
}

QString tipoOperacaoReceita(bool deducao, const QString& codigoDeducao)
{
    if (!deducao)
        return QStringLiteral("00");
    struct Tipo {
        const char16_t* prefixo;
        const char16_t* codigo;
    };
    static constexpr Tipo kTipos[] = {
        {u"951", u"01"}, {u"921", u"02"}, {u"961", u"03"}, {u"931", u"04"},
        {u"981", u"05"}, {u"911", u"10"}, {u"912", u"11"}, {u"919", u"19"},
    };
    // Only the first three characters count: "95120" gives "01". A code shorter than three matches
    // no prefix and gives "99".
    const QString prefixo = codigoDeducao.left(3);
    for (const Tipo& t : kTipos) {
        if (prefixo == QStringView(t.prefixo))
            return QString::fromUtf16(t.codigo);
    }
    return QStringLiteral("99");
}

QString referenciaLei(const QString& numero, const QString& ano)
{
    return core::STRZERO(numero, 5) + u'/' + ano;
}

} // namespace layouts
