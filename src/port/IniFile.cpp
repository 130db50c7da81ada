#include "port/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include "port/AtomicFile.h"
#include "port/Win1252.h"

namespace port {

namespace {

// Far larger than any settings file: a file past it is damaged, and is not read into memory.
constexpr qint64 kMaxIniBytes = 16 * 1024 * 1024;

// How the file's text is stored: Windows-1252 as the platform writes it, Unicode behind a
// byte-order mark, as Notepad saves "Unicode" and "UTF-8 com BOM" files, or UTF-8 without a
// mark, as Linux text editors save.
enum class IniForm { Ansi, Utf8, Utf8Unmarked, Utf16Le, Utf16Be };

// Unmarked bytes that are UTF-8 text: valid UTF-8 with at least one character outside ASCII.
// Windows-1252 text with accents is almost never valid UTF-8 (an accented letter alone is a
// lead byte without its continuation), and ASCII reads the same either way.
std::optional<QString> unmarkedUtf8(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The text of the file's bytes; throws IniError for bytes that are no text of a known form.
QString decode(const QString& path, const QByteArray& bytes, IniForm& form)
{
    const QByteArrayView all(bytes);
    if (all.startsWith("\xEF\xBB\xBF")) {
        form = IniForm::Utf8;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(all.sliced(3));
        if (decoder.hasError())
            throw IniError(path, QStringLiteral("o texto, marcado como UTF-8, tem bytes que não são UTF-8"));
        return text;
    }
    if (all.startsWith("\xFF\xFE") || all.startsWith("\xFE\xFF")) {
        const bool bigEndian = all.startsWith("\xFE\xFF");
        form = bigEndian ? IniForm::Utf16Be : IniForm::Utf16Le;
        if (all.size() % 2 != 0)
            throw IniError(path,
                           QStringLiteral("o texto, marcado como UTF-16, tem um número ímpar de bytes"));
        // The mark is taken off here; a second one is text, kept as it stands.
        QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(all.sliced(2));
    }
    // Text has no zero bytes; UTF-16 without its byte-order mark has one in every other byte,
    // and a damaged file has them anywhere.
    if (all.contains('\0'))
        throw IniError(path, QStringLiteral("o arquivo tem bytes nulos: está danificado ou foi gravado em "
                                            "UTF-16 sem a marca de ordem dos bytes"));
    if (auto text = unmarkedUtf8(all)) {
        form = IniForm::Utf8Unmarked;
        return *std::move(text);
    }
    form = IniForm::Ansi;
    return fromWin1252(all);
}

QByteArray encode(const QString& text, IniForm form)
{
    switch (form) {
    case IniForm::Utf8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case IniForm::Utf8Unmarked:
        return text.toUtf8();
    case IniForm::Utf16Le:
        return QByteArray("\xFF\xFE") + QStringEncoder(QStringEncoder::Utf16LE).encode(text);
    case IniForm::Utf16Be:
        return QByteArray("\xFE\xFF") + QStringEncoder(QStringEncoder::Utf16BE).encode(text);
    case IniForm::Ansi:
        break;
    }
    return toWin1252(text);
}

// While it lives, this process has its turn at rewriting the settings files of the folder of
// `path` (of the file it points to, for a link). A write reads the file, changes its lines and
// writes it whole again, so two processes writing one file at once (two windows of the program)
// would each put back the file without the other's change. The turn is an exclusive lock on the
// folder itself, which no rename replaces and which leaves no file behind, and ends with the
// process. A file with other names (hard links, perhaps in other folders) is written in place
// and keeps its inode: its turn is also a lock on the file itself, which its writers through any
// name take. It waits for the writer before it, whose turn lasts one read and one write of a
// small file, but never longer than `wait`: a holder that keeps the folder or the file longer is
// another program, or a stuck one, and the write is refused rather than freezing the window that
// makes it. Where the folder or the file cannot be opened or keeps no such locks (some network
// file systems), the write goes without that lock.
class WriteTurn {
public:
    WriteTurn(const QString& path, std::chrono::milliseconds wait)
    {
        const ReplacedFile file(path);
        const auto end = std::chrono::steady_clock::now() + wait;
        m_folder = take(
            ::open(QFile::encodeName(file.folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), end);
        if (m_folder == kBusy)
            throw file.error(QStringLiteral("Outro programa está usando a pasta do arquivo"));
        struct stat info {};
        const QByteArray name = QFile::encodeName(file.file());
        if (::stat(name.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink > 1) {
            m_file = take(::open(name.constData(), O_RDONLY | O_CLOEXEC), end);
            if (m_file == kBusy) {
                ::close(m_folder);
                throw file.error(QStringLiteral("Outro programa está usando o arquivo"));
            }
        }
    }
    ~WriteTurn()
    {
        for (const int fd : {m_file, m_folder}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    WriteTurn(const WriteTurn&) = delete;
    WriteTurn& operator=(const WriteTurn&) = delete;

private:
    // A turn of another writer is over in a few milliseconds.
    static constexpr std::chrono::milliseconds kPoll{10};
    static constexpr int kBusy = -2;

    // The exclusive lock on `fd` (closed unless it is held), waited for until `end`: fd when it
    // is held, -1 when it cannot be had here, kBusy when another holder keeps it.
    static int take(int fd, std::chrono::steady_clock::time_point end)
    {
        if (fd < 0)
            return -1;
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            const bool busy = errno == EWOULDBLOCK;
            const auto left = end - std::chrono::steady_clock::now();
            if (!busy || left <= std::chrono::steady_clock::duration::zero()) {
                ::close(fd);
                return busy ? kBusy : -1;
            }
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kPoll, left));
        }
        return fd;
    }

    int m_folder = -1;
    int m_file = -1;
};

// The file as lines, re-read for every call: another IniFile object (or another program)
// may have written it since.
struct IniLines {
    QStringList lines;
    IniForm form = IniForm::Ansi;

    // A missing file reads as empty; one that exists and is not understood throws IniError.
    static IniLines load(const QString& path)
    {
        IniLines ini;
        const QFileInfo info(path);
        if (!info.exists() || info.isDir())
            return ini;
        // Read as a write in place leaves it: never while it is being written, never cut.
        QFile file(path);
        if (const ReadOpening opened = openForReading(file); !opened) {
            if (!QFileInfo::exists(path))
                return ini; // removed in the meantime
            throw IniError(path, opened.refusal,
                           opened.mayBeCut ? QStringLiteral("O arquivo não foi alterado.") : IniError::kMendOrRemove);
        }
        const QByteArray bytes = file.read(kMaxIniBytes + 1); // never more, whatever the file's size
        if (file.error() != QFileDevice::NoError)
            throw IniError(path, QStringLiteral("o arquivo não pôde ser lido até o fim"));
        if (bytes.size() > kMaxIniBytes)
            throw IniError(path,
                           QStringLiteral("o arquivo passa de %1 bytes, muito mais do que um arquivo de "
                                          "configuração tem; está danificado")
                               .arg(kMaxIniBytes));
        const QString text = decode(path, bytes, ini.form);
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                ini.lines.append(text.mid(start, i - start));
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                start = i + 1;
            }
        }
        if (start < text.size())
            ini.lines.append(text.mid(start));
        return ini;
    }

    // In the form the file was read in.
    void save(const QString& path) const
    {
        QString text;
        for (const QString& line : lines) {
            text += line;
            text += QStringLiteral("\r\n");
        }
        writeFileAtomic(path, encode(text, form));
    }

    static std::optional<QString> sectionName(const QString& line)
    {
        const QString trimmed = line.trimmed();
        if (!trimmed.startsWith(u'['))
            return std::nullopt;
        const qsizetype close = trimmed.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        return trimmed.mid(1, close - 1).trimmed();
    }

    static std::optional<QString> keyName(const QString& line)
    {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            return std::nullopt;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty())
            return std::nullopt;
        return key;
    }

