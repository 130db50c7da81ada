#pragma once

#include <QStringList>

// Layout groups that several suites run together.
namespace grupos {

// The asset registers of the initial load.
inline QStringList bensDoRegistro()
{
    return {QStringLiteral("BENS_IMOVEIS"), QStringLiteral("BENS_MOVEIS")};
}

// The asset layouts of a monthly load.
inline QStringList bensDoMes()
{
    return {QStringLiteral("BENS_IMOVEIS"),
            QStringLiteral("BENS_MOVEIS"),
            QStringLiteral("BENS_IMOVEIS_EMPENHO"),
            QStringLiteral("BENS_MOVEIS_EMPENHO"),
            QStringLiteral("BAIXA_BENS_IMOVEIS"),
            QStringLiteral("BAIXA_BENS_MOVEIS"),
            QStringLiteral("DEPRECIACAO_BENS_IMOVEIS"),
            QStringLiteral("DEPRECIACAO_BENS_MOVEIS"),
            QStringLiteral("ITEM_DEPRECIACAO_BENS_IMOVEIS"),
            QStringLiteral("ITEM_DEPRECIACAO_BENS_MOVEIS"),
            QStringLiteral("REAVALIACAO_BENS"),
            QStringLiteral("ITEM_REAVALIACAO_BENS_IMOVEIS"),
            QStringLiteral("ITEM_REAVALIACAO_BENS_MOVEIS")};
}

// The treasury layouts of a monthly load.
inline QStringList tesourariaDoMes()
{
    return {QStringLiteral("AGENCIA"),
            QStringLiteral("BANCO_NAO_OFICIAL"),
            QStringLiteral("CONTA_BANCARIA"),
            QStringLiteral("CONTA_BANCARIA_INATIVA"),
            QStringLiteral("CONTA_BANCARIA_INAT_DOCUMENTO"),
            QStringLiteral("MOVIMENTO_BANCO"),
            QStringLiteral("MOVIMENTO_CAIXA")};
}

} // namespace grupos
