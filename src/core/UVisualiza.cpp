/*
 * Shows the XML data packets of a folder in a grid and lets the clerk filter, sort, sum, edit,
 * save and sign them. On first show the folder is read from the version table and ListaDiretorio
 * fills the file list; clicking a name loads that file into the dataset Cds, which the grid's
 * model reads, and the file name plus whether the folder holds VERSAO.XML decide if the grid may
 * be edited. Every control's handler runs through executar, so an exception reaches tratarErro
 * instead of the event loop. The free functions build the status texts, the column sum and the
 * manual-signature list the screen uses.
 */
#include "core/UVisualiza.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include "core/AjusteTela.h"
#include "core/DMAplic2019.h"
#include "core/DelegadoGrade.h"
#include "core/Funcoes.h"
#include "core/TabelasAplic.h"
#include "core/TrataErros.h"
#include "core/uAppException.h"
#include "data/DataSetModel.h"
#include "data/Packet.h"
#include "port/AtomicFile.h"
#include "port/FileDialogs.h"
#include "port/FileLookup.h"
#include "port/MessageService.h"
#include "port/PtBr.h"
#include "port/Win1252.h"
#include "ui_UVisualiza.h"

namespace core {

namespace {

// Pads on the left with zeros up to digitos characters; a longer number is kept whole, e.g.
// comZeros(7, 3) gives "007" and comZeros(1234, 3) gives "1234".
QString comZeros(int valor, int digitos)
{
    return QString::number(valor).rightJustified(digitos, u'0');
}

// The warning and error boxes of this screen: one "Sim" button.
void caixa(const QString& caption, const QString& texto, port::MsgIcon icone)
{
    port::MessageService::current().show(
        port::Message::of(caption, texto, icone, port::MsgButton::Yes, port::MsgButton::Yes));
}

// The platform's simple message box: the application's title, no icon.
void mensagemSimples(const QString& texto)
{
    port::MessageService::current().show(
        port::Message::of(QCoreApplication::applicationName(), texto, port::MsgIcon::None));
}

// Both separators are accepted, so a folder that already ends in either one is not given a second.
bool terminaEmSeparador(const QString& pasta)
{
    return pasta.endsWith(u'/') || pasta.endsWith(u'\\');
}

} // namespace

// The file count uses three digits: 12 files read "   Foi encontrado 012 Arquivo(s)".
QString textoArquivosEncontrados(int quantidade)
{
    return QStringLiteral("   Foi encontrado ") + comZeros(quantidade, 3) + QStringLiteral(" Arquivo(s)");
}

// The record count uses six digits: 1500 records read "001500".
QString textoRegistrosEncontrados(int quantidade)
{
    return QStringLiteral("   Foi encontrado ") + comZeros(quantidade, 6) + QStringLiteral(" Registro(s)");
}

// Shows the dataset's 1-based record number; 0 is shown when no packet is open.
QString textoLinhaAtual(int linha)
{
    return QStringLiteral(" Nº da Linha Atual: ") + comZeros(linha, 6);
}

// Walks every record from the first, numbering lines from 1, and parses each text as a Brazilian
// number after turning points into commas, so "12.5" is read as 12,5. The first text that does not
// parse stops the walk, keeping its text and line and the sum of the lines before it.
SomaColuna somarColuna(data::ClientDataSet& dataSet, const QString& campo)
{
    SomaColuna r;
    int linha = 0;
    for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
        ++linha;
        const QString texto = dataSet.value(campo).toString();
        QString numero = texto;
        numero.replace(u'.', u',');
        const std::optional<port::Decimal> valor = port::PtBr::parseNumber(numero);
        if (!valor) {
            r.invalido = texto;
            r.linhaInvalida = linha;
            break;
        }
        r.soma = r.soma + *valor;
    }
    // The cursor is put back on the first record whether the walk ended or stopped early.
    dataSet.first();
    return r;
}

