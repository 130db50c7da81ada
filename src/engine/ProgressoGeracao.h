#pragma once

#include <QString>

namespace engine {

// State images of a progress row.
enum class ImagemEstado {
    Erros = 0,        // "Criado com Erros"
    Sucesso = 1,      // "Gerado com Sucesso"
    SemRegistros = 2, // "Sem Registros"
    Preenchendo = 3,  // "Sendo Preenchido"
    Advertencias = 4, // "Com Advertências"
};

// What the engine shows while it runs: the progress list, the two bars, three labels and the
// SQL trace of the generation screen, and the moment its writers start. The screen implements
// it over its widgets; the headless run uses the do-nothing base. processEvents() is where the
// screen lets window messages run (after every source record, when a file starts and when it
// ends).
class ProgressoGeracao {
public:
    virtual ~ProgressoGeracao() = default;

    virtual void limparLista() {}
    // Adds a row (caption, load type, image) and makes it the current one.
    virtual void adicionarLinha(const QString& arquivo, const QString& tipoArquivo, ImagemEstado imagem) {}
    // Completes the current row: records, date, size, status.
    virtual void completarLinha(const QString& registros, const QString& data, const QString& tamanho,
                                const QString& status, ImagemEstado imagem)
    {
    }
    // Marks the current row (the run failed inside it).
    virtual void marcarLinhaAtual(ImagemEstado imagem) {}

    virtual void parcialTotal(int total) {}
    virtual void parcialPosicao(int posicao) {}
    virtual void avancarParcial() {}
    virtual void totalMaximo(int total) {}
    virtual void totalPosicao(int posicao) {}
    virtual void avancarTotal() {}

    virtual void labTotal(const QString& texto) {}
    virtual void labParcial(const QString& texto) {}
    virtual void labContaErros(const QString& texto) {}
    virtual void trace(const QString& linha) {}

    virtual void processEvents() {}

    // The run's checks are over and its writers start (the screen shows the wait cursor and
    // its cancel caption).
    virtual void inicioGeracao() {}
};

} // namespace engine