    static bool same(const QString& a, const QString& b)
    {
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    }

    // [header, end) of the first section with that name; header is -1 when there is none.
    std::pair<qsizetype, qsizetype> section(const QString& name) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto found = sectionName(lines[i]);
            if (!found || !same(*found, name))
                continue;
            qsizetype end = i + 1;
            while (end < lines.size() && !sectionName(lines[end]))
                ++end;
            return {i, end};
        }
        return {-1, -1};
    }

    qsizetype keyLine(const QString& sectionText, const QString& key) const
    {
        const auto [header, end] = section(sectionText);
        if (header < 0)
            return -1;
        for (qsizetype i = header + 1; i < end; ++i) {
            const auto found = keyName(lines[i]);
            if (found && same(*found, key))
                return i;
        }
        return -1;
    }

    QStringList keys(const QString& sectionText) const
    {
        QStringList result;
        const auto [header, end] = section(sectionText);
        if (header < 0)
            return result;
        for (qsizetype i = header + 1; i < end; ++i) {
            if (const auto found = keyName(lines[i]))
                result.append(*found);
        }
        return result;
    }
};

// A value is one line of the file: a line break inside it would start a new line, and
// the rest of the value would read back as a key of its own.
QString oneLine(const QString& value)
{
    QString result = value;
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    result.replace(u'\r', u' ');
    result.replace(u'\n', u' ');
    return result;
}

