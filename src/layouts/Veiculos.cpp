// Vehicle layouts: the entity's vehicles through their link to the asset register, the
// kilometres each ran in the month (from the gate log, else from the requisitions), and the
// month's payments of the mandatory vehicle insurance.
#include <QDate>
#include <QSet>

#include "core/Funcoes.h"
#include "db/Query.h"
#include "engine/Escrita.h"
#include "engine/TdmArqs.h"
#include "layouts/RegistroLayouts.h"
#include "layouts/RegrasExecucao.h"
#include "layouts/RegrasPatrimonio.h"
#include "layouts/RegrasPlanejamento.h"

namespace layouts {

using namespace engine;

namespace {

// A vehicle's identification: its court identification, else its plate (an identification
// of blanks counts as none).
constexpr auto kSqlIdentificacaoVeiculo =
    "CASE WHEN COALESCE(TRIM(A.IDENTIFIC_TCE), '') = '' THEN A.PLACA ELSE A.IDENTIFIC_TCE END";

// The vehicles linked to an asset, with the department that holds the asset.
constexpr auto kSqlVeiculosDoPatrimonio = R"(
  FROM VEICULO A
  JOIN PT_CADPAT B ON B.CODIGO_PAT = A.CODIGO_BEM_PAR
  JOIN PT_CADPATS C ON C.CODIGO_SET = B.CODIGO_SET_PAT
  JOIN PT_CADPATD D ON D.CODIGO_DES = C.CODIGO_DES_SET)";

// Puts the same identification expression into each vehicle query, so VEICULO, USO_MENSAL_VEICULO
// and SEGURO_OBRIGATORIO_VEICULO name a given vehicle by the same text.
QString comIdentificacao(const char* texto)
{
    return sql(texto).replace(QStringLiteral("{IDENTIFICACAO}"), sql(kSqlIdentificacaoVeiculo));
}

// ---------------------------------------------------------------------------------------
// VEICULO: one record per vehicle whose asset was incorporated up to the end of the previous
// year (initial load) or in the month (monthly load).

constexpr Layout kVeiculo{
    .nome = u"VEICULO",
    .saida = u"CdsVeiculo",
    .campos = {S(u"VEIC_Identificacao", 30), S(u"ORG_Codigo", 2), Livre(u"UNOR_Codigo", 3),
               S(u"VEIC_TipoCombustivel", 1), S(u"VEIC_Caracteristica", 120), S(u"VEIC_AnoFabricacao", 4),
               S(u"VEIC_Placa", 8), S(u"VEIC_Renavam", 10), S(u"VEIC_PossuiOdometro", 1),
               V(u"VEIC_ConsumoMedio", 9), Livre(u"MOV_NumRP", 20), S(u"LEI_Numero", 10),
               S(u"VEIC_Propriedade", 1), S(u"CG_Identificacao", 20), Inteiro(u"TVEIC_Codigo")},
};

// {VEICULOS} is the FROM clause with its joins, placed right after the last column; {CONDICAO}
// filters on the asset's date; ORDER BY 2 sorts by the identification. A fuel letter or vehicle
// type outside its CASE gives null; a null type is what VEICULO logs as a vehicle without a type.
constexpr auto kSqlVeiculo = R"(
SELECT D.EMPRESA_DES AS EMPRESA,
       {IDENTIFICACAO} AS VEIC_IDENTIFICACAO,
       D.ORGAO_DES AS ORG_CODIGO,
       D.UNIDADE_DES AS UNOR_CODIGO,
       CASE A.COMBUSTIVEL WHEN 'A' THEN '1' WHEN 'D' THEN '2' WHEN 'G' THEN '3' WHEN 'F' THEN '4'
       END AS VEIC_TIPOCOMBUSTIVEL,
       A.MODELO AS VEIC_CARACTERISTICA,
       A.ANO AS VEIC_ANOFABRICACAO,
       A.RENAVAM AS VEIC_RENAVAM,
       CASE WHEN A.HORIMETRO = 'S' THEN 'S' ELSE 'N' END AS VEIC_POSSUIODOMETRO,
       A.CONSMAX AS VEIC_CONSUMOMEDIO,
       {NUMERO_BEM} AS MOV_NUMRP,
       B.CODIGO_TIP_PAT,
       B.LEI_PAT AS LEI_NUMERO,
       EXTRACT(YEAR FROM B.DATA_LEI_PAT) AS ANOLEI,
       1 AS VEIC_PROPRIEDADE,
       CASE A.CODIGO_TIPO_VEI WHEN '1' THEN '1' WHEN '2' THEN '3' WHEN '3' THEN '7' WHEN '4' THEN '6'
                              WHEN '5' THEN '2' WHEN '6' THEN '8' WHEN '7' THEN '4' WHEN '8' THEN '9'
       END AS TVEIC_CODIGO{VEICULOS}
 WHERE {CONDICAO}
 ORDER BY 2, A.PLACA)";

