// make_pe_stub OUTPUT [VERSION]: writes a stand-in executable carrying only a version
// resource (VERSION as "8.0.0.349"; without it, no version resource at all).
#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include "PeStub.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: make_pe_stub OUTPUT [a.b.c.d]\n");
        return 2;
    }
    std::optional<std::array<quint16, 4>> versao;
    if (args.size() == 3) {
        versao = pestub::lerVersao(args[2]);
        if (!versao) {
            std::fprintf(stderr, "make_pe_stub: not a version: %s\n", qPrintable(args[2]));
            return 2;
        }
    }
    QFile saida(args[1]);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        saida.write(pestub::imagemPe(versao)) < 0) {
        std::fprintf(stderr, "make_pe_stub: cannot write %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
