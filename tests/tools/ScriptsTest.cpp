#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/FixtureDb.h"
#include "support/PrintQt.h"

namespace {

QString script(const QString& nome)
{
    return testsupport::FixtureDb::sourceDir() + QStringLiteral("/scripts/") + nome;
}

bool gravar(const QString& caminho, const QByteArray& texto, bool executavel = false)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size())
        return false;
    f.close();
    return !executavel || f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                           QFileDevice::ExeOther);
}

// A text in single quotes for a shell command line.
QString citado(QString texto)
{
    texto.replace(QStringLiteral("'"), QStringLiteral("'\\''"));
    return u'\'' + texto + u'\'';
}

// ---------------------------------------------------------------------------------------------
// scripts/firebird-group (and scripts/as-admin under it), as the user "clerk", outside the group
// firebird, in a world of stand-ins found on PATH: id, getent, sg, and sudo as each case wants
// it (or none at all). The sudo
// stand-in writes each call's arguments to a log; "-n" among them means it was told never to ask.

enum class Sudo {
    Missing,         // the computer has no sudo
    NoPassword,      // the user may use sudo without a password
    Password,        // sudo asks for the password, which is accepted when it can be typed
    PasswordRefused, // sudo asks for the password, and refuses it
};

struct CasoGrupo {
    const char* nome;
    Sudo sudo;
    const char* grupos; // the user's groups
    bool terminal;      // run in a terminal (a pseudo-terminal of script(1))
    bool entra;         // the user is made a member and the command runs
    bool senhaPedida;   // sudo was called without -n, so it could ask for a password
    const char* motivo; // what the message says, when the user is not made a member
};

constexpr CasoGrupo kCasosGrupo[] = {
    {.nome = "no sudo on the computer",
     .sudo = Sudo::Missing,
     .grupos = "clerk",
     .terminal = false,
     .entra = false,
     .senhaPedida = false,
     .motivo = "não tem o sudo"},
    {.nome = "no sudo on the computer, in a terminal",
     .sudo = Sudo::Missing,
     .grupos = "clerk sudo",
     .terminal = true,
     .entra = false,
     .senhaPedida = false,
     .motivo = "não tem o sudo"},
    {.nome = "not an administrator",
     .sudo = Sudo::Password,
     .grupos = "clerk",
     .terminal = false,
     .entra = false,
     .senhaPedida = false,
     .motivo = "não é administrador"},
    {.nome = "not an administrator, in a terminal",
     .sudo = Sudo::Password,
     .grupos = "clerk",
     .terminal = true,
     .entra = false,
     .senhaPedida = false,
     .motivo = "não é administrador"},
    {.nome = "an administrator without a terminal",
     .sudo = Sudo::Password,
     .grupos = "clerk sudo",
     .terminal = false,
     .entra = false,
     .senhaPedida = false,
     .motivo = "só pode ser digitada num terminal"},
    {.nome = "an administrator in a terminal",
     .sudo = Sudo::Password,
     .grupos = "clerk sudo",
     .terminal = true,
     .entra = true,
     .senhaPedida = true,
     .motivo = ""},
    {.nome = "an administrator in a terminal, password refused",
     .sudo = Sudo::PasswordRefused,
     .grupos = "clerk sudo",
     .terminal = true,
     .entra = false,
     .senhaPedida = true,
     .motivo = "senha recusada"},
    {.nome = "sudo without a password",
     .sudo = Sudo::NoPassword,
     .grupos = "clerk",
     .terminal = false,
     .entra = true,
     .senhaPedida = false,
     .motivo = ""},
};

void PrintTo(const CasoGrupo& caso, std::ostream* os)
{
    *os << caso.nome;
}

class FirebirdGroup : public ::testing::TestWithParam<CasoGrupo> {};

struct Resultado {
    int codigo = -1;
    QString saida;
    QStringList chamadasSudo;
    QStringList chamadasSg;
};