// Raised for each vehicle whose type code comes back empty; the third text names the screen where
// the type is filled in.
const Checagem kVeiculo00001{"VEICULO.00001", u"Tipo do Veículo",
                             u"Módulo Compras > Menu Frota > Cadastro de Veículos "};

// A monthly load takes the assets incorporated in the load's month. Any other load takes those
// incorporated up to 31 December of the year before: Ano "2024" binds B.DATAE_PAT <= 2023-12-31.
// The query's only parameters are those of this condition.
Consulta consultaVeiculo(TdmArqs& e)
{
    TrechoSelect condicao;
    if (e.carga().cargaMensal())
        condicao = condicaoMesDaCarga(e, QStringLiteral("B.DATAE_PAT"));
    else
        condicao = {.texto = QStringLiteral("B.DATAE_PAT <= ?"),
                    .parametros = {db::Value(QDate(e.carga().Ano.toInt() - 1, 12, 31))}};
    QString t = comIdentificacao(kSqlVeiculo);
    t.replace(QStringLiteral("{NUMERO_BEM}"), sqlNumeroBem(QStringLiteral("B")))
        .replace(QStringLiteral("{VEICULOS}"), sql(kSqlVeiculosDoPatrimonio))
        .replace(QStringLiteral("{CONDICAO}"), condicao.texto);
    return {.sql = t, .porEntidade = true, .parametros = condicao.parametros};
}

// The plate as the court writes it: "ABC-1234" from an identification of seven characters,
// empty from any other.
QString placaVeiculo(const QString& identificacao)
{
    // Any seven characters are split after the third, whether they are a plate or a court
    // identification: "ABC1234" gives "ABC-1234" and "ABC1D23" gives "ABC-1D23". Six or eight
    // characters give an empty plate.
    return identificacao.size() == 7 ? identificacao.left(3) + u'-' + identificacao.mid(3) : QString();
}

void VEICULO(TdmArqs& e)
{
    escrever(
        e, kVeiculo, [&] { return consultaVeiculo(e); },
        [&](const Fonte& f, Saida& s) {
            const QString identificacao = f("VEIC_IDENTIFICACAO");
            // A vehicle without a type is only logged; its record is still written, with the type
            // field taken from the empty value.
            if (f.vazio("TVEIC_CODIGO"))
                logar(e, kVeiculo00001,
                      QStringLiteral("Tipo do Veículo não Informado (Veiculo:") + identificacao + u')');
            s(u"VEIC_Identificacao", identificacao);
            s(u"ORG_Codigo", f("ORG_CODIGO"));
            s(u"UNOR_Codigo", codigoUnidade(f("UNOR_CODIGO"), e.carga().CkZeroADireitaNaUnidade));
            s(u"VEIC_TipoCombustivel", f("VEIC_TIPOCOMBUSTIVEL"));
            s(u"VEIC_Caracteristica", f("VEIC_CARACTERISTICA"));
            s(u"VEIC_AnoFabricacao", f("VEIC_ANOFABRICACAO"));
            s(u"VEIC_Placa", placaVeiculo(identificacao));
            s(u"VEIC_Renavam", f("VEIC_RENAVAM"));
            s(u"VEIC_PossuiOdometro", f("VEIC_POSSUIODOMETRO"));
            s(u"VEIC_ConsumoMedio", f.decimal("VEIC_CONSUMOMEDIO"));
            s(u"MOV_NumRP",
              numeroBemMovel(f("MOV_NUMRP"), f("CODIGO_TIP_PAT"), e.carga().CkNumeroBemMovelDiferenciado));
            // These two fields are always written empty, whatever the query returns for them.
            s(u"LEI_Numero", QString());
            s(u"VEIC_Propriedade", f("VEIC_PROPRIEDADE"));
            s(u"CG_Identificacao", QString());
            campoInteiro(e, s, u"TVEIC_Codigo", Ret_MT(u"S", f("TVEIC_CODIGO"), 1));
        });
}

