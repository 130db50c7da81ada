#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/ClientDataSet.h"
#include "data/DataSetError.h"
#include "data/Packet.h"
#include "engine/ErroGeracao.h"
#include "engine/RegistroSaida.h"

namespace {

using namespace engine;

constexpr Layout kExemplo{
    .nome = u"EXEMPLO",
    .saida = u"CdsExemplo",
    .campos = {S(u"TEXTO", 3), V(u"VALOR", 17), V(u"TAXA", 6, 4), VNA(u"BRUTO", 17), I(u"INTEIRO"),
               D(u"DATA"), Livre(u"LIVRE", 3)},
};

TEST(RegistroSaida, CamposDoFormato)
{
    Saida s(kExemplo);
    const auto& defs = s.cds().fieldDefs();
    ASSERT_EQ(defs.size(), 7u);
    EXPECT_EQ(s.cds().name(), "CdsExemplo");
    EXPECT_EQ(defs[0].name, "TEXTO");
    EXPECT_EQ(defs[0].size, 3);
    EXPECT_EQ(defs[1].size, 17);
    EXPECT_EQ(defs[2].size, 6);
    EXPECT_TRUE(data::isIntegerType(defs[4].type));
    EXPECT_EQ(defs[5].size, 10);
}

TEST(RegistroSaida, CadaCampoFormadoPeloSeuTipo)
{
    struct Caso {
        const char16_t* campo;
        std::variant<QString, port::Decimal, QDate> valor;
        const char* esperado;
    };
    const Caso casos[] = {
        {u"TEXTO", QStringLiteral("abcd"), "abc"},
        // Cut by Ret_MT first, then the field drops the trailing blank.
        {u"TEXTO", QStringLiteral("ab cd"), "ab"},
        {u"VALOR", QStringLiteral("1.234,565"), "1234.57"},
        {u"VALOR", port::Decimal::fromUnscaled(-5, 3), "-0.01"},
        {u"VALOR", QString(), "0.00"},
        {u"TAXA", port::Decimal::fromUnscaled(123456, 5), "1.2346"},
        {u"BRUTO", QStringLiteral("2,005"), "2.01"},
        {u"INTEIRO", QString(), "0"},
        {u"INTEIRO", QStringLiteral(" 42 "), "42"},
        {u"DATA", QDate(2019, 3, 5), "05/03/2019"},
        {u"DATA", QDate(), "00/00/0000"},
        {u"DATA", QStringLiteral("07/08/2019"), "07/08/2019"},
        // Shaped by the writer: the field drops trailing blanks first and then cuts, so the
        // blank inside stays.
        {u"LIVRE", QStringLiteral("ab cd"), "ab "},
        {u"LIVRE", QStringLiteral("a bcd"), "a b"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(QString::fromUtf16(c.campo) + u' ' + QString::fromLatin1(c.esperado)));
        Saida s(kExemplo);
        std::visit([&](const auto& v) { s(c.campo, v); }, c.valor);
        s.gravar();
        ASSERT_EQ(s.registros(), 1);
        s.cds().first();
        EXPECT_EQ(s.cds().value(QString::fromUtf16(c.campo)).toString(), QString::fromLatin1(c.esperado));
    }
}

// A field the court wants empty is written as an empty attribute whatever its kind; a field
// never set stays out of the row.
TEST(RegistroSaida, CampoVazioEscritoComoTextoVazio)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("EXEMPLO.XML"));
    Saida s(kExemplo);
    s(u"TEXTO", QStringLiteral("abc"));
    for (const char16_t* campo : {u"VALOR", u"TAXA", u"BRUTO", u"DATA", u"LIVRE"})
        s.vazio(campo);
    s.gravar();
    s.salvar(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    EXPECT_TRUE(xml.contains(R"(<ROW TEXTO="abc" VALOR="" TAXA="" BRUTO="" DATA="" LIVRE=""/>)"))
        << xml.constData();
    const data::ClientDataSet lido = data::loadPacket(arquivo);
    ASSERT_EQ(lido.recordCount(), 1);
    EXPECT_FALSE(lido.recordAt(0).value(QStringLiteral("VALOR")).isNull());
    EXPECT_TRUE(lido.recordAt(0).value(QStringLiteral("INTEIRO")).isNull());
}

