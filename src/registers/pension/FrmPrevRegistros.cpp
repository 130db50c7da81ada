/*
 * Defines the five pension registers (benefit, contribution, expense, payroll and resource) as
 * data tables and turns each into a register descriptor for the shared frame. tabela() lists the
 * fields, required checks and grid columns of one register. descritorPrev() converts that list
 * into Checagem objects, slotting the law-existence check into its recorded place. TFrmPrev builds
 * on that descriptor: for the benefit and contribution registers it adds a law lookup button that
 * fills the law number and year. After the fields are loaded, it maps a stored bare code such as
 * "2" onto its full combo caption.
 */
#include "registers/pension/FrmPrevRegistros.h"

#include <QComboBox>

#include "core/BaseDados.h"
#include "registers/pension/FamiliaPrevidencia.h"
#include "registers/FrmLeiManual.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// The entity column doubles as the frame's entity field and the focus on include and alter. The
// law constants name the two fields the law check and lookup read and write.
const QString kEntidade = QStringLiteral("EMPRESA");
const QString kLei = QStringLiteral("LEI_NUMERO");
const QString kAnoLei = QStringLiteral("ANOLEI");

// A combo field whose items are the given captions, each starting with its code and a hyphen.
C lista(const char* coluna, const char* rotulo, QStringList itens)
{
    C c = campoDe(coluna, T::Combo, rotulo);
    c.itens = std::move(itens);
    return c;
}

QStringList meses()
{
    // Two-digit codes, so a stored "01" matches "01-Janeiro" in camposCarregados while a bare "1"
    // does not.
    return {QStringLiteral("01-Janeiro"), QStringLiteral("02-Fevereiro"), QStringLiteral("03-Março"),
            QStringLiteral("04-Abril"),   QStringLiteral("05-Maio"),      QStringLiteral("06-Junho"),
            QStringLiteral("07-Julho"),   QStringLiteral("08-Agosto"),    QStringLiteral("09-Setembro"),
            QStringLiteral("10-Outubro"), QStringLiteral("11-Novembro"),  QStringLiteral("12-Dezembro")};
}

QStringList tiposEntidade()
{
    // The list ends with an empty item after the nine captions, so the combo offers ten entries.
    return {QStringLiteral("1-Prefeitura"),         QStringLiteral("2-Câmara"),
            QStringLiteral("3-Previdência Social"), QStringLiteral("4-Assistência Social"),
            QStringLiteral("5-Educação/Ensino"),    QStringLiteral("6-Saúde"),
            QStringLiteral("7-Água e Esgoto"),      QStringLiteral("8-Consórcio"),
            QStringLiteral("9-Associação"),         QString()};
}

// One register: its chain, title, fields in tab order, required checks (column and message, in
// order; the law check goes after the law year), whether it checks the law, and the grid.
struct Tabela {
    // The dataset of core::TDM that the register edits, chosen as a pointer to member so the
    // descriptor names it without holding a TDM.
    data::ClientDataSet core::TDM::*cadeia;
    const char* titulo;
    std::vector<C> campos;
    // Column and message pairs, as UTF-8 and Latin-1 literals converted in descritorPrev.
    std::vector<std::pair<const char*, const char*>> exigidos;
    // For Contribuição, 4 puts the law check after the four checks through ANOLEI and before
    // ALIQUOTA. For Benefício, with exactly four checks, it falls after all of them.
    int posicaoLei = -1; // the law check's place among the checks (-1 = none)
    // The grid's column order, which need not follow the field order. Folha and Recurso show
    // UGCODIGO second.
    std::vector<std::pair<const char*, const char*>> colunas;
};

