#pragma once

#include <functional>
#include <map>

#include <QString>

namespace engine {

class TdmArqs;

// A layout writer: reads like its layout's description, over the engine's helpers
// (CRIAR_ARQ, SQL, Incrementar, Ret_MT, Log, Fecha_Arq and the shared checks).
using FuncaoEscritor = std::function<void(TdmArqs&)>;

// Writer name (as the load-type sequences name it) -> writer. Whoever starts a run (the
// screen, the headless bench, a test) builds it; a sequence entry without a function runs as
// a layout not built yet: it reads its flag, writes nothing and only advances the progress.
using RegistroEscritores = std::map<QString, FuncaoEscritor>;

} // namespace engine