// The stand-ins on PATH (in bin): bash and the few tools the scripts use, "id" for the user
// "clerk" of the groups given, "getent", "sg", and "sudo" as the case wants it (none when
// Missing). Each sudo or sg call is written to the log.
bool gravarSubstitutos(const QString& bin, const QString& registro, Sudo comoSudo, const QByteArray& grupos)
{
    if (!QDir().mkpath(bin))
        return false;
    for (const char* ferramenta : {"bash", "dirname", "tr", "grep"})
        QFile::link(QStringLiteral("/usr/bin/") + QLatin1String(ferramenta), bin + u'/' + QLatin1String(ferramenta));
    bool ok = gravar(bin + QStringLiteral("/id"),
                     "#!/bin/bash\n"
                     "case \"$*\" in\n"
                     "  -u) echo 1000 ;;\n"
                     "  -un) echo clerk ;;\n"
                     "  -Gn|'-Gn clerk') echo '" + grupos + "' ;;\n"
                     "  *) exit 1 ;;\n"
                     "esac\n",
                     true);
    ok = ok && gravar(bin + QStringLiteral("/getent"),
                      "#!/bin/bash\n[ \"$*\" = 'group firebird' ] && echo 'firebird:x:105:'\n", true);
    ok = ok && gravar(bin + QStringLiteral("/sg"),
                      "#!/bin/bash\necho \"sg $*\" >> '" + registro.toUtf8() + "'\n", true);
    QByteArray sudo = "#!/bin/bash\necho \"sudo $*\" >> '" + registro.toUtf8() + "'\n";
    switch (comoSudo) {
    case Sudo::Missing:
        break;
    case Sudo::NoPassword:
        ok = ok && gravar(bin + QStringLiteral("/sudo"), sudo + "exit 0\n", true);
        break;
    case Sudo::Password:
    case Sudo::PasswordRefused:
        ok = ok && gravar(bin + QStringLiteral("/sudo"),
                          sudo + "[ \"$1\" = -n ] && { echo 'sudo: a password is required' >&2; exit 1; }\n" +
                              (comoSudo == Sudo::Password ? "exit 0\n" : "exit 1\n"),
                          true);
        break;
    }
    return ok;
}

Resultado rodarFirebirdGroup(const CasoGrupo& caso, const QTemporaryDir& dir)
{
    Resultado r;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString registro = dir.filePath(QStringLiteral("chamadas"));
    if (!gravarSubstitutos(bin, registro, caso.sudo, QByteArray(caso.grupos)))
        return r;

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin);
    env.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/bash"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QStringList comando{QStringLiteral("/bin/bash"), script(QStringLiteral("firebird-group")),
                              QStringLiteral("/bin/echo"), QStringLiteral("rodou")};
    if (caso.terminal) {
        QStringList citados;
        for (const QString& parte : comando)
            citados << citado(parte);
        p.start(QStringLiteral("/usr/bin/script"),
                {QStringLiteral("-qec"), citados.join(u' '), QStringLiteral("/dev/null")});
    } else {
        p.start(comando.first(), comando.mid(1));
    }
    p.closeWriteChannel();
    // A script that waited for a password would wait for ever: the bound only keeps the suite
    // from hanging, it measures nothing.
    if (!p.waitForFinished(120'000)) {
        p.kill();
        p.waitForFinished();
        r.saida = QStringLiteral("(still running after two minutes: waiting for a password?)");
        return r;
    }
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAll()).remove(u'\r');
    QFile log(registro);
    if (log.open(QIODevice::ReadOnly)) {
        for (const QString& linha : QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts))
            (linha.startsWith(u"sudo ") ? r.chamadasSudo : r.chamadasSg) << linha;
    }
    return r;
}

