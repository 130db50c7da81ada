/*
 * Describes the public debt register and the form that edits it: which fields it has, which of
 * them are required, its lookups and its grid columns. The debt type and the contract-or-title
 * choice drive two matching sets of rules. The descriptor's checks make a field required under the
 * same conditions in which regrasTipo and regraContratoTitulo enable it. The form reads the type
 * through texto each time, so the checks and the enable rules always see the same current value. A
 * new row locks the contract through presets, and an altered row reopens it through
 * depoisDeAlterar.
 */
#include "registers/FrmDividaPublica.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QToolButton>

#include "core/BaseDados.h"
#include "core/Funcoes.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// Decodes a UTF-8 literal, since many captions and messages carry accented characters.
QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// A field counts as empty when its text is only blanks. The conditional checks below use this.
bool vazio(FrmRegistro& f, const char* coluna)
{
    return f.texto(q(coluna)).trimmed().isEmpty();
}

// Returns the raw type text; tipoIgual and tipoNoGrupo do their own trimming.
QString tipoDe(FrmRegistro& f)
{
    return f.texto(QStringLiteral("TIPO"));
}

// The contract register's columns of the accounting product, as the contract picker titles them.
std::map<QString, QString> titulosContratos()
{
    // Keys are column names and values are picker captions; the map is handed to the contract
    // lookup as its last argument.
    return {{q("CPFLEG"), q("CPF Resp. Legal")},       {q("DTANULA"), q("Data Anulação")},
            {q("DTASSI"), q("Data Assinatura")},       {q("DTPUBANU"), q("Data Pub. Anulação")},
            {q("FLEGAL"), q("Fundamento Legal")},      {q("MODALI"), q("Modalidade")},
            {q("MOTIANU"), q("Motivo Anulação")},      {q("NUMLIC"), q("Nº Licitação")},
            {q("NUMLICMOD"), q("Nº Lic. Modalidade")}, {q("OBJETI"), q("Objetivo")},
            {q("PROCLIC"), q("Processo Licitatório")}, {q("RESPON"), q("Responsável")},
            {q("TIPOANU"), q("Tipo Anulação")},        {q("TIPOCO"), q("Tipo Contrato")},
            {q("VALCON"), q("Valor do Contrato")},     {q("VIGENF"), q("Fim da Vigência")}};
}

} // namespace

bool tipoNoGrupo(const QString& tipo, GrupoTipo grupo)
{
    // The lists are built once, on the first call, and are compared as two-character strings.
    static const QStringList documento = q("01,06,07,08,09,10,11,12").split(u',');
    static const QStringList credor = q("02,11,16,17").split(u',');
    static const QStringList banco = q("01,08,09").split(u',');
    // A blank type belongs to no group, so none of the group fields is enabled or required for it.
    const QString t = tipo.trimmed();
    if (t.isEmpty())
        return false;
    // Padding makes "8" become "08", which is in Documento and Banco but not in Credor; "11" is in
    // Documento and Credor.
    const QString codigo = core::STRZERO(t, 2);
    switch (grupo) {
    case GrupoTipo::Documento:
        return documento.contains(codigo);
    case GrupoTipo::Credor:
        return credor.contains(codigo);
    case GrupoTipo::Banco:
        return banco.contains(codigo);
    }
    // Only reached for a value outside the three enumerators.
    return false;
}

bool tipoIgual(const QString& tipo, const char* codigo)
{
    // There is no padding here, so " 11 " matches "11" but "9" does not match "99".
    return core::AllTrim(tipo) == q(codigo);
}

