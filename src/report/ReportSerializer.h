#pragma once

#include <stdexcept>

#include <QByteArray>

#include "report/ReportLayout.h"

namespace report {

// A stored layout that cannot be read: not one of ours, a newer version, or damaged.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stored form of a layout (the LAYOUT blob of RB_RELATORIOS and ".RTM" files): an
// 8-byte magic "ZNDRPT", CR LF, a 16-bit big-endian version, then the layout in Qt's data
// stream form. Readers refuse other bytes with LayoutError and never crash on them.
class ReportSerializer {
public:
    static constexpr char kMagic[8] = {'Z', 'N', 'D', 'R', 'P', 'T', '\r', '\n'};
    static constexpr quint16 kVersion = 1;

    [[nodiscard]] static QByteArray save(const ReportLayout& layout);
    [[nodiscard]] static ReportLayout load(const QByteArray& bytes);    // throws LayoutError
    [[nodiscard]] static bool looksLikeLayout(const QByteArray& bytes); // magic only
};

} // namespace report
