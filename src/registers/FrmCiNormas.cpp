/*
 * Builds the descriptor for the internal-control norms register and the administrative-system
 * lookup it shares with the plan register. The descriptor states the fields, the checks run before
 * saving, the list columns and the footer note. The generic register form reads it through the
 * CdsCiNormas chain of TDM.
 */
#include "registers/FrmCiNormas.h"

#include "core/BaseDados.h"

namespace registers {

Consulta consultaSistemaAdministrativo()
{
    // A court lookup on SADM. It reads the named XML file and returns its SADMIN_CODIGO into the
    // field.
    return Consulta{Consulta::Tipo::Tribunal, QStringLiteral("SADM"),
                    QStringLiteral("T.I. SISTEMA ADMINISTRATIVO"),
                    QStringLiteral("SISTEMA_ADMINISTRATIVO.XML"), QStringLiteral("SADMIN_CODIGO")};
}

DescritorRegistro descritorCiNormas()
{
    using C = CampoRegistro;
    using T = TipoCampo;
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Cadatro de Controle Interno Normas");
    d.cadeia = &core::TDM::CdsCiNormas;
    // EMPRESA is the entity field and also takes focus on both insert and change.
    d.campoEntidade = QStringLiteral("EMPRESA");
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{QStringLiteral("DATA_CADASTRO"), T::Data, QStringLiteral("Data Referência")},
        C{QStringLiteral("SADM"), T::Inteiro, QStringLiteral("Sist.Administ.")},
        C{QStringLiteral("ASSUNTO"), T::Texto, QStringLiteral("Assunto/Norma")},
    };
    // Every field is required; the date is checked by Checagem::data rather than Checagem::vazio.
    d.checagens = {
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::data(QStringLiteral("DATA_CADASTRO"),
                       QStringLiteral("Campo Data de Cadastro Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("SADM"),
                        QStringLiteral("Campo Sistema Administrativo Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("ASSUNTO"), QStringLiteral("Campo Assunto/Norma Obrigatório!!!")),
    };
    d.consultas = {consultaSistemaAdministrativo()};
    d.mensagens = Mensagens::daFamilia(Familia::A);
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("SADM"), QStringLiteral("Sist.Adm.")},
                 {QStringLiteral("ASSUNTO"), QStringLiteral("Assunto")},
                 {QStringLiteral("DATA_CADASTRO"), QStringLiteral("Dt.Cadastro")},
                 {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}};
    d.notasRodape = {QStringLiteral("Se Informar a Data em 01/01 o registro\nserá enviado na Carga Inicial")};
    // Set for this register, so the descriptor asks for the rows to be read again when an edit is
    // cancelled.
    d.releAoCancelar = true;
    return d;
}

} // namespace registers
