/*
 * Describes and builds the form for the register of those responsible for managing the pension
 * resources. The Possui Certificado combo drives the rest. The four certificate fields and two
 * buttons are enabled only while editing with "Sim". The save requires validity, number and file
 * name only then, and with "Não" a check empties those fields and the institution. New rows start
 * at "N". The attach step names copies RESPINV_ by year and month and names DATAVALCERT as the
 * field required first.
 */
#include "registers/pension/FrmRPPSResp.h"

#include <QComboBox>
#include <QToolButton>

#include "core/BaseDados.h"
#include "registers/pension/FrmRPPSInvest.h"

namespace registers {

namespace {

// comCertificado compares the field's text with this item text, not with the stored code "S".
const QString kSim = QStringLiteral("Sim");
const QString kCertificado = QStringLiteral("POSSUICERT");

bool comCertificado(FrmRegistro& f)
{
    // Shared by the checks and by regraCertificado, so enabling and requiring follow the same
    // test.
    return f.texto(kCertificado) == kSim;
}

} // namespace

DescritorRegistro descritorRPPSResp()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("Responsável pela Gestão dos Recursos do RPPS");
    d.cadeia = &core::TDM::CDSRPPSResp;
    d.campoEntidade = QStringLiteral("ENTIDADE");
    d.focoIncluir = QStringLiteral("ENTIDADE");
    d.focoAlterar = QStringLiteral("ENTIDADE");
    CampoRegistro mes{QStringLiteral("MES"), TipoCampo::Combo, QStringLiteral("Mês")};
    // The month list is the one the investments register declares for the pension loads.
    mes.itens = mesesPrevidencia();
    CampoRegistro certificado{kCertificado, TipoCampo::Combo, QStringLiteral("Possui Certificado")};
    certificado.itens = {kSim, QStringLiteral("Não")};
    certificado.codigos = {QStringLiteral("S"), QStringLiteral("N")};
    d.campos = {
        CampoRegistro{QStringLiteral("ENTIDADE"), TipoCampo::Inteiro, QStringLiteral("Entidade")},
        mes,
        CampoRegistro{QStringLiteral("ANO"), TipoCampo::Texto, QStringLiteral("Ano")},
        CampoRegistro{QStringLiteral("PESS_MATRICULA"), TipoCampo::Texto, QStringLiteral("Responsável")},
        certificado,
        CampoRegistro{QStringLiteral("CODIF"), TipoCampo::Inteiro,
                      QStringLiteral("Instituição Certificadora")},
        CampoRegistro{QStringLiteral("DATAVALCERT"), TipoCampo::Data,
                      QStringLiteral("Validade do Certificado")},
        CampoRegistro{QStringLiteral("NUMDOC"), TipoCampo::Texto, QStringLiteral("Nro Doc")},
        CampoRegistro{QStringLiteral("NOMEARQ"), TipoCampo::Texto,
                      QStringLiteral("Nome do Documento ( RESPINV_AAAAMM_99999.PDF )")},
    };
    // New rows start without a certificate, so the certificate fields begin disabled and none of
    // the conditional checks can fail.
    d.presets = [](FrmRegistro& f) { f.cds().setValue(kCertificado, db::Value(QStringLiteral("N"))); };
    const auto caixa = TipoMensagem::AvisoCaixa;
    // Builds a check that fails only when the certificate is "Sim" and the field is empty. Dates
    // go by dataVazia and other fields by blank text. For example, "Não" with an empty NUMDOC
    // passes, and "Sim" with it fails with its message.
    auto exigido = [caixa](const char* coluna, const char* mensagem, bool data) {
        const QString c = QString::fromLatin1(coluna);
        return Checagem::condicao(
            [c, data](FrmRegistro& f) {
                return comCertificado(f) && (data ? dataVazia(f.texto(c)) : f.texto(c).trimmed().isEmpty());
            },
            QString::fromUtf8(mensagem), c, caixa);
    };
    d.checagens = {
        Checagem::vazio(QStringLiteral("ENTIDADE"), QStringLiteral("Campo Entidade Obrigatório!"), caixa),
        Checagem::vazio(QStringLiteral("MES"), QStringLiteral("Campo Mês Obrigatório!"), caixa),
        Checagem::vazio(kCertificado, QStringLiteral("Possui Certificado Obrigatório!"), caixa),
        exigido("DATAVALCERT", "Validade do Certificado Obrigatório!", true),
        exigido("NUMDOC", "Nº do Documento Obrigatório!", false),
        exigido("NOMEARQ", "Nome do Documento Obrigatório!", false),
        // "Não": the certificate's fields are emptied, the institution too (else the court
        // file would name a certifying institution for a responsible without certificate).
        Checagem::condicao(
            [](FrmRegistro& f) {
                // Always returns false, so this check never blocks the save and has no message; it
                // runs only for its side effect of emptying the four fields.
                if (!comCertificado(f))
                    for (const char* c : {"DATAVALCERT", "NUMDOC", "NOMEARQ", "CODIF"})
                        f.setTexto(QString::fromLatin1(c), {});
                return false;
            },
            {}, {}),
        Checagem::vazio(QStringLiteral("ANO"), QStringLiteral("Ano Obrigatório!"), caixa),
    };
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("PESS_MATRICULA"), QStringLiteral("Responsável")},
                 {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {kCertificado, QStringLiteral("Certificado")},
                 {QStringLiteral("DATAVALCERT"), QStringLiteral("Validade")},
                 {QStringLiteral("NUMDOC"), QStringLiteral("Nº Doc")},
                 {QStringLiteral("NOMEARQ"), QStringLiteral("Nome Arquivo")},
                 {QStringLiteral("CODIF"), QStringLiteral("Inst. Certificadora")}};
    // The responsible is looked up in VUVAD_RESP by registration. The institution is looked up in
    // desfor, limited to codtip '01'. The institution list renames codif to CODIGO, which is why
    // its key column is CODIGO rather than CODIF.
    d.consultas = {
        Consulta{Consulta::Tipo::Sql,
                 QStringLiteral("PESS_MATRICULA"),
                 QStringLiteral("Pesquisar Responsável "),
                 {},
                 QStringLiteral("PESS_MATRICULA"),
                 QStringLiteral("select PESS_MATRICULA, NOME from VUVAD_RESP where PESS_MATRICULA = ?"),
                 QStringLiteral("SELECT PESS_MATRICULA ,NOME FROM VUVAD_RESP ORDER BY PESS_MATRICULA"),
                 {},
                 QStringLiteral("NOME")},
        Consulta{
            Consulta::Tipo::Sql,
            QStringLiteral("CODIF"),
            QStringLiteral("Pesquisar Fornecedor "),
            {},
            QStringLiteral("CODIGO"),
            QStringLiteral("select codif, nome from desfor where codif = ? and codtip = '01'"),
            QStringLiteral("select d.codif as codigo, d.nome, d.insmf as CNPJ, d.ender as endereco, d.cep, "
                           "d.cepci as cidade, d.uf  from desfor d where codtip = '01' ORDER BY 1"),
            {},
            QStringLiteral("NOME")},
    };
    // The fields that move the focus on by key (with Enter alone).
    d.camposTeclas = QStringList{QStringLiteral("ENTIDADE"), QStringLiteral("PESS_MATRICULA"),
                                 QStringLiteral("MES"),      QStringLiteral("ANO"),
                                 QStringLiteral("CODIF"),    QStringLiteral("DATAVALCERT")};
    return d;
}

