/*
 * Builds the two registers attached to a public bond, custodians and documents, from one
 * descriptor builder. descritorFilho takes the entity, month and year base, drops its entity field
 * and check, focuses the month, and appends the document number, file name, bond code, a date and
 * a register-specific last field, with their checks and the bond lookup. anexoPorAnoMes builds
 * each attach step from a prefix and the row's year and month. The document form also fills its
 * type combo from the court's document table, limited to three codes.
 */
#include "registers/pension/FrmRPPSTitulo_Custodiante.h"

#include <QComboBox>

#include "core/BaseDados.h"
#include "registers/pension/FamiliaPrevidencia.h"
#include "registers/pension/FrmRPPSTitulo.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// The month, the year, the document number and the file name, the bond, then the date and the
// register's last field; with the checks of the two registers.
DescritorRegistro descritorFilho(const QString& titulo, data::ClientDataSet core::TDM::*cadeia,
                                 const char* rotuloNumero, const C& data, const C& ultimo,
                                 const char* mensagemUltimo)
{
    DescritorRegistro d = descritorEntidadeMesAno(titulo, cadeia);
    // Relies on the entity being the base's first field and first check; both are removed with it.
    d.campoEntidade.clear();
    d.campos.erase(d.campos.begin()); // no entity: the bond's
    d.checagens.erase(d.checagens.begin());
    // Both including and altering a row start at the month.
    d.focoIncluir = QStringLiteral("MES");
    d.focoAlterar = QStringLiteral("MES");
    d.campos.push_back(campoDe("NUMDOC", T::Texto, rotuloNumero));
    d.campos.push_back(campoDe("NOMEARQ", T::Texto, "Nome do Documento"));
    d.campos.push_back(campoDe("CODIGOTITULO", T::Inteiro, "Título Público"));
    d.campos.push_back(data);
    d.campos.push_back(ultimo);
    const auto caixa = TipoMensagem::AvisoCaixa;
    d.checagens.push_back(Checagem::vazio(QStringLiteral("NUMDOC"),
                                          QStringLiteral("Campo Nº do Documumento Obrigatório!"), caixa));
    d.checagens.push_back(Checagem::vazio(QStringLiteral("NOMEARQ"),
                                          QStringLiteral("Campo Nome do Documento Obrigatório!"), caixa));
    d.checagens.push_back(Checagem::vazio(QStringLiteral("CODIGOTITULO"),
                                          QStringLiteral("Campo Título Publico Obrigatório!"), caixa));
    // The date check receives the box type directly, unlike the main bond register, which sets it
    // afterwards.
    d.checagens.push_back(
        Checagem::data(data.coluna, QStringLiteral("Campo Data Início Obrigatório!"), {}, caixa));
    d.checagens.push_back(Checagem::vazio(ultimo.coluna, QString::fromUtf8(mensagemUltimo), caixa));
    // The base's lookups are replaced by the bond lookup, which binds the typed bond code; callers
    // may append more.
    d.consultas = {consultaTitulo(QStringLiteral("CODIGOTITULO"))};
    return d;
}

// Names the copied file from the prefix with the row's year and month. No date field and no
// required field are set, so the attach step asks for nothing beyond the number and name fields.
PassoAnexar anexoPorAnoMes(const QString& prefixo)
{
    return PassoAnexar{.prefixo = prefixo,
                       .campoNumero = QStringLiteral("NUMDOC"),
                       .campoNome = QStringLiteral("NOMEARQ"),
                       .campoData = {},
                       .campoAno = QStringLiteral("ANO"),
                       .campoMes = QStringLiteral("MES"),
                       .campoExigido = {},
                       .mensagemFalta = {}};
}

} // namespace

DescritorRegistro descritorRPPSTituloCustodiante()
{
    DescritorRegistro d =
        descritorFilho(QStringLiteral("Títulos Públicos Custodiante"), &core::TDM::CdsRPPSTitulo_Custodiante,
                       "Nº ARP", campoDe("DATAINICIO", T::Data, "Data Início"),
                       campoDe("CODIF", T::Inteiro, "Instituição Custodiante dos Títulos"),
                       "Campo Instituição Custodiante Obrigatório!");
    // Appended after the bond lookup; the custodian is looked up among DESFOR rows of codtip '01',
    // like the bond's broker.
    d.consultas.push_back(
        Consulta{Consulta::Tipo::Sql,
                 QStringLiteral("CODIF"),
                 QStringLiteral("Pesquisar Fornecedor "),
                 {},
                 QStringLiteral("CODIGO"),
                 QStringLiteral("select NOME from DESFOR where codif = ? and codtip = '01'"),
                 QStringLiteral("select d.codif as codigo, d.nome as Instituicao_Custodiante, "
                                "d.insmf as CNPJ, d.ender as endereco, d.cep, d.cepci as cidade, "
                                "d.uf  from desfor d where codtip = '01' ORDER BY 1"),
                 {},
                 QStringLiteral("NOME")});
    // No custodian yet: leaving the field asks for one.
    d.pesquisaSeVazio = {QStringLiteral("CODIF")};
    // Grid columns in display order, bond code right after the row's code.
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("CODIGOTITULO"), QStringLiteral("Tit. Pub.")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("DATAINICIO"), QStringLiteral("Dt. Início")},
                 {QStringLiteral("CODIF"), QStringLiteral("Custodiante")},
                 {QStringLiteral("NUMDOC"), QStringLiteral("Nº Doc")},
                 {QStringLiteral("NOMEARQ"), QStringLiteral("Nome Documento")}};
    return d;
}

