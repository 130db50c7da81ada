/*
 * Edits legislative decrees that judge the accounts: entity, fiscal year, judgement date, the
 * chamber's decision and the legislative judgement. The form is built entirely from this
 * descriptor and has no form class of its own.
 */
#include "registers/FrmDecretoLegislativo.h"

#include "core/BaseDados.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

} // namespace

DescritorRegistro descritorDecretoLegislativo()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Lançamento de Decreto Legislativo");
    d.cadeia = &core::TDM::CdsDecLeg;
    d.campoEntidade = QStringLiteral("ENTIDADE");
    d.focoIncluir = QStringLiteral("ENTIDADE");
    d.focoAlterar = QStringLiteral("ENTIDADE");
    d.duploCliqueAltera = false;
    d.ordenaTitulo = false;
    C decisao{QStringLiteral("COD_DECISAO"), T::Combo, QStringLiteral("Decisão da Camara")};
    decisao.itens = {QStringLiteral("1 - Decisão contrária a decisão do TCE"),
                     QStringLiteral("2 - Decisão favorável a decisão do TCE")};
    // Both combos are marked comboPorPosicao, which is set only here and for neither combo in the
    // members register.
    decisao.comboPorPosicao = true;
    C julgamento{QStringLiteral("COD_JULGAMENTO"), T::Combo, QStringLiteral("Julgamento Legislativo")};
    julgamento.itens = {QStringLiteral("1 - Contas Reprovadas"), QStringLiteral("2 - Contas Aprovadas")};
    julgamento.comboPorPosicao = true;
    // ANO is a free text field with no year format or range check. The only check on it is that it
    // is not empty.
    d.campos = {
        C{QStringLiteral("ENTIDADE"), T::Inteiro, QStringLiteral("Entidade")},
        C{QStringLiteral("ANO"), T::Texto, QStringLiteral("Exercicio")},
        C{QStringLiteral("DATA"), T::Data, QStringLiteral("Data")},
        decisao,
        julgamento,
    };
    // The checks do not follow the field order: decision and judgement come before the fiscal
    // year, and the date is checked last.
    d.checagens = {
        Checagem::vazio(QStringLiteral("ENTIDADE"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("COD_DECISAO"),
                        QStringLiteral("Campo Tipo de Decisão Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("COD_JULGAMENTO"), QStringLiteral("Campo Julgamento Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("ANO"), QStringLiteral("Campo Exercicio Obrigatório!!!")),
        // The date counts by its digits: the mask alone is empty.
        Checagem::semDigito(QStringLiteral("DATA"), QStringLiteral("Campo Data Obrigatório!!!")),
    };
    // The grid lists the date before the two codes and the fiscal year last, which differs from
    // the order of the fields.
    d.colunas = {{QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                 {QStringLiteral("DATA"), QStringLiteral("Data Julgamento")},
                 {QStringLiteral("COD_DECISAO"), QStringLiteral("Dec. Camara")},
                 {QStringLiteral("COD_JULGAMENTO"), QStringLiteral("Julgam. Legislat.")},
                 {QStringLiteral("ANO"), QStringLiteral("Exercicio")}};
    return d;
}

} // namespace registers