// The mask gives three decimal places with point-grouped thousands; spaces the formatting leaves
// are removed, and "\r" breaks the box's lines.
QString mensagemSoma(const port::Decimal& soma)
{
    QString valor = Formatar(soma, QStringLiteral("###.###.###.##0,000"));
    valor.remove(u' ');
    return QStringLiteral("Soma: ") + valor + QStringLiteral("\r\r") +
           QStringLiteral("Observação: Para colunas de valores cuja a decimal for maior que 2 casas em nosso "
                          "sistema\r") +
           QStringLiteral(
               "esta soma não será precisa, pois os campos no XML do layout do APLIC tem no maximo 2 casas.");
}

// Takes the MD5 of the file and writes the line "name;digest" with CRLF, encoded as Windows-1252,
// into the list file of the same folder as a whole, so the list holds only this file's line; the
// list's path is returned for the message.
QString gravarAssinaturaManual(const QString& pasta, const QString& nome)
{
    const QString digest = MtdMD5File(pasta + nome);
    const QString lista = pasta + kListaAssinaturaManual.toString();
    port::writeFileAtomic(lista, port::toWin1252(nome + u';' + digest + QStringLiteral("\r\n")));
    return lista;
}

// Builds the generated form and ties each control to its handler; the grid's model reads Cds and
// is owned by the dialog.
TFrmVisualiza::TFrmVisualiza(const Ambiente& ambiente, TDMAplic2019& dmAplic, QWidget* parent,
                             const data::PacketBounds& limites)
    : QDialog(parent), m_ambiente(ambiente), m_dmAplic(dmAplic), m_limites(limites),
      m_ui(std::make_unique<Ui::TFrmVisualiza>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    Cds.setName(QStringLiteral("Cds"));
    m_modelo = new data::DataSetModel(Cds, this);
    m_ui->DBGrid1->setModel(m_modelo);
    m_ui->DBGrid1->setItemDelegate(novoDelegadoLinhas(m_ui->DBGrid1));
    m_ui->LabAviso->hide();
    // The notice keeps its room: opening a generated file moves neither the list nor the grid.
    manterEspacoOculto({m_ui->LabAviso});
    // The packet's grid takes most of the width beside the list of file names.
    m_ui->divisor->setStretchFactor(0, 1);
    m_ui->divisor->setStretchFactor(1, 3);

    auto* somar = new QAction(QStringLiteral("Somar Coluna"), m_ui->DBGrid1);
    somar->setObjectName(QStringLiteral("SomarColuna"));
    m_ui->DBGrid1->addAction(somar);

    connect(m_ui->ComboTIPO, &QComboBox::activated, this,
            [this](int indice) { executar([&] { escolherTipo(indice); }); });
    connect(m_ui->edtLocal, &QLineEdit::editingFinished, this, [this] { executar([&] { sairDoLocal(); }); });
    connect(m_ui->sb, &QToolButton::clicked, this, [this] { executar([&] { escolherPasta(); }); });
    connect(m_ui->Lista, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { executar([&] { abrirArquivo(m_ui->Lista->row(item)); }); });
    connect(m_ui->BtnFiltrar, &QPushButton::clicked, this, [this] { executar([&] { filtrar(); }); });
    connect(m_ui->BtnInserir, &QPushButton::clicked, this, [this] { executar([&] { inserir(); }); });
    connect(m_ui->BtnExcluir, &QPushButton::clicked, this, [this] { executar([&] { excluir(); }); });
    connect(m_ui->BtnConfirma, &QPushButton::clicked, this, [this] { executar([&] { salvar(); }); });
    connect(m_ui->BtnAssinar, &QPushButton::clicked, this, [this] { executar([&] { assinar(); }); });
    connect(somar, &QAction::triggered, this, [this] { executar([&] { this->somar(); }); });
    connect(m_ui->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { executar([&] { clicarTitulo(coluna); }); });
    connect(m_ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // Grid rows start at 0 and records at 1: selecting row 4 moves the dataset to
                // record 5.
                if (atual.isValid() && Cds.isActive())
                    Cds.setRecNo(atual.row() + 1);
                mostrarLinhaAtual();
            });
    // The close button only rejects the dialog; nothing unsaved is written.
    connect(m_ui->RzBitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // The form sees the Ctrl key before its controls do.
    qApp->installEventFilter(this);
}

