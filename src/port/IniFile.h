#pragma once

#include <chrono>
#include <stdexcept>

#include <QString>
#include <QStringList>

namespace port {

// A settings file that exists but is not understood: it cannot be opened, it is damaged
// (zero bytes in Windows-1252 text, UTF-8 or UTF-16 that does not decode) or it is far larger
// than any settings file. The message is Portuguese, for the user, and names the file.
class IniError : public std::runtime_error {
public:
    // What follows the reason unless told otherwise.
    static inline const QString kMendOrRemove = QStringLiteral("O arquivo não foi alterado; corrija-o ou apague-o.");

    // "O arquivo de configuração "<path>" não pôde ser lido: <reason>. <afterward>"
    IniError(const QString& path, const QString& reason, const QString& afterward = kMendOrRemove);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A settings file that behaves like the Windows INI files the program always used:
// sections and keys match without regard to case (accented letters too, as Windows
// compared them), the file is Windows-1252 with CRLF line ends, values are stored verbatim
// (no quoting or escaping), unknown sections, keys and comment lines are kept, every write
// reaches the file at once and every read re-reads the file, so two objects on one file see
// each other's writes. A missing file reads as empty; a write creates it. Values are read
// with the blanks around them trimmed; a line break inside a written value becomes a blank
// (the file holds one value per line). A section "exists" when it holds at least one key.
// A file saved as Unicode, with a byte-order mark (UTF-16 in either byte order, or UTF-8), is
// read as such and written back in its own form; so is one without a mark whose bytes are
// valid UTF-8 holding a character outside ASCII, as Linux editors save. Any other file is
// Windows-1252. Reads and writes of a file that is not
// understood throw IniError and leave it as it is: it is never rewritten from a guess.
// Writes throw port::IoError when the file cannot be written. The writes of processes on one
// folder take turns, so each keeps the keys the others wrote; of two writes of one key, the
// later stands. A write waits for its turn at most `turnWait`, many times what a turn of the
// others takes; past it another program holds the folder (a stopped or stuck one holds it for
// ever), and the write is refused with IoError ("Outro programa está usando a pasta do
// arquivo"), the file left as it was. A settings file that is a symbolic link is read and written
// through the link, which stays (port::ReplacedFile); its writes take their turn in the folder of
// the file the link points to. A file that several clerks share keeps its owner, group, mode and
// access list, and one with other names (hard links) keeps them all (port::AtomicFileWriter); the
// writes through its names in other folders take their turn on the file itself ("Outro programa
// está usando o arquivo" past `turnWait`). Reads never take the bytes of a write in place midway
// (port::openForReading); a file such a write may have left cut is refused saying what was found
// and the way out, if any, instead of "corrija-o ou apague-o" (mending its text keeps its mark).
class IniFile {
public:
    static constexpr std::chrono::milliseconds kTurnWait{5000};

    explicit IniFile(QString path, std::chrono::milliseconds turnWait = kTurnWait);
    const QString& fileName() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // "1"/"0" as written by writeBool; any other integer text: non-zero is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSection(const QString& section) const; // key names
    QStringList readSections() const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

private:
    QString m_path;
    std::chrono::milliseconds m_turnWait;
};

} // namespace port
