/*
 * Builds the public-bond register: a descriptor that appends the bond's fields, required checks,
 * grid columns and broker lookup to the entity, month and year base, and a form that adds input
 * masks and focus-exit fixes. When the form is prepared, it reads the bond types from the court's
 * XML table into the type combo. It then rewrites the type names stored in VUVAD_RPPS_TITULO to
 * the table's descriptions, so preparar must fill the list before atualizarNomesTitulo runs.
 * consultaTitulo and formasOperacao are shared with the custodian, document and movement
 * registers.
 */
#include "registers/pension/FrmRPPSTitulo.h"

#include <climits>

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpressionValidator>

#include "core/BaseDados.h"
#include "registers/pension/FamiliaPrevidencia.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "registers/pension/FrmRPPSInvest.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// Appended to pastaTribunal when reading the table, and named in the error shown when that read
// throws.
const QString kTipos = QStringLiteral("TIPO_TITULO_PUBLICO.XML");

} // namespace

// Item order carries meaning: descritorRPPSTitulo pairs these with codes "1" to "5" by hand, and
// the movement register's lista() derives code i from position i, so reordering would change what
// stored codes mean.
QStringList formasOperacao()
{
    return {QStringLiteral("1 – Pregão em plataforma eletrônica de negociação – SELIC"),
            QStringLiteral("2 – Pregão em plataforma eletrônica de negociação – CETIP"),
            QStringLiteral("3 – Pregão em plataforma eletrônica de negociação – SISBEX"),
            QStringLiteral("4 – Ofertas públicas do Tesouro Nacional"),
            QStringLiteral("5 – Balcão – negociação direta com DTVM")};
}

// The label query concatenates with ||, so coalesce keeps the label from turning null when a bond
// has no stored type name; such a bond shows its number followed by " - ".
Consulta consultaTitulo(const QString& campo)
{
    return Consulta{
        Consulta::Tipo::Sql,
        campo,
        QStringLiteral("Pesquisar Título Público "),
        {},
        QStringLiteral("Codigo"),
        QStringLiteral("select numtitulo || ' - ' || coalesce(tipotitulonome, '') as TITULO "
                       "from VUVAD_RPPS_TITULO where codigo = ?"),
        QStringLiteral("select codigo as \"Codigo\", numtitulo as \"Nº Título\", tipotitulo as "
                       "\"Tipo Título\", TIPOTITULONOME as \"Título Público\" from VUVAD_rpps_titulo"),
        {},
        QStringLiteral("TITULO")};
}

