#include "data/Packet.h"

#include <cstring>
#include <future>
#include <string>

#include <QFile>

#include "data/PacketForms.h"
#include "data/PacketWriter.h"
#include "port/AtomicFile.h"

namespace data {

PacketError::PacketError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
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

} // namespace

db::Value storedPacketValue(const ClientDataSet& dataSet, int field, db::Value value)
{
    const FieldType type = dataSet.field(field).type;
    if (type != FieldType::String && type != FieldType::WideString && !isIntegerType(type))
        return value;
    return dataSet.normalizedValue(field, value);
}

QByteArray packetBytes(const ClientDataSet& dataSet, PacketFormat format)
{
    QByteArray bytes;
    PacketSink sink([&](const char* data, qsizetype n) { bytes.append(data, n); });
    writePacket(dataSet, sink, format);
    return bytes;
}

void savePacket(const ClientDataSet& dataSet, const QString& path, PacketFormat format)
{
    // The file system takes a chunk while the next one is being encoded: a layout of a
    // million rows is written in about the time of its plain bytes. Only one write is ever
    // in flight, and it is always waited for before the file is touched again (the future's
    // destructor waits as well, so an error in the encoder cannot leave a write running).
    port::AtomicFileWriter file(path);
    std::string inFlight;
    std::future<void> pending;
    auto finishPending = [&] {
        if (pending.valid())
            pending.get(); // rethrows the writer's IoError
    };
    PacketSink sink([&](const char* data, qsizetype n) {
        finishPending();
        inFlight.assign(data, size_t(n));
        pending = std::async(std::launch::async,
                             [&file, &inFlight] { file.write(inFlight.data(), qint64(inFlight.size())); });
    });
    writePacket(dataSet, sink, format);
    finishPending();
    file.commit();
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
    throw PacketError(QStringLiteral(
        "Invalid data packet: the first character is not '<' (neither XML nor a binary packet)"));
}

ClientDataSet packetFromBytes(const QByteArray& bytes)
{
    if (detectPacketFormat(bytes) == PacketFormat::Binary)
        return readBinaryPacket(bytes);
    return readXmlPacket(bytes);
}

ClientDataSet loadPacket(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PacketError(QStringLiteral("Cannot open data packet %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PacketError(QStringLiteral("Cannot read data packet %1: %2").arg(path, file.errorString()));
    try {
        return packetFromBytes(bytes);
    } catch (const PacketError& e) {
        throw PacketError(path + QStringLiteral(": ") + e.message());
    }
}

} // namespace data