PassoAnexar anexoRPPSResp()
{
    // The year and month come from ANO and MES. DATAVALCERT is named as the field required first,
    // with the message shown when it is missing.
    return PassoAnexar{.prefixo = QStringLiteral("RESPINV_"),
                       .campoNumero = QStringLiteral("NUMDOC"),
                       .campoNome = QStringLiteral("NOMEARQ"),
                       .campoAno = QStringLiteral("ANO"),
                       .campoMes = QStringLiteral("MES"),
                       .campoExigido = QStringLiteral("DATAVALCERT"),
                       .mensagemFalta =
                           QStringLiteral("Necessário informar a Data do Documento primeiramente.")};
}

TFrmRPPSResp::TFrmRPPSResp(core::TDM& dm, QWidget* parent)
    : FrmPrevidencia(dm, descritorRPPSResp(), anexoRPPSResp(), parent)
{
    // If the field is not a combo, no handler is connected; otherwise each change of choice
    // reapplies the enabling rule.
    if (auto* c = qobject_cast<QComboBox*>(campo(kCertificado)))
        connect(c, &QComboBox::currentIndexChanged, this, [this] { regraCertificado(); });
    // Enter alone moves on from the entity, the responsible, the month, the year, the institution
    // and the validity; the other fields keep their keys.
    for (const QString& coluna : *descritor().camposTeclas)
        campo(coluna)->setProperty("SomenteEnter", true);
}

void TFrmRPPSResp::camposCarregados()
{
    // After the base loads a row, the rule is reapplied so the enabled fields match the loaded
    // certificate choice.
    FrmPrevidencia::camposCarregados();
    regraCertificado();
}

void TFrmRPPSResp::regraCertificado()
{
    // Outside editing, sim is false, so a row with "Sim" still shows its certificate fields and
    // buttons disabled until it is edited.
    const bool sim = emEdicao() && comCertificado(*this);
    for (const char* c : {"CODIF", "DATAVALCERT", "NUMDOC", "NOMEARQ"})
        if (QWidget* w = campo(QString::fromLatin1(c)))
            w->setEnabled(sim);
    // The institution lookup and file buttons are found by object name; a name that is not found
    // is skipped.
    for (const char* b : {"LocCODIF", "BtnArq"})
        if (auto* botao = findChild<QToolButton*>(QString::fromLatin1(b)))
            botao->setEnabled(sim);
}

} // namespace registers
