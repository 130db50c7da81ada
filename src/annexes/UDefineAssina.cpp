/*
 * Edits, for one entity, the three signature blocks of the annex reports and saves them to the
 * signatories file. The first show runs preparar, which normalises the entity code, labels the
 * entity, creates an empty file when none exists and fills all three blocks through
 * AchaAssinaturaManual. Every fill and every save first reloads the file through abrirArquivo.
 * Picking an official in a block's list copies that official's name, position and CPF from
 * TABEMPRESA, while the blank item restores the stored block; m_preenchendo keeps fills done by
 * code from triggering this. Confirmar writes the entity's row, a new row whole and a stored one
 * only where a control changed, and saves the file.
 */
#include "annexes/UDefineAssina.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ColagemCampo.h"
#include "controls/EntradaCampo.h"
#include "core/BaseDados.h"
#include "core/Funcoes.h"
#include "core/uAppException.h"
#include "data/Packet.h"
#include "port/FileLookup.h"
#include "port/MessageService.h"

namespace annexes {

namespace {

// Line break used inside message texts.
const QString kCr = QStringLiteral("\r");

// The official kinds of the lists (item 1 to 5) and the TABEMPRESA suffix of each; the
// accountant's position has a column of its own.
struct Oficial {
    const char* item;
    const char* sufixo;
    const char* cargo;
};
// The order gives each official its list index, 1 to 5, since the list's first item is blank; the
// TIPO_ columns store that index, so reordering entries changes the meaning of stored rows. sufixo
// is joined to NOME_ and CPF_, while cargo is a whole column name: CONTADOR reads NOME_CONT,
// CARGO_CONTADOR and CPF_CONT.
constexpr Oficial kOficiais[] = {{"AUTORIDADE", "AUTORID", "CARGO_AUTORID"},
                                 {"CONTADOR", "CONT", "CARGO_CONTADOR"},
                                 {"TESOUREIRO", "TESOU", "CARGO_TESOU"},
                                 {"AUTORIZADOR DE DESPESA", "ORDENA", "CARGO_ORDENA"},
                                 {"SECRETÁRIO DE FINANÇAS", "FINAN", "CARGO_FINAN"}};

// The widths of the signatories file's texts.
constexpr int kLarguraNomeCargo = 200;
constexpr int kLarguraCpf = 20;

QLineEdit* edicaoMaiuscula(QWidget* pai, const QString& nome, int largura)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    // The entry is limited to `largura` characters of plain text.
    controls::limitarEntrada(*e, {.tipo = controls::TipoEntrada::Texto, .largura = largura});
    // textEdited fires for typing and pasting, not for setText, so texts filled from the file or
    // from TABEMPRESA are shown as stored. setText moves the cursor to the end, hence the saved
    // position is put back.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

// The kind a block's list stores: the item's place (0 = none, 1 to 5 the officials); a kind the
// list lacks, written by another program, is shown as its number and kept as it is.
void mostrarTipo(QComboBox& lista, const db::Value& tipo)
{
    const qint64 n = tipo.toInt();
    // With five officials the accepted range is 0 to 5: a stored 3 selects TESOUREIRO, while a
    // stored 7 is shown as the text "7".
    if (n >= 0 && n <= qint64(std::size(kOficiais))) {
        lista.setCurrentIndex(int(n));
        controls::retirarValoresLidos(lista);
    } else {
        controls::mostrarValorLido(lista, QString::number(n));
    }
}

qint64 tipoEscolhido(const QComboBox& lista)
{
    // Indexes 0 to 5 are the blank item and the officials and are stored as they are. Any item
    // past them is stored as the number its text holds, so a kind shown as "7" by mostrarTipo is
    // saved back as 7; a text that is not a number gives 0.
    return lista.currentIndex() <= int(std::size(kOficiais)) ? lista.currentIndex()
                                                             : lista.currentText().toLongLong();
}

// The signatories of a city whose database was made in Unicode keep their names as written there
// ("ő", "Ł"): the file's texts are Unicode ones from its next save. A WIN1252 city's file stays
// in the code page, whose characters alone its names then take.
void textosUnicode(data::ClientDataSet& cds)
{
    // The definitions are copied first and then changed by name on the dataset, so the loop never
    // walks the list it alters. Only String fields change type.
    const std::vector<data::FieldDef> campos = cds.fieldDefs();
    for (const data::FieldDef& f : campos)
        if (f.type == data::FieldType::String)
            cds.fieldDef(f.name).type = data::FieldType::WideString;
}

} // namespace

TFDefineAssina::TFDefineAssina(core::TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FDefineAssina"));
    setWindowTitle(QStringLiteral("Definições de Assinaturas para os Relatórios"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Definições de Assinaturas para os Relatórios"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    m_labEmp = new QLabel(this);
    m_labEmp->setObjectName(QStringLiteral("LabEMP"));
    raiz->addWidget(m_labEmp);

    // The three arrays run in the same order: block 0 is the left, 1 the centre and 2 the right.
    // The posicao suffix names each block's controls, e.g. EdtNomeCEN.
    const char* posicoes[] = {"ESQ", "CEN", "DIR"};
    const char* campos[] = {"ESQUERDA", "CENTRO", "DIREITA"};
    const char* cabecalhos[] = {"Assinatura da Esquerda", "Assinatura do Centro", "Assinatura da Direita"};
    auto* paineis = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        Bloco& b = m_blocos[size_t(i)];
        b.posicao = QString::fromLatin1(posicoes[i]);
        b.campo = QString::fromLatin1(campos[i]);
        auto* painel = new QGroupBox(QString::fromUtf8(cabecalhos[i]), this);
        auto* form = new QFormLayout(painel);
        b.check = new QCheckBox(QStringLiteral("Mostrar Assinatura no Relatorio"), painel);
        b.check->setObjectName(QStringLiteral("Check") + b.posicao);
        // A block is shown by default until AchaAssinaturaManual sets the box from a stored row.
        b.check->setChecked(true);
        form->addRow(b.check);
        b.tipo = new QComboBox(painel);
        b.tipo->setObjectName(QStringLiteral("ComboTipo") + b.posicao);
        // The blank first item is index 0, no official, so the officials take indexes 1 to 5 in
        // kOficiais order.
        b.tipo->addItem(QString());
        for (const Oficial& o : kOficiais)
            b.tipo->addItem(QString::fromUtf8(o.item));
        form->addRow(QStringLiteral("Redefinir para:"), b.tipo);
        b.nome = edicaoMaiuscula(painel, QStringLiteral("EdtNome") + b.posicao, kLarguraNomeCargo);
        b.cargo = edicaoMaiuscula(painel, QStringLiteral("EdtCargo") + b.posicao, kLarguraNomeCargo);
        b.cpf = edicaoMaiuscula(painel, QStringLiteral("EdtCpf") + b.posicao, kLarguraCpf);
        // Three blocks show the same labels: each field is named with its block in messages.
        const QString lado = QString::fromUtf8(cabecalhos[i]);
        b.nome->setAccessibleName(QStringLiteral("Nome da ") + lado);
        b.cargo->setAccessibleName(QStringLiteral("Cargo da ") + lado);
        b.cpf->setAccessibleName(QStringLiteral("CPF da ") + lado);
        form->addRow(QStringLiteral("Nome:"), b.nome);
        form->addRow(QStringLiteral("Cargo:"), b.cargo);
        form->addRow(QStringLiteral("CPF:"), b.cpf);
        paineis->addWidget(painel);
        // The position is captured by value, and the slot looks its block up again by it.
        const QString posicao = b.posicao;
        connect(b.tipo, &QComboBox::currentIndexChanged, this, [this, posicao](int) {
            // Skipped while AchaAssinaturaManual sets the list itself. Otherwise loading a stored
            // kind would overwrite the stored name, position and CPF with TABEMPRESA's official.
            if (!m_preenchendo)
                Retorna_Assinatura(posicao, bloco(posicao).tipo->currentText());
        });
    }
    raiz->addLayout(paineis);

    auto* barra = new QHBoxLayout;
    barra->addStretch(1);
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("RzBitBtn3"));
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("BtnConfirma"));
    barra->addWidget(fechar);
    barra->addWidget(confirmar);
    raiz->addLayout(barra);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    // A data form: Enter and Down move to the next control, Up to the previous one; only
    // "Fechar" ends the window, so no key throws the typed blocks away. Walking on with Enter
    // from the last field reaches "Confirmar" before "Fechar".
    QWidget::setTabOrder(confirmar, fechar);
    core::instalarMovimentoTeclado(*this);
    controls::regrarColagens(*this);
    core::semTeclaQueFecha(*this);
}

