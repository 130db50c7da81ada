/*
 * Turns a failed apply into the user's message: causaFalhaGravacao picks the result's failure,
 * else its first refused row, and asks the error translator for its cause, and
 * mensagemFalhaGravacao then chooses among that cause, `linha` and `recusa`.
 */
#include "core/FalhaGravacao.h"

#include "core/TrataErros.h"

namespace core {

QString causaFalhaGravacao(const data::ApplyResult& resultado)
{
    if (const data::ApplyError* falha = resultado.failure())
        return causaErroGravacao(falha->message);
    return resultado.errors.empty() ? QString() : causaErroGravacao(resultado.errors.front().message);
}

QString mensagemFalhaGravacao(const data::ApplyResult& resultado, const QString& recusa, const QString& linha)
{
    const QString causa = causaFalhaGravacao(resultado);
    if (!causa.isEmpty())
        return linha + QStringLiteral("\r\r") + causa;
    return resultado.failure() ? linha : recusa;
}

} // namespace core