TFrmVisualiza::~TFrmVisualiza()
{
    // The application-wide filter must be removed here, or the application would keep calling into
    // a destroyed dialog.
    qApp->removeEventFilter(this);
}

// Runs one handler and sends any exception, of whatever type, to tratarErro, so a failing action
// leaves the screen open.
template <typename F> void TFrmVisualiza::executar(F&& acao)
{
    try {
        acao();
    } catch (...) {
        tratarErro(std::current_exception());
    }
}

bool TFrmVisualiza::eventFilter(QObject* objeto, QEvent* evento)
{
    // A Ctrl press inside this dialog or any of its children sets m_ctrl, which stays set until
    // the next title click uses it; the event is never swallowed.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Control) {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (w && (w == this || isAncestorOf(w)))
            m_ctrl = true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmVisualiza::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The set-up runs only on the first show; later shows keep the folder, list and packet as they
    // are.
    if (m_mostrado)
        return;
    m_mostrado = true;
    executar([this] {
        // Until a file is opened nothing can be edited, filtered or signed.
        m_pastaEditavel = false;
        desabilitarEdicao();
        m_ui->BtnAssinar->hide();
        AbreXMLPCASP();
        if (!Empty(m_ui->edtLocal->text()))
            ListaDiretorio();
    });
}

void TFrmVisualiza::AbreXMLPCASP()
{
    m_ui->edtLocal->setText(lerLocalAplic(m_dmAplic.CdsVer, m_ambiente));
}

