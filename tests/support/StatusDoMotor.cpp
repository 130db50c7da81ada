/*
 * Builds the db::DbError that the Firebird layer throws for a hand-made status vector:
 * db::fb::raise is made to throw on the padded vector, and the error is caught and returned.
 */
#include "support/StatusDoMotor.h"

#include <cstdint>

#include "db/FbStatus.h"
#include "db/ServerEvent.h"

namespace testsupport {

db::DbError erroDoMotor(std::vector<ISC_STATUS> itens, const QString& servidor, const QString& banco,
                        const QString& usuario, bool aoConectar)
{
    const db::fb::CallMoment momento = aoConectar ? db::fb::CallMoment::Attaching : db::fb::CallMoment::Working;
    // The rest of the vector is filled with isc_arg_end, so it is full length and ends after the
    // given items.
    itens.resize(ISC_STATUS_LENGTH, isc_arg_end);
    try {
        db::fb::raise(itens.data(), {},
                      db::fb::serverEventLines(db::fb::serverEvent(itens.data(), momento), servidor, banco, usuario));
    } catch (const db::DbError& e) {
        return e;
    }
}

ISC_STATUS textoDoStatus(const char* texto)
{
    return ISC_STATUS(reinterpret_cast<std::intptr_t>(texto));
}

} // namespace testsupport
