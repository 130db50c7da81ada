#include "core/TabelasAplic.h"

#include <QFileInfo>

#include "core/Funcoes.h"
#include "core/TrataErros.h"
#include "data/Packet.h"
#include "port/FileLookup.h"
#include "port/MessageService.h"

namespace core {

namespace {

const QString kCr = QStringLiteral("\r");
const QString kCampoLocalAplic = QStringLiteral("LOCAL_APLIC");

void avisar(const QString& linha1, const QString& linha2)
{
    port::MessageService::current().show(port::Message::of(
        QStringLiteral("Atenção"),
        linha1 + kCr + linha2 + kCr + kCr +
            QStringLiteral(
                "Obs.: Verifique tambem se tem a pasta \"MT\" dentro da Pasta do TABDEF do Sistema KORV."),
        port::MsgIcon::Warning));
}

// The settings packet, which holds the court tables' folder (field LOCAL_APLIC); one without
// that field is refused as a missing court table is, naming the file and what it lacks.
void carregar(data::ClientDataSet& CdsVer, const QString& arquivo)
{
    data::ClientDataSet lido = data::loadPacket(arquivo);
    if (lido.fieldIndex(kCampoLocalAplic) < 0)
        throw data::PacketError(
            data::PacketError::Cause::Damaged, arquivo,
            data::PacketError::UserText{
                QStringLiteral("Campo \"") + kCampoLocalAplic +
                QStringLiteral("\" não encontrado no arquivo de configurações do Aplic:\r") + arquivo +
                QStringLiteral("\r\rEntre em Configurações > Gerais e informe o local da pasta dos arquivos "
                               "padrões!!!")});
    lido.setName(CdsVer.name());
    CdsVer = std::move(lido);
}

bool terminaEmSeparador(const QString& pasta)
{
    return pasta.endsWith(u'/') || pasta.endsWith(u'\\');
}

} // namespace

QString VerSeTemProgAplic(data::ClientDataSet& CdsVer, const Ambiente& ambiente)
{
    const QString pasta = ambiente.pastaPrograma;
    const QString parametros = port::findFile(pasta + kArquivoParametros.toString());
    QString r;
    if (!parametros.isEmpty()) {
        carregar(CdsVer, parametros);
        r = CdsVer.value(kCampoLocalAplic).toString();

        // The folder was kept as written on Windows or on Linux; either separator ends it.
        QString fim = Right(r, 10);
        fim.replace(u'/', u'\\');
        if (fim.compare(u"APLIC_XML\\", Qt::CaseSensitive) == 0) {
            r = CaminhoDB(QStringLiteral("TD"), ambiente) + QStringLiteral("MT") + ambiente.separador;
            CdsVer.edit();
            CdsVer.setValue(kCampoLocalAplic, r);
            CdsVer.post();
            data::savePacket(CdsVer, pasta + kArquivoParametros.toString(), data::PacketFormat::Binary);
        }
        const QString existente = r.trimmed().isEmpty() ? QString() : port::findDir(r);
        if (existente.isEmpty()) {
            avisar(QStringLiteral("Arquivos padrões do Aplic não encontrado!!!"),
                   QStringLiteral("Execute o Instalador de Auxiliares do Sistema!!!"));
            r.clear();
        } else {
            // A folder met under another case is used as it is on disk; callers append a
            // file name straight to the folder, so it ends in the separator.
            if (!QFileInfo(r).isDir())
                r = existente;
            if (!terminaEmSeparador(r))
                r += ambiente.separador;
        }
    } else if (const QString antigo = port::findFile(pasta + kArquivoParametrosAntigo.toString());
               !antigo.isEmpty()) {
        carregar(CdsVer, antigo);
        data::savePacket(CdsVer, pasta + kArquivoParametros.toString(), data::PacketFormat::Binary);
    } else {
        avisar(QStringLiteral("Arquivo de Configurações do Aplic não encontrado!!!"),
               QStringLiteral(
                   "Entre em Configurações > Gerais e informe o local da pasta dos arquivos padrões!!!"));
    }

    if (!r.isEmpty()) {
        for (QStringView tabela : kTabelasPessoal)
            ApagaArquivos(r + tabela.toString());
    }
    return r;
}

QString lerLocalAplic(data::ClientDataSet& CdsVer, const Ambiente& ambiente)
{
    const QString nome = ambiente.pastaPrograma + kArquivoParametros.toString();
    const QString achado = port::findFile(nome);
    carregar(CdsVer, achado.isEmpty() ? nome : achado);
    return CdsVer.value(kCampoLocalAplic).toString();
}

} // namespace core
