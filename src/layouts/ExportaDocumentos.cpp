/*
 * Looks up a writer's row in kExportadores and turns it into the run's export settings. It runs
 * the writer's document query and hands the rows, with those settings, to engine::ExportaAnexos,
 * and it tests whether a name already stands in the output folder. exportarDocumentos and
 * exportacaoDe both go through exportadorDe, so an unknown writer throws before any query runs.
 */
#include "layouts/ExportaDocumentos.h"

#include <stdexcept>

#include "data/ClientDataSet.h"
#include "engine/TdmArqs.h"
#include "port/FileLookup.h"

namespace layouts {

const ExportadorDocumentos& exportadorDe(QStringView escritor)
{
    for (const ExportadorDocumentos& x : kExportadores) {
        if (escritor == QStringView(x.escritor))
            return x;
    }
    throw std::out_of_range("writer without document export: " + escritor.toString().toStdString());
}

engine::DocumentosExportacao exportacaoDe(const engine::TdmArqs& e, QStringView escritor)
{
    const ExportadorDocumentos& x = exportadorDe(escritor);
    // The sending date is day, month and year joined by points ("20.05.2019").
    const QString mes = x.mesDoEnvio ? e.carga().DTemp.mid(3, 2) : e.carga().Mes;
    return {.prefixo = QString::fromUtf16(x.prefixo),
            .mes = mes,
            .numeracao = x.numeracao,
            .semContador = x.semContador,
            .contador = QString::fromUtf16(x.contador),
            .preencherNumero = x.preencher};
}

engine::ResumoExportacao exportarDocumentos(engine::TdmArqs& e, QStringView escritor,
                                            const engine::Consulta& documentos)
{
    const ExportadorDocumentos& x = exportadorDe(escritor);
    data::ClientDataSet lista = e.consultar(documentos.sql, documentos.parametros);
    engine::ExportaAnexos anexos(e, QString::fromUtf16(x.solucao));
    return anexos.exportarDocumentos(lista, exportacaoDe(e, escritor));
}

bool arquivoNaPasta(const engine::TdmArqs& e, const QString& nome)
{
    const QString caminho = engine::caminhoNaPasta(e.carga().PathXml, nome);
    // A refused name stops before any lookup of the file, so it counts as absent.
    return !caminho.isEmpty() && !port::findFile(caminho).isEmpty();
}

} // namespace layouts
