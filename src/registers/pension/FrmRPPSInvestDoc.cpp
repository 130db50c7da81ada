/*
 * Builds the investment documents register and its form. The descriptor gives the fields, two
 * required checks, the grid columns and the investment lookup. The attach step names PDF copies
 * with the INVDOC_ prefix by document date. The form passes both to FrmPrevidencia. After the base
 * preparation, preparar may replace the two built-in document types in the combo with those read
 * from the court table, when a court folder is set.
 */
#include "registers/pension/FrmRPPSInvestDoc.h"

#include <QComboBox>

#include "core/BaseDados.h"
#include "data/Packet.h"

namespace registers {

namespace {

// Column of the document type combo; the descriptor field and preparar both use it, so preparar
// refills the same widget the descriptor declared.
const QString kTipos = QStringLiteral("TIPODOC");

} // namespace

DescritorRegistro descritorRPPSInvestDoc()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("Digitação do RPPS Investimento Documento");
    d.cadeia = &core::TDM::CDSInvestDoc;
    d.focoIncluir = QStringLiteral("CODIGOINVEST");
    d.focoAlterar = QStringLiteral("CODIGOINVEST");
    // Items and codes pair by position, so choosing "2 - Outras Justificativas" stores "2";
    // preparar may replace this list.
    CampoRegistro tipo{kTipos, TipoCampo::Combo, QStringLiteral("Tipo Documento")};
    tipo.itens = {QStringLiteral("1 - Arquivo PDF grande que inviabiliza o envio"),
                  QStringLiteral("2 - Outras Justificativas")};
    tipo.codigos = {QStringLiteral("1"), QStringLiteral("2")};
    d.campos = {
        CampoRegistro{QStringLiteral("CODIGOINVEST"), TipoCampo::Inteiro,
                      QStringLiteral("Número do Investimento")},
        tipo,
        CampoRegistro{QStringLiteral("DATADOC"), TipoCampo::Data, QStringLiteral("Data Documento")},
        CampoRegistro{QStringLiteral("NUMDOC"), TipoCampo::Texto, QStringLiteral("Nro Doc")},
        CampoRegistro{QStringLiteral("NOMEARQ"), TipoCampo::Texto,
                      QStringLiteral("Nome do Documento ( INVDOC_AAAAMM_99999.PDF )")},
    };
    d.checagens = {
        Checagem::vazio(QStringLiteral("CODIGOINVEST"), QStringLiteral("Campo Investimento Obrigatório!"),
                        TipoMensagem::AvisoCaixa),
        Checagem::data(QStringLiteral("DATADOC"), QStringLiteral("Campo Data Obrigatório!"), {},
                       TipoMensagem::AvisoCaixa),
    };
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("CODIGOINVEST"), QStringLiteral("Invest.")},
                 {QStringLiteral("TIPODOC"), QStringLiteral("Tipo Doc")},
                 {QStringLiteral("DATADOC"), QStringLiteral("Data Doc")},
                 {QStringLiteral("NOMEARQ"), QStringLiteral("Nome Arq")}};
    // The shared investment lookup, keyed on this register's CODIGOINVEST so the number shows its
    // investment.
    d.consultas = {consultaInvestimento(QStringLiteral("CODIGOINVEST"))};
    return d;
}

PassoAnexar anexoRPPSInvestDoc()
{
    return anexoPorData(QStringLiteral("INVDOC_"));
}

TFrmRPPSInvestDoc::TFrmRPPSInvestDoc(core::TDM& dm, QWidget* parent)
    : FrmPrevidencia(dm, descritorRPPSInvestDoc(), anexoRPPSInvestDoc(), parent)
{
}

void TFrmRPPSInvestDoc::preparar()
{
    FrmPrevidencia::preparar();
    // With no court folder there is no table to read, and the combo keeps the built-in types.
    if (pastaTribunal.isEmpty())
        return;
    std::vector<ItemCodigo> itens;
    try {
        // When comTabelaTribunal reports false, the read did not give a usable list, and the combo
        // is left as declared.
        if (!comTabelaTribunal([&] {
                itens = itensDoTribunal(pastaTribunal + QStringLiteral("TIPO_DOCUMENTO_DIVERSO.XML"),
                                        QStringLiteral("TDD_CODIGO"), QStringLiteral("TDD_DESCRICAO"), 3);
            }))
            return; // the built-in types stay
    } catch (const std::exception&) {
        mostrar(TipoMensagem::ErroDialogo,
                QStringLiteral("Não foi possível ler a tabela TIPO_DOCUMENTO_DIVERSO.XML do Aplic!"));
        return; // the built-in types stay
    }
    // The combo is cleared only after a successful read, so a failure at any earlier step keeps
    // the built-in list whole; each item keeps its code as item data, and index -1 leaves no type
    // chosen until the user picks one.
    auto* combo = qobject_cast<QComboBox*>(campo(kTipos));
    combo->clear();
    for (const ItemCodigo& i : itens)
        combo->addItem(i.texto, i.codigo);
    combo->setCurrentIndex(-1);
}

} // namespace registers