// ---------------------------------------------------------------------------------------
// USO_MENSAL_VEICULO: one record per vehicle, month and odometer state, with the least and
// greatest readings of the month.

constexpr Layout kUsoMensalVeiculo{
    .nome = u"USO_MENSAL_VEICULO",
    .saida = u"CdsUso_Mensal_Veiculo",
    .campos = {S(u"VEIC_Identificacao", 30), S(u"UMVEIC_MesReferencia", 2), Inteiro(u"UMVEIC_KmRodado"),
               Inteiro(u"UMVEIC_OdomInicial"), Inteiro(u"UMVEIC_OdomFinal"), V(u"UMVEIC_HoraMaquina", 11)},
};

// A single row anywhere in PORTARIA, in any month, switches the whole run to the gate log; the
// requisitions are then not read.
constexpr auto kSqlPortariaTemLinhas = "SELECT FIRST 1 1 FROM PORTARIA";

// The rows are grouped by entity, identification, month and odometer state, so a vehicle with gate
// trips both with and without a final reading gives two rows in the month. A plate missing from
// VEICULO leaves A null, so its identification is null. A plate without a cost centre leaves the
// entity null.
constexpr auto kSqlUsoMensalPortaria = R"(
SELECT G.EMPRESA,
       {IDENTIFICACAO} AS VEIC_IDENTIFICACAO,
       EXTRACT(MONTH FROM X.SAIDA) AS UMVEIC_MESREFERENCIA,
       CASE WHEN X.KMFIM > 0 THEN 'S' ELSE 'N' END AS VEIC_POSSUIODOMETRO,
       CAST(MIN(X.KMINI) AS BIGINT) AS UMVEIC_ODOMINICIAL,
       CAST(MAX(X.KMFIM) AS BIGINT) AS UMVEIC_ODOMFINAL,
       0 AS UMVEIC_HORAMAQUINA
  FROM PORTARIA X
  LEFT JOIN VEICULO A ON A.PLACA = X.PLACA
  LEFT JOIN CENTROCUSTO G ON G.PLACA = X.PLACA
 WHERE {MES}
 GROUP BY 1, 2, 3, 4
 ORDER BY 1, 2, 3, 4)";

// Only outgoing requisitions (SAID 'S') of products of kind 'C' count. The least and greatest KM
// of their items become the initial and final readings. A month with both zero and positive KM
// splits into two rows, as in the gate query.
constexpr auto kSqlUsoMensalRequisicoes = R"(
SELECT H.EMPRESA,
       {IDENTIFICACAO} AS VEIC_IDENTIFICACAO,
       EXTRACT(MONTH FROM H.DTLAN) AS UMVEIC_MESREFERENCIA,
       CASE WHEN C.KM > 0 THEN 'S' ELSE 'N' END AS VEIC_POSSUIODOMETRO,
       CAST(MIN(C.KM) AS BIGINT) AS UMVEIC_ODOMINICIAL,
       CAST(MAX(C.KM) AS BIGINT) AS UMVEIC_ODOMFINAL,
       0 AS UMVEIC_HORAMAQUINA
  FROM VEICULO A
  JOIN ICADREQ C ON C.PLACA = A.PLACA
  JOIN REQUI H ON H.REQUI = C.REQUI
  JOIN CADEST D ON D.CADPRO = C.CADPRO
 WHERE {MES}
   AND H.SAID = 'S'
   AND D.TIPOPRO = 'C'
 GROUP BY 1, 2, 3, 4
 ORDER BY 1, 2, 3, 4)";

// The month condition is put on the date column of whichever source was chosen, so the bound dates
// filter that source's rows.
Consulta consultaUsoMensal(TdmArqs& e)
{
    const bool portaria = !e.consultar(sql(kSqlPortariaTemLinhas)).isEmpty();
    const TrechoSelect mes =
        condicaoMesDaCarga(e, portaria ? QStringLiteral("X.SAIDA") : QStringLiteral("H.DTLAN"));
    QString t = comIdentificacao(portaria ? kSqlUsoMensalPortaria : kSqlUsoMensalRequisicoes);
    t.replace(QStringLiteral("{MES}"), mes.texto);
    return {.sql = t, .porEntidade = true, .parametros = mes.parametros};
}

