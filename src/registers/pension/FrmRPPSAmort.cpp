/*
 * Describes the two amortisation plan registers and wires the plan lookup of the detail register.
 * Each factory fills a family B DescritorRegistro with fields, grid columns and flags, and each
 * form passes its descriptor to FrmRegistro. In the detail form, both the "..." button on LEI and
 * leaving LEI while editing lead to the plan: saidaLei first runs a direct query and falls back to
 * localizarPlano when the law matches no plan or more than one. escolherPlano is a replaceable
 * member, so the search dialog can be swapped without changing that flow.
 */
#include "registers/pension/FrmRPPSAmort.h"

#include <QLabel>
#include <QLineEdit>

#include "core/BaseDados.h"
#include "registers/pension/FamiliaPrevidencia.h"
#include "core/UPesquisar.h"

namespace registers {

namespace {

// Columns titled by their names, read in words ("NOMEARQPDF" as "Nome Arq PDF").
std::vector<ColunaGrade> colunasComNomes(const QStringList& nomes)
{
    // Each column gets an empty title, which the frame fills in from the column name.
    std::vector<ColunaGrade> r;
    for (const QString& n : nomes)
        r.push_back({n, {}});
    return r;
}

} // namespace

DescritorRegistro descritorRPPSAmort()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("RPPS Plano Amortização");
    d.cadeia = &core::TDM::CDSRPPSAmort;
    d.campoEntidade = QStringLiteral("EMPRESA");
    // The entity is looked up by its button only: leaving the field checks nothing.
    d.checaEntidadeNaSaida = false;
    // A deleted plan leaves the grid as the database holds the plans now.
    d.reabrirAposExcluir = true;
    d.focoIncluir = QStringLiteral("EMPRESA");
    d.focoAlterar = QStringLiteral("EMPRESA");
    // itens and codigos are parallel by position, so the third item ("3-Alíquota ... + aportes
    // periódicos") stores "3".
    CampoRegistro forma = campoDe("FORMA", TipoCampo::Combo, "Forma de Amortização");
    forma.itens = {QStringLiteral("1-Alíquota de contribuição suplementar"),
                   QStringLiteral("2-Aportes periódicos"),
                   QStringLiteral("3-Alíquota de contribuição suplementar + aportes periódicos"),
                   QStringLiteral("4-Segregação de Massas")};
    forma.codigos = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    d.campos = {campoDe("EMPRESA", TipoCampo::Inteiro, "Entidade"), campoDe("LEI", TipoCampo::Texto, "Lei"),
                campoDe("DTLEI", TipoCampo::Data, "Data da Lei"), forma,
                campoDe("NOMEARQPDF", TipoCampo::Texto, "Nome do Documento ( PLA_AAAAMM_99999.PDF )")};
    // The plan grid shows law, form and document name only; the entity is not a column.
    d.colunas =
        colunasComNomes({QStringLiteral("LEI"), QStringLiteral("FORMA"), QStringLiteral("NOMEARQPDF")});
    // No field of the plan moves the focus on by key.
    d.camposTeclas = QStringList{};
    return d;
}

DescritorRegistro descritorRPPSAmortDetalhe()
{
    DescritorRegistro d;
    d.familia = Familia::B;
    d.titulo = QStringLiteral("RPPS Plano Amortização - Detalhe");
    d.cadeia = &core::TDM::CDSRPPSAmortDet;
    d.focoIncluir = QStringLiteral("LEI");
    d.focoAlterar = QStringLiteral("LEI");
    // The detail has no entity field: EMPRESA is written straight into the data set by saidaLei
    // and localizarPlano.
    d.campos = {campoDe("LEI", TipoCampo::Texto, "Plano de Amortização"),
                campoDe("EXERCICIO", TipoCampo::Inteiro, "Exercício"),
                campoDe("APORTE", TipoCampo::Texto, "Valor do Aporte Periódico"),
                campoDe("ALIQUOTA", TipoCampo::Texto, "Percentual da Alíquota Suplementar")};
    // The law is the only check, and an empty law is refused with a message box.
    d.checagens = {Checagem::vazio(QStringLiteral("LEI"),
                                   QStringLiteral("Campo Plano de Amortização Obrigatório!"),
                                   TipoMensagem::AvisoCaixa)};
    // Unlike the plan grid, this grid lists EMPRESA, so each row shows the entity that the plan
    // lookup filled in.
    d.colunas =
        colunasComNomes({QStringLiteral("EMPRESA"), QStringLiteral("LEI"), QStringLiteral("EXERCICIO"),
                         QStringLiteral("APORTE"), QStringLiteral("ALIQUOTA")});
    return d;
}

