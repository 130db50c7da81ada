/*
 * Keeps a server-method command's inputs and its result in one list. setParametro fills inputs 0
 * to entradas - 1, executar passes exactly those to executarMetodo and stores the answer right
 * after them, and parametro reads any slot, the result included.
 */
#include "core/CanalDataSnap.h"

#include <utility>

#include "core/Excecoes.h"

namespace core {

namespace {

[[noreturn]] void indiceInvalido(const QString& texto, qsizetype indice)
{
    throw Erro(QStringLiteral("Parâmetro %1 inexistente no comando %2.").arg(indice).arg(texto));
}

} // namespace

// The list holds entradas + 1 slots; e.g. 3 inputs use indices 0 to 2, and the result sits at 3.
ComandoDataSnap::ComandoDataSnap(QString texto, qsizetype entradas)
    : m_texto(std::move(texto)), m_entradas(entradas), m_parametros(entradas + 1)
{
}

ComandoDataSnap::~ComandoDataSnap() = default;

void ComandoDataSnap::setParametro(qsizetype indice, const QVariant& valor)
{
    if (indice < 0 || indice >= m_entradas)
        indiceInvalido(m_texto, indice);
    m_parametros[indice] = valor;
}

const QVariant& ComandoDataSnap::parametro(qsizetype indice) const
{
    if (indice < 0 || indice > m_entradas)
        indiceInvalido(m_texto, indice);
    return m_parametros[indice];
}

void ComandoDataSnap::executar()
{
    m_parametros[m_entradas] = executarMetodo(m_parametros.first(m_entradas));
}

CanalDataSnap::~CanalDataSnap() = default;

} // namespace core
