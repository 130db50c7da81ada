#pragma once

#include <QByteArray>
#include <QString>

namespace core {
class Aplicacao;
}

namespace coretest {

// The one application object of the test process (created on first use).
core::Aplicacao& aplicacao();

// Writes a file in the Windows form the product's INI files have (CRLF, Windows-1252).
void gravarIni(const QString& caminho, const QString& conteudo);

} // namespace coretest
