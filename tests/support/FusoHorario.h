#pragma once

#include <optional>

#include <QByteArray>

namespace testsupport {

// While it lives, the process keeps time in the zone `zona` (a name of the zone database, such
// as "America/Cuiaba"), as a clerk's machine set to it does: TZ is set and the C library told.
// The destructor puts TZ back as it was.
class ComFusoHorario {
public:
    explicit ComFusoHorario(const char* zona);
    ~ComFusoHorario();
    ComFusoHorario(const ComFusoHorario&) = delete;
    ComFusoHorario& operator=(const ComFusoHorario&) = delete;

private:
    std::optional<QByteArray> m_anterior;
};

// The zones of Brazil whose daylight-saving time began at midnight, so that the first local
// midnight of it (2018-11-04 in both) never happened on a machine set to them.
inline const char* const kZonasComMeiaNoiteAusente[] = {"America/Cuiaba", "America/Sao_Paulo"};

} // namespace testsupport
