/*
 * Builds both error types, keeping the QString for the handler and its standard-string copy for
 * what().
 */
#include "core/Excecoes.h"

namespace core {

Erro::Erro(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
{
}

ErroConversao::ErroConversao(const QString& mensagem)
    : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
{
}

} // namespace core