PassoAnexar anexoRPPSTituloCustodiante()
{
    return anexoPorAnoMes(QStringLiteral("TPUBSCUST_"));
}

// TIPODOC is declared with no items; preparar fills them from the court's table.
DescritorRegistro descritorRPPSTituloDoc()
{
    DescritorRegistro d =
        descritorFilho(QStringLiteral("Títulos Públicos Documentos"), &core::TDM::cdsRPPSTitulo_Doc,
                       "Nº Documento", campoDe("DATADOC", T::Data, "Data Documento"),
                       campoDe("TIPODOC", T::Combo, "Tipo do Documento do Título Público"),
                       "Campo Tipo do Documento Obrigatório!");
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("CODIGOTITULO"), QStringLiteral("Cod Tit.")},
                 {QStringLiteral("DATADOC"), QStringLiteral("Data Doc.")},
                 {QStringLiteral("TIPODOC"), QStringLiteral("Tipo Doc.")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("NUMDOC"), QStringLiteral("Nº Doc")},
                 {QStringLiteral("NOMEARQ"), QStringLiteral("Nome Documento")}};
    return d;
}

PassoAnexar anexoRPPSTituloDoc()
{
    return anexoPorAnoMes(QStringLiteral("TPUBSDOC_"));
}

// Keeps only codes 120, 121 and 122 and drops every other item. Each text loses everything up to
// the first " - ", is trimmed and is cut to 60 characters.
std::vector<ItemCodigo> tiposDocumentoTitulo(const QString& arquivo)
{
    std::vector<ItemCodigo> tipos;
    for (const ItemCodigo& i :
         itensDoTribunal(arquivo, QStringLiteral("TDD_CODIGO"), QStringLiteral("TDD_DESCRICAO"), 0)) {
        if (i.codigo != u"120" && i.codigo != u"121" && i.codigo != u"122")
            continue;
        const QString descricao = i.texto.mid(i.texto.indexOf(QStringLiteral(" - ")) + 3).trimmed();
        tipos.push_back({descricao.left(60), i.codigo});
    }
    return tipos;
}

TFrmRPPSTitulo_Custodiante::TFrmRPPSTitulo_Custodiante(core::TDM& dm, QWidget* parent)
    : FrmPrevidencia(dm, descritorRPPSTituloCustodiante(), anexoRPPSTituloCustodiante(), parent)
{
    setWindowTitle(QStringLiteral("Títulos Públicos Custodiante"));
}

TFrmRPPSTitulo_Doc::TFrmRPPSTitulo_Doc(core::TDM& dm, QWidget* parent)
    : FrmPrevidencia(dm, descritorRPPSTituloDoc(), anexoRPPSTituloDoc(), parent)
{
    setWindowTitle(QStringLiteral("Títulos Públicos Documentos"));
}

// The base preparation runs first, then the type list is rebuilt. The result of comTabelaTribunal
// is not checked here, so an unavailable table leaves the list empty without a message. A throw
// shows an error, and in every case no type is selected.
void TFrmRPPSTitulo_Doc::preparar()
{
    FrmPrevidencia::preparar();
    auto* lista = qobject_cast<QComboBox*>(campo(QStringLiteral("TIPODOC")));
    lista->clear();
    try {
        comTabelaTribunal([&] {
            for (const ItemCodigo& i :
                 tiposDocumentoTitulo(pastaTribunal + QStringLiteral("TIPO_DOCUMENTO_DIVERSO.XML")))
                lista->addItem(i.texto, i.codigo);
        });
    } catch (const std::exception&) {
        mostrar(TipoMensagem::ErroDialogo,
                QStringLiteral("Não foi possível ler a tabela TIPO_DOCUMENTO_DIVERSO.XML do Aplic!"));
    }
    lista->setCurrentIndex(-1);
}

} // namespace registers
