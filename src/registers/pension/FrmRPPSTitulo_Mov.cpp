/*
 * Builds the bond movement register: the entity, month and year base without its entity, then the
 * bond, the date, the authorisation number, combos for the operation type and the realisation
 * form, the prices, quantity, interest and total, with required checks and the bond lookup. The
 * form zero fills the authorisation number when the focus leaves it during an edit.
 */
#include "registers/pension/FrmRPPSTitulo_Mov.h"

#include <QLineEdit>

#include "core/BaseDados.h"
#include "registers/pension/FamiliaPrevidencia.h"
#include "registers/pension/FrmRPPSTitulo.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// Codes are the 1-based item positions as text: the fifth realisation form gets "5", matching the
// explicit codes of the bond register's TIPOOPE.
C lista(const char* coluna, const char* rotulo, const QStringList& itens)
{
    C c = campoDe(coluna, T::Combo, rotulo);
    c.itens = itens;
    for (qsizetype i = 1; i <= itens.size(); ++i)
        c.codigos << QString::number(i);
    return c;
}

} // namespace

DescritorRegistro descritorRPPSTituloMov()
{
    DescritorRegistro d = descritorEntidadeMesAno(QStringLiteral("Títulos Públicos Movimentação"),
                                                  &core::TDM::cdsRPPSTitulo_Mov);
    // The entity field and its check are dropped, both assumed first in the base lists; the row
    // takes its entity from the bond.
    d.campoEntidade.clear();
    d.campos.erase(d.campos.begin());
    d.checagens.erase(d.checagens.begin());
    d.focoIncluir = QStringLiteral("MES");
    // Including starts at the month; with no alter focus set, altering names no starting field.
    d.focoAlterar.clear();
    const std::vector<C> resto = {
        campoDe("CODIGOTITULO", T::Inteiro, "Título Público"),
        campoDe("DATAOPE", T::Data, "Data Operação"),
        campoDe("NUMAUT", T::Texto, "Nº Autorização Aplic/Resgate"),
        lista("TIPOOPE", "Tipo Operação",
              {QStringLiteral("1 – Saldo"), QStringLiteral("2 – Venda"), QStringLiteral("3 – Resgate"),
               QStringLiteral("4 – Valorização/Desvalorização")}),
        campoDe("NUMNOTA", T::Texto, "Nota de Negociação"),
        lista("FORMAREA", "Forma de Realização da Operação", formasOperacao()),
        campoDe("PRECOUNITARIO", T::Valor, "Valor Unitário Atual"),
        campoDe("PRECOREFERENCIA", T::Valor, "Referência do Mercado"),
        campoDe("QTD", T::Inteiro, "Quantidade "),
        campoDe("TAXAJURO", T::Valor, "Juros Operação"),
        campoDe("VALORTOTAL", T::Valor, "Valor Total da Operação"),
    };
    // Appended after the base's month and year, in the listed order.
    d.campos.insert(d.campos.end(), resto.begin(), resto.end());
    const auto caixa = TipoMensagem::AvisoCaixa;
    // Each required field becomes an emptiness check shown as a warning box; NUMAUT has none.
    auto exige = [&](const char* coluna, const char* mensagem) {
        d.checagens.push_back(
            Checagem::vazio(QString::fromLatin1(coluna), QString::fromUtf8(mensagem), caixa));
    };
    exige("CODIGOTITULO", "Campo Título Publico Obrigatório!");
    exige("NUMNOTA", "Campo Nota de Negociação Obrigatório!");
    exige("FORMAREA", "Campo Forma de Realização Obrigatório!");
    // The date check takes the box type as its fourth argument.
    d.checagens.push_back(Checagem::data(QStringLiteral("DATAOPE"),
                                         QStringLiteral("Campo Data Início Obrigatório!"), {}, caixa));
    exige("TIPOOPE", "Campo Tipo do Documento Obrigatório!");
    exige("QTD", "Campo Quantidade Obrigatório!");
    exige("PRECOUNITARIO", "Campo Valor Unitário Obrigatório!");
    exige("VALORTOTAL", "Campo Valor Total da Compra Obrigatório!");
    exige("PRECOREFERENCIA", "Campo Valor de Referência Obrigatório!");
    exige("TAXAJURO", "Campo Juros da Operação Obrigatório!");
    d.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("ANO"), QStringLiteral("Ano")},
                 {QStringLiteral("CODIGOTITULO"), QStringLiteral("Cod Tit.")},
                 {QStringLiteral("DATAOPE"), QStringLiteral("Data Oper.")},
                 {QStringLiteral("NUMAUT"), QStringLiteral("Nº Aut./Resg.")},
                 {QStringLiteral("TIPOOPE"), QStringLiteral("Operação")},
                 {QStringLiteral("NUMNOTA"), QStringLiteral("Nota Negoc.")},
                 {QStringLiteral("FORMAREA"), QStringLiteral("Realização")},
                 {QStringLiteral("QTD"), QStringLiteral("Qte")},
                 {QStringLiteral("PRECOUNITARIO"), QStringLiteral("R$ Unit.")},
                 {QStringLiteral("VALORTOTAL"), QStringLiteral("R$ Total")},
                 {QStringLiteral("PRECOREFERENCIA"), QStringLiteral("R$ Referência")},
                 {QStringLiteral("TAXAJURO"), QStringLiteral("Juros Operação")}};
    // Only the bond lookup remains; it binds the typed bond code and shows the number and type
    // name.
    d.consultas = {consultaTitulo(QStringLiteral("CODIGOTITULO"))};
    return d;
}

TFrmRPPSTitulo_Mov::TFrmRPPSTitulo_Mov(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorRPPSTituloMov(), parent)
{
    setWindowTitle(QStringLiteral("Títulos Públicos Movimentação"));
    auto* numero = qobject_cast<QLineEdit*>(campo(QStringLiteral("NUMAUT")));
    // Guarded so leaving the field while browsing does not rewrite the shown row.
    connect(numero, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaNumero();
    });
}

// Same fill as the bond's APR number: five places, then the slash and four. A number with no digit
// is left as typed.
void TFrmRPPSTitulo_Mov::saidaNumero()
{
    const QString t = texto(QStringLiteral("NUMAUT"));
    if (!semDigito(t))
        setTexto(QStringLiteral("NUMAUT"), preencheNumeroBarra(t, 5));
}

} // namespace registers
