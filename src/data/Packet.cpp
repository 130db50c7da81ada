#include "data/Packet.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "data/PacketForms.h"
#include "data/PacketWriter.h"
#include "port/AtomicFile.h"
#include "port/PtBr.h"

namespace data {

namespace {

// "o limite é de 256 MB, 2.000.000 registros e 16.000.000 valores"
QString boundsText(const PacketBounds& bounds)
{
    constexpr qint64 kMb = qint64(1) << 20;
    const QString bytes = bounds.fileBytes % kMb == 0
                              ? port::PtBr::formatCount(bounds.fileBytes / kMb) + QStringLiteral(" MB")
                              : port::PtBr::formatCount(bounds.fileBytes) + QStringLiteral(" bytes");
    return QStringLiteral("o limite é de %1, %2 registros e %3 valores")
        .arg(bytes, port::PtBr::formatCount(bounds.rows), port::PtBr::formatCount(bounds.values));
}

QString userText(PacketError::Cause cause, const QString& path, qsizetype position)
{
    switch (cause) {
    case PacketError::Cause::Missing:
        return QStringLiteral("O arquivo \"%1\" não foi encontrado.").arg(path);
    case PacketError::Cause::Unreadable:
        return QStringLiteral(
                   "O arquivo \"%1\" não pôde ser lido (sem permissão de leitura ou erro do disco).")
            .arg(path);
    case PacketError::Cause::NotAFile:
        return QStringLiteral("O caminho \"%1\" não é de um arquivo comum (é uma pasta, um dispositivo ou um "
                              "canal) e não foi lido.")
            .arg(path);
    case PacketError::Cause::TooLarge: {
        const QString limite = boundsText(kPacketBounds);
        if (path.isEmpty())
            return QStringLiteral("Os dados recebidos são grandes demais para um pacote de dados (%1).")
                .arg(limite);
        return QStringLiteral(
                   "O arquivo \"%1\" é grande demais para um pacote de dados (%2). O arquivo não foi "
                   "lido nem alterado.")
            .arg(path, limite);
    }
    case PacketError::Cause::Damaged:
        break;
    }
    const QString where = position < 0 ? QString() : QStringLiteral(" (defeito na posição %1)").arg(position);
    if (path.isEmpty())
        return QStringLiteral("Os dados recebidos estão danificados ou não são um pacote de dados válido%1.")
            .arg(where);
    return QStringLiteral("O arquivo \"%1\" está danificado ou não é um pacote de dados válido%2. O arquivo "
                          "não foi lido nem alterado.")
        .arg(path, where);
}

} // namespace

PacketError::PacketError(const QString& message, qsizetype position)
    : PacketError(Cause::Damaged, QString(), message, position)
{
}

PacketError::PacketError(Cause cause, const QString& path, const QString& message, qsizetype position)
    : std::runtime_error(userText(cause, path, position).toStdString()), m_message(message), m_cause(cause),
      m_path(path), m_position(position)
{
}

PacketError::PacketError(Cause cause, const QString& path, const UserText& told)
    : PacketError(cause, path, told.text, told.text, -1)
{
}

PacketError::PacketError(Cause cause, const QString& path, const QString& text, const QString& message,
                         qsizetype position)
    : std::runtime_error(text.toStdString()), m_message(message), m_cause(cause), m_path(path),
      m_position(position)
{
}

PacketError PacketError::tooLargeToWrite(const QString& path, const PacketBounds& bounds,
                                         const QString& message)
{
    QString text = QStringLiteral("O arquivo \"%1\" não foi gravado: ficaria grande demais para um pacote de "
                                  "dados (%2), e o programa não conseguiria lê-lo de novo.")
                       .arg(path, boundsText(bounds));
    if (QFileInfo::exists(path))
        text += QStringLiteral(" O arquivo que já existia com esse nome não foi alterado.");
    return PacketError(Cause::TooLarge, path, text, path + QStringLiteral(": ") + message, -1);
}

namespace {

void writePacket(const ClientDataSet& dataSet, PacketSink& sink, PacketFormat format)
{
    switch (format) {
    case PacketFormat::Utf8Xml:
        writeXmlPacket(dataSet, sink, true);
        break;
    case PacketFormat::AnsiXml:
        writeXmlPacket(dataSet, sink, false);
        break;
    case PacketFormat::Binary:
        writeBinaryPacket(dataSet, sink);
        break;
    }
    sink.flush();
}

// Writes the chunks of one file on a thread of its own, so that the file system takes one
// chunk while the encoder fills the next. There are two buffers: the one the encoder fills,
// and the one being written (or free, once written); handing a full one over gives the free
// one back, so nothing is copied and the encoder waits only when the disk is slower than it.
// The first write error (port::IoError) is rethrown on the encoder's thread at its next
// handover or at finish(), and nothing more is written after it. The destructor waits for
// the write in progress and drops a chunk not yet begun, so no write outlives its owner.
class ChunkWriter {
public:
    explicit ChunkWriter(port::AtomicFileWriter& file) : m_file(file), m_thread([this] { run(); }) {}
    ~ChunkWriter() { stop(); }
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    // Takes the first `used` bytes of buffer and leaves the free buffer in its place.
    void handOver(std::string& buffer, qsizetype used)
    {
        std::unique_lock lock(m_mutex);
        m_written.wait(lock, [this] { return !m_busy; });
        if (m_error)
            std::rethrow_exception(m_error);
        buffer.swap(m_free);
        m_used = used;
        m_busy = true;
        lock.unlock();
        m_ready.notify_one();
    }