const TFDefineAssina::Bloco& TFDefineAssina::bloco(const QString& posicao) const
{
    for (const Bloco& b : m_blocos)
        if (b.posicao == posicao)
            return b;
    // An unknown position falls back to the left block.
    return m_blocos[0];
}

TFDefineAssina::Bloco& TFDefineAssina::blocoMutavel(const QString& posicao)
{
    // Reuses bloco's lookup; the block returned is an element of m_blocos, which is not const
    // here.
    return const_cast<Bloco&>(bloco(posicao));
}

void TFDefineAssina::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs only on the first show, so a VarCodEMP set between construction and exec is in place.
    if (!m_preparado)
        preparar();
}

void TFDefineAssina::preparar()
{
    m_preparado = true;
    // The code goes through the four-digit padded form and back to an integer text, so the lookups
    // and the stored COD_EMPRESA use one spelling of the entity. BtnImprimirClick normalises its
    // code the same way.
    VarCodEMP = QString::number(core::StrZero1(VarCodEMP, 4).toInt());

    if (VarCodEMP == u"0") {
        m_labEmp->setText(QStringLiteral(" Empresa: 0 - Consolidado. "));
    } else {
        m_dm.abrirAux(m_dm.CdsAux, QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"), {VarCodEMP});
        // An entity missing from TABEMPRESA is labelled as consolidated, though its code is kept
        // as it is.
        m_labEmp->setText(m_dm.CdsAux.isEmpty()
                              ? QStringLiteral(" Empresa: ") + VarCodEMP + QStringLiteral(" - Consolidado. ")
                              : QStringLiteral(" Empresa: ") + VarCodEMP + QStringLiteral(" - ") +
                                    m_dm.CdsAux.value(QStringLiteral("NOME")).toString());
        m_dm.CdsAux.close();
    }

    data::ClientDataSet& cds = m_dm.CdsAssinatura;
    // The filter is cleared and the dataset closed so the reload starts from the whole file and
    // locate can reach any entity's row.
    cds.setFiltered(false);
    cds.setFilterText(QString());
    cds.close();
    const QString arquivo = m_dm.arquivoAssinaturas();
    // A missing file is created empty so later reads find one; an existing file, readable or not,
    // is left untouched.
    if (port::findFile(arquivo).isEmpty()) {
        cds.createDataSet();
        cds.emptyDataSet();
        data::savePacket(cds, arquivo, data::PacketFormat::Binary);
    }
    // An empty position fills all three blocks, lists included.
    AchaAssinaturaManual(QString());
}

bool TFDefineAssina::abrirArquivo()
{
    const QString arquivo = m_dm.arquivoAssinaturas();
    const QString existente = port::findFile(arquivo);
    // With no file on disk the dataset in memory is used, unless it is not open or the last read
    // failed. Once a read has failed, a file removed afterwards still gives false, so saving needs
    // the dialog opened again.
    if (existente.isEmpty()) {
        if (m_arquivoIlegivel || !m_dm.CdsAssinatura.isActive())
            return false;
        if (m_dm.Conexao().unicodeTexts())
            textosUnicode(m_dm.CdsAssinatura);
        return true;
    }
    try {
        // The file is read again on every call, so a save starts from what the file holds now,
        // other entities' rows included.
        data::ClientDataSet lido = data::loadPacket(existente);
        lido.setName(m_dm.CdsAssinatura.name());
        if (m_dm.Conexao().unicodeTexts())
            textosUnicode(lido);
        // The loaded set takes the shared dataset's name and replaces it whole; the failure flag
        // is cleared only after a successful read.
        m_dm.CdsAssinatura = std::move(lido);
        m_arquivoIlegivel = false;
        return true;
    } catch (const std::exception& e) {
        // Never replaced by an empty file: the stored signatories of every entity are in it.
        m_arquivoIlegivel = true;
        port::MessageService::current().show(
            port::Message::of(QStringLiteral("Atenção"),
                              QStringLiteral("Não foi possível ler o arquivo de assinaturas \"") + existente +
                                  QStringLiteral("\".") + kCr + core::mensagemDe(e) + kCr +
                                  QStringLiteral("Corrija-o ou remova-o para definir as assinaturas."),
                              port::MsgIcon::Warning));
        return false;
    }
}

void TFDefineAssina::AchaAssinaturaManual(const QString& posicao)
{
    const bool aberto = abrirArquivo();
    data::ClientDataSet& cds = m_dm.CdsAssinatura;
    // The row is looked for only when the file opened; otherwise the blocks get the same defaults
    // as an entity with no row.
    const bool achou = aberto && cds.locate(QStringLiteral("COD_EMPRESA"), VarCodEMP);
    m_preenchendo = true;
    for (Bloco& b : m_blocos) {
        if (!posicao.isEmpty() && b.posicao != posicao)
            continue;
        if (achou) {
            b.check->setChecked(cds.value(QStringLiteral("FAZ_") + b.campo).toInt() != 0);
            b.nome->setText(cds.value(QStringLiteral("NOME_") + b.campo).toString());
            b.cargo->setText(cds.value(QStringLiteral("CARGO_") + b.campo).toString());
            b.cpf->setText(cds.value(QStringLiteral("CPF_") + b.campo).toString());
            // A single-block refill leaves the list alone, since it is called from a list change
            // and resetting the list there would undo the clerk's choice.
            if (posicao.isEmpty())
                mostrarTipo(*b.tipo, cds.value(QStringLiteral("TIPO_") + b.campo));
        } else {
            b.check->setChecked(true);
            b.nome->clear();
            b.cargo->clear();
            b.cpf->clear();
            if (posicao.isEmpty())
                b.tipo->setCurrentIndex(0);
        }
        // Each value shown is recorded as read, the state textoAlterado is checked against on
        // save. For a single block the list's record is kept, since the list was not reloaded.
        for (QWidget* w : std::initializer_list<QWidget*>{b.check, b.nome, b.cargo, b.cpf})
            controls::guardarTextosLidos(*w);
        if (posicao.isEmpty())
            controls::guardarTextosLidos(*b.tipo);
    }
    m_preenchendo = false;
}

void TFDefineAssina::Retorna_Assinatura(const QString& posicao, const QString& tipo)
{
    if (tipo.isEmpty()) {
        AchaAssinaturaManual(posicao);
        return;
    }
    // The officials come from the entity's TABEMPRESA row; when the entity has no row, the block
    // falls back to its stored values.
    m_dm.abrirAux(m_dm.CdsAux, QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ?"), {VarCodEMP});
    if (m_dm.CdsAux.isEmpty()) {
        m_dm.CdsAux.close();
        AchaAssinaturaManual(posicao);
        return;
    }
    // Only the official whose list text equals `tipo` is copied, so a kind shown as a number
    // matches none and leaves the texts unchanged. The check box and the list stay as they are.
    for (const Oficial& o : kOficiais) {
        if (QString::fromUtf8(o.item) != tipo)
            continue;
        const QString sufixo = QString::fromLatin1(o.sufixo);
        Bloco& b = blocoMutavel(posicao);
        b.nome->setText(m_dm.CdsAux.value(QStringLiteral("NOME_") + sufixo).toString());
        b.cargo->setText(m_dm.CdsAux.value(QString::fromLatin1(o.cargo)).toString());
        b.cpf->setText(m_dm.CdsAux.value(QStringLiteral("CPF_") + sufixo).toString());
    }
    m_dm.CdsAux.close();
}

void TFDefineAssina::BtnConfirmaClick()
{
    // Stops before touching the file when conferirCaracteres rejects what the form holds.
    if (!controls::conferirCaracteres(*this, m_dm.Conexao()))
        return;
    // Reloads the file; when it is unreadable, or gone after a failed read, nothing is saved.
    if (!abrirArquivo())
        return;
    data::ClientDataSet& cds = m_dm.CdsAssinatura;
    // locate also positions the dataset on the row that edit then changes.
    const bool nova = !cds.locate(QStringLiteral("COD_EMPRESA"), VarCodEMP);
    if (nova)
        cds.append();
    else
        cds.edit();
    cds.setValue(QStringLiteral("COD_EMPRESA"), VarCodEMP);
    // A stored row keeps what the clerk left as it was read (a kind the list lacks, a text or a
    // mark another program wrote); a new one takes every field.
    for (const Bloco& b : m_blocos) {
        if (nova || controls::textoAlterado(*b.check))
            cds.setValue(QStringLiteral("FAZ_") + b.campo, b.check->isChecked() ? 1 : 0);
        const std::pair<const char*, QLineEdit*> textos[] = {
            {"NOME_", b.nome}, {"CARGO_", b.cargo}, {"CPF_", b.cpf}};
        for (const auto& [prefixo, e] : textos)
            if (nova || controls::textoAlterado(*e))
                cds.setValue(QString::fromLatin1(prefixo) + b.campo, e->text());
        if (nova || controls::textoAlterado(*b.tipo))
            cds.setValue(QStringLiteral("TIPO_") + b.campo, db::Value(std::int64_t(tipoEscolhido(*b.tipo))));
    }
    // post ends the append or edit, and mergeChangeLog folds that change into the data before the
    // whole dataset is written to the file.
    cds.post();
    cds.mergeChangeLog();
    data::savePacket(cds, m_dm.arquivoAssinaturas(), data::PacketFormat::Binary);
    // What the blocks show is now what the file holds.
    for (const Bloco& b : m_blocos)
        for (QWidget* w : std::initializer_list<QWidget*>{b.check, b.nome, b.cargo, b.cpf, b.tipo})
            controls::guardarTextosLidos(*w);
    // If savePacket throws, this message is never reached and the controls keep their previous
    // read state.
    port::MessageService::current().show(port::Message::of(
        QCoreApplication::applicationName(), QStringLiteral("Salvo com Sucesso!"), port::MsgIcon::None));
}

} // namespace annexes
