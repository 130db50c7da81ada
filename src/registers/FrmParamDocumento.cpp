/*
 * Builds the register descriptors for the document models and the form that edits their court
 * codes. One builder serves both families; they differ in title, in where the code list comes
 * from, and in the extra situation column for bidding models. The form filters the shared
 * TDM.CdsModelo chain to its own family in preparar, which FormShow runs before opening the chain,
 * and drops that filter when destroyed. The "00 - Nenhum" item is shown for a null code by
 * camposCarregados and turned back into null by antesDePostar.
 */
#include "registers/FrmParamDocumento.h"

#include <QComboBox>
#include <QPushButton>

#include "core/BaseDados.h"
#include "registers/ListaTribunal.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

const QString kCodigoTce = QStringLiteral("CODIGO_TCE");
// Item 0 of both code lists; the "00" its text begins with is what antesDePostar takes as no code.
const QString kNenhum = QStringLiteral("00 - Nenhum (Deixar vazio)");

DescritorRegistro descritorModelo(bool contrato)
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = contrato ? QStringLiteral("Parametrização dos Documentos para Contrato")
                        : QStringLiteral("Parametrização dos Documentos para Licitação");
    d.cadeia = &core::TDM::CdsModelo;
    d.focoAlterar = kCodigoTce;
    d.ordenaTitulo = false;
    // Cancelar shows the models as the database holds them.
    d.releAoCancelar = true;
    d.camposTeclas = QStringList{QStringLiteral("CODIGO"), QStringLiteral("TITULO")};
    C codigo{QStringLiteral("CODIGO"), T::Inteiro, QStringLiteral("Código")};
    codigo.somenteLeitura = true;
    C titulo{QStringLiteral("TITULO"), T::Texto, QStringLiteral("Descrição do Documento")};
    titulo.somenteLeitura = true;
    C tipo{kCodigoTce, T::Combo,
           contrato ? QStringLiteral("Tipo de Documento para Geração do Aplic")
                    : QStringLiteral("Código de Documento do TCE")};
    // Item i stores i as text, so "00 - Nenhum" stores "0" and "10 - Apostilamento" stores "10";
    // the bidding list is filled from the court table in preparar instead.
    if (contrato) {
        tipo.itens = tiposDocumentoContrato();
        for (qsizetype i = 0; i < tipo.itens.size(); ++i)
            tipo.codigos << QString::number(i);
    }
    d.campos = {codigo, titulo, tipo};
    d.colunas = {{QStringLiteral("CODIGO"), {}}, {kCodigoTce, {}}, {QStringLiteral("TITULO"), {}}};
    if (!contrato) {
        C situacao{QStringLiteral("SITUACAOTCE"), T::Combo, QStringLiteral("Situação da Publicação")};
        situacao.itens = {QStringLiteral("1- Abertura"),
                          QStringLiteral("2- Retificação do edital de abertura"),
                          QStringLiteral("3- Cancelamento"),
                          QStringLiteral("4- Prorrogação"),
                          QStringLiteral("5- Homologação"),
                          QStringLiteral("6- Retificação da homologação"),
                          QStringLiteral("7- Licitação fracassada"),
                          QStringLiteral("8- Licitação deserta"),
                          QStringLiteral("9- Anulação"),
                          QStringLiteral("10- Revogação"),
                          QStringLiteral("11- Suspensão / paralisação"),
                          QStringLiteral("12- Adesão à ata de registro de preço"),
                          QStringLiteral("13- Reabertura de Licitação Suspensa")};
        // Item i stores i + 1, so "5- Homologação" at index 4 stores "5".
        for (int i = 1; i <= 13; ++i)
            situacao.codigos << QString::number(i);
        d.campos.push_back(situacao);
        d.colunas.push_back({QStringLiteral("SITUACAOTCE"), {}});
    }
    // "00 - Nenhum" or no choice: no court code. A code left as it was read stays as stored.
    d.antesDePostar = [](FrmRegistro& f) {
        // A field left as read fails campoAlterado, and gravarCampos has already put its read
        // value back, so a null shown as "00 - Nenhum" stays null; a chosen "00" item, which
        // gravarCampos stored as "0", becomes null here.
        const QString t = f.texto(kCodigoTce).trimmed();
        if (f.campoAlterado(kCodigoTce) && (t.isEmpty() || t.startsWith(u"00")))
            f.cds().setValue(kCodigoTce, db::Value());
    };
    return d;
}

} // namespace