    // Waits until every chunk handed over is written.
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_written.wait(lock, [this] { return !m_busy; });
        if (m_error)
            std::rethrow_exception(m_error);
    }

    // Waits until every chunk handed over is written and ends the thread.
    void finish()
    {
        std::unique_lock lock(m_mutex);
        m_written.wait(lock, [this] { return !m_busy; });
        const std::exception_ptr error = m_error;
        lock.unlock();
        stop();
        if (error)
            std::rethrow_exception(error);
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_ready.wait(lock, [this] { return m_busy || m_stop; });
            if (m_stop)
                return;
            // While busy, the chunk in m_free belongs to this thread alone.
            lock.unlock();
            std::exception_ptr error;
            try {
                m_file.write(m_free.data(), m_used);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (error && !m_error)
                m_error = error;
            m_busy = false;
            m_written.notify_one();
        }
    }

    void stop() noexcept
    {
        if (!m_thread.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_ready.notify_one();
        m_thread.join();
    }

    port::AtomicFileWriter& m_file;
    std::mutex m_mutex;
    std::condition_variable m_ready;   // a chunk to write, or the end
    std::condition_variable m_written; // the chunk is written
    std::string m_free;                // the buffer the encoder does not hold (empty at first)
    qsizetype m_used = 0;              // bytes of m_free to write
    bool m_busy = false;               // m_free holds a chunk not yet written
    bool m_stop = false;
    std::exception_ptr m_error;
    std::thread m_thread; // last: it starts once everything above is ready
};

int dataFieldCount(const std::vector<FieldDef>& fields)
{
    return int(
        std::count_if(fields.begin(), fields.end(), [](const FieldDef& f) { return f.isDataField(); }));
}

bool hasNestedField(const std::vector<FieldDef>& fields)
{
    return std::any_of(fields.begin(), fields.end(),
                       [](const FieldDef& f) { return f.isDataField() && f.type == FieldType::Nested; });
}

// What a writer of a packet file lets through: the records and values the readers will count,
// nested ones included, and the file's bytes, within `bounds`. Past a bound it throws
// PacketError::tooLargeToWrite for the file, before the bytes that pass it are written.
class PacketWriteBudget {
public:
    // For a packet written whole (takeRecords), or record by record with these fields (takeRecord).
    PacketWriteBudget(const QString& path, const PacketBounds& bounds, std::vector<FieldDef> fields = {})
        : m_path(path), m_bounds(bounds), m_records(bounds), m_fields(std::move(fields)),
          m_dataFields(dataFieldCount(m_fields)), m_nested(hasNestedField(m_fields))
    {
    }

    // Every record of the dataset's packet.
    void takeRecords(const ClientDataSet& dataSet)
    {
        counted([&] { takeAll(m_records, dataSet); });
    }

    // One record more.
    void takeRecord(const std::vector<db::Value>& values)
    {
        counted([&] {
            m_records.take(1, quint64(m_dataFields), -1);
            if (m_nested)
                takeNested(m_records, m_fields, values);
        });
    }

    // `n` bytes more of the file.
    void takeBytes(qint64 n)
    {
        if (n > m_bounds.fileBytes - m_bytes)
            throw PacketError::tooLargeToWrite(m_path, m_bounds,
                                               QStringLiteral("more than %1 bytes (%2 more after %3)")
                                                   .arg(m_bounds.fileBytes)
                                                   .arg(n)
                                                   .arg(m_bytes));
        m_bytes += n;
    }

private:
    template <typename Count> void counted(Count&& count)
    {
        try {
            count();
        } catch (const PacketError& e) {
            if (e.cause() != PacketError::Cause::TooLarge)
                throw;
            throw PacketError::tooLargeToWrite(m_path, m_bounds, e.message());
        }
    }

