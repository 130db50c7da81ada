/*
 * Builds the descriptors of the four yearly pension registers from one shared frame. `anual` puts
 * the entity field and its required check ahead of each register's own, stamps EXERCICIO before
 * every post, and lists the grid columns as entity, exercise, then the register's own fields. Each
 * public function gives only its title, its TDM dataset, and its fields and checks. The
 * administrative-expense register adds a court-table lookup, and the due and paid registers share
 * the contribution-type combo.
 */
#include "registers/pension/RegistrosAnuais.h"

#include "core/BaseDados.h"
#include "registers/pension/FamiliaPrevidencia.h"

namespace registers {

namespace {

// Name of the entity column, used as the descriptor's entity field, as the focus on insert and on
// edit, and as the first grid column.
const QString kEntidade = QStringLiteral("EMPRESA");

// Column names are read as Latin-1 and labels as UTF-8, since the labels carry accented
// characters.
CampoRegistro campo(const char* coluna, TipoCampo tipo, const char* rotulo)
{
    return CampoRegistro{QString::fromLatin1(coluna), tipo, QString::fromUtf8(rotulo)};
}

// Every required-field check built here reports its message as a warning box.
Checagem vazio(const char* coluna, const char* mensagem)
{
    return Checagem::vazio(QString::fromLatin1(coluna), QString::fromUtf8(mensagem),
                           TipoMensagem::AvisoCaixa);
}

// Built anew on each call, so the due and paid descriptors each hold their own copy of the three
// items.
CampoRegistro tipoContribuicao()
{
    CampoRegistro c = campo("TIPO_CONTRIBUICAO", TipoCampo::Combo, "Tipo de Contribuição");
    c.itens = {QStringLiteral("1-Contribuição Previdenciária dos Segurados"),
               QStringLiteral("2-Contribuição Previdenciária Patronal"),
               QStringLiteral("3-Contribuição Previdenciária Alíquota Suplementar")};
    c.comboPorPosicao = true;
    return c;
}

// The frame of the four: entity, the exercise stamp and every column in the grid.
DescritorRegistro anual(const char* titulo, data::ClientDataSet core::TDM::*cadeia,
                        std::vector<CampoRegistro> campos, std::vector<Checagem> checagens)
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QString::fromUtf8(titulo);
    d.cadeia = cadeia;
    d.campoEntidade = kEntidade;
    d.focoIncluir = kEntidade;
    d.focoAlterar = kEntidade;
    // The entity goes in front, so d.campos[0] is always the entity field; the column loop below
    // relies on this when it starts at index 1.
    campos.insert(campos.begin(), campo("EMPRESA", TipoCampo::Inteiro, "Entidade"));
    d.campos = std::move(campos);
    // The entity check is placed ahead of the register's own checks.
    checagens.insert(checagens.begin(), vazio("EMPRESA", "Campo Entidade Obrigatório!"));
    d.checagens = std::move(checagens);
    // EXERCICIO is not among the fields, so the user never types it. It is set on every post from
    // exercicioAberto of the form's data module.
    d.antesDePostar = [](FrmRegistro& f) {
        f.cds().setValue(QStringLiteral("EXERCICIO"), db::Value(exercicioAberto(f.dm())));
    };
    // The columns are titled by their names, read in words.
    d.colunas.push_back({kEntidade, {}});
    // The exercise is shown as the second column, even though it is not an edit field.
    d.colunas.push_back({QStringLiteral("EXERCICIO"), {}});
    // Starts at 1 to skip the entity, which is already the first column. For descritorRPPSPago
    // this gives EMPRESA, EXERCICIO, MES, MESPAGTO, VALORPRINCIPAL, VALORJUROS, VALORMULTA,
    // TIPO_CONTRIBUICAO.
    for (size_t i = 1; i < d.campos.size(); ++i)
        d.colunas.push_back({d.campos[i].coluna, {}});
    return d;
}

} // namespace

DescritorRegistro descritorRPPSAdm()
{
    DescritorRegistro d = anual(
        "RPPS Despesas Administrativas", &core::TDM::CDSRPPSAdm,
        {campo("BASE_CALCULO", TipoCampo::Inteiro, "Base de Cálculo da Despesa ADM"),
         campo("VALOR", TipoCampo::Texto,
               "Total das remunerações, proventos e pensões dos segurados vinculados ao RPPS, relativo ao "
               "exercício financeiro anterior")},
        {vazio("BASE_CALCULO", "Campo Base de Cálculo da Despesa Obrigatório!")});
    // Adds one court-table lookup on BASE_CALCULO, naming the table's title, its XML file, and its
    // code and description columns; the three empty members keep their defaults.
    d.consultas = {Consulta{Consulta::Tipo::Tribunal,
                            QStringLiteral("BASE_CALCULO"),
                            QStringLiteral("T.I. BASE DE CALCULO DESPESAS ADM"),
                            QStringLiteral("BASE_CALCULO_DESPESA_ADM.XML"),
                            QStringLiteral("BCDA_CODIGO"),
                            {},
                            {},
                            {},
                            QStringLiteral("BCDA_DESCRICAO")}};
    return d;
}

// Three percentage fields, typed as text, with no check beyond the entity.
DescritorRegistro descritorRPPSRentab()
{
    return anual("RPPS Rentabilidade da carteira de Investimentos", &core::TDM::CDSRPPSRentab,
                 {campo("PERCMETA", TipoCampo::Texto,
                        "Meta de rentabilidade líquida da carteira projetada na política de investimentos "
                        "para o exercício "
                        "anterior (%)"),
                  campo("PERCMETALIQ", TipoCampo::Texto,
                        "Meta de rentabilidade líquida da carteira projetada na política de investimentos "
                        "para o exercício "
                        "corrente (%)"),
                  campo("PERCRENTAB", TipoCampo::Texto,
                        "Rentabilidade real da carteira de investimentos no exercício anterior (%)")},
                 {});
}

// Month of competence (required), the amount due, and the contribution type.
DescritorRegistro descritorRPPSDevido()
{
    return anual("RPPS - Valor devido das contribuições previdenciárias ao RPPS", &core::TDM::CDSRPPSDevido,
                 {campo("MES", TipoCampo::Inteiro, "Mês de Competência"),
                  campo("VALOR", TipoCampo::Texto, "Valor devido pelo órgão"), tipoContribuicao()},
                 {vazio("MES", "Campo Mês Obrigatório!")});
}

// The due register's fields, plus the payment month and the principal, interest and fine split;
// only MES is required besides the entity.
DescritorRegistro descritorRPPSPago()
{
    return anual("RPPS - Valor PAGO das contribuições previdenciárias ao RPPS", &core::TDM::CDSRPPSPago,
                 {campo("MES", TipoCampo::Inteiro, "Mês de Competência"),
                  campo("MESPAGTO", TipoCampo::Inteiro, "Mês de Pagamento"),
                  campo("VALORPRINCIPAL", TipoCampo::Texto, "Valor Principal"),
                  campo("VALORJUROS", TipoCampo::Texto, "Valor Juros"),
                  campo("VALORMULTA", TipoCampo::Texto, "Valor Multa"), tipoContribuicao()},
                 {vazio("MES", "Campo Mês Obrigatório!")});
}

} // namespace registers
