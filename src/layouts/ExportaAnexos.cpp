/*
 * Writes a document's bytes, read from the blob of a query's first row or passed in directly, into
 * the run's output folder under a stored name. exportar reads the column and hands the bytes to
 * gravar. gravar first asks caminhoNaPasta for the full path; when the path is refused, it logs a
 * row on the run's TdmArqs at its current line instead of writing. The object keeps a reference to
 * that TdmArqs, which must outlive it.
 */
#include "layouts/ExportaAnexos.h"

#include <QDir>
#include <QFileInfo>

#include "core/Funcoes.h"
#include "data/ClientDataSet.h"
#include "engine/TdmArqs.h"
#include "port/AtomicFile.h"

namespace layouts {

namespace {

const QString kCodigoNomeRecusado = QStringLiteral("ANEXO.00001");

bool nomeSeguro(const QString& nome)
{
    if (nome.isEmpty() || nome == u"." || nome == u"..")
        return false;
    for (QChar c : nome) {
        // Both separators: the names were made for a system where "\" is one too.
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

} // namespace

QString nomeDocumento(const QString& prefixo, const QString& ano, const QString& mes, const QString& numero,
                      const QString& tipoArquivo)
{
    // Only the file type is trimmed; blanks in the prefix, year or month stay in the name.
    return prefixo + ano + mes + u'_' + core::STRZERO(numero, 5) + u'.' + tipoArquivo.trimmed();
}

QString caminhoNaPasta(const QString& pasta, const QString& nome)
{
    const QString caminho = (pasta + nome).trimmed();
    const QString pastaLimpa = pasta.trimmed();
    if (!caminho.startsWith(pastaLimpa))
        return {};
    // This is the name as it lands in the folder. For example, pasta "/carga/" with nome " x.pdf "
    // gives the path "/carga/ x.pdf" and here " x.pdf": its leading blank is kept and its trailing
    // one trimmed.
    const QString nomeFinal = caminho.mid(pastaLimpa.size());
    if (!nomeSeguro(nomeFinal))
        return {};
    // The name stands alone in the folder: its folder is the output folder itself.
    const QString pai = QFileInfo(QDir::cleanPath(caminho)).absolutePath();
    // Both sides are cleaned absolute paths, resolved against the current folder when relative. So
    // the folder "/carga/" and the parent "/carga" of "/carga/x.pdf" compare equal.
    if (QDir::cleanPath(QFileInfo(pai).absoluteFilePath()) !=
        QDir::cleanPath(QFileInfo(pastaLimpa).absoluteFilePath()))
        return {};
    return caminho;
}

ExportaAnexos::ExportaAnexos(engine::TdmArqs& e, QString solucao) : m_e(e), m_solucao(std::move(solucao))
{
}

ResultadoExportacao ExportaAnexos::exportar(const QString& sql, const std::vector<db::Value>& parametros,
                                            const QString& nome)
{
    const data::ClientDataSet documento = m_e.consultar(sql, parametros);
    if (documento.isEmpty())
        return ResultadoExportacao::SemArquivo;
    const db::Value blob = documento.value(QStringLiteral("ARQDIGITAL"));
    if (blob.isNull())
        return ResultadoExportacao::SemArquivo;
    // A text blob comes back as WIN1252 text; toBytes gives its stored bytes again.
    return gravar(nome, blob.toBytes());
}

ResultadoExportacao ExportaAnexos::gravar(const QString& nome, const QByteArray& conteudo)
{
    const QString caminho = caminhoNaPasta(m_e.PathXml, nome);
    if (caminho.isEmpty()) {
        m_e.Log(
            kCodigoNomeRecusado, QStringLiteral("Arquivo Digital"), QStringLiteral("E"), m_e.Arq,
            QStringLiteral("Nome do Arquivo Digital \"") + nome +
                QStringLiteral("\" inválido: o arquivo ficaria fora da pasta da carga e não foi exportado."),
            m_solucao, m_e.linhaAtual());
        return ResultadoExportacao::NomeRecusado;
    }
    port::writeFileAtomic(caminho, conteudo);
    return ResultadoExportacao::Exportado;
}

} // namespace layouts
