#include "TestApp.h"

#include <QFile>

#include "core/uAppException.h"
#include "port/Win1252.h"

namespace coretest {

core::Aplicacao& aplicacao()
{
    static int argc = 1;
    static char nome[] = "test_core";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: Qt's own globals are gone by the time static destructors run.
    static core::Aplicacao* app = new core::Aplicacao(argc, argv);
    return *app;
}

void gravarIni(const QString& caminho, const QString& conteudo)
{
    QString texto = conteudo;
    texto.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + caminho.toStdString());
    f.write(port::toWin1252(texto));
}

} // namespace coretest
