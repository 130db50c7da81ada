#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QStringView>

#include "data/ClientDataSet.h"

namespace data {

// A preallocated byte buffer that hands full chunks to a flush function (a file writer or a
// QByteArray), so a packet of a million rows never exists twice in memory.
class PacketSink {
public:
    // Takes the first `used` bytes of buffer and may leave another buffer of its own in its
    // place for the sink to fill next (grown to the capacity if smaller): a full chunk is
    // handed over, not copied.
    using Handover = std::function<void(std::string& buffer, qsizetype used)>;

    explicit PacketSink(std::function<void(const char*, qsizetype)> flush, qsizetype capacity = 1 << 20);
    PacketSink(Handover handover, qsizetype capacity);
    ~PacketSink();
    PacketSink(const PacketSink&) = delete;
    PacketSink& operator=(const PacketSink&) = delete;

    void put(const char* data, qsizetype n);
    void putInt(std::int64_t value);
    // Escaped text, written as UTF-8 (one to four bytes per character).
    void putEscapedUtf8(QStringView text);
    // Escaped text, written in Windows-1252 ('?' for characters it lacks).
    void putEscapedAnsi(QStringView text);
    void flush(); // hands over what is buffered; call once at the end
    // Direct writing: room for n bytes at the returned pointer (and on to rawLimit()), then
    // endRaw with the end of what was written (nothing else may be put in between).
    char* beginRaw(qsizetype n);
    char* rawLimit() { return m_buffer.data() + m_buffer.size(); }
    void endRaw(const char* end);

private:
    char* reserve(qsizetype n);

    Handover m_handover;
    qsizetype m_capacity;
    std::string m_buffer;
    qsizetype m_used = 0;
};

// The end of a packet in the XML forms, after its last ROW.
inline constexpr char kXmlPacketEnd[] = "</ROWDATA></DATAPACKET>";

class XmlRowWriter;

// A packet in the XML forms written record by record: the declaration and the fields when
// made, each record as it comes, the end on finish().
class XmlPacketWriter {
public:
    XmlPacketWriter(const std::vector<FieldDef>& fields, PacketSink& sink, bool utf8);
    ~XmlPacketWriter();
    XmlPacketWriter(const XmlPacketWriter&) = delete;
    XmlPacketWriter& operator=(const XmlPacketWriter&) = delete;

    // A record's values as the dataset stores them, with its change state (0: unchanged).
    void putRow(const std::vector<db::Value>& values, int rowState = 0);
    void finish();

private:
    PacketSink& m_sink;
    std::unique_ptr<XmlRowWriter> m_rows;
};

// The whole packet in the UTF-8 form (utf8) or the plain Windows-1252 form.
void writeXmlPacket(const ClientDataSet& dataSet, PacketSink& sink, bool utf8);
// Our binary form (PacketBinary.cpp).
void writeBinaryPacket(const ClientDataSet& dataSet, PacketSink& sink);

} // namespace data
