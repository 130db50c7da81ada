/*
 * Converts the court's spreadsheets into XML table packets and merges the 2017 and current packets
 * of a kind into one. Each TipoPlanilha in kTipos names the sheet, the fields and the columns they
 * come from, the column whose blank cell ends the reading, and the packets involved.
 * gerarArquivosXml opens the sheet and runs converterPlanilha, reporting progress through its
 * callback. It then builds its report from linhasNaoConvertidas, celulasAlteradas and
 * mensagemDaConversao, and saves the packet only when at least one record was read.
 * criarXmlUnificado appends the 2017 packet and the current packet through unificarPacotes. Every
 * button action goes through executar, which clears the status label and passes any exception to
 * tratarErro.
 */
#include "core/UImportaXLS.h"

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "core/DMAplic2019.h"
#include "core/Funcoes.h"
#include "core/TabelaTribunal.h"
#include "core/TabelasAplic.h"
#include "core/TrataErros.h"
#include "core/uAppException.h"
#include "data/Packet.h"
#include "port/FileDialogs.h"
#include "port/FileLookup.h"
#include "port/IntervaloEventos.h"
#include "port/MessageService.h"
#include "port/Spreadsheet.h"
#include "ui_UImportaXLS.h"

namespace core {

namespace {

// Field list shared by the ESPECIFIC kind and the ESPECIFICACAO_RECURSO kind.
constexpr CampoPlanilha kCamposEspecificacao[] = {
    {u"EXERCICIO", 4, 1}, {u"DRESP_CODIGO", 2, 2, 2}, {u"DRESP_DESCRICAO", 250, 3}, {u"DRESP_TIPO", 1, 4}};

// The kinds that have `unificado` are the ones offered in the combo box; converterPlanilha stops
// reading at the first blank cell in colunaFim.
constexpr TipoPlanilha kTipos[] = {
    {.tipo = u"DESTINACAO_RECURSO_2019.xlsx",
     .pacote = u"DESTINACAO_RECURSO_2019.XML",
     .campos = {{u"EXERCICIO", 4, 1}, {u"DESTREC_CODIGO", 6, 2, 6}, {u"DESTREC_DESCRICAO", 250, 3}},
     .colunaFim = 2,
     .pacote2017 = u"DESTINACAO_RECURSO_2017.XML",
     .unificado = u"DESTINACAO_RECURSO.XML",
     .camposUnificados = {{u"EXERCICIO", 4}, {u"DESTREC_CODIGO", 6}, {u"DESTREC_DESCRICAO", 250}}},
    {.tipo = u"DESTINACAO_RECURSO_IDUSO_2019.xlsx",
     .pacote = u"DESTINACAO_RECURSO_IDUSO_2019.XML",
     .campos = {{u"EXERCICIO", 4, 1}, {u"DRIDS_CODIGO", 1, 2}, {u"DRIDS_DESCRICAO", 250, 3}},
     .colunaFim = 2,
     .pacote2017 = u"DESTINACAO_RECURSO_IDUSO_2017.XML",
     .unificado = u"DESTINACAO_RECURSO_IDUSO.XML",
     .camposUnificados = {{u"EXERCICIO", 4}, {u"DRIDS_CODIGO", 1}, {u"DRIDS_DESCRICAO", 250}}},
    {.tipo = u"DESTINACAO_RECURSO_GRUPO_2019.xlsx",
     .pacote = u"DESTINACAO_RECURSO_GRUPO_2019.XML",
     .campos = {{u"EXERCICIO", 4, 1}, {u"DRGRP_CODIGO", 1, 2}, {u"DRGRP_DESCRICAO", 250, 3}},
     .colunaFim = 2,
     .pacote2017 = u"DESTINACAO_RECURSO_GRUPO_2017.XML",
     .unificado = u"DESTINACAO_RECURSO_GRUPO.XML",
     .camposUnificados = {{u"EXERCICIO", 4}, {u"DRGRP_CODIGO", 1}, {u"DRGRP_DESCRICAO", 250}}},
    {.tipo = u"DESTINACAO_RECURSO_ESPECIFIC_2019.xlsx",
     .pacote = u"DESTINACAO_RECURSO_ESPECIFIC_2019.XML",
     .campos = {kCamposEspecificacao[0], kCamposEspecificacao[1], kCamposEspecificacao[2],
                kCamposEspecificacao[3]},
     .colunaFim = 2,
     .pacote2017 = u"DESTINACAO_RECURSO_ESPECIFIC_2017.XML",
     .unificado = u"DESTINACAO_RECURSO_ESPECIFIC.XML",
     .camposUnificados =
         {{u"EXERCICIO", 4}, {u"DRESP_CODIGO", 2}, {u"DRESP_DESCRICAO", 250}, {u"DRESP_TIPO", 1}}},
    {.tipo = u"ESPECIFICACAO_RECEITA_2019.xlsx",
     .pacote = u"ESPECIFICACAO_RECEITA_2019.XML",
     .campos = {{u"ECTCE_CODIGO", 11},
                {u"ESPRC_CODIGO", 25, 11},
                {u"ESPRC_TIPO_CONTA", 1, 12},
                {u"ESPRC_CONTA_PAI", 15, 16},
                {u"ESPRC_DESCRICAO", 250, 13},
                {u"ECTCE_EXERCICIO", 4, 14},
                {u"ESPRC_CONTA_PAI_02", 25, 15},
                {u"ESPRC_TIPO_PERM_DEDUCAO", 1, 17},
                {u"ESPRC_FONTE", 15, 18},
                {u"ESPRC_OBSERVACAO", 250, 19}},
     .colunaFim = 1,
     .pacote2017 = u"ESPECIFICACAO_RECEITA_2017.XML",
     .unificado = u"ESPECIFICACAO_RECEITA.XML",
     .camposUnificados = {{u"ECTCE_CODIGO", 11},
                          {u"ESPRC_CODIGO", 16},
                          {u"ESPRC_TIPO_CONTA", 1},
                          {u"ESPRC_CONTA_PAI", 10},
                          {u"ESPRC_DESCRICAO", 250},
                          {u"ECTCE_EXERCICIO", 4}},
     .receita = true},
    // Typed in the box, never listed; no merge.
    {.tipo = u"ESPECIFICACAO_RECURSO_2019.xlsx",
     .pacote = u"ESPECIFICACAO_RECURSO_2019.XML",
     .campos = {kCamposEspecificacao[0], kCamposEspecificacao[1], kCamposEspecificacao[2],
                kCamposEspecificacao[3]},
     .colunaFim = 2},
};

constexpr auto kArquivoNaoLocalizado = u"Arquivo Não Localizado, Importação Cancelada!!!";
constexpr auto kExcelNaoLocalizado =
    u"Programa Excel não Localizado neste computador, Importação Cancelada!!!";

data::ClientDataSet pacoteVazio(std::initializer_list<CampoPlanilha> campos)
{
    std::vector<data::FieldDef> defs;
    for (const CampoPlanilha& c : campos)
        defs.push_back(data::stringField(QString::fromUtf16(c.nome), c.largura));
    data::ClientDataSet ds(std::move(defs));
    ds.createDataSet();
    // Change logging is off, so every appended row is kept as a plain physical row;
    // celulasAlteradas reads them back by physical index.
    ds.setLogChanges(false);
    return ds;
}

// The code and description columns of a kind, for the status bar.
int colunaDescricao(const TipoPlanilha& tipo)
{
    // Receita sheets keep their code in column 11 and their description in column 13; the other
    // kinds use columns 2 and 3.
    return tipo.receita ? 13 : 3;
}

QString semExtensao(const QString& nome)
{
    return QFileInfo(nome).completeBaseName();
}

// The platform's simple message box: the application's title, no icon.
void mensagemSimples(const QString& texto)
{
    port::MessageService::current().show(
        port::Message::of(QCoreApplication::applicationName(), texto, port::MsgIcon::None));
}

} // namespace

const TipoPlanilha* tipoPlanilha(const QString& texto)
{
    // An exact, case-sensitive match on the sheet name; any other text gives nullptr.
    for (const TipoPlanilha& t : kTipos)
        if (texto == QStringView(t.tipo))
            return &t;
    return nullptr;
}

QStringList tiposDaLista()
{
    // Only kinds that have a unified packet are listed, in kTipos order.
    QStringList r;
    for (const TipoPlanilha& t : kTipos)
        if (t.unificado)
            r << QString::fromUtf16(t.tipo);
    return r;
}

namespace {

// The text a field takes from its column of a row, zero-padded when the field asks.
QString textoDoCampo(const CampoPlanilha& campo, const port::Spreadsheet& planilha, int linha)
{
    const QString texto = planilha.cell(linha, campo.coluna);
    // Padding goes through STRZERO to the field's zeros width; zeros of 0 keeps the cell text
    // unchanged.
    return campo.zeros > 0 ? STRZERO(texto, campo.zeros) : texto;
}

} // namespace

data::ClientDataSet converterPlanilha(const TipoPlanilha& tipo, const port::Spreadsheet& planilha,
                                      const AoLerLinha& aoLer)
{
    data::ClientDataSet ds = pacoteVazio(tipo.campos);
    const int total = planilha.usedRows();
    // Row 1 is the header. At most usedRows rows are read, from row 2 to row usedRows + 1.
    // Example: with 10 used rows and a blank colunaFim cell in row 5, rows 2 to 4 give 3 records.
    for (int n = 0, linha = 2; n < total; ++n, ++linha) {
        if (planilha.cell(linha, tipo.colunaFim).trimmed().isEmpty())
            break;
        ds.append();
        int i = 0;
        for (const CampoPlanilha& c : tipo.campos) {
            // A field with no column is left unset in every row.
            if (c.coluna > 0)
                ds.setValue(i, textoDoCampo(c, planilha, linha));
            ++i;
        }
        ds.post();
        if (aoLer)
            aoLer(n + 1, total, planilha.cell(linha, tipo.receita ? 11 : 2),
                  planilha.cell(linha, colunaDescricao(tipo)));
    }
    return ds;
}

LinhasNaoConvertidas linhasNaoConvertidas(const TipoPlanilha& tipo, const port::Spreadsheet& planilha)
{
    LinhasNaoConvertidas r;
    const auto semFim = [&](int linha) { return planilha.cell(linha, tipo.colunaFim).trimmed().isEmpty(); };
    // The rows converterPlanilha reads.
    for (int linha = 2; linha < planilha.usedRows() + 2 && r.parada == 0; ++linha)
        if (semFim(linha))
            r.parada = linha;
    // Rows below the stop that still have a value in colunaFim, in ascending order. Example: stop
    // 5, values in rows 7 and 8 up to lastRow gives {7, 8}.
    for (int linha = r.parada + 1; r.parada > 0 && linha <= planilha.lastRow(); ++linha)
        if (!semFim(linha))
            r.linhas.push_back(linha);
    return r;
}

QStringList celulasAlteradas(const TipoPlanilha& tipo, const port::Spreadsheet& planilha,
                             const data::ClientDataSet& pacote)
{
    QStringList r;
    // Physical row k came from sheet row k + 2, because converterPlanilha appends rows in sheet
    // order from row 2 without skipping any.
    for (int k = 0; k < pacote.physicalRowCount(); ++k) {
        const std::vector<db::Value>& valores = pacote.physicalRow(k).values;
        int i = 0;
        for (const CampoPlanilha& c : tipo.campos) {
            if (c.coluna > 0) {
                // The field keeps the text without its trailing blanks and cut to its width:
                // what it keeps is the start of the text unless a character was replaced.
                const QString texto = textoDoCampo(c, planilha, k + 2);
                const QString guardado = valores.at(std::size_t(i)).toString();
                // Example: cell "ABC  " stored as "ABC" is a prefix and passes; "AéC" stored as
                // "A?C" is not, so that cell's name is listed.
                if (guardado != QStringView(texto).left(guardado.size()) ||
                    data::hasXmlInvalidChars(guardado))
                    r << port::spreadsheetCellName(k + 2, c.coluna);
            }
            ++i;
        }
    }
    return r;
}

namespace {

// "C3", "C3 e C5", "C3, C5 e C8": the items joined; past ten, the first ten "e outras".
QString listaDe(QStringList itens)
{
    // Example: 12 items keep the first ten and end "... e outras". The caller must pass at least
    // one item, since takeLast needs one; the callers here only pass non-empty lists.
    if (itens.size() > 10) {
        itens = itens.mid(0, 10);
        itens << QStringLiteral("outras");
    }
    const QString ultimo = itens.takeLast();
    return itens.isEmpty() ? ultimo : itens.join(QStringLiteral(", ")) + QStringLiteral(" e ") + ultimo;
}

// "5", "5 e 7", "3, 5 a 9 e 12": runs of rows joined; past ten runs, "e outras".
QString listaDeLinhas(const std::vector<int>& linhas)
{
    QStringList grupos;
    for (std::size_t i = 0; i < linhas.size();) {
        std::size_t j = i;
        // Extends the run while the next row number is one more than the current one, so the input
        // must be ascending, as linhasNaoConvertidas produces it.
        while (j + 1 < linhas.size() && linhas[j + 1] == linhas[j] + 1)
            ++j;
        grupos << (j == i ? QString::number(linhas[i])
                          : QStringLiteral("%1 a %2").arg(linhas[i]).arg(linhas[j]));
        i = j + 1;
    }
    return listaDe(grupos);
}

} // namespace

QString mensagemDaConversao(const TipoPlanilha& tipo, const LinhasNaoConvertidas& naoConvertidas,
                            int registros, const QString& arquivo, const QString& pacote,
                            const QStringList& alteradas)
{
    // Only meaningful when parada > 0; it is used only in that case.
    QString parada = QStringLiteral("a linha %1 está sem valor na coluna %2")
                         .arg(naoConvertidas.parada)
                         .arg(port::spreadsheetColumnName(tipo.colunaFim));
    if (naoConvertidas.linhas.size() == 1)
        parada +=
            QStringLiteral(", e a linha %1, abaixo dela, não foi convertida").arg(naoConvertidas.linhas[0]);
    else if (!naoConvertidas.linhas.empty())
        parada += QStringLiteral(", e as linhas %1, abaixo dela, não foram convertidas")
                      .arg(listaDeLinhas(naoConvertidas.linhas));
    // No record read: parada > 0 names the blank row; parada 0 with no records means the sheet had
    // no used rows below the header.
    if (registros == 0)
        return QStringLiteral(
                   "Nenhum registro foi lido da planilha \"%1\": %2. O arquivo \"%3\" não foi gravado.")
            .arg(arquivo,
                 naoConvertidas.parada > 0 ? parada
                                           : QStringLiteral("ela não tem linhas abaixo do cabeçalho"),
                 pacote);
    QString mensagem = QStringLiteral("Arquivos Gerados Com Sucesso!");
    // The count is reported up to the row before the stop. Example: parada 5 gives "até a linha
    // 4".
    if (!naoConvertidas.linhas.empty())
        mensagem += QStringLiteral("\n\n%1 até a linha %2: %3.")
                        .arg(registros == 1 ? QStringLiteral("Foi gravado 1 registro")
                                            : QStringLiteral("Foram gravados %1 registros").arg(registros))
                        .arg(naoConvertidas.parada - 1)
                        .arg(parada);
    if (alteradas.size() == 1)
        mensagem += QStringLiteral("\n\nO texto da célula %1 tem caracteres que o arquivo \"%2\" não "
                                   "comporta, gravados nele como espaço ou \"?\".")
                        .arg(alteradas[0], pacote);
    else if (!alteradas.isEmpty())
        mensagem += QStringLiteral("\n\nOs textos das células %1 têm caracteres que o arquivo \"%2\" não "
                                   "comporta, gravados nele como espaço ou \"?\".")
                        .arg(listaDe(alteradas), pacote);
    return mensagem;
}

QString codigoReceitaEmGrupos(const QString& codigo)
{
    // Regroups a receita code as 1.1.1.1.2.2.2 characters. Example: "1112500100" gives
    // "1.1.1.2.50.01.00". Characters past the tenth are dropped, and a shorter code leaves empty
    // groups between the dots.
    return codigo.mid(0, 1) + u'.' + codigo.mid(1, 1) + u'.' + codigo.mid(2, 1) + u'.' + codigo.mid(3, 1) +
           u'.' + codigo.mid(4, 2) + u'.' + codigo.mid(6, 2) + u'.' + codigo.mid(8, 2);
}

data::ClientDataSet unificarPacotes(const TipoPlanilha& tipo, const QString& pasta)
{
    data::ClientDataSet ds = pacoteVazio(tipo.camposUnificados);
    const auto acrescentar = [&](const QString& nome, bool doAno) {
        data::ClientDataSet fonte = lerTabelaTribunal(pasta, nome);
        fonte.setName(doAno ? QStringLiteral("CdsTemp2") : QStringLiteral("CdsTemp1"));
        // Unfiltered, so every row of the source packet is copied.
        fonte.setFiltered(false);
        for (fonte.first(); !fonte.eof(); fonte.next()) {
            ds.append();
            int i = 0;
            for (const CampoPlanilha& c : tipo.camposUnificados) {
                const QString campo = QString::fromUtf16(c.nome);
                // The value is read by the name the source field itself reports.
                db::Value valor = fonte.value(fonte.field(campo).name);
                // Only the current-year receita codes are regrouped; the 2017 codes are copied as
                // stored.
                if (doAno && tipo.receita && campo == u"ESPRC_CODIGO")
                    valor = codigoReceitaEmGrupos(valor.toString());
                ds.setValue(i++, valor);
            }
            ds.post();
        }
    };
    // The 2017 rows come first, followed by the current year's rows.
    acrescentar(QString::fromUtf16(tipo.pacote2017), false);
    acrescentar(QString::fromUtf16(tipo.pacote), true);
    return ds;
}

TfrmImportaXLS::TfrmImportaXLS(const Ambiente& ambiente, TDMAplic2019& dmAplic, QWidget* parent,
                               const data::PacketBounds& limites)
    : QDialog(parent), m_ambiente(ambiente), m_dmAplic(dmAplic), m_limites(limites),
      m_ui(std::make_unique<Ui::TfrmImportaXLS>())
{
    m_ui->setupUi(this);
    m_ui->CbSelecao->addItems(tiposDaLista());
    // Starts with nothing selected, so no kind applies until the user picks or types one.
    m_ui->CbSelecao->setCurrentIndex(-1);
    // A typed name and a picked item both refill the sheet path.
    connect(m_ui->CbSelecao->lineEdit(), &QLineEdit::editingFinished, this, [this] { sairDoTipo(); });
    connect(m_ui->CbSelecao, &QComboBox::activated, this, [this] { sairDoTipo(); });
    connect(m_ui->sbCaminho, &QToolButton::clicked, this, [this] { escolherArquivo(); });
    // Both actions run through executar, so an error clears the status label and goes to
    // tratarErro.
    connect(m_ui->BitAgis, &QPushButton::clicked, this, [this] { executar([this] { gerarArquivosXml(); }); });
    connect(m_ui->BitCriar, &QPushButton::clicked, this,
            [this] { executar([this] { criarXmlUnificado(); }); });
    connect(m_ui->BitSair, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmImportaXLS::~TfrmImportaXLS() = default;

template <typename F> void TfrmImportaXLS::executar(F&& acao)
{
    try {
        acao();
    } catch (...) {
        m_ui->LabStatus->clear();
        tratarErro(std::current_exception());
    }
}

void TfrmImportaXLS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_mostrado) {
        m_mostrado = true;
        // Runs on the first showing only.
        executar([this] { mostrar(); });
    }
}

void TfrmImportaXLS::mostrar()
{
    m_ui->edCaminho->setText(CaminhoDB(QStringLiteral("TD"), m_ambiente) +
                             QStringLiteral("Plano_de_Contas_PCASP_MT.xls"));
    // Output folder taken from lerLocalAplic; the packet names are appended to this text directly.
    m_ui->edSalvar->setText(lerLocalAplic(m_dmAplic.CdsVer, m_ambiente));
}

void TfrmImportaXLS::sairDoTipo()
{
    // The court's spreadsheet is expected in the temporary folder under its published name.
    m_ui->edCaminho->setText(QDir::tempPath() + m_ambiente.separador + m_ui->CbSelecao->currentText());
}

void TfrmImportaXLS::escolherArquivo()
{
    QFileDialog dialogo(this, QStringLiteral("Selecione o Arquivo XLS"),
                        QFileInfo(m_ui->edCaminho->text()).path(),
                        QStringLiteral("Arquivos do Excel (*.xlsx *.xls)"));
    port::prepareFileDialog(dialogo);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
        m_ui->edCaminho->setText(dialogo.selectedFiles().first());
}

void TfrmImportaXLS::gerarArquivosXml()
{
    const QString caminho = port::findFile(m_ui->edCaminho->text());
    if (caminho.isEmpty()) {
        mensagemSimples(QString::fromUtf16(kArquivoNaoLocalizado));
        return;
    }
    if (!port::Spreadsheet::isSpreadsheetFile(caminho)) {
        mensagemSimples(QString::fromUtf16(kExcelNaoLocalizado));
        return;
    }
    const TipoPlanilha* tipo = tipoPlanilha(m_ui->CbSelecao->currentText());
    std::optional<port::Spreadsheet> planilha;
    try {
        planilha = port::Spreadsheet::open(caminho);
    } catch (const port::SpreadsheetError& e) {
        // Only the receita kind shows the reader's message here; any other kind, or no kind,
        // rethrows to executar.
        if (!tipo || !tipo->receita)
            throw;
        // The reader's cause after the usual causes: the cell of a formula without its result, or
        // what is damaged.
        port::MessageService::current().error(
            QStringLiteral(
                "Erro ao abrir o arquivo XLS.\rPossíveis causas: \ra) Arquivo XLS corrompido;\rb) Cópia "
                "do Office não está ativada. \r\r") +
            e.message());
        return;
    }
    if (tipo) {
        const QString nome = semExtensao(QString::fromUtf16(tipo->tipo));
        m_ui->LabStatus->setText(QStringLiteral("Inicio da ") + nome);
        // The range is one more than the used rows; progress values go from 1 up to usedRows.
        m_ui->ProgressBar1->setRange(0, planilha->usedRows() + 1);
        m_ui->ProgressBar1->setValue(0);
        const data::ClientDataSet ds =
            converterPlanilha(*tipo, *planilha,
                              [this, intervalo = port::IntervaloEventos()](
                                  int linha, int, const QString& codigo, const QString& descricao) mutable {
                                  // The row being read is shown and the window painted every few tens of
                                  // milliseconds, not on every row of the sheet.
                                  if (!intervalo.vencido())
                                      return;
                                  m_ui->StatusBar1->setText(codigo + QStringLiteral(" - ") + descricao);
                                  m_ui->ProgressBar1->setValue(linha);
                                  // User input is excluded, so no button can start another action
                                  // in the middle of the conversion.
                                  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                              });
        m_ui->StatusBar1->clear();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A sheet that gives no record never replaces the table on disk; rows the conversion
        // left out, and cells whose text the packet keeps changed, are named.
        const QString pacote = m_ui->edSalvar->text() + QString::fromUtf16(tipo->pacote);
        const LinhasNaoConvertidas naoConvertidas = linhasNaoConvertidas(*tipo, *planilha);
        const QStringList alteradas = celulasAlteradas(*tipo, *planilha, ds);
        const QString mensagem =
            mensagemDaConversao(*tipo, naoConvertidas, ds.recordCount(), caminho, pacote, alteradas);
        // With no record read, the warning is shown and the packet file on disk is left untouched.
        if (ds.recordCount() == 0) {
            m_ui->LabStatus->clear();
            port::MessageService::current().warning(mensagem);
            return;
        }
        // Written as ANSI XML within m_limites; celulasAlteradas has already named the cells whose
        // text this format cannot hold.
        data::savePacket(ds, pacote, data::PacketFormat::AnsiXml, m_limites);
        m_ui->LabStatus->setText(QStringLiteral("Fim da ") + nome);
        // Left-out rows or changed cells turn the success into a warning carrying the full report.
        if (!naoConvertidas.linhas.empty() || !alteradas.isEmpty()) {
            port::MessageService::current().show(
                port::Message::of(QCoreApplication::applicationName(), mensagem, port::MsgIcon::Warning));
            m_ui->LabStatus->clear();
            return;
        }
    }
    mensagemSimples(QStringLiteral("Arquivos Gerados Com Sucesso!"));
    m_ui->LabStatus->clear();
}

void TfrmImportaXLS::criarXmlUnificado()
{
    const TipoPlanilha* tipo = tipoPlanilha(m_ui->CbSelecao->currentText());
    // A kind without a unified packet skips straight to the closing message.
    if (tipo && tipo->unificado) {
        const QString unificado = QString::fromUtf16(tipo->unificado);
        m_ui->LabStatus->setText(QStringLiteral("INICIO DA ") + unificado);
        // Both source packets are read from the output folder, the same folder the merged packet
        // is written to.
        const data::ClientDataSet ds = unificarPacotes(*tipo, m_ui->edSalvar->text());
        data::savePacket(ds, m_ui->edSalvar->text() + unificado, data::PacketFormat::AnsiXml, m_limites);
    }
    mensagemSimples(QStringLiteral("Processo Efetuado !"));
}

} // namespace core
