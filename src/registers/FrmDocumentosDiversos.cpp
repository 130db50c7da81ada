/*
 * Describes the miscellaneous documents register and the form that edits it. The descriptor lists
 * the fields and their combos, the required checks, and two period checks. Each period check calls
 * erroTipoPeriodo or erroNumeroPeriodo both to decide whether it fails and to word its message.
 * The form adds a help link beside the month and warns before Incluir. It fills the document-type
 * and publication-place combos from court XML tables in preparar. Through camposCarregados and the
 * combos' change signals, it enables the tempestive date and the gazette fields only while a row
 * is being edited.
 */
#include "registers/FrmDocumentosDiversos.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/BaseDados.h"
#include "registers/ListaTribunal.h"

namespace registers {

namespace {

using C = CampoRegistro;
using T = TipoCampo;

// Column names shared by the descriptor, the checks and the form's rules. kEnvioImediato is the
// load-type item text that opens the tempestive date.
const QString kTipoGerado = QStringLiteral("TIPO");
const QString kTipoDocumento = QStringLiteral("TDD_CODIGO");
const QString kLocal = QStringLiteral("LCPUBL_CODIGO");
const QString kTipoPublicacao = QStringLiteral("DDP_TIPOPUBLICACAO");
const QString kDiario = QStringLiteral("DDP_NUMDIARIO");
const QString kPagina = QStringLiteral("DDP_PAGINA");
const QString kTempestivo = QStringLiteral("DATA_TEMP");
const QString kTipoPeriodo = QStringLiteral("TIPO_PERIODO");
const QString kNumeroPeriodo = QStringLiteral("NRO_PERIODO");
const QString kEnvioImediato = QStringLiteral("CARGA DE ENVIO IMEDIATO");

// The gazette number and page are asked for the official gazettes and the AMM paper (1 to 4).
bool publicacaoOficial(const QString& tipoPublicacao)
{
    // Only the first character is looked at, so "2 - DOE…" and "2" both count, while "5 - Outros"
    // and a blank do not.
    const QString t = tipoPublicacao.trimmed();
    return !t.isEmpty() && QStringLiteral("1234").contains(t.front());
}

// A period number fits when it is one of the numbers listed.
bool numeroNaLista(const QString& numero, const QString& lista)
{
    // Whole entries are compared after trimming, so " 2 " fits "1,2,3" but "12" does not, and a
    // blank never fits.
    return !numero.trimmed().isEmpty() && lista.split(u',').contains(numero.trimmed());
}

QString codigoDoTipo(const QString& tipoDocumento)
{
    // The combo items read "107 - description", so the first three characters are the code.
    return tipoDocumento.trimmed().left(3);
}

} // namespace

qint64 proximoCodigoDocumento(core::TDM& dm)
{
    // Uses the shared auxiliary dataset and closes it once the maximum is read.
    dm.abrirAux(dm.CdsAux, QStringLiteral("Select Max(Codigo) as Codigo from VUVAD_DOCDIVERSOS "));
    const db::Value maior = dm.CdsAux.value(QStringLiteral("CODIGO"));
    dm.CdsAux.close();
    // An empty table gives null and so code 1; a maximum of 41 gives 42.
    return maior.isNull() ? 1 : maior.toInt() + 1;
}

// Returns an empty string when the pair fits, otherwise the message. For example, "108 - …" with
// "Sem" passes, "109 - …" with "Sem" fails, and any other type fails unless the period is blank.
QString erroTipoPeriodo(const QString& tipoDocumento, const QString& tipoPeriodo)
{
    const QString tipo = codigoDoTipo(tipoDocumento);
    const QString periodo = tipoPeriodo.trimmed();
    if (tipo == u"107")
        return periodo == u"Bim"
                   ? QString()
                   : QStringLiteral("Para Tipo de Documento \"107\" informar Tipo de Período Bimestre.");
    if (tipo == u"108" || tipo == u"124")
        return periodo == u"Qua" || periodo == u"Sem"
                   ? QString()
                   : QStringLiteral("Para Tipo de Documento \"108\" ou \"124\" informar Tipo de Período "
                                    "Quadrimestre ou Semestre.");
    if (tipo == u"109")
        return periodo == u"Qua"
                   ? QString()
                   : QStringLiteral("Para Tipo de Documento \"109\" informar Tipo de Período Quadrimestre.");
    // Types without periods must leave the period type blank.
    return periodo.isEmpty()
               ? QString()
               : QStringLiteral("Para esse Tipo de Documento, Tipo de Período não deve ser informado.");
}

// Returns an empty string when the number fits the document type, otherwise the message.
QString erroNumeroPeriodo(const QString& tipoDocumento, const QString& tipoPeriodo,
                          const QString& numeroPeriodo)
{
    const QString tipo = codigoDoTipo(tipoDocumento);
    if (tipo == u"107")
        return numeroNaLista(numeroPeriodo, QStringLiteral("1,2,3,4,5,6"))
                   ? QString()
                   : QStringLiteral("Para Tipo de Documento \"RREO\" informar Bimestres (1,2,3,4,5 ou 6).");
    if (tipo == u"108" || tipo == u"124") {
        // For 108 and 124, the period type only chooses the list: "Sem" allows 1 or 2, and
        // anything else allows 1 to 3.
        if (tipoPeriodo.trimmed() == u"Sem")
            return numeroNaLista(numeroPeriodo, QStringLiteral("1,2"))
                       ? QString()
                       : QStringLiteral("Para Tipo de Período Semestre, informar Semestre (1 ou 2).");
        return numeroNaLista(numeroPeriodo, QStringLiteral("1,2,3"))
                   ? QString()
                   : QStringLiteral("Para Tipo de Período Quadrimestre, informar Quadrimestre (1,2 ou 3).");
    }
    if (tipo == u"109")
        return numeroNaLista(numeroPeriodo, QStringLiteral("1,2,3"))
                   ? QString()
                   : QStringLiteral("Para Tipo de Documento \"RREO\" informar Quadrimestres (1,2 ou 3).");
    // Types without periods must leave the number blank.
    return numeroPeriodo.trimmed().isEmpty()
               ? QString()
               : QStringLiteral("Para esse Tipo de Documento, Número do Período não deve ser informado.");
}

QString ajudaMesDocumento()
{
    // The lines are joined by carriage returns, which mostrar shows as line breaks.
    const QChar cr(u'\r');
    return QStringLiteral("Informar: ") + cr +
           QStringLiteral("a) de \"1\" a \"12\" para as cargas mensais ") + cr +
           QStringLiteral("b) \"20\" para a carga das contas de governo ") + cr +
           QStringLiteral("c) \"21\" para a carga especial do PPA ") + cr +
           QStringLiteral("d) \"22\" para a carga especial da LDO ") + cr +
           QStringLiteral("e) \"23\" para a carga especial da LOA ") + cr +
           QStringLiteral("f) \"24\" para a carga dos decretos legislativos");
}

DescritorRegistro descritorDocumentosDiversos()
{
    DescritorRegistro d;
    d.familia = Familia::A;
    d.titulo = QStringLiteral("Documentos Diversos");
    d.cadeia = &core::TDM::CdsDocDiv;
    d.focoIncluir = QStringLiteral("DD_NUMERO");
    d.focoAlterar = QStringLiteral("DD_NUMERO");
    C codigo{QStringLiteral("CODIGO"), T::Inteiro, QStringLiteral("Código")};
    // Read-only because presets fills it from the table's maximum.
    codigo.somenteLeitura = true;
    // The items have no codes, and estadoTempestivo compares the field's text with the last item.
    C tipoGerado{kTipoGerado, T::Combo, QStringLiteral("Tipo Gerado")};
    tipoGerado.itens = {QStringLiteral("PEÇAS DE PLANEJAMENTO"),
                        QStringLiteral("CARGA INICIAL"),
                        QStringLiteral("CARGA MENSAL"),
                        QStringLiteral("CARGA ESPECIAL DE JULGAMENTO DAS CONTAS"),
                        QStringLiteral("CARGA ESPECIAL DE CONTAS DE GOVERNO"),
                        QStringLiteral("CARGA ESPECIAL DO PPA"),
                        QStringLiteral("CARGA ESPECIAL DA LDO"),
                        QStringLiteral("CARGA ESPECIAL DA LOA"),
                        kEnvioImediato};
    C periodo{kTipoPeriodo, T::Combo, QStringLiteral("Tipo de Período")};
    // A blank first item lets a period type chosen by mistake be taken back.
    periodo.itens = {QString(), QStringLiteral("Bim"), QStringLiteral("Qua"), QStringLiteral("Sem")};
    C publicacao{kTipoPublicacao, T::Combo, QStringLiteral("Tipo de Publicação")};
    publicacao.itens = {QStringLiteral("1 - DOC - Diário Oficial de Contas"),
                        QStringLiteral("2 - DOE – Diário Oficial do MT"),
                        QStringLiteral("3 - DOU – Diário Oficial da União"),
                        QStringLiteral("4 - AMM – Jornal Oficial da AMM"), QStringLiteral("5 - Outros")};
    // The codes start with the same digit as their items, which publicacaoOficial relies on.
    publicacao.codigos = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                          QStringLiteral("5")};
    d.campos = {
        codigo,
        C{QStringLiteral("DD_NUMERO"), T::Texto,
          QStringLiteral("Nº Sequencial do Documento (Ex: 00000000001/2019)")},
        C{QStringLiteral("DD_EXERCICIO"), T::Texto, QStringLiteral("Exercicio")},
        C{QStringLiteral("MES"), T::Texto, QStringLiteral("Mês")},
        C{QStringLiteral("DD_NOMEARQPDF"), T::Texto,
          QStringLiteral("Nome do Arquivo PDF (DD_AAAAMM_99999.PDF)")},
        tipoGerado,
        C{kTempestivo, T::Data, QStringLiteral("Data Tempestivo")},
        // Filled on show from the court tables, the code as item data.
        C{kTipoDocumento, T::Combo, QStringLiteral("Tipo de Documento")},
        C{QStringLiteral("DD_MESCOMPETENCIA"), T::Inteiro, QStringLiteral("Mês Compet.")},
        periodo,
        C{kNumeroPeriodo, T::Texto, QStringLiteral("Nro do Período")},
        C{kLocal, T::Combo, QStringLiteral("Tipo de Local de Publicação")},
        C{QStringLiteral("DDP_LOCALPUBLICACAO"), T::Texto, QStringLiteral("Local da Publicação")},
        C{QStringLiteral("DDP_DATAPUBLICACAO"), T::Texto, QStringLiteral("Data da Publicação")},
        C{QStringLiteral("DDP_NOMEARQPDF"), T::Texto,
          QStringLiteral("Nome do PDF (Comprovante de Publicação)")},
        C{kDiario, T::Texto, QStringLiteral("Número do diário/jornal")},
        publicacao,
        C{kPagina, T::Inteiro, QStringLiteral("Número da Página")},
    };
    // Shared by the gazette-number and page checks, which apply only to publication types 1 to 4.
    auto pedeDiario = [](FrmRegistro& f) { return publicacaoOficial(f.texto(kTipoPublicacao)); };
    // The fixed checks run in this order. The period checks are appended after them because each
    // needs a computed message.
    d.checagens = {
        Checagem::vazio(QStringLiteral("DD_NOMEARQPDF"),
                        QStringLiteral("Campo \"Nome do Arquivo PDF\" Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("DD_NUMERO"),
                        QStringLiteral("Campo \"Nº Sequencial do Documento\" Obrigatório!!!")),
        Checagem::vazio(kTipoDocumento, QStringLiteral("Campo \"Tipo de Documento\" Obrigatório!!!")),
        Checagem::vazio(kLocal, QStringLiteral("Campo \"Tipo de Documento de Publicação\" Obrigatório!!!")),
        Checagem::condicao(
            [pedeDiario](FrmRegistro& f) { return pedeDiario(f) && f.texto(kDiario).trimmed().isEmpty(); },
            QStringLiteral("Campo \"Numero do Diário/Jornal\" Obrigatório!!!"), kDiario),
        Checagem::condicao(
            [pedeDiario](FrmRegistro& f) { return pedeDiario(f) && f.texto(kPagina).trimmed().isEmpty(); },
            QStringLiteral("Campo \"Número da Página\" Obrigatório!!!"), kPagina),
        Checagem::vazio(QStringLiteral("DD_EXERCICIO"), QStringLiteral("Campo \"Exercicio\" Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("MES"), QStringLiteral("Campo \"Mes\" Obrigatório!!!")),
        Checagem::vazio(QStringLiteral("DD_MESCOMPETENCIA"),
                        QStringLiteral("Campo \"Mes Competência\" Obrigatório!!!")),
    };
    // Built apart because its message depends on the row. The fixed message is left empty and
    // replaced by mensagemDe.
    Checagem tipoPeriodo = Checagem::condicao(
        [](FrmRegistro& f) {
            return !erroTipoPeriodo(f.texto(kTipoDocumento), f.texto(kTipoPeriodo)).isEmpty();
        },
        {}, kTipoPeriodo);
    tipoPeriodo.mensagemDe = [](FrmRegistro& f) {
        return erroTipoPeriodo(f.texto(kTipoDocumento), f.texto(kTipoPeriodo));
    };
    // The same pattern as the period type check, applied to the period number.
    Checagem numeroPeriodo = Checagem::condicao(
        [](FrmRegistro& f) {
            return !erroNumeroPeriodo(f.texto(kTipoDocumento), f.texto(kTipoPeriodo), f.texto(kNumeroPeriodo))
                        .isEmpty();
        },
        {}, kNumeroPeriodo);
    numeroPeriodo.mensagemDe = [](FrmRegistro& f) {
        return erroNumeroPeriodo(f.texto(kTipoDocumento), f.texto(kTipoPeriodo), f.texto(kNumeroPeriodo));
    };
    d.checagens.push_back(tipoPeriodo);
    d.checagens.push_back(numeroPeriodo);
    d.presets = [](FrmRegistro& f) {
        // Writes the next code straight into the dataset when a row is included, not into the
        // widget.
        f.cds().setValue(QStringLiteral("CODIGO"), db::Value(std::int64_t(proximoCodigoDocumento(f.dm()))));
    };
    // The columns after the sixth read as their fields' captions, shortened.
    d.colunas = {{QStringLiteral("CODIGO"), {}},
                 {QStringLiteral("DD_NUMERO"), QStringLiteral("Nº Sequencial Doc.")},
                 {QStringLiteral("DD_EXERCICIO"), QStringLiteral("Exercicio")},
                 {QStringLiteral("MES"), QStringLiteral("Mês")},
                 {QStringLiteral("DD_MESCOMPETENCIA"), QStringLiteral("Mês Compet.")},
                 {kTipoDocumento, QStringLiteral("Tipo de Docto.")},
                 {QStringLiteral("DD_NOMEARQPDF"), QStringLiteral("Nome do Arquivo PDF")},
                 {kTipoGerado, QStringLiteral("Tipo Gerado")},
                 {kTempestivo, QStringLiteral("Data Tempestivo")},
                 {kLocal, QStringLiteral("Tipo de Local de Publicação")},
                 {QStringLiteral("DDP_LOCALPUBLICACAO"), QStringLiteral("Local da Publicação")},
                 {QStringLiteral("DDP_DATAPUBLICACAO"), QStringLiteral("Data da Publicação")},
                 {QStringLiteral("DDP_NOMEARQPDF"), QStringLiteral("PDF da Publicação")},
                 {kTipoPublicacao, QStringLiteral("Tipo de Publicação")},
                 {kDiario, QStringLiteral("Nº do Diário/Jornal")},
                 {kPagina, QStringLiteral("Nº da Página")},
                 {kTipoPeriodo, QStringLiteral("Tipo de Período")},
                 {kNumeroPeriodo, QStringLiteral("Nro do Período")}};
    // Every grid header is bold and centred.
    for (ColunaGrade& c : d.colunas) {
        c.tituloNegrito = true;
        c.alinhamentoTitulo = Qt::AlignCenter;
    }
    // Turns on the frame's status bar for this register.
    d.barraStatus = true;
    // Enter and the arrows move on from the two PDF names only.
    d.camposTeclas = QStringList{QStringLiteral("DD_NOMEARQPDF"), QStringLiteral("DDP_NOMEARQPDF")};
    return d;
}

FrmDocumentosDiversos::FrmDocumentosDiversos(core::TDM& dm, QWidget* parent)
    : FrmRegistro(dm, descritorDocumentosDiversos(), parent)
{
    // Adds a label next to the month field. The "#" link is never followed; only linkActivated is
    // used to show the help.
    if (QLabel* ajuda = adicionarRotuloCampo(QStringLiteral("MES"), QStringLiteral("LabAjudaMes"))) {
        ajuda->setText(QStringLiteral("<a href=\"#\">  ?  </a>"));
        connect(ajuda, &QLabel::linkActivated, this, [this] { ajudaMes(); });
    }
    // Incluir warns first that the generator writes these rows.
    QPushButton* incluirBotao = botao(QStringLiteral("Incluir"));
    // Removes the frame's own click handler, so incluir runs exactly once, after the warning.
    disconnect(incluirBotao, &QPushButton::clicked, this, nullptr);
    connect(incluirBotao, &QPushButton::clicked, this, [this] { incluirDocumento(); });
    // currentTextChanged fires also when a loaded row sets the combo. The handlers return early
    // unless a row is being edited.
    connect(qobject_cast<QComboBox*>(campo(kTipoGerado)), &QComboBox::currentTextChanged, this,
            [this] { estadoTempestivo(); });
    connect(qobject_cast<QComboBox*>(campo(kTipoPublicacao)), &QComboBox::currentTextChanged, this,
            [this] { estadoPublicacao(); });
}

void FrmDocumentosDiversos::incluirDocumento()
{
    // The warning is shown first, and the inclusion starts after it.
    mostrar(TipoMensagem::InformacaoCaixa,
            QStringLiteral("==> ATENÇÃO\r\rA inserção destes registros são feitas automaticamente pelo "
                           "gerador.\r\rPara inclusões manuais faça-o com cautela, pois este lançamento "
                           "poderá gerar inconsistência na validação."));
    // The frame's normal inclusion, which runs presets and so fills CODIGO.
    incluir();
}

void FrmDocumentosDiversos::ajudaMes()
{
    mostrar(TipoMensagem::Simples, ajudaMesDocumento());
}

void FrmDocumentosDiversos::preparar()
{
    // Each list on its own: a missing table leaves only its list empty.
    comTabelaTribunal([this] {
        // The code is zero-padded to three digits, so code 7 reads "007 - description". This keeps
        // codigoDoTipo's three characters equal to the code.
        preencherListaTribunal(*qobject_cast<QComboBox*>(campo(kTipoDocumento)), pastaTribunal,
                               QStringLiteral("TIPO_DOCUMENTO_DIVERSO.XML"), QStringLiteral("TDD_CODIGO"),
                               [](const data::ClientDataSet& t) {
                                   return QStringLiteral("%1 - %2")
                                       .arg(t.value(QStringLiteral("TDD_CODIGO")).toInt(), 3, 10, QChar(u'0'))
                                       .arg(t.value(QStringLiteral("TDD_DESCRICAO")).toString());
                               });
    });
    comTabelaTribunal([this] {
        // Publication-place codes are not padded.
        preencherListaTribunal(*qobject_cast<QComboBox*>(campo(kLocal)), pastaTribunal,
                               QStringLiteral("LOCAL_PUBLICACAO.XML"), QStringLiteral("LCPUBL_CODIGO"),
                               [](const data::ClientDataSet& t) {
                                   return QStringLiteral("%1 - %2")
                                       .arg(t.value(QStringLiteral("LCPUBL_CODIGO")).toInt())
                                       .arg(t.value(QStringLiteral("LCPUBL_DESCRICAO")).toString());
                               });
    });
}

void FrmDocumentosDiversos::camposCarregados()
{
    // Outside editing the widgets are left alone.
    if (!emEdicao())
        return;
    // The load type of a row never changes: it is chosen only for a new one.
    if (QWidget* tipo = campo(kTipoGerado))
        tipo->setEnabled(cds().state() == data::ClientDataSet::State::Insert);
    // Re-applies both combo-driven states, because a loaded row's values may not have triggered
    // the change signals.
    estadoPublicacao();
    estadoTempestivo();
}

void FrmDocumentosDiversos::estadoPublicacao()
{
    if (!emEdicao())
        return;
    const bool oficial = publicacaoOficial(texto(kTipoPublicacao));
    // Disabling does not clear the gazette number or page.
    campo(kDiario)->setEnabled(oficial);
    campo(kPagina)->setEnabled(oficial);
}

void FrmDocumentosDiversos::estadoTempestivo()
{
    if (!emEdicao())
        return;
    // Only "CARGA DE ENVIO IMEDIATO" enables the tempestive date.
    campo(kTempestivo)->setEnabled(texto(kTipoGerado) == kEnvioImediato);
}

} // namespace registers
