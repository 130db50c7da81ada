/*
 * Turns a Firebird status vector into Portuguese lines for the clerk, or into an empty string when
 * it recognizes no failure. Both entry points read the vector once through statusItems. They then
 * look for particular engine codes, together with the system's errno values or with the numbers
 * and path texts the engine attached. accessRefusal sorts the failure into a Refused case and
 * fills that case's message with the process user's name and the path. newerFileCause compares the
 * file's on-disk structure with the one the engine supports.
 */
#include "db/AccessRefusal.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include <QFileInfo>
#include <QStringList>

#include "db/FbStatus.h"

namespace db::fb {

namespace {

// An operating system's refusal among the status's items: EACCES or EPERM.
bool systemRefused(const StatusItems& items)
{
    return items.hasSystemError(EACCES) || items.hasSystemError(EPERM);
}

QString userName()
{
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r writes the entry's strings into this buffer. When the lookup fails or finds no
    // entry, the numeric effective user id is returned instead, as "1000".
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(::geteuid());
}

// The last string argument that is a path: the folder or the file the engine names.
QString namedPath(const StatusItems& items)
{
    // Scans from the end, so the last text that starts with '/' wins. Relative texts are skipped,
    // and finding none gives an empty string.
    for (qsizetype i = items.texts.size() - 1; i >= 0; --i)
        if (items.texts[i].startsWith(u'/'))
            return items.texts[i];
    return {};
}

// The recognized kind of refusal. Nothing makes accessRefusal return an empty string.
enum class Refused { Nothing, LockFolder, File, Creation };

// Uses the caller's database name when the status names no path.
QString fileNamed(const StatusItems& items, const QString& database)
{
    const QString named = namedPath(items);
    return named.isEmpty() ? database : named;
}

} // namespace

QString accessRefusal(const ISC_STATUS* status, const QString& database, FileAction action)
{
    const StatusItems items = statusItems(status);
    QString path = namedPath(items);
    // The three checks are tried in order, and only the first match sets the case.
    Refused refused = Refused::Nothing;
    if (systemRefused(items) && items.has(isc_io_error)) {
        // "I/O error during "open" operation for file ...", then the system's "Permission denied".
        refused = action == FileAction::Create ? Refused::Creation : Refused::File;
        // The I/O error may carry no path text, so the caller's database name is used and the
        // message still names a file.
        if (path.isEmpty())
            path = database;
    } else if (systemRefused(items) && items.has(isc_sys_request) && !path.isEmpty()) {
        // "operating system directive access failed", "Permission denied", then the lock folder.
        refused = Refused::LockFolder;
    } else if (items.has(isc_no_priv) && items.texts.contains(QStringLiteral("database")) &&
               !path.isEmpty()) {
        // A file that can be read but not written: "no permission for read-write access to database ...".
        refused = Refused::File;
    }
    // The passwd lookup runs only when there is a message to fill.
    const QString user = refused == Refused::Nothing ? QString() : userName();
    switch (refused) {
    case Refused::LockFolder:
        return QStringLiteral(
                   "O usuário \"%1\" não tem permissão de acesso à pasta \"%2\", em que o Firebird "
                   "controla o uso das bases de dados abertas no computador.\n"
                   "Peça ao administrador do computador para incluir o usuário no grupo "
                   "\"firebird\" (sudo adduser %1 firebird); a inclusão vale a partir do próximo "
                   "login.")
            .arg(user, path);
    case Refused::File:
        return QStringLiteral(
                   "O usuário \"%1\" não tem permissão para ler e gravar o arquivo da base de dados "
                   "\"%2\".\n"
                   "Peça ao administrador do computador para corrigir as permissões do arquivo e "
                   "da pasta em que ele está: por exemplo, dar ao grupo \"firebird\" leitura e "
                   "gravação no arquivo e incluir o usuário nesse grupo.")
            .arg(user, path);
    case Refused::Creation:
        // %3 is the folder that holds the file, from QFileInfo, because creating the file needs
        // write access to that folder.
        return QStringLiteral("O usuário \"%1\" não tem permissão para criar o arquivo da base de dados "
                              "\"%2\".\n"
                              "Escolha uma pasta em que o usuário possa gravar, ou peça ao administrador do "
                              "computador para corrigir as permissões da pasta \"%3\".")
            .arg(user, path, QFileInfo(path).absolutePath());
    case Refused::Nothing:
        break;
    }
    return {};
}

QString newerFileCause(const ISC_STATUS* status, const QString& database)
{
    const StatusItems items = statusItems(status);
    // "unsupported on-disk structure for file ...; found 13.0, support 12.0": the file's major and
    // minor versions, then the engine's.
    if (!items.has(isc_wrong_ods) || items.numbers.size() < 3)
        return {};
    // Taken by position: numbers[0] and numbers[1] are the file's structure, and numbers[2] is the
    // engine's supported major. A status with fewer than three numbers already returned empty
    // above.
    const ISC_STATUS major = items.numbers[0];
    const ISC_STATUS minor = items.numbers[1];
    const ISC_STATUS supported = items.numbers[2];
    // A file whose major is not above the engine's is not newer: 12 against 12 gives an empty
    // result.
    if (major <= supported)
        return {};
    QString maker;
    if (major == 13 && minor == 0)
        maker = QStringLiteral("Firebird 4");
    else if (major == 13 && minor == 1)
        maker = QStringLiteral("Firebird 5");
    else
        maker = QStringLiteral("uma versão do Firebird mais nova que a 3");
    // The two texts fill %1 and %2 first; the separate .arg calls then put the numbers into %3 and
    // %4.
    return QStringLiteral(
               "O arquivo da base de dados \"%1\" foi gravado pelo %2 (estrutura %3.%4), mais novo que o "
               "Firebird 3 deste computador, que não o abre.\n"
               "Abra a base de dados pelo servidor do %2 que a gravou, ou peça ao responsável por "
               "esse servidor uma cópia feita por um backup que o Firebird 3 restaure.")
        .arg(fileNamed(items, database), maker)
        .arg(qlonglong(major))
        .arg(qlonglong(minor));
}

} // namespace db::fb