DescritorRegistro descritorDividaPublica()
{
    // Family A over the debt dataset. Inclusion and alteration both start on the type, and the
    // grid titles are not sortable.
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = q("Lançamento de Inscrição da Dívida Pública");
    d.cadeia = &core::TDM::CdsDividaPublica;
    d.campoEntidade = q("EMPRESA");
    d.focoIncluir = q("TIPO");
    d.focoAlterar = q("TIPO");
    d.ordenaTitulo = false;
    d.campos = {
        C{q("TIPO"), T::Texto, q("Tipo Dívida")},
        C{q("EMPRESA"), T::Inteiro, q("Entidade")},
        C{q("LEI"), T::Texto, q("Lei")},
        C{q("DTLEI"), T::Data, q("Data da Lei")},
        C{q("OUTRO_TIPO"), T::Texto, q("Outro Tipo de Dívida")},
        C{q("NUMDOCUMENTO"), T::Texto, q("Núm. Documento")},
        C{q("TIPOMOEDA"), T::Texto, q("Tipo Moeda")},
        C{q("VALORAUTORIZADO"), T::Texto, q("Valor Autorizado Lei")},
        C{q("VALORCONTRATADO"), T::Texto, q("Valor Contratado")},
        C{q("QTDPARCELA"), T::Inteiro, q("Qtd.Parcela")},
        C{q("VALORPARCELA"), T::Texto, q("Valor Parcela")},
        C{q("DTPRIMEIRAPARCELA"), T::Data, q("Data 1ª Parcela")},
        C{q("CODIF"), T::Inteiro, q("Credor")},
        C{q("BANCO"), T::Texto, q("Banco")},
        // The choice keeps its code: '1' contract, '2' debt title or treasury bill, '0' neither.
        C{.coluna = q("CONTRATOTITULO"),
          .tipo = T::Combo,
          .rotulo = q("Contrato/Título"),
          .itens = {q("1 - Contrato"), q("2 - Titulo da Dívida ou Letra do Tesouro"), q("0 - Nenhum")},
          .codigos = {q("1"), q("2"), q("0")}},
        C{q("CONTRATO"), T::Texto, q("Contrato"), q("9999/99;1;_")},
        C{q("NUMINICIAL"), T::Inteiro, q("Num.Inicial")},
        C{q("DATAINSC"), T::Data, q("Data Inscr/Liber.")},
        C{q("SEQPRECATORIO"), T::Inteiro, q("Seq.Insc.Precatório")},
    };
    // True for every type except "11", including a blank one. This makes Lei, Data da Lei and
    // Valor Autorizado required outside court-ordered payments.
    auto naoPrecatorio = [](FrmRegistro& f) { return !tipoIgual(tipoDe(f), "11"); };
    // Builds one predicate per group, capturing the group by value, so each check asks the type
    // about its own group.
    auto noGrupo = [](GrupoTipo g) { return [g](FrmRegistro& f) { return tipoNoGrupo(tipoDe(f), g); }; };
    const auto documento = noGrupo(GrupoTipo::Documento);
    const auto credor = noGrupo(GrupoTipo::Credor);
    const auto banco = noGrupo(GrupoTipo::Banco);
    // Reads the stored code ('1', '2' or '0'), not the item text.
    auto escolha = [](FrmRegistro& f) { return f.codigo(q("CONTRATOTITULO")); };
    // Each condicao fails when its predicate is true, and names the field to focus. The
    // type-dependent ones mirror regrasTipo, so a locked field is never demanded.
    d.checagens = {
        Checagem::vazio(q("EMPRESA"), q("Campo Entidade Obrigatório!!!")),
        Checagem::vazio(q("TIPO"), q("Campo Tipo da Dívida Obrigatório!!!")),
        Checagem::condicao([=](FrmRegistro& f) { return naoPrecatorio(f) && vazio(f, "LEI"); },
                           q("Campo \"Lei\" Obrigatório!!!"), q("LEI")),
        Checagem::condicao([=](FrmRegistro& f) { return naoPrecatorio(f) && dataVazia(f.texto(q("DTLEI"))); },
                           q("Campo \"Data da Lei\" Obrigatório!!!"), q("DTLEI")),
        Checagem::condicao(
            [](FrmRegistro& f) { return tipoIgual(tipoDe(f), "99") && vazio(f, "OUTRO_TIPO"); },
            q("Campo \"Outro Tipo da Dívida\" Obrigatório!!!"), q("OUTRO_TIPO")),
        Checagem::condicao([=](FrmRegistro& f) { return documento(f) && vazio(f, "NUMDOCUMENTO"); },
                           q("Campo \"Num.Documento\" Obrigatório!!!"), q("NUMDOCUMENTO")),
        Checagem::vazio(q("TIPOMOEDA"), q("Campo \"Tipo Moeda\" Obrigatório!!!")),
        Checagem::condicao([=](FrmRegistro& f) { return naoPrecatorio(f) && vazio(f, "VALORAUTORIZADO"); },
                           q("Campo \"Valor Autorizado Lei\" Obrigatório!!!"), q("VALORAUTORIZADO")),
        Checagem::condicao([=](FrmRegistro& f) { return !naoPrecatorio(f) && vazio(f, "SEQPRECATORIO"); },
                           q("Campo \"Sequência de Inscrição do Precatório\" Obrigatório!!!"),
                           q("SEQPRECATORIO")),
        Checagem::vazio(q("VALORCONTRATADO"), q("Campo \"Valor Contratado\" Obrigatório!!!")),
        Checagem::vazio(q("QTDPARCELA"), q("Campo \"Qtd.Parcela\" Obrigatório!!!")),
        Checagem::vazio(q("VALORPARCELA"), q("Campo \"Valor Parcela\" Obrigatório!!!")),
        Checagem::data(q("DTPRIMEIRAPARCELA"), q("Campo \"Data da 1ª Parcela\" Obrigatório!!!")),
        Checagem::condicao([=](FrmRegistro& f) { return credor(f) && vazio(f, "CODIF"); },
                           q("Campo \"Credor\" Obrigatório!!!"), q("CODIF")),
        Checagem::condicao([=](FrmRegistro& f) { return banco(f) && vazio(f, "BANCO"); },
                           q("Campo \"Banco\" Obrigatório!!!"), q("BANCO")),
        Checagem::vazio(q("CONTRATOTITULO"), q("Campo \"Tipo Contrato/Titulo\" Obrigatório!!!")),
        Checagem::condicao(
            [=](FrmRegistro& f) { return escolha(f) == u"1" && semDigito(f.texto(q("CONTRATO"))); },
            q("Campo \"Contrato\" Obrigatório!!!"), q("CONTRATO")),
        Checagem::condicao([=](FrmRegistro& f) { return escolha(f) == u"2" && vazio(f, "NUMINICIAL"); },
                           q("Campo \"Num.Inicial\" Obrigatório!!!"), q("NUMINICIAL")),
        Checagem::data(q("DATAINSC"), q("Campo \"Data da Inscrição\" Obrigatório!!!")),
    };
    // The confirmation and error texts shared by family A registers.
    d.mensagens = Mensagens::daFamilia(Familia::A);
    // Type, currency and bank are checked against court XML tables by their code columns. Creditor
    // and contract use SQL: the first query checks a typed code, and the second lists the rows to
    // pick from.
    d.consultas = {
        Consulta{Consulta::Tipo::Tribunal, q("TIPO"), q("T.I. TIPO DA DÍVIDA PÚBLICA"),
                 q("TIPO_DIVIDA_PUBLICA.XML"), q("TDVPB_CODIGO")},
        Consulta{Consulta::Tipo::Tribunal, q("TIPOMOEDA"), q("T.I. TIPO DA MOEDA"), q("TIPO_MOEDA.XML"),
                 q("TMO_CODIGO")},
        Consulta{Consulta::Tipo::Tribunal, q("BANCO"), q("T.I. BANCO"), q("BANCO.XML"), q("BCO_CODIGO")},
        Consulta{Consulta::Tipo::Sql,
                 q("CODIF"),
                 q("Pesquisar Fornecedor "),
                 {},
                 q("CODIF"),
                 q("SELECT CODIF FROM DESFOR WHERE CODIF = ?"),
                 q("SELECT * FROM DESFOR ORDER BY CODIF")},
        Consulta{Consulta::Tipo::Sql,
                 q("CONTRATO"),
                 q("Pesquisa Contratos"),
                 {},
                 q("CODIGO"),
                 q("SELECT CODIGO FROM CONTRATOS WHERE CODIGO = ?"),
                 q("SELECT * FROM CONTRATOS ORDER BY CODIGO"),
                 {},
                 {},
                 titulosContratos()},
    };
    // The grid shows CODIGO, which is not an edited field, and its order differs from the field
    // order.
    d.colunas = {{q("CODIGO"), q("Código")},
                 {q("LEI"), q("Lei")},
                 {q("DTLEI"), q("Data Lei")},
                 {q("TIPO"), q("Tipo Dívida")},
                 {q("OUTRO_TIPO"), q("Descrição de Outro Tipo")},
                 {q("NUMDOCUMENTO"), q("Num. Documento")},
                 {q("TIPOMOEDA"), q("Tipo Moeda")},
                 {q("VALORAUTORIZADO"), q("Vlr.Autorizado Lei")},
                 {q("VALORCONTRATADO"), q("Vlr. Contratado")},
                 {q("QTDPARCELA"), q("Qtd.Parcela")},
                 {q("VALORPARCELA"), q("Vlr.Parcela")},
                 {q("DTPRIMEIRAPARCELA"), q("1ª Parcela")},
                 {q("BANCO"), q("Banco")},
                 {q("CODIF"), q("Credor")},
                 {q("CONTRATOTITULO"), q("Contrato/Titulo")},
                 {q("CONTRATO"), q("Contrato")},
                 {q("NUMINICIAL"), q("Num.Inicial")},
                 {q("EMPRESA"), q("Entidade")}};
    // A new debt starts with the contract locked until the contract choice is made.
    d.presets = [](FrmRegistro& f) {
        // The cast is needed because presets receives the base form. On any other form the preset
        // does nothing. The value is kept, not cleared.
        if (auto* p = dynamic_cast<FrmDividaPublica*>(&f))
            p->habilitar(QStringLiteral("CONTRATO"), false, false);
    };
    // An altered debt has the contract open only when its choice is the contract.
    d.depoisDeAlterar = [](FrmRegistro& f) {
        // With choice '2' or '0' the contract stays locked but keeps its stored value, because
        // limpar is false.
        if (auto* p = dynamic_cast<FrmDividaPublica*>(&f))
            p->habilitar(QStringLiteral("CONTRATO"), f.codigo(QStringLiteral("CONTRATOTITULO")) == u"1",
                         false);
    };
    return d;
}

