/*
 * Describes the constituted reserves register on the shared entity, month and year descriptor. It
 * adds the reserve fields, each with its own required check. The form is built on FrmPrevidencia
 * with an attach step that takes the reserve year and the month. The constructor sets input masks
 * on both years and on the minutes number, and marks the entity and month for Enter-only moves.
 * While editing, leaving the minutes number pads it.
 */
#include "registers/pension/FrmRPPSReserva.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "core/BaseDados.h"

namespace registers {

DescritorRegistro descritorRPPSReserva()
{
    DescritorRegistro d = descritorEntidadeMesAno(QStringLiteral("Reservas constituídas para custear o RPPS"),
                                                  &core::TDM::cdsrppsReserva);
    d.campos.insert(
        d.campos.end(),
        {CampoRegistro{QStringLiteral("NUMATA"), TipoCampo::Texto, QStringLiteral("Número da Reserva/Ata")},
         CampoRegistro{QStringLiteral("ANORESERVA"), TipoCampo::Texto, QStringLiteral("Ano da Reserva")},
         CampoRegistro{QStringLiteral("VALORRESERVA"), TipoCampo::Texto, QStringLiteral("Valor da Reserva")},
         CampoRegistro{QStringLiteral("NUMDOC"), TipoCampo::Texto, QStringLiteral("Nº Documento")},
         CampoRegistro{QStringLiteral("NOMEARQ"), TipoCampo::Texto, QStringLiteral("Nome do Documento")}});
    // Builds a required-field check that warns in a box. The column name is Latin-1 and the
    // message UTF-8, so accented text such as "Nº" is read correctly.
    auto vazio = [](const char* coluna, const char* mensagem) {
        return Checagem::vazio(QString::fromLatin1(coluna), QString::fromUtf8(mensagem),
                               TipoMensagem::AvisoCaixa);
    };
    // Appended, so the shared descriptor's checks stay ahead of these five reserve checks.
    d.checagens.insert(d.checagens.end(), {
                                              vazio("NUMATA", "Campo Nº da Reserva Obrigatório!"),
                                              vazio("ANORESERVA", "Campo Ano da Reserva Obrigatório!"),
                                              vazio("VALORRESERVA", "Campo Valor da Reserva Obrigatório!"),
                                              vazio("NUMDOC", "Campo Nº do Documumento Obrigatório!"),
                                              vazio("NOMEARQ", "Campo Nome do Documento Obrigatório!"),
                                          });
    // The grid is replaced whole, with the entity, month and year listed again before the reserve
    // columns.
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("NUMATA"), QStringLiteral("Nº da Reserva")},
                 {QStringLiteral("ANORESERVA"), QStringLiteral("Ano Reserva")},
                 {QStringLiteral("VALORRESERVA"), QStringLiteral("Valor")},
                 {QStringLiteral("NUMDOC"), QStringLiteral("Nº Doc")},
                 {QStringLiteral("NOMEARQ"), QStringLiteral("Nome Documento")}};
    return d;
}

PassoAnexar anexoRPPSReserva()
{
    // The number comes from NUMDOC and the file name is written to NOMEARQ. The year comes from
    // ANORESERVA, not from the load year ANO, and the month from MES.
    return PassoAnexar{.prefixo = QStringLiteral("RESC_"),
                       .campoNumero = QStringLiteral("NUMDOC"),
                       .campoNome = QStringLiteral("NOMEARQ"),
                       .campoAno = QStringLiteral("ANORESERVA"),
                       .campoMes = QStringLiteral("MES")};
}

TFrmRPPSReserva::TFrmRPPSReserva(core::TDM& dm, QWidget* parent)
    : FrmPrevidencia(dm, descritorRPPSReserva(), anexoRPPSReserva(), parent)
{
    // The years accept digits only.
    for (const QString& coluna : {QStringLiteral("ANO"), QStringLiteral("ANORESERVA")})
        qobject_cast<QLineEdit*>(campo(coluna))
            ->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
    // The entity and the month move on with Enter alone (the month's arrows change the month).
    for (const QString& coluna : {QStringLiteral("ENTIDADE"), QStringLiteral("MES")})
        campo(coluna)->setProperty("SomenteEnter", true);
    // NUMATA is taken as a line edit for its validator and its end-of-editing handler.
    auto* ata = qobject_cast<QLineEdit*>(campo(QStringLiteral("NUMATA")));
    // The minutes number takes digits only, with the slash before its year.
    ata->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,11}(/\\d{0,4})?")), this));
    // Pads only while editing, so browsing past the field does not change the row.
    connect(ata, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaAta();
    });
}

void TFrmRPPSReserva::saidaAta()
{
    // The padded text replaces the typed one. The validator has already limited it to digits, an
    // optional slash, and digits; for example "123/45" passes and "12a" never reaches here.
    setTexto(QStringLiteral("NUMATA"), preencheNumeroBarra(texto(QStringLiteral("NUMATA")), 11));
}

} // namespace registers