    static void takeNested(PacketBudget& budget, const std::vector<FieldDef>& fields,
                           const std::vector<db::Value>& values)
    {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].isDataField() && fields[i].type == FieldType::Nested && !values[i].isNull())
                takeAll(budget, readNestedPacket(values[i].toBytes()));
    }

    static void takeAll(PacketBudget& budget, const ClientDataSet& dataSet)
    {
        const auto& fields = dataSet.fieldDefs();
        budget.take(packetRowCount(dataSet), quint64(dataFieldCount(fields)), -1);
        if (hasNestedField(fields))
            forEachPacketRow(dataSet, [&](const std::vector<db::Value>& values, int) {
                takeNested(budget, fields, values);
            });
    }

    QString m_path;
    PacketBounds m_bounds;
    PacketBudget m_records;
    std::vector<FieldDef> m_fields;
    int m_dataFields;
    bool m_nested;
    qint64 m_bytes = 0;
};

} // namespace

quint64 packetRowCount(const ClientDataSet& dataSet)
{
    quint64 rows = dataSet.deletedRows().size();
    for (int r = 0; r < dataSet.physicalRowCount(); ++r)
        rows += dataSet.physicalRow(r).status == UpdateStatus::Modified ? 2 : 1;
    return rows;
}

db::Value storedPacketValue(const ClientDataSet& dataSet, int field, db::Value value)
{
    const FieldType type = dataSet.field(field).type;
    if (type != FieldType::String && type != FieldType::WideString && !isIntegerType(type))
        return value;
    db::Value stored = dataSet.normalizedValue(field, value);
    // Cut to the field's width, a text may end in a blank, which reading it again would drop:
    // dropped now, so that what is read is written and read back the same.
    if (const auto* text = std::get_if<QString>(&stored.storage()); text != nullptr && text->endsWith(u' '))
        stored = dataSet.normalizedValue(field, stored);
    return stored;
}

QByteArray packetBytes(const ClientDataSet& dataSet, PacketFormat format)
{
    QByteArray bytes;
    PacketSink sink([&](const char* data, qsizetype n) { bytes.append(data, n); });
    writePacket(dataSet, sink, format);
    return bytes;
}

// The file system takes a chunk while the next one is being encoded: a layout of a million
// rows is written in about the time of its plain bytes.
constexpr qsizetype kChunk = 1 << 20;

void savePacket(const ClientDataSet& dataSet, const QString& path, PacketFormat format,
                const PacketBounds& bounds)
{
    PacketWriteBudget budget(path, bounds);
    budget.takeRecords(dataSet);
    // On any failure the writer is stopped before the file is dropped, and the target stays
    // as it was.
    port::AtomicFileWriter file(path);
    ChunkWriter writer(file);
    PacketSink sink(
        [&](std::string& buffer, qsizetype used) {
            budget.takeBytes(used);
            writer.handOver(buffer, used);
        },
        kChunk);
    writePacket(dataSet, sink, format);
    writer.finish();
    file.commit();
}

// Destroyed in reverse: the encoder, its buffer, the writing thread (stopped before), the file.
struct PacketFileWriter::Impl {
    Impl(const std::vector<FieldDef>& fields, const QString& path, bool utf8, const PacketBounds& bounds)
        : budget(path, bounds, fields), file(path), writer(file),
          sink(
              [this](std::string& buffer, qsizetype used) {
                  budget.takeBytes(used);
                  writer.handOver(buffer, used);
              },
              kChunk),
          packet(fields, sink, utf8)
    {
    }

    PacketWriteBudget budget;
    port::AtomicFileWriter file;
    ChunkWriter writer;
    PacketSink sink;
    XmlPacketWriter packet;
};

PacketFileWriter::PacketFileWriter(const std::vector<FieldDef>& fields, const QString& path,
                                   PacketFormat format, const PacketBounds& bounds)
{
    if (format == PacketFormat::Binary)
        throw PacketError(QStringLiteral("The binary form is not written record by record"));
    m_impl = std::make_unique<Impl>(fields, path, format == PacketFormat::Utf8Xml, bounds);
}

PacketFileWriter::~PacketFileWriter() = default;

void PacketFileWriter::append(const std::vector<db::Value>& values)
{
    m_impl->budget.takeRecord(values);
    m_impl->packet.putRow(values);
}