std::optional<int> toInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    int value = 0;
    // Hexadecimal as "$1F" or "0x1F", as the platform's string-to-integer read it.
    if (trimmed.startsWith(u'$'))
        value = trimmed.mid(1).toInt(&ok, 16);
    else if (trimmed.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toInt(&ok, 16);
    else
        value = trimmed.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

IniError::IniError(const QString& path, const QString& reason, const QString& afterward)
    : std::runtime_error(QStringLiteral("O arquivo de configuração \"%1\" não pôde ser lido: %2. %3")
                             .arg(path, reason, afterward)
                             .toStdString()),
      m_message(QString::fromUtf8(what()))
{
}

IniFile::IniFile(QString path, std::chrono::milliseconds turnWait)
    : m_path(std::move(path)), m_turnWait(turnWait)
{
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const IniLines ini = IniLines::load(m_path);
    const qsizetype line = ini.keyLine(section, key);
    if (line < 0)
        return defaultValue;
    const QString& text = ini.lines[line];
    return text.mid(text.indexOf(u'=') + 1).trimmed();
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    return toInteger(readString(section, key, QString())).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const WriteTurn turn(m_path, m_turnWait);
    IniLines ini = IniLines::load(m_path);
    const QString entry = key.trimmed() + u'=' + oneLine(value);
    const qsizetype existing = ini.keyLine(section, key);
    if (existing >= 0) {
        // Keep the key as the file spells it; only the value changes.
        const QString& old = ini.lines[existing];
        ini.lines[existing] = old.left(old.indexOf(u'=')) + u'=' + oneLine(value);
    } else {
        const auto [header, end] = ini.section(section);
        if (header < 0) {
            ini.lines.append(u'[' + section.trimmed() + u']');
            ini.lines.append(entry);
        } else {
            // After the section's last non-blank line, so blank separators stay below it.
            qsizetype at = end;
            while (at > header + 1 && ini.lines[at - 1].trimmed().isEmpty())
                --at;
            ini.lines.insert(at, entry);
        }
    }
    ini.save(m_path);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString& section) const
{
    return !readSection(section).isEmpty();
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return IniLines::load(m_path).keyLine(section, key) >= 0;
}

QStringList IniFile::readSection(const QString& section) const
{
    return IniLines::load(m_path).keys(section);
}

QStringList IniFile::readSections() const
{
    const IniLines ini = IniLines::load(m_path);
    QStringList result;
    for (const QString& line : ini.lines) {
        const auto name = IniLines::sectionName(line);
        if (name && !result.contains(*name, Qt::CaseInsensitive))
            result.append(*name);
    }
    return result;
}

void IniFile::eraseSection(const QString& section)
{
    const WriteTurn turn(m_path, m_turnWait);
    IniLines ini = IniLines::load(m_path);
    bool changed = false;
    for (auto range = ini.section(section); range.first >= 0; range = ini.section(section)) {
        ini.lines.remove(range.first, range.second - range.first);
        changed = true;
    }
    if (changed)
        ini.save(m_path);
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const WriteTurn turn(m_path, m_turnWait);
    IniLines ini = IniLines::load(m_path);
    const qsizetype line = ini.keyLine(section, key);
    if (line < 0)
        return;
    ini.lines.remove(line);
    ini.save(m_path);
}

} // namespace port