// Builds the frame from the descriptor, then wires the two widgets whose changes re-run the rules.
FrmDividaPublica::FrmDividaPublica(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorDividaPublica(), parent)
{
    setObjectName(QStringLiteral("FrmDividaPublica"));
    resize(684, 476);
    // Connects only if the TIPO widget really is a line edit.
    if (auto* e = qobject_cast<QLineEdit*>(campo(QStringLiteral("TIPO"))))
        connect(e, &QLineEdit::editingFinished, this, [this] {
            // While browsing, leaving the field changes nothing. The rules run only while a row is
            // being included or altered, and saidaTipo is not called here, so the lookup does not
            // run twice.
            if (emEdicao())
                regrasTipo(); // the frame has already run the type's lookup
        });
    // activated fires only on a user's choice, not when a loaded row sets the combo; loaded rows
    // are handled by depoisDeAlterar.
    if (auto* c = qobject_cast<QComboBox*>(campo(QStringLiteral("CONTRATOTITULO"))))
        connect(c, &QComboBox::activated, this, [this] { regraContratoTitulo(); });
}

void FrmDividaPublica::habilitar(const QString& coluna, bool sim, bool limpar)
{
    // An unknown column is ignored.
    QWidget* w = campo(coluna);
    if (!w)
        return;
    w->setEnabled(sim);
    QPalette p = w->palette();
    // The base colour comes from the form's own palette: Base when enabled, Button when locked.
    p.setColor(QPalette::Base, palette().color(sim ? QPalette::Base : QPalette::Button));
    w->setPalette(p);
    // The lookup button is found by name, for example "LocBANCO" for BANCO; fields without one
    // just skip this step.
    if (auto* b = findChild<QToolButton*>(QStringLiteral("Loc") + coluna))
        b->setEnabled(sim);
    // A value is erased only when the field is being locked and the caller asked for it.
    if (!sim && limpar)
        setTexto(coluna, {});
}

