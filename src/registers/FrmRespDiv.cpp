/*
 * Builds the register of responsibles' debt balances as a descriptor run by FrmRegistro. It holds
 * four required fields, a lookup of the activity period, plain grid columns and a re-read on
 * cancel; there is no extra form class.
 */
#include "registers/FrmRespDiv.h"

#include "core/BaseDados.h"

namespace registers {

DescritorRegistro descritorRespDiv()
{
    using C = CampoRegistro;
    using T = TipoCampo;
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Responsável Saldo Dívida");
    d.cadeia = &core::TDM::CdsRespDiv;
    d.focoIncluir = QStringLiteral("CODATIV");
    d.focoAlterar = QStringLiteral("CODATIV");
    // Grid titles do not sort the rows.
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("CODATIV"), T::Inteiro, QStringLiteral("Resp.Ativ.")},
        C{QStringLiteral("DATASALDO"), T::Data, QStringLiteral("Data Saldo")},
        C{QStringLiteral("ORIGEM_DIVIDA"), T::Texto, QStringLiteral("Descrição da Origem da Dívida")},
        C{QStringLiteral("VALOR"), T::Valor, QStringLiteral("Valor")},
    };
    // Each of the four fields is required. The date has its own check and the value uses only an
    // emptiness test.
    d.checagens = {
        Checagem::vazio(QStringLiteral("CODATIV"), QStringLiteral("Campo \"Resp.Ativ.\" Obrigatório!!!")),
        Checagem::data(QStringLiteral("DATASALDO"), QStringLiteral("Campo \"Data Saldo\" Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("ORIGEM_DIVIDA"),
                        QStringLiteral("Campo \"Origem da Dívida\" Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("VALOR"), QStringLiteral("Campo \"Valor\" Obrigatório!!!")),
    };
    // The activity code is compared as a number: a text that is none is "not found" and opens
    // the picker.
    d.consultas = {Consulta{Consulta::Tipo::Sql,
                            QStringLiteral("CODATIV"),
                            QStringLiteral("Responsável Atividade"),
                            {},
                            QStringLiteral("CODIGO"),
                            QStringLiteral("select * FROM VUVAD_RESPATIV WHERE CODIGO = ?"),
                            QStringLiteral("SELECT * FROM VUVAD_RESPATIV ORDER BY CODIGO")}};
    d.mensagens = Mensagens::daFamilia(Familia::A);
    // An empty title leaves each column with its default heading.
    d.colunas = {{QStringLiteral("CODIGO"), {}},
                 {QStringLiteral("CODATIV"), {}},
                 {QStringLiteral("DATASALDO"), {}},
                 {QStringLiteral("ORIGEM_DIVIDA"), {}},
                 {QStringLiteral("VALOR"), {}}};
    d.releAoCancelar = true;
    return d;
}

} // namespace registers
