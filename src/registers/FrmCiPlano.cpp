/*
 * Builds the descriptor for the internal-control plan register. It records the completion
 * percentage per entity, administrative system, month and year. The fields, checks, lookup and
 * list columns follow the norms register's pattern, and the lookup is shared with it through
 * consultaSistemaAdministrativo.
 */
#include "registers/FrmCiPlano.h"

#include "core/BaseDados.h"
#include "registers/FrmCiNormas.h"

namespace registers {

DescritorRegistro descritorCiPlano()
{
    using C = CampoRegistro;
    using T = TipoCampo;
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Controle Interno Plano");
    d.cadeia = &core::TDM::CdsCiPlano;
    d.campoEntidade = QStringLiteral("EMPRESA");
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{QStringLiteral("SADM"), T::Inteiro, QStringLiteral("Sist.Administ.")},
        C{QStringLiteral("MES"), T::Texto, QStringLiteral("Mês"), QStringLiteral("99;1;_")},
        C{QStringLiteral("ANO"), T::Texto, QStringLiteral("Ano"), QStringLiteral("9999;1;_")},
        C{QStringLiteral("PERC"), T::Valor, QStringLiteral("Perc. Conclusão")},
    };
    // The month and year are checked with Checagem::semDigito, while the other required fields use
    // Checagem::vazio.
    d.checagens = {
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("SADM"),
                        QStringLiteral("Campo Sistema Administrativo Obrigatório!!!")),
        Checagem::semDigito(QStringLiteral("MES"), QStringLiteral("Campo Mês Obrigatório!!!")),
        Checagem::semDigito(QStringLiteral("ANO"), QStringLiteral("Campo Ano Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("PERC"), QStringLiteral("Campo Percentual Conclusão Obrigatório!!!")),
    };
    // The same lookup object as the norms register, so both fill SADM from one source.
    d.consultas = {consultaSistemaAdministrativo()};
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("SADM"), QStringLiteral("Sist.Adm.")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("PERC"), QStringLiteral("Perc.")},
                 {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}};
    // The footer states the month convention: the actual month for monthly rows, and 99 for the
    // initial load.
    d.notasRodape = {QStringLiteral("Mês/Ano: MÊS/ANO (Mensal)"),
                     QStringLiteral("Mês/Ano: 99/ANO (Carga Inicial)")};
    d.releAoCancelar = true;
    return d;
}

} // namespace registers
