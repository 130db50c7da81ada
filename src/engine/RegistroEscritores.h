#pragma once

#include <functional>
#include <map>
#include <span>

#include <QString>

namespace engine {

class TdmArqs;

// A layout writer: reads like its layout's description, over the engine's helpers
// (Escrita and escrever, Ret_MT through the record format, Log and the shared checks).
using FuncaoEscritor = std::function<void(TdmArqs&)>;

// Writer name (as the load-type sequences name it) -> writer. Whoever starts a run (the
// screen, the headless bench, a test) builds it; a sequence entry without a function runs as
// a layout not built yet: it reads its flag, writes nothing and only advances the progress.
using RegistroEscritores = std::map<QString, FuncaoEscritor>;

// The writers of one source file, under the names the sequences call them by.
struct EntradaEscritor {
    const char16_t* nome;
    void (*escritor)(TdmArqs&);
};
using TabelaEscritores = std::span<const EntradaEscritor>;

// Adds a file's writers to a registry.
void registrar(RegistroEscritores& registro, TabelaEscritores tabela);

} // namespace engine
