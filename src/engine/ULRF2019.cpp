/*
 * Runs the LRF Cidadão generation screen. On first show it lists the client's entities as
 * checkable items with zero-padded codes and restores the folder and bimester from the parameters
 * file, and on close it stores them back unless a run is going. A confirm collects the checked
 * file boxes, checks bimester and folder, derives the bimester's dates from the client's exercise,
 * then hands files, checked entities, dates and folder to lrf::gerarArquivosLRF in one read-only
 * transaction. Callbacks feed the log, the trace memo and both progress bars, and each handler
 * connected in the constructor reports any exception through core::tratarErro.
 */
#include "engine/ULRF2019.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>

#include "core/BaseDados.h"
#include "core/Configuracao.h"
#include "core/TrataErros.h"
#include "core/uAppException.h"
#include "db/Transaction.h"
#include "engine/ArquivosLRF.h"
#include "port/FileDialogs.h"
#include "port/MessageService.h"
#include "ui_ULRF2019.h"

namespace engine {

namespace {

using namespace Qt::StringLiterals;

// Clears a flag and enables the run's buttons again however the run ends.
class RunGuard {
public:
    explicit RunGuard(std::function<void(bool)> definir) : m_definir(std::move(definir)) { m_definir(true); }
    // The destructor runs on a normal return and on an exception leaving the run, so the
    // callback's false follows its true either way.
    ~RunGuard() { m_definir(false); }
    // Copying is deleted so that no second object can call the false part early.
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    std::function<void(bool)> m_definir;
};

} // namespace

TFrmLRF2019::TFrmLRF2019(core::TDM& dm, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFrmLRF2019>()), m_dm(dm)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Memo2 receives the SQL trace of a run and stays hidden until Ctrl+F10 toggles it.
    ui->Memo2->setVisible(false);
    ui->EdDiretorio->clear();

    // The default chooser turns an empty answer from port::chooseFolder into nullopt, which
    // SBClick treats as a cancel.
    m_escolherPasta = [this](const QString& inicial) -> std::optional<QString> {
        const QString pasta = port::chooseFolder(this, u"Selecione onde o Arquivo será Gerado"_s, inicial);
        if (pasta.isEmpty())
            return std::nullopt;
        return pasta;
    };

    // Wraps a member handler in a lambda that catches any exception and passes it to
    // core::tratarErro, so an error in a click never escapes the slot.
    auto protegido = [this](void (TFrmLRF2019::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                core::tratarErro(std::current_exception());
            }
        };
    };
    connect(ui->CheckTodos, &QCheckBox::clicked, this, protegido(&TFrmLRF2019::CheckTodosClick));
    connect(ui->SB, &QToolButton::clicked, this, protegido(&TFrmLRF2019::SBClick));
    connect(ui->BtnFechar, &QPushButton::clicked, this, protegido(&TFrmLRF2019::BtnFecharClick));
    connect(ui->BtnConfirma, &QPushButton::clicked, this, protegido(&TFrmLRF2019::BtnConfirmaClick));
}

TFrmLRF2019::~TFrmLRF2019() = default;

QWidget* criarTelaLRF2019(core::TDM& dm, QWidget* parent)
{
    return new TFrmLRF2019(dm, parent);
}

void TFrmLRF2019::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only; later shows keep the list and fields as the user left
    // them.
    if (m_mostrado)
        return;
    m_mostrado = true;
    try {
        FormShow();
    } catch (...) {
        core::tratarErro(std::current_exception());
    }
}

void TFrmLRF2019::closeEvent(QCloseEvent* event)
{
    // Ignoring the close while a run is going also keeps GravaINI from saving in the middle of it.
    if (m_emExecucao) {
        event->ignore();
        return;
    }
    try {
        // A failed save is reported and the window still closes.
        GravaINI();
    } catch (...) {
        core::tratarErro(std::current_exception());
    }
    QWidget::closeEvent(event);
}

