#include "registers/pension/FrmRPPSPol.h"

#include "core/BaseDados.h"
#include "registers/pension/FrmRPPSInvest.h"

namespace registers {

DescritorRegistro descritorRPPSPol()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("Digitação do RPPS Política Anual de Investimento");
    d.cadeia = &core::TDM::CDSRPPSPol;
    d.campoEntidade = QStringLiteral("ENTIDADE");
    d.focoIncluir = QStringLiteral("ENTIDADE");
    d.focoAlterar = QStringLiteral("ENTIDADE");
    CampoRegistro mes{QStringLiteral("MES"), TipoCampo::Combo, QStringLiteral("Mês")};
    mes.itens = mesesPrevidencia();
    CampoRegistro tipo{QStringLiteral("TIPODOC"), TipoCampo::Combo, QStringLiteral("Tipo Doc")};
    tipo.itens = {QStringLiteral("1 - Política Anual"), QStringLiteral("2 - Revisão da Política Anual")};
    tipo.codigos = {QStringLiteral("1"), QStringLiteral("2")};
    d.campos = {
        CampoRegistro{QStringLiteral("ENTIDADE"), TipoCampo::Inteiro, QStringLiteral("Entidade")},
        mes,
        CampoRegistro{QStringLiteral("ANO"), TipoCampo::Texto, QStringLiteral("Ano")},
        tipo,
        CampoRegistro{QStringLiteral("DATADOC"), TipoCampo::Data, QStringLiteral("Data Documento")},
        CampoRegistro{QStringLiteral("NUMDOC"), TipoCampo::Texto, QStringLiteral("Nro.Doc.")},
        CampoRegistro{QStringLiteral("NOMEARQ"), TipoCampo::Texto, QStringLiteral("Nome do Documento")},
    };
    const auto caixa = TipoMensagem::AvisoCaixa;
    d.checagens = {
        Checagem::vazio(QStringLiteral("ENTIDADE"), QStringLiteral("Campo Entidade Obrigatório!"), caixa),
        Checagem::vazio(QStringLiteral("MES"), QStringLiteral("Campo Mês Obrigatório!"), caixa),
        Checagem::vazio(QStringLiteral("ANO"), QStringLiteral("Campo Ano Obrigatório!"), caixa),
    };
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("TIPODOC"), QStringLiteral("Tipo Doc")},
                 {QStringLiteral("NOMEARQ"), QStringLiteral("Nome do Arquivo")}};
    return d;
}

PassoAnexar anexoRPPSPol()
{
    return PassoAnexar{.prefixo = QStringLiteral("PAINV_"),
                       .campoNumero = QStringLiteral("NUMDOC"),
                       .campoNome = QStringLiteral("NOMEARQ"),
                       .campoData = QStringLiteral("DATADOC"),
                       .campoExigido = QStringLiteral("DATADOC"),
                       .mensagemFalta =
                           QStringLiteral("Necessário informar a Data do Documento primeiramente.")};
}

TFrmRPPSPol::TFrmRPPSPol(core::TDM& dm, QWidget* parent)
    : FrmPrevidencia(dm, descritorRPPSPol(), anexoRPPSPol(), parent)
{
}

} // namespace registers