void FrmDividaPublica::saidaTipo()
{
    // The lookup runs first, so the rules see the type as the lookup left it.
    saidaConsulta(QStringLiteral("TIPO"));
    regrasTipo();
}

void FrmDividaPublica::regrasTipo()
{
    // Worked example for type "11": OUTRO_TIPO, LEI, VALORAUTORIZADO, DTLEI and BANCO are locked
    // and cleared. SEQPRECATORIO, NUMDOCUMENTO and CODIF are enabled.
    const QString tipo = texto(QStringLiteral("TIPO"));
    habilitar(QStringLiteral("OUTRO_TIPO"), tipoIgual(tipo, "99"), true);
    const bool precatorio = tipoIgual(tipo, "11");
    for (const char* c : {"LEI", "VALORAUTORIZADO", "DTLEI"})
        habilitar(q(c), !precatorio, true);
    // When it is locked for a non-"11" type, the sequence keeps its value, unlike the fields
    // above.
    habilitar(QStringLiteral("SEQPRECATORIO"), precatorio, false);
    habilitar(QStringLiteral("NUMDOCUMENTO"), tipoNoGrupo(tipo, GrupoTipo::Documento), true);
    habilitar(QStringLiteral("CODIF"), tipoNoGrupo(tipo, GrupoTipo::Credor), true);
    habilitar(QStringLiteral("BANCO"), tipoNoGrupo(tipo, GrupoTipo::Banco), true);
}

void FrmDividaPublica::regraContratoTitulo()
{
    // Choice '0' locks both fields. The contract is cleared, while the initial number keeps its
    // value.
    const QString escolha = codigo(QStringLiteral("CONTRATOTITULO"));
    habilitar(QStringLiteral("CONTRATO"), escolha == u"1", true);
    habilitar(QStringLiteral("NUMINICIAL"), escolha == u"2", false);
}

} // namespace registers