DescritorRegistro descritorRPPSTitulo()
{
    // The base supplies the entity, month and year fields with their checks and the data set;
    // every field below is appended after them.
    DescritorRegistro d =
        descritorEntidadeMesAno(QStringLiteral("Títulos Públicos"), &core::TDM::cdsRPPSTitulo);
    // TIPOOPE stores the code, not the item text; codes[i] belongs to itens[i].
    C operacao = campoDe("TIPOOPE", T::Combo, "Forma de Realização da Operação de Compra");
    operacao.itens = formasOperacao();
    operacao.codigos = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5")};
    const std::vector<C> resto = {
        campoDe("NUMTITULO", T::Texto, "Nº Título"),
        campoDe("TIPOTITULO", T::Combo, "Tipo do Título Público"),
        campoDe("DATAEMISSAO", T::Data, "Data Emissão"),
        campoDe("DATAVCTO", T::Data, "Data Vencimento"),
        campoDe("DATANEG", T::Data, "Data Negociação"),
        campoDe("CODIF", T::Inteiro, "Corretora"),
        campoDe("QTDCOMPRA", T::Inteiro, "Quantidade "),
        campoDe("PRECO_COMPRA", T::Valor, "Valor da Compra"),
        campoDe("PRECO_REFERENCIA", T::Valor, "Referência do Mercado"),
        campoDe("PRECO_ATUAL", T::Valor, "Valor Unitário Atual"),
        campoDe("TAXAJURO", T::Valor, "Juros Atual"),
        campoDe("TAXAJUROOPE", T::Valor, "Juros Operação"),
        operacao,
    };
    // Appended at the end, so the field order is the base fields first, then these in the listed
    // order.
    d.campos.insert(d.campos.end(), resto.begin(), resto.end());
    const auto caixa = TipoMensagem::AvisoCaixa;
    // Each required field becomes an emptiness check shown as a warning box.
    auto exige = [&](const char* coluna, const char* mensagem) {
        d.checagens.push_back(
            Checagem::vazio(QString::fromLatin1(coluna), QString::fromUtf8(mensagem), caixa));
    };
    // Checagem::data is called here without a message type, so the box type is set afterwards to
    // match the other checks.
    auto exigeData = [&](const char* coluna, const char* mensagem) {
        Checagem c = Checagem::data(QString::fromLatin1(coluna), QString::fromUtf8(mensagem));
        c.tipo = caixa;
        d.checagens.push_back(c);
    };
    // The number uses semDigito rather than vazio, the same test saidaNumero uses to decide
    // whether to zero fill.
    d.checagens.push_back(Checagem::semDigito(QStringLiteral("NUMTITULO"),
                                              QStringLiteral("Campo Nº do Título Obrigatório!"), caixa));
    exige("TIPOTITULO", "Campo Tipo do Título do Público Obrigatório!");
    exigeData("DATAEMISSAO", "Campo Data de Emissão Obrigatório!");
    exigeData("DATAVCTO", "Campo Data de Vencimento Obrigatório!");
    exigeData("DATANEG", "Campo Data de Negciação Obrigatório!");
    exige("CODIF", "Campo Corretora Obrigatório!");
    exige("QTDCOMPRA", "Campo Quantidade de Compra Obrigatório!");
    exige("PRECO_COMPRA", "Campo Valor da Compra Obrigatório!");
    exige("PRECO_REFERENCIA", "Campo Valor de Referência Obrigatório!");
    exige("PRECO_ATUAL", "Campo Valor Unitário Atual Obrigatório!");
    exige("TAXAJURO", "Campo Juros Atual Obrigatório!");
    exige("TAXAJUROOPE", "Campo Juros da Operação Obrigatório!");
    exige("TIPOOPE", "Campo Tipo da Operação Obrigatório!");
    // A deleted bond leaves the grid as the database holds the rows now.
    d.reabrirAposExcluir = true;
    // The type's description goes with the row, as the list shows it, when the type was chosen;
    // a type left as it was read keeps the description read with it.
    d.antesDePostar = [](FrmRegistro& f) {
        const QString nome = QStringLiteral("TIPOTITULONOME");
        // The oldValue branch writes back the value read, so saving a row whose type was not
        // touched never blanks or replaces its stored name.
        f.cds().setValue(nome, f.campoAlterado(QStringLiteral("TIPOTITULO"))
                                   ? db::Value(f.texto(QStringLiteral("TIPOTITULO")))
                                   : f.cds().oldValue(nome));
    };
    // Grid columns in display order; the broker comes last although it is entered before the
    // prices.
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("ENTIDADE"), QStringLiteral("Entidade")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("NUMTITULO"), QStringLiteral("Nº Titulo")},
                 {QStringLiteral("TIPOTITULO"), QStringLiteral("Tipo")},
                 {QStringLiteral("DATAEMISSAO"), QStringLiteral("Emissão")},
                 {QStringLiteral("DATAVCTO"), QStringLiteral("Vencimento")},
                 {QStringLiteral("DATANEG"), QStringLiteral("Negociação")},
                 {QStringLiteral("QTDCOMPRA"), QStringLiteral("Qte")},
                 {QStringLiteral("PRECO_COMPRA"), QStringLiteral("Compra")},
                 {QStringLiteral("PRECO_REFERENCIA"), QStringLiteral("Referência")},
                 {QStringLiteral("PRECO_ATUAL"), QStringLiteral("Atual")},
                 {QStringLiteral("TAXAJURO"), QStringLiteral("Juros")},
                 {QStringLiteral("TAXAJUROOPE"), QStringLiteral("Juros Operac.")},
                 {QStringLiteral("TIPOOPE"), QStringLiteral("Operação")},
                 {QStringLiteral("CODIF"), QStringLiteral("Corretora")}};
    // The broker lookup only offers DESFOR rows of codtip '01'; the label query binds the typed
    // code and shows NOME.
    d.consultas = {Consulta{Consulta::Tipo::Sql,
                            QStringLiteral("CODIF"),
                            QStringLiteral("Pesquisar Fornecedor "),
                            {},
                            QStringLiteral("CODIGO"),
                            QStringLiteral("select NOME from DESFOR where codif = ? and codtip = '01'"),
                            QStringLiteral("select d.codif as codigo, d.nome, d.insmf as CNPJ, d.ender as "
                                           "endereco, d.cep, d.cepci as cidade, d.uf  from desfor d where "
                                           "codtip = '01' ORDER BY 1"),
                            {},
                            QStringLiteral("NOME")}};
    // Only the year, the APR number, the broker and the purchase price move the focus on by key.
    d.camposTeclas = QStringList{QStringLiteral("ANO"), QStringLiteral("NUMTITULO"), QStringLiteral("CODIF"),
                                 QStringLiteral("PRECO_COMPRA")};
    return d;
}

