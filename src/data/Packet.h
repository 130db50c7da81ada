#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "data/ClientDataSet.h"

namespace data {

// The three forms of a data-packet file.
enum class PacketFormat {
    Utf8Xml, // the APLIC form: UTF-8, one line, the exact bytes the court's importer reads
    AnsiXml, // the plain XML form: Windows-1252 text, no encoding in the declaration
    Binary,  // our own compact form for local settings files (see PacketBinary.cpp)
};

// What a packet may hold, nested datasets included, so that no file makes a reader take more
// memory than a real one needs (the largest real packets are tens of MB and a few hundred
// thousand records): the file's bytes, its records, and its values (records times fields,
// counted whether present or not, as each takes its room in memory). The readers refuse a
// packet beyond kPacketBounds, and the writers of packet files refuse to write one, so that
// nothing is written that the program cannot read again.
struct PacketBounds {
    qint64 fileBytes;
    qint64 rows;
    qint64 values;
};
inline constexpr PacketBounds kPacketBounds{
    .fileBytes = qint64(256) << 20, .rows = 2'000'000, .values = 16'000'000};

// A file or buffer that is no valid data packet, or a packet too large to be written. message()
// is technical English naming what was wrong and where (byte offset), for logs and tests; what()
// is the Portuguese text the user reads: which file, whether it is missing, unreadable, damaged,
// no file at all (a folder, a device) or beyond the bounds above, and that it was neither read
// nor changed (or, for a writer, not written).
class PacketError : public std::runtime_error {
public:
    enum class Cause { Damaged, Missing, Unreadable, NotAFile, TooLarge };

    // Damaged bytes; `position` is where the damage was found (a byte of the binary form, a
    // character of the text of an XML form), -1 when it is not known.
    explicit PacketError(const QString& message, qsizetype position = -1);
    PacketError(Cause cause, const QString& path, const QString& message, qsizetype position = -1);
    // An error told by a layer above, which knows more than the reader (which court table is
    // missing, and where its folder is set): `text` is the Portuguese text for the user, both
    // what() and message().
    struct UserText {
        QString text;
    };
    PacketError(Cause cause, const QString& path, const UserText& told);
    // A packet that would pass `bounds` once written to `path` (TooLarge): nothing was written
    // there, and the file of that name stays as it was. `message` says which bound.
    static PacketError tooLargeToWrite(const QString& path, const PacketBounds& bounds,
                                       const QString& message);

    const QString& message() const { return m_message; }
    Cause cause() const { return m_cause; }
    const QString& path() const { return m_path; } // empty for bytes that came from no file
    qsizetype position() const { return m_position; }

private:
    PacketError(Cause cause, const QString& path, const QString& text, const QString& message,
                qsizetype position);

    QString m_message;
    Cause m_cause;
    QString m_path;
    qsizetype m_position;
};

// Whether text holds a character that XML 1.0 cannot carry: a control character other than
// tab, line feed and carriage return, a lone surrogate, U+FFFE or U+FFFF. The packet writer
// writes each such character as a blank (in a field's attribute name, as "_"), so callers
// that want the user told ask this first.
bool hasXmlInvalidChars(QStringView text);

// The packet of a dataset: every record in the order of appending, fields in their order;
// records of a change log that was not merged carry their RowState. Lookup fields are left out.
QByteArray packetBytes(const ClientDataSet& dataSet, PacketFormat format = PacketFormat::Utf8Xml);
// Written to a temporary file and renamed over path. A packet beyond `bounds` is not written
// (PacketError::tooLargeToWrite): its records and values are counted before the temporary file
// is made, its bytes as they are written. Either way the target stays as it was. Throws
// port::IoError or PacketError.
void savePacket(const ClientDataSet& dataSet, const QString& path,
                PacketFormat format = PacketFormat::Utf8Xml, const PacketBounds& bounds = kPacketBounds);

// A packet in an XML form written record by record: to a temporary file beside `path` as the
// records come, renamed over path on commit(). The bytes are those savePacket writes for a
// dataset with these fields and records (unchanged ones: no change log). A record or a byte
// beyond `bounds` throws PacketError::tooLargeToWrite. Destroyed without commit(), it leaves the
// target as it was. Throws port::IoError or PacketError.
class PacketFileWriter {
public:
    PacketFileWriter(const std::vector<FieldDef>& fields, const QString& path,
                     PacketFormat format = PacketFormat::Utf8Xml, const PacketBounds& bounds = kPacketBounds);
    ~PacketFileWriter();
    PacketFileWriter(const PacketFileWriter&) = delete;
    PacketFileWriter& operator=(const PacketFileWriter&) = delete;

    // A record's values as the dataset stores them (normalizedValue).
    void append(const std::vector<db::Value>& values);
    // The packet of the records written so far, read back from the temporary file.
    ClientDataSet readBack();
    void commit();
    const QString& path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Reads any of the three forms (told apart by their first bytes) into an active dataset
// with the packet's fields. Throws PacketError.
ClientDataSet packetFromBytes(const QByteArray& bytes);
// Throws PacketError (also for a missing or unreadable file).
ClientDataSet loadPacket(const QString& path);
// Receives the records of a packet one at a time.
using RecordSink = std::function<void(const RecordView&)>;
// The records of a packet file in order, as the loaded dataset shows them, handed to `record`
// one at a time and not kept: for a look over a large file. Throws PacketError as loadPacket.
void forEachPacketRecord(const QString& path, const RecordSink& record);
// Which form the bytes are in; throws PacketError when none.
PacketFormat detectPacketFormat(const QByteArray& bytes);

} // namespace data