// Lists the folder's *.XML files, hidden and system ones included, sorted by name ignoring case;
// when findDir resolves nothing the typed text is used as the folder.
void TFrmVisualiza::ListaDiretorio()
{
    m_ui->Lista->clear();
    QString local = m_ui->edtLocal->text();
    const QString pasta = port::findDir(local);
    const QDir dir(pasta.isEmpty() ? local : pasta);
    const QStringList nomes = dir.entryList(
        {QStringLiteral("*.XML")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    m_ui->Lista->addItems(nomes);
    // A folder holding VERSAO.XML is taken as editable, which decides whether packets other than
    // the editable file may be changed.
    m_pastaEditavel = !port::findFile(local + QStringLiteral("VERSAO.XML")).isEmpty();
    m_ui->Painel0->setText(textoArquivosEncontrados(int(nomes.size())));
}

void TFrmVisualiza::escolherTipo(int indice)
{
    // Choice 1 takes the last folder the generation wrote to; any other choice goes back to the
    // version table's folder.
    if (indice == 1)
        m_ui->edtLocal->setText(
            ParametrosTcemt(CaminhoDB(QStringLiteral("D"), m_ambiente)).ultimoCaminhoGerado());
    else
        AbreXMLPCASP();
    if (!Empty(m_ui->edtLocal->text()))
        ListaDiretorio();
}

void TFrmVisualiza::sairDoLocal()
{
    const QString local = m_ui->edtLocal->text();
    // An existing folder is listed again, an empty field is left alone, and a missing folder
    // clears the list and the packet before the warning.
    if (!Empty(local) && !port::findDir(local).isEmpty()) {
        ListaDiretorio();
        return;
    }
    if (Empty(local))
        return;
    desabilitarEdicao();
    m_ui->Lista->clear();
    Cds.close();
    caixa(QStringLiteral("Atenção"), QStringLiteral("Pasta não Encontrada. Verifique!"),
          port::MsgIcon::Warning);
}

void TFrmVisualiza::escolherPasta()
{
    const QString pasta = port::chooseFolder(this, QStringLiteral("Selecione onde o Arquivo será Gerado"),
                                             m_ui->edtLocal->text());
    // A cancelled choice keeps the field's text, yet the list is still refreshed and the field's
    // folder is still stored as the visual path.
    if (!pasta.isEmpty())
        m_ui->edtLocal->setText(terminaEmSeparador(pasta) ? pasta : pasta + m_ambiente.separador);
    ListaDiretorio();
    if (!Empty(m_ui->edtLocal->text()))
        ParametrosTcemt(CaminhoDB(QStringLiteral("D"), m_ambiente)).setCaminhoVisual(m_ui->edtLocal->text());
}

void TFrmVisualiza::abrirArquivo(int linha)
{
    // A click with no files or no row does nothing.
    if (m_ui->Lista->count() == 0 || linha < 0)
        return;
    m_ui->Lista->setCurrentRow(linha);
    const QString nome = m_ui->Lista->item(linha)->text();
    m_ui->memoFiltro->clear();
    if (Cds.isActive()) {
        // The filter and indexes are cleared before closing so the next packet starts without
        // them.
        Cds.setFiltered(false);
        Cds.setFilterText(QString());
        Cds.clearIndexDefs();
    }
    Cds.close();
    // A file that cannot be read leaves the screen with no packet open.
    Cds = data::loadPacket(m_ui->edtLocal->text() + nome);
    Cds.setName(QStringLiteral("Cds"));

    // The editable file may always be changed and signed; any other file follows the folder's
    // editability, with the notice shown when it may not.
    if (nome == kArquivoEditavel) {
        m_modelo->setReadOnly(false);
        m_ui->LabAviso->hide();
        m_ui->BtnConfirma->setEnabled(true);
        m_ui->BtnExcluir->setEnabled(true);
        m_ui->BtnInserir->setEnabled(true);
        m_ui->BtnAssinar->show();
    } else {
        m_modelo->setReadOnly(!m_pastaEditavel);
        m_ui->LabAviso->setVisible(!m_pastaEditavel);
        m_ui->BtnAssinar->hide();
        m_ui->BtnConfirma->setEnabled(m_pastaEditavel);
        m_ui->BtnExcluir->setEnabled(m_pastaEditavel);
        m_ui->BtnInserir->setEnabled(m_pastaEditavel);
        m_ui->BtnFiltrar->setEnabled(true);
    }
    // Each column as wide as its title and texts (a description no wider than a third of the
    // screen), the last one taking what is left: no text wraps while the grid has room.
    m_modelo->reload();
    m_ui->DBGrid1->horizontalHeader()->setStretchLastSection(true);
    ajustarColunasAoConteudo(*m_ui->DBGrid1, larguraMaximaColuna(this));
    m_ui->Painel1->setText(textoRegistrosEncontrados(Cds.recordCount()));
    mostrarLinhaAtual();
}

void TFrmVisualiza::filtrar()
{
    // With no packet open the filter is ignored; an empty filter text removes the filter.
    if (!Cds.isActive())
        return;
    const QString filtro = m_ui->memoFiltro->toPlainText();
    if (!filtro.isEmpty()) {
        Cds.setFilterText(filtro);
        Cds.setFiltered(true);
    } else {
        Cds.setFiltered(false);
    }
    Cds.first();
    m_modelo->reload();
}

void TFrmVisualiza::inserir()
{
    // Adds an empty record and posts it at once, only on a packet the model lets be edited.
    if (!Cds.isActive() || m_modelo->isReadOnly())
        return;
    Cds.insert();
    Cds.post();
    m_modelo->reload();
}

void TFrmVisualiza::excluir()
{
    // Deletes the current record; an empty or read-only packet is left as it is.
    if (!Cds.isActive() || m_modelo->isReadOnly() || Cds.isEmpty())
        return;
    Cds.remove();
    m_modelo->reload();
}

void TFrmVisualiza::salvar()
{
    // A cell still being typed goes into its row; nothing is saved while one the clerk typed
    // was refused.
    if (!confirmarGrade(*m_ui->DBGrid1))
        return;
    const QString nome = arquivoSelecionado();
    const QString caminho = m_ui->edtLocal->text() + nome;
    // The file must still exist in the folder; saving never creates a new file.
    if (nome.isEmpty() || !QFileInfo::exists(caminho)) {
        caixa(QStringLiteral("Atenção"),
              QStringLiteral("Arquivo ou Pasta não Encontrada ou não foi Selecionada."),
              port::MsgIcon::Warning);
        return;
    }
    const QString falha = QStringLiteral("Erro ao salvar o Arquivo. Processo Cancelado!");
    try {
        // The file holds every record as edited, filtered out or not, and no change log.
        Cds.mergeChangeLog();
        data::savePacket(Cds, caminho, data::PacketFormat::Utf8Xml, m_limites);
    } catch (const data::PacketError& e) {
        // Its cause is told: a packet too large to be read again names the limits.
        caixa(QStringLiteral("Erro"), falha + QStringLiteral("\r\r") + QString::fromUtf8(e.what()),
              port::MsgIcon::Error);
        return;
    } catch (const std::exception&) {
        caixa(QStringLiteral("Erro"), falha, port::MsgIcon::Error);
        return;
    }
    mensagemSimples(QStringLiteral("Arquivo Salvo com Sucesso!"));
}

void TFrmVisualiza::assinar()
{
    // Nothing is signed, and no message shown, when no existing file is selected.
    const QString nome = arquivoSelecionado();
    const QString pasta = m_ui->edtLocal->text();
    if (nome.isEmpty() || !QFileInfo::exists(pasta + nome))
        return;
    const QString lista = gravarAssinaturaManual(pasta, nome);
    mensagemSimples(QStringLiteral("Assinatura do Arquivo \"") + nome +
                    QStringLiteral("\" foi gerada com Sucesso!\r\rLocal: ") + lista);
}

void TFrmVisualiza::somar()
{
    if (!Cds.isActive())
        return;
    const QModelIndex atual = m_ui->DBGrid1->currentIndex();
    // Sums the current cell's column, or the first column when the grid has no current cell.
    const int coluna = atual.isValid() ? atual.column() : 0;
    if (coluna < 0 || coluna >= Cds.fieldCount())
        return;
    const QString campo = Cds.field(coluna).name;
    // The grid is disabled while the walk moves the cursor, and enabled again before a failure is
    // passed on.
    m_ui->DBGrid1->setEnabled(false);
    SomaColuna soma;
    try {
        soma = somarColuna(Cds, campo);
    } catch (...) {
        m_ui->DBGrid1->setEnabled(true);
        throw;
    }
    // The controls come back whatever the column held.
    m_ui->DBGrid1->setEnabled(true);
    // The walk moved the cursor, so the grid is reloaded to show the dataset again.
    m_modelo->reload();
    if (soma.invalido) {
        caixa(QStringLiteral("Erro"),
              QStringLiteral("O valor \"") + *soma.invalido + QStringLiteral("\" da linha ") +
                  QString::number(soma.linhaInvalida) + QStringLiteral(" da coluna ") +
                  Cds.field(coluna).label() + QStringLiteral(" não é um número. Soma Cancelada!"),
              port::MsgIcon::Error);
        return;
    }
    mensagemSimples(mensagemSoma(soma.soma));
}

void TFrmVisualiza::clicarTitulo(int coluna)
{
    if (!Cds.isActive() || coluna < 0 || coluna >= Cds.fieldCount())
        return;
    const data::FieldDef& campo = Cds.field(coluna);
    // Ctrl followed by a title click adds that column's label to the filter text and clears the
    // flag.
    if (m_ctrl) {
        m_ctrl = false;
        m_ui->memoFiltro->appendPlainText(campo.label());
    }
    // Blob and lookup columns are not sorted, though Ctrl still adds their label.
    if (data::isBlobType(campo.type) || campo.lookup)
        return;
    ORDENA_GRID(m_modelo, campo.name);
}

QString TFrmVisualiza::arquivoSelecionado() const
{
    const QListWidgetItem* item = m_ui->Lista->currentItem();
    // An empty name when no file in the list is current.
    return item ? item->text() : QString();
}

void TFrmVisualiza::desabilitarEdicao()
{
    // The filter button goes off too, unlike when a file from a non-editable folder is opened.
    m_ui->BtnConfirma->setEnabled(false);
    m_ui->BtnExcluir->setEnabled(false);
    m_ui->BtnInserir->setEnabled(false);
    m_ui->BtnFiltrar->setEnabled(false);
}

void TFrmVisualiza::mostrarLinhaAtual()
{
    m_ui->Painel2->setText(textoLinhaAtual(Cds.isActive() ? Cds.recNo() : 0));
}

} // namespace core