// Reads each distinct (type, name) pair stored, then for each listed type and each stored pair of
// that type whose name differs, runs an update that rewrites exactly that pair. Example: stored
// (3, "X") and (3, null) with table item code "3" and description "LTN" give two updates; a stored
// (3, "LTN") is skipped.
void atualizarNomesTitulo(core::TDM& dm, const std::vector<ItemCodigo>& tipos)
{
    try {
        struct Par {
            QString tipo;
            db::Value nome;
        };
        std::vector<Par> pares;
        dm.abrirAux(dm.CdsAux,
                    QStringLiteral("select distinct tipotitulo, TIPOTITULONOME from vuvad_rpps_titulo"));
        for (dm.CdsAux.first(); !dm.CdsAux.eof(); dm.CdsAux.next())
            pares.push_back({dm.CdsAux.value(0).toString().trimmed(), dm.CdsAux.value(1)});
        // The shared aux data set is closed before any update starts.
        dm.CdsAux.close();
        // With no bonds stored there is nothing to rename, and no transaction is opened.
        if (pares.empty())
            return;
        db::Transaction t(dm.Conexao());
        // Two statements, prepared once and reused across the loop. A null name needs its own IS
        // NULL form, since "= ?" never matches null.
        db::Query porNome(t, QStringLiteral("UPDATE VUVAD_RPPS_TITULO SET TIPOTITULONOME = ? "
                                            "WHERE TIPOTITULO = ? AND TIPOTITULONOME = ?"));
        db::Query semNome(t, QStringLiteral("UPDATE VUVAD_RPPS_TITULO SET TIPOTITULONOME = ? "
                                            "WHERE TIPOTITULO = ? AND TIPOTITULONOME IS NULL"));
        for (const ItemCodigo& tipo : tipos)
            for (const Par& p : pares) {
                // Skips pairs of another type and pairs that already carry the description.
                if (p.tipo != tipo.codigo || (!p.nome.isNull() && p.nome.toString() == tipo.texto))
                    continue;
                db::Query& q = p.nome.isNull() ? semNome : porNome;
                q.bind(0, db::Value(tipo.texto));
                // The code is bound as an integer; a code that is not numeric converts to 0.
                q.bind(1, db::Value(std::int64_t(tipo.codigo.toLongLong())));
                // Only the by-name statement has a third parameter: the old name to replace.
                if (!p.nome.isNull())
                    q.bind(2, p.nome);
                q.execute();
            }
        // All renames commit together; a DbError anywhere ends the refresh before this commit.
        t.commit();
    } catch (const db::DbError&) {
        // The refresh is a courtesy of the show: the register opens in any case.
    }
}