TEST(RegistroSaida, RegistroSoComCampoPreenchido)
{
    Saida s(kExemplo);
    s.gravar(); // nothing set: no record
    EXPECT_EQ(s.registros(), 0);
    // Out of file order and with fields left out: each value lands in its own field.
    s(u"INTEIRO", QStringLiteral("7"));
    s(u"TEXTO", QStringLiteral("x"));
    s.gravar();
    s(u"LIVRE", QStringLiteral("y"));
    s.gravar();
    ASSERT_EQ(s.registros(), 2);
    s.cds().first();
    EXPECT_EQ(s.cds().value(QStringLiteral("INTEIRO")).toInt(), 7);
    EXPECT_EQ(s.cds().value(QStringLiteral("TEXTO")).toString(), "x");
    EXPECT_TRUE(s.cds().value(QStringLiteral("VALOR")).isNull());
    s.cds().next();
    EXPECT_EQ(s.cds().value(QStringLiteral("LIVRE")).toString(), "y");
    EXPECT_TRUE(s.cds().value(QStringLiteral("TEXTO")).isNull());
}

// A large file repeats its codes in every record: a repeated text is stored once, and an
// empty text is stored as it would be alone.
TEST(RegistroSaida, TextoRepetidoGuardadoUmaVez)
{
    const auto valorSozinho = [](const QString& livre) {
        Saida s(kExemplo);
        s(u"TEXTO", QStringLiteral("x"));
        s(u"LIVRE", livre);
        s.gravar();
        s.cds().first();
        return s.cds().value(QStringLiteral("LIVRE"));
    };
    Saida s(kExemplo);
    const QString livres[] = {QStringLiteral(""), QString(), QStringLiteral("")};
    for (const QString& livre : livres) {
        s(u"TEXTO", QString::fromLatin1("ab")); // a text of its own each time, as a query gives it
        s(u"LIVRE", livre);
        s.gravar();
    }
    ASSERT_EQ(s.registros(), 3);
    s.cds().first();
    const QString primeiro = s.cds().value(QStringLiteral("TEXTO")).toString();
    for (const QString& livre : livres) {
        EXPECT_EQ(s.cds().value(QStringLiteral("TEXTO")).toString().constData(), primeiro.constData());
        EXPECT_EQ(s.cds().value(QStringLiteral("LIVRE")).isNull(), valorSozinho(livre).isNull());
        s.cds().next();
    }
    EXPECT_FALSE(valorSozinho(QStringLiteral("")).isNull());
}

TEST(RegistroSaida, CampoForaDoFormato)
{
    Saida s(kExemplo);
    EXPECT_THROW(s(u"OUTRO", QStringLiteral("x")), data::DataSetError);
    // A value that is no number where the format wants one stops the run, as Ret_MT does.
    EXPECT_THROW(s(u"VALOR", QStringLiteral("abc")), ErroConversao);
}

TEST(RegistroSaida, FonteVazioSoComBrancos)
{
    // The writers' "empty" is the blank-only text of Empty: a tab or a no-break space is a value.
    data::ClientDataSet cds;
    cds.addField(data::stringField(QStringLiteral("NOME"), 10));
    cds.createDataSet();
    const std::pair<db::Value, bool> casos[] = {
        {db::Value(), true},
        {db::Value(QString()), true},
        {db::Value(QStringLiteral("   ")), true},
        {db::Value(QStringLiteral("\t")), false},
        {db::Value(QString(QChar(0xA0))), false},
        {db::Value(QStringLiteral(" x")), false},
    };
    for (const auto& [valor, vazio] : casos)
        cds.appendRecord({valor});
    const Fonte f(cds);
    cds.first();
    for (const auto& [valor, vazio] : casos) {
        SCOPED_TRACE(qPrintable(valor.toString()));
        EXPECT_EQ(f.vazio("NOME"), vazio);
        cds.next();
    }
}

