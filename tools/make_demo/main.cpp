// make_demo DEMO: the program folder of the demo installation under the folder DEMO,
//   DEMO/program/KORV.INI               the product INI, local mode, data folders under DEMO/KORV_8/
//   DEMO/program/PARAM_VUVAD_PCASP.XML  the settings packet naming DEMO/KORV_8/TABDEF/MT/
//   DEMO/program/velmor8.exe            a stand-in carrying only the version resource 8.0.0.349
// written by the program's own INI and packet writers, so that the folders they name read back
// exactly as written whatever the folder's name holds (accents, apostrophes, characters that
// Windows-1252 lacks), and then read back by the program's own readers to make sure. A file
// already there is kept while the folder it names exists (the user may have changed it); one
// that names a folder that is not there (the clone was moved or renamed) is written again.
// Messages are Portuguese: scripts/run shows them to the user.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "PeStub.h"
#include "core/Configuracao.h"
#include "core/DMAplic2019.h"
#include "core/TabelasAplic.h"
#include "core/TrataErros.h"
#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "port/AtomicFile.h"
#include "port/IniFile.h"
#include "port/Win1252.h"

namespace {

const QString kAno = QStringLiteral("2019");

void dizer(const QString& texto)
{
    std::fprintf(stderr, "make_demo: %s\n", texto.toUtf8().constData());
}

bool pastaExiste(const QString& pasta)
{
    return !pasta.isEmpty() && QFileInfo(pasta).isDir();
}

// Whether Windows-1252, the text of INI files and of the packets' plain text fields, holds every
// character of `texto`.
bool cabeEmWin1252(const QString& texto)
{
    bool semPerda = true;
    (void)port::toWin1252(texto, &semPerda);
    return semPerda;
}

// The product INI in local mode. Windows-1252 as the product writes it; a folder name holding a
// character Windows-1252 lacks makes it UTF-8 with a byte-order mark, which the program reads
// as well, instead of a "?" in the path.
void gravarKorvIni(const QString& arquivo, const QString& raiz)
{
    QFile::remove(arquivo);
    if (!cabeEmWin1252(raiz))
        port::writeFileAtomic(arquivo, QByteArrayLiteral("\xEF\xBB\xBF"));
    port::IniFile ini(arquivo);
    const QString secao = QStringLiteral("KORV");
    ini.writeString(secao, QStringLiteral("Ano"), kAno);
    ini.writeString(secao, QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    ini.writeString(secao, QStringLiteral("Caminho_Base_Dados"), raiz);
    ini.writeString(secao, QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
}

// The settings packet in the binary form, as the program itself rewrites it. Its text field
// holds Windows-1252; a folder name holding a character Windows-1252 lacks gets a Unicode field,
// which the program reads as well (it takes the packet's fields as they come).
void gravarParametros(const QString& arquivo, const QString& tabelas)
{
    const QString campo = QStringLiteral("LOCAL_APLIC");
    data::ClientDataSet parametros({cabeEmWin1252(tabelas) ? data::stringField(campo, 255)
                                                           : data::typedField(campo, data::FieldType::WideString, 255)});
    parametros.createDataSet();
    parametros.append();
    parametros.setValue(campo, tabelas);
    parametros.post();
    data::savePacket(parametros, arquivo, data::PacketFormat::Binary);
}

QString localAplic(const core::Ambiente& ambiente)
{
    core::TDMAplic2019 aplic;
    return core::lerLocalAplic(aplic.CdsVer, ambiente);
}

int fazer(const QString& demo)
{
    const QString programa = demo + QStringLiteral("/program/");
    const QString raiz = demo + QStringLiteral("/KORV_8/");
    const QString dados = raiz + QStringLiteral("ARQ") + kAno + u'/';
    const QString tabdef = raiz + QStringLiteral("TABDEF/");
    const QString tabelas = tabdef + QStringLiteral("MT/");
    if (!QDir().mkpath(programa)) {
        dizer(QStringLiteral("não foi possível criar a pasta %1").arg(programa));
        return 1;
    }
    core::Ambiente ambiente;
    ambiente.pastaPrograma = programa;

    // Each file written is read back as the program reads it: a folder path longer than the
    // settings packet's field would come back cut.
    const QString korvIni = programa + QStringLiteral("KORV.INI");
    if (!QFileInfo::exists(korvIni) || !pastaExiste(core::CaminhoDB(QStringLiteral("D"), ambiente))) {
        gravarKorvIni(korvIni, raiz);
        const QString banco = core::parametrosBanco(ambiente).database;
        const QString esperado = dados + QStringLiteral("KORV") + kAno + QStringLiteral(".FDB");
        if (banco != esperado) {
            dizer(QStringLiteral("o programa leria em %1 a base de dados %2, e não %3").arg(korvIni, banco, esperado));
            return 1;
        }
        // The table-definitions folder is the one under the first "KORV_8" of the data path.
        const QString tabdefLido = core::CaminhoDB(QStringLiteral("TD"), ambiente);
        if (tabdefLido != tabdef)
            dizer(QStringLiteral("aviso: o caminho da demonstração tem \"KORV_8\" antes de %1, e o programa "
                                 "procurará a pasta TABDEF em %2: as unidades de medida e as descrições das baixas "
                                 "de bens não serão encontradas. Para a demonstração completa, use uma pasta cujo "
                                 "caminho não tenha \"KORV_8\".")
                      .arg(raiz, tabdefLido));
    }

    const QString arquivoParametros = programa + core::kArquivoParametros.toString();
    bool parametrosValem = false;
    if (QFileInfo::exists(arquivoParametros)) {
        try {
            parametrosValem = pastaExiste(localAplic(ambiente));
        } catch (const data::PacketError&) {
        }
    }
    if (!parametrosValem) {
        gravarParametros(arquivoParametros, tabelas);
        const QString lido = localAplic(ambiente);
        if (lido != tabelas) {
            dizer(QStringLiteral("o programa leria em %1 a pasta das tabelas do Aplic %2, e não %3 (o arquivo guarda "
                                 "até 255 caracteres: crie a demonstração numa pasta de caminho mais curto)")
                      .arg(arquivoParametros, lido, tabelas));
            return 1;
        }
    }

    const QString velmor = programa + QStringLiteral("velmor8.exe");
    if (!QFileInfo::exists(velmor))
        port::writeFileAtomic(velmor, pestub::imagemPe(pestub::lerVersao(QStringLiteral("8.0.0.349"))));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_demo DEMO_DIR\n");
        return 2;
    }
    const QString demo = QDir::cleanPath(QFileInfo(args[1]).absoluteFilePath());
    try {
        return fazer(demo);
    } catch (const port::IniError& e) {
        dizer(e.message());
    } catch (const std::exception& e) {
        dizer(QString::fromUtf8(e.what()));
    }
    return 1;
}
