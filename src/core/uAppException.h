#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <QApplication>
#include <QString>

#include "port/MessageService.h"

// The application-wide exception handler: every error that no screen handles is turned
// into one Portuguese message box. Access violations are no exceptions in C++ and have no
// branch here.
namespace core {

// The kind of an error, as the handler tells them apart.
enum class ClasseExcecao {
    Dados,     // the dataset layer (data::DataSetError, data::PacketError)
    Conversao, // a text read as a number or date (core::ErroConversao)
    Outra,     // everything else, the database driver's errors (db::DbError) among them
};

struct TraducaoExcecao {
    std::optional<port::Message> caixa; // nothing for an empty message
    // A lost connection: the database layer attaches again at the clerk's next action, not the
    // handler (a server out of reach would cost a second wait and a second box).
    bool reconectar = false;
};

// The box the handler shows for an error of `classe` with the message `msg`; pure.
TraducaoExcecao traduzirExcecao(ClasseExcecao classe, const QString& msg);
// The class and message of a caught exception.
ClasseExcecao classeDe(const std::exception& e);
QString mensagemDe(const std::exception& e);

// The handler object: translates and shows through the message service, one box per error.
// Never throws. UI thread only.
class TfrmAppException {
public:
    void AppException(const std::exception& e) const;
    void AppException(std::exception_ptr e) const;
};

// The program's application object: every event is dispatched inside a catch, so an error
// escaping a slot or an event handler ends in the handler instead of ending the program.
class Aplicacao : public QApplication {
public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    TfrmAppException& tratador() { return m_tratador; }

private:
    TfrmAppException m_tratador;
};

// Reports an error through the program's handler (with its reconnection) or, without the
// program's application object (tests, tools), through a plain one.
void tratarErro(std::exception_ptr erro);

} // namespace core