// The columns are found whatever the order they are asked in, row after row, and by a name
// held anywhere; a record being edited is read from its edit, an unknown column refused.
TEST(RegistroSaida, FonteLeAsColunasEmQualquerOrdem)
{
    data::ClientDataSet cds;
    cds.setName(QStringLiteral("CdsGeral"));
    for (const char* nome : {"A", "B", "C", "D"})
        cds.addField(data::stringField(QString::fromLatin1(nome), 10));
    cds.createDataSet();
    for (int r = 0; r < 3; ++r) {
        const QString n = QString::number(r);
        cds.appendRecord({QStringLiteral("a") + n, QStringLiteral("b") + n, db::Value(), QStringLiteral("d") + n});
    }
    const Fonte f(cds);
    const char outroB[] = {'B', '\0'};
    int r = 0;
    for (cds.first(); !cds.eof(); cds.next(), ++r) {
        SCOPED_TRACE(r);
        const QString n = QString::number(r);
        if (r == 1) { // another order on this row only
            EXPECT_EQ(f("D"), QStringLiteral("d") + n);
            EXPECT_EQ(f("A"), QStringLiteral("a") + n);
        }
        EXPECT_EQ(f("A"), QStringLiteral("a") + n);
        EXPECT_EQ(f("B"), QStringLiteral("b") + n);
        EXPECT_TRUE(f.nulo("C"));
        EXPECT_TRUE(f.vazio("C"));
        EXPECT_EQ(f("B"), QStringLiteral("b") + n);
        EXPECT_EQ(f(outroB), QStringLiteral("b") + n);
        EXPECT_EQ(f.valor("D"), db::Value(QStringLiteral("d") + n));
        EXPECT_FALSE(f.vazio("D"));
    }
    cds.first();
    cds.edit();
    cds.setValue(QStringLiteral("B"), QStringLiteral("editado"));
    EXPECT_EQ(f("B"), QStringLiteral("editado"));
    cds.cancel();
    EXPECT_EQ(f("B"), QStringLiteral("b0"));
    EXPECT_THROW((void)f("E"), data::DataSetError);
    cds.close();
    EXPECT_THROW((void)f("A"), data::DataSetError);
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Record i of a test file: texts the packet escapes or writes in several bytes, an empty text,
// fields left out, and now and then a control character at the end of a text, which the file
// holds as a blank (a blank that reading the file back would drop).
void preencher(Saida& s, int i)
{
    s(u"TEXTO", i % 5 == 0 ? QStringLiteral("a<&") : QStringLiteral("ção"));
    s(u"VALOR", port::Decimal::fromUnscaled(i * 137 - 500, 2));
    if (i % 3 != 0)
        s(u"INTEIRO", QString::number(i));
    if (i % 7 == 3)
        s(u"LIVRE", QStringLiteral("x\x01"));
    else if (i % 4 == 1)
        s(u"LIVRE", QStringLiteral(""));
    s(u"DATA", QDate(2019, 1 + i % 12, 1 + i % 28));
}

TEST(RegistroSaida, EmFluxoOArquivoTemOsMesmosBytesDoConjuntoInteiro)
{
    // The writer reads the records back through cds() after record `lidoApos` (-1: never); the
    // file is the same whatever it does, and so are the characters reported.
    QTemporaryDir pasta;
    const QString esperado = pasta.path() + QStringLiteral("/ESPERADO.XML");
    constexpr int kRegistros = 40;
    Saida inteira(kExemplo);
    for (int i = 0; i < kRegistros; ++i) {
        preencher(inteira, i);
        inteira.gravar();
    }
    inteira.salvar(esperado);
    const std::vector<CaractereInvalido> invalidos = inteira.caracteresInvalidos();
    ASSERT_EQ(invalidos.size(), 6u);

    struct Caso {
        const char* nome;
        int lidoApos;
        bool comecado = false;       // a record is being filled when the writer reads them
        bool somaNoPrimeiro = false; // the writer edits the first record, as sums by key do
    };
    const Caso casos[] = {
        {"nunca lido", -1},          {"lido antes do primeiro", 0},
        {"lido no meio", 17},        {"lido no meio, com um registro começado", 17, true},
        {"lido no fim", kRegistros}, {"somado no meio", 23, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = pasta.path() + QStringLiteral("/FLUXO.XML");
        Saida s(kExemplo);
        s.gravarEmFluxo(caminho);
        for (int i = 0; i < kRegistros; ++i) {
            if (i == c.lidoApos) {
                if (c.comecado)
                    s(u"TEXTO", QStringLiteral("ção")); // the record being filled stays the last
                data::ClientDataSet& cds = s.cds();
                EXPECT_EQ(cds.recordCount(), i);
                if (c.somaNoPrimeiro) {
                    cds.setRecNo(1);
                    cds.edit();
                    cds.setValue(QStringLiteral("VALOR"), QStringLiteral("-5.00"));
                    cds.post();
                }
            }
            preencher(s, i);
            s.gravar();
        }
        if (c.lidoApos == kRegistros) {
            EXPECT_EQ(s.cds().recordCount(), kRegistros);
        }
        EXPECT_EQ(s.registros(), kRegistros);
        EXPECT_EQ(s.caracteresInvalidos(), invalidos);
        s.salvar(caminho);
        if (c.somaNoPrimeiro) {
            const data::ClientDataSet lido = data::loadPacket(caminho);
            EXPECT_EQ(lido.physicalRow(0).values[1].toString(), "-5.00");
            EXPECT_EQ(lido.physicalRowCount(), kRegistros);
        } else {
            EXPECT_EQ(lerArquivo(caminho), lerArquivo(esperado));
        }
        EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("ESPERADO.XML"), QStringLiteral("FLUXO.XML")}));
    }
}