// The kilometres run: the final reading less the initial, both whole numbers; a reading that
// is not one gives no value (the guard of the readings' own fields tells the user).
QString kmRodado(const QString& inicial, const QString& final)
{
    // Example: "  1200" and "1530" give "330". An empty or non-numeric reading gives an empty
    // value, which campoInteiro then receives.
    bool okInicial = false;
    bool okFinal = false;
    const qlonglong i = inicial.trimmed().toLongLong(&okInicial);
    const qlonglong f = final.trimmed().toLongLong(&okFinal);
    return okInicial && okFinal ? QString::number(f - i) : QString();
}

void USO_MENSAL_VEICULO(TdmArqs& e)
{
    escrever(
        e, kUsoMensalVeiculo, [&] { return consultaUsoMensal(e); },
        [&](const Fonte& f, Saida& s) {
            s(u"VEIC_Identificacao", f("VEIC_IDENTIFICACAO"));
            s(u"UMVEIC_MesReferencia", core::STRZERO(f("UMVEIC_MESREFERENCIA"), 2));
            // A row without an odometer writes only the identification and the month. The
            // kilometres, readings and machine hours are left unset.
            if (f("VEIC_POSSUIODOMETRO") != u"S")
                return;
            const QString inicial = f("UMVEIC_ODOMINICIAL");
            const QString final = f("UMVEIC_ODOMFINAL");
            campoInteiro(e, s, u"UMVEIC_KmRodado", kmRodado(inicial, final));
            campoInteiro(e, s, u"UMVEIC_OdomInicial", Ret_MT(u"I", inicial, 0));
            campoInteiro(e, s, u"UMVEIC_OdomFinal", Ret_MT(u"I", final, 0));
            s(u"UMVEIC_HoraMaquina", f.decimal("UMVEIC_HORAMAQUINA"));
        });
}

// ---------------------------------------------------------------------------------------
// SEGURO_OBRIGATORIO_VEICULO: one record per vehicle whose mandatory insurance was paid in the
// month, except the vehicles the entity uses that are not in the asset register.

constexpr Layout kSeguroObrigatorioVeiculo{
    .nome = u"SEGURO_OBRIGATORIO_VEICULO",
    .saida = u"CdsSEGURO_OBRIGATORIO_VEICULO",
    .campos = {S(u"VEIC_Identificacao", 30), S(u"SGVEIC_Exercicio", 4), D(u"SGVEIC_Data"),
               V(u"SGVEIC_Valor", 17)},
};

// The plates paid in the month that occur in the entity's requisitions ({ENTIDADE}: the run's
// entity, or every entity) but belong to no vehicle of the asset register.
constexpr auto kSqlSeguroForaDoPatrimonio = R"(
SELECT DISTINCT V.PLACA
  FROM (SELECT DISTINCT I.EMPRESA, I.PLACA
          FROM ICADREQ I
         WHERE I.PLACA IS NOT NULL{ENTIDADE}) T
  JOIN VEICULO V ON V.PLACA = T.PLACA
 WHERE {MES}
   AND V.PLACA NOT IN (SELECT A.PLACA{VEICULOS})
 ORDER BY 1)";

constexpr auto kSqlSeguroObrigatorio = R"(
SELECT G.EMPRESA,
       {IDENTIFICACAO} AS VEIC_IDENTIFICACAO,
       A.PLACA AS PLACA_IDENTIFICACAO,
       A.DTPAGODPVAT AS VEIC_DATA,
       A.VRPAGODPVAT AS VEIC_VALOR
  FROM VEICULO A
  LEFT JOIN CENTROCUSTO G ON G.PLACA = A.PLACA
 WHERE {MES}
 ORDER BY 2, A.PLACA)";

constexpr auto kSolucaoSeguro = u"Módulo Compras > 06.Frota > 06.01 Cadastro de Veículos";
const Checagem kSeguroObrigatorioVeiculo00001{"SEGURO_OBRIGATORIO_VEICULO.00001", u"Seguro Obrigatório",
                                              kSolucaoSeguro, u"A"};