TFrmRPPSAmort::TFrmRPPSAmort(core::TDM& dm, QWidget* parent) : FrmRegistro(dm, descritorRPPSAmort(), parent)
{
    setWindowTitle(QStringLiteral("RPPS Plano Amortização"));
}

TFrmRPPSAmortDetalhe::TFrmRPPSAmortDetalhe(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorRPPSAmortDetalhe(), parent)
{
    setWindowTitle(QStringLiteral("RPPS Plano Amortização - Detalhe"));
    // Returns the entity and law from the search data set's current record; a cancelled dialog, an
    // inactive result or an empty result gives nullopt.
    escolherPlano = [this]() -> std::optional<std::pair<QString, QString>> {
        core::TFrmPesquisar pesquisa(this->dm(), this);
        pesquisa.VarPesqSQL = QStringLiteral("SELECT * FROM VUVAD_RPPS_PLANO_AMORT ORDER BY LEI");
        pesquisa.LabTitulo()->setText(QStringLiteral("Pesquisar Plano Amortização"));
        if (pesquisa.exec() != QDialog::Accepted || !pesquisa.CdsPesquisa.isActive() ||
            pesquisa.CdsPesquisa.isEmpty())
            return std::nullopt;
        return std::make_pair(pesquisa.CdsPesquisa.value(QStringLiteral("EMPRESA")).toString(),
                              pesquisa.CdsPesquisa.value(QStringLiteral("LEI")).toString());
    };
    adicionarBotaoCampo(QStringLiteral("LEI"), QStringLiteral("BtnPlano"), QStringLiteral("..."),
                        [this] { localizarPlano(); });
    auto* lei = qobject_cast<QLineEdit*>(campo(QStringLiteral("LEI")));
    // editingFinished fires on focus loss and on Return, so the lambda checks the edit look to
    // keep browsing from querying or opening the search.
    connect(lei, &QLineEdit::editingFinished, this, [this] {
        if (emEdicao())
            saidaLei();
    });
}

void TFrmRPPSAmortDetalhe::saidaLei()
{
    const QString lei = texto(QStringLiteral("LEI"));
    // A blank law leaves the entity unchanged and opens no search.
    if (lei.trimmed().isEmpty())
        return;
    dm().abrirAux(dm().CdsAux,
                  QStringLiteral("select EMPRESA,LEI from VUVAD_RPPS_PLANO_AMORT where LEI = ? "),
                  {db::Value(lei)});
    // A law of several plans does not tell the entity: the user chooses the plan.
    if (dm().CdsAux.recordCount() != 1) {
        localizarPlano();
        return;
    }
    // saidaLei is public, so the edit look is checked again before the row is written.
    if (emEdicao())
        cds().setValue(QStringLiteral("EMPRESA"), dm().CdsAux.value(QStringLiteral("EMPRESA")));
}

void TFrmRPPSAmortDetalhe::localizarPlano()
{
    if (!escolherPlano)
        return;
    const std::optional<std::pair<QString, QString>> plano = escolherPlano();
    // A plan chosen while browsing changes nothing, but the focus still returns to LEI.
    if (plano && emEdicao()) {
        // The entity comes back as text and is stored as a 64-bit integer; text that is not a
        // number becomes 0 through toLongLong.
        cds().setValue(QStringLiteral("EMPRESA"), db::Value(std::int64_t(plano->first.toLongLong())));
        setTexto(QStringLiteral("LEI"), plano->second);
    }
    focar(QStringLiteral("LEI"));
}

} // namespace registers
