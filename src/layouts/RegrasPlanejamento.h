#pragma once

#include <QString>

namespace layouts {

// Rules that the writers of the planning, budget and revenue layouts share. Each is the one
// place where the rule lives; the writers call these instead of repeating it. Pure functions
// of their arguments: no state, no database, never throw.

// Budget-unit code by the switch ZeroADireitaNaUnidade (on: the unit and "0", "01" gives
// "010"; off: "0" and the unit, "01" gives "001"). Not cut: the output field of width 3
// keeps the first three characters ("123" gives "1230" and "0123").
QString codigoUnidade(const QString& unidade, bool zeroADireitaNaUnidade);

// Action (project or activity) number by the switch ZeroADireitaNoProjetoAtividade (on: the
// first character, "0", then characters 2 to 4, "2015" gives "20015"; off: padded with
// "0" on the left to five and cut to five, "2015" gives "02015").
QString numeroProjetoAtividade(const QString& acao, bool zeroADireitaNoProjetoAtividade);

// The unit and the action as parts of a composite allocation code built in SQL. Both return
// one of two fixed SQL expressions (never any outside text), over the columns given.
QString sqlUnidadeNoCodigo(const QString& colunaOrgao, const QString& colunaUnidade,
                           bool zeroADireitaNaUnidade);
QString sqlAcaoNoCodigo(const QString& colunaAcao, bool zeroADireitaNoProjetoAtividade);

// The accounting product's resource source (FONINDUSO, FONGRUPO, FONCODIGO, FONRO) as the
// court's four fields, each padded with "0" on the left to its width (STRZERO: never trimmed
// nor cut; the output field's width cuts). A missing
// destination is "000000"; the destination "999999" stands for other resources and carries
// its description in DESTREC_OUTRO ("OUTROS" when it has none, at most 60 characters).
struct FonteRecurso {
    QString DRIDS_Codigo;   // 1
    QString DRGRP_Codigo;   // 1
    QString DRESP_Codigo;   // 2
    QString DESTREC_Codigo; // 6
    QString DESTREC_Outro;  // 60
};
FonteRecurso fonteRecurso(const QString& fonInduso, const QString& fonGrupo, const QString& fonCodigo,
                          const QString& fonRo, const QString& descricaoDestinacao);
inline constexpr auto kDestinacaoOutros = u"999999";

// Deduction type TOPR_Codigo: "00" for a revenue row; for a deduction row the first three
// characters of the deduction code: "951" 01, "921" 02, "961" 03, "931" 04, "981" 05,
// "911" 10, "912" 11, "919" 19, any other 99.
QString tipoOperacaoReceita(bool deducao, const QString& codigoDeducao);

// A law as the layouts cite it: the number padded with "0" to five, "/", the year (law 12 of
// 2019: "00012/2019"). The year is written as given.
QString referenciaLei(const QString& numero, const QString& ano);

} // namespace layouts
