#pragma once

#include <stdexcept>

#include <QString>

namespace core {

// A plain error of the program, raised with a Portuguese text meant for the user, such as
// "Não é possível criar o diretório: ...". The application-wide handler shows it as it is.
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString& mensagem);
    const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A text that was read as a number or a date and is not one (the classic conversion error,
// kept in its English wording: "'abc' is not a valid integer value"). The application-wide
// handler gives it the "Data ou Número Inválido." message.
class ErroConversao : public std::runtime_error {
public:
    explicit ErroConversao(const QString& mensagem);
    const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

} // namespace core
