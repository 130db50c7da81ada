#include "registers/pension/FrmRPPSReserva.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "core/BaseDados.h"
#include "registers/pension/FrmRPPSInvest.h"

namespace registers {

DescritorRegistro descritorRPPSReserva()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("Reservas constituídas para custear o RPPS");
    d.cadeia = &core::TDM::cdsrppsReserva;
    d.campoEntidade = QStringLiteral("ENTIDADE");
    d.focoIncluir = QStringLiteral("ENTIDADE");
    d.focoAlterar = QStringLiteral("ENTIDADE");
    CampoRegistro mes{QStringLiteral("MES"), TipoCampo::Combo, QStringLiteral("Mês")};
    mes.itens = mesesPrevidencia();
    d.campos = {
        CampoRegistro{QStringLiteral("ENTIDADE"), TipoCampo::Inteiro, QStringLiteral("Entidade")},
        mes,
        CampoRegistro{QStringLiteral("ANO"), TipoCampo::Texto, QStringLiteral("Ano")},
        CampoRegistro{QStringLiteral("NUMATA"), TipoCampo::Texto, QStringLiteral("Número da Reserva/Ata")},
        CampoRegistro{QStringLiteral("ANORESERVA"), TipoCampo::Texto, QStringLiteral("Ano da Reserva")},
        CampoRegistro{QStringLiteral("VALORRESERVA"), TipoCampo::Texto, QStringLiteral("Valor da Reserva")},
        CampoRegistro{QStringLiteral("NUMDOC"), TipoCampo::Texto, QStringLiteral("Nº Documento")},
        CampoRegistro{QStringLiteral("NOMEARQ"), TipoCampo::Texto, QStringLiteral("Nome do Documento")},
    };
    const auto caixa = TipoMensagem::AvisoCaixa;
    auto vazio = [caixa](const char* coluna, const char* mensagem) {
        return Checagem::vazio(QString::fromLatin1(coluna), QString::fromUtf8(mensagem), caixa);
    };
    d.checagens = {
        vazio("ENTIDADE", "Campo Entidade Obrigatório!"),
        vazio("MES", "Campo Mês Obrigatório!"),
        vazio("ANO", "Campo Ano Obrigatório!"),
        vazio("NUMATA", "Campo Nº da Reserva Obrigatório!"),
        vazio("ANORESERVA", "Campo Ano da Reserva Obrigatório!"),
        vazio("VALORRESERVA", "Campo Valor da Reserva Obrigatório!"),
        vazio("NUMDOC", "Campo Nº do Documumento Obrigatório!"),
        vazio("NOMEARQ", "Campo Nome do Documento Obrigatório!"),
    };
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
    auto* ata = qobject_cast<QLineEdit*>(campo(QStringLiteral("NUMATA")));
    connect(ata, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaAta();
    });
}

void TFrmRPPSReserva::saidaAta()
{
    setTexto(QStringLiteral("NUMATA"), preencheNumeroBarra(texto(QStringLiteral("NUMATA")), 11));
}

} // namespace registers