QStringList tiposDocumentoContrato()
{
    return {kNenhum,
            QStringLiteral("01 - Contrato"),
            QStringLiteral("02 - Aditivo de Contrato"),
            QStringLiteral("03 - Acompanhamento de Contrato"),
            QStringLiteral("04 - Publicação de Contrato"),
            QStringLiteral("05 - Publicação de Contrato de Anulação"),
            QStringLiteral("06 - Publicação de Contrato de Rescisão"),
            QStringLiteral("07 - Publicação de Contrato de Paralisação"),
            QStringLiteral("08 - Fiscal de Contrato"),
            QStringLiteral("09 - Fundamento Jurídico"),
            QStringLiteral("10 - Apostilamento")};
}

// A model with no CONTROLE counts as a bidding model, so both null and 'LICITACAO' rows reach the
// bidding form.
bool modeloDaLicitacao(const QString& controle, bool nulo)
{
    return nulo || controle == u"LICITACAO";
}

DescritorRegistro descritorParamDocumento()
{
    return descritorModelo(false);
}

DescritorRegistro descritorParamDocumentoContrato()
{
    return descritorModelo(true);
}

FrmParamDocumento::FrmParamDocumento(core::TDM& dm, bool contrato, QWidget* parent)
    : FrmRegistro(dm, descritorModelo(contrato), parent), m_contrato(contrato)
{
    // Models are created and deleted in the accounting product.
    botao(QStringLiteral("Incluir"))->setVisible(false);
    botao(QStringLiteral("Excluir"))->setVisible(false);
    if (contrato)
        qobject_cast<QComboBox*>(campo(kCodigoTce))->setMaxVisibleItems(10);
}

FrmParamDocumento::~FrmParamDocumento()
{
    // The chain is shared: the other family's form must see its own models.
    cds().setFiltered(false);
    cds().setFilter(nullptr);
}

void FrmParamDocumento::preparar()
{
    const bool contrato = m_contrato;
    // Set before FormShow opens the chain, so the grid shows only this family's rows from the
    // first read; a contract form keeps only rows whose CONTROLE is exactly 'CONTRATO'.
    cds().setFilter([contrato](const data::RecordView& r) {
        const db::Value controle = r.value(QStringLiteral("CONTROLE"));
        return contrato ? controle.toString() == u"CONTRATO"
                        : modeloDaLicitacao(controle.toString(), controle.isNull());
    });
    cds().setFiltered(true);
    if (contrato)
        return;
    auto* lista = qobject_cast<QComboBox*>(campo(kCodigoTce));
    // A missing court table is reported once by comTabelaTribunal, and the list is left holding
    // only the "00" item inserted below.
    comTabelaTribunal([this, lista] {
        preencherListaTribunal(
            *lista, pastaTribunal, QStringLiteral("PROC_LICIT_TIPO_DOCUMENTO.XML"),
            QStringLiteral("PLICTDOC_CODIGO"), [](const data::ClientDataSet& t) {
                const QString descricao = QStringLiteral("PLICTDOC_DESCRICAO");
                // Code 3 with description "Edital" reads "03 - Edital"; a table without the
                // description column gives "03 - ".
                return QStringLiteral("%1 - %2")
                    .arg(t.value(QStringLiteral("PLICTDOC_CODIGO")).toInt(), 2, 10, QChar(u'0'))
                    .arg(t.fieldIndex(descricao) >= 0 ? t.value(descricao).toString() : QString());
            });
    });
    // Inserted after the fill, so it is item 0 whatever the table holds; it stores "0", which
    // antesDePostar turns into null.
    lista->insertItem(0, kNenhum, QStringLiteral("0"));
    lista->setCurrentIndex(-1);
}

void FrmParamDocumento::camposCarregados()
{
    // A model without a court code shows "00 - Nenhum".
    const bool temLinha = cds().isActive() && cds().recNo() > 0;
    auto* lista = qobject_cast<QComboBox*>(campo(kCodigoTce));
    // This runs before carregarCampos records what each field shows, so item 0 set here counts as
    // the read value and an untouched list is not seen as changed.
    if (temLinha && cds().value(kCodigoTce).isNull() && lista->count() > 0)
        lista->setCurrentIndex(0);
}

} // namespace registers