Tabela tabela(RegistroPrev registro)
{
    // Fields shared by several registers are built once and copied into each table's field list.
    const C entidade = campoDe("EMPRESA", T::Inteiro, "Entidade");
    const C lei = campoDe("LEI_NUMERO", T::Inteiro, "Lei Número");
    const C anoLei = campoDe("ANOLEI", T::Texto, "Ano Lei");
    const C mes = lista("MES", "Mês de Referência", meses());
    const C valor = campoDe("VALOR", T::Valor, "Valor");
    const std::pair<const char*, const char*> exigeEntidade{"EMPRESA", "Campo Entidade Obrigatório!!!"};
    // Recurso breaks out to the return after the switch, which also serves any value the switch
    // does not name.
    switch (registro) {
    case RegistroPrev::Beneficio:
        return {
            &core::TDM::CdsPBeneficio,
            "Lançamento da Tabela Previdência Beneficio",
            {entidade,
             lista("TIPOBENEFICIO", "Tipo de Beneficio",
                   {QStringLiteral("01-Salário Família"), QStringLiteral("02-Salário Maternidade"),
                    QStringLiteral("03-Auxilio Funderal"), QStringLiteral("04-Auxílio Doença"),
                    QStringLiteral("36-Auxílio Natalidade"), QStringLiteral("37-Auxílio Reclusão"),
                    QStringLiteral("38-Auxílio Creche"), QStringLiteral("39-Auxílio Invalidez"),
                    QStringLiteral("40-Auxílio Acidente"), QStringLiteral("41-Assistência Pré - Escolar")}),
             lei, anoLei},
            {exigeEntidade,
             {"TIPOBENEFICIO", "Campo Tipo de Benefício Obrigatório!!!"},
             {"LEI_NUMERO", "Campo Lei Número Obrigatório!!!"},
             {"ANOLEI", "Campo Ano Lei Obrigatório!!!"}},
            4,
            {{"EMPRESA", "Entidade"},
             {"TIPOBENEFICIO", "Tipo Benefício"},
             {"LEI_NUMERO", "Lei Número"},
             {"ANOLEI", "Ano Lei"}}};
    case RegistroPrev::Contribuicao:
        return {&core::TDM::CdsPContribuicao,
                "Lançamento de Aliquota de Contribuição",
                {entidade,
                 lista("TIPOCONTRIBUICAO", "Tipo de Contribuição",
                       {QStringLiteral("1-Patronal"), QStringLiteral("2-Servidor"),
                        QStringLiteral("3-Inativo"), QStringLiteral("4-Pensionista")}),
                 lei, anoLei, campoDe("ALIQUOTA", T::Valor, "Aliquota")},
                {exigeEntidade,
                 {"TIPOCONTRIBUICAO", "Campo Tipo de Contribuição Obrigatório!!!"},
                 {"LEI_NUMERO", "Campo Lei Número Obrigatório!!!"},
                 {"ANOLEI", "Campo Ano Lei Obrigatório!!!"},
                 {"ALIQUOTA", "Campo Aliquota Obrigatório!!!"}},
                4,
                {{"EMPRESA", "Entidade"},
                 {"TIPOCONTRIBUICAO", "Tipo Contribuição"},
                 {"LEI_NUMERO", "Lei Número"},
                 {"ANOLEI", "Ano Lei"},
                 {"ALIQUOTA", "Aliquota"}}};
    case RegistroPrev::Despesa:
        return {&core::TDM::CdsPDespesa,
                "Lançamento de Despesa Realizadas",
                {entidade, lista("TIPODESPESA", "Tipo de Despesa", tiposDespesaPrev()), mes, valor},
                {exigeEntidade,
                 {"TIPODESPESA", "Campo Tipo de Despesa Obrigatório!!!"},
                 {"MES", "Campo Mês de Referência Obrigatório!!!"},
                 {"VALOR", "Campo Valor da Despesa Obrigatório!!!"}},
                -1,
                {{"EMPRESA", "Entidade"},
                 {"TIPODESPESA", "Tipo Despesa"},
                 {"MES", "Mês Referência"},
                 {"VALOR", "Valor da Despesa"}}};
    case RegistroPrev::Folha:
        return {&core::TDM::CdsPFolha,
                "Folha Segurado",
                {entidade, lista("TIPOENTIDADE", "Tipo Entidade", tiposEntidade()),
                 lista("TIPORFOLHA", "Tipo de Folha",
                       {QStringLiteral("1-Servidor"), QStringLiteral("2-Inativo"),
                        QStringLiteral("3-Pensionista")}),
                 mes, campoDe("UGCODIGO", T::Texto, "Código da UG"), valor},
                {exigeEntidade,
                 {"TIPOENTIDADE", "Campo Tipo de Entidade Obrigatório!!!"},
                 {"TIPORFOLHA", "Campo Tipo de Folha Obrigatório!!!"},
                 {"MES", "Campo Mês de Referência Obrigatório!!!"},
                 {"UGCODIGO", "Campo Código da UG Obrigatório!!!"},
                 {"VALOR", "Campo Valor da Despesa Obrigatório!!!"}},
                -1,
                {{"EMPRESA", "Entidade"},
                 {"UGCODIGO", "UG"},
                 {"TIPOENTIDADE", "Tipo Entidade"},
                 {"TIPORFOLHA", "Tipo Folha"},
                 {"MES", "Mês Referência"},
                 {"VALOR", "Valor"}}};
    case RegistroPrev::Recurso:
        break;
    }
    // Recurso's DATA field is the only required date of these registers, and descritorPrev gives
    // it a date check rather than an emptiness check.
    return {&core::TDM::CdsPRecurso,
            "Lançamento de Origem do Recurso",
            {entidade, lista("TIPOENTIDADE", "Tipo Entidade", tiposEntidade()),
             lista("TIPORECURSO", "Tipo de Recurso",
                   {QStringLiteral("1-Servidor"), QStringLiteral("2-Patronal"),
                    QStringLiteral("3-Aplicação Financeira"),
                    QStringLiteral("4-Recebimento Compensação Financeira"),
                    QStringLiteral("5-Recebimento Multas e Juros de Mora"),
                    QStringLiteral("6-Parcelamento de Dívida")}),
             mes, campoDe("DATA", T::Data, "Data"), valor, campoDe("UGCODIGO", T::Texto, "Código da UG")},
            {exigeEntidade,
             {"TIPOENTIDADE", "Campo Tipo de Entidade Obrigatório!!!"},
             {"TIPORECURSO", "Campo Tipo de Recurso Obrigatório!!!"},
             {"MES", "Campo Mês de Referência Obrigatório!!!"},
             {"DATA", "Campo Data Obrigatório!!!"},
             {"VALOR", "Campo Valor da Despesa Obrigatório!!!"},
             {"UGCODIGO", "Campo Código da UG Obrigatório!!!"}},
            -1,
            {{"EMPRESA", "Empresa"},
             {"UGCODIGO", "UG"},
             {"TIPOENTIDADE", "Tipo Entidade"},
             {"TIPORECURSO", "Tipo Recurso"},
             {"DATA", "Data"},
             {"MES", "Mês Referência"},
             {"VALOR", "Valor"}}};
}

