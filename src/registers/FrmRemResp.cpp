/*
 * Builds the descriptor that the generic register form uses for the responsibles' remuneration
 * table. It sets the dataset, the fields with their types and masks, the required-field checks, a
 * court-table lookup for the responsible type, the list columns and footnotes. Nothing here
 * touches the database: the descriptor is plain data that FrmRegistro interprets.
 */
#include "registers/FrmRemResp.h"

#include "core/BaseDados.h"

namespace registers {

DescritorRegistro descritorRemResp()
{
    using C = CampoRegistro;
    using T = TipoCampo;
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Remuneração Responsável");
    // A pointer to the TDM member, so the register form reaches the dataset on whichever data
    // module it is given.
    d.cadeia = &core::TDM::CdsRem;
    d.campoEntidade = QStringLiteral("EMPRESA");
    // Focus goes to the entity field both when adding and when changing a record.
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{QStringLiteral("TIPO"), T::Texto, QStringLiteral("Tipo Resp.")},
        C{QStringLiteral("MES"), T::Texto, QStringLiteral("Mês"), QStringLiteral("99;1;_")},
        C{QStringLiteral("ANO"), T::Texto, QStringLiteral("Ano"), QStringLiteral("9999;1;_")},
        C{QStringLiteral("LEI"), T::Texto, QStringLiteral("Lei")},
        C{QStringLiteral("DTLEI"), T::Data, QStringLiteral("Data Lei")},
        C{QStringLiteral("DTVIG"), T::Data, QStringLiteral("Vig.Subsidio")},
        C{QStringLiteral("VALOR"), T::Valor, QStringLiteral("Valor")},
    };
    d.checagens = {
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Campo Entidade Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("TIPO"), QStringLiteral("Campo Tipo do Responsável Obrigatório!!!")),
        Checagem::semDigito(QStringLiteral("MES"), QStringLiteral("Campo Mês Obrigatório!!!")),
        Checagem::semDigito(QStringLiteral("ANO"), QStringLiteral("Campo Ano Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("LEI"), QStringLiteral("Campo Lei Obrigatório!!!")),
        Checagem::data(QStringLiteral("DTLEI"), QStringLiteral("Campo Data da Lei Obrigatório!!!")),
        Checagem::data(QStringLiteral("DTVIG"), QStringLiteral("Campo Data da Vigência Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("VALOR"), QStringLiteral("Campo Valor Obrigatório!!!")),
    };
    // The type field is looked up in the court's TIPO_RESPONSAVEL.XML by TRESP_CODIGO, under that
    // title.
    d.consultas = {Consulta{Consulta::Tipo::Tribunal, QStringLiteral("TIPO"),
                            QStringLiteral("T.I. TIPO RESPONSÁVEL"), QStringLiteral("TIPO_RESPONSAVEL.XML"),
                            QStringLiteral("TRESP_CODIGO")}};
    d.mensagens = Mensagens::daFamilia(Familia::A);
    // The list shows CODIGO, which is not an edited field, and orders its columns differently from
    // the edit fields.
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("LEI"), QStringLiteral("Lei")},
                 {QStringLiteral("DTLEI"), QStringLiteral("Data Lei")},
                 {QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                 {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                 {QStringLiteral("DTVIG"), QStringLiteral("Vigência")},
                 {QStringLiteral("VALOR"), QStringLiteral("Valor")}};
    // Tells the user that month 99 marks the initial load and a real month marks a monthly record.
    d.notasRodape = {QStringLiteral("Mês/Ano: 99/ANO (Carga Inicial)"),
                     QStringLiteral("Mês/Ano: MÊS/ANO (Mensal)")};
    // The records are reread when an edit is cancelled.
    d.releAoCancelar = true;
    return d;
}

} // namespace registers