TFrmRPPSTitulo::TFrmRPPSTitulo(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorRPPSTitulo(), parent)
{
    setWindowTitle(QStringLiteral("Títulos Públicos"));
    // Each validator is parented to the form, which owns it.
    auto somente = [this](const char* coluna, const char* padrao) {
        qobject_cast<QLineEdit*>(campo(QString::fromLatin1(coluna)))
            ->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(padrao)), this));
    };
    // The year and the broker take digits only; the APR number its digits and the slash before
    // its year.
    somente("ANO", "\\d{0,4}");
    somente("CODIF", "\\d{0,9}");
    somente("NUMTITULO", "\\d{0,5}(/\\d{0,4})?");
    // The quantity is a whole number of bonds that the column holds.
    auto* quantidade = new QIntValidator(0, INT_MAX, this);
    QLocale semGrupos = QLocale::c();
    semGrupos.setNumberOptions(QLocale::RejectGroupSeparator);
    quantidade->setLocale(semGrupos);
    qobject_cast<QLineEdit*>(campo(QStringLiteral("QTDCOMPRA")))->setValidator(quantidade);
    auto* ano = qobject_cast<QLineEdit*>(campo(QStringLiteral("ANO")));
    // editingFinished also fires while the user is only browsing; the emEdicao guard keeps the
    // fix-ups from touching a row that is not being edited.
    connect(ano, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaAno();
    });
    auto* numero = qobject_cast<QLineEdit*>(campo(QStringLiteral("NUMTITULO")));
    connect(numero, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaNumero();
    });
    // Only interest fields that are line edits get the blank-to-zero fix.
    for (const QString& coluna : {QStringLiteral("TAXAJURO"), QStringLiteral("TAXAJUROOPE")})
        if (auto* e = qobject_cast<QLineEdit*>(campo(coluna)))
            connect(e, &QLineEdit::editingFinished, this, [this, coluna] {
                if (emEdicao())
                    saidaJuros(coluna);
            });
}

void TFrmRPPSTitulo::saidaAno()
{
    // The entity is checked again: the year may be reached without passing through it.
    saidaEntidade();
}

// A number with no digit is left as typed for the semDigito check to reject at save.
void TFrmRPPSTitulo::saidaNumero()
{
    const QString t = texto(QStringLiteral("NUMTITULO"));
    if (!semDigito(t))
        setTexto(QStringLiteral("NUMTITULO"), preencheNumeroBarra(t, 5));
}

// Blank text, including text of spaces only, becomes zero with the comma decimal the value fields
// use.
void TFrmRPPSTitulo::saidaJuros(const QString& coluna)
{
    if (texto(coluna).trimmed().isEmpty())
        setTexto(coluna, QStringLiteral("0,00"));
}

// Rebuilds the type list each time the form is prepared. When comTabelaTribunal returns false or
// the read throws, the list stays empty with no selection and the stored names are not refreshed.
void TFrmRPPSTitulo::preparar()
{
    auto* lista = qobject_cast<QComboBox*>(campo(QStringLiteral("TIPOTITULO")));
    lista->clear();
    std::vector<ItemCodigo> itens;
    try {
        if (!comTabelaTribunal([&] {
                itens = itensDoTribunal(pastaTribunal + kTipos, QStringLiteral("TTPUB_CODIGO"),
                                        QStringLiteral("TTPUB_DESCRICAO"), 0);
            })) {
            lista->setCurrentIndex(-1);
            return;
        }
    } catch (const std::exception&) {
        // The register opens with an empty type list; the stored names are left as they are.
        mostrar(TipoMensagem::ErroDialogo,
                QStringLiteral("Não foi possível ler a tabela %1 do Aplic!").arg(kTipos));
        lista->setCurrentIndex(-1);
        return;
    }
    std::vector<ItemCodigo> tipos;
    for (const ItemCodigo& i : itens) {
        // The list shows the description alone; the code goes with it.
        const QString descricao = i.texto.mid(i.texto.indexOf(QStringLiteral(" - ")) + 3);
        // The item's data is the code, so the combo can store the code while showing the
        // description.
        lista->addItem(descricao, i.codigo);
        tipos.push_back({descricao, i.codigo});
    }
    lista->setCurrentIndex(-1);
    // The refresh uses the same stripped descriptions that the combo shows, so stored names agree
    // with what antesDePostar writes for a newly chosen type.
    atualizarNomesTitulo(dm(), tipos);
}

} // namespace registers
