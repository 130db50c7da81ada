/*
 * Describes the investment movements register and wires its form, which has no attach step. The
 * descriptor gives the fields, two required checks, the grid and the investment lookup. The
 * constructor hooks the end of editing on the authorisation number and on both quota fields. While
 * the form is editing, each handler checks the text. Valid text is rewritten in normal form;
 * otherwise the handler warns and returns the focus to the field.
 */
#include "registers/pension/FrmRPPSInvestMov.h"

#include <QLineEdit>

#include "core/BaseDados.h"

namespace registers {

DescritorRegistro descritorRPPSInvestMov()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("Digitação do RPPS Investimento Movimento");
    d.cadeia = &core::TDM::CDSInvestMov;
    d.focoIncluir = QStringLiteral("CODIGOINVEST");
    d.focoAlterar = QStringLiteral("CODIGOINVEST");
    CampoRegistro operacao{QStringLiteral("TIPOOPERACAO"), TipoCampo::Combo,
                           QStringLiteral("Tipo de Operação")};
    operacao.itens = {QStringLiteral("1 - Saldo"), QStringLiteral("2 - Aplicação"),
                      QStringLiteral("3 - Resgate"), QStringLiteral("4 - Valorização/Desvalorização")};
    // This combo has no code list; comboPorPosicao makes it go by the position of the chosen item
    // instead.
    operacao.comboPorPosicao = true;
    d.campos = {
        CampoRegistro{QStringLiteral("CODIGOINVEST"), TipoCampo::Inteiro,
                      QStringLiteral("Número do Investimento")},
        operacao,
        CampoRegistro{QStringLiteral("DATAMOV"), TipoCampo::Data, QStringLiteral("Data Documento")},
        CampoRegistro{QStringLiteral("NUMAUTORIZACAO"), TipoCampo::Texto,
                      QStringLiteral("Número da Autorização")},
        CampoRegistro{QStringLiteral("QTDEQUOTAS"), TipoCampo::Texto, QStringLiteral("Qtd Quotas")},
        CampoRegistro{QStringLiteral("VALORQUOTAS"), TipoCampo::Texto, QStringLiteral("Vlr Quota")},
        CampoRegistro{QStringLiteral("VALORTOTAL"), TipoCampo::Texto, QStringLiteral("Vlr Total Quota")},
        CampoRegistro{QStringLiteral("VALORPATRIM"), TipoCampo::Texto, QStringLiteral("Vlr Patrimônio")},
    };
    d.checagens = {
        Checagem::vazio(QStringLiteral("CODIGOINVEST"), QStringLiteral("Campo Investimento Obrigatório!"),
                        TipoMensagem::AvisoCaixa),
        Checagem::data(QStringLiteral("DATAMOV"), QStringLiteral("Campo Data Obrigatório!"), {},
                       TipoMensagem::AvisoCaixa),
    };
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("CODIGOINVEST"), QStringLiteral("Invest.")},
                 {QStringLiteral("TIPOOPERACAO"), QStringLiteral("Tipo Ope")},
                 {QStringLiteral("DATAMOV"), QStringLiteral("Data Doc")},
                 {QStringLiteral("QTDEQUOTAS"), QStringLiteral("Qtd.Quota")},
                 {QStringLiteral("VALORQUOTAS"), QStringLiteral("Vlr.Quota")},
                 {QStringLiteral("VALORTOTAL"), QStringLiteral("Vlr. Total")}};
    // Only the investment lookup; the quota and total fields are free text, normalised by
    // saidaCota only for the two quota columns.
    d.consultas = {consultaInvestimento(QStringLiteral("CODIGOINVEST"))};
    d.maximoErros = -1;
    return d;
}

TFrmRPPSInvestMov::TFrmRPPSInvestMov(core::TDM& dm, QWidget* parent)
    : FrmPrevidencia(dm, descritorRPPSInvestMov(), std::nullopt, parent)
{
    // Connects a line edit's editingFinished to an action. The emEdicao guard means leaving a
    // field outside editing neither rewrites its text nor warns.
    auto saida = [this](const QString& coluna, auto acao) {
        auto* e = qobject_cast<QLineEdit*>(campo(coluna));
        connect(e, &QLineEdit::editingFinished, this, [this, acao] {
            if (emEdicao())
                acao();
        });
    };
    saida(QStringLiteral("NUMAUTORIZACAO"), [this] { saidaAutorizacao(); });
    saida(QStringLiteral("QTDEQUOTAS"), [this] { saidaCota(QStringLiteral("QTDEQUOTAS")); });
    saida(QStringLiteral("VALORQUOTAS"), [this] { saidaCota(QStringLiteral("VALORQUOTAS")); });
}

void TFrmRPPSInvestMov::saidaAutorizacao()
{
    // validaNumeroAno returns whether the number is valid and its normal text. An invalid number
    // warns, keeps the focus in the field and leaves the text as typed, so the user can correct
    // it.
    const NumeroAno n = validaNumeroAno(texto(QStringLiteral("NUMAUTORIZACAO")));
    if (!n.valido) {
        mostrar(TipoMensagem::AvisoCaixa, QStringLiteral("Campo Numero da Autorização Inválido!"));
        focar(QStringLiteral("NUMAUTORIZACAO"));
        return;
    }
    // Only a valid number replaces the typed text.
    setTexto(QStringLiteral("NUMAUTORIZACAO"), n.texto);
}

void TFrmRPPSInvestMov::saidaCota(const QString& coluna)
{
    const QString t = texto(coluna);
    // A blank quota is left alone, so leaving an empty field raises no warning; these fields have
    // no required check.
    if (t.trimmed().isEmpty())
        return;
    // textoCota gives no value for text it cannot read as a quota; otherwise its text replaces
    // what was typed.
    const std::optional<QString> cota = textoCota(t);
    if (!cota) {
        // The warning quotes the trimmed text, so surrounding spaces do not show in the message.
        mostrar(TipoMensagem::AvisoCaixa, QStringLiteral("'%1' não é um valor válido!").arg(t.trimmed()));
        focar(coluna);
        return;
    }
    setTexto(coluna, *cota);
}

} // namespace registers