// The law of the number and year typed, of any entity.
Checagem checagemLei()
{
    // The condition is true when no law matches the typed number and year, and the error then
    // focuses LEI_NUMERO.
    return Checagem::condicao(
        [](FrmRegistro& f) { return !leiExiste(f.dm(), f.texto(kLei), f.texto(kAnoLei)); },
        QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"), kLei,
        TipoMensagem::ErroDialogo);
}

} // namespace

QStringList tiposDespesaPrev()
{
    // Exposed outside this file, besides serving the expense register's type combo.
    return {QStringLiteral("01-Proventos"),
            QStringLiteral("02-Pensões"),
            QStringLiteral("03-Outros Benef. Previdênciarios"),
            QStringLiteral("04-Despesa Administrativa"),
            QStringLiteral("05-Despesa com Aplicações Financeiras"),
            QStringLiteral("06-Serviço de Calculo Atuarial"),
            QStringLiteral("07-Consultoria e Assessoria Técnica"),
            QStringLiteral("08-Alocação de Sistemas"),
            QStringLiteral("09-Contribuição de Reservas"),
            QStringLiteral("10-Pagto. Pessoal Vinculados ao RPPS")};
}

DescritorRegistro descritorPrev(RegistroPrev registro)
{
    const Tabela t = tabela(registro);
    DescritorRegistro d;
    // Every register here belongs to family A, and double click is turned off so a row is not
    // opened for change that way.
    d.familia = Familia::A;
    d.titulo = QString::fromUtf8(t.titulo);
    d.cadeia = t.cadeia;
    d.campoEntidade = kEntidade;
    d.focoIncluir = kEntidade;
    d.focoAlterar = kEntidade;
    d.duploCliqueAltera = false;
    d.campos = t.campos;
    for (const auto& [coluna, mensagem] : t.exigidos) {
        // The place is tested before each required check is added. The law check therefore lands
        // at exactly index posicaoLei, and -1 never matches.
        if (int(d.checagens.size()) == t.posicaoLei)
            d.checagens.push_back(checagemLei());
        const QString c = QString::fromLatin1(coluna);
        // Column names are converted from Latin-1 and messages and titles from UTF-8, since the
        // captions carry accents.
        d.checagens.push_back(c == u"DATA" ? Checagem::data(c, QString::fromUtf8(mensagem))
                                           : Checagem::vazio(c, QString::fromUtf8(mensagem)));
    }
    // Covers a law place equal to the number of required checks, as in Benefício, which the loop
    // alone never reaches.
    if (int(d.checagens.size()) == t.posicaoLei)
        d.checagens.push_back(checagemLei());
    for (const auto& [coluna, titulo] : t.colunas)
        d.colunas.push_back({QString::fromLatin1(coluna), QString::fromUtf8(titulo)});
    return d;
}

