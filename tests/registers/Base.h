#pragma once

#include <initializer_list>
#include <utility>

#include "ModuloComBanco.h"
#include "data/ClientDataSet.h"
#include "data/Packet.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace registrostest {

// A court table of integer codes and descriptions (<prefix>_CODIGO, <prefix>_DESCRICAO) in `pasta`.
inline void gravarTabelaTribunal(const QString& pasta, const char* arquivo, const char* prefixo,
                                 std::initializer_list<std::pair<int, const char*>> linhas)
{
    const QString p = QString::fromLatin1(prefixo);
    data::ClientDataSet tabela(
        {data::FieldDef{p + QStringLiteral("_CODIGO"), data::FieldType::Integer, 0},
         data::FieldDef{p + QStringLiteral("_DESCRICAO"), data::FieldType::String, 60}});
    tabela.createDataSet();
    for (const auto& [codigo, descricao] : linhas)
        tabela.appendRecord({db::Value(std::int64_t(codigo)), db::Value(QString::fromLatin1(descricao))});
    data::savePacket(tabela, pasta + u'/' + QString::fromLatin1(arquivo));
}

// Each test on a fresh copy of the fixture database with the registers' test rows.
class BaseRegistros : public coretest::ModuloComBanco<BaseRegistros> {
public:
    static constexpr const char* kScript = "tests/registers/registros_data.sql";
};

} // namespace registrostest
