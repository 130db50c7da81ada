/*
 * Builds the pension register frame: the constructor sets default providers for the data folder
 * and the PDF dialog and, when an attach step is given, adds the "..." button beside that step's
 * name field. preparar turns the data folder into pastaNotas, so the attach step uses whatever
 * folder preparar last set. anexar passes the dialog's choice to anexarArquivo, which hands it to
 * anexarEmNotas together with pastaNotas.
 */
#include "registers/pension/FrmPrevidencia.h"

#include <QFileDialog>

#include "core/BaseDados.h"
#include "core/TrataErros.h"
#include "port/FileDialogs.h"

namespace registers {

QString escolherArquivoPdf(QWidget* dono, const QString& pasta)
{
    QFileDialog dialogo(dono, QStringLiteral("Abrir"), pasta);
    port::prepareFileDialog(dialogo);
    dialogo.setNameFilter(QStringLiteral("Arquivos PDF (*.PDF *.pdf)"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // A cancel, or an accepted dialog with no selection, gives the empty string that callers read
    // as cancelled.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().front();
}

FrmPrevidencia::FrmPrevidencia(core::TDM& dm, DescritorRegistro descritor, std::optional<PassoAnexar> anexo,
                               QWidget* parent)
    : FrmRegistro(dm, std::move(descritor), parent), m_anexo(std::move(anexo))
{
    // Both providers are public std::function members that callers may replace; the lambdas
    // capture this and read the environment when called, not at construction.
    pastaDados = [this] { return core::CaminhoDB(QStringLiteral("D"), this->dm().ambiente()); };
    escolherArquivo = [this] { return escolherArquivoPdf(this, pastaNotas); };
    if (m_anexo)
        adicionarBotaoCampo(m_anexo->campoNome, QStringLiteral("BtnArq"), QStringLiteral("..."),
                            [this] { anexar(); });
}

void FrmPrevidencia::preparar()
{
    // Without an attach step or a data-folder provider, pastaNotas keeps its previous value.
    if (m_anexo && pastaDados)
        pastaNotas = pastaNotasDe(pastaDados());
}

void FrmPrevidencia::anexar()
{
    // Only the edit look attaches: in the browse look the row would keep its stored name while
    // the stored file was replaced.
    if (!emEdicao() || !m_anexo)
        return;
    // An unset dialog provider passes "" on, which anexarArquivo treats like a cancelled dialog.
    anexarArquivo(escolherArquivo ? escolherArquivo() : QString());
}

bool FrmPrevidencia::anexarArquivo(const QString& arquivo)
{
    // With no attach step there is nothing to run, so the result is false.
    return m_anexo && anexarEmNotas(*this, *m_anexo, arquivo, pastaNotas);
}

} // namespace registers