TFrmPrev::TFrmPrev(core::TDM& dm, RegistroPrev registro, QWidget* parent)
    : FrmRegistro(dm, descritorPrev(registro), parent)
{
    // Only the two registers with law fields get the lookup. For the others escolherLeiPrev stays
    // empty.
    if (registro != RegistroPrev::Beneficio && registro != RegistroPrev::Contribuicao)
        return;
    // The chooser is kept as a callable member, so localizarLei calls through it and does nothing
    // when it is empty.
    escolherLeiPrev = [this] { return escolherLei(this->dm(), this); };
    adicionarBotaoCampo(kLei, QStringLiteral("LocLei"), QStringLiteral("..."), [this] { localizarLei(); });
}

void TFrmPrev::camposCarregados()
{
    for (const CampoRegistro& c : descritor().campos) {
        auto* lista = qobject_cast<QComboBox*>(campo(c.coluna));
        const QString guardado = texto(c.coluna);
        // Skips non-combo fields, empty values and values that are already one of the captions;
        // only a stored text missing from the items is reconciled.
        if (!lista || guardado.isEmpty() || c.itens.contains(guardado))
            continue;
        // A code stored without its caption ("2" for "2-Câmara"), or an item cut short by the
        // column; never another code that only begins alike ("1" is not "10-Outubro").
        for (const QString& item : c.itens)
            if (item.startsWith(guardado) &&
                (guardado.contains(u'-') || item.mid(guardado.size()).startsWith(u'-'))) {
                // The stored text shown as an extra item is dropped and the full caption selected
                // in its place; only the first matching caption is used.
                lista->removeItem(lista->findText(guardado));
                lista->setCurrentIndex(lista->findText(item));
                break;
            }
    }
}

void TFrmPrev::localizarLei()
{
    // The pair holds the law number first and its year second. Cancelling the choice leaves both
    // fields unchanged.
    if (const auto lei = escolherLeiPrev ? escolherLeiPrev() : std::nullopt) {
        setTexto(kLei, lei->first);
        setTexto(kAnoLei, lei->second);
    }
    // Focus returns to the law field whether or not a law was chosen.
    focar(kLei);
}

} // namespace registers