TEST_P(FirebirdGroup, MakesTheUserAMemberOrSaysWhatToAskFor)
{
    const CasoGrupo& caso = GetParam();
    SCOPED_TRACE(caso.nome);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Resultado r = rodarFirebirdGroup(caso, dir);
    SCOPED_TRACE(r.saida.toStdString());

    // sudo never asks for a password where none can be typed, nor of a user it would refuse.
    const bool semN = std::any_of(r.chamadasSudo.begin(), r.chamadasSudo.end(),
                                  [](const QString& c) { return !c.startsWith(u"sudo -n "); });
    EXPECT_EQ(semN, caso.senhaPedida) << r.chamadasSudo.join(u'\n').toStdString();
    if (caso.entra) {
        EXPECT_EQ(r.codigo, 0);
        ASSERT_FALSE(r.chamadasSudo.isEmpty());
        EXPECT_TRUE(r.chamadasSudo.last().endsWith(u"usermod -a -G firebird clerk")) << r.chamadasSudo.last().toStdString();
        ASSERT_EQ(r.chamadasSg.size(), 1);
        EXPECT_EQ(r.chamadasSg.first(), u"sg firebird -c exec '/bin/echo' 'rodou'");
        EXPECT_TRUE(r.saida.contains(u"Incluindo o usuário clerk no grupo firebird"));
        return;
    }
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.chamadasSg.isEmpty());
    // Only a refused password comes after an attempt to add the user.
    const bool tentou = std::any_of(r.chamadasSudo.begin(), r.chamadasSudo.end(),
                                    [](const QString& c) { return c.contains(u"usermod"); });
    EXPECT_EQ(tentou, caso.sudo == Sudo::PasswordRefused);
    EXPECT_TRUE(r.saida.contains(u"O usuário clerk precisa estar no grupo firebird"));
    EXPECT_TRUE(r.saida.contains(QString::fromUtf8(caso.motivo)));
    EXPECT_TRUE(r.saida.contains(u"Peça ao administrador do computador que execute:\n\n"
                                 u"    sudo usermod -a -G firebird clerk\n"));
    EXPECT_FALSE(r.saida.contains(u"rodou"));
}

INSTANTIATE_TEST_SUITE_P(Casos, FirebirdGroup, ::testing::ValuesIn(kCasosGrupo));

// ---------------------------------------------------------------------------------------------
// scripts/test, as the user "clerk", a member of the group firebird, in the same world of
// stand-ins, with stand-ins of the steps before the server's too (dependencies, locales, group,
// build): a user whom sudo cannot serve, which the server-mode tests need, is told so before
// the build, not after it.

struct CasoTeste {
    const char* nome;
    Sudo sudo;
    const char* grupos;
    const char* motivo; // what the message says; empty: the build is reached
};

constexpr CasoTeste kCasosTeste[] = {
    {.nome = "no sudo on the computer", .sudo = Sudo::Missing, .grupos = "clerk firebird", .motivo = "não tem o sudo"},
    {.nome = "not an administrator", .sudo = Sudo::Password, .grupos = "clerk firebird", .motivo = "não é administrador"},
    {.nome = "an administrator without a terminal",
     .sudo = Sudo::Password,
     .grupos = "clerk firebird sudo",
     .motivo = "só pode ser digitada num terminal"},
    {.nome = "sudo without a password", .sudo = Sudo::NoPassword, .grupos = "clerk firebird", .motivo = ""},
};

void PrintTo(const CasoTeste& caso, std::ostream* os)
{
    *os << caso.nome;
}

class TestScript : public ::testing::TestWithParam<CasoTeste> {};

