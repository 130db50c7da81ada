#pragma once

#include <stdexcept>

#include <QString>

namespace engine {

// A failure that stops a generation run: the screen shows "Erro na Geração dos Arquivos!"
// with message() as the description. Validation problems never take this road; they become
// log rows.
class ErroGeracao : public std::runtime_error {
public:
    explicit ErroGeracao(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A text that is no number, date or integer where one is needed. The texts are the ones the
// program always showed for these conversions; the error translator matches them.
class ErroConversao : public ErroGeracao {
public:
    using ErroGeracao::ErroGeracao;

    static ErroConversao numero(const QString& text)
    {
        return ErroConversao(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
    static ErroConversao data(const QString& text)
    {
        return ErroConversao(QStringLiteral("'%1' is not a valid date").arg(text));
    }
    static ErroConversao inteiro(const QString& text)
    {
        return ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
};

} // namespace engine
