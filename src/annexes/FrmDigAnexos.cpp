/*
 * Builds the data-entry form for each annex in the entry list. Each form is a family B register
 * descriptor over that annex's dataset and SQL from TdmAnexos. descritorDigitacao picks the
 * fields, required checks, grid columns and save options from the Roman numeral. TFrmDig passes
 * that descriptor to FrmRegistro, then adds the month validator and, for XXX, the CPF check. The
 * check and pre-post lambdas capture the TDM by reference, so the data module must outlive every
 * descriptor and form built here.
 */
#include "annexes/FrmDigAnexos.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "annexes/UdmAnexos.h"
#include "controls/EChkCPF.h"
#include "core/BaseDados.h"

namespace annexes {

namespace {

using registers::CampoRegistro;
using registers::Checagem;
using registers::ColunaGrade;
using registers::DescritorRegistro;
using registers::TipoCampo;
using registers::TipoMensagem;

// Column names shared by the descriptor and the constructor: the field that takes the focus, the
// text read before the post and the edit that gets a validator.
const QString kMes = QStringLiteral("MES");
const QString kEntidade = QStringLiteral("ENTIDADE");

// A plain field with only column and label set; every other member keeps its default. Both are
// read as UTF-8 so accented labels such as "Mês" come through intact.
CampoRegistro texto(const char* coluna, const char* rotulo)
{
    CampoRegistro c;
    c.coluna = QString::fromUtf8(coluna);
    c.rotulo = QString::fromUtf8(rotulo);
    return c;
}

// A field of a given type, for example DATA with TipoCampo::Data. It is built on texto, so column
// and label are set the same way.
CampoRegistro doTipo(const char* coluna, const char* rotulo, TipoCampo tipo)
{
    CampoRegistro c = texto(coluna, rotulo);
    c.tipo = tipo;
    return c;
}

// A required-field check that reports through a message box when the column is empty.
Checagem obrigatorio(const char* coluna, const char* mensagem)
{
    return Checagem::vazio(QString::fromUtf8(coluna), QString::fromUtf8(mensagem), TipoMensagem::AvisoCaixa);
}

// A required date check with the same message-box kind; its third argument is left empty.
Checagem dataObrigatoria(const char* coluna, const char* mensagem)
{
    return Checagem::data(QString::fromUtf8(coluna), QString::fromUtf8(mensagem), {},
                          TipoMensagem::AvisoCaixa);
}

// Grid columns in the order given. An empty title, as XXIV and XXV use, is passed on as an empty
// string.
std::vector<ColunaGrade> grade(std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    std::vector<ColunaGrade> g;
    for (const auto& [coluna, titulo] : colunas)
        g.push_back({QString::fromUtf8(coluna), QString::fromUtf8(titulo)});
    return g;
}

// The exercise year of the accounting database.
QString anoExercicio(core::TDM& dm)
{
    // The client dataset is opened first so MEXER is read from a current record. The value is
    // returned as text, so ANO receives a string.
    dm.abrirCliente();
    return dm.CdsCliente.value(QStringLiteral("MEXER")).toString();
}

// True only while the record is being edited or inserted; the lambdas below write nothing in
// browse state.
bool editavel(const data::ClientDataSet& d)
{
    return d.state() == data::ClientDataSet::State::Edit || d.state() == data::ClientDataSet::State::Insert;
}

} // namespace

// Built once on the first call and shared after that. It holds ten numerals, and each one has its
// own branch in descritorDigitacao.
const QStringList& anexosDigitacao()
{
    static const QStringList k = {QStringLiteral("XXIII"),  QStringLiteral("XXIV"),  QStringLiteral("XXV"),
                                  QStringLiteral("XXIX"),   QStringLiteral("XXX"),   QStringLiteral("XXXII"),
                                  QStringLiteral("XXXIII"), QStringLiteral("XXXIV"), QStringLiteral("XLI"),
                                  QStringLiteral("XLII")};
    return k;
}

// Fields come out as MES (unless the annex has none), then ENTIDADE, then the annex's own fields.
// Checks keep the same order, so the month is checked and ANO set before the entity and the annex
// fields. A numeral not listed here still gets MES, ENTIDADE and their checks, but no extra fields
// and no grid columns.
DescritorRegistro descritorDigitacao(const QString& romano, core::TDM& dm, TdmAnexos& anexos)
{
    DescritorRegistro d;
    d.familia = registers::Familia::B;
    d.titulo = QStringLiteral("Digitação do Anexo ") + romano;
    d.campoEntidade = kEntidade;
    d.entidadePorLocEmpresa = true;
    d.reabrirAposGravar = false;
    // The chain reads and writes through the annex dataset and the annex SQL. Its third member
    // starts empty, and gravacao, filled below, holds the save options.
    d.externa = registers::CadeiaExterna{&anexos.digitacao(romano), TdmAnexos::sqlDigitacao(romano), {}};
    data::ApplyOptions& gravacao = d.externa->gravacao;
    // singleRow holds for every annex; the branch below only chooses how the saved row is located
    // afterwards.
    gravacao.singleRow = true;
    if (romano == u"XLII")
        gravacao.matchMemos = true;
    else
        gravacao.returningFields = QStringList{QStringLiteral("CODIGO")};

    // XXIV, XXV and XXIX have no month. Their forms show only the entity before the annex fields
    // and open with the entity focused, both on insert and on edit.
    const bool semMes = romano == u"XXIV" || romano == u"XXV" || romano == u"XXIX";
    const CampoRegistro mes = texto("MES", "Mês");
    const CampoRegistro entidade = doTipo("ENTIDADE", "Entidade", TipoCampo::Inteiro);
    std::vector<Checagem> checagens;
    if (!semMes) {
        d.campos = {mes, entidade};
        checagens.push_back(obrigatorio("MES", "Campo Mês Obrigatório!"));
        // The year is set as soon as the month passes, even when a later check fails.
        checagens.push_back(Checagem::condicao(
            [&dm](registers::FrmRegistro& f) {
                // The lambda always returns false. Its work is writing ANO, and only while the
                // record is editable.
                if (editavel(f.cds()))
                    f.cds().setValue(QStringLiteral("ANO"), anoExercicio(dm));
                return false;
            },
            {}, {}));
        // Runs before the post and normalises the text of the month edit, not the stored value: 3
        // becomes 03 and 12 stays 12. Empty or non-numeric text leaves MES as it is.
        d.antesDePostar = [&dm](registers::FrmRegistro& f) {
            data::ClientDataSet& c = f.cds();
            if (!editavel(c))
                return;
            bool ok = false;
            const int n = f.texto(kMes).trimmed().toInt(&ok);
            if (ok)
                c.setValue(kMes, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
            // ANO is filled only while it is still null, so an edit keeps the year the record
            // already had. An insert that skipped the check above still gets the exercise year.
            if (c.value(QStringLiteral("ANO")).isNull())
                c.setValue(QStringLiteral("ANO"), anoExercicio(dm));
        };
        d.focoIncluir = kMes;
        d.focoAlterar = kMes;
    } else {
        d.campos = {entidade};
        d.focoIncluir = kEntidade;
        d.focoAlterar = kEntidade;
    }
    checagens.push_back(obrigatorio("ENTIDADE", "Campo Entidade Obrigatório!"));
    // campos and checar append to the descriptor's fields and to the local check list. The checks
    // move into the descriptor only at the end.
    auto campos = [&d](std::initializer_list<CampoRegistro> mais) { d.campos.insert(d.campos.end(), mais); };
    auto checar = [&checagens](std::initializer_list<Checagem> mais) {
        checagens.insert(checagens.end(), mais);
    };

    // Each branch adds the annex's fields and required checks and sets its grid columns. ANO
    // appears only in grids, never as an edited field.
    if (romano == u"XXIII") {
        campos({texto("PROCESSO", "Processo"), texto("EXCECUTADO", "Nome do Executado"),
                texto("VALOR", "Valor R$"), texto("SITUACAO", "Situação")});
        checar({obrigatorio("PROCESSO", "Campo Processo Obrigatório!"),
                obrigatorio("EXCECUTADO", "Campo Nome do Executado Obrigatório!"),
                obrigatorio("VALOR", "Campo Valor Obrigatório!"),
                obrigatorio("SITUACAO", "Campo Situação Obrigatório!")});
        d.colunas = grade({{"ENTIDADE", "Entidade"},
                           {"MES", "Mês"},
                           {"ANO", "Ano"},
                           {"PROCESSO", "Processo"},
                           {"VALOR", "Valor"}});
    } else if (romano == u"XXIV") {
        // Both dates are typed fields checked with dataObrigatoria, and every grid title of this
        // annex stays empty.
        campos({texto("LEI", "Lei"), doTipo("DATA", "Data Lei", TipoCampo::Data),
                doTipo("VIGENCIA", "Vigência", TipoCampo::Data), texto("SEGMENTO", "Segmento"),
                texto("VALOR", "Valor"), texto("TIPOBENEFICIO", "Tipo Benefício"),
                texto("FINALIDADE", "Finalidade")});
        checar({obrigatorio("LEI", "Campo Lei Obrigatório!"),
                dataObrigatoria("DATA", "Campo Data da Lei Obrigatório!"),
                dataObrigatoria("VIGENCIA", "Campo Vigência Obrigatório!"),
                obrigatorio("SEGMENTO", "Campo Segmento Obrigatório!"),
                obrigatorio("VALOR", "Campo Valor Obrigatório!"),
                obrigatorio("TIPOBENEFICIO", "Campo Tipo Benefício Obrigatório!"),
                obrigatorio("FINALIDADE", "Campo Finalidade Obrigatório!")});
        d.colunas = grade({{"ENTIDADE", ""}, {"LEI", ""}, {"DATA", ""}, {"VIGENCIA", ""}, {"VALOR", ""}});
    } else if (romano == u"XXV") {
        campos({texto("LEI", "Lei"), doTipo("DATA", "Data Lei", TipoCampo::Data),
                texto("EMPRESA", "Empresa Cadastrada"), doTipo("VIGENCIA", "Vigência", TipoCampo::Data)});
        checar({obrigatorio("LEI", "Campo Lei Obrigatório!"),
                dataObrigatoria("DATA", "Campo Data da Lei Obrigatório!"),
                dataObrigatoria("VIGENCIA", "Campo Vigência Obrigatório!"),
                obrigatorio("EMPRESA", "Campo Entidade Obrigatório!")});
        d.colunas = grade({{"ENTIDADE", ""}, {"LEI", ""}, {"DATA", ""}});
    } else if (romano == u"XXIX") {
        campos({doTipo("DATA", "Data Proc.", TipoCampo::Data), texto("PROCESSO", "Processo"),
                texto("MOTIVO", "Motivo"), texto("RESPONSAVEL", "Responsável")});
        checar({dataObrigatoria("DATA", "Campo Data Obrigatório!"),
                obrigatorio("PROCESSO", "Campo Processo Obrigatório!"),
                obrigatorio("RESPONSAVEL", "Campo Responsável Obrigatório!"),
                obrigatorio("MOTIVO", "Campo Motivo Obrigatório!")});
        // The column titled "Responsável" shows the responsible person.
        d.colunas = grade({{"ENTIDADE", "Entidade"},
                           {"DATA", "Data"},
                           {"PROCESSO", "Processo"},
                           {"RESPONSAVEL", "Responsável"}});
    } else if (romano == u"XXX") {
        // Only PROCESSO, PERIODO, RESPONSAVEL and CPF are required; the other fields may stay
        // empty. The CPF is entered as text, and its validity is checked only by the handler set
        // up in the constructor.
        campos({texto("PROCESSO", "Processo"), texto("PERIODO", "Período das Contas"),
                texto("MOTIVO", "Motivo"), texto("RESPONSAVEL", "Responsável"), texto("CPF", "CPF"),
                texto("ENDRESP", "Endereço Responsável"), texto("CONCLUSAO", "Conclusão"),
                texto("VALOR", "Valor "), texto("PROCESSO_TCE", "Processo TCE")});
        checar({obrigatorio("PROCESSO", "Campo Processo Obrigatório!"),
                obrigatorio("PERIODO", "Campo Período das Contas Obrigatório!"),
                obrigatorio("RESPONSAVEL", "Campo Responsável Obrigatório!"),
                obrigatorio("CPF", "Campo CPF do Responsável Obrigatório!")});
        d.colunas = grade({{"ENTIDADE", "Entidade"},
                           {"MES", "Mês"},
                           {"ANO", "Ano"},
                           {"PROCESSO", "Processo"},
                           {"PROCESSO_TCE", "Processo VUV/AD"}});
    } else if (romano == u"XXXII") {
        // XXXII, XXXIII and XXXIV add no checks of their own, so only the month and the entity are
        // required.
        campos({texto("VL_PROV", "Prov./Pensões"), texto("VL_OUTR", "Outros Ben.Prev."),
                texto("VL_DADM", "Despesa Admin."), texto("VL_DAPL", "Desp.Aplic.Finan.")});
        d.colunas = grade({{"ENTIDADE", "Ent."},
                           {"MES", "Mês"},
                           {"ANO", "Ano"},
                           {"VL_PROV", "Proventos e Pensões"},
                           {"VL_OUTR", "Outros Ben.Previdenciários"},
                           {"VL_DADM", "Despesas Admin."},
                           {"VL_DAPL", "Desp.com Aplic. Financeira"}});
    } else if (romano == u"XXXIII") {
        campos({texto("VL_PREF", "Vlr. Prefeitura"), texto("VL_CAMA", "Vlr. Câmara"),
                texto("VL_ADMI", "Vlr. Admin. Ind."), texto("VL_INAT", "Vlr. Inativos")});
        d.colunas = grade({{"ENTIDADE", "Ent."},
                           {"MES", "Mês"},
                           {"ANO", "Ano"},
                           {"VL_PREF", "Vlr. Prefeitura"},
                           {"VL_CAMA", "Vlr. Câmara"},
                           {"VL_ADMI", "Vlr. Admin. Indireta"},
                           {"VL_INAT", "Vlr. Inativos e Pensionistas"}});
    } else if (romano == u"XXXIV") {
        campos({texto("AL_PATRONAL", "Alíq. Patronal"), texto("FU_PATRONAL", "Fundamento Legal Patrontal"),
                texto("AL_SERVIDOR", "Alíq. Servidor"), texto("FU_SERVIDOR", "Fundamento Legal Servidores"),
                texto("AL_INATIVOS", "Alíq. Inativos"), texto("FU_INATIVOS", "Fundamento Legal Inativos"),
                texto("AL_PENSIONI", "Alíq. Pensionista"),
                texto("FU_PENSIONI", "Fundamento Legal Pensionistas")});
        d.colunas = grade({{"ENTIDADE", "Ent."},
                           {"MES", "Mês"},
                           {"ANO", "Ano"},
                           {"AL_PATRONAL", "Alíq.Patronal"},
                           {"AL_SERVIDOR", "Alíq.Servidor"},
                           {"AL_INATIVOS", "Alíq.Inativo"},
                           {"AL_PENSIONI", "Alíq.Pensionista"}});
    } else if (romano == u"XLI") {
        campos({texto("DESCRICAO", "Identificação da Despesa"), texto("VALOR", "Valor R$")});
        checar({obrigatorio("DESCRICAO", "Campo Identificação da Despesa Obrigatório!"),
                obrigatorio("VALOR", "Campo Valor Obrigatório!")});
        d.colunas = grade({{"ENTIDADE", "Entidade"},
                           {"MES", "Mês"},
                           {"ANO", "Ano"},
                           {"DESCRICAO", "Identificação da Despesa"},
                           {"VALOR", "Valor"}});
    } else if (romano == u"XLII") {
        // N_ITEM is an integer field and MOTIVO a memo; all three fields are required.
        campos({doTipo("N_ITEM", "Item", TipoCampo::Inteiro), texto("DOCUMENTO", "Documento"),
                doTipo("MOTIVO", "Motivo Ausência", TipoCampo::Memo)});
        checar({obrigatorio("N_ITEM", "Campo Item Obrigatório!"),
                obrigatorio("DOCUMENTO", "Campo Documento Obrigatório!"),
                obrigatorio("MOTIVO", "Campo Motivo Obrigatório!")});
        d.colunas = grade({{"ENTIDADE", "Entidade"},
                           {"MES", "Mês"},
                           {"ANO", "Ano"},
                           {"N_ITEM", "Item"},
                           {"DOCUMENTO", "Documento"}});
    }
    // The checks join the descriptor only now, after the branches have appended to them.
    d.checagens = std::move(checagens);
    return d;
}

// The descriptor is built from the same numeral before the base class runs, and the numeral is
// kept for romano().
TFrmDig::TFrmDig(core::TDM& dm, TdmAnexos& anexos, const QString& romano, QWidget* parent)
    : registers::FrmRegistro(dm, descritorDigitacao(romano, dm, anexos), parent), m_romano(romano)
{
    // One object name per annex, for example TFrmDigXXX.
    setObjectName(QStringLiteral("TFrmDig") + romano);
    // The month takes digits only (backspace and the editing keys pass).
    if (auto* mes = qobject_cast<QLineEdit*>(campo(kMes))) {
        // Runs only when campo returns a line edit for MES. Up to two digits are allowed, empty
        // included. The range is not checked here, so 00 or 99 reaches the pre-post step. The
        // validator is parented to the edit and is deleted with it.
        mes->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), mes));
    }
    // The handler uses this form as its context, so it stops when the form goes. It checks only
    // while editing, so leaving the CPF edit in browse state reports nothing.
    if (romano == u"XXX")
        if (auto* cpf = qobject_cast<QLineEdit*>(campo(QStringLiteral("CPF"))))
            connect(cpf, &QLineEdit::editingFinished, this, [this] {
                if (emEdicao())
                    saidaCPF();
            });
}

void TFrmDig::saidaCPF()
{
    // With a valid CPF nothing happens, and the focus stays where the user moved it.
    if (controls::TEvCheckCPF::IsValid(texto(QStringLiteral("CPF"))))
        return;
    registers::mostrar(TipoMensagem::AvisoCaixa, QStringLiteral("CPF do responsável Inválido!"));
    focar(QStringLiteral("CPF"));
}

} // namespace annexes