TEST(RegistroSaida, EmFluxoMaisRegistrosDepoisDeSalvarJuntamSeAosDoArquivo)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/FLUXO.XML");
    Saida inteira(kExemplo);
    Saida s(kExemplo);
    s.gravarEmFluxo(caminho);
    for (int i = 0; i < 10; ++i) {
        preencher(inteira, i);
        inteira.gravar();
        preencher(s, i);
        s.gravar();
        if (i == 4)
            s.salvar(caminho);
    }
    s.salvar(caminho);
    inteira.salvar(pasta.path() + QStringLiteral("/ESPERADO.XML"));
    EXPECT_EQ(s.registros(), 10);
    EXPECT_EQ(lerArquivo(caminho), lerArquivo(pasta.path() + QStringLiteral("/ESPERADO.XML")));
}

TEST(RegistroSaida, EmFluxoOsRegistrosVaoAoArquivoEUmaFalhaDeixaOAntigo)
{
    // Records well past the writer's buffers are in the temporary file before the file is
    // saved; a writer that stops there (an exception unwinding it) leaves the older file as
    // it was and no temporary file.
    QTemporaryDir pasta;
    const QString caminho = pasta.path() + QStringLiteral("/FLUXO.XML");
    {
        QFile antigo(caminho);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("da geração anterior");
    }
    const auto temporarios = [&] {
        return QDir(pasta.path())
            .entryInfoList({QStringLiteral("FLUXO.XML.*.tmp")}, QDir::Files | QDir::Hidden);
    };
    {
        Saida s(kExemplo);
        s.gravarEmFluxo(caminho);
        EXPECT_TRUE(temporarios().isEmpty()); // opened with the first record
        for (int i = 0; i < 80000; ++i) {
            preencher(s, i);
            s.gravar();
        }
        // Handing a chunk over waits for the one before it: with more than two chunks
        // encoded, at least the first is on disk, however slow the writing thread.
        const QFileInfoList emCurso = temporarios();
        ASSERT_EQ(emCurso.size(), 1);
        EXPECT_GE(emCurso.front().size(), 1 << 20);
        EXPECT_EQ(lerArquivo(caminho), QByteArray("da geração anterior"));
    }
    EXPECT_TRUE(temporarios().isEmpty());
    EXPECT_EQ(lerArquivo(caminho), QByteArray("da geração anterior"));
}

} // namespace
