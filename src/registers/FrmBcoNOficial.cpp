/*
 * The family-A register of non-official bank entries over CdsBco, and a FrmRegistro form for it.
 * The form hides Alterar, adds a "..." law picker beside the law number and lists the period
 * conventions under the form. The picker fills the law number and year, which checagemLei then
 * checks.
 */
#include "registers/FrmBcoNOficial.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "core/BaseDados.h"
#include "registers/Consultas.h"
#include "registers/FrmLeiManual.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

} // namespace

// MESANO, CODIGO_BANCO and ANOLEI carry input masks. The law check comes after the empty checks of
// both its fields and before the Entidade check.
DescritorRegistro descritorBcoNOficial()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Lançamento Manual de Banco não Oficial");
    d.cadeia = &core::TDM::CdsBco;
    d.campoEntidade = QStringLiteral("EMPRESA");
    d.focoIncluir = QStringLiteral("MESANO");
    // Double-click does not open editing, in line with the hidden Alterar button.
    d.duploCliqueAltera = false;
    d.ordenaTitulo = false;
    d.campos = {
        C{QStringLiteral("MESANO"), T::Texto, QStringLiteral("Mês/Ano"), QStringLiteral("00/0000;1;_")},
        C{QStringLiteral("CODIGO_BANCO"), T::Texto, QStringLiteral("Banco"), QStringLiteral("000;1;_")},
        C{QStringLiteral("LEI_NUMERO"), T::Inteiro, QStringLiteral("Lei")},
        C{QStringLiteral("EMPRESA"), T::Inteiro, QStringLiteral("Entidade")},
        C{QStringLiteral("ANOLEI"), T::Texto, QStringLiteral("Ano Lei"), QStringLiteral("0000;1;_")},
    };
    const TipoMensagem aviso = TipoMensagem::AvisoCaixa;
    d.checagens = {
        Checagem::vazio(QStringLiteral("MESANO"), QStringLiteral("Informe o Mês e o Ano de Refêrencia!!!"),
                        aviso),
        Checagem::vazio(QStringLiteral("CODIGO_BANCO"), QStringLiteral("Informe o número do Banco!!!"),
                        aviso),
        Checagem::vazio(QStringLiteral("LEI_NUMERO"), QStringLiteral("Informe o número da Lei!!!"), aviso),
        Checagem::vazio(QStringLiteral("ANOLEI"), QStringLiteral("Informe o Ano da Lei!!!"), aviso),
        checagemLei(QStringLiteral("LEI_NUMERO"), QStringLiteral("ANOLEI")),
        Checagem::vazio(QStringLiteral("EMPRESA"), QStringLiteral("Informe a Entidade!!!"), aviso),
    };
    d.mensagens = Mensagens{QStringLiteral("Não existem registros para alterar!!!"),
                            QStringLiteral("Não existem registros para excluir!!!"),
                            QStringLiteral("Erro ao Gravar o Registro!!!"),
                            QStringLiteral("Registro Gravado com Sucesso!!!"),
                            QStringLiteral("Erro ao Excluir o Registro!!!"),
                            QStringLiteral("Registro Excluido com Sucesso!!!")};
    d.tipoResultado = TipoMensagem::Simples;
    // Every grid column keeps an empty caption.
    d.colunas = {{QStringLiteral("EMPRESA"), {}},
                 {QStringLiteral("CODIGO_BANCO"), {}},
                 {QStringLiteral("LEI_NUMERO"), {}},
                 {QStringLiteral("ANOLEI"), {}},
                 {QStringLiteral("MESANO"), {}}};
    return d;
}

FrmBcoNOficial::FrmBcoNOficial(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorBcoNOficial(), parent)
{
    // Rows are entered and deleted only.
    botao(QStringLiteral("Alterar"))->setVisible(false);
    // this->dm() is needed because the constructor's dm parameter is not captured. The picker
    // returns the law number and year.
    escolherLeiBanco = [this] { return escolherLei(this->dm(), this); };
    adicionarBotaoCampo(QStringLiteral("LEI_NUMERO"), QStringLiteral("LocLei"), QStringLiteral("..."),
                        [this] { localizarLei(); });
    for (const char* dica :
         {"Mês/Ano: 00/ANO (Orçamento)", "Mês/Ano: 99/ANO (Carga Inicial)", "Mês/Ano: MÊS/ANO (Mensal)"})
        layout()->addWidget(new QLabel(QString::fromUtf8(dica), this));
}

// On a pick, both LEI_NUMERO and ANOLEI are filled. With no picker or no choice they stay as they
// are. Either way, focus returns to LEI_NUMERO.
void FrmBcoNOficial::localizarLei()
{
    if (const auto lei = escolherLeiBanco ? escolherLeiBanco() : std::nullopt) {
        setTexto(QStringLiteral("LEI_NUMERO"), lei->first);
        setTexto(QStringLiteral("ANOLEI"), lei->second);
    }
    focar(QStringLiteral("LEI_NUMERO"));
}

} // namespace registers
