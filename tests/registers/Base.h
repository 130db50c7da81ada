#pragma once

#include "ModuloComBanco.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace registrostest {

// Each test on a fresh copy of the fixture database with the registers' test rows.
class BaseRegistros : public coretest::ModuloComBanco<BaseRegistros> {
public:
    static constexpr const char* kScript = "tests/registers/registros_data.sql";
};

} // namespace registrostest