void TFrmLRF2019::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ControlModifier)) {
        ui->Memo2->setVisible(!ui->Memo2->isVisible());
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFrmLRF2019::FormShow()
{
    m_dm.abrirCliente();
    // The exercise is later turned into a year with toInt for DatasLRF::doBimestre.
    m_exercicio = m_dm.CdsCliente.value(u"MEXER"_s).toString();

    // The codes are padded with zeros up to the longest code of the list.
    m_dm.abrirEntidade();
    data::ClientDataSet& entidades = m_dm.CdsEntidade;
    // The first pass finds the longest code text, the second pads every code to it: with codes 7
    // and 123 the width is 3 and the items read "007 - …" and "123 - …".
    qsizetype maior = 0;
    for (entidades.first(); !entidades.eof(); entidades.next())
        maior = std::max(maior, entidades.value(u"EMPRESA"_s).toString().size());
    // Only the mask's length is used, by entidadesMarcadas, to cut the code back out of the item
    // text.
    m_mascara = QString(maior, u'0');
    ui->Lista->clear();
    for (entidades.first(); !entidades.eof(); entidades.next()) {
        const int codigo = int(entidades.value(u"EMPRESA"_s).toInt());
        auto* item = new QListWidgetItem(QString::number(codigo).rightJustified(maior, u'0') + u" - "_s +
                                             entidades.value(u"NOME"_s).toString(),
                                         ui->Lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    const core::ParametrosTcemt ini(core::CaminhoDB(u"D"_s, m_dm.ambiente()));
    ui->EdDiretorio->setText(ini.caminhoLrf());
    const int bimestre = ini.bimestreLrf();
    // A stored index outside the combo's range leaves no bimester chosen, which BtnConfirmaClick
    // then refuses.
    ui->CbBimestre->setCurrentIndex(bimestre >= 0 && bimestre < ui->CbBimestre->count() ? bimestre : -1);
}

void TFrmLRF2019::GravaINI()
{
    core::ParametrosTcemt ini(core::CaminhoDB(u"D"_s, m_dm.ambiente()));
    ini.setCaminhoLrf(ui->EdDiretorio->text());
    // With no bimester chosen the index saved is -1, which FormShow turns back into no choice.
    ini.setBimestreLrf(ui->CbBimestre->currentIndex());
}

void TFrmLRF2019::CheckTodosClick()
{
    for (QCheckBox* caixa : findChildren<QCheckBox*>()) {
        if (caixa != ui->CheckTodos && caixa->text().toUpper() != u"TODOS")
            caixa->setChecked(ui->CheckTodos->isChecked());
    }
}

void TFrmLRF2019::SBClick()
{
    if (const std::optional<QString> pasta = m_escolherPasta(ui->EdDiretorio->text())) {
        QString texto = *pasta;
        // The folder always ends with a slash: "C:/saida" becomes "C:/saida/".
        if (!texto.endsWith(u'/'))
            texto += u'/';
        ui->EdDiretorio->setText(texto);
    }
}

void TFrmLRF2019::BtnFecharClick()
{
    close();
}

QList<int> TFrmLRF2019::entidadesMarcadas() const
{
    // The code is read back from the start of the item text; leading zeros drop.
    QList<int> codigos;
    // With a mask of length 3 the item "007 - NAME" gives "007", read as 7.
    for (int i = 0; i < ui->Lista->count(); ++i) {
        const QListWidgetItem* item = ui->Lista->item(i);
        if (item->checkState() == Qt::Checked)
            codigos << item->text().left(m_mascara.size()).toInt();
    }
    return codigos;
}

void TFrmLRF2019::BtnConfirmaClick()
{
    QList<lrf::ArquivoLRF> marcados;
    for (const lrf::DefinicaoArquivo& d : lrf::arquivosLRF()) {
        // A definition whose box is not on the form is skipped.
        const auto* caixa = findChild<QCheckBox*>(QLatin1StringView(d.caixa));
        if (caixa && caixa->isChecked())
            marcados << d.arquivo;
    }
    ui->PBAR2->setValue(0);
    // The file bar is set before the checks, so it is emptied even when a check stops the run.
    ui->PBAR2->setMaximum(int(marcados.size()));

    if (ui->CbBimestre->currentIndex() < 0) {
        port::MessageService::current().show(port::Message::of(
            u"Atenção"_s, u"Escolha o Bimestre de Referência!"_s, port::MsgIcon::Information));
        return;
    }
    const QString pasta = ui->EdDiretorio->text();
    if (pasta.trimmed().isEmpty() || !QDir(pasta).exists()) {
        port::MessageService::current().show(port::Message::of(
            u"Atenção"_s, u"Local onde o Arquivo será gerado não informado ou não encontrado!"_s,
            port::MsgIcon::Warning));
        // The chooser opens after the warning, but the run does not go on; the user confirms
        // again.
        SBClick();
        return;
    }
    const lrf::DatasLRF datas =
        lrf::DatasLRF::doBimestre(m_exercicio.toInt(), ui->CbBimestre->currentIndex() + 1);

    // The guard is made after the checks, so their early returns never touch the buttons; it lasts
    // until the generation below has returned.
    const RunGuard guarda([this](bool emExecucao) {
        m_emExecucao = emExecucao;
        ui->BtnConfirma->setEnabled(!emExecucao);
        ui->BtnFechar->setEnabled(!emExecucao);
    });
    ui->Memo1->clear();
    lrf::AcompanhamentoLRF a;
    a.log = [this](const QString& linha) { ui->Memo1->appendPlainText(linha); };
    a.trace = [this](const QString& linha) { ui->Memo2->appendPlainText(linha); };
    a.inicioArquivo = [this](int linhas) {
        ui->PrBar->setValue(0);
        // A file without rows leaves the bar empty: a maximum of 0 would turn it into a busy
        // indicator with no figure on it.
        ui->PrBar->setMaximum(std::max(linhas, 1));
        // The run is synchronous, so events are processed here to repaint the bars and log between
        // files.
        QCoreApplication::processEvents();
    };
    a.linha = [this](int numero) { ui->PrBar->setValue(numero); };
    // The file bar advances by one for each finished file, up to the count of checked files.
    a.arquivoConcluido = [this] { ui->PBAR2->setValue(ui->PBAR2->value() + 1); };
    // One read-only transaction covers every file of the run.
    db::Transaction transacao(m_dm.Conexao(), db::Transaction::Mode::ReadOnly);
    (void)lrf::gerarArquivosLRF(transacao, marcados, entidadesMarcadas(), datas, pasta, a);
}

} // namespace engine