TEST_P(TestScript, AUserWhomSudoCannotServeIsToldBeforeTheBuild)
{
    const CasoTeste& caso = GetParam();
    SCOPED_TRACE(caso.nome);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QString registro = dir.filePath(QStringLiteral("chamadas"));
    ASSERT_TRUE(gravarSubstitutos(bin, registro, caso.sudo, QByteArray(caso.grupos)));
    const QString scripts = dir.filePath(QStringLiteral("clone/scripts"));
    ASSERT_TRUE(QDir().mkpath(scripts));
    for (const char* nome : {"test", "firebird-server", "as-admin"})
        ASSERT_TRUE(QFile::copy(script(QLatin1String(nome)), scripts + u'/' + QLatin1String(nome)));
    // Each step before the server's notes that it ran; the build then stops the script.
    for (const char* nome : {"deps", "locales", "firebird-group", "build"}) {
        // The group's step runs the command it is given, as the script does.
        const QByteArray fim = qstrcmp(nome, "build") == 0            ? "exit 3\n"
                               : qstrcmp(nome, "firebird-group") == 0 ? "[ $# -eq 0 ] || exec \"$@\"\n"
                                                                      : "exit 0\n";
        ASSERT_TRUE(gravar(scripts + u'/' + QLatin1String(nome),
                           "#!/bin/bash\necho '" + QByteArray(nome) + "' >> '" + registro.toUtf8() + "'\n" + fim,
                           true));
    }

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/bash"), {scripts + QStringLiteral("/test")});
    p.closeWriteChannel();
    // The bound only keeps the suite from hanging on a script that waits for a password.
    ASSERT_TRUE(p.waitForFinished(120'000)) << "still running after two minutes";
    const QString saida = QString::fromUtf8(p.readAll());
    SCOPED_TRACE(saida.toStdString());
    QStringList passos;
    QFile log(registro);
    if (log.open(QIODevice::ReadOnly))
        passos = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    const bool compilou = passos.contains(u"build");

    if (!*caso.motivo) {
        EXPECT_EQ(p.exitCode(), 3);
        EXPECT_TRUE(compilou) << passos.join(u' ').toStdString();
        return;
    }
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_FALSE(compilou);
    EXPECT_TRUE(passos.contains(u"firebird-group")) << passos.join(u' ').toStdString();
    EXPECT_TRUE(saida.contains(u"leem a senha do SYSDBA"));
    EXPECT_TRUE(saida.contains(QString::fromUtf8(caso.motivo)));
    EXPECT_TRUE(saida.contains(u"Peça ao administrador do computador que execute:\n\n"
                               u"    sudo usermod -a -G sudo clerk\n"));
}

INSTANTIATE_TEST_SUITE_P(Casos, TestScript, ::testing::ValuesIn(kCasosTeste));

// ---------------------------------------------------------------------------------------------
// scripts/build on a small Qt project, in folders whose names a clerk may give (built with Ninja,
// and with make where Ninja would cut the paths): after a build, a second one builds nothing,
// and a changed header is still compiled again.

struct CasoPasta {
    const char* nome;
    const char* pasta;
};

constexpr CasoPasta kPastas[] = {
    {.nome = "accents and brackets", .pasta = "Área de Trabalho/Sistema (cópia)"},
    {.nome = "apostrophe", .pasta = "Prefeitura de Mirassol d'Oeste/Sistema"},
    {.nome = "ampersand", .pasta = "Câmara & Prefeitura/Sistema"},
};

void PrintTo(const CasoPasta& caso, std::ostream* os)
{
    *os << caso.nome;
}

class BuildFolder : public ::testing::TestWithParam<CasoPasta> {};

bool compilar(const QString& clone, QString& saida)
{
    QProcess p;
    // The build folder is the small project's own, whatever the suite's build was given.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("BUILD_DIR"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/bash"), {clone + QStringLiteral("/scripts/build")});
    p.closeWriteChannel();
    const bool terminou = p.waitForFinished(-1);
    saida = QString::fromUtf8(p.readAll());
    return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

TEST_P(BuildFolder, ASecondBuildBuildsNothingAndAChangedHeaderIsCompiled)
{
    SCOPED_TRACE(GetParam().nome);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString clone = dir.filePath(QString::fromUtf8(GetParam().pasta));
    ASSERT_TRUE(QDir().mkpath(clone + QStringLiteral("/scripts")));
    ASSERT_TRUE(QFile::copy(script(QStringLiteral("build")), clone + QStringLiteral("/scripts/build")));
    ASSERT_TRUE(gravar(clone + QStringLiteral("/CMakeLists.txt"),
                       "cmake_minimum_required(VERSION 3.25)\n"
                       "project(Pasta LANGUAGES CXX)\n"
                       "find_package(Qt6 REQUIRED COMPONENTS Core)\n"
                       "add_library(objeto STATIC Objeto.cpp Objeto.h)\n"
                       "set_target_properties(objeto PROPERTIES AUTOMOC ON)\n"
                       "target_link_libraries(objeto PUBLIC Qt6::Core)\n"));
    ASSERT_TRUE(gravar(clone + QStringLiteral("/Objeto.h"),
                       "#pragma once\n#include <QObject>\n"
                       "class Objeto : public QObject {\n    Q_OBJECT\npublic:\n    Objeto();\n};\n"));
    ASSERT_TRUE(gravar(clone + QStringLiteral("/Objeto.cpp"), "#include \"Objeto.h\"\nObjeto::Objeto() {}\n"));

    QString saida;
    ASSERT_TRUE(compilar(clone, saida)) << saida.toStdString();
    const QString biblioteca = clone + QStringLiteral("/build/libobjeto.a");
    const QDateTime primeira = QFileInfo(biblioteca).lastModified();
    ASSERT_TRUE(primeira.isValid()) << saida.toStdString();

    ASSERT_TRUE(compilar(clone, saida)) << saida.toStdString();
    EXPECT_EQ(QFileInfo(biblioteca).lastModified(), primeira) << "built again:\n" << saida.toStdString();
    EXPECT_FALSE(saida.contains(u"Compilando")) << saida.toStdString();

    QFile cabecalho(clone + QStringLiteral("/Objeto.h"));
    ASSERT_TRUE(cabecalho.open(QIODevice::Append));
    cabecalho.write("// changed\n");
    cabecalho.close();
    ASSERT_TRUE(compilar(clone, saida)) << saida.toStdString();
    EXPECT_NE(QFileInfo(biblioteca).lastModified(), primeira) << "not built again:\n" << saida.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pastas, BuildFolder, ::testing::ValuesIn(kPastas));

// ---------------------------------------------------------------------------------------------
// scripts/locales, in a world of stand-ins: a locale.gen of its own (LOCALE_GEN), "locale -a"
// listing what a file says is generated, and a locale-gen that, like Debian's, rebuilds that list
// from the file's active lines alone (and logs its call). Debian's update of the C library runs
// locale-gen, so a locale is kept only when its line is active.

struct CasoLocale {
    const char* nome;
    bool root;
    const char* gerados;     // what "locale -a" lists before
    const char* ativas;      // the languages whose lines in locale.gen are active before
    int codigo;              // the script's exit code
    const char* ativasDepois;
    bool gera;               // locale-gen was run
};

constexpr CasoLocale kCasosLocale[] = {
    {.nome = "root, both missing", .root = true, .gerados = "", .ativas = "",
     .codigo = 0, .ativasDepois = "pt_BR tr_TR", .gera = true},
    {.nome = "root, both made by hand with localedef", .root = true, .gerados = "pt_BR tr_TR", .ativas = "",
     .codigo = 0, .ativasDepois = "pt_BR tr_TR", .gera = false},
    {.nome = "root, one made by hand and one missing", .root = true, .gerados = "pt_BR", .ativas = "",
     .codigo = 0, .ativasDepois = "pt_BR tr_TR", .gera = true},
    {.nome = "root, both kept", .root = true, .gerados = "pt_BR tr_TR", .ativas = "pt_BR tr_TR",
     .codigo = 0, .ativasDepois = "pt_BR tr_TR", .gera = false},
    {.nome = "a user without sudo, one missing", .root = false, .gerados = "pt_BR", .ativas = "pt_BR",
     .codigo = 1, .ativasDepois = "pt_BR", .gera = false},
    {.nome = "a user without sudo, both made by hand", .root = false, .gerados = "pt_BR tr_TR", .ativas = "",
     .codigo = 0, .ativasDepois = "", .gera = false},
};

void PrintTo(const CasoLocale& caso, std::ostream* os)
{
    *os << caso.nome;
}

class LocalesKept : public ::testing::TestWithParam<CasoLocale> {};

TEST_P(LocalesKept, AMissingLocaleIsGeneratedFromItsActiveLineAndStaysAfterAnUpdate)
{
    const CasoLocale& caso = GetParam();
    SCOPED_TRACE(caso.nome);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    const QByteArray arquivo = dir.filePath(QStringLiteral("locale.gen")).toUtf8();
    const QByteArray gerados = dir.filePath(QStringLiteral("gerados")).toUtf8();
    const QByteArray registro = dir.filePath(QStringLiteral("chamadas")).toUtf8();
    ASSERT_TRUE(QDir().mkpath(bin));
    for (const char* ferramenta : {"bash", "dirname", "tr", "grep", "sed", "cat"})
        QFile::link(QStringLiteral("/usr/bin/") + QLatin1String(ferramenta), bin + u'/' + QLatin1String(ferramenta));
    ASSERT_TRUE(gravar(bin + QStringLiteral("/id"),
                       caso.root ? QByteArray("#!/bin/bash\n[ \"$*\" = -u ] && echo 0 || echo root\n")
                                 : QByteArray("#!/bin/bash\ncase \"$*\" in -u) echo 1000 ;; *) echo clerk ;; esac\n"),
                       true));
    ASSERT_TRUE(gravar(bin + QStringLiteral("/locale"), "#!/bin/bash\necho C; echo C.utf8; echo POSIX; cat '" + gerados + "'\n", true));
    ASSERT_TRUE(gravar(bin + QStringLiteral("/locale-gen"),
                       "#!/bin/bash\necho locale-gen >> '" + registro + "'\n"
                       "sed -nE 's/^([A-Za-z_]+)\\.UTF-8 UTF-8$/\\1.utf8/p' \"$LOCALE_GEN\" > '" + gerados + "'\n",
                       true));
    QByteArray lista;
    for (const QByteArray& l : QByteArray(caso.gerados).split(' '))
        if (!l.isEmpty())
            lista += l + ".utf8\n";
    ASSERT_TRUE(gravar(QString::fromUtf8(gerados), lista));
    // Debian's file lists every supported locale, commented.
    QByteArray texto = "# This file lists locales that you wish to have built.\n";
    for (const char* l : {"en_US", "pt_BR", "tr_TR"}) {
        const bool ativa = QByteArray(caso.ativas).split(' ').contains(QByteArray(l));
        texto += (ativa ? "" : "# ") + QByteArray(l) + ".UTF-8 UTF-8\n";
    }
    ASSERT_TRUE(gravar(QString::fromUtf8(arquivo), texto));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin);
    env.insert(QStringLiteral("LOCALE_GEN"), QString::fromUtf8(arquivo));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/bash"), {script(QStringLiteral("locales")), QStringLiteral("Os testes precisam deles."),
                                          QStringLiteral("pt_BR"), QStringLiteral("tr_TR")});
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120'000));
    const QString saida = QString::fromUtf8(p.readAll());
    SCOPED_TRACE(saida.toStdString());
    EXPECT_EQ(p.exitCode(), caso.codigo);

    QFile f(QString::fromUtf8(arquivo));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray depois = f.readAll();
    QByteArrayList ativasDepois;
    for (const QByteArray& linha : depois.split('\n'))
        if (linha.endsWith(".UTF-8 UTF-8") && !linha.startsWith('#'))
            ativasDepois << linha.left(linha.indexOf('.'));
    EXPECT_EQ(ativasDepois.join(' '), QByteArray(caso.ativasDepois)) << depois.toStdString();
    EXPECT_EQ(QFile::exists(QString::fromUtf8(registro)), caso.gera);
    if (caso.codigo != 0) {
        EXPECT_TRUE(saida.contains(u"Falta: tr_TR.UTF-8."));
        EXPECT_TRUE(saida.contains(QStringLiteral("    sudo sed -i -E 's/^# *((tr_TR)\\.UTF-8 UTF-8)/\\1/' ") +
                                   QString::fromUtf8(arquivo) + QStringLiteral(" && sudo locale-gen\n")));
        return;
    }
    // What an update of the C library does: every language asked for is still there after it.
    QProcess atualizacao;
    atualizacao.setProcessEnvironment(env);
    atualizacao.start(bin + QStringLiteral("/locale-gen"), {});
    ASSERT_TRUE(atualizacao.waitForFinished(120'000));
    if (caso.root) {
        QFile g(QString::fromUtf8(gerados));
        ASSERT_TRUE(g.open(QIODevice::ReadOnly));
        EXPECT_EQ(g.readAll(), QByteArray("pt_BR.utf8\ntr_TR.utf8\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, LocalesKept, ::testing::ValuesIn(kCasosLocale));

} // namespace