const Checagem kSeguroObrigatorioVeiculo00003{"SEGURO_OBRIGATORIO_VEICULO.00003", u"Pagamento do Seguro",
                                              kSolucaoSeguro};

// porEntidade is false because the entity filter sits inside the derived table through {ENTIDADE}
// and is bound here. The entity is bound first, then the month's dates, matching the order in
// which the placeholders appear in the text. Entity 0 drops the filter, so plates of every
// entity's requisitions are checked.
Consulta consultaSeguroForaDoPatrimonio(TdmArqs& e)
{
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("V.DTPAGODPVAT"));
    const int entidade = e.carga().Entidade;
    QString t = sql(kSqlSeguroForaDoPatrimonio);
    t.replace(QStringLiteral("{ENTIDADE}"), entidade != 0 ? QStringLiteral(" AND I.EMPRESA = ?") : QString())
        .replace(QStringLiteral("{VEICULOS}"), sql(kSqlVeiculosDoPatrimonio))
        .replace(QStringLiteral("{MES}"), mes.texto);
    Consulta c{.sql = t, .porEntidade = false, .parametros = {}};
    if (entidade != 0)
        c.parametros.emplace_back(std::int64_t(entidade));
    c.parametros.insert(c.parametros.end(), mes.parametros.begin(), mes.parametros.end());
    return c;
}

void SEGURO_OBRIGATORIO_VEICULO(TdmArqs& e)
{
    // An unselected layout returns before either query runs. The exclusion set must be filled by
    // the first query before the second one's rows are written, since the writer callback reads
    // it.
    Escrita w(e, kSeguroObrigatorioVeiculo);
    if (!w.selecionada())
        return;
    QSet<QString> foraDoPatrimonio;
    w.SQL(consultaSeguroForaDoPatrimonio(e));
    // This pass only collects and logs the plates; the Saida is never written to, so these rows
    // produce no records.
    w.percorrerLinhas([&](const Fonte& f, Saida&) {
        const QString placa = f("PLACA");
        foraDoPatrimonio.insert(placa);
        logar(e, kSeguroObrigatorioVeiculo00001,
              QStringLiteral(
                  "Veículo pago o Seguro Obrigatório porém não cadastrado no patrimônio. Ignorado para "
                  "geração! (Veiculo Placa: ") +
                  placa + u')');
    });
    const TrechoSelect mes = condicaoMesDaCarga(e, QStringLiteral("A.DTPAGODPVAT"));
    QString t = comIdentificacao(kSqlSeguroObrigatorio);
    t.replace(QStringLiteral("{MES}"), mes.texto);
    w.SQL({.sql = t, .porEntidade = true, .parametros = mes.parametros});
    w.escreverLinhas([&](const Fonte& f, Saida& s) {
        // The match is on the plate, not the identification, because the exclusion set holds
        // plates. A vehicle with a court identification is still skipped when its plate is in the
        // set.
        const QString placa = f("PLACA_IDENTIFICACAO");
        if (foraDoPatrimonio.contains(placa))
            return;
        // A missing payment value is logged, but the record is still written with an empty value.
        if (f.vazio("VEIC_VALOR"))
            logar(e, kSeguroObrigatorioVeiculo00003,
                  QStringLiteral(
                      "Valor de pagamento do Seguro Obrigatório não foi Informado (Veiculo Placa: ") +
                      placa + u')');
        s(u"VEIC_Identificacao", f("VEIC_IDENTIFICACAO"));
        s(u"SGVEIC_Exercicio", e.carga().Ano);
        s(u"SGVEIC_Data", f.data("VEIC_DATA"));
        s(u"SGVEIC_Valor", f.decimal("VEIC_VALOR"));
    });
}

// Maps each layout name to its writer; escritoresVeiculos hands out this table.
constexpr EntradaEscritor kEscritores[] = {
    {u"VEICULO", &VEICULO},
    {u"USO_MENSAL_VEICULO", &USO_MENSAL_VEICULO},
    {u"SEGURO_OBRIGATORIO_VEICULO", &SEGURO_OBRIGATORIO_VEICULO},
};

} // namespace

// Returns the static table, which lives for the whole program run.
TabelaEscritores escritoresVeiculos()
{
    return kEscritores;
}

} // namespace layouts