ClientDataSet PacketFileWriter::readBack()
{
    m_impl->sink.flush();
    m_impl->writer.wait();
    return readXmlPacket(m_impl->file.writtenBytes() + kXmlPacketEnd);
}

void PacketFileWriter::commit()
{
    m_impl->packet.finish();
    m_impl->sink.flush();
    m_impl->writer.finish();
    m_impl->file.commit();
}

const QString& PacketFileWriter::path() const
{
    return m_impl->file.path();
}

PacketFormat detectPacketFormat(const QByteArray& bytes)
{
    if (bytes.size() >= kBinaryMagicSize &&
        std::memcmp(bytes.constData(), kBinaryMagic, kBinaryMagicSize) == 0)
        return PacketFormat::Binary;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return PacketFormat::Utf8Xml;
    if (bytes.startsWith('<')) {
        const qsizetype close = bytes.indexOf("?>");
        const QByteArray declaration = bytes.startsWith("<?") && close > 0 ? bytes.left(close) : QByteArray();
        return declaration.toLower().contains("utf-8") ? PacketFormat::Utf8Xml : PacketFormat::AnsiXml;
    }
    throw PacketError(
        QStringLiteral(
            "Invalid data packet: the first character is not '<' (neither XML nor a binary packet)"),
        0);
}

ClientDataSet packetFromBytes(const QByteArray& bytes)
{
    if (detectPacketFormat(bytes) == PacketFormat::Binary)
        return readBinaryPacket(bytes);
    return readXmlPacket(bytes);
}

namespace {

// The bytes of a packet file. A folder, a device or a pipe is refused before it is opened
// (reading /dev/zero never ends, opening a pipe waits for a writer), and so is a file beyond
// the bound of a packet, before any of it is read.
QByteArray packetFileBytes(const QString& path)
{
    const auto notAFile = [&path] {
        return PacketError(PacketError::Cause::NotAFile, path,
                           QStringLiteral("%1 is not a regular file").arg(path));
    };
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        throw notAFile();
    // Never a file that a write in place has left cut (port::openForReading), whose refusal names
    // its cause in the clerk's words.
    QFile file(path);
    if (const port::ReadOpening opened = port::openForReading(file); !opened) {
        if (!file.exists())
            throw PacketError(PacketError::Cause::Missing, path,
                              QStringLiteral("Cannot open data packet %1: %2").arg(path, opened.refusal));
        throw PacketError(PacketError::Cause::Unreadable, path,
                          PacketError::UserText{QStringLiteral("O arquivo \"%1\" não pôde ser lido: %2. O arquivo "
                                                               "não foi alterado.")
                                                    .arg(path, opened.refusal)});
    }
    // What was opened, which may not be what was looked at a moment before.
    struct stat opened {};
    if (fstat(file.handle(), &opened) != 0 || !S_ISREG(opened.st_mode))
        throw notAFile();
    const qint64 size = opened.st_size;
    if (size > kPacketBounds.fileBytes)
        throw PacketError(PacketError::Cause::TooLarge, path,
                          QStringLiteral("Data packet %1 too large: %2 bytes").arg(path).arg(size));
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(bytes.data() + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    char more = 0;
    if (file.error() != QFileDevice::NoError)
        throw PacketError(PacketError::Cause::Unreadable, path,
                          QStringLiteral("Cannot read data packet %1: %2").arg(path, file.errorString()));
    if (got != size || file.read(&more, 1) != 0)
        throw PacketError(PacketError::Cause::Unreadable, path,
                          QStringLiteral("Data packet %1 changed while it was read").arg(path));
    return bytes;
}

// Reads the file and passes its bytes to `read`; errors name the file.
template <typename Read> auto readPacketFile(const QString& path, Read&& read)
{
    const QByteArray bytes = packetFileBytes(path);
    try {
        return read(bytes);
    } catch (const PacketError& e) {
        throw PacketError(e.cause(), path, path + QStringLiteral(": ") + e.message(), e.position());
    }
}

} // namespace

ClientDataSet loadPacket(const QString& path)
{
    return readPacketFile(path, [](const QByteArray& bytes) { return packetFromBytes(bytes); });
}

void forEachPacketRecord(const QString& path, const RecordSink& record)
{
    readPacketFile(path, [&record](const QByteArray& bytes) {
        if (detectPacketFormat(bytes) != PacketFormat::Binary) {
            readXmlPacket(bytes, record);
            return;
        }
        const ClientDataSet dataSet = readBinaryPacket(bytes);
        for (int i = 0; i < dataSet.recordCount(); ++i)
            record(dataSet.recordAt(i));
    });
}

} // namespace data
