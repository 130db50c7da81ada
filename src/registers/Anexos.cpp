/*
 * Moves attachment files between disk and a register row. anexarArquivo reads the chosen file
 * whole into ARQDIGITAL, beside its type and court name. VisualizarDocumento writes those bytes
 * back to a kept temporary file in the folder pastaVisualizacao prepares, and visualizarAnexo
 * opens that file in the viewer. Messages go through mostrar and MessageService.
 */
#include "registers/Anexos.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "core/Funcoes.h"
#include "core/UVisualizarAnexo.h"
#include "data/ClientDataSet.h"
#include "port/FileDialogs.h"
#include "port/MessageService.h"
#include "registers/FrmRegistro.h"

namespace registers {

QString escolherArquivoAnexo(QWidget* dono, const QString& inicio)
{
    QFileDialog dialogo(dono, QStringLiteral("Abrir"), inicio);
    port::prepareFileDialog(dialogo);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancel or no selection answers "", which anexarArquivo takes as no attach.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().front();
}

bool refazerNomeAnexo(const data::ClientDataSet& cds, const QString& textoNome)
{
    // The question is asked only when there is both a typed name and a stored one; otherwise the
    // name is remade without asking.
    if (textoNome.isEmpty() || cds.isNull(QStringLiteral("NOME_ARQDIGITAL_TCE")))
        return true;
    port::Message m = port::Message::of(
        QStringLiteral("Confirmação"),
        QStringLiteral(
            "Atualizar Nome do Arquivo!\rJá existe um nome de arquivo definido! Refazer o processo ?"),
        port::MsgIcon::Question);
    m.buttons = port::MsgButton::Yes | port::MsgButton::No;
    // No is the default, so Enter keeps the stored name.
    m.defaultButton = port::MsgButton::No;
    return port::MessageService::current().show(m) == port::MsgButton::Yes;
}

QString nomeArquivoTce(const QString& prefixo, const QString& ano, const QString& mes, const QString& numero)
{
    // Example: ano "24", mes "3", numero "17" gives prefix + "0024" + "03" + "_" + "00017" +
    // ".PDF".
    return prefixo + core::STRZERO(ano.trimmed(), 4) + core::STRZERO(mes.trimmed(), 2) + QStringLiteral("_") +
           core::STRZERO(numero.trimmed(), 5) + QStringLiteral(".PDF");
}

QString tipoDoArquivo(const QString& caminho)
{
    // "a.tar.gz" gives "GZ"; a name without a point gives "".
    QString ext = QFileInfo(caminho).suffix().trimmed().toUpper();
    ext.remove(QLatin1Char('.'));
    return ext;
}

bool anexarArquivo(data::ClientDataSet& cds, const QString& arquivo, const QString& nomeTce)
{
    if (arquivo.isEmpty())
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        mostrar(TipoMensagem::ErroDialogo,
                QStringLiteral("Não foi possível ler o arquivo \"%1\"!").arg(arquivo));
        return false;
    }
    // The whole file goes into memory; the columns are set only after a successful open, so a
    // failure leaves the row as it was.
    const QByteArray bytes = f.readAll();
    cds.setValue(QStringLiteral("TPARQDIGITAL"), db::Value(tipoDoArquivo(arquivo)));
    cds.setValue(QStringLiteral("ARQDIGITAL"), db::Value(bytes));
    cds.setValue(QStringLiteral("NOME_ARQDIGITAL_TCE"), db::Value(nomeTce));
    return true;
}

QString pastaVisualizacao()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    const QString usuario = qEnvironmentVariable("USER", QStringLiteral("usuario"));
    // The USER variable (or "usuario") in the folder's name keeps users of a shared temporary
    // folder apart; the folder is then limited to its owner.
    const QString pasta = base + QStringLiteral("/zundrel-anexos-") + usuario;
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return pasta + QLatin1Char('/');
}

QString VisualizarDocumento(const data::ClientDataSet& cds, const QString& pasta)
{
    if (cds.isNull(QStringLiteral("ARQDIGITAL"))) {
        mostrar(TipoMensagem::Simples, QStringLiteral("Nenhum arquivo encontrado para ser visualizado!"));
        return {};
    }
    try {
        // QTemporaryFile replaces XXXXXX with a unique part; the row's type becomes the extension
        // so the viewer can tell the kind of file.
        QTemporaryFile f(pasta + QStringLiteral("KORV_VUVAD_ARQLICDIGITAL_TEMP_XXXXXX.") +
                         cds.value(QStringLiteral("TPARQDIGITAL")).toString().trimmed());
        // Auto-remove is off so the file outlives this function for the viewer; it stays in the
        // folder afterwards.
        f.setAutoRemove(false);
        if (!f.open())
            return {};
        const QByteArray bytes = cds.value(QStringLiteral("ARQDIGITAL")).toBytes();
        // A short write deletes the partial file and answers "".
        if (f.write(bytes) != bytes.size()) {
            f.remove();
            return {};
        }
        f.close();
        return f.fileName();
    } catch (const std::exception&) {
        return {};
    }
}

QString visualizarAnexo(const data::ClientDataSet& cds, const QString& pasta, bool abrirVisualizador)
{
    // Checked here too, so the view button shows its own message rather than
    // VisualizarDocumento's.
    if (cds.isNull(QStringLiteral("ARQDIGITAL"))) {
        mostrar(TipoMensagem::Simples, QStringLiteral("Não existe anexo para visualizar!"));
        return {};
    }
    const QString arquivo = VisualizarDocumento(cds, pasta);
    // An empty name (a failed write) opens no viewer; with abrirVisualizador false the file is
    // only written.
    if (!arquivo.isEmpty() && abrirVisualizador) {
        core::TfrmVisualizarAnexo visualizador;
        visualizador.URL = arquivo;
        visualizador.exec();
    }
    return arquivo;
}

} // namespace registers
